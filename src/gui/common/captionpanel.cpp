/*
 * Builds a panel with a maroon caption bar over one content widget added later. The bar holds a
 * stretching label and a close button, whose click is passed on as closeClicked.
 */
#include "captionpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TCaptionPanel::TCaptionPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CaptionPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("CaptionBar"));
    // Without this attribute a plain QWidget does not paint its style sheet background, and the
    // bar would stay unpainted.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(
        QStringLiteral("#CaptionBar { background: #800000; } QLabel { color: white; font-weight: bold; }"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 3, 3, 3);
    label_ = new QLabel(bar);
    // Stretch 1 lets the label take the spare width, which keeps the close button at the right
    // end.
    barLayout->addWidget(label_, 1);
    close_ = new QToolButton(bar);
    close_->setObjectName(QStringLiteral("CaptionCloseButton"));
    close_->setAutoRaise(true);
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setToolTip(tr("Close this page"));
    close_->setStyleSheet(QStringLiteral("QToolButton { background: #a03030; border: none; }"));
    barLayout->addWidget(close_);
    layout->addWidget(bar);
    connect(close_, &QToolButton::clicked, this, &TCaptionPanel::closeClicked);
}

void TCaptionPanel::setCaption(const QString& caption) {
    label_->setText(caption);
}

QString TCaptionPanel::caption() const {
    return label_->text();
}

void TCaptionPanel::setCloseButtonVisible(bool visible) {
    close_->setVisible(visible);
}

bool TCaptionPanel::closeButtonVisible() const {
    // isHidden reports the state that was set, even while the panel itself is not yet shown,
    // unlike isVisible.
    return !close_->isHidden();
}

void TCaptionPanel::setContent(QWidget* content) {
    // Stretch 1 gives the content all height left under the bar. Each call adds another widget
    // below the previous one.
    static_cast<QVBoxLayout*>(layout())->addWidget(content, 1);
}
