/*
 * Tests PrintListReport, which reads rows from a RowSource, fills a list template from a reports
 * folder and opens a preview dialog, asking first when a list is large. Each test installs a modal
 * hook that sees every dialog opened: a preview is handed to SeenPreviews, which lays out its
 * remaining pages and records its title, text and page count, while ScriptedPrompter supplies
 * answers and collects the questions and errors. ClientRows hands out numbered rows and counts how
 * many were taken, so a test can tell how far reading got before a preview showed, a question was
 * answered or a cancel came. The cases cover row order, the large-list question, layout a part at
 * a time, and template errors found before any row is read.
 */
#include "gui/reports/listreportpages.h"
#include "gui/reports/reportdocument.h"
#include "gui/reports/reportpreview.h"
#include "gui/reports/reportrunner.h"
#include "reportsupport.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

// Rows of the client list; counts how many were read.
class ClientRows : public RowSource {
public:
    explicit ClientRows(int count) : count_(count) {}
    QList<ListColumn> columns() const override {
        return {{QStringLiteral("CL_Name"), QStringLiteral("Name")},
                {QStringLiteral("CL_Code"), QStringLiteral("Code")}};
    }
    qint64 rowCount() const override { return count_; }
    // Hands out the next row until count_ rows have been given. The counter is bumped first, so
    // row 7 reads "Client 00007" and "<7>". The five-digit zero padding keeps every name the same
    // length, so searching for one name never matches inside another, as "Client 1" would inside
    // "Client 10".
    bool next(QList<FieldValue>& values) override {
        if (read >= count_)
            return false;
        ++read;
        values = {FieldValue::text(QStringLiteral("Client %1").arg(read, 5, 10, QLatin1Char('0'))),
                  FieldValue::text(QStringLiteral("<%1>").arg(read))};
        return true;
    }
    // Public so a test can check how many rows were pulled, which is how it proves that reading
    // stopped early or ran to the end.
    int read = 0;

private:
    int count_;
};

// Members are built in declaration order, so previews exists before the hook that captures this is
// installed. The hook is destroyed first, before previews goes away.
struct PrintRun {
    ScriptedPrompter prompter;
    SeenPreviews previews;
    // Returns 1, the value of QDialog::Accepted, for a preview that SeenPreviews took, and 0 for
    // any other dialog.
    ScopedModalHook hook{[this](QDialog& dialog) { return previews.take(dialog) ? 1 : 0; }};
};

TEST(PrintList, EveryRowInOrderReachesThePreview) {
    PrintRun run;
    ClientRows rows(120);
    PrintListReport(nullptr, builtReportsFolder(), QStringLiteral("Client"), rows);
    EXPECT_TRUE(run.prompter.errors.isEmpty()) << run.prompter.errors.join(QLatin1Char('\n')).toStdString();
    // Exactly one preview, with the title derived from the "Client" kind.
    ASSERT_EQ(run.previews.titles, QStringList{QStringLiteral("List Clients Report")});
    const QString& text = run.previews.texts[0];
    // Positions must rise strictly from row to row, which proves the order. Starting at -1 lets
    // row 1 sit at position 0.
    qsizetype last = -1;
    for (int i = 1; i <= 120; ++i) {
        const qsizetype at = text.indexOf(QStringLiteral("Client %1").arg(i, 5, 10, QLatin1Char('0')));
        ASSERT_GT(at, last) << "row " << i;
        last = at;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("<120>")));
}

// One answer to the large-list question, and how many previews that answer should produce.
struct LargeListCase {
    Prompter::Answer answer;
    int previews;
};

// 400 rows against a row limit of 399, so the question is asked in every case. No and Closed are
// both expected to open no preview.
TEST(PrintList, BeyondTheLimitTheUserIsAskedFirstWithTheRowsAndPages) {
    const LargeListCase cases[] = {
        {Prompter::Answer::No, 0}, {Prompter::Answer::Closed, 0}, {Prompter::Answer::Yes, 1}};
    for (const LargeListCase& c : cases) {
        PrintRun run;
        run.prompter.answer(c.answer);
        ClientRows rows(400);
        // The kind is given in lower case here, and the Yes case still expects a preview.
        PrintListReport(nullptr, builtReportsFolder(), QStringLiteral("client"), rows,
                        ListPrintLimits{399, {50, 3}});
        ASSERT_EQ(run.prompter.questions.size(), 1);
        const QString& question = run.prompter.questions[0];
        EXPECT_TRUE(question.contains(QStringLiteral("400 rows"))) << question.toStdString();
        EXPECT_EQ(run.previews.titles.size(), c.previews);
        if (c.previews == 0) {
            // Only the first part was read, to count its pages.
            EXPECT_LE(rows.read, 51);
            continue;
        }
        // The estimate from the first part names the pages the whole list made.
        const int pages = run.previews.pageCounts[0];
        // Reads the number that follows "about ", six characters long. For "... about 12 pages",
        // mid gives "12 pages", the first space-separated section is "12", and toInt gives 12.
        const qsizetype about = question.indexOf(QStringLiteral("about "));
        ASSERT_GE(about, 0);
        const int estimate = question.mid(about + 6).section(QLatin1Char(' '), 0, 0).toInt();
        // The estimate may miss the laid-out page count by at most one page either way.
        EXPECT_GE(estimate, pages - 1);
        EXPECT_LE(estimate, pages + 1);
    }
    // With 10 rows and a limit of 10 no question is asked, so a list exactly at the limit prints
    // without one.
    PrintRun atLimit;
    ClientRows rows(10);
    PrintListReport(nullptr, builtReportsFolder(), QStringLiteral("Client"), rows, ListPrintLimits{10});
    EXPECT_TRUE(atLimit.prompter.questions.isEmpty());
    EXPECT_EQ(atLimit.previews.titles.size(), 1);
}

// A long list is read and laid out a part at a time while the preview is open: the preview opens
// after the first part, holds a few parts in memory, and a cancel stops the reading.
TEST(PrintList, ALongListIsLaidOutAPartAtATimeInBoundedMemory) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        ScriptedPrompter prompter;
        ClientRows rows(2000);
        int readWhenShown = -1;
        int mostPartsHeld = 0;
        QStringList pageTexts;
        bool complete = false;
        // Runs the test's own work inside the preview while it is open. It records how much had
        // been read when the preview appeared, then either cancels or drives the layout to its
        // end.
        ScopedModalHook hook([&](QDialog& dialog) {
            auto* preview = qobject_cast<ReportPreviewDialog*>(&dialog);
            if (!preview)
                return 0;
            // Taken before any further layout, so it counts only the rows read before the preview
            // opened.
            readWhenShown = rows.read;
            // The static_cast relies on a list report's preview holding ListReportPages.
            auto& pages = static_cast<ListReportPages&>(preview->pages());
            if (cancel) {
                preview->cancelLayout();
                return 0;
            }
            // Each step lays out one more part. partsHeld is sampled after every step to find the
            // most parts held in memory at once.
            while (pages.layOutMore())
                mostPartsHeld = std::max(mostPartsHeld, pages.partsHeld());
            complete = pages.isComplete();
            for (int page = 0; page < pages.pageCount(); ++page)
                pageTexts << pages.pageText(page);
            return 0;
        });
        PrintListReport(nullptr, builtReportsFolder(), QStringLiteral("Client"), rows,
                        ListPrintLimits{100000, {100, 3}});
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
        // With parts of 100 rows, the preview opens after at most 101 rows have been read.
        EXPECT_LE(readWhenShown, 101);
        if (cancel) {
            // Nothing more was read after the cancel.
            EXPECT_EQ(rows.read, readWhenShown);
            continue;
        }
        ASSERT_TRUE(complete);
        EXPECT_EQ(rows.read, 2000);
        EXPECT_LE(mostPartsHeld, 3);
        ASSERT_GT(pageTexts.size(), 20);
        // Every row once, in order; the column titles on top of every page; the heading on the
        // first page only; the count of all rows in it.
        const QString all = pageTexts.join(QLatin1Char('\n'));
        qsizetype last = -1;
        for (int i = 1; i <= 2000; ++i) {
            const QString name = QStringLiteral("Client %1").arg(i, 5, 10, QLatin1Char('0'));
            const qsizetype at = all.indexOf(name);
            ASSERT_GT(at, last) << name.toStdString();
            // A second search from just past the first hit must fail, so no row was repeated where
            // parts or pages meet.
            ASSERT_EQ(all.indexOf(name, at + 1), -1) << name.toStdString() << " printed twice";
            last = at;
        }
        EXPECT_TRUE(pageTexts[0].contains(QStringLiteral("2000 records"))) << pageTexts[0].toStdString();
        for (int page = 0; page < pageTexts.size(); ++page) {
            // On the first page the heading fills the first two lines, so the column titles are
            // section 2, the third line. On every other page they are the first line.
            const QString firstLine =
                pageTexts[page].section(QLatin1Char('\n'), page == 0 ? 2 : 0, page == 0 ? 2 : 0);
            EXPECT_TRUE(firstLine.startsWith(QStringLiteral("Name")))
                << page << ": " << firstLine.toStdString();
            if (page > 0) {
                EXPECT_FALSE(pageTexts[page].contains(QStringLiteral("List Clients Report"))) << page;
            }
        }
    }
}

TEST(PrintList, FaultyOrMissingTemplateIsReportedBeforeAnyRowIsRead) {
    TempFolder folder;
    writeFile(folder.file(QStringLiteral("listclientsreportform.mustache")),
              "<table>\n{{#ReporterDataset}}<tr>");
    const struct {
        const char* kind;
        const char* errorPart;
    } cases[] = {{"Client", "line 2"}, {"Project", "Cannot open file"}, {"Nothing", "no report"}};
    for (const auto& c : cases) {
        PrintRun run;
        ClientRows rows(3);
        PrintListReport(nullptr, folder.path(), QString::fromLatin1(c.kind), rows);
        ASSERT_EQ(run.prompter.errors.size(), 1) << c.kind;
        EXPECT_TRUE(run.prompter.errors[0].contains(QLatin1String(c.errorPart)))
            << run.prompter.errors[0].toStdString();
        EXPECT_EQ(rows.read, 0);
        EXPECT_TRUE(run.previews.titles.isEmpty());
    }
}

} // namespace
