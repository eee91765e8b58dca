#include "reportpreview.h"

#include "gui/common/modal.h"
#include "gui/common/prompter.h"
#include "gui/reports/reportdocument.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>

namespace {

QString suggestedPdfName(const QString& title) {
    QString base = title;
    base.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(base + QStringLiteral(".pdf"));
}

} // namespace

void SaveReportPdfAs(QTextDocument& document, const QPageLayout& layout, const QString& title,
                     QWidget* parent) {
    QFileDialog dialog(parent, QCoreApplication::translate("Reports", "Save Report as PDF"));
    dialog.setObjectName(QStringLiteral("SavePdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QCoreApplication::translate("Reports", "PDF files (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(suggestedPdfName(title));
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    try {
        writeReportPdf(document, layout, title, dialog.selectedFiles().constFirst());
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void ShowReportPreview(std::unique_ptr<QTextDocument> document, const QPageLayout& layout,
                       const QString& title, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout);
    printer.setDocName(title);

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(title);
    dialog.resize(900, 760);
    QTextDocument* report = document.release();
    report->setObjectName(QStringLiteral("ReportDocument"));
    report->setParent(&dialog);

    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [report, title](QPrinter* target) {
                         fitReportDocument(*report, target->pageLayout());
                         const bool range = target->printRange() == QPrinter::PageRange;
                         paintReportDocument(*report, *target, title, range ? target->fromPage() : 0,
                                             range ? target->toPage() : 0);
                     });

    if (auto* toolBar = dialog.findChild<QToolBar*>()) {
        auto* saveAction = new QAction(dialog.style()->standardIcon(QStyle::SP_DialogSaveButton),
                                       QCoreApplication::translate("Reports", "Save as &PDF ..."), &dialog);
        saveAction->setObjectName(QStringLiteral("SavePdfAction"));
        saveAction->setToolTip(QCoreApplication::translate("Reports", "Save the report as a PDF file."));
        QObject::connect(saveAction, &QAction::triggered, &dialog, [&dialog, &printer, report, title] {
            SaveReportPdfAs(*report, printer.pageLayout(), title, &dialog);
        });
        toolBar->addSeparator();
        toolBar->addAction(saveAction);
    }
    ExecModal(dialog);
}
