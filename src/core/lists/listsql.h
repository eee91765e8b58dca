#pragma once

#include <QString>
#include <Qt>
#include <optional>

// The order of a list: one result column and its direction.
struct ListSort {
    QString field; // result column, e.g. "CL_Name"
    Qt::SortOrder order = Qt::AscendingOrder;

    // The same column the other way round.
    ListSort reversed() const;
    bool operator==(const ListSort&) const = default;
};

// The parts a list's statement is made of: the table and its joins come from a page's definition,
// the condition from its criteria (what the user typed only as quoted literals). BuildSQL joins them.
struct ListStatement {
    QString TableName;              // record-kind word, also the table in SQL: "Timesheet"
    QString SelectFields;           // select list; "*" when empty
    QString JoinClause;             // text placed after the table name; may be empty
    QString WhereClause;            // search condition; empty for none
    std::optional<ListSort> Sort{}; // none: the engine's order
};

// "SELECT <fields> FROM <table>[ <join>][ WHERE <where>][ ORDER BY <order> ]", the order being the
// sort's column and ASC or DESC. The template's tokens are matched without regard to case; the
// inserted texts are taken as they are, so a criterion that happens to contain a token's text is
// never rewritten.
QString BuildSQL(const ListStatement& statement);

// The statements a list reads its result through. Each keeps the page's table, joins and condition
// and orders as the page does, with the table's row id breaking ties so that every reading of the
// same result sees the same order.
namespace listsql {

// "<field> ASC" or "<field> DESC".
QString orderBy(const ListSort& sort);
// "<table>.rowid": the row key a list keeps for each row.
QString rowIdColumn(const ListStatement& statement);
// The ordering with the row id as last key; reversed, every key runs the other way, so it lists
// the same rows last to first (NULLs, first when ascending, come last when descending).
QString totalOrder(const ListStatement& statement, bool reversed = false);
// Whether the statement reads every row of its table's joined result: it has no condition.
bool readsWholeTable(const ListStatement& statement);
// Whether it reads them all sorted by a field of its own table.
bool sortsWholeTableByOwnField(const ListStatement& statement);
// The row keys of the result in its order.
QString orderedKeysSql(const ListStatement& statement);
// The row keys of the result from its last row to its first.
QString reversedKeysSql(const ListStatement& statement);
// The given select list over the result in its order.
QString orderedRowsSql(const ListStatement& statement, const QString& selectFields);
// One row of the page's joined result by its row key (one parameter).
QString rowByKeySql(const ListStatement& statement);

// The statement's sort when its column is a field of the schema; none otherwise.
std::optional<ListSort> schemaSort(const ListStatement& statement);
// One join of the statement's JoinClause when it reads "<INNER|LEFT> JOIN <table> ON <a> = <b>".
struct SimpleJoin {
    QString table;
    QString left;
    QString right;
    bool inner = true;
};
// Each join of the clause, in order, when every one is of that simple form; none otherwise.
std::optional<QList<SimpleJoin>> simpleJoins(const ListStatement& statement);
// The row key and the field's value of every row of the result, in no particular order.
QString sortValuesSql(const ListStatement& statement, const QString& field);
// The row key of every row of the result, in no particular order.
QString rowIdsSql(const ListStatement& statement);
// The row key and the field's value of every row of the statement's own table, whether the result
// holds it or not, in row key order.
QString tableValuesSql(const ListStatement& statement, const QString& field);

} // namespace listsql
