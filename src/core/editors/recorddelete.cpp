#include "core/editors/recorddelete.h"

#include "core/data/dataaccess.h"
#include "core/data/datamodule.h"
#include "core/types/error.h"
#include "core/types/userformats.h"

#include <QCoreApplication>
#include <QLocale>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace {

struct Referrer {
    const char* table;
    const char* linkField;
    const char* one;
    const char* many;
};

// The rows that refer to a client or a project, with the words that name them.
constexpr Referrer kClientReferrers[] = {
    {"PROJECT", "PR_CL", QT_TRANSLATE_NOOP("DeleteQuestion", "project"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "projects")},
    {"TIMESHEET", "TS_CL", QT_TRANSLATE_NOOP("DeleteQuestion", "timesheet"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "timesheets")},
    {"ACCOUNT", "GL_CL", QT_TRANSLATE_NOOP("DeleteQuestion", "debit/credit entry"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "debit/credit entries")},
    {"VEHICLE", "VE_CL", QT_TRANSLATE_NOOP("DeleteQuestion", "vehicle trip"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "vehicle trips")},
};
constexpr Referrer kProjectReferrers[] = {
    {"PROJECT", "PR_PR", QT_TRANSLATE_NOOP("DeleteQuestion", "sub-project"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "sub-projects")},
    {"TIMESHEET", "TS_PR", QT_TRANSLATE_NOOP("DeleteQuestion", "timesheet"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "timesheets")},
    {"ACCOUNT", "GL_PR", QT_TRANSLATE_NOOP("DeleteQuestion", "debit/credit entry"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "debit/credit entries")},
    {"VEHICLE", "VE_PR", QT_TRANSLATE_NOOP("DeleteQuestion", "vehicle trip"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "vehicle trips")},
};

QString tr(const char* text) {
    return QCoreApplication::translate("DeleteQuestion", text);
}

qint64 countRows(TdmData& data, const Referrer& referrer, const QString& sql, const QString& key) {
    SQLite::Database& db = dataaccess::connection(data.MainDB);
    return dataaccess::guarded(data.MainDB, dataaccess::Access::Read,
                               {schema::findTable(QLatin1String(referrer.table))}, [&] {
                                   SQLite::Statement query(db, sql.toStdString());
                                   query.bind(1, key.toStdString());
                                   query.executeStep();
                                   return query.getColumn(0).getInt64();
                               });
}

qint64 countReferrers(TdmData& data, const Referrer& referrer, const QString& key) {
    // A top-level project links to itself as its parent; that is not a sub-project.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?1%3")
                            .arg(QLatin1String(referrer.table), QLatin1String(referrer.linkField),
                                 QLatin1String(referrer.linkField) == QLatin1String("PR_PR")
                                     ? QStringLiteral(" AND PR_PK <> ?1")
                                     : QString());
    return countRows(data, referrer, sql, key);
}

QString joinedList(const QStringList& parts) {
    if (parts.size() == 1)
        return parts.front();
    return tr("%1 and %2").arg(parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")), parts.back());
}

} // namespace

std::optional<QString> DeleteQuestion(TdmData& data, const QString& tableName, const QString& key) {
    const TableDef* table = schema::findTable(tableName);
    if (!table)
        throw HoralynError(QStringLiteral("Table '%1' does not exist.").arg(tableName));
    TWorkTable& work = data.WorkTable;
    work.Close();
    work.SetTableName(table->qsqlName());
    work.Open();
    const bool found = work.Locate(key);
    work.Close();
    if (!found)
        return std::nullopt;

    const QString plain = tr("Delete this record?");
    std::span<const Referrer> referrers;
    QString noun;
    if (table->qsqlName() == QLatin1String("CLIENT")) {
        referrers = kClientReferrers;
        noun = tr("This client");
    } else if (table->qsqlName() == QLatin1String("PROJECT")) {
        referrers = kProjectReferrers;
        noun = tr("This project");
    } else {
        return plain;
    }
    QStringList parts;
    qint64 total = 0;
    for (const Referrer& referrer : referrers) {
        const qint64 count = countReferrers(data, referrer, key);
        if (count == 0)
            continue;
        total += count;
        parts << QStringLiteral("%1 %2").arg(UserFormats::current().locale.toString(count),
                                             tr(count == 1 ? referrer.one : referrer.many));
    }
    if (parts.isEmpty())
        return plain;
    return tr("%1 has %2. %3 Delete this record?")
        .arg(noun, joinedList(parts),
             total == 1 ? tr("It will no longer be listed.") : tr("They will no longer be listed."));
}

void DeleteRow(TdmData& data, const QString& tableName, const QString& key) {
    TWorkTable& work = data.WorkTable;
    try {
        work.Close();
        work.SetTableName(tableName);
        work.Open();
        if (!work.Locate(key))
            throw HoralynError(tr("This record no longer exists; it may have been deleted meanwhile."));
        work.Delete();
        work.Close();
    } catch (...) {
        work.Close();
        throw;
    }
}
