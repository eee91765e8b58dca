#include "query.h"

#include "sqltext.h"
#include "types/error.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <algorithm>

TQuery::TQuery(TDatabase& database) : database_(database) { database_.registerDataset(this); }

TQuery::~TQuery() {
    setMasterSource(nullptr);
    for (TQuery* detail : details_)
        detail->master_ = nullptr;
    database_.unregisterDataset(this);
}

void TQuery::bindText(const QString& name, const QString& value) { params_[name] = FieldValue::text(value); }

void TQuery::bindInteger(const QString& name, qint64 value) { params_[name] = FieldValue::integer(value); }

void TQuery::bindBoolean(const QString& name, bool value) { params_[name] = FieldValue::integer(value ? 1 : 0); }

void TQuery::bindDateBound(const QString& name, TDateTime value) {
    params_[name] = FieldValue::text(sql::comparableDateTime(value));
}

void TQuery::setMasterSource(TQuery* master) {
    if (master_)
        std::erase(master_->details_, this);
    master_ = master;
    if (master_)
        master_->details_.push_back(this);
}

void TQuery::Open() {
    Close();
    statement_ = std::make_unique<SQLite::Statement>(database_.db(), sql_.join(QLatin1Char('\n')).toStdString());
    types_.clear();
    columnsByName_.clear();
    const int count = statement_->getColumnCount();
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(statement_->getColumnName(i)).toUpper();
        if (!columnsByName_.contains(name))
            columnsByName_.insert(name, i);
        types_.push_back(columnType(i));
    }
    execute();
}

void TQuery::Close() {
    for (TQuery* detail : details_)
        detail->Close();
    statement_.reset();
    eof_ = true;
}

FieldType TQuery::columnType(int index) const {
    const char* declared = nullptr;
    try {
        declared = statement_->getColumnDeclaredType(index);
    } catch (const std::exception&) {
        declared = nullptr; // an expression has no declared type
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

namespace {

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

} // namespace

void TQuery::bindAll() {
    for (auto it = params_.constBegin(); it != params_.constEnd(); ++it)
        if (const int index = statement_->getIndex((QLatin1Char(':') + it.key()).toUtf8().constData()); index > 0)
            bindValue(*statement_, index, it.value());
    // Parameters left unbound take the master's current row, column for column by name.
    if (!master_ || !master_->Active() || master_->Eof())
        return;
    for (int column = 0; column < master_->fieldCount(); ++column) {
        const QString name = master_->fieldName(column);
        if (params_.contains(name))
            continue;
        if (const int index = statement_->getIndex((QLatin1Char(':') + name).toUtf8().constData()); index > 0)
            bindValue(*statement_, index, master_->field(column));
    }
}

void TQuery::execute() {
    statement_->reset();
    statement_->clearBindings();
    bindAll();
    step();
}

void TQuery::step() {
    eof_ = !statement_->executeStep();
    refreshDetails();
}

void TQuery::refreshDetails() {
    for (TQuery* detail : details_)
        if (detail->Active())
            detail->execute();
}

void TQuery::Next() {
    if (!statement_ || eof_)
        return;
    step();
}

int TQuery::recordCountToEnd() {
    int count = 0;
    while (!Eof()) {
        ++count;
        Next();
    }
    return count;
}

int TQuery::fieldCount() const { return statement_ ? statement_->getColumnCount() : 0; }

QString TQuery::fieldName(int index) const { return QString::fromUtf8(statement_->getColumnName(index)); }

int TQuery::findField(const QString& name) const { return columnsByName_.value(name.toUpper(), -1); }

FieldValue TQuery::field(int index) const {
    if (!statement_ || eof_)
        throw HoralynError(QStringLiteral("The query has no current row."));
    return FieldValue::fromColumn(statement_->getColumn(index), types_[static_cast<size_t>(index)]);
}

FieldValue TQuery::fieldByName(const QString& name) const {
    const int index = findField(name);
    if (index < 0)
        throw HoralynError(QStringLiteral("Field '%1' not found.").arg(name));
    return field(index);
}
