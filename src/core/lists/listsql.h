#pragma once

#include <QString>
#include <optional>

// The parts a list page's statement is made of. The page fills them; BuildSQL joins them.
struct ListStatement {
    QString TableName;     // record-kind word, also the table in SQL: "Timesheet"
    QString SelectFields;  // select list; "*" when empty
    QString JoinClause;    // text placed after the table name; may be empty
    QString WhereClause;   // search condition; empty for none
    QString OrderByClause; // "<field> ASC" or "<field> DESC"; empty for none
};

// "SELECT <fields> FROM <table>[ <join>][ WHERE <where>][ ORDER BY <order> ]". The template's tokens
// are matched without regard to case; the inserted texts are taken as they are, so a criterion that
// happens to contain a token's text is never rewritten.
QString BuildSQL(const ListStatement& statement);

// The statements a list reads its result through. Each keeps the page's table, joins and condition
// and orders as the page does, with the table's row id breaking ties so that every reading of the
// same result sees the same order.
namespace listsql {

// "<table>.rowid": the row key a list keeps for each row.
QString rowIdColumn(const ListStatement& statement);
// The ordering with the row id as last key.
QString totalOrder(const ListStatement& statement);
// An ORDER BY clause with every term's direction flipped (a term without one is ascending), so it
// lists the same rows last to first; NULLs, first when ascending, come last when descending.
QString reversedOrderBy(const QString& orderBy);
// The row keys of the result in its order.
QString orderedKeysSql(const ListStatement& statement);
// The row keys of the result from its last row to its first.
QString reversedKeysSql(const ListStatement& statement);
// The given select list over the result in its order.
QString orderedRowsSql(const ListStatement& statement, const QString& selectFields);
// One row of the page's joined result by its row key (one parameter).
QString rowByKeySql(const ListStatement& statement);

// An ordering by one field of the schema, ascending unless it says DESC.
struct ColumnOrder {
    QString field;
    bool descending = false;
};
// The statement's ordering when it is one field of the schema and a direction; none otherwise.
std::optional<ColumnOrder> columnOrder(const ListStatement& statement);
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
