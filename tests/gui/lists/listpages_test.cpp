/*
 * Tests the list pages with the fixture's fake editors and with modal hooks that answer the
 * dialogs a page shows. A timesheet page over four fixed rows is checked for its query, status
 * text, help topic, column texts and the key it passes to an editor. It is then searched several
 * ways: by a client or project chosen in the project tree, by typed name starts that treat "%" and
 * "_" as plain letters, and by inclusive start and end dates picked in a calendar. The project,
 * ledger and vehicle pages are each opened, checked for their query and help topic, and searched
 * by a client chosen through the tree.
 */
#include "listpagefixture.h"

#include "gui/common/criteriaboxes.h"
#include "gui/common/zullabel.h"
#include "gui/tree/projecttreeform.h"
#include "gui/tree/projecttreeview.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <SQLiteCpp/Transaction.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Answers the project selection dialog by choosing the node of that key, for the guard's lifetime.
ScopedModalHook choosing(const QString& key, int* dialogs = nullptr) {
    // The counter is optional. The reference dynamic_cast throws std::bad_cast if any dialog other
    // than the project tree is shown.
    return ScopedModalHook([key, dialogs](QDialog& dialog) {
        if (dialogs)
            ++*dialogs;
        auto& tree = dynamic_cast<TProjectTree&>(dialog);
        // The key must exist in the tree; selecting it and running the select action gives the
        // dialog's result, which becomes the modal answer.
        EXPECT_TRUE(tree.ProjectTree->selectKey(key));
        tree.SelectActionExecute();
        return tree.result();
    });
}

// Two clients, a project each and timesheets over a week of January 2024.
class TimesheetsPageTest : public ::testing::Test, public ListPageFixture {
protected:
    // All rows go in one transaction, committed before the page opens, so the page's first query
    // sees them.
    void SetUp() override {
        SQLite::Transaction transaction(db.data.MainDB.db());
        insertRow(db.data, "CLIENT", {{"CL_PK", "C1"}, {"CL_Name", "Acme"}});
        insertRow(db.data, "CLIENT", {{"CL_PK", "C2"}, {"CL_Name", "Bolt"}});
        // Top-level projects (their own parents), so that the tree shows them.
        insertRow(db.data, "PROJECT",
                  {{"PR_PK", "P1"}, {"PR_Name", "Roof"}, {"PR_CL", "C1"}, {"PR_PR", "P1"}});
        insertRow(db.data, "PROJECT",
                  {{"PR_PK", "P2"}, {"PR_Name", "Wall"}, {"PR_CL", "C2"}, {"PR_PR", "P2"}});
        // T1 lasts 25 hours, more than a day; T2 ends on a later day than it starts; T4 alone lies
        // in the second week.
        const struct {
            const char* key;
            const char* client;
            const char* project;
            const char* start;
            const char* end;
            double hours;
            int billable;
        } sheets[] = {{"T1", "C1", "P1", "2024-01-04", "2024-01-04", 25, 1},
                      {"T2", "C1", "P1", "2024-01-05", "2024-01-06", 1.5, 0},
                      {"T3", "C2", "P2", "2024-01-06", "2024-01-06", 2, 1},
                      {"T4", "C2", "P2", "2024-01-09", "2024-01-09", 3, 1}};
        // Durations are stored as fractions of a day: 25 hours becomes 25 / 24 ≈ 1.0417 and 1.5
        // hours becomes 0.0625.
        for (const auto& s : sheets)
            insertRow(db.data, "TIMESHEET",
                      {{"TS_PK", s.key},
                       {"TS_CL", s.client},
                       {"TS_PR", s.project},
                       {"TS_StartDate", s.start},
                       {"TS_EndDate", s.end},
                       {"TS_EndTime", "17:30:00"},
                       {"TS_TotalDuration", s.hours / 24.0},
                       {"TS_Billable", s.billable}});
        transaction.commit();
        page = open<TListTimesheets>("Timesheet");
    }

    // The keys the page lists, in its order.
    QStringList keys() {
        QStringList result;
        for (int row = 0; row < page->RecordCount(); ++row)
            result << page->GetRecordKey(row);
        return result;
    }

    // Turns a field name into the grid column that shows it, so the checks do not depend on column
    // order.
    int column(const char* field) { return listpages::columnOf(page->Page(), QString::fromLatin1(field)); }

    std::unique_ptr<TListTimesheets> page;
};

TEST_F(TimesheetsPageTest, OpensWithTheJoinsAndShowsItsOwnTexts) {
    // The page joins project and client and sorts by client name, as the status bar says.
    EXPECT_EQ(page->SQL(),
              QStringLiteral("SELECT * FROM Timesheet INNER JOIN PROJECT ON PR_PK = TS_PR\r\nINNER JOIN "
                             "CLIENT ON CL_PK = TS_CL ORDER BY CL_NAME ASC "));
    EXPECT_EQ(page->StatusBar1->currentMessage(), QStringLiteral("Sorted By Client"));
    EXPECT_EQ(page->property("helpContext").toInt(), 18);
    // Clicking the start-date header sorts by date, so the keys come out T1 to T4.
    clickHeader(*page, column("TS_StartDate"));
    EXPECT_EQ(keys(), (QStringList{"T1", "T2", "T3", "T4"}));
    // 25 hours is shown as 25:00:00, not wrapped to 01:00:00; Billable 1 and 0 show as Yes and No.
    EXPECT_EQ(columnTexts(*page, column("TS_TotalDuration")),
              (QStringList{"25:00:00", "01:30:00", "02:00:00", "03:00:00"}));
    EXPECT_EQ(columnTexts(*page, column("TS_Billable")), (QStringList{"Yes", "No", "Yes", "Yes"}));
    // 2024-01-04 is shown day first.
    EXPECT_EQ(columnTexts(*page, column("TS_StartDate")).first(), QStringLiteral("04/01/2024"));
    EXPECT_EQ(columnTexts(*page, column("TS_EndTime")).first(), QStringLiteral("17:30:00"));
    EXPECT_EQ(columnTexts(*page, column("CL_NAME")).last(), QStringLiteral("Bolt"));
    // The key handed to an editor is the timesheet's, not the project's or the client's.
    page->ListGrid->setCurrentIndex(page->ListGrid->model()->index(1, 0));
    // Row 1 after the date sort is T2; the editor declines, and only the call is checked.
    editor.answer = false;
    page->DeleteAction->trigger();
    EXPECT_EQ(editor.calls, QStringList{QStringLiteral("Delete T2")});
}

// The client box takes a project or a client chosen in the selection dialog; the search uses the
// keys, whatever the boxes show.
TEST_F(TimesheetsPageTest, ClientBoxChoosesWhatFindSearches) {
    // Counts how often the tree dialog was shown.
    int dialogs = 0;
    {
        // The braces end the hook before the later actions.
        const ScopedModalHook hook = choosing(QStringLiteral("P2"), &dialogs);
        // Choosing project P2 also sets its client C2 and fills both boxes with the names.
        page->CL_Name->button()->trigger();
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(page->ClientKey, QStringLiteral("C2"));
    EXPECT_EQ(page->ProjectKey, QStringLiteral("P2"));
    EXPECT_EQ(page->CL_Name->text(), QStringLiteral("Bolt"));
    EXPECT_EQ(page->PR_Name->text(), QStringLiteral("Wall"));

    page->PR_Name->setText(QStringLiteral("typed by hand")); // shows only; the key searches
    // The search uses ClientKey and ProjectKey, so only Bolt's T3 and T4 are found despite the
    // typed text.
    page->FindAction->trigger();
    EXPECT_TRUE(prompter.informations.isEmpty());
    EXPECT_EQ(keys(), (QStringList{"T3", "T4"}));

    // Clear empties both keys and both boxes and reloads all four rows.
    page->ClearAction->trigger();
    EXPECT_TRUE(page->ClientKey.isEmpty());
    EXPECT_TRUE(page->ProjectKey.isEmpty());
    EXPECT_TRUE(page->CL_Name->text().isEmpty());
    EXPECT_TRUE(page->PR_Name->text().isEmpty());
    EXPECT_EQ(page->RecordCount(), 4);
    // With every box empty, Find refuses and says why.
    page->FindAction->trigger();
    EXPECT_EQ(prompter.informations,
              QStringList{QStringLiteral("At least one search criterion must be specified.")});
}

TEST_F(TimesheetsPageTest, DateBoxesBoundTheDaysInclusively) {
    // The hook checks that the calendar's title matches the box and that it shows ISO week
    // numbers, then picks the day and accepts. The box's button is what shows the calendar.
    const auto pick = [&](TDateBox* box, QDate day) {
        ScopedModalHook hook([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), box == page->TS_StartDate ? QStringLiteral("Select Start Date")
                                                                      : QStringLiteral("Select End Date"));
            auto& calendar = dynamic_cast<TCalendarDialog&>(dialog);
            EXPECT_EQ(calendar.Calendar->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
            calendar.Calendar->setSelectedDate(day);
            return int(QDialog::Accepted);
        });
        box->button()->trigger();
    };
    // From 5 January T1 (the 4th) drops out; T2, T3 and T4 remain.
    pick(page->TS_StartDate, QDate(2024, 1, 5));
    EXPECT_EQ(page->TS_StartDate->text(), QStringLiteral("05/01/2024"));
    page->FindAction->trigger();                        // a date alone is a criterion
    EXPECT_EQ(keys(), (QStringList{"T2", "T3", "T4"})); // by client name, ties in order of entry

    // Until 6 January, inclusive: T2 and T3 remain and T4 (the 9th) drops out. Sorting keeps the
    // check independent of row order.
    pick(page->TS_EndDate, QDate(2024, 1, 6));
    page->FindAction->trigger();
    QStringList found = keys();
    found.sort();
    EXPECT_EQ(found, (QStringList{"T2", "T3"}));

    pick(page->TS_StartDate, QDate(2024, 1, 8)); // after the end date: nothing
    page->FindAction->trigger();
    EXPECT_EQ(page->RecordCount(), 0);
    // With no rows there is nothing to edit.
    EXPECT_FALSE(page->EditAction->isEnabled());

    // Clear leaves both date boxes with no date and lists all four rows again.
    page->ClearAction->trigger();
    EXPECT_FALSE(page->TS_StartDate->date().has_value());
    EXPECT_FALSE(page->TS_EndDate->date().has_value());
    EXPECT_EQ(page->RecordCount(), 4);
}

// Text typed into the client and project boxes searches by the start of the names, every
// character as itself; a choice through the tree wins until the box is typed over.
TEST_F(TimesheetsPageTest, TypedNamesSearchByTheirStartAndAChoiceWins) {
    // Clearing and then typing key by key makes the box react as it does to a user's typing.
    const auto type = [](QLineEdit* box, const QString& text) {
        box->clear();
        QTest::keyClicks(box, text);
    };
    // Lowercase "bo" finds Bolt, so the match on the start of a name ignores case.
    type(page->CL_Name, QStringLiteral("bo"));
    QTest::keyClick(page->CL_Name, Qt::Key_Return); // Enter runs Find
    EXPECT_TRUE(prompter.informations.isEmpty());
    EXPECT_EQ(keys(), (QStringList{"T3", "T4"}));

    type(page->CL_Name, QString());
    // With the client box cleared, "Ro" matches Roof's timesheets. The keypad Enter runs Find like
    // Return.
    type(page->PR_Name, QStringLiteral("Ro"));
    QTest::keyClick(page->PR_Name, Qt::Key_Enter);
    EXPECT_EQ(keys(), (QStringList{"T1", "T2"}));

    // "%" and "_" are letters here: no name starts with them.
    type(page->PR_Name, QStringLiteral("_oof"));
    // As a LIKE wildcard "_oof" would match Roof; here it matches nothing.
    page->FindAction->trigger();
    EXPECT_EQ(page->RecordCount(), 0);
    // As a wildcard "%" would match every name; here it matches none.
    type(page->PR_Name, QStringLiteral("%"));
    page->FindAction->trigger();
    EXPECT_EQ(page->RecordCount(), 0);

    // A client chosen through the tree wins over the text beside it...
    {
        // Choosing client C1 in the tree empties the project box.
        const ScopedModalHook hook = choosing(QStringLiteral("C1"));
        page->CL_Name->button()->trigger();
    }
    EXPECT_TRUE(page->PR_Name->text().isEmpty());
    page->FindAction->trigger();
    EXPECT_EQ(keys(), (QStringList{"T1", "T2"}));
    // ... until the box is typed over.
    type(page->CL_Name, QStringLiteral("B"));
    // Typing over the box drops the chosen key, so the text "B" searches and finds Bolt.
    EXPECT_TRUE(page->ClientKey.isEmpty());
    page->FindAction->trigger();
    EXPECT_EQ(keys(), (QStringList{"T3", "T4"}));
}

TEST_F(TimesheetsPageTest, EnterInADateBoxRunsFind) {
    // Return in the date box runs Find: only T4 starts on or after 9 January.
    page->TS_StartDate->setDate(datetime::encode(2024, 1, 9));
    QTest::keyClick(page->TS_StartDate, Qt::Key_Return);
    EXPECT_EQ(keys(), QStringList{"T4"});
}

// Each page: its table, help topic, opening statement and a search by client.
TEST(ListPages, EachPageOpensAndSearchesByItsClient) {
    // A plain TEST builds the fixture itself, so each page below shares the same data and
    // prompter.
    ListPageFixture fixture;
    TdmData& data = fixture.db.data;
    insertRow(data, "CLIENT", {{"CL_PK", "C1"}, {"CL_Name", "Acme"}});
    insertRow(data, "CLIENT", {{"CL_PK", "C2"}, {"CL_Name", "Bolt"}});
    insertRow(data, "PROJECT", {{"PR_PK", "P1"}, {"PR_Name", "Roof"}, {"PR_CL", "C1"}});
    insertRow(data, "PROJECT", {{"PR_PK", "P2"}, {"PR_Name", "Wall"}, {"PR_CL", "C2"}});
    insertRow(data, "ACCOUNT", {{"GL_PK", "G1"}, {"GL_CL", "C1"}, {"GL_PR", "P1"}});
    // Vehicles V1 and V2 also have no project, so the queries below keep project-less rows.
    insertRow(data, "ACCOUNT", {{"GL_PK", "G2"}, {"GL_CL", "C1"}}); // no project: found by its own client
    insertRow(data, "ACCOUNT", {{"GL_PK", "G3"}, {"GL_CL", "C2"}, {"GL_PR", "P2"}});
    insertRow(data, "VEHICLE", {{"VE_PK", "V1"}, {"VE_CL", "C1"}});
    insertRow(data, "VEHICLE", {{"VE_PK", "V2"}, {"VE_CL", "C2"}});

    // The hook lasts for the whole test and answers every tree dialog with client C1.
    const ScopedModalHook hook = choosing(QStringLiteral("C1"));

    // For each page: how to open it, its help topic, its opening query, all its keys sorted, and
    // the keys found after choosing Acme.
    struct Case {
        std::function<std::unique_ptr<TClientCriteriaList>()> open;
        int helpTopic;
        const char* sql;
        QStringList all;
        QStringList found;
    };
    // Ledger and vehicle pages join the project with LEFT JOIN, so rows without a project, such as
    // G2, V1 and V2, are still listed; the client join stays INNER.
    const Case cases[] = {
        {[&] { return fixture.open<TListProjects>("Project"); },
         17,
         "SELECT * FROM Project INNER JOIN CLIENT ON CL_PK = PR_CL ORDER BY CL_Name ASC ",
         {"P1", "P2"},
         {"P1"}},
        {[&] { return fixture.open<TListGeneralLedger>("Account"); },
         19,
         "SELECT * FROM Account LEFT JOIN PROJECT ON PR_PK = GL_PR\r\nINNER JOIN CLIENT ON CL_PK = GL_CL "
         "ORDER BY "
         "CL_Name ASC ",
         {"G1", "G2", "G3"},
         {"G1", "G2"}},
        {[&] { return fixture.open<TListVehicles>("Vehicle"); },
         20,
         "SELECT * FROM Vehicle LEFT JOIN PROJECT ON PR_PK = VE_PR\r\nINNER JOIN CLIENT ON CL_PK = VE_CL "
         "ORDER BY "
         "CL_Name ASC ",
         {"V1", "V2"},
         {"V1"}},
    };
    for (const Case& c : cases) {
        auto page = c.open();
        SCOPED_TRACE(page->TableName.toStdString());
        EXPECT_EQ(page->property("helpContext").toInt(), c.helpTopic);
        EXPECT_EQ(page->SQL(), QString::fromLatin1(c.sql));
        // Sorted, so the comparison does not depend on the page's order.
        const auto keys = [&] {
            QStringList result;
            for (int row = 0; row < page->RecordCount(); ++row)
                result << page->GetRecordKey(row);
            result.sort();
            return result;
        };
        EXPECT_EQ(keys(), c.all);
        // Shows the tree dialog, which the hook answers with C1: the client box shows Acme and the
        // project box stays empty.
        page->CL_NameClickBtn();
        EXPECT_EQ(page->CL_Name->text(), QStringLiteral("Acme"));
        EXPECT_TRUE(page->PR_Name->text().isEmpty());
        // Only Acme's rows are found; G2 is found through its own client.
        page->FindAction->trigger();
        EXPECT_EQ(keys(), c.found);
    }
    // No page reported an error while opening or searching.
    EXPECT_TRUE(fixture.prompter.errors.isEmpty())
        << fixture.prompter.errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
