/*
 * Opens a reader connection of its own, turns the page's columns into the select list of the
 * statement's ordered SQL, prepares it there, and then gives one row per next() call, converting
 * each column by the type its ListColumn declares. An engine error, whether at prepare or at a
 * step, is raised through dataaccess::engineError with the folder and the tables the SQL reads.
 * After the last row or an error the statement is gone, and every later next() answers false.
 */
#include "statementrowsource.h"

#include "core/data/dataaccess.h"
#include "core/types/error.h"

#include <QStringList>
#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

StatementRowSource::StatementRowSource(TDatabase& database, const ListStatement& statement,
                                       QList<ListColumn> columns, qint64 rowCount)
    : columns_(std::move(columns)), rowCount_(rowCount), folder_(database.folder()),
      connection_(database.openReader()) {
    // Column and table names come from the page's own column list, never from outside input.
    QStringList fields;
    // A column with a table name is selected as "table.field", for example "clients.name"; one
    // without it is selected by its bare field name.
    for (const ListColumn& column : columns_)
        fields << (column.tableName.isEmpty() ? column.fieldName
                                              : column.tableName + QLatin1Char('.') + column.fieldName);
    const QString sqlText = listsql::orderedRowsSql(statement, fields.join(QStringLiteral(", ")));
    // Taken before the prepare, so that an error from it can already name the tables.
    tables_ = dataaccess::tablesIn(sqlText);
    try {
        statement_ = std::make_unique<SQLite::Statement>(*connection_, sqlText.toStdString());
    } catch (const SQLite::Exception& error) {
        throw dataaccess::engineError(error, folder_, dataaccess::Access::Read, tables_);
    }
}

StatementRowSource::~StatementRowSource() {
    // The statement goes before the connection it was prepared on.
    statement_.reset();
}

bool StatementRowSource::next(QList<FieldValue>& values) {
    // Null after the last row or after an error, so later calls never reach the engine.
    if (!statement_)
        return false;
    try {
        if (!statement_->executeStep()) {
            statement_.reset();
            return false;
        }
        // Cleared only when a row comes; at the end the caller's list still holds the previous
        // row's values.
        values.clear();
        values.reserve(columns_.size());
        for (qsizetype i = 0; i < columns_.size(); ++i)
            values << FieldValue::fromColumn(statement_->getColumn(static_cast<int>(i)), columns_.at(i).type);
        return true;
    } catch (const SQLite::Exception& error) {
        // Dropped before throwing, so a caller that calls again gets false instead of stepping a
        // failed statement.
        statement_.reset();
        throw dataaccess::engineError(error, folder_, dataaccess::Access::Read, tables_);
    }
}
