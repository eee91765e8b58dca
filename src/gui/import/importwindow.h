#pragma once

#include "core/import/importplan.h"
#include "core/import/importsource.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class TdmData;
class ImportPreviewModel;

// The import window: choose a file, see what it is, map its columns, preview, import. It fills
// ImportSettings; the core reads, plans and writes, each step a job behind a progress window.
class ImportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ImportWindow(TdmData& dataModule, QWidget* parent = nullptr);
    ~ImportWindow() override;

    // Reads a file (what Browse does once a file is chosen). Errors are shown.
    void openFile(const QString& path);
    // What the window's controls hold now.
    ImportSettings settings() const;
    // Plans the import and shows the preview; true when a plan is shown.
    bool preview();
    // Writes the previewed plan; true when it was written. Accepts the window then.
    bool importPlan();

    // What was written, for the status bar: "Imported 3 timesheets ...".
    QString outcomeText() const { return outcome_; }
    const ImportPlan* plan() const { return plan_.get(); }
    const SourceTable* table() const { return table_.get(); }

    QLineEdit* fileEdit() const { return fileEdit_; }
    QLabel* formatLabel() const { return formatLabel_; }
    QTableWidget* mappingTable() const { return mapping_; }
    QComboBox* clientBox() const { return clientBox_; }
    QLineEdit* newClientEdit() const { return newClient_; }
    QComboBox* dateOrderBox() const { return dateOrder_; }
    QComboBox* durationBox() const { return durations_; }
    QCheckBox* fileRateBox() const { return fileRate_; }
    QLabel* missingLabel() const { return missing_; }
    QLabel* summaryLabel() const { return summary_; }
    QPlainTextEdit* detailsText() const { return details_; }
    QTableView* previewView() const { return previewView_; }
    QPushButton* previewButton() const { return previewButton_; }
    QPushButton* importButton() const { return importButton_; }

private:
    void browse();
    void pickClient();
    void fillClients();
    void showTable();
    void settingsChanged();
    void showError(const QString& text);
    // Runs work behind a progress window with Cancel; false when it failed (the error is shown).
    // jobCancelled_ tells whether Cancel was chosen.
    bool runJob(qint64 total, const std::function<void(const ImportProgress&)>& work);

    TdmData& data_;
    std::shared_ptr<SourceTable> table_;
    std::shared_ptr<ImportPlan> plan_;
    QString outcome_;
    bool jobCancelled_ = false;

    QLineEdit* fileEdit_;
    QLabel* formatLabel_;
    QTableWidget* mapping_;
    QComboBox* clientBox_;
    QLineEdit* newClient_;
    QComboBox* dateOrder_;
    QComboBox* durations_;
    QCheckBox* fileRate_;
    QLabel* missing_;
    QLabel* summary_;
    QPlainTextEdit* details_;
    ImportPreviewModel* previewModel_;
    QTableView* previewView_;
    QPushButton* previewButton_;
    QPushButton* importButton_;
};

// File > Import Timesheets: the window, modal. Returns the outcome text when something was
// imported, else an empty text.
QString ImportTimesheets(TdmData& data, QWidget* parent);
