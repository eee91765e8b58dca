#include "reportrunner.h"

#include "core/reports/listreport.h"
#include "core/reports/reportcatalog.h"
#include "core/reports/reportrender.h"
#include "core/types/clock.h"
#include "core/types/error.h"
#include "core/types/logging.h"
#include "core/types/userformats.h"
#include "gui/common/job.h"
#include "gui/common/prompter.h"
#include "gui/reports/listreportpages.h"
#include "gui/reports/reportdocument.h"
#include "gui/reports/reportpages.h"
#include "gui/reports/reportpreview.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTextDocument>
#include <QThread>

namespace {

// Rendering and reading the HTML run as a job while the GUI thread keeps the progress window
// painted; the page layout then runs on the GUI thread in steps (its fonts must be the painting
// thread's). A build cancelled while in its job stops at its next printed value (or after reading
// the HTML, which cannot be interrupted) and its result is dropped.
std::unique_ptr<ReportPages> buildInBackground(QWidget* parent, QString templateText, QString templateName,
                                               ReportInput input, QPageLayout layout) {
    // Shared with the job, which may outlive this call when the user cancels.
    auto built = std::make_shared<std::unique_ptr<QTextDocument>>();
    QThread* guiThread = QThread::currentThread();
    auto* job = new Job([built, guiThread, text = std::move(templateText), name = std::move(templateName),
                         report = std::move(input)](JobControl& control) {
        // The rendering itself stops at the cancel, not only its result is dropped.
        const std::optional<QString> html = renderReport(text, report, name, control.cancelFlag());
        if (!html || control.cancelled())
            return;
        auto document = parseReportDocument(*html);
        if (control.cancelled())
            return;
        document->moveToThread(guiThread);
        *built = std::move(document);
    });

    QProgressDialog progress(QCoreApplication::translate("Reports", "Preparing the report ..."),
                             QCoreApplication::translate("Reports", "&Cancel"), 0, 100, parent);
    progress.setObjectName(QStringLiteral("ReportProgress"));
    progress.setWindowTitle(QCoreApplication::translate("Reports", "Report"));
    progress.setWindowModality(Qt::ApplicationModal);
    // Shown at once: the window is modal, so nothing else can be started while the report is made.
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setValue(0);
    // Until the HTML is read, the bar only shows that work goes on.
    progress.setRange(0, 0);

    QEventLoop loop;
    QObject::connect(job, &Job::finished, &loop, &QEventLoop::quit);
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();

    if (job->isRunning()) {
        job->cancel();
        qCInfo(lcReports) << "report preparation cancelled";
        // Nobody waits for this result any more, so an error in it is only logged.
        QObject::connect(job, &Job::finished, job, [job] {
            if (job->error())
                qCWarning(lcReports) << "a cancelled report failed:" << job->errorText();
            job->deleteLater();
        });
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, job, &Job::waitForFinished);
        return nullptr;
    }
    const std::unique_ptr<Job> ended(job);
    ended->rethrowError();
    std::unique_ptr<QTextDocument> document = std::move(*built);
    if (!document)
        return nullptr;

    progress.setLabelText(QCoreApplication::translate("Reports", "Laying out the pages ..."));
    progress.setRange(0, 100);
    const bool done = layOutReportDocument(*document, layout, [&](int percent) {
        progress.setValue(percent);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    if (!done)
        return nullptr;
    return std::make_unique<DocumentPages>(std::move(document), reportPageSize(layout));
}

void addCommonVariables(ReportInput& input) {
    const UserFormats& formats = UserFormats::current();
    input.variables.insert(QStringLiteral("PrintedOn"), formats.formatDate(Clock::current().now()));
}

} // namespace

std::unique_ptr<ReportPages> PrepareReport(QWidget* parent, const QString& reportsFolder,
                                           const QString& templateName, ReportInput input) {
    ReportTemplate found = openReportTemplate(reportsFolder, templateName);
    addCommonVariables(input);
    return buildInBackground(parent, std::move(found.text), std::move(found.fileName), std::move(input),
                             defaultReportPageLayout());
}

void PreviewReport(QWidget* parent, const QString& reportsFolder, const QString& templateName,
                   ReportInput input) {
    try {
        const QString title = input.title;
        if (auto pages = PrepareReport(parent, reportsFolder, templateName, std::move(input)))
            ShowReportPreview(std::move(pages), defaultReportPageLayout(), title, parent);
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void PrintListReport(QWidget* parent, const QString& reportsFolder, const QString& recordKind,
                     RowSource& rows, const ListPrintLimits& limits) {
    try {
        const ListReport* report = listReportFor(recordKind);
        if (!report)
            throw HoralynError(
                QCoreApplication::translate("Reports", "There is no report for the list \"%1\".")
                    .arg(recordKind));
        const QString title = report->translatedTitle();
        // A missing or faulty template is reported before any row is read.
        ReportTemplate found = openReportTemplate(reportsFolder, QString::fromLatin1(report->templateName));
        ReportInput input;
        input.title = title;
        addCommonVariables(input);
        const QPageLayout layout = defaultReportPageLayout();
        auto pages = std::make_unique<ListReportPages>(rows, std::move(found), std::move(input),
                                                       reportPageSize(layout), limits.parts);
        {
            // The first part tells how many pages the list will make.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
            pages->layOutMore();
        }
        const qint64 count = pages->rowCount();
        if (count > limits.largeListRows &&
            Prompter::current().ask(
                QCoreApplication::translate(
                    "Reports",
                    "The list holds %1 rows, which make about %2 pages. The preview shows the first "
                    "pages at once and lays out the others while it is open; printing can start once "
                    "they are all laid out.\n\nPrint the whole list anyway?")
                    .arg(QLocale().toString(count), QLocale().toString(pages->expectedPageCount()))) !=
                Prompter::Answer::Yes)
            return;
        ShowReportPreview(std::move(pages), layout, title, parent);
    } catch (const std::exception& error) {
        ReportException(error);
    }
}
