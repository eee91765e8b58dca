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
    bool next(QList<FieldValue>& values) override {
        if (read >= count_)
            return false;
        ++read;
        values = {FieldValue::text(QStringLiteral("Client %1").arg(read, 5, 10, QLatin1Char('0'))),
                  FieldValue::text(QStringLiteral("<C%1>").arg(read))};
        return true;
    }
    int read = 0;

private:
    int count_;
};

struct PrintRun {
    ScriptedPrompter prompter;
    SeenPreviews previews;
    ScopedModalHook hook{[this](QDialog& dialog) { return previews.take(dialog) ? 1 : 0; }};
};

TEST(PrintList, EveryRowInOrderReachesThePreview) {
    PrintRun run;
    ClientRows rows(120);
    PrintListReport(nullptr, builtReportsFolder(), QStringLiteral("Client"), rows);
    EXPECT_TRUE(run.prompter.errors.isEmpty()) << run.prompter.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(run.previews.titles, QStringList{QStringLiteral("List Clients Report")});
    const QString& text = run.previews.texts[0];
    qsizetype last = -1;
    for (int i = 1; i <= 120; ++i) {
        const qsizetype at = text.indexOf(QStringLiteral("Client %1").arg(i, 5, 10, QLatin1Char('0')));
        ASSERT_GT(at, last) << "row " << i;
        last = at;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("<C120>")));
}

struct LargeListCase {
    Prompter::Answer answer;
    int previews;
    int rowsRead;
};

TEST(PrintList, BeyondTheLimitTheUserIsAskedFirst) {
    const LargeListCase cases[] = {
        {Prompter::Answer::No, 0, 0}, {Prompter::Answer::Closed, 0, 0}, {Prompter::Answer::Yes, 1, 11}};
    for (const LargeListCase& c : cases) {
        PrintRun run;
        run.prompter.answer(c.answer);
        ClientRows rows(11);
        PrintListReport(nullptr, builtReportsFolder(), QStringLiteral("client"), rows, ListPrintLimits{10});
        ASSERT_EQ(run.prompter.questions.size(), 1);
        EXPECT_TRUE(run.prompter.questions[0].contains(QStringLiteral("11 rows")));
        EXPECT_EQ(run.previews.titles.size(), c.previews);
        EXPECT_EQ(rows.read, c.rowsRead);
    }
    PrintRun atLimit;
    ClientRows rows(10);
    PrintListReport(nullptr, builtReportsFolder(), QStringLiteral("Client"), rows, ListPrintLimits{10});
    EXPECT_TRUE(atLimit.prompter.questions.isEmpty());
    EXPECT_EQ(atLimit.previews.titles.size(), 1);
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
