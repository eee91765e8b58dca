/*
 * Turns engine errors into user-facing HoralynErrors. tablesIn finds which schema tables a SQL
 * text mentions. engineError builds a Read or Write message that names those tables with their
 * resolved file paths, or only the data folder when no table is known. The TDatabase overload
 * takes the folder from the connection, and the QString overload takes it directly.
 */
#include "dataaccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace dataaccess {

SQLite::Database& connection(TDatabase& database) {
    return database.db();
}

std::vector<const TableDef*> tablesIn(const QString& sqlText) {
    std::vector<const TableDef*> found;
    for (const TableDef& table : schema::tables()) {
        // The match is whole-word and case-insensitive, so a table named CLIENT is found in
        // "select * from client" but not in CLIENTS. The result keeps the order of
        // schema::tables().
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(table.qsqlName()),
                                      QRegularExpression::CaseInsensitiveOption);
        if (word.match(sqlText).hasMatch())
            found.push_back(&table);
    }
    return found;
}

HoralynError engineError(const SQLite::Exception& error, const TDatabase& database, Access access,
                         const std::vector<const TableDef*>& tables) {
    return engineError(error, database.folder(), access, tables);
}

HoralynError engineError(const SQLite::Exception& error, const QString& dataFolder, Access access,
                         const std::vector<const TableDef*>& tables) {
    const QString reason = QString::fromUtf8(error.what());
    const QString folder = QDir::toNativeSeparators(dataFolder);
    if (tables.empty()) {
        return HoralynError(access == Access::Read
                                ? QCoreApplication::translate("dataaccess", "Cannot read the data in %1: %2")
                                      .arg(folder, reason)
                                : QCoreApplication::translate("dataaccess", "Cannot write the data in %1: %2")
                                      .arg(folder, reason));
    }
    QStringList names;
    for (const TableDef* table : tables)
        names << QStringLiteral("%1 (%2)").arg(
            table->qsqlName(), QDir::toNativeSeparators(datafiles::resolve(dataFolder, table->qfileName())));
    const QString list = names.join(QStringLiteral(", "));
    if (access == Access::Read)
        return HoralynError(
            tables.size() == 1
                ? QCoreApplication::translate("dataaccess", "Cannot read the table %1: %2").arg(list, reason)
                : QCoreApplication::translate("dataaccess", "Cannot read the tables %1: %2")
                      .arg(list, reason));
    return HoralynError(
        QCoreApplication::translate("dataaccess", "Cannot write to the table %1: %2").arg(list, reason));
}

} // namespace dataaccess
