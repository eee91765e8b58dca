/*
 * Tests writeReportPdf by writing reports into a temporary folder and reading the text back with
 * poppler's pdftotext, which ends each page with a form feed. timesheetList builds an in-memory
 * timesheet list, renders it through the built template and lays it out as pages. rowsOfManyLines
 * builds hand-written HTML with rows of differing height. The tests check page counts and
 * numbering, that table rows stay whole and headers repeat, that a failed write throws and leaves
 * no file, and that a writer killed partway never leaves a broken PDF in place of the old file.
 * The last test runs its own executable again as the writing child, chosen by an environment
 * variable.
 */
#include "core/reports/listreport.h"
#include "core/reports/reportrender.h"
#include "core/types/error.h"
#include "gui/reports/reportdocument.h"
#include "gui/reports/reportpages.h"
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
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only return from void
    // functions. -layout keeps the columns in place, and "-" sends the text to standard output.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Row i has the project name "Row<i>" and an amount of 100*i cents, that is i dollars. Every row
// carries the same notes text in the memo column.
std::unique_ptr<ReportPages> timesheetList(int count, const QString& notes) {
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
    return makeReportPages(html, defaultReportPageLayout());
}

TEST(ReportPdf, EveryRowOfAManyPageReportIsInThePdfWithPageNumbers) {
    TempFolder folder;
    auto document = timesheetList(150, {});
    const int pages = document->pageCount();
    ASSERT_GT(pages, 2);
    const QString path = folder.file(QStringLiteral("report.pdf"));
    writeReportPdf(*document, defaultReportPageLayout(), QStringLiteral("List Timesheets Report"), path);

    const QString text = pdfText(path);
    // pdftotext ends every page with a form feed, so the count equals the number of laid-out
    // pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), pages);
    for (int i = 1; i <= 150; ++i)
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bRow%1\\b").arg(i))), 1) << "Row" << i;
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of %1").arg(pages)));
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    // 1 + 2 + ... + 150 = 150 * 151 / 2 = 11,325 dollars.
    EXPECT_TRUE(text.contains(QStringLiteral("$11,325.00"))); // the total of 1.00 .. 150.00
    EXPECT_TRUE(text.startsWith(QStringLiteral("List Timesheets Report")) ||
                text.contains(QStringLiteral("List Timesheets Report")));
}

// Rows of one to seven lines, and one row taller than a page, under a header row.
QString rowsOfManyLines() {
    // Row i has i % 7 + 1 lines, so row 13 gives 13 % 7 = 6 and 7 lines, R13L1 to R13L7. Row 100
    // has 120 lines, more than one page can hold.
    QString html = QStringLiteral("<html><body><h1>Rows</h1><table width=\"100%\" border=\"1\" "
                                  "cellpadding=\"4\"><thead><tr><th>Head A</th><th>Head B</th></tr></thead>");
    for (int i = 1; i <= 160; ++i) {
        const int lines = i == 100 ? 120 : i % 7 + 1;
        QStringList cell;
        for (int k = 1; k <= lines; ++k)
            cell << QStringLiteral("R%1L%2").arg(i).arg(k);
        html +=
            QStringLiteral("<tr><td>R%1</td><td>%2</td></tr>").arg(i).arg(cell.join(QStringLiteral("<br>")));
    }
    return html + QStringLiteral("</table><p>The end</p></body></html>");
}

TEST(ReportPdf, ATableRowIsNeverSplitAcrossPagesAndItsHeaderRepeats) {
    TempFolder folder;
    auto pages = makeReportPages(rowsOfManyLines(), defaultReportPageLayout());
    const QString path = folder.file(QStringLiteral("rows.pdf"));
    ASSERT_TRUE(writeReportPdf(*pages, defaultReportPageLayout(), QStringLiteral("Rows"), path));
    // The form feed after the last page leaves an empty tail, which SkipEmptyParts drops so that
    // the list matches the page count.
    const QStringList printed = pdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(printed.size(), pages->pageCount());
    ASSERT_GT(printed.size(), 5);
    // Returns the last page on which the word appears whole, or -1 if it is nowhere. With once
    // set, finding it on a second page fails the test.
    const auto pageOf = [&](const QString& word, bool once = true) {
        const QRegularExpression pattern(QStringLiteral("\\b%1\\b").arg(word));
        int found = -1;
        for (int page = 0; page < printed.size(); ++page) {
            if (!printed[page].contains(pattern))
                continue;
            EXPECT_TRUE(found == -1 || !once) << word.toStdString() << " printed twice";
            found = page;
        }
        return found;
    };
    // A row's label, its first line and its last line (line i % 7 + 1) must share one page, which
    // shows the row was not split.
    for (int i = 1; i <= 160; ++i) {
        if (i == 100)
            continue;
        const int page = pageOf(QStringLiteral("R%1").arg(i));
        ASSERT_GE(page, 0) << "R" << i;
        EXPECT_EQ(pageOf(QStringLiteral("R%1L1").arg(i)), page) << "R" << i;
        EXPECT_EQ(pageOf(QStringLiteral("R%1L%2").arg(i).arg(i % 7 + 1)), page) << "R" << i;
    }
    // The row taller than a page is cut between two of its lines, every line printed. (Qt draws
    // the line just past a cut inside a table cell too, hidden by the clip but read by
    // pdftotext, so a line there may be read twice.)
    for (int k = 1; k <= 120; ++k)
        EXPECT_GE(pageOf(QStringLiteral("R100L%1").arg(k), false), 0) << k;
    // The header repeats on every page but those that go on with the row taller than a page.
    for (int page = 0; page < printed.size(); ++page)
        EXPECT_TRUE(printed[page].contains(QStringLiteral("Head A")) ||
                    printed[page].trimmed().startsWith(QStringLiteral("R100L")))
            << "page " << page + 1;
    EXPECT_TRUE(printed.last().contains(QStringLiteral("The end")));
}

// The target sits in a subfolder that does not exist. The write must throw HoralynError and leave
// no file behind.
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
    // When the variable is set, this process is the child, and it only writes.
    if (const QString child = qEnvironmentVariable("HORALYN_PDF_CHILD"); !child.isEmpty()) {
        writeAsChild(child);
        return;
    }
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("report.pdf"));
    const QByteArray old = "the report saved before";
    int finished = 0;
    // The delays run from nothing to several seconds, so early kills land during the write and
    // later ones let some writers finish.
    for (int delayMs : {0, 5, 20, 50, 100, 200, 400, 800, 1600, 6400}) {
        SCOPED_TRACE(delayMs);
        writeFile(path, old);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HORALYN_PDF_CHILD"), path);
        child.setProcessEnvironment(environment);
        // Runs this same executable again, filtered to this one test, with the environment that
        // marks it as the child.
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=ReportPdf.KilledWhileWritingLeavesTheOldFileOrTheWholeNewOne")});
        ASSERT_TRUE(child.waitForStarted());
        // Waits until the child reports ready, or stops waiting if the child has already exited.
        while (!child.readAllStandardOutput().contains("ready") && child.state() == QProcess::Running)
            child.waitForReadyRead(100);
        // If the child has not finished within the delay it is killed. The unbounded wait that
        // follows makes sure it is gone before the file is read.
        if (!child.waitForFinished(delayMs))
            child.kill();
        child.waitForFinished(-1);

        const QByteArray now = readFile(path);
        // The old bytes unchanged means the kill came before the file was replaced, which is
        // allowed.
        if (now == old)
            continue;
        ++finished;
        const QString text = pdfText(path);
        // Any other content must be the whole new PDF, shown by its last row being present.
        EXPECT_TRUE(text.contains(QStringLiteral("Row400"))) << "a cut PDF replaced the old file";
    }
    EXPECT_GT(finished, 0) << "no writer ever finished; the test proves nothing";
}

} // namespace
