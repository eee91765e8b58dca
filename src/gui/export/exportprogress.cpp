#include "exportprogress.h"

#include "gui/common/modal.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

ExportProgressDialog::ExportProgressDialog(qint64 rowCount, QWidget* parent)
    : QDialog(parent), rowCount_(rowCount) {
    setObjectName(QStringLiteral("ExportProgressDialog"));
    setWindowTitle(tr("Exporting Data..."));
    label_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, rowCount > 0 ? 1000 : 0); // no known end: a busy bar
    bar_->setTextVisible(rowCount > 0);
    cancel_ = new QPushButton(tr("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { cancelled_ = true; });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    setMinimumWidth(320);

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ExportProgressDialog::refresh);
    timer->start(100);
    refresh();
}

void ExportProgressDialog::setRowsWritten(qint64 rows) {
    written_ = rows;
}

QString ExportProgressDialog::statusText() const {
    const QLocale locale;
    const qint64 written = written_.load();
    if (rowCount_ >= 0)
        return tr("Processing... %1 of %2 rows").arg(locale.toString(written), locale.toString(rowCount_));
    return tr("Processing... %1 rows").arg(locale.toString(written));
}

void ExportProgressDialog::refresh() {
    label_->setText(statusText());
    if (rowCount_ > 0)
        bar_->setValue(static_cast<int>(std::min<qint64>(1000, written_.load() * 1000 / rowCount_)));
}

ExportOutcome RunWithProgress(QWidget* parent, qint64 rowCount, const ExportJob& job) {
    ExportProgressDialog dialog(rowCount, parent);
    ExportOutcome outcome = ExportOutcome::Cancelled;
    std::exception_ptr failure;
    const ExportProgress progress = [&dialog](qint64 rows) {
        dialog.setRowsWritten(rows);
        return !dialog.cancelRequested();
    };
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            outcome = job(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        // Closes the window on the GUI thread once the job is over, however it ended.
        QMetaObject::invokeMethod(
            &dialog, [&dialog] { dialog.done(QDialog::Accepted); }, Qt::QueuedConnection);
    }));
    worker->start();
    if (ExecModal(dialog) != QDialog::Accepted)
        dialog.reject(); // closed some other way: the job stops at its next report
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
    return outcome; // a job that finished as Cancel came wrote its file: it stands
}
