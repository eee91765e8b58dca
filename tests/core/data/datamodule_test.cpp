// The data module and its shared queries, and its LoadRecordByKey and AppendRecord.
#include "core/data/attributes.h"
#include "core/data/datamodule.h"
#include "core/types/error.h"
#include "core/types/guid.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

using datetime::encode;

namespace {

// Each test gets a fresh TestDatabase, and data is a reference into it, so tests call the module
// directly.
class DataModule : public ::testing::Test {
protected:
    TestDatabase db;
    TdmData& data = db.data;

    // Raw SQL, to look at what is stored without going through the code under test.
    bool isNull(const char* table, const char* keyField, const QString& key, const char* field) {
        // Field and table names are pasted into the SQL because they cannot be bound, and only the
        // key goes in as a bound parameter.
        SQLite::Statement query(data.MainDB.db(), std::string("SELECT ") + field + " IS NULL FROM " + table +
                                                      " WHERE " + keyField + " = ?");
        query.bind(1, key.toStdString());
        // A missing row fails the check here, instead of being taken for a stored NULL.
        EXPECT_TRUE(query.executeStep());
        // The column holds the result of "field IS NULL", which SQLite returns as 1 or 0, so any
        // nonzero value means the stored value is NULL.
        return query.getColumn(0).getInt() != 0;
    }
};

// Builds a string attribute that the list takes ownership of, and returns a raw pointer for later
// checks. The default value is the unassigned FieldValue, which the tests use to tell "never set"
// apart from an explicit null.
TAttribute* addAttribute(TAttributeList& list, const QString& name, FieldValue value = {}) {
    auto attribute = std::make_unique<TStringAttribute>();
    attribute->Name = name;
    attribute->Value = std::move(value);
    return list.add(std::move(attribute));
}

// Walks from the query's current row to its end, so it reads each remaining row once and leaves
// the query at Eof.
QStringList keysOf(TQuery& query, const char* field) {
    QStringList keys;
    for (; !query.Eof(); query.Next())
        keys << query.fieldByName(QString::fromLatin1(field)).asText();
    return keys;
}

} // namespace

// A second client is added, so a lookup that returned some row whatever the key would fail.
TEST_F(DataModule, GetClientNameFindsTheClientOrGivesEmptyText) {
    const QString key = rows::addClient(data, QStringLiteral("Acme Pty Ltd"));
    rows::addClient(data, QStringLiteral("Other"));
    EXPECT_EQ(data.GetClientName(key), QStringLiteral("Acme Pty Ltd"));
    EXPECT_EQ(data.GetClientName(NewGuidKey()), QString());
    // An empty key gives empty text instead of raising an error.
    EXPECT_EQ(data.GetClientName(QString()), QString());
    // Keys compare exactly.
    EXPECT_EQ(data.GetClientName(key.toLower()), QString());
    // A trailing blank must not be trimmed away before the lookup.
    EXPECT_EQ(data.GetClientName(key + QLatin1Char(' ')), QString());
}

TEST_F(DataModule, GetProjectNameFindsTheProjectOrGivesEmptyText) {
    const QString client = rows::addClient(data, QStringLiteral("Client"));
    const QString key = rows::addProject(data, client, QStringLiteral("Website"));
    EXPECT_EQ(data.GetProjectName(key), QStringLiteral("Website"));
    // The client key exists, but in another table, so the project lookup must not find it.
    EXPECT_EQ(data.GetProjectName(client), QString());
    EXPECT_EQ(data.GetProjectName(QString()), QString());
}

// Keys holding a single or double quote must still be found. Text shaped like SQL or like a
// wildcard must match no key, leave the loaded attribute alone, and leave both tables with the
// rows they had.
TEST_F(DataModule, KeysHoldingQuotesOrSqlNeverChangeTheStatement) {
    const QString quoted = QStringLiteral("{O'BRIEN}");
    // The fourth argument sets the row's key explicitly, here one with an apostrophe in it.
    rows::addClient(data, QStringLiteral("O'Brien"), {}, quoted);
    const QString plain = rows::addClient(data, QStringLiteral("Plain"));
    const QString project =
        rows::addProject(data, plain, QStringLiteral("Proj"), {}, 1, {}, QStringLiteral("{P\"1}"));
    EXPECT_EQ(data.GetClientName(quoted), QStringLiteral("O'Brien"));
    EXPECT_EQ(data.GetProjectName(project), QStringLiteral("Proj"));
    for (const QString& attack :
         {QStringLiteral("' OR '1'='1"), QStringLiteral("x' OR 1=1 --"),
          QStringLiteral("'; DROP TABLE CLIENT; --"), QStringLiteral("\" OR \"\"=\""),
          QStringLiteral("') OR ('a'='a"), QStringLiteral("%"), QStringLiteral("*")}) {
        // The trace puts the current attack text into any failure message raised inside the loop.
        SCOPED_TRACE(attack.toStdString());
        EXPECT_EQ(data.GetClientName(attack), QString());
        EXPECT_EQ(data.GetProjectName(attack), QString());
        TAttributeList attributes;
        TAttribute* name =
            addAttribute(attributes, QStringLiteral("CL_Name"), FieldValue::text(QStringLiteral("kept")));
        // No row matches, so LoadRecordByKey must leave the attribute's earlier value in place.
        data.LoadRecordByKey(QStringLiteral("Client"), QStringLiteral("CL_PK"), attack, attributes);
        EXPECT_EQ(name->Value, FieldValue::text(QStringLiteral("kept")));
    }
    // Two clients and one project remain, so the DROP TABLE text changed nothing.
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 2);
    EXPECT_EQ(rows::count(data, QStringLiteral("Project")), 1);
}

// The list mixes attributes that match a column exactly, differ only in case, name no column, and
// repeat a name, to pin down which ones LoadRecordByKey writes.
TEST_F(DataModule, LoadRecordByKeyFillsAttributesByExactName) {
    const QString key = rows::addClient(data, QStringLiteral("Loaded"), Currency::fromCents(12345));
    TAttributeList attributes;
    TAttribute* pk = addAttribute(attributes, QStringLiteral("CL_PK"));
    TAttribute* name = addAttribute(attributes, QStringLiteral("CL_Name"));
    TAttribute* wrongCase =
        addAttribute(attributes, QStringLiteral("CL_NAME"), FieldValue::text(QStringLiteral("untouched")));
    TAttribute* rate = addAttribute(attributes, QStringLiteral("CL_DefaultRate"));
    TAttribute* code =
        addAttribute(attributes, QStringLiteral("CL_Code"), FieldValue::text(QStringLiteral("was set")));
    // XX_Other names no column of CLIENT, so it keeps its integer 5.
    TAttribute* noColumn = addAttribute(attributes, QStringLiteral("XX_Other"), FieldValue::integer(5));
    TAttribute* duplicate =
        addAttribute(attributes, QStringLiteral("CL_Name"), FieldValue::text(QStringLiteral("second")));

    data.LoadRecordByKey(QStringLiteral("Client"), QStringLiteral("CL_PK"), key, attributes);
    EXPECT_EQ(pk->Value, FieldValue::text(key));
    EXPECT_EQ(name->Value, FieldValue::text(QStringLiteral("Loaded")));
    // Attribute names are matched with case, so CL_NAME keeps its value, unlike the table and key
    // field names, which ignore case.
    EXPECT_EQ(wrongCase->Value, FieldValue::text(QStringLiteral("untouched")));
    EXPECT_EQ(rate->Value, FieldValue::currency(Currency::fromCents(12345)));
    // A null column is copied too.
    EXPECT_EQ(code->Value, FieldValue::null());
    EXPECT_EQ(noColumn->Value, FieldValue::integer(5));
    // Only the first attribute of a name is filled.
    EXPECT_EQ(duplicate->Value, FieldValue::text(QStringLiteral("second")));
}

// A key with no row and an empty key both leave every attribute as it was.
TEST_F(DataModule, LoadRecordByKeyWithoutARowChangesNothing) {
    rows::addClient(data, QStringLiteral("Someone"));
    TAttributeList attributes;
    TAttribute* name =
        addAttribute(attributes, QStringLiteral("CL_Name"), FieldValue::text(QStringLiteral("before")));
    TAttribute* code = addAttribute(attributes, QStringLiteral("CL_Code"));
    data.LoadRecordByKey(QStringLiteral("Client"), QStringLiteral("CL_PK"), NewGuidKey(), attributes);
    EXPECT_EQ(name->Value, FieldValue::text(QStringLiteral("before")));
    // The attribute stays unassigned rather than becoming null, so "not found" is different from
    // "found with a NULL column".
    EXPECT_TRUE(code->Value.isUnassigned());
    data.LoadRecordByKey(QStringLiteral("Client"), QStringLiteral("CL_PK"), QString(), attributes);
    EXPECT_EQ(name->Value, FieldValue::text(QStringLiteral("before")));
}

// Table and key field names match whatever their case, while a name that is not in the schema
// raises HoralynError instead of returning nothing.
TEST_F(DataModule, LoadRecordByKeyMatchesTableAndKeyFieldWithoutRegardToCase) {
    const QString key = rows::addClient(data, QStringLiteral("Any case"), {}, QStringLiteral("{IT'S}"));
    TAttributeList attributes;
    TAttribute* name = addAttribute(attributes, QStringLiteral("CL_Name"));
    data.LoadRecordByKey(QStringLiteral("CLIENT"), QStringLiteral("cl_pk"), key, attributes);
    EXPECT_EQ(name->Value, FieldValue::text(QStringLiteral("Any case")));
    // "Clients" and, below, "CL_KEY" are names the schema does not have.
    EXPECT_THROW(data.LoadRecordByKey(QStringLiteral("Clients"), QStringLiteral("CL_PK"), key, attributes),
                 HoralynError);
    EXPECT_THROW(data.LoadRecordByKey(QStringLiteral("Client"), QStringLiteral("CL_KEY"), key, attributes),
                 HoralynError);
}

// Fields not given at all (TS_Rate), given as null, never assigned, or named in another case all
// end up NULL. XX_Extra names no column and is skipped without error, while the start date is
// stored.
TEST_F(DataModule, AppendRecordLeavesFieldsWithoutAValueEmpty) {
    TAttributeList attributes;
    const QString key = NewGuidKey();
    addAttribute(attributes, QStringLiteral("TS_PK"), FieldValue::text(key));
    addAttribute(attributes, QStringLiteral("TS_StartDate"), FieldValue::dateTime(encode(2024, 3, 5)));
    addAttribute(attributes, QStringLiteral("TS_Notes"), FieldValue::null());
    addAttribute(attributes, QStringLiteral("TS_IN")); // never set
    // AppendRecord matches attribute names with case, so ts_cl is not written to TS_CL and that
    // column stays NULL.
    addAttribute(attributes, QStringLiteral("ts_cl"),
                 FieldValue::text(QStringLiteral("{C}"))); // case differs
    addAttribute(attributes, QStringLiteral("XX_Extra"), FieldValue::text(QStringLiteral("ignored")));
    data.AppendRecord(QStringLiteral("Timesheet"), attributes);
    EXPECT_EQ(rows::count(data, QStringLiteral("Timesheet")), 1);
    EXPECT_TRUE(isNull("TIMESHEET", "TS_PK", key, "TS_IN"));
    EXPECT_TRUE(isNull("TIMESHEET", "TS_PK", key, "TS_Notes"));
    EXPECT_TRUE(isNull("TIMESHEET", "TS_PK", key, "TS_CL"));
    EXPECT_TRUE(isNull("TIMESHEET", "TS_PK", key, "TS_Rate"));
    EXPECT_FALSE(isNull("TIMESHEET", "TS_PK", key, "TS_StartDate"));
}

// Every refused append must leave the table as it was: one row before and after, with the existing
// client's name unchanged.
TEST_F(DataModule, FailedAppendLeavesNoRow) {
    const QString existing = rows::addClient(data, QStringLiteral("Existing"));
    // The lambda builds a fresh heap list on each call. The temporary unique_ptr lives until the
    // end of the full expression, which covers the AppendRecord call that reads it.
    const auto clientAttributes = [](const QString& key, const QString& name, FieldValue rate) {
        auto list = std::make_unique<TAttributeList>();
        addAttribute(*list, QStringLiteral("CL_PK"), FieldValue::text(key));
        addAttribute(*list, QStringLiteral("CL_Name"), FieldValue::text(name));
        addAttribute(*list, QStringLiteral("CL_Contact"), FieldValue::text(QStringLiteral("Contact")));
        addAttribute(*list, QStringLiteral("CL_DefaultRate"), std::move(rate));
        return list;
    };
    // Duplicate key.
    EXPECT_ANY_THROW(
        data.AppendRecord(QStringLiteral("Client"), *clientAttributes(existing, QStringLiteral("Dup"), {})));
    // A value that cannot be stored, set after other fields were filled.
    EXPECT_THROW(data.AppendRecord(
                     QStringLiteral("Client"),
                     *clientAttributes(NewGuidKey(), QStringLiteral("Bad rate"), FieldValue::dateTime(1))),
                 HoralynError);
    // A text too long for its field.
    EXPECT_ANY_THROW(data.AppendRecord(QStringLiteral("Client"),
                                       *clientAttributes(NewGuidKey(), QString(51, QLatin1Char('x')), {})));
    // A required field left empty.
    {
        auto noName = clientAttributes(NewGuidKey(), QString(), {});
        // The empty name is replaced by an explicit null, so the required field reaches the engine
        // with no value.
        FindAttribute(*noName, QStringLiteral("CL_Name"))->Value = FieldValue::null();
        EXPECT_ANY_THROW(data.AppendRecord(QStringLiteral("Client"), *noName));
    }
    // Still one client, so none of the four refused appends left a row.
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
    EXPECT_EQ(data.GetClientName(existing), QStringLiteral("Existing"));
    // An unknown table.
    EXPECT_THROW(data.AppendRecord(QStringLiteral("Nothing"),
                                   *clientAttributes(NewGuidKey(), QStringLiteral("N"), {})),
                 HoralynError);
    // The connection is still usable for the next write.
    data.AppendRecord(QStringLiteral("Client"), *clientAttributes(NewGuidKey(), QStringLiteral("Good"), {}));
    // Two rows, the original and Good, so the appends after the failures were not blocked by them.
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 2);
}

// ---------------------------------------------------------------------------------------------
// OpenTimesheetReport

class TimesheetReport : public DataModule {
protected:
    // Client A gets three projects and client B one. Alpha sub is added with alpha and 2 as extra
    // arguments, and the report tests treat it as Alpha's sub-project. This lets tests check both
    // the client filter and the sub-project rule.
    void SetUp() override {
        client = rows::addClient(data, QStringLiteral("Client A"));
        otherClient = rows::addClient(data, QStringLiteral("Client B"));
        alpha = rows::addProject(data, client, QStringLiteral("Alpha"));
        beta = rows::addProject(data, client, QStringLiteral("Beta"));
        alphaSub = rows::addProject(data, client, QStringLiteral("Alpha sub"), alpha, 2);
        foreign = rows::addProject(data, otherClient, QStringLiteral("Foreign"));
    }

    // The report's rows: project name -> timesheet keys.
    std::vector<std::pair<QString, QStringList>> report(const QString& projectKey, TDateTime start,
                                                        TDateTime end, bool billable) {
        // OpenTimesheetReport leaves ProjectData on its first row. For each project row, the inner
        // loop reads TimesheetData to its end and checks that every timesheet's TS_PR is that
        // project's key, so TimesheetData must follow the current project row.
        data.OpenTimesheetReport(client, projectKey, start, end, billable);
        std::vector<std::pair<QString, QStringList>> result;
        for (; !data.ProjectData.Eof(); data.ProjectData.Next()) {
            QStringList sheets;
            for (; !data.TimesheetData.Eof(); data.TimesheetData.Next()) {
                EXPECT_EQ(data.TimesheetData.fieldByName(QStringLiteral("TS_PR")).asText(),
                          data.ProjectData.fieldByName(QStringLiteral("PR_PK")).asText());
                sheets << data.TimesheetData.fieldByName(QStringLiteral("TS_PK")).asText();
            }
            // Each entry pairs the project name with its timesheet keys, in the order the detail
            // query returned them.
            result.emplace_back(data.ProjectData.fieldByName(QStringLiteral("PR_Name")).asText(), sheets);
        }
        return result;
    }

    QString sheet(const QString& project, TDateTime start, bool billable = true,
                  const QString& clientKey = {}) {
        // An empty clientKey means client A. Passing another key makes a timesheet whose client
        // differs from its project's client.
        return rows::addTimesheet(data, clientKey.isEmpty() ? client : clientKey, project, start, billable);
    }

    QString client, otherClient, alpha, beta, alphaSub, foreign;
};

// The map drops the report order and keeps one entry per project name, for tests that do not care
// about project order.
std::map<QString, QStringList> asMap(const std::vector<std::pair<QString, QStringList>>& rows) {
    return {rows.begin(), rows.end()};
}

TEST_F(TimesheetReport, EmptyProjectKeyReportsEveryProjectOfTheClientWithItsOwnTimesheets) {
    const QString a1 = sheet(alpha, encode(2024, 3, 5, 9));
    const QString a2 = sheet(alpha, encode(2024, 3, 6, 9));
    const QString b1 = sheet(beta, encode(2024, 3, 5, 10));
    const QString s1 = sheet(alphaSub, encode(2024, 3, 5, 11));
    sheet(foreign, encode(2024, 3, 5, 9), true, otherClient);
    // A timesheet of the project whose client key is another client's is not the project's.
    sheet(alpha, encode(2024, 3, 5, 12), true, otherClient);

    // Three rows, Alpha, Beta and Alpha sub. The foreign project and the timesheet filed under
    // client B are both left out.
    const auto rows = report({}, encode(2024, 3, 1), encode(2024, 3, 31), true);
    ASSERT_EQ(rows.size(), 3u);
    const auto byName = asMap(rows);
    EXPECT_EQ(byName.at(QStringLiteral("Alpha")), (QStringList{a1, a2}));
    EXPECT_EQ(byName.at(QStringLiteral("Beta")), QStringList{b1});
    EXPECT_EQ(byName.at(QStringLiteral("Alpha sub")), QStringList{s1});
    // The master rows carry the client's columns.
    data.OpenTimesheetReport(client, {}, encode(2024, 3, 1), encode(2024, 3, 31), true);
    EXPECT_EQ(data.ProjectData.fieldByName(QStringLiteral("CL_Name")).asText(), QStringLiteral("Client A"));
}

TEST_F(TimesheetReport, ProjectKeyReportsOnlyThatProjectNotItsSubProjects) {
    const QString a1 = sheet(alpha, encode(2024, 3, 5, 9));
    sheet(alphaSub, encode(2024, 3, 5, 11));
    sheet(beta, encode(2024, 3, 5, 10));
    const auto rows = report(alpha, encode(2024, 3, 1), encode(2024, 3, 31), true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, QStringLiteral("Alpha"));
    EXPECT_EQ(rows[0].second, QStringList{a1});
    // A project of another client is not reported for this client.
    EXPECT_TRUE(report(foreign, encode(2024, 3, 1), encode(2024, 3, 31), true).empty());
}

// With no timesheets added, each of the three projects still appears with an empty list, so the
// project rows do not depend on timesheets existing.
TEST_F(TimesheetReport, ProjectWithoutTimesheetsIsStillReported) {
    const auto rows = report({}, encode(2024, 3, 1), encode(2024, 3, 31), true);
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& [name, sheets] : rows)
        EXPECT_TRUE(sheets.isEmpty()) << name.toStdString();
}

// Start 5 March 00:00 and end 10 March 00:00 give onStart (5 March 08:00), middle (7 March 12:00)
// and onEnd (10 March 23:30). 4 March 23:59 and 11 March 00:00 fall outside.
TEST_F(TimesheetReport, StartAndEndDateEdges) {
    const QString onStart = sheet(alpha, encode(2024, 3, 5, 8));
    const QString beforeStart = sheet(alpha, encode(2024, 3, 4, 23, 59));
    const QString onEnd = sheet(alpha, encode(2024, 3, 10, 23, 30));
    const QString afterEnd = sheet(alpha, encode(2024, 3, 11, 0, 0));
    const QString middle = sheet(alpha, encode(2024, 3, 7, 12));

    // Start and end at midnight: both edge days are included.
    EXPECT_EQ(report(alpha, encode(2024, 3, 5), encode(2024, 3, 10), true)[0].second,
              (QStringList{onStart, middle, onEnd}));
    // The end value's time of day does not matter: a timesheet starting on the end date is in.
    EXPECT_EQ(report(alpha, encode(2024, 3, 5), encode(2024, 3, 10, 0, 0, 1), true)[0].second,
              (QStringList{onStart, middle, onEnd}));
    // With the end at 10 March 07:00, onEnd at 23:30 is still in, so the end is compared by date
    // alone.
    EXPECT_EQ(report(alpha, encode(2024, 3, 5), encode(2024, 3, 10, 7), true)[0].second,
              (QStringList{onStart, middle, onEnd}));
    // A start value with a time after midnight leaves out the timesheets of the start date,
    // even one that started later that day.
    EXPECT_EQ(report(alpha, encode(2024, 3, 5, 0, 0, 1), encode(2024, 3, 10), true)[0].second,
              (QStringList{middle, onEnd}));
    EXPECT_EQ(report(alpha, encode(2024, 3, 5, 7), encode(2024, 3, 10), true)[0].second,
              (QStringList{middle, onEnd}));
    // One day.
    EXPECT_EQ(report(alpha, encode(2024, 3, 7), encode(2024, 3, 7), true)[0].second, QStringList{middle});
    // End before start: nothing.
    EXPECT_TRUE(report(alpha, encode(2024, 3, 10), encode(2024, 3, 5), true)[0].second.isEmpty());
    // The two outside timesheets only sit just past the edges, and Q_UNUSED keeps the compiler
    // quiet about their keys never being read.
    Q_UNUSED(beforeStart);
    Q_UNUSED(afterEnd);
}

// A billable report holds only billable timesheets and a non-billable one only the others, so the
// flag picks one kind rather than widening the set.
TEST_F(TimesheetReport, BillableFilterNeverMixes) {
    const QString billable = sheet(alpha, encode(2024, 3, 5, 9), true);
    const QString free = sheet(alpha, encode(2024, 3, 5, 10), false);
    EXPECT_EQ(report(alpha, encode(2024, 3, 1), encode(2024, 3, 31), true)[0].second, QStringList{billable});
    EXPECT_EQ(report(alpha, encode(2024, 3, 1), encode(2024, 3, 31), false)[0].second, QStringList{free});
}

// Expected order: 4 March 23:00, then 5 March 08:05, the two 09:00 sheets by end (11:00 before
// 17:00), then 10:00 and 15:00, and last 6 March 07:00. Start date decides first, then start time,
// then end.
TEST_F(TimesheetReport, OrderedByStartDateAndTimeThenEnd) {
    const QString late = sheet(alpha, encode(2024, 3, 5, 15));
    const QString early = sheet(alpha, encode(2024, 3, 5, 8, 5));
    const QString nextDay = sheet(alpha, encode(2024, 3, 6, 7));
    const QString previousDay = sheet(alpha, encode(2024, 3, 4, 23));
    const QString tenAm = sheet(alpha, encode(2024, 3, 5, 10));
    // Same start: the end date and time decide.
    const QString sameStartLaterEnd = sheet(alpha, encode(2024, 3, 5, 9));
    const QString sameStartEarlierEnd = sheet(alpha, encode(2024, 3, 5, 9));
    for (const auto& [key, end] : {std::pair{sameStartLaterEnd, encode(2024, 3, 5, 17)},
                                   std::pair{sameStartEarlierEnd, encode(2024, 3, 5, 11)}}) {
        // The ends are edited through the write table because the timesheet helper takes only a
        // start. It is closed before SetTableName, since it may still be open on another table.
        TWorkTable& table = data.WorkTable;
        table.Close();
        table.SetTableName(QStringLiteral("Timesheet"));
        table.Open();
        // Locate returns false when the key is absent, and the ASSERT stops the test there instead
        // of editing some other row.
        ASSERT_TRUE(table.Locate(key));
        table.Edit();
        table.SetFieldByName(QStringLiteral("TS_EndDate"), FieldValue::dateTime(end));
        table.SetFieldByName(QStringLiteral("TS_EndTime"), FieldValue::dateTime(end));
        // Post writes the edit before the table is closed, so the report below sees both end
        // values.
        table.Post();
        table.Close();
    }
    EXPECT_EQ(
        report(alpha, encode(2024, 3, 1), encode(2024, 3, 31), true)[0].second,
        (QStringList{previousDay, early, sameStartEarlierEnd, sameStartLaterEnd, tenAm, late, nextDay}));
}

// A second call, with another project and billable flag, must replace both queries' contents
// rather than add to them.
TEST_F(TimesheetReport, ReopeningReplacesTheResult) {
    const QString a1 = sheet(alpha, encode(2024, 3, 5, 9));
    const QString b1 = sheet(beta, encode(2024, 3, 5, 9), false);
    EXPECT_EQ(report(alpha, encode(2024, 3, 1), encode(2024, 3, 31), true)[0].second, QStringList{a1});
    const auto second = report(beta, encode(2024, 3, 1), encode(2024, 3, 31), false);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].second, QStringList{b1});
    // The queries stay open after the call.
    data.OpenTimesheetReport(client, alpha, encode(2024, 3, 1), encode(2024, 3, 31), true);
    // Both datasets stay active after the call returns, so callers can walk them without
    // reopening.
    EXPECT_TRUE(data.ProjectData.Active());
    EXPECT_TRUE(data.TimesheetData.Active());
    // keysOf starts at ProjectData's current row, Alpha, and reads TimesheetData through to its
    // end.
    EXPECT_EQ(keysOf(data.TimesheetData, "TS_PK"), QStringList{a1});
}

// An unknown client key gives neither project nor timesheet rows, and keys holding quote and
// comment text are handled as plain values.
TEST_F(TimesheetReport, UnknownClientGivesNoRows) {
    sheet(alpha, encode(2024, 3, 5, 9));
    data.OpenTimesheetReport(NewGuidKey(), {}, encode(2024, 3, 1), encode(2024, 3, 31), true);
    EXPECT_TRUE(data.ProjectData.Eof());
    EXPECT_TRUE(data.TimesheetData.Eof());
    data.OpenTimesheetReport(QStringLiteral("' OR 1=1 --"), QStringLiteral("' OR 1=1 --"), encode(2024, 3, 1),
                             encode(2024, 3, 31), true);
    EXPECT_TRUE(data.ProjectData.Eof());
}

// closeAllDatasets must also close the report's two queries. After that the files can be detached
// and attached again, and lookups still work.
TEST_F(TimesheetReport, ClosingAllDatasetsLetsTheFilesBeDetached) {
    sheet(alpha, encode(2024, 3, 5, 9));
    data.OpenTimesheetReport(client, {}, encode(2024, 3, 1), encode(2024, 3, 31), true);
    ASSERT_FALSE(data.ProjectData.Eof());
    data.MainDB.closeAllDatasets();
    EXPECT_FALSE(data.ProjectData.Active());
    EXPECT_FALSE(data.TimesheetData.Active());
    EXPECT_NO_THROW(data.MainDB.detachTables());
    EXPECT_NO_THROW(data.MainDB.attachTables());
    EXPECT_EQ(data.GetClientName(client), QStringLiteral("Client A"));
}

// A worker's own connection finds the table files however the data folder is named: the folder
// goes to the engine as a file URI, where a blank, '#', '?' or '%' would otherwise mean something.
TEST(DataModuleReader, ReadsTheAttachedTablesInAFolderWithAnyName) {
    // The folder name holds a blank, '#', '?', '%' and a non-ASCII letter.
    TempFolder parent;
    const QString folder = parent.file(QStringLiteral("My Data #1 ?50% ü/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    TdmData data;
    data.DataModuleCreate(folder);
    rows::addClient(data, QStringLiteral("Acme"));
    // openReader returns a second SQLite connection, owned by the unique_ptr and closed when it
    // goes out of scope.
    const std::unique_ptr<SQLite::Database> reader = data.MainDB.openReader();
    EXPECT_EQ(reader->execAndGet("SELECT CL_Name FROM CLIENT").getString(), "Acme");
    // Read only: the worker can never change a table file.
    EXPECT_THROW(reader->exec("DELETE FROM CLIENT"), SQLite::Exception);
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
}

// A worker reading a table for minutes (an export, a print, the background check) holds a read of
// it open; the program's own writes meanwhile (a timer's stop, an editor's save) commit at once
// rather than waiting for the read to end and failing.
TEST(DataModuleReader, AWriteCommitsAtOnceWhileAWorkerReadsTheTable) {
    TempFolder folder;
    TdmData data;
    data.DataModuleCreate(folder.path());
    for (int i = 0; i < 3; ++i)
        rows::addClient(data, QStringLiteral("Client %1").arg(i));
    const std::unique_ptr<SQLite::Database> reader = data.MainDB.openReader();
    // The statement is stepped once and left mid-way, which holds a read open on CLIENT while the
    // module writes.
    SQLite::Statement reading(*reader, "SELECT CL_Name FROM CLIENT ORDER BY CL_Name");
    ASSERT_TRUE(reading.executeStep()); // the read stays open, mid-way

    QElapsedTimer clock;
    clock.start();
    // The write must finish within 1000 ms instead of waiting on the open read.
    EXPECT_NO_THROW(rows::addClient(data, QStringLiteral("Written meanwhile")));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 4);
    // The reader goes on with the table as it was when its read began.
    int seen = 1;
    while (reading.executeStep())
        ++seen;
    EXPECT_EQ(seen, 3);

    // Before any of the table files is copied or replaced, everything written is in the file
    // itself: nothing is left only in the engine's log beside it.
    reading.reset();
    data.MainDB.closeAllDatasets();
    data.MainDB.detachTables();
    // The -wal and -shm files are the ones SQLite keeps beside client.dat in write-ahead mode.
    // After detaching, the -wal file must be absent or empty.
    for (const char* name : {"client.dat-wal", "client.dat-shm"})
        EXPECT_TRUE(!QFileInfo::exists(folder.file(QString::fromLatin1(name))) ||
                    QFileInfo(folder.file(QString::fromLatin1(name))).size() == 0 ||
                    QString::fromLatin1(name).endsWith(QLatin1String("shm")))
            << name;
    // A separate read-only connection to client.dat alone must count all 4 clients, so the row
    // written during the read is in the main file.
    SQLite::Database alone(folder.file(QStringLiteral("client.dat")).toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(alone.execAndGet("SELECT count(*) FROM CLIENT").getInt(), 4);
}
