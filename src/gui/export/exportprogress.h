#pragma once

#include "core/export/exportoptions.h"

#include <QDialog>
#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The window an export runs behind: "Processing..." with the rows written so far, and Cancel.
class ExportProgressDialog : public QDialog {
    Q_OBJECT
public:
    ExportProgressDialog(qint64 rowCount, QWidget* parent = nullptr);

    // Shows rows written; safe to call from any thread.
    void setRowsWritten(qint64 rows);
    bool cancelRequested() const { return cancelled_.load(); }
    QPushButton* cancelButton() const { return cancel_; }
    QString statusText() const;

private:
    void refresh();

    qint64 rowCount_;
    std::atomic<qint64> written_{0};
    std::atomic<bool> cancelled_{false};
    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

using ExportJob = std::function<ExportOutcome(const ExportProgress&)>;

// Runs the job on a worker thread behind a modal progress window and returns its outcome;
// Cancel stops it at its next progress report. An error of the job is thrown again here, on
// the caller's thread. rowCount may be -1 when not known.
ExportOutcome RunWithProgress(QWidget* parent, qint64 rowCount, const ExportJob& job);
