/*
 * Wraps one prepared engine statement as a cursor over rows. Open joins the SQL lines, prepares
 * them under the database's read guard, reads the parameter names separately, caches column
 * lookups and types, and then runs the first step. Next steps within the same guard. A query given
 * a master is re-run after each step of the master; any parameter not bound by name takes the
 * master's current column of that name. Closing or destroying a master closes or detaches its
 * details.
 */
#include "query.h"

#include "core/data/dataaccess.h"
#include "core/data/sqltext.h"
#include "core/types/error.h"
#include "core/types/logging.h"

#include <QCoreApplication>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <sqlite3.h>

namespace {

// An empty value binds NULL, and a currency binds its raw integer.
void bindValue(SQLite::Statement& statement, int index, const FieldValue& value) {
    if (value.isEmpty())
        statement.bind(index);
    else if (value.isText())
        statement.bind(index, value.asText().toStdString());
    else if (value.isCurrency())
        statement.bind(index, static_cast<int64_t>(value.asCurrency().raw()));
    else if (value.isDateTime())
        statement.bind(index, value.asDateTime());
    else
        statement.bind(index, static_cast<int64_t>(value.asInteger()));
}

// A column's value bound exactly as it is stored.
void bindStoredValue(SQLite::Statement& statement, int index, const SQLite::Column& column) {
    // The default case covers NULL.
    switch (column.getType()) {
    case SQLITE_INTEGER:
        statement.bind(index, static_cast<int64_t>(column.getInt64()));
        return;
    case SQLITE_FLOAT:
        statement.bind(index, column.getDouble());
        return;
    case SQLITE_TEXT:
        statement.bind(index, column.getString());
        return;
    case SQLITE_BLOB:
        statement.bind(index, column.getBlob(), column.getBytes());
        return;
    default:
        statement.bind(index);
    }
}

// The names of a statement's parameters by index (1-based; index 0 unused), without their ':' prefix;
// empty for a nameless "?". SQLiteCpp does not give them, so the text is prepared once more here.
std::vector<QString> parameterNames(sqlite3* db, const std::string& text) {
    // Entry 0 is a placeholder, so a name's index equals its parameter index.
    std::vector<QString> names(1);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &statement, nullptr) !=
        SQLITE_OK) {
        // Not expected: the same text has just been prepared. Without names nothing is bound.
        qCWarning(lcData) << "cannot read the parameter names of a statement:" << sqlite3_errmsg(db);
        // Finalizing a null statement is harmless in the engine's API.
        sqlite3_finalize(statement);
        return names;
    }
    const int count = sqlite3_bind_parameter_count(statement);
    for (int index = 1; index <= count; ++index) {
        const char* name = sqlite3_bind_parameter_name(statement, index);
        // mid(1) drops the prefix character, whichever one it is.
        names.push_back(name ? QString::fromUtf8(name).mid(1) : QString());
    }
    sqlite3_finalize(statement);
    return names;
}

} // namespace

TQuery::TQuery(TDatabase& database) : database_(database) {
    // The database keeps a list of its open datasets; the destructor removes this one.
    database_.registerDataset(this);
}

TQuery::~TQuery() {
    // Each detail's master pointer is cleared so no detail refers back to this query after it is
    // gone.
    setMasterSource(nullptr);
    for (TQuery* detail : details_)
        detail->master_ = nullptr;
    database_.unregisterDataset(this);
}

// Bound values are kept by name and applied at the next execute; binding a name again replaces its
// value.
void TQuery::bindText(const QString& name, const QString& value) {
    params_[name] = FieldValue::text(value);
}

void TQuery::bindInteger(const QString& name, qint64 value) {
    params_[name] = FieldValue::integer(value);
}

void TQuery::bindBoolean(const QString& name, bool value) {
    params_[name] = FieldValue::integer(value ? 1 : 0);
}

void TQuery::bindDateBound(const QString& name, TDateTime value) {
    // A date is bound as comparable text, not as a date value.
    params_[name] = FieldValue::text(sql::comparableDateTime(value));
}

void TQuery::setMasterSource(TQuery* master) {
    // Leaving the old master's list first keeps this query in at most one master's details.
    if (master_)
        std::erase(master_->details_, this);
    master_ = master;
    if (master_)
        master_->details_.push_back(this);
}

void TQuery::Open() {
    Close();
    const QString sqlText = sql_.join(QLatin1Char('\n'));
    // The table list lets the read guard know which tables the statement touches.
    tables_ = dataaccess::tablesIn(sqlText);
    SQLite::Database& db = dataaccess::connection(database_);
    guarded([&] {
        const std::string text = sqlText.toStdString();
        statement_ = std::make_unique<SQLite::Statement>(db, text);
        parameterNames_ = parameterNames(database_.handle(), text);
    });
    types_.clear();
    columnsByName_.clear();
    columnsByExactName_.clear();
    const int count = statement_->getColumnCount();
    for (int i = 0; i < count; ++i) {
        const QString exact = QString::fromUtf8(statement_->getColumnName(i));
        const QString name = exact.toUpper();
        // With duplicate column names, such as from "CLIENT.*, PROJECT.*", the first column wins
        // in both maps.
        if (!columnsByName_.contains(name)) {
            columnsByName_.insert(name, i);
            columnsByExactName_.insert(exact, i);
        }
        types_.push_back(columnType(i));
    }
    try {
        // A failed first step closes the statement, so the query never stays open half run.
        guarded([this] { execute(); });
    } catch (...) {
        Close(); // a statement that failed mid-way is not left open
        throw;
    }
}

template <class Operation> void TQuery::guarded(Operation&& operation) const {
    // Every statement runs under read access to the tables found in its text.
    dataaccess::guarded(database_, dataaccess::Access::Read, tables_, std::forward<Operation>(operation));
}

void TQuery::Close() {
    // Details are closed first, since their bindings came from this query's rows.
    for (TQuery* detail : details_)
        detail->Close();
    statement_.reset();
    eof_ = true;
}

// The declared type decides first, then a schema field of the same name, then Memo.
FieldType TQuery::columnType(int index) const {
    const char* declared = nullptr;
    try {
        declared = statement_->getColumnDeclaredType(index);
    } catch (const SQLite::Exception&) {
        declared = nullptr; // an expression has no declared type: its name decides below
    }
    bool known = false;
    if (declared) {
        const FieldType type = schema::typeFromDeclared(QString::fromUtf8(declared), &known);
        if (known)
            return type;
    }
    if (const FieldDef* field = schema::findAnyField(QString::fromUtf8(statement_->getColumnName(index))))
        return field->type;
    return FieldType::Memo;
}

void TQuery::bindAll() {
    // Parameters are matched by name without regard to case, as the engine matches column names.
    // One that was not bound takes the master's current row: the column of the same name, in the
    // very form it is stored in (a date stays a date text), so the detail compares like with like.
    const bool masterRow = master_ && master_->Active() && !master_->Eof();
    // When the names could not be read only entry 0 exists, the count becomes 0, and nothing is
    // bound.
    const int count =
        std::min(statement_->getBindParameterCount(), static_cast<int>(parameterNames_.size()) - 1);
    for (int index = 1; index <= count; ++index) {
        const QString& name = parameterNames_[static_cast<size_t>(index)];
        if (name.isEmpty())
            continue; // a nameless "?" parameter
        auto bound = params_.constFind(name);
        // The exact spelling is looked up first; the case-insensitive scan runs only when it is
        // not found.
        if (bound == params_.constEnd())
            for (auto it = params_.constBegin(); it != params_.constEnd(); ++it)
                if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                    bound = it;
                    break;
                }
        if (bound != params_.constEnd()) {
            bindValue(*statement_, index, bound.value());
            continue;
        }
        // Without a master row the parameter stays NULL, since execute cleared all bindings.
        if (!masterRow)
            continue;
        if (const int column = master_->findField(name); column >= 0)
            bindStoredValue(*statement_, index, master_->statement_->getColumn(column));
    }
}

void TQuery::execute() {
    // Clearing the bindings keeps values from an earlier run from carrying over.
    statement_->reset();
    statement_->clearBindings();
    bindAll();
    step();
}

void TQuery::step() {
    // Every step re-runs the active details. When the master has just reached its end, they run
    // without a master row, so their parameters taken from the master are NULL.
    eof_ = !statement_->executeStep();
    refreshDetails();
}

void TQuery::refreshDetails() {
    for (TQuery* detail : details_)
        if (detail->Active())
            detail->execute();
}

void TQuery::Next() {
    // Does nothing when the query is closed or already at its end.
    if (!statement_ || eof_)
        return;
    guarded([this] { step(); });
}

// Consumes the rows, leaving the query at its end.
int TQuery::recordCountToEnd() {
    int count = 0;
    while (!Eof()) {
        ++count;
        Next();
    }
    return count;
}

int TQuery::fieldCount() const {
    return statement_ ? statement_->getColumnCount() : 0;
}

QString TQuery::fieldName(int index) const {
    return QString::fromUtf8(statement_->getColumnName(index));
}

int TQuery::findField(const QString& name) const {
    // Callers nearly always spell a column as it is stored; only the rest pay for folding case.
    if (const auto exact = columnsByExactName_.constFind(name); exact != columnsByExactName_.constEnd())
        return *exact;
    return columnsByName_.value(name.toUpper(), -1);
}

FieldValue TQuery::field(int index) const {
    if (!statement_ || eof_)
        throw HoralynError(QCoreApplication::translate("TQuery", "The query has no current row."));
    return FieldValue::fromColumn(statement_->getColumn(index), types_[static_cast<size_t>(index)]);
}

FieldValue TQuery::fieldByName(const QString& name) const {
    const int index = findField(name);
    if (index < 0)
        throw HoralynError(QCoreApplication::translate("TQuery", "Field '%1' not found.").arg(name));
    return field(index);
}
