#include "core/reports/listreport.h"
#include "core/reports/reportrender.h"
#include "core/types/error.h"
#include "gui/reports/reportdocument.h"
#include "reportsupport.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTextDocument>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The text poppler's pdftotext reads from the file, page breaks as form feeds.
QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::unique_ptr<QTextDocument> timesheetList(int count, const QString& notes) {
    QList<QList<FieldValue>> rows;
    for (int i = 1; i <= count; ++i)
        rows << QList<FieldValue>{
            FieldValue::text(QStringLiteral("Acme")), FieldValue::text(QStringLiteral("Row%1").arg(i)),
            FieldValue::currency(Currency::fromCents(100 * i)), FieldValue::text(notes)};
    MemoryRowSource source({{QStringLiteral("CL_NAME"), {}},
                            {QStringLiteral("PR_NAME"), {}},
                            {QStringLiteral("TS_TotalAmount"), {}, FieldType::Currency},
                            {QStringLiteral("TS_Notes"), {}, FieldType::Memo}},
                           rows);
    const auto input =
        listReportInput(source, QStringLiteral("List Timesheets Report"), UserFormats::fixed());
    const QString html =
        renderReportFile(builtReportsFolder(), QStringLiteral("listtimesheetsreportform"), *input);
    return makeReportDocument(html, defaultReportPageLayout());
}

TEST(ReportPdf, EveryRowOfAManyPageReportIsInThePdfWithPageNumbers) {
    TempFolder folder;
    auto document = timesheetList(150, {});
    const int pages = document->pageCount();
    ASSERT_GT(pages, 2);
    const QString path = folder.file(QStringLiteral("report.pdf"));
    writeReportPdf(*document, defaultReportPageLayout(), QStringLiteral("List Timesheets Report"), path);

    const QString text = pdfText(path);
    EXPECT_EQ(text.count(QLatin1Char('\f')), pages);
    for (int i = 1; i <= 150; ++i)
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bRow%1\\b").arg(i))), 1) << "Row" << i;
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of %1").arg(pages)));
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    EXPECT_TRUE(text.contains(QStringLiteral("$11,325.00"))); // the total of 1.00 .. 150.00
    EXPECT_TRUE(text.startsWith(QStringLiteral("List Timesheets Report")) ||
                text.contains(QStringLiteral("List Timesheets Report")));
}

TEST(ReportPdf, UnwritableTargetIsAnErrorAndLeavesNothing) {
    TempFolder folder;
    auto document = timesheetList(1, {});
    const QString path = folder.file(QStringLiteral("missing/report.pdf"));
    EXPECT_THROW(writeReportPdf(*document, defaultReportPageLayout(), QStringLiteral("T"), path),
                 HoralynError);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The child half of the crash test: writes the report over the file named in the environment.
void writeAsChild(const QString& path) {
    auto document = timesheetList(400, QStringLiteral("note"));
    std::printf("ready\n");
    std::fflush(stdout);
    writeReportPdf(*document, defaultReportPageLayout(), QStringLiteral("List Timesheets Report"), path);
}

TEST(ReportPdf, KilledWhileWritingLeavesTheOldFileOrTheWholeNewOne) {
    if (const QString child = qEnvironmentVariable("HORALYN_PDF_CHILD"); !child.isEmpty()) {
        writeAsChild(child);
        return;
    }
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("report.pdf"));
    const QByteArray old = "the report saved before";
    int finished = 0;
    for (int delayMs : {0, 5, 20, 50, 100, 200, 400, 800, 1600, 6400}) {
        SCOPED_TRACE(delayMs);
        writeFile(path, old);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HORALYN_PDF_CHILD"), path);
        child.setProcessEnvironment(environment);
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=ReportPdf.KilledWhileWritingLeavesTheOldFileOrTheWholeNewOne")});
        ASSERT_TRUE(child.waitForStarted());
        while (!child.readAllStandardOutput().contains("ready") && child.state() == QProcess::Running)
            child.waitForReadyRead(100);
        if (!child.waitForFinished(delayMs))
            child.kill();
        child.waitForFinished(-1);

        const QByteArray now = readFile(path);
        if (now == old)
            continue;
        ++finished;
        const QString text = pdfText(path);
        EXPECT_TRUE(text.contains(QStringLiteral("Row400"))) << "a cut PDF replaced the old file";
    }
    EXPECT_GT(finished, 0) << "no writer ever finished; the test proves nothing";
}

} // namespace
