#pragma once

#include "core/export/exportoptions.h"

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The window an export runs behind: "Processing..." with the rows written so far, and Cancel
// (the window's rejection, which cancels the export's job).
class ExportProgressDialog : public QDialog {
    Q_OBJECT
public:
    ExportProgressDialog(qint64 rowCount, QWidget* parent = nullptr);

    void setRowsWritten(qint64 rows);
    QPushButton* cancelButton() const { return cancel_; }
    QString statusText() const;

private:
    void refresh();

    qint64 rowCount_;
    qint64 written_ = 0;
    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

// An export's work, run on a worker thread: it takes its rows, options and target when made.
using ExportWork = std::function<ExportOutcome(const ExportProgress&)>;

// Runs the export as a job behind a modal progress window and returns its outcome; Cancel stops it
// at its next progress report. An error of the export is thrown again here, on the caller's
// thread. rowCount may be -1 when not known.
ExportOutcome RunExport(QWidget* parent, qint64 rowCount, ExportWork work);
