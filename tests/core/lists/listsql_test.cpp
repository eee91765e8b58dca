/*
 * Checks the SQL text that BuildSQL and the listsql functions make from a ListStatement's parts
 * (table, select list, join clause, condition, sort) by comparing whole strings, so spacing, the
 * CRLF inside conditions and joins, and the space after each ORDER BY clause all count. The
 * parameterised cases cover BuildSQL. The plain tests cover the statements that read row ids with
 * ties broken by the table's rowid, the same order reversed, the lookup of one row by rowid, and
 * when NOT INDEXED is added.
 */
#include "core/lists/listsql.h"

#include "core/lists/listquery.h"
#include "listfixture.h"

#include <gtest/gtest.h>

namespace {

// The name becomes the test's suffix through the instantiation's name generator, so it must be
// unique and made only of letters, digits and underscores.
struct BuildCase {
    const char* name;
    ListStatement parts;
    const char* sql;
};

// The Timesheets page's two inner joins, separated by CRLF; several expected strings below spell
// this text out again, so they must change along with it.
const char* const kTimesheetJoin =
    "INNER JOIN PROJECT ON PR_PK = TS_PR\r\nINNER JOIN CLIENT ON CL_PK = TS_CL";

class BuildSqlTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildSqlTest, MakesTheStatementFromItsParts) {
    EXPECT_EQ(BuildSQL(GetParam().parts), QString::fromUtf8(GetParam().sql));
}

// The parts are table, select list, joins, condition and sort, in that order. An empty select list
// still renders as "*". Without a sort there is no ORDER BY and no trailing space. A condition
// ending in CRLF keeps it.
INSTANTIATE_TEST_SUITE_P(
    Statements, BuildSqlTest,
    ::testing::Values(
        BuildCase{"ClientsOpening",
                  {"Client", "*", "", "", ascending("CL_Name")},
                  "SELECT * FROM Client ORDER BY CL_Name ASC "},
        BuildCase{"ClientsFound",
                  {"Client", "*", "", "(CL_Name LIKE 'Sm%')", ascending("CL_Name")},
                  "SELECT * FROM Client WHERE (CL_Name LIKE 'Sm%') ORDER BY CL_Name ASC "},
        BuildCase{"TimesheetsOpening",
                  {"Timesheet", "*", kTimesheetJoin, "", ascending("CL_NAME")},
                  "SELECT * FROM Timesheet INNER JOIN PROJECT ON PR_PK = TS_PR\r\nINNER JOIN CLIENT ON CL_PK "
                  "= TS_CL "
                  "ORDER BY CL_NAME ASC "},
        BuildCase{
            "NoSelectListMeansEverything", {"Vehicle", "", "", "", std::nullopt}, "SELECT * FROM Vehicle"},
        BuildCase{"ConditionWithoutOrder",
                  {"Project", "*", "", "(PR_CL = 'x')\r\n", std::nullopt},
                  "SELECT * FROM Project WHERE (PR_CL = 'x')\r\n"},
        // A criterion holding a token's text is taken literally, never rewritten.
        BuildCase{
            "TokensInsideValuesStay",
            {"Client", "*", "", "(CL_Name LIKE '<%orderby%><%TABLE%>%')", descending("CL_Name")},
            "SELECT * FROM Client WHERE (CL_Name LIKE '<%orderby%><%TABLE%>%') ORDER BY CL_Name DESC "}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Reading keys selects only Timesheet.rowid and keeps the joins and the condition. Appending the
// rowid to the sort gives rows with equal CL_NAME values a fixed order.
TEST(ListSql, ReadingStatementsKeepTheConditionAndBreakTiesByRowId) {
    const ListStatement parts{"Timesheet", "*", kTimesheetJoin, "(TS_CL = 'a')\r\n", descending("CL_NAME")};
    EXPECT_EQ(listsql::orderedKeysSql(parts),
              QStringLiteral(
                  "SELECT Timesheet.rowid FROM Timesheet INNER JOIN PROJECT ON PR_PK = TS_PR\r\nINNER JOIN "
                  "CLIENT ON CL_PK = TS_CL WHERE (TS_CL = 'a')\r\n ORDER BY CL_NAME DESC, Timesheet.rowid "));
    // Fetching one row keeps the joins but drops the condition and the sort, so a single bound
    // rowid picks the row.
    EXPECT_EQ(
        listsql::rowByKeySql(parts),
        QStringLiteral(
            "SELECT * FROM Timesheet INNER JOIN PROJECT ON PR_PK = TS_PR\r\nINNER JOIN CLIENT ON CL_PK = "
            "TS_CL WHERE Timesheet.rowid = ?"));
    // The whole table sorted by its own field is read in one pass over the file; sorted by a
    // joined field it may walk an index.
    const ListStatement own{"Timesheet", "*", kTimesheetJoin, "", descending("TS_StartDate")};
    // NOT INDEXED sits right after the table name and before the joins, the only place SQLite
    // accepts it.
    EXPECT_EQ(
        listsql::orderedKeysSql(own),
        QStringLiteral(
            "SELECT Timesheet.rowid FROM Timesheet NOT INDEXED INNER JOIN PROJECT ON PR_PK = "
            "TS_PR\r\nINNER JOIN CLIENT ON CL_PK = TS_CL ORDER BY TS_StartDate DESC, Timesheet.rowid "));
    const ListStatement joined{"Timesheet", "*", kTimesheetJoin, "", ascending("CL_NAME")};
    EXPECT_FALSE(listsql::orderedKeysSql(joined).contains(QStringLiteral("NOT INDEXED")));
    // With no sort the order is the rowid alone, and only the named column is selected.
    const ListStatement unsorted{"Client", "*", "", "", std::nullopt};
    EXPECT_EQ(listsql::orderedRowsSql(unsorted, QStringLiteral("CL_Name")),
              QStringLiteral("SELECT CL_Name FROM Client ORDER BY Client.rowid "));
}

// A page's query renders as its parts: the page's table and joins, its criteria's condition, its
// sort.
TEST(ListSql, AQueryIsTheStatementOfItsParts) {
    // Empty criteria add no WHERE clause.
    const ListQuery opening{&listpages::clients(), {}, ascending("CL_Name")};
    EXPECT_EQ(BuildSQL(opening), QStringLiteral("SELECT * FROM Client ORDER BY CL_Name ASC "));
    // The first criterion becomes a prefix match, 'Sm' giving LIKE 'Sm%'; the empty second one
    // adds nothing.
    const ListQuery found{&listpages::clients(), listcriteria::ClientCriteria{"Sm", ""},
                          ascending("CL_Name")};
    EXPECT_EQ(BuildSQL(found),
              QStringLiteral("SELECT * FROM Client WHERE (CL_Name LIKE 'Sm%') ORDER BY CL_Name ASC "));
    // The client key is compared to TS_CL exactly as given, braces included.
    const ListQuery timesheets{&listpages::timesheets(), listcriteria::TimesheetCriteria{.clientKey = "{C}"},
                               descending("TS_StartDate")};
    EXPECT_EQ(BuildSQL(timesheets),
              QString::fromLatin1("SELECT * FROM Timesheet ") + QString::fromLatin1(kTimesheetJoin) +
                  QStringLiteral(" WHERE (TS_CL = '{C}')\r\n ORDER BY TS_StartDate DESC "));
    // The Vehicles page left-joins the project, so vehicles without one are kept; with no sort the
    // statement ends at the joins.
    EXPECT_EQ(BuildSQL(ListQuery{&listpages::vehicles(), {}, std::nullopt}),
              QStringLiteral("SELECT * FROM Vehicle LEFT JOIN PROJECT ON PR_PK = VE_PR\r\nINNER JOIN CLIENT "
                             "ON CL_PK = VE_CL"));
}

// A sort reads "<field> ASC" or "<field> DESC"; reversed, it and the row id that breaks its ties
// run the other way.
TEST(ListSql, ReversedSortFlipsTheColumnAndTheRowId) {
    struct Case {
        std::optional<ListSort> sort;
        const char* order;
        const char* reversed;
    };
    // The forward order leaves the rowid tie-breaker ascending, and the reversed order flips both
    // the sort and the rowid. Reading keys in the reversed order therefore gives the forward
    // sequence backwards: CL_NAME ASC, rowid becomes CL_NAME DESC, rowid DESC.
    const Case cases[] = {
        {ascending("CL_NAME"), "CL_NAME ASC, Timesheet.rowid", "CL_NAME DESC, Timesheet.rowid DESC"},
        {descending("TS_StartDate"), "TS_StartDate DESC, Timesheet.rowid",
         "TS_StartDate ASC, Timesheet.rowid DESC"},
        {std::nullopt, "Timesheet.rowid", "Timesheet.rowid DESC"},
    };
    for (const Case& c : cases) {
        const ListStatement statement{"Timesheet", "*", kTimesheetJoin, "", c.sort};
        EXPECT_EQ(listsql::totalOrder(statement), QString::fromLatin1(c.order));
        EXPECT_EQ(listsql::totalOrder(statement, true), QString::fromLatin1(c.reversed));
        if (c.sort) {
            // Reversing twice gives the original sort, and reversing once always changes it.
            EXPECT_EQ(c.sort->reversed().reversed(), *c.sort);
            EXPECT_NE(c.sort->reversed(), *c.sort);
        }
    }
    EXPECT_EQ(listsql::orderBy(descending("CL_NAME").reversed()), QStringLiteral("CL_NAME ASC"));
}

// Only a sort by a field of the page's own table over every row reads the table in one pass.
TEST(ListSql, WholeTableSortIsByAnOwnFieldWithoutCondition) {
    struct Case {
        const char* where;
        std::optional<ListSort> sort;
        bool whole;
        bool byOwnField;
    };
    // A statement counts as whole when it has no condition. byOwnField also needs a sort by a
    // field of the Timesheet table itself, so a joined field, no sort or an unknown field all give
    // false. The last case sorts by an own field but has a condition, so both flags are false.
    const Case cases[] = {
        {"", descending("TS_StartDate"), true, true},
        {"", ascending("TS_PK"), true, true},
        {"", ascending("CL_NAME"), true, false},       // a joined table's field
        {"", std::nullopt, true, false},               // no sort
        {"", ascending("NO_SUCH_FIELD"), true, false}, // not a field of the table
        {"(TS_CL = 'a')\r\n", descending("TS_StartDate"), false, false},
    };
    for (const Case& c : cases) {
        const ListStatement statement{"Timesheet", "*", kTimesheetJoin, QString::fromLatin1(c.where), c.sort};
        SCOPED_TRACE(BuildSQL(statement).toStdString());
        EXPECT_EQ(listsql::readsWholeTable(statement), c.whole);
        EXPECT_EQ(listsql::sortsWholeTableByOwnField(statement), c.byOwnField);
        // NOT INDEXED appears exactly when the statement sorts the whole table by its own field.
        EXPECT_EQ(listsql::orderedKeysSql(statement).contains(QStringLiteral("NOT INDEXED")), c.byOwnField);
    }
}

TEST(ListSql, ReversedKeysReadTheSameStatementBackwards) {
    const ListStatement own{"Timesheet", "*", kTimesheetJoin, "", descending("TS_StartDate")};
    // Reversed keys keep NOT INDEXED and flip both the sort and the rowid.
    EXPECT_EQ(
        listsql::reversedKeysSql(own),
        QStringLiteral(
            "SELECT Timesheet.rowid FROM Timesheet NOT INDEXED INNER JOIN PROJECT ON PR_PK = "
            "TS_PR\r\nINNER JOIN CLIENT ON CL_PK = TS_CL ORDER BY TS_StartDate ASC, Timesheet.rowid DESC "));
    // With a condition and no sort, only the rowid, qualified by the statement's table, orders the
    // keys.
    const ListStatement found{"Client", "*", "", "(CL_Name LIKE 'Sm%')", std::nullopt};
    EXPECT_EQ(listsql::reversedKeysSql(found),
              QStringLiteral(
                  "SELECT Client.rowid FROM Client WHERE (CL_Name LIKE 'Sm%') ORDER BY Client.rowid DESC "));
}

} // namespace
