/*
 * Shows a modal progress window while an export runs as a Job. The work's progress callback
 * records the rows written in the job and returns false once the job is cancelled. The job's
 * progressChanged signal stores the count in the dialog, and a 100 ms timer copies that count into
 * the label and bar. Rejecting the dialog cancels the job.
 */
#include "exportprogress.h"

#include "gui/common/job.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

ExportProgressDialog::ExportProgressDialog(qint64 rowCount, QWidget* parent)
    : QDialog(parent), rowCount_(rowCount) {
    setObjectName(QStringLiteral("ExportProgressDialog"));
    setWindowTitle(tr("Exporting Data..."));
    label_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    // The bar counts in thousandths; a range of 0 to 0, used when the count is unknown or zero,
    // shows a busy indicator.
    bar_->setRange(0, rowCount > 0 ? 1000 : 0); // no known end: a busy bar
    bar_->setTextVisible(rowCount > 0);
    cancel_ = new QPushButton(tr("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    setMinimumWidth(320);

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ExportProgressDialog::refresh);
    // Redrawing on a timer rather than per row keeps a fast export from redrawing for every row.
    timer->start(100);
    refresh();
}

void ExportProgressDialog::setRowsWritten(qint64 rows) {
    // Only stored; the display changes at the next timer tick.
    written_ = rows;
}

QString ExportProgressDialog::statusText() const {
    const QLocale locale;
    const qint64 written = written_;
    // A count of -1 shows "N rows"; a count of 0 still shows "N of 0".
    if (rowCount_ >= 0)
        return tr("Processing... %1 of %2 rows").arg(locale.toString(written), locale.toString(rowCount_));
    return tr("Processing... %1 rows").arg(locale.toString(written));
}

void ExportProgressDialog::refresh() {
    label_->setText(statusText());
    if (rowCount_ > 0)
        bar_->setValue(static_cast<int>(std::min<qint64>(1000, written_ * 1000 / rowCount_)));
}

ExportOutcome RunExport(QWidget* parent, qint64 rowCount, ExportWork work) {
    ExportProgressDialog dialog(rowCount, parent);
    // Stays Cancelled unless the work returns an outcome.
    ExportOutcome outcome = ExportOutcome::Cancelled;
    Job job([&outcome, work = std::move(work)](JobControl& control) {
        // Each report stores the row count and tells the work to stop once Cancel was pressed.
        outcome = work([&control](qint64 rows) {
            control.setProgress(rows);
            return !control.cancelled();
        });
    });
    QObject::connect(&job, &Job::progressChanged, &dialog, &ExportProgressDialog::setRowsWritten);
    // Cancel and Escape both reject the dialog, so both cancel the job.
    QObject::connect(&dialog, &QDialog::rejected, &job, &Job::cancel);
    job.exec(dialog);
    return outcome; // a job that finished as Cancel came wrote its file: it stands
}
