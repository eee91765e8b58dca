/*
 * Shows a report's pages in a modal preview window that owns them. While they are incomplete, it
 * lays out one more part on each turn of the event loop through a zero-interval single-shot timer
 * that restarts itself while parts remain. Printing and saving as PDF are enabled only once every
 * page is laid out, and both paint through a progress window whose Cancel stops the painting. A
 * failed part or a Cancel during layout closes the window. Errors while painting are handed to
 * ReportException, and the window stays open.
 */
#include "reportpreview.h"

#include "core/types/logging.h"
#include "gui/common/modal.h"
#include "gui/common/prompter.h"
#include "gui/reports/reportdocument.h"
#include "gui/reports/reportpages.h"
#include "gui/reports/reportpageview.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString suggestedPdfName(const QString& title) {
    QString base = title;
    // A slash in the title would become a folder in the file path, so it turns into a dash: "Stock
    // 1/2" suggests "Stock 1-2.pdf".
    base.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform names no documents folder.
    return QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(base + QStringLiteral(".pdf"));
}

// A progress window for painting many pages; its progress function says whether to go on.
struct PaintingProgress {
    QProgressDialog dialog;
    PaintingProgress(QWidget* parent, const QString& title)
        : dialog(QString(), QCoreApplication::translate("Reports", "&Cancel"), 0, 100, parent) {
        dialog.setObjectName(QStringLiteral("PaintProgress"));
        dialog.setWindowTitle(title);
        dialog.setWindowModality(Qt::ApplicationModal);
        // Painting that ends within half a second shows no window.
        dialog.setMinimumDuration(500);
        // Otherwise the dialog would reset itself as soon as its value reached the maximum.
        dialog.setAutoReset(false);
    }
    PaintProgress function(const char* label) {
        // The function refers to this object, so it may be called only while the PaintingProgress
        // lives. The label must be a string of static lifetime holding %1 and %2, translated in
        // the "Reports" context.
        return [this, label](int painted, int total) {
            dialog.setMaximum(total);
            dialog.setLabelText(QCoreApplication::translate("Reports", label)
                                    .arg(QLocale().toString(painted + 1), QLocale().toString(total)));
            dialog.setValue(painted);
            // Running the events here is what lets the Cancel button be clicked while pages are
            // painted.
            QCoreApplication::processEvents();
            return !dialog.wasCanceled();
        };
    }
};

} // namespace

ReportPreviewDialog::ReportPreviewDialog(std::unique_ptr<ReportPages> pages, const QPageLayout& layout,
                                         const QString& title, QWidget* parent)
    : QDialog(parent), pages_(std::move(pages)), layout_(layout), title_(title) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 760);

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    printAction_ = toolBar->addAction(
        QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileIcon)),
        tr("&Print ..."), this, &ReportPreviewDialog::print);
    printAction_->setObjectName(QStringLiteral("PrintAction"));
    printAction_->setToolTip(tr("Print the report."));
    pdfAction_ = toolBar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                    tr("Save as &PDF ..."), this, &ReportPreviewDialog::savePdf);
    pdfAction_->setObjectName(QStringLiteral("SavePdfAction"));
    pdfAction_->setToolTip(tr("Save the report as a PDF file."));
    toolBar->addSeparator();
    // Each step scales the zoom by 1.25, and setZoom clamps the result. The view these actions use
    // is created just below, before any of them can fire.
    QAction* zoomIn =
        toolBar->addAction(tr("Zoom &In"), this, [this] { view_->setZoom(view_->zoom() * 1.25); });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction* zoomOut =
        toolBar->addAction(tr("Zoom &Out"), this, [this] { view_->setZoom(view_->zoom() / 1.25); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    toolBar->addAction(tr("Fit &Width"), this, [this] { view_->fitWidth(); });

    view_ = new ReportPageView(*pages_, layout_, title_, this);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("PreviewStatus"));
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setMaximumWidth(220);
    cancel_ = new QPushButton(tr("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelLayout"));
    cancel_->setToolTip(tr("Stop laying out the pages and close the preview."));
    connect(cancel_, &QPushButton::clicked, this, &ReportPreviewDialog::cancelLayout);

    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(status_, 1);
    statusLine->addWidget(progress_);
    statusLine->addWidget(cancel_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->addWidget(toolBar);
    column->addWidget(view_, 1);
    column->addLayout(statusLine);
    statusLine->setContentsMargins(8, 0, 8, 0);

    // One part per turn of the event loop: the window stays live and a Cancel is seen between parts.
    stepTimer_.setSingleShot(true);
    stepTimer_.setInterval(0);
    // A part that returns false, as the last one or a failed one does, ends the chain.
    connect(&stepTimer_, &QTimer::timeout, this, [this] {
        if (layOutStep())
            stepTimer_.start();
    });
    // Complete pages need no timer.
    if (!pages_->isComplete())
        stepTimer_.start();
    updateStatus();
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

bool ReportPreviewDialog::isLayingOut() const {
    return !pages_->isComplete();
}

// Runs one part. An exception closes the preview through fail and stops the chain; otherwise the
// view and the status line catch up with the new pages.
bool ReportPreviewDialog::layOutStep() {
    bool more = false;
    try {
        more = pages_->layOutMore();
    } catch (const std::exception& error) {
        fail(error);
        return false;
    }
    view_->pagesChanged();
    updateStatus();
    return more;
}

// Lays out all that is left during this call, with the timer stopped so that no part also runs
// from the event loop.
bool ReportPreviewDialog::finishLayout() {
    stepTimer_.stop();
    while (layOutStep()) {
    }
    // A failed part was reported and closed the preview; the pages stay incomplete then.
    return pages_->isComplete();
}

void ReportPreviewDialog::cancelLayout() {
    stepTimer_.stop();
    qCInfo(lcReports) << "report layout cancelled after" << pages_->pageCount() << "pages";
    reject();
}

void ReportPreviewDialog::fail(const std::exception& error) {
    stepTimer_.stop();
    // The error is handed to ReportException before the window closes.
    ReportException(error);
    reject();
}

void ReportPreviewDialog::updateStatus() {
    const bool complete = pages_->isComplete();
    // Printing and PDF wait for the full page count, which the footer's "Page n of m" needs.
    printAction_->setEnabled(complete);
    pdfAction_->setEnabled(complete);
    progress_->setVisible(!complete);
    cancel_->setVisible(!complete);
    if (complete) {
        status_->setText(tr("%1 pages").arg(QLocale().toString(pages_->pageCount())));
        return;
    }
    progress_->setValue(pages_->percentDone());
    status_->setText(
        tr("Laying out the pages: %1 of about %2 ... Printing waits until all are laid out.")
            .arg(QLocale().toString(pages_->pageCount()), QLocale().toString(pages_->expectedPageCount())));
}

void ReportPreviewDialog::print() {
    if (!pages_->isComplete())
        return;
    // The page range offered in the print dialog spans all pages.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout_);
    printer.setDocName(title_);
    printer.setFromTo(1, pages_->pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    // Any choice other than a page range prints everything, passed as 0 for both ends.
    const bool range = printer.printRange() == QPrinter::PageRange;
    PaintingProgress progress(this, title_);
    try {
        // When the progress window's Cancel stops the painting, the print job is aborted.
        if (!paintReportPages(*pages_, printer, title_, range ? printer.fromPage() : 0,
                              range ? printer.toPage() : 0,
                              progress.function(QT_TRANSLATE_NOOP("Reports", "Printing page %1 of %2 ..."))))
            printer.abort();
    } catch (const std::exception& error) {
        // A thrown error aborts the job too and is then reported; the preview stays open.
        printer.abort();
        ReportException(error);
    }
}

void ReportPreviewDialog::savePdf() {
    if (pages_->isComplete())
        SaveReportPdfAs(*pages_, layout_, title_, this);
}

void ShowReportPreview(std::unique_ptr<ReportPages> pages, const QPageLayout& layout, const QString& title,
                       QWidget* parent) {
    // The dialog owns the pages, so they are freed when it closes.
    ReportPreviewDialog dialog(std::move(pages), layout, title, parent);
    ExecModal(dialog);
}

void SaveReportPdfAs(ReportPages& pages, const QPageLayout& layout, const QString& title, QWidget* parent) {
    QFileDialog dialog(parent, QCoreApplication::translate("Reports", "Save Report as PDF"));
    dialog.setObjectName(QStringLiteral("SavePdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QCoreApplication::translate("Reports", "PDF files (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(suggestedPdfName(title));
    // If the dialog is cancelled or no file is chosen, nothing is written.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    PaintingProgress progress(parent, title);
    try {
        // A stopped write returns false and needs no message; only a thrown error is reported.
        writeReportPdf(pages, layout, title, dialog.selectedFiles().constFirst(),
                       progress.function(QT_TRANSLATE_NOOP("Reports", "Writing page %1 of %2 ...")));
    } catch (const std::exception& error) {
        ReportException(error);
    }
}
