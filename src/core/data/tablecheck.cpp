#include "tablecheck.h"

#include "core/data/database.h"
#include "core/data/sqltext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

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

enum class Layout { Same, Older, Other };

// Our columns in our order with our types; "Older" where only declared types of an earlier build
// differ (memo columns declared MEMO, which stored "007" as 7).
Layout compareLayout(const std::vector<Column>& columns, const TableDef& table, QString& why) {
    if (columns.size() != table.fields.size()) {
        why = QCoreApplication::translate("TableCheck", "it has %1 columns instead of %2")
                  .arg(columns.size())
                  .arg(table.fields.size());
        return Layout::Other;
    }
    Layout layout = Layout::Same;
    for (size_t i = 0; i < columns.size(); ++i) {
        const FieldDef& field = table.fields[i];
        if (columns[i].name.compare(field.qname(), Qt::CaseInsensitive) != 0) {
            why = QCoreApplication::translate("TableCheck", "it has a column \"%1\" where \"%2\" belongs")
                      .arg(columns[i].name, field.qname());
            return Layout::Other;
        }
        if (columns[i].type.compare(schema::declaredType(field), Qt::CaseInsensitive) == 0)
            continue;
        if (field.type == FieldType::Memo &&
            columns[i].type.compare(QLatin1String("MEMO"), Qt::CaseInsensitive) == 0) {
            layout = Layout::Older;
            continue;
        }
        why = QCoreApplication::translate("TableCheck", "its column \"%1\" is declared %2 instead of %3")
                  .arg(columns[i].name, columns[i].type, schema::declaredType(field));
        return Layout::Other;
    }
    return layout;
}

QString fileText(const QString& path) {
    return QDir::toNativeSeparators(path);
}

TableFileCheck result(TableFileState state, const QString& problem = {}) {
    return TableFileCheck{state, problem};
}

// Rebuilds the table with today's declarations, keeping every row; memo values become text again.
void upgrade(SQLite::Database& db, const TableDef& table) {
    SQLite::Transaction transaction(db);
    const QString old = QStringLiteral("%1_OLD_LAYOUT").arg(table.qsqlName());
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table.qsqlName(), old).toStdString());
    db.exec(schema::createTableSql(table).toStdString());
    db.exec(copyRowsSql(table, old, table.qsqlName()).toStdString());
    db.exec(QStringLiteral("DROP TABLE %1").arg(old).toStdString());
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(userVersionNumber(table)).toStdString());
    transaction.commit();
}

TableFileCheck check(const QString& path, const TableDef& table, bool mend) {
    const QString file = fileText(path);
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
        if (applicationId != 0 && applicationId != schema::kApplicationId)
            return result(
                TableFileState::Foreign,
                QCoreApplication::translate(
                    "TableCheck", "The data file %1 belongs to another program; it is left as it is.")
                    .arg(file));
        if (applicationId == schema::kApplicationId && version > userVersionNumber(table))
            return result(TableFileState::Newer,
                          QCoreApplication::translate(
                              "TableCheck",
                              "The data file %1 was written by a newer version of the program (table version "
                              "%2.%3); this version leaves it as it is.")
                              .arg(file)
                              .arg(version / 100)
                              .arg(version % 100, 2, 10, QLatin1Char('0')));
        QString why;
        const std::vector<Column> columns = columnsOf(db, table);
        if (columns.empty())
            return result(TableFileState::Foreign,
                          QCoreApplication::translate(
                              "TableCheck", "The data file %1 holds no table %2; it is left as it is.")
                              .arg(file, table.qsqlName()));
        const Layout layout = compareLayout(columns, table, why);
        if (layout == Layout::Other)
            return result(
                TableFileState::Foreign,
                QCoreApplication::translate(
                    "TableCheck",
                    "The data file %1 does not hold the table %2 as this program knows it (%3); it is "
                    "left as it is.")
                    .arg(file, table.qsqlName(), why));
        const bool stamp = applicationId != schema::kApplicationId;
        if (!mend)
            return result(layout == Layout::Older ? TableFileState::Upgraded
                                                  : (stamp ? TableFileState::Stamped : TableFileState::Ours));
        // Our files keep a write-ahead log; the journal mode is set only once the file is known to
        // be ours, so a file of another program keeps its own.
        if (layout == Layout::Older || stamp)
            db.exec("PRAGMA journal_mode = WAL");
        if (layout == Layout::Older)
            upgrade(db, table);
        if (stamp) {
            db.exec(QStringLiteral("PRAGMA application_id = %1").arg(schema::kApplicationId).toStdString());
            db.exec(QStringLiteral("PRAGMA user_version = %1").arg(userVersionNumber(table)).toStdString());
        }
        return result(layout == Layout::Older ? TableFileState::Upgraded
                                              : (stamp ? TableFileState::Stamped : TableFileState::Ours));
    } catch (const std::exception& error) {
        return result(TableFileState::Damaged,
                      QCoreApplication::translate(
                          "TableCheck", "The data file %1 cannot be read: %2. Use Repair to mend it.")
                          .arg(file, QString::fromUtf8(error.what())));
    }
}

} // namespace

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

std::vector<const TableDef*> unusableTables(const QString& folder) {
    std::vector<const TableDef*> tables;
    for (const TableDef& table : schema::tables()) {
        const QString path = datafiles::resolve(folder, table.qfileName());
        if (QFileInfo(path).isFile() && !examine(path, table).usable())
            tables.push_back(&table);
    }
    return tables;
}

QStringList quickCheckFolder(const QString& folder) {
    QStringList problems;
    for (const TableDef& table : schema::tables()) {
        const QString path = datafiles::resolve(folder, table.qfileName());
        if (!QFileInfo(path).isFile())
            continue;
        try {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
            db.setBusyTimeout(5000);
            SQLite::Statement check(db, "PRAGMA quick_check");
            QStringList found;
            while (check.executeStep()) {
                const QString line = QString::fromUtf8(check.getColumn(0).getText());
                if (line != QLatin1String("ok"))
                    found << line;
            }
            if (!found.isEmpty())
                problems << QCoreApplication::translate("TableCheck", "The data file %1 is damaged: %2")
                                .arg(fileText(path), found.mid(0, 3).join(QStringLiteral("; ")));
        } catch (const std::exception& error) {
            problems << QCoreApplication::translate("TableCheck", "The data file %1 is damaged: %2")
                            .arg(fileText(path), QString::fromUtf8(error.what()));
        }
    }
    return problems;
}

} // namespace tablecheck
