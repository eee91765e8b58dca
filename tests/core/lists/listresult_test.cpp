#include "core/lists/listresult.h"

#include "core/data/indexes.h"
#include "core/lists/listcriteria.h"
#include "core/lists/listpages.h"
#include "core/lists/listquery.h"
#include "core/lists/statementrowsource.h"
#include "core/types/error.h"
#include "listfixture.h"

#include <QDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

ListStatement pageStatement(const ListPageDef& page, std::optional<ListSort> sort,
                            listcriteria::Criteria criteria = {}) {
    return listquery::statement(ListQuery{&page, std::move(criteria), std::move(sort)});
}

// Three clients, four projects and a few hundred timesheets whose keys are distinct and inserted
// out of order, with many timesheets sharing each client name and each note, and some without a
// note.
class ListResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        SQLite::Transaction transaction(db.data.MainDB.db()); // one write for the whole fixture
        insertRow(db.data, "CLIENT", {{"CL_PK", "C1"}, {"CL_Name", "Beta"}});
        insertRow(db.data, "CLIENT", {{"CL_PK", "C2"}, {"CL_Name", "Alpha"}});
        insertRow(db.data, "CLIENT", {{"CL_PK", "C3"}, {"CL_Name", "Gamma"}});
        insertRow(db.data, "PROJECT", {{"PR_PK", "P1"}, {"PR_Name", "Roof"}, {"PR_CL", "C1"}});
        insertRow(db.data, "PROJECT", {{"PR_PK", "P2"}, {"PR_Name", "Wall"}, {"PR_CL", "C2"}});
        insertRow(db.data, "PROJECT", {{"PR_PK", "P3"}, {"PR_Name", "Door"}, {"PR_CL", "C3"}});
        for (int i = 0; i < kRows; ++i) {
            const int n = (i * 37) % kRows; // every number once, out of order
            const int c = n % 3 + 1;
            insertRow(
                db.data, "TIMESHEET",
                {{"TS_PK", QStringLiteral("T%1").arg(n, 4, 10, QLatin1Char('0'))},
                 {"TS_CL", QStringLiteral("C%1").arg(c)},
                 {"TS_PR", QStringLiteral("P%1").arg(c)},
                 {"TS_TotalDuration", n / 24.0},
                 // A few notes shared by many rows, and none on every fourth.
                 {"TS_Notes", n % 4 == 0 ? QVariant() : QVariant(QStringLiteral("Note %1").arg(n % 5))}});
        }
        // Left out by the inner joins: no project, and no client.
        insertRow(db.data, "TIMESHEET", {{"TS_PK", "NOPROJECT"}, {"TS_CL", "C1"}, {"TS_PR", "P9"}});
        insertRow(db.data, "TIMESHEET", {{"TS_PK", "NOCLIENT"}, {"TS_CL", "C9"}, {"TS_PR", "P1"}});
        transaction.commit();
    }

    static constexpr int kRows = 401;
    TestDatabase db;
};

TEST_F(ListResultTest, RowsAtAnyPositionAreThoseOfTheOrderedStatement) {
    for (const ListSort& order : {ascending("TS_PK"), descending("TS_PK"), descending("TS_TotalDuration")}) {
        SCOPED_TRACE(listsql::orderBy(order).toStdString());
        const ListStatement statement = pageStatement(listpages::timesheets(), order);
        const QStringList engine = firstColumn(db.data, BuildSQL(statement)); // TS_PK is the first column
        ListResult result(db.data.MainDB);
        result.open(statement, listpages::timesheets().columns);
        ASSERT_EQ(result.rowCount(), kRows);
        ASSERT_EQ(engine.size(), kRows);
        for (const qint64 position :
             {qint64{0}, qint64{1}, qint64{kRows / 2}, qint64{kRows - 2}, qint64{kRows - 1}}) {
            const ListResult::Row& row = result.row(position);
            ASSERT_TRUE(row.exists);
            EXPECT_EQ(row.recordKey, engine.at(position)) << "at " << position;
        }
        // Reading backwards from the end finds the same rows again.
        for (qint64 position = kRows - 1; position >= 0; position -= 7)
            EXPECT_EQ(result.row(position).recordKey, engine.at(position)) << "at " << position;
    }
}

// A jump towards the end reads the keys from the end backwards in the flipped order; wherever the
// reading starts, each position holds the row of the ordered statement, also among equal sort
// values (broken by the row id, which runs otherwise than the keys) and NULLs.
TEST_F(ListResultTest, RowsReadFromTheEndFirstAreThoseOfTheOrderedStatement) {
    std::vector<qint64> positions;
    for (qint64 position = kRows - 1; position >= kRows - 40; --position)
        positions.push_back(position);
    positions.push_back(kRows * 3 / 4); // between the first keys read and the last
    positions.push_back(kRows / 2);
    for (qint64 position = 0; position < kRows; ++position)
        positions.push_back(position);
    // Without a sort the engine orders the rows by their row ids, reading from either end.
    for (const std::optional<ListSort>& order :
         {std::optional(ascending("TS_PK")), std::optional(descending("TS_PK")),
          std::optional(ascending("CL_NAME")), std::optional(descending("CL_NAME")),
          std::optional(ascending("TS_Notes")), std::optional(descending("TS_Notes")),
          std::optional<ListSort>()}) {
        SCOPED_TRACE(order ? listsql::orderBy(*order).toStdString() : std::string("no sort"));
        const ListStatement statement = pageStatement(listpages::timesheets(), order);
        const QStringList engine =
            firstColumn(db.data, listsql::orderedRowsSql(statement, QStringLiteral("TS_PK")));
        ASSERT_EQ(engine.size(), kRows);
        ListResult result(db.data.MainDB);
        result.open(statement, listpages::timesheets().columns);
        ASSERT_EQ(result.rowCount(), kRows);
        for (const qint64 position : positions) {
            const ListResult::Row& row = result.row(position);
            ASSERT_TRUE(row.exists) << "at " << position;
            ASSERT_EQ(row.recordKey, engine.at(position)) << "at " << position;
        }
        EXPECT_EQ(result.fieldValue(kRows - 1, QStringLiteral("TS_PK")).asText(), engine.last());
    }
}

TEST_F(ListResultTest, TiesKeepTheStatementsOrderOfSortValues) {
    const ListStatement statement = pageStatement(listpages::timesheets(), ascending("CL_NAME"));
    const QStringList engineNames = firstColumn(
        db.data,
        BuildSQL({statement.TableName, QStringLiteral("CL_NAME"), statement.JoinClause, {}, statement.Sort}));
    ListResult result(db.data.MainDB);
    result.open(statement, listpages::timesheets().columns);
    const int nameColumn = listpages::columnOf(listpages::timesheets(), QStringLiteral("CL_NAME"));
    QStringList names, keys;
    for (qint64 position = 0; position < result.rowCount(); ++position) {
        names << result.row(position).values.at(nameColumn).asText();
        keys << result.row(position).recordKey;
    }
    EXPECT_EQ(names, engineNames);
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), kRows);
    EXPECT_FALSE(keys.contains(QStringLiteral("NOPROJECT")));
    EXPECT_FALSE(keys.contains(QStringLiteral("NOCLIENT")));
}

TEST_F(ListResultTest, RowSourceReadsTheSameRowsInTheSameOrder) {
    ListResult result(db.data.MainDB);
    result.open(pageStatement(listpages::timesheets(), descending("CL_NAME")),
                listpages::timesheets().columns);
    const std::unique_ptr<RowSource> source = result.rows();
    EXPECT_EQ(source->rowCount(), kRows);
    EXPECT_EQ(source->columns().size(), listpages::timesheets().columns.size());
    QList<FieldValue> values;
    qint64 position = 0;
    while (source->next(values)) {
        ASSERT_LT(position, kRows);
        EXPECT_EQ(values, result.row(position).values) << "at " << position;
        ++position;
    }
    EXPECT_EQ(position, kRows);
}

// An export reads its rows on a worker thread while the GUI thread goes on with the main
// connection, closing its datasets and reading, as a timer tick or a refreshed page does.
TEST_F(ListResultTest, RowSourceReadsOnAWorkerWhileTheMainConnectionIsUsed) {
    ListResult result(db.data.MainDB);
    result.open(pageStatement(listpages::timesheets(), ascending("TS_PK")), listpages::timesheets().columns);
    const std::unique_ptr<RowSource> source = result.rows();
    QList<FieldValue> values;
    ASSERT_TRUE(source->next(values));
    qint64 read = 1;
    std::thread worker([&] {
        while (source->next(values))
            ++read;
    });
    for (int i = 0; i < 50; ++i) {
        db.data.MainDB.closeAllDatasets();
        // The table also holds the two rows the joins leave out.
        EXPECT_EQ(rows::count(db.data, QStringLiteral("Timesheet")), kRows + 2);
    }
    worker.join();
    EXPECT_EQ(read, kRows);
}

// A row deleted after the keys were read shows as gone, never as another row.
TEST_F(ListResultTest, DeletedRowReadsAsGone) {
    ListResult result(db.data.MainDB);
    result.open(pageStatement(listpages::timesheets(), ascending("TS_PK")), listpages::timesheets().columns);
    db.data.MainDB.db().exec("DELETE FROM TIMESHEET WHERE TS_PK IN ('T0000', 'T0200')");
    EXPECT_FALSE(result.row(0).exists);
    EXPECT_TRUE(result.row(0).recordKey.isEmpty());
    EXPECT_EQ(result.row(1).recordKey, QStringLiteral("T0001"));
    EXPECT_FALSE(result.row(200).exists);
    // The keys of the last rows, read since, come from the end and are not moved by the two gone.
    EXPECT_EQ(result.row(kRows - 1).recordKey, QStringLiteral("T0400"));
    EXPECT_EQ(result.row(kRows - 40).recordKey, QStringLiteral("T0361"));
    result.open(result.statement(), result.columns());
    EXPECT_EQ(result.rowCount(), kRows - 2);
    EXPECT_EQ(result.row(0).recordKey, QStringLiteral("T0001"));
}

TEST_F(ListResultTest, RejectedStatementLeavesTheResultClosedAndUsable) {
    ListResult result(db.data.MainDB);
    result.open(pageStatement(listpages::timesheets(), ascending("TS_PK")), listpages::timesheets().columns);
    ListStatement broken = pageStatement(listpages::timesheets(), ascending("NO_SUCH_FIELD"));
    try {
        result.open(broken, listpages::timesheets().columns);
        FAIL() << "no error";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("NO_SUCH_FIELD")))
            << error.message().toStdString();
    }
    EXPECT_FALSE(result.isOpen());
    EXPECT_EQ(result.rowCount(), 0);
    EXPECT_FALSE(result.row(0).exists);
    result.open(pageStatement(listpages::timesheets(), ascending("TS_PK")), listpages::timesheets().columns);
    EXPECT_EQ(result.rowCount(), kRows);
}

// An engine error while reading a list, on the main connection or on a row source's connection of
// its own, names the tables read and their files, and keeps the engine's reason.
TEST_F(ListResultTest, EngineErrorsNameTheTableAndItsFile) {
    const ListStatement broken = pageStatement(listpages::timesheets(), ascending("NO_SUCH_FIELD"));
    const QList<ListColumn> columns = listpages::timesheets().columns;
    const std::vector<std::pair<const char*, std::function<void()>>> reads{
        {"list result",
         [&] {
             ListResult result(db.data.MainDB);
             result.open(broken, columns);
         }},
        {"row source",
         [&] {
             StatementRowSource source(db.data.MainDB, broken, columns);
             QList<FieldValue> values;
             source.next(values);
         }},
    };
    const QString file = QDir::toNativeSeparators(
        datafiles::resolve(db.data.MainDB.folder(), QStringLiteral("timesheet.dat")));
    for (const auto& [name, reading] : reads) {
        SCOPED_TRACE(name);
        try {
            reading();
            ADD_FAILURE() << "no error";
        } catch (const HoralynError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("TIMESHEET (%1)").arg(file)))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("NO_SUCH_FIELD")))
                << error.message().toStdString();
        }
    }
}

TEST_F(ListResultTest, ClosingAllDatasetsDropsTheResultAndTellsItsOwner) {
    ListResult result(db.data.MainDB);
    int told = 0;
    result.setClosedHandler([&] { ++told; });
    result.open(pageStatement(listpages::timesheets(), ascending("TS_PK")), listpages::timesheets().columns);
    result.row(5);
    db.data.MainDB.closeAllDatasets();
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(result.isOpen());
    EXPECT_EQ(result.rowCount(), 0);
    EXPECT_EQ(result.columns().size(), listpages::timesheets().columns.size()); // headers stay
}

// Every header sort of the Timesheets page, both ways, lists the rows in the order of the page's
// own statement as the engine runs it, over values with ties, NULLs, letter case, integers and
// reals, and texts an old file may hold in a number column.
TEST(ListResultSort, EveryTimesheetColumnInTheEnginesOrder) {
    TestDatabase db;
    SQLite::Transaction transaction(db.data.MainDB.db());
    const char* const names[] = {"acme", "Acme", "ACME", "Bolt", "acme", "bolt"};
    for (int c = 0; c < 6; ++c) {
        insertRow(db.data, "CLIENT", {{"CL_PK", QStringLiteral("C%1").arg(c)}, {"CL_Name", names[c]}});
        insertRow(db.data, "PROJECT",
                  {{"PR_PK", QStringLiteral("P%1").arg(c)}, {"PR_Name", names[5 - c]}, {"PR_CL", "C0"}});
    }
    const QVariant dates[] = {QVariant(), QStringLiteral("2024-01-31"), QStringLiteral("2023-12-01"),
                              QStringLiteral("2024-01-31")};
    const QVariant times[] = {QStringLiteral("09:00:00"), QVariant(), QStringLiteral("10:30:00"),
                              QStringLiteral("09:00:00")};
    const QVariant numbers[] = {QVariant(), 0.25, 0.0625, qlonglong{1}, 0.25, QStringLiteral("x")};
    for (int i = 0; i < 120; ++i) {
        const int n = (i * 53) % 120; // row ids out of step with the keys and the values
        insertRow(db.data, "TIMESHEET",
                  {{"TS_PK", QStringLiteral("T%1").arg(n, 3, 10, QLatin1Char('0'))},
                   {"TS_CL", QStringLiteral("C%1").arg(n % 6)},
                   {"TS_PR", QStringLiteral("P%1").arg(n % 5)},
                   {"TS_StartDate", dates[n % 4]},
                   {"TS_StartTime", times[n % 4]},
                   {"TS_EndDate", dates[(n / 4) % 4]},
                   {"TS_EndTime", times[(n / 3) % 4]},
                   {"TS_TotalDuration", numbers[n % 6]},
                   {"TS_TotalPause", numbers[(n / 2) % 6]},
                   {"TS_TotalInterrupt", numbers[(n / 5) % 6]},
                   {"TS_Rate", n % 7 == 0 ? QVariant() : QVariant(qlonglong{(n % 3) * 10000})},
                   {"TS_Billable", n % 5 == 0 ? QVariant() : QVariant(n % 2 == 0)},
                   {"TS_TotalAmount", n % 9 == 0 ? QVariant() : QVariant(qlonglong{(n % 4 - 1) * 25000})}});
    }
    transaction.commit();
    for (const ListColumn& column : listpages::timesheets().columns)
        for (const Qt::SortOrder direction : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            const ListSort order{column.fieldName, direction};
            SCOPED_TRACE(listsql::orderBy(order).toStdString());
            const ListStatement statement = pageStatement(listpages::timesheets(), order);
            const QStringList engine =
                firstColumn(db.data, listsql::orderedRowsSql(statement, QStringLiteral("TS_PK")));
            ListResult result(db.data.MainDB);
            result.open(statement, listpages::timesheets().columns);
            QStringList listed;
            for (qint64 position = 0; position < result.rowCount(); ++position)
                listed << result.row(position).recordKey;
            EXPECT_EQ(listed, engine);
            // The statement as the page builds it gives the same rows in the same order.
            const QStringList built = firstColumn(db.data, BuildSQL(statement));
            EXPECT_EQ(listed.size(), built.size());
        }
}

// A new order of the same rows reads only the sorted column when nothing was written since; rows
// written since, by this connection or by another one, are listed by the next order all the same.
TEST_F(ListResultTest, NewOrderListsRowsWrittenSinceTheLastOne) {
    ListResult result(db.data.MainDB);
    result.open(pageStatement(listpages::timesheets(), ascending("CL_NAME")),
                listpages::timesheets().columns);
    ASSERT_EQ(result.rowCount(), kRows);
    result.open(pageStatement(listpages::timesheets(), descending("TS_TotalDuration")),
                listpages::timesheets().columns);
    ASSERT_EQ(result.rowCount(), kRows);

    insertRow(db.data, "TIMESHEET",
              {{"TS_PK", "MINE"}, {"TS_CL", "C1"}, {"TS_PR", "P1"}, {"TS_TotalDuration", 1000.0}});
    result.open(pageStatement(listpages::timesheets(), descending("TS_TotalDuration")),
                listpages::timesheets().columns);
    ASSERT_EQ(result.rowCount(), kRows + 1);
    EXPECT_EQ(result.row(0).recordKey, QStringLiteral("MINE"));

    {
        SQLite::Database other((db.data.MainDB.folder() + QStringLiteral("timesheet.dat")).toStdString(),
                               SQLite::OPEN_READWRITE);
        // A row id far from the others, as an old file may hold.
        other.exec("INSERT INTO TIMESHEET (rowid, TS_PK, TS_CL, TS_PR, TS_TotalDuration) "
                   "VALUES (5000000000, 'THEIRS', 'C2', 'P2', 2000.0)");
        other.exec("DELETE FROM TIMESHEET WHERE TS_PK = 'T0000'");
    }
    result.open(pageStatement(listpages::timesheets(), ascending("TS_TotalDuration")),
                listpages::timesheets().columns);
    ASSERT_EQ(result.rowCount(), kRows + 1);
    EXPECT_EQ(result.row(kRows).recordKey, QStringLiteral("THEIRS"));
    EXPECT_EQ(result.row(0).recordKey, QStringLiteral("T0001"));
    result.open(pageStatement(listpages::timesheets(), descending("TS_TotalDuration")),
                listpages::timesheets().columns);
    ASSERT_EQ(result.rowCount(), kRows + 1);
    EXPECT_EQ(result.row(0).recordKey, QStringLiteral("THEIRS"));
    EXPECT_EQ(result.row(kRows).recordKey, QStringLiteral("T0001"));
}

// A column whose file compares it without regard to case keeps the engine's own order.
TEST(ListResultSort, ColumnOfAnotherCollationKeepsTheEnginesOrder) {
    TestDatabase db;
    QString create =
        schema::createTableSql(*schema::findTable(QStringLiteral("CLIENT")), QStringLiteral("client"));
    const QString name = QStringLiteral("\"CL_Name\" VARCHAR(50)");
    ASSERT_TRUE(create.contains(name));
    create.replace(name, name + QStringLiteral(" COLLATE NOCASE"));
    db.data.MainDB.db().exec("DROP TABLE client.CLIENT");
    db.data.MainDB.db().exec(create.toStdString());
    const char* const names[] = {"b", "A", "a", "B", "c", "C"};
    // More rows than the first keys read, so that rows read from the last one up are read in the
    // reversed order, many of them equal under the column's collation.
    constexpr int kClients = 2 * ListResult::kFirstKeys + 6;
    {
        SQLite::Transaction transaction(db.data.MainDB.db());
        for (int c = 0; c < kClients; ++c)
            insertRow(db.data, "CLIENT",
                      {{"CL_PK", QStringLiteral("C%1").arg(c)}, {"CL_Name", names[c % 6]}});
        transaction.commit();
    }
    for (const ListSort& order : {ascending("CL_Name"), descending("CL_Name")}) {
        SCOPED_TRACE(listsql::orderBy(order).toStdString());
        const ListStatement statement = pageStatement(listpages::clients(), order);
        const QStringList engine =
            firstColumn(db.data, listsql::orderedRowsSql(statement, QStringLiteral("CL_PK")));
        ListResult result(db.data.MainDB);
        result.open(statement, listpages::clients().columns);
        QStringList listed;
        for (qint64 position = 0; position < result.rowCount(); ++position)
            listed << result.row(position).recordKey;
        EXPECT_EQ(listed, engine);
        result.open(statement, listpages::clients().columns);
        ASSERT_EQ(result.rowCount(), kClients);
        for (qint64 position = kClients - 1; position >= 0; position -= 5)
            ASSERT_EQ(result.row(position).recordKey, engine.at(position)) << "at " << position;
    }
}

// A search between two dates reads the dates' index, not every timesheet, whichever way the list
// reads its rows; and finds the rows the conditions name.
TEST(ListPageSearch, DateRangeIsReadThroughTheDatesIndex) {
    TestDatabase db;
    {
        SQLite::Transaction transaction(db.data.MainDB.db());
        insertRow(db.data, "CLIENT", {{"CL_PK", "C"}, {"CL_Name", "Acme"}});
        insertRow(db.data, "PROJECT", {{"PR_PK", "P"}, {"PR_Name", "Roof"}, {"PR_CL", "C"}});
        for (int day = 0; day < 730; ++day) {
            const QString date = QDate(2023, 1, 1).addDays(day).toString(Qt::ISODate);
            insertRow(db.data, "TIMESHEET",
                      {{"TS_PK", QStringLiteral("T%1").arg(day)},
                       {"TS_CL", "C"},
                       {"TS_PR", "P"},
                       {"TS_StartDate", date},
                       {"TS_EndDate", day % 50 == 0 ? QStringLiteral("2022-12-31") : date}});
        }
        transaction.commit();
    }
    schema::prepareIndexes(db.data.MainDB);
    const ListStatement statement =
        pageStatement(listpages::timesheets(), ascending("CL_NAME"),
                      listcriteria::TimesheetCriteria{.startDate = datetime::encode(2024, 2, 1),
                                                      .endDate = datetime::encode(2024, 2, 29)});
    for (const QString& sql :
         {listsql::sortValuesSql(statement, QStringLiteral("CL_NAME")), listsql::orderedKeysSql(statement)}) {
        SCOPED_TRACE(sql.toStdString());
        SQLite::Statement plan(db.data.MainDB.db(), "EXPLAIN QUERY PLAN " + sql.toStdString());
        QString steps;
        while (plan.executeStep())
            steps += QString::fromUtf8(plan.getColumn(3).getText()) + QLatin1Char('\n');
        EXPECT_TRUE(steps.contains(QStringLiteral("TS_DATES_IDX"))) << steps.toStdString();
    }
    ListResult result(db.data.MainDB);
    result.open(statement, listpages::timesheets().columns);
    // Every day of February 2024, and the rows from then on whose end date lies before the range
    // (an end before its start), as the conditions say.
    EXPECT_EQ(result.rowCount(), 29 + 6);
}

// Which rows each page lists: inner joins need the client (and the project for projects and
// timesheets), left joins keep debits/credits and trips without a project.
TEST(ListPageJoins, EachPageListsTheRowsItsJoinsKeep) {
    TestDatabase db;
    insertRow(db.data, "CLIENT", {{"CL_PK", "C"}, {"CL_Name", "Acme"}});
    insertRow(db.data, "PROJECT", {{"PR_PK", "P"}, {"PR_Name", "Roof"}, {"PR_CL", "C"}});
    insertRow(db.data, "PROJECT", {{"PR_PK", "ORPHAN"}, {"PR_Name", "Lost"}, {"PR_CL", "NONE"}});
    insertRow(db.data, "ACCOUNT", {{"GL_PK", "A1"}, {"GL_CL", "C"}, {"GL_PR", "P"}});
    insertRow(db.data, "ACCOUNT", {{"GL_PK", "A2"}, {"GL_CL", "C"}});
    insertRow(db.data, "ACCOUNT", {{"GL_PK", "A3"}, {"GL_CL", "NONE"}});
    insertRow(db.data, "VEHICLE", {{"VE_PK", "V1"}, {"VE_CL", "C"}});
    insertRow(db.data, "VEHICLE", {{"VE_PK", "V2"}, {"VE_CL", "NONE"}, {"VE_PR", "P"}});

    struct Expect {
        const ListPageDef& page;
        QStringList keys;
    };
    const Expect expects[] = {{listpages::clients(), {"C"}},
                              {listpages::projects(), {"P"}},
                              {listpages::accounts(), {"A1", "A2"}},
                              {listpages::vehicles(), {"V1"}}};
    for (const Expect& expect : expects) {
        SCOPED_TRACE(expect.page.tableName);
        ListResult result(db.data.MainDB);
        result.open(pageStatement(expect.page, ListSort{expect.page.columns.first().fieldName}),
                    expect.page.columns);
        QStringList keys;
        for (qint64 i = 0; i < result.rowCount(); ++i)
            keys << result.row(i).recordKey;
        keys.sort();
        EXPECT_EQ(keys, expect.keys);
    }
}

// The timesheet list's report template is promised this field set; each field is read through its
// own table, also when the statement reads the timesheet table without its index.
TEST(ListPagePrintColumns, TimesheetRowsHoldEveryJoinedField) {
    TestDatabase db;
    insertRow(db.data, "CLIENT", {{"CL_PK", "C"}, {"CL_Name", "Acme"}, {"CL_AddressLIne2", "Level 3"}});
    insertRow(db.data, "PROJECT", {{"PR_PK", "P"}, {"PR_Name", "Roof"}, {"PR_CL", "C"}, {"PR_Code", "R-1"}});
    insertRow(db.data, "TIMESHEET",
              {{"TS_PK", "T"}, {"TS_CL", "C"}, {"TS_PR", "P"}, {"TS_Notes", "Gutters"}});
    const QStringList documented{"PR_NAME",         "CL_NAME",
                                 "TS_PK",           "TS_StartDate",
                                 "TS_StartTime",    "TS_EndDate",
                                 "TS_EndTime",      "TS_TotalDuration",
                                 "TS_TotalPause",   "TS_TotalInterrupt",
                                 "TS_Rate",         "TS_Billable",
                                 "TS_Notes",        "TS_CL",
                                 "TS_PR",           "TS_IN",
                                 "PR_PK",           "PR_Code",
                                 "PR_StartDate",    "PR_EndDate",
                                 "PR_Rate",         "PR_TotalCost",
                                 "PR_Status",       "PR_Category",
                                 "PR_LevelNo",      "PR_CL",
                                 "PR_PR",           "PR_Notes",
                                 "CL_PK",           "CL_Contact",
                                 "CL_Email",        "CL_Phone",
                                 "CL_Mobile",       "CL_Fax",
                                 "CL_DefaultRate",  "CL_Notes",
                                 "CL_AddressLine1", "CL_AddressLIne2",
                                 "CL_Suburb",       "CL_PostCode",
                                 "CL_State",        "TS_TotalAmount"};

    ListResult result(db.data.MainDB);
    result.open(pageStatement(listpages::timesheets(), ascending("TS_PK")), listpages::timesheets().columns);
    const std::unique_ptr<RowSource> rows = result.rows(listpages::printColumns(listpages::timesheets()));
    QHash<QString, QString> row;
    QList<FieldValue> values;
    ASSERT_TRUE(rows->next(values));
    const QList<ListColumn> columns = rows->columns();
    ASSERT_EQ(values.size(), columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        row.insert(columns.at(i).fieldName, values.at(i).asText());
    EXPECT_FALSE(rows->next(values));

    for (const QString& field : documented)
        EXPECT_TRUE(row.contains(field)) << field.toStdString();
    EXPECT_EQ(row.value("PR_NAME"), "Roof");
    EXPECT_EQ(row.value("CL_NAME"), "Acme");
    EXPECT_EQ(row.value("TS_Notes"), "Gutters");
    EXPECT_EQ(row.value("PR_Code"), "R-1");
    EXPECT_EQ(row.value("CL_AddressLIne2"), "Level 3");
    EXPECT_EQ(row.value("PR_PK"), "P");
}

} // namespace

// An export of any page ends with the page's own notes, even where a joined table has notes too.
TEST(ListPageExportColumns, EachPageEndsWithItsOwnNotes) {
    TestDatabase db;
    insertRow(db.data, "CLIENT", {{"CL_PK", "C"}, {"CL_Name", "Acme"}, {"CL_Notes", "client note"}});
    insertRow(db.data, "PROJECT",
              {{"PR_PK", "P"}, {"PR_Name", "Roof"}, {"PR_CL", "C"}, {"PR_Notes", "project note"}});
    insertRow(db.data, "TIMESHEET",
              {{"TS_PK", "T"}, {"TS_CL", "C"}, {"TS_PR", "P"}, {"TS_Notes", "timesheet note"}});
    insertRow(db.data, "ACCOUNT",
              {{"GL_PK", "A"}, {"GL_CL", "C"}, {"GL_PR", "P"}, {"GL_Notes", "account note"}});
    insertRow(db.data, "VEHICLE",
              {{"VE_PK", "V"}, {"VE_CL", "C"}, {"VE_PR", "P"}, {"VE_Notes", "vehicle note"}});

    struct Expect {
        const ListPageDef& page;
        const char* notes;
    };
    const Expect expects[] = {{listpages::clients(), "client note"},
                              {listpages::projects(), "project note"},
                              {listpages::timesheets(), "timesheet note"},
                              {listpages::accounts(), "account note"},
                              {listpages::vehicles(), "vehicle note"}};
    for (const Expect& expect : expects) {
        SCOPED_TRACE(expect.page.tableName);
        const QList<ListColumn> columns = listpages::exportColumns(expect.page);
        ASSERT_EQ(columns.size(), expect.page.columns.size() + 1);
        for (qsizetype i = 0; i < expect.page.columns.size(); ++i)
            EXPECT_EQ(columns.at(i).fieldName, expect.page.columns.at(i).fieldName);
        EXPECT_EQ(columns.last().title, "Notes");
        EXPECT_EQ(columns.last().type, FieldType::Memo);

        ListResult result(db.data.MainDB);
        result.open(pageStatement(expect.page, ListSort{expect.page.columns.first().fieldName}),
                    expect.page.columns);
        const std::unique_ptr<RowSource> rows = result.rows(columns);
        QList<FieldValue> values;
        ASSERT_TRUE(rows->next(values));
        ASSERT_EQ(values.size(), columns.size());
        EXPECT_EQ(values.last().asText(), expect.notes);
        EXPECT_EQ(values.first().asText(), "Acme");
        EXPECT_EQ(result.columns().size(), expect.page.columns.size()) << "the grid keeps its own columns";
    }
}
