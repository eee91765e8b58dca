/*
 * Keeps one row of one table in a field buffer and moves it between browsing, inserting and
 * editing, with each read and write going through dataaccess::guarded. SetTableName must come
 * before Open, which touches the table and fills the buffer with nulls. After that, Locate reads a
 * row by key, Append or Edit start a change, SetFieldByName fills it, and Post either writes it
 * inside a WriteTransaction or Cancel restores the copy saved when the change began. currentKey_
 * records which row the buffer came from, so Post can update a row whose key was changed and
 * Delete can find it.
 */
#include "worktable.h"

#include "core/data/dataaccess.h"
#include "core/data/sqltext.h"
#include "core/data/transaction.h"
#include "core/types/error.h"

#include <QCoreApplication>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

// Registered for the object's whole life and unregistered in the destructor.
TWorkTable::TWorkTable(TDatabase& database) : database_(database) {
    database_.registerDataset(this);
}

TWorkTable::~TWorkTable() {
    database_.unregisterDataset(this);
}

// Drops the row, the key and both buffers but keeps the table definition, so Open can be called
// again.
void TWorkTable::Close() {
    state_ = State::Inactive;
    hasRow_ = false;
    currentKey_.clear();
    buffer_.clear();
    saved_.clear();
}

void TWorkTable::SetTableName(const QString& name) {
    // The definition cannot change while open, because buffer_ is sized and indexed by its fields.
    if (Active())
        throw HoralynError(tr("Cannot change the table name of an open table."));
    table_ = schema::findTable(name);
    if (!table_)
        throw HoralynError(tr("Table '%1' does not exist.").arg(name));
}

QString TWorkTable::TableName() const {
    return table_ ? table_->qsqlName() : QString();
}

void TWorkTable::Open() {
    if (!table_)
        throw HoralynError(tr("No table name is set."));
    // Touch the table so a missing or unreadable file is reported on opening, as users expect.
    SQLite::Database& db = dataaccess::connection(database_);
    guarded(dataaccess::Access::Read, [&] {
        SQLite::Statement probe(
            db, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table_->qsqlName()).toStdString());
        probe.executeStep();
    });
    // One slot per field of the definition, in its order; every other method indexes the buffer
    // this way.
    buffer_.assign(table_->fields.size(), FieldValue::null());
    state_ = State::Browse;
    hasRow_ = false;
}

void TWorkTable::requireActive() const {
    if (!Active())
        throw HoralynError(tr("The table is not open."));
}

template <class Operation> void TWorkTable::guarded(dataaccess::Access access, Operation&& operation) const {
    dataaccess::guarded(database_, access, {table_}, std::forward<Operation>(operation));
}

// A case-insensitive linear search; an unknown name throws instead of returning -1. It also
// requires an open table, so FieldByName throws on a closed one.
int TWorkTable::fieldIndex(const QString& name) const {
    requireActive();
    for (size_t i = 0; i < table_->fields.size(); ++i)
        if (name.compare(QLatin1String(table_->fields[i].name), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    throw HoralynError(tr("Field '%1' not found in table %2.").arg(name, table_->qsqlName()));
}

void TWorkTable::Append() {
    requireActive();
    // Any unposted change is dropped first, and the browsed row is saved so that Cancel returns to
    // it.
    Cancel();
    saved_ = buffer_;
    buffer_.assign(table_->fields.size(), FieldValue::null());
    state_ = State::Insert;
}

void TWorkTable::readRow(const QString& keyValue) {
    SQLite::Database& db = dataaccess::connection(database_);
    guarded(dataaccess::Access::Read, [&] {
        SQLite::Statement select(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                         .arg(table_->qsqlName(), sql::quotedIdentifier(table_->qkeyField()))
                                         .toStdString());
        select.bind(1, keyValue.toStdString());
        hasRow_ = select.executeStep();
        // A missing key leaves no current row and a null buffer, so a following Edit or Delete
        // throws.
        if (!hasRow_) {
            currentKey_.clear();
            buffer_.assign(table_->fields.size(), FieldValue::null());
            return;
        }
        for (int i = 0; i < select.getColumnCount(); ++i) {
            const QString column = QString::fromUtf8(select.getColumnName(i));
            // Result columns are placed by name, so the file's column order may differ from the
            // definition's; columns the definition lacks are skipped.
            if (const FieldDef* field = table_->findField(column))
                buffer_[static_cast<size_t>(field - table_->fields.data())] =
                    FieldValue::fromColumn(select.getColumn(i), field->type);
        }
        currentKey_ = keyValue;
    });
}

bool TWorkTable::Locate(const QString& keyValue) {
    requireActive();
    Cancel();
    readRow(keyValue);
    return hasRow_;
}

void TWorkTable::Edit() {
    requireActive();
    if (!hasRow_)
        throw HoralynError(tr("There is no current record to edit."));
    // A second Edit returns early, so saved_ keeps the row as it was before the first one.
    if (state_ == State::Edit)
        return;
    saved_ = buffer_;
    state_ = State::Edit;
}

void TWorkTable::SetFieldByName(const QString& name, const FieldValue& value) {
    const int index = fieldIndex(name);
    if (state_ != State::Insert && state_ != State::Edit)
        throw HoralynError(tr("The table is not in edit or insert mode."));
    // An unassigned value is stored as null, so the buffer never holds an unassigned value.
    buffer_[static_cast<size_t>(index)] = value.isUnassigned() ? FieldValue::null() : value;
}

FieldValue TWorkTable::FieldByName(const QString& name) const {
    return buffer_[static_cast<size_t>(fieldIndex(name))];
}

void TWorkTable::Post() {
    requireActive();
    if (state_ != State::Insert && state_ != State::Edit)
        throw HoralynError(tr("The table is not in edit or insert mode."));
    SQLite::Database& db = dataaccess::connection(database_);
    const QString text = state_ == State::Insert ? schema::insertSql(*table_) : schema::updateSql(*table_);
    // Within a write already begun (a row and the rows that follow it) this joins that one.
    WriteTransaction transaction(database_);
    // If the statement throws, commit is never reached and the transaction's destructor undoes the
    // write. The state stays Insert or Edit with the buffer intact, so the caller can correct the
    // values and post again.
    guarded(dataaccess::Access::Write, [&] {
        SQLite::Statement statement(db, text.toStdString());
        for (size_t i = 0; i < table_->fields.size(); ++i)
            buffer_[i].bindTo(statement, table_->fields[i]);
        // An update finds its row by the key it was read under, so a changed key value is written
        // rather than used for the lookup.
        if (state_ == State::Edit)
            statement.bind(schema::kOldKeyParameter, currentKey_.toStdString());
        statement.exec();
    });
    transaction.commit();

    const size_t keyIndex =
        static_cast<size_t>(table_->findField(table_->qkeyField()) - table_->fields.data());
    // Taken from the buffer after the write, so a new or changed key becomes the current row for
    // later Edit and Delete.
    currentKey_ = buffer_[keyIndex].asText();
    hasRow_ = true;
    saved_.clear();
    state_ = State::Browse;
}

void TWorkTable::Cancel() {
    if (state_ == State::Insert || state_ == State::Edit) {
        // With nothing saved, the buffer falls back to a null row as wide as the definition.
        buffer_ =
            saved_.empty() ? std::vector<FieldValue>(table_->fields.size(), FieldValue::null()) : saved_;
        saved_.clear();
        state_ = State::Browse;
    }
}

void TWorkTable::Delete() {
    requireActive();
    // A pending change is cancelled first, so the delete targets the row last read or posted, not
    // the edited values.
    Cancel();
    if (!hasRow_)
        throw HoralynError(tr("There is no current record to delete."));
    SQLite::Database& db = dataaccess::connection(database_);
    WriteTransaction transaction(database_);
    guarded(dataaccess::Access::Write, [&] {
        SQLite::Statement statement(db,
                                    QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                        .arg(table_->qsqlName(), sql::quotedIdentifier(table_->qkeyField()))
                                        .toStdString());
        statement.bind(1, currentKey_.toStdString());
        statement.exec();
    });
    transaction.commit();
    hasRow_ = false;
    currentKey_.clear();
    buffer_.assign(table_->fields.size(), FieldValue::null());
}
