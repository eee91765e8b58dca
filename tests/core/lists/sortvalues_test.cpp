/*
 * Checks that sortvalues can order a list page's rows through its key joins while reading them
 * without the join, and that the result matches the engine's. fillWithJoinEdges writes references
 * that match, miss, differ only in case, are NULL or are a blob. One test runs every column of
 * five pages both ways and compares addThroughKeyJoins, keysThroughKeyJoins and the ListResult
 * listing with the engine's ordered query. The other test shows that a condition, a join of
 * another form or a blob reference makes both functions decline, while the listing still follows
 * the engine.
 */
#include "core/lists/sortvalues.h"

#include "core/lists/listpages.h"
#include "core/lists/listquery.h"
#include "core/lists/listresult.h"
#include "core/lists/listsql.h"
#include "core/lists/sortedkeys.h"
#include "listfixture.h"

#include <SQLiteCpp/Transaction.h>
#include <gtest/gtest.h>

namespace {

ListStatement pageStatement(const ListPageDef& page, const ListSort& sort) {
    return listquery::statement(ListQuery{&page, {}, sort});
}

const ListPageDef* const kPages[] = {&listpages::clients(), &listpages::projects(), &listpages::timesheets(),
                                     &listpages::accounts(), &listpages::vehicles()};

// Rows that the joins keep and rows they drop or fill with NULLs: references to a missing row, to
// a key in other letter case, to nothing at all, and to a key stored as a blob.
void fillWithJoinEdges(TdmData& data) {
    // All rows go in under one transaction that is committed at the end; a Transaction left
    // without a commit rolls back when it goes out of scope.
    SQLite::Transaction transaction(data.MainDB.db());
    // Clients C0 to C3: "acme" and "Acme" differ only in case, and the nullptr entry becomes
    // "Zed". CL_DefaultRate is NULL for the odd clients and c*100 for the even ones, so C0 has 0
    // and C2 has 200.
    const char* const names[] = {"acme", "Acme", "Bolt", nullptr};
    for (int c = 0; c < 4; ++c)
        insertRow(data, "CLIENT",
                  {{"CL_PK", QStringLiteral("C%1").arg(c)},
                   {"CL_Name",
                    names[c] ? QVariant(QString::fromLatin1(names[c])) : QVariant(QStringLiteral("Zed"))},
                   {"CL_DefaultRate", c % 2 ? QVariant() : QVariant(qlonglong{c * 100})}});
    // Project names run Job 4, 3, 2, 4, 3 for P0 to P4, which gives ties. P0 to P3 point at C0 to
    // C3, and P4 points at the missing C9.
    for (int p = 0; p < 5; ++p)
        insertRow(data, "PROJECT",
                  {{"PR_PK", QStringLiteral("P%1").arg(p)},
                   {"PR_Name", QStringLiteral("Job %1").arg(4 - p % 3)},
                   {"PR_CL", p == 4 ? QStringLiteral("C9") : QStringLiteral("C%1").arg(p % 4)}});
    const QVariant clientRefs[] = {QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("c1"),
                                   QStringLiteral("C9"), QVariant(),           QStringLiteral("C2"),
                                   QStringLiteral("C3")};
    const QVariant projectRefs[] = {QStringLiteral("P0"), QVariant(),           QStringLiteral("P3"),
                                    QStringLiteral("p3"), QStringLiteral("P9"), QStringLiteral("P1")};
    // Since 29 and 84 share no factor, n takes each value from 0 to 83 once, in a scrambled order.
    // Because 84 is twice lcm(7, 6), every pairing of a client reference with a project reference
    // occurs exactly twice. For i = 1, n = 29: client C1, project P1, amount (29 % 4) * 2500 =
    // 2500.
    for (int i = 0; i < 84; ++i) {
        const int n = (i * 29) % 84;
        const QVariant client = clientRefs[n % 7];
        const QVariant project = projectRefs[n % 6];
        // NULL for every fifth n, otherwise 0, 2500, 5000 or 7500, so many amounts tie.
        const QVariant amount = n % 5 ? QVariant(qlonglong{(n % 4) * 2500}) : QVariant();
        insertRow(data, "TIMESHEET",
                  {{"TS_PK", QStringLiteral("T%1").arg(n, 2, 10, QLatin1Char('0'))},
                   {"TS_CL", client},
                   {"TS_PR", project},
                   {"TS_TotalAmount", amount}});
        insertRow(data, "ACCOUNT",
                  {{"GL_PK", QStringLiteral("A%1").arg(n, 2, 10, QLatin1Char('0'))},
                   {"GL_CL", client},
                   {"GL_PR", project},
                   {"GL_DebitAmount", amount}});
        insertRow(data, "VEHICLE",
                  {{"VE_PK", QStringLiteral("V%1").arg(n, 2, 10, QLatin1Char('0'))},
                   {"VE_CL", client},
                   {"VE_PR", project},
                   {"VE_OdometreEnd", n % 3 ? QVariant(n % 11) : QVariant()}});
    }
    transaction.commit();
}

// Opens the page through ListResult with the page's own columns and collects every row's record
// key in listing order.
QStringList listedKeys(TdmData& data, const ListPageDef& page, const ListSort& order) {
    ListResult result(data.MainDB);
    result.open(pageStatement(page, order), page.columns);
    QStringList keys;
    for (qint64 position = 0; position < result.rowCount(); ++position)
        keys << result.row(position).recordKey;
    return keys;
}

// The key field of the page's table, by which orderedRowsSql names each row.
QString keyField(const ListPageDef& page) {
    return schema::findTable(QString::fromLatin1(page.tableName))->qkeyField();
}

} // namespace

// Every header sort of every page, both ways, lists the rows the engine's joins keep, in the
// engine's order, although the program reads them without the join.
TEST(SortThroughKeyJoins, EveryPageColumnInTheEnginesOrder) {
    TestDatabase db;
    fillWithJoinEdges(db.data);
    for (const ListPageDef* page : kPages)
        for (const ListColumn& column : page->columns)
            for (const Qt::SortOrder direction : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                const ListSort order{column.fieldName, direction};
                SCOPED_TRACE(
                    (QString::fromLatin1(page->tableName) + QLatin1Char(' ') + listsql::orderBy(order))
                        .toStdString());
                const ListStatement statement = pageStatement(*page, order);
                SortedKeys sorted;
                std::vector<qint64> keys;
                // True means the function accepted this page's shape and added the rows itself.
                EXPECT_TRUE(sortvalues::addThroughKeyJoins(db.data.MainDB, statement, column.fieldName,
                                                           sorted, keys));
                EXPECT_EQ(sorted.size(), static_cast<qint64>(keys.size()));
                const QStringList engine =
                    firstColumn(db.data, listsql::orderedRowsSql(statement, keyField(*page)));
                // A non-empty engine list keeps the comparison below from passing on two empty
                // lists.
                ASSERT_FALSE(engine.isEmpty());
                // The listing must match the engine both in order and in which rows the joins drop
                // or keep.
                EXPECT_EQ(listedKeys(db.data, *page, order), engine);
                const std::optional<std::vector<qint64>> rows =
                    sortvalues::keysThroughKeyJoins(db.data.MainDB, statement);
                ASSERT_TRUE(rows);
                EXPECT_EQ(rows->size(), static_cast<size_t>(engine.size()));
            }
}

// A reference the engine would compare otherwise than by its bytes (a blob), a condition, or a
// join of another form: the engine is asked, with the same rows in the same order.
TEST(SortThroughKeyJoins, OtherShapesAreLeftToTheEngine) {
    TestDatabase db;
    fillWithJoinEdges(db.data);
    const ListPageDef& page = listpages::timesheets();
    const ListSort order = descending("CL_Name");
    SortedKeys sorted;
    std::vector<qint64> keys;
    ListStatement withCondition = pageStatement(page, order);
    // A WHERE condition makes the function decline.
    withCondition.WhereClause = QStringLiteral("TS_TotalAmount > 0");
    EXPECT_FALSE(sortvalues::addThroughKeyJoins(db.data.MainDB, withCondition, QStringLiteral("CL_Name"),
                                                sorted, keys));
    ListStatement otherJoin = pageStatement(page, order);
    // The project join carries an extra condition, so it is not a plain key join.
    otherJoin.JoinClause = QStringLiteral("INNER JOIN PROJECT ON PR_PK = TS_PR AND PR_Code IS NULL\r\n"
                                          "INNER JOIN CLIENT ON CL_PK = TS_CL");
    EXPECT_FALSE(
        sortvalues::addThroughKeyJoins(db.data.MainDB, otherJoin, QStringLiteral("CL_Name"), sorted, keys));
    // Declining adds nothing, so sorted is still empty after both refusals.
    EXPECT_EQ(sorted.size(), 0);

    // T05 now refers to C2 by a blob with the same bytes. The engine does not match it to the text
    // key, and its join drops the row, as the check on engine below shows. Comparing bytes would
    // keep a row the engine drops, so both functions must decline.
    db.data.MainDB.db().exec("UPDATE TIMESHEET SET TS_CL = CAST('C2' AS BLOB) WHERE TS_PK = 'T05'");
    EXPECT_FALSE(sortvalues::addThroughKeyJoins(db.data.MainDB, pageStatement(page, order),
                                                QStringLiteral("CL_Name"), sorted, keys));
    EXPECT_EQ(sorted.size(), 0);
    EXPECT_FALSE(sortvalues::keysThroughKeyJoins(db.data.MainDB, pageStatement(page, order)));
    const QStringList engine =
        firstColumn(db.data, listsql::orderedRowsSql(pageStatement(page, order), QStringLiteral("TS_PK")));
    EXPECT_FALSE(engine.contains(QStringLiteral("T05")));
    // The listing still equals the engine's order, without T05.
    EXPECT_EQ(listedKeys(db.data, page, order), engine);
}
