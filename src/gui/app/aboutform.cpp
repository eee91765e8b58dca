/*
 * Builds the about dialog: a caption panel holding the icon, the title in a larger bold font, the
 * build text and an OK button that accepts the dialog. The outer layout has a fixed size
 * constraint, so the dialog takes the size of its contents.
 */
#include "aboutform.h"

#include "gui/app/buildversion.h"
#include "gui/common/appinfo.h"
#include "gui/common/captionpanel.h"
#include "gui/common/images.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(tr("About Horalyn"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    CaptionPanel = new TCaptionPanel(this);
    CaptionPanel->setCaption(appinfo::applicationTitle());
    // The panel's own close button is hidden; the OK button and the window's close button end the
    // dialog.
    CaptionPanel->setCloseButtonVisible(false);

    auto* body = new QWidget(CaptionPanel);
    auto* icon = new QLabel(body);
    icon->setPixmap(ApplicationIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    TitleLabel = new QLabel(appinfo::applicationTitle(), body);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    QFont title = TitleLabel->font();
    // Half as large again as the label's font: 10 points becomes 15.
    title.setPointSizeF(title.pointSizeF() * 1.5);
    title.setBold(true);
    TitleLabel->setFont(title);
    BuildLabel = new QLabel(BuildText(QStringLiteral(HORALYN_BUILD_VERSION)), body);
    BuildLabel->setObjectName(QStringLiteral("BuildLabel"));
    // Selectable, so that the version can be copied.
    BuildLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    OKButton = new QPushButton(tr("OK"), body);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Enter presses OK.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(TitleLabel);
    texts->addWidget(BuildLabel);
    texts->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(icon);
    // A stretch of 1 gives the text column the width left beside the icon.
    row->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(18, 16, 18, 12);
    layout->setSpacing(16);
    layout->addLayout(row);
    layout->addLayout(buttons);
    CaptionPanel->setContent(body);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(CaptionPanel);
    // A fixed dialog border.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(380);
}

QString TAboutForm::BuildText(const QString& version) {
    // Only the prefix is translated; the version is appended as it is.
    return tr("Build No. ") + version;
}
