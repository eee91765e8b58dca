/*
 * Builds the export window and translates between its widgets and an ExportChoice. Each list item
 * stores its ExportFormat in Qt::UserRole, and choice() reads it back together with the view-only
 * radio button. setChoice() writes a choice into the widgets, and formatChanged() enables or
 * disables the two radio buttons for the current format. The constructor ends with setChoice on a
 * default ExportChoice, so the window opens on its default format with View only checked.
 */
#include "exportdialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ExportDialog::ExportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(tr("Exporting Data..."));

    auto* group = new QGroupBox(tr(" E&xport Formats: "), this);
    formats_ = new QListWidget(group);
    formats_->setObjectName(QStringLiteral("formatList"));
    for (const ExportFormatInfo& info : exportFormats()) {
        auto* item = new QListWidgetItem(formatName(info.format), formats_);
        item->setData(Qt::UserRole, static_cast<int>(info.format));
    }
    // Tall enough to show every format without scrolling, for example 10 rows of 20 pixels with a
    // 1 pixel frame give 202.
    formats_->setMinimumHeight(formats_->sizeHintForRow(0) * formats_->count() + 2 * formats_->frameWidth());
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(formats_);

    viewOnly_ = new QRadioButton(tr("&View only"), this);
    viewOnly_->setObjectName(QStringLiteral("viewOnly"));
    toFile_ = new QRadioButton(tr("Export to File"), this);
    toFile_->setObjectName(QStringLiteral("toFile"));
    viewOnly_->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* exportButton = buttons->addButton(tr("&Export"), QDialogButtonBox::AcceptRole);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setDefault(true);
    QPushButton* cancelButton = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(formats_, &QListWidget::currentRowChanged, this, &ExportDialog::formatChanged);
    // A double click both selects the item and accepts, so choice() sees the clicked format.
    connect(formats_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(viewOnly_);
    layout->addWidget(toFile_);
    layout->addWidget(buttons);

    // Must follow the creation of the radio buttons, because formatChanged touches them.
    setChoice(ExportChoice{});
}

ExportChoice ExportDialog::choice() const {
    ExportChoice choice;
    if (const QListWidgetItem* item = formats_->currentItem())
        choice.format = static_cast<ExportFormat>(item->data(Qt::UserRole).toInt());
    choice.viewOnly = viewOnly_->isChecked();
    return choice;
}

void ExportDialog::setChoice(const ExportChoice& choice) {
    // Uses the enum's value as the row, which holds only while exportFormats() lists formats in
    // enum order.
    formats_->setCurrentRow(static_cast<int>(choice.format));
    (choice.viewOnly ? viewOnly_ : toFile_)->setChecked(true);
    // Called explicitly because setCurrentRow emits currentRowChanged only when the row actually
    // changes.
    formatChanged();
}

void ExportDialog::formatChanged() {
    // The clipboard is neither viewed nor saved.
    const bool file = choice().format != ExportFormat::Clipboard;
    // The buttons keep their checked state while disabled; ExportList ignores viewOnly for the
    // clipboard.
    viewOnly_->setEnabled(file);
    toFile_->setEnabled(file);
}
