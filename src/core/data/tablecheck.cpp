/*
 * Decides whether a data file holds one table as the schema describes it, and optionally stamps or
 * migrates it in place. check runs its steps in a fixed order: empty file, open, application_id
 * and user_version, column layout, then pending migrations. Each step ends in a TableFileState and
 * a translated reason. examine runs it without writing, and checkAndUpgrade runs it with writing.
 * unusableTables applies examine across a folder, and quickCheckFolder runs SQLite's quick_check
 * on each present file and can be cancelled. copyRowsSql and userVersionNumber are helpers built
 * from the same table definitions.
 */
#include "tablecheck.h"

#include "core/data/database.h"
#include "core/data/sqltext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace tablecheck {

namespace {

struct Column {
    QString name;
    QString type;
};

std::vector<Column> columnsOf(SQLite::Database& db, const TableDef& table) {
    std::vector<Column> columns;
    SQLite::Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(table.qsqlName()).toStdString());
    while (info.executeStep())
        columns.push_back({QString::fromUtf8(info.getColumn(1).getText()),
                           QString::fromUtf8(info.getColumn(2).getText()).trimmed()});
    return columns;
}

// Our columns in our order with our types, or with a declaration of ours that a migration has
// changed since (memo columns declared MEMO): empty when the file is ours, else why not.
QString notOurLayout(const std::vector<Column>& columns, const TableDef& table) {
    // The count is compared first, so the loop below never indexes past either list.
    if (columns.size() != table.fields.size())
        return QCoreApplication::translate("TableCheck", "it has %1 columns instead of %2")
            .arg(columns.size())
            .arg(table.fields.size());
    // Comparison is by position. Names ignore case. A type must equal declaredType ignoring case,
    // except that a memo column declared "MEMO" also passes. A VARCHAR(30) column where
    // VARCHAR(50) belongs returns a reason.
    for (size_t i = 0; i < columns.size(); ++i) {
        const FieldDef& field = table.fields[i];
        if (columns[i].name.compare(field.qname(), Qt::CaseInsensitive) != 0)
            return QCoreApplication::translate("TableCheck", "it has a column \"%1\" where \"%2\" belongs")
                .arg(columns[i].name, field.qname());
        if (columns[i].type.compare(schema::declaredType(field), Qt::CaseInsensitive) == 0)
            continue;
        if (field.type == FieldType::Memo &&
            columns[i].type.compare(QLatin1String("MEMO"), Qt::CaseInsensitive) == 0)
            continue;
        return QCoreApplication::translate("TableCheck", "its column \"%1\" is declared %2 instead of %3")
            .arg(columns[i].name, columns[i].type, schema::declaredType(field));
    }
    return {};
}

QString fileText(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// pending starts empty; only the Ours path fills it.
TableFileCheck result(TableFileState state, const QString& problem = {}) {
    return TableFileCheck{state, problem, {}};
}

// With mend the file is opened read-write; otherwise it goes through datafiles::openAlone. Every
// exception inside the try, including one from a migration, turns into Damaged.
TableFileCheck check(const QString& path, const TableDef& table, bool mend) {
    const QString file = fileText(path);
    // An empty file would open as an empty database and come out below as Foreign with no table,
    // so it is reported as Damaged before opening.
    if (QFileInfo(path).size() == 0)
        return result(
            TableFileState::Damaged,
            QCoreApplication::translate(
                "TableCheck", "The data file %1 is empty: it holds no table. Use Repair to mend it.")
                .arg(file));
    try {
        const std::unique_ptr<SQLite::Database> opened =
            mend ? std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE)
                 : datafiles::openAlone(path);
        SQLite::Database& db = *opened;
        const int applicationId = db.execAndGet("PRAGMA application_id").getInt();
        const int version = db.execAndGet("PRAGMA user_version").getInt();
        // An id of 0 means the file is not yet stamped. Such a file goes on and ends as Stamped or
        // Upgraded, so only a different non-zero id makes it Foreign.
        if (applicationId != 0 && applicationId != schema::kApplicationId)
            return result(
                TableFileState::Foreign,
                QCoreApplication::translate(
                    "TableCheck", "The data file %1 belongs to another program; it is left as it is.")
                    .arg(file));
        // The version is read as ours only once the id is ours. It is shown as major.minor: 101
        // displays as "1.01", 205 as "2.05".
        if (applicationId == schema::kApplicationId && version > migrations::latestUserVersion(table))
            return result(TableFileState::Newer,
                          QCoreApplication::translate(
                              "TableCheck",
                              "The data file %1 was written by a newer version of the program (table version "
                              "%2.%3); this version leaves it as it is.")
                              .arg(file)
                              .arg(version / 100)
                              .arg(version % 100, 2, 10, QLatin1Char('0')));
        const std::vector<Column> columns = columnsOf(db, table);
        if (columns.empty())
            return result(TableFileState::Foreign,
                          QCoreApplication::translate(
                              "TableCheck", "The data file %1 holds no table %2; it is left as it is.")
                              .arg(file, table.qsqlName()));
        const QString why = notOurLayout(columns, table);
        if (!why.isEmpty())
            return result(
                TableFileState::Foreign,
                QCoreApplication::translate(
                    "TableCheck",
                    "The data file %1 does not hold the table %2 as this program knows it (%3); it is "
                    "left as it is.")
                    .arg(file, table.qsqlName(), why));
        // Upgraded wins over Stamped when the file both needs rewriting and lacks our id.
        TableFileCheck found = result(TableFileState::Ours);
        found.pending = migrations::pending(db, table);
        const bool rewrite = migrations::rewritesTable(found.pending);
        const bool stamp = applicationId != schema::kApplicationId;
        found.state =
            rewrite ? TableFileState::Upgraded : (stamp ? TableFileState::Stamped : TableFileState::Ours);
        // examine always leaves here, with pending filled and the state saying what mending would
        // do, so it never writes.
        if (!mend || !(rewrite || stamp))
            return found;
        // Our files keep a write-ahead log; the journal mode is set only once the file is known to
        // be ours, so a file of another program keeps its own.
        db.exec("PRAGMA journal_mode = WAL");
        migrations::migrateInPlace(db, table, found.pending);
        // Everything pending has now run, so the result lists nothing left to do.
        found.pending.clear();
        return found;
    } catch (const std::exception& error) {
        return result(TableFileState::Damaged,
                      QCoreApplication::translate(
                          "TableCheck", "The data file %1 cannot be read: %2. Use Repair to mend it.")
                          .arg(file, QString::fromUtf8(error.what())));
    }
}

} // namespace

// The rowid is copied so rows keep their row ids. Memo columns are cast to TEXT, so values that a
// column declared MEMO stored as numbers arrive as text. from and to are inserted as given, so the
// caller quotes them.
QString copyRowsSql(const TableDef& table, const QString& from, const QString& to) {
    QStringList names{QStringLiteral("rowid")}, values{QStringLiteral("rowid")};
    for (const FieldDef& field : table.fields) {
        const QString name = sql::quotedIdentifier(field.qname());
        names << name;
        values << (field.type == FieldType::Memo ? QStringLiteral("CAST(%1 AS TEXT)").arg(name) : name);
    }
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
        .arg(to, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), from);
}

// "1.1" gives 1*100+1 = 101, and "1" gives 100 because the missing part reads as 0. This is the
// scale that the Newer message splits back into major and minor.
int userVersionNumber(const TableDef& table) {
    const QStringList parts = QString::fromLatin1(table.userVersion).split(QLatin1Char('.'));
    return parts.value(0).toInt() * 100 + parts.value(1).toInt();
}

TableFileCheck checkAndUpgrade(const QString& path, const TableDef& table) {
    return check(path, table, true);
}

TableFileCheck examine(const QString& path, const TableDef& table) {
    return check(path, table, false);
}

// Files that are absent are skipped; only files present and found unusable are listed.
std::vector<const TableDef*> unusableTables(const QString& folder) {
    std::vector<const TableDef*> tables;
    for (const TableDef& table : schema::tables()) {
        const QString path = datafiles::resolve(folder, table.qfileName());
        if (QFileInfo(path).isFile() && !examine(path, table).usable())
            tables.push_back(&table);
    }
    return tables;
}

// On cancel the result is empty even if problems were already found, so a partial check never
// reads as a clean or complete one.
QStringList quickCheckFolder(const QString& folder, const std::atomic<bool>* cancelled) {
    const auto isCancelled = [cancelled] { return cancelled && cancelled->load(); };
    QStringList problems;
    for (const TableDef& table : schema::tables()) {
        if (isCancelled())
            return {};
        const QString path = datafiles::resolve(folder, table.qfileName());
        if (!QFileInfo(path).isFile())
            continue;
        try {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
            // Waits up to 5000 ms for a lock held by another connection before the step fails.
            db.setBusyTimeout(5000);
            if (cancelled)
                // The engine asks every thousand steps whether to go on; a cancel interrupts it.
                sqlite3_progress_handler(
                    db.getHandle(), 1000,
                    [](void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
                    const_cast<std::atomic<bool>*>(cancelled));
            SQLite::Statement check(db, "PRAGMA quick_check");
            QStringList found;
            while (check.executeStep()) {
                const QString line = QString::fromUtf8(check.getColumn(0).getText());
                // A clean file returns the single row "ok". Otherwise only the first three lines
                // go into the message.
                if (line != QLatin1String("ok"))
                    found << line;
            }
            if (!found.isEmpty())
                problems << QCoreApplication::translate("TableCheck", "The data file %1 is damaged: %2")
                                .arg(fileText(path), found.mid(0, 3).join(QStringLiteral("; ")));
        } catch (const std::exception& error) {
            // A cancel makes the interrupted step throw, so the check for cancel comes first and
            // that exception is not reported as damage.
            if (isCancelled())
                return {};
            problems << QCoreApplication::translate("TableCheck", "The data file %1 is damaged: %2")
                            .arg(fileText(path), QString::fromUtf8(error.what()));
        }
    }
    // A cancel during the last file still yields an empty list.
    return isCancelled() ? QStringList() : problems;
}

} // namespace tablecheck
