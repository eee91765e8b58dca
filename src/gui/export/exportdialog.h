#pragma once

#include "core/export/exportoptions.h"

#include <QDialog>

class QListWidget;
class QRadioButton;

// What the user chose in the export window.
struct ExportChoice {
    ExportFormat format = ExportFormat::Excel;
    bool viewOnly = true; // write to a temporary file and open it, rather than ask for a file
};

// The small export window: a list of formats ("Microsoft Excel" preselected) and whether to view
// the export or save it to a file. It only asks; ExportList does the work.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportDialog(QWidget* parent = nullptr);

    ExportChoice choice() const;
    void setChoice(const ExportChoice& choice);

    QListWidget* formatList() const { return formats_; }
    QRadioButton* viewOnlyButton() const { return viewOnly_; }
    QRadioButton* toFileButton() const { return toFile_; }

private:
    void formatChanged();

    QListWidget* formats_;
    QRadioButton* viewOnly_;
    QRadioButton* toFile_;
};
