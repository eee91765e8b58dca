/*
 * Tests listcriteria::whereClause, which turns client, project, timesheet, account and vehicle
 * criteria into the text of an SQL condition. The parameterised cases compare that text exactly,
 * down to its spacing and line ends. The two engine tests then pass the same clauses through
 * BuildSQL into a real database, using the list fixture's insertRow and firstColumn. They show
 * that quotes, wildcards and date bounds behave in SQLite as the text promises.
 */
#include "core/lists/listcriteria.h"

#include "core/lists/listpages.h"
#include "core/lists/listsql.h"
#include "listfixture.h"

#include <gtest/gtest.h>

namespace {

using namespace listcriteria;

// One expected condition. The name becomes the gtest case name, and where is built once, when the
// suite is instantiated.
struct WhereCase {
    const char* name;
    QString where;
    const char* expected;
};

class CriteriaTest : public ::testing::TestWithParam<WhereCase> {};

// The condition is built in the parameter list, so this only compares the built text against the
// expected string.
TEST_P(CriteriaTest, BuildsTheCondition) {
    EXPECT_EQ(GetParam().where, QString::fromUtf8(GetParam().expected));
}

// Day-only bounds, which the clauses render as DATE('2024-01-05') and DATE('2024-01-09').
const TDateTime kJan5 = datetime::encode(2024, 1, 5);
const TDateTime kJan9 = datetime::encode(2024, 1, 9);

INSTANTIATE_TEST_SUITE_P(
    Conditions, CriteriaTest,
    ::testing::Values(
        WhereCase{"NameAndContact", whereClause(ClientCriteria{"Sm", "Jo"}),
                  "(CL_Name LIKE 'Sm%')AND (CL_Contact LIKE 'Jo%')"},
        WhereCase{"ContactOnly", whereClause(ClientCriteria{"", "Jo"}), "(CL_Contact LIKE 'Jo%')"},
        WhereCase{"QuoteDoubled", whereClause(ClientCriteria{"O'Brien", ""}), "(CL_Name LIKE 'O''Brien%')"},
        WhereCase{"BlanksAndControlsTrimmed", whereClause(ClientCriteria{" \tSm \n", ""}),
                  "(CL_Name LIKE 'Sm%')"},
        WhereCase{"OnlyBlanksMatchAnything", whereClause(ClientCriteria{"   ", ""}), "(CL_Name LIKE '%')"},
        WhereCase{"NothingGivesNoCondition", whereClause(ClientCriteria{"", ""}), ""},
        WhereCase{"ProjectsClientAndProject",
                  whereClause(ProjectCriteria{.clientKey = "{C}", .projectKey = "{P}"}),
                  "(PR_CL = '{C}')\r\n AND (PR_PK = '{P}')\r\n"},
        WhereCase{"ProjectsProjectOnly", whereClause(ProjectCriteria{.projectKey = "{P}"}),
                  "(PR_PK = '{P}')\r\n"},
        WhereCase{
            "TimesheetsEverything",
            whereClause(TimesheetCriteria{
                .clientKey = "{C}", .projectKey = "{P}", .startDate = kJan5, .endDate = kJan9}),
            "(TS_CL = '{C}')\r\n AND (TS_PR = '{P}')\r\n AND TS_STARTDATE >= DATE('2024-01-05')\r\n AND "
            "TS_ENDDATE <= DATE('2024-01-09')\r\n"},
        WhereCase{"TimesheetsEndDateOnly", whereClause(TimesheetCriteria{.endDate = kJan9}),
                  "TS_ENDDATE <= DATE('2024-01-09')\r\n"},
        WhereCase{"AccountsByTheirOwnClient", whereClause(AccountCriteria{.clientKey = "{C}"}),
                  "(GL_CL = '{C}')"},
        WhereCase{"TypedNamesStartTheNames", whereClause(TimesheetCriteria{.typed = {" Ac ", "O'Br"}}),
                  "(CL_Name LIKE 'Ac%' ESCAPE '\\')\r\n AND (PR_Name LIKE 'O''Br%' ESCAPE '\\')\r\n"},
        WhereCase{"TypedWildcardsAreLetters", whereClause(ProjectCriteria{.typed = {"50%_\\", ""}}),
                  "(CL_Name LIKE '50\\%\\_\\\\%' ESCAPE '\\')\r\n"},
        WhereCase{"AChoiceWinsOverTypedText",
                  whereClause(VehicleCriteria{.clientKey = "{C}", .typed = {"Acme", "Roof"}}),
                  "(VE_CL = '{C}')\r\n AND (PR_Name LIKE 'Roof%' ESCAPE '\\')\r\n"},
        WhereCase{"AccountsTypedProject",
                  whereClause(AccountCriteria{.clientKey = "{C}", .typed = {"", "Ro"}}),
                  "(GL_CL = '{C}')\r\n AND (PR_Name LIKE 'Ro%' ESCAPE '\\')\r\n"},
        WhereCase{"AccountsNothing", whereClause(AccountCriteria{}), ""},
        WhereCase{"VehiclesClientOnly", whereClause(VehicleCriteria{.clientKey = "{C}"}),
                  "(VE_CL = '{C}')\r\n"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Every typed text gives a valid statement that matches what it says literally; only "%" and "_"
// act as wildcards.
TEST(CriteriaAgainstTheEngine, TypedTextNeverChangesTheStatement) {
    // Client criteria do not escape "%" or "_", so these two still act as wildcards. A backslash
    // has no ESCAPE clause and so matches itself.
    TestDatabase db;
    const QStringList names{QStringLiteral("O'Brien"),
                            QStringLiteral("50% Off"),
                            QStringLiteral("a_b"),
                            QStringLiteral("back\\slash"),
                            QStringLiteral("x'); DROP TABLE CLIENT; --"),
                            QStringLiteral("Zed \"quoted\"")};
    // Keys run K0 to K5, one per name.
    int n = 0;
    for (const QString& name : names)
        insertRow(db.data, "CLIENT", {{"CL_PK", QStringLiteral("K%1").arg(n++)}, {"CL_Name", name}});
    // A decoy that "a_b" matches, since "_" matches "-". "50%Off" does not match it, because the
    // name does not start with "50".
    insertRow(db.data, "CLIENT", {{"CL_PK", "other"}, {"CL_Name", "a-b 50 Off"}});

    struct Search {
        QString typed;
        QStringList found;
    };
    const Search searches[] = {
        {QStringLiteral("O'Br"), {QStringLiteral("O'Brien")}},
        {QStringLiteral("back\\"), {QStringLiteral("back\\slash")}},
        {QStringLiteral("x'); DROP"), {QStringLiteral("x'); DROP TABLE CLIENT; --")}},
        {QStringLiteral("Zed \""), {QStringLiteral("Zed \"quoted\"")}},
        {QStringLiteral("a_b"),
         {QStringLiteral("a_b"), QStringLiteral("a-b 50 Off")}}, // "_" is any one letter
        {QStringLiteral("50%Off"), {QStringLiteral("50% Off")}}, // "%" is any text
    };
    for (const Search& search : searches) {
        SCOPED_TRACE(search.typed.toStdString());
        // Only WhereClause is taken from parts. The query selects CL_Name from Client, sorted by
        // name.
        const ListStatement parts{"Client", "*", "", whereClause(ClientCriteria{search.typed, ""}),
                                  ListSort{"CL_Name"}};
        QStringList found =
            firstColumn(db.data, BuildSQL({"Client", "CL_Name", "", parts.WhereClause, ListSort{"CL_Name"}}));
        // Both lists are sorted in Qt, so the comparison does not depend on the engine's
        // collation.
        found.sort();
        QStringList expected = search.found;
        expected.sort();
        EXPECT_EQ(found, expected);
    }
    // All 7 rows remain, so the typed DROP text ran only as part of a LIKE pattern.
    EXPECT_EQ(rows::count(db.data, QStringLiteral("Client")), 7);
}

// Dates are compared as stored days: both bounds inclusive, an end before the start finds nothing.
TEST(CriteriaAgainstTheEngine, DateBoundsAreInclusiveDays) {
    TestDatabase db;
    insertRow(db.data, "CLIENT", {{"CL_PK", "C"}, {"CL_Name", "Acme"}});
    insertRow(db.data, "PROJECT", {{"PR_PK", "P"}, {"PR_Name", "Roof"}, {"PR_CL", "C"}});
    // Each row's TS_PK is its day, so found returns days.
    const char* days[] = {"2024-01-04", "2024-01-05", "2024-01-06", "2024-01-10"};
    for (const char* day : days)
        insertRow(db.data, "TIMESHEET",
                  {{"TS_PK", QString::fromLatin1(day)},
                   {"TS_StartDate", day},
                   {"TS_EndDate", day},
                   {"TS_CL", "C"},
                   {"TS_PR", "P"}});

    // The timesheet page's join clause is added so the condition runs as it does in the list.
    // Either bound may be absent.
    const auto found = [&](std::optional<TDateTime> from, std::optional<TDateTime> to) {
        return firstColumn(
            db.data,
            BuildSQL({"Timesheet", "TS_PK", QString::fromLatin1(listpages::timesheets().joinClause),
                      whereClause(TimesheetCriteria{.startDate = from, .endDate = to}), ListSort{"TS_PK"}}));
    };
    // A start of Jan 5 excludes Jan 4 and keeps Jan 5 itself.
    EXPECT_EQ(found(kJan5, std::nullopt), (QStringList{"2024-01-05", "2024-01-06", "2024-01-10"}));
    // The 23:59 time is ignored. The bound becomes day 2024-01-06, so Jan 6 is kept and Jan 10 is
    // dropped.
    EXPECT_EQ(found(std::nullopt, datetime::encode(2024, 1, 6, 23, 59)),
              (QStringList{"2024-01-04", "2024-01-05", "2024-01-06"}));
    EXPECT_EQ(found(kJan5, kJan5), QStringList{"2024-01-05"});
    // Reversed bounds give no rows rather than an error.
    EXPECT_TRUE(found(kJan9, kJan5).isEmpty());
}

} // namespace
