#include "core/lists/listsql.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

struct BuildCase {
    const char* name;
    ListStatement parts;
    const char* sql;
};

const char* const kTimesheetJoin =
    "INNER JOIN PROJECT ON PR_PK = TS_PR\r\nINNER JOIN CLIENT ON CL_PK = TS_CL";

class BuildSqlTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildSqlTest, MakesTheStatementFromItsParts) {
    EXPECT_EQ(BuildSQL(GetParam().parts), QString::fromUtf8(GetParam().sql));
}

INSTANTIATE_TEST_SUITE_P(
    Statements, BuildSqlTest,
    ::testing::Values(
        BuildCase{"ClientsOpening",
                  {"Client", "*", "", "", "CL_Name ASC"},
                  "SELECT * FROM Client ORDER BY CL_Name ASC "},
        BuildCase{"ClientsFound",
                  {"Client", "*", "", "(CL_Name LIKE 'Sm%')", "CL_Name ASC"},
                  "SELECT * FROM Client WHERE (CL_Name LIKE 'Sm%') ORDER BY CL_Name ASC "},
        BuildCase{"TimesheetsOpening",
                  {"Timesheet", "*", kTimesheetJoin, "", "CL_NAME ASC"},
                  "SELECT * FROM Timesheet INNER JOIN PROJECT ON PR_PK = TS_PR\r\nINNER JOIN CLIENT ON CL_PK "
                  "= TS_CL "
                  "ORDER BY CL_NAME ASC "},
        BuildCase{"NoSelectListMeansEverything", {"Vehicle", "", "", "", ""}, "SELECT * FROM Vehicle"},
        BuildCase{"ConditionWithoutOrder",
                  {"Project", "*", "", "(PR_CL = 'x')\r\n", ""},
                  "SELECT * FROM Project WHERE (PR_CL = 'x')\r\n"},
        // A criterion holding a token's text is taken literally, never rewritten.
        BuildCase{
            "TokensInsideValuesStay",
            {"Client", "*", "", "(CL_Name LIKE '<%orderby%><%TABLE%>%')", "CL_Name DESC"},
            "SELECT * FROM Client WHERE (CL_Name LIKE '<%orderby%><%TABLE%>%') ORDER BY CL_Name DESC "}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ListSql, ReadingStatementsKeepTheConditionAndBreakTiesByRowId) {
    const ListStatement parts{"Timesheet", "*", kTimesheetJoin, "(TS_CL = 'a')\r\n", "CL_NAME DESC"};
    EXPECT_EQ(listsql::orderedKeysSql(parts),
              QStringLiteral(
                  "SELECT Timesheet.rowid FROM Timesheet INNER JOIN PROJECT ON PR_PK = TS_PR\r\nINNER JOIN "
                  "CLIENT ON CL_PK = TS_CL WHERE (TS_CL = 'a')\r\n ORDER BY CL_NAME DESC, Timesheet.rowid "));
    EXPECT_EQ(
        listsql::rowByKeySql(parts),
        QStringLiteral(
            "SELECT * FROM Timesheet INNER JOIN PROJECT ON PR_PK = TS_PR\r\nINNER JOIN CLIENT ON CL_PK = "
            "TS_CL WHERE Timesheet.rowid = ?"));
    // The whole table sorted by its own field is read in one pass over the file; sorted by a
    // joined field it may walk an index.
    const ListStatement own{"Timesheet", "*", kTimesheetJoin, "", "TS_StartDate DESC"};
    EXPECT_EQ(
        listsql::orderedKeysSql(own),
        QStringLiteral(
            "SELECT Timesheet.rowid FROM Timesheet NOT INDEXED INNER JOIN PROJECT ON PR_PK = "
            "TS_PR\r\nINNER JOIN CLIENT ON CL_PK = TS_CL ORDER BY TS_StartDate DESC, Timesheet.rowid "));
    const ListStatement joined{"Timesheet", "*", kTimesheetJoin, "", "CL_NAME ASC"};
    EXPECT_FALSE(listsql::orderedKeysSql(joined).contains(QStringLiteral("NOT INDEXED")));
    const ListStatement unsorted{"Client", "*", "", "", ""};
    EXPECT_EQ(listsql::orderedRowsSql(unsorted, QStringLiteral("CL_Name")),
              QStringLiteral("SELECT CL_Name FROM Client ORDER BY Client.rowid "));
}

TEST(ListSql, ReversedOrderFlipsEveryTerm) {
    const std::pair<const char*, const char*> cases[] = {
        {"CL_NAME ASC", "CL_NAME DESC"},
        {"TS_StartDate DESC", "TS_StartDate ASC"},
        {"CL_NAME DESC, Timesheet.rowid", "CL_NAME ASC, Timesheet.rowid DESC"},
        {"  PR_Name \r\n asc ,TS_PK", "PR_Name DESC, TS_PK DESC"},
        {"TS_DESC", "TS_DESC DESC"},
        {"COALESCE(TS_Notes, 'a, b ASC') DESC, [x, y]", "COALESCE(TS_Notes, 'a, b ASC') ASC, [x, y] DESC"},
        {"CL_Name COLLATE NOCASE", "CL_Name COLLATE NOCASE DESC"},
        {"TS_Rate DESC NULLS LAST", "TS_Rate ASC NULLS FIRST"},
        {"", ""},
    };
    for (const auto& [clause, reversed] : cases)
        EXPECT_EQ(listsql::reversedOrderBy(QString::fromUtf8(clause)), QString::fromUtf8(reversed)) << clause;
}

TEST(ListSql, ReversedKeysReadTheSameStatementBackwards) {
    const ListStatement own{"Timesheet", "*", kTimesheetJoin, "", "TS_StartDate DESC"};
    EXPECT_EQ(
        listsql::reversedKeysSql(own),
        QStringLiteral(
            "SELECT Timesheet.rowid FROM Timesheet NOT INDEXED INNER JOIN PROJECT ON PR_PK = "
            "TS_PR\r\nINNER JOIN CLIENT ON CL_PK = TS_CL ORDER BY TS_StartDate ASC, Timesheet.rowid DESC "));
    const ListStatement found{"Client", "*", "", "(CL_Name LIKE 'Sm%')", ""};
    EXPECT_EQ(listsql::reversedKeysSql(found),
              QStringLiteral(
                  "SELECT Client.rowid FROM Client WHERE (CL_Name LIKE 'Sm%') ORDER BY Client.rowid DESC "));
}

} // namespace
