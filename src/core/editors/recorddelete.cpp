/*
 * Builds the question asked before a record is deleted, and deletes the row. DeleteQuestion first
 * checks through the shared WorkTable that the key exists. For a client or a project it then
 * counts each kind of referring row listed in the Referrer tables and joins the non-zero counts
 * and their fates into one translated sentence; sub-projects are counted through SubProjectKeys,
 * the other rows with a COUNT query under a read guard. DeleteRow reuses the same WorkTable to
 * locate and delete the row. Both close the work table before setting a new table name, so neither
 * depends on what was open before.
 */
#include "core/editors/recorddelete.h"

#include "core/data/dataaccess.h"
#include "core/data/datamodule.h"
#include "core/editors/projectplace.h"
#include "core/types/error.h"
#include "core/types/userformats.h"

#include <QCoreApplication>
#include <QLocale>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace {

// The nouns and fates are source texts marked with QT_TRANSLATE_NOOP; they are translated only
// when used, with the context "DeleteQuestion", so that context must match at every use.
struct Referrer {
    const char* table;
    const char* linkField;
    const char* one;
    const char* many;
    // What becomes of such rows once the record is gone, as the list pages and the project tree
    // show them: for one row and for several.
    const char* fateOfOne;
    const char* fateOfMany;
};

// The rows that refer to a client or a project, with the words that name them. The list pages join
// the client of every row and the project of a timesheet, so those rows leave their page; a
// debit/credit entry or a trip keeps its page without a project. The tree drops a project whose
// client or parent is gone, and everything below it.
constexpr Referrer kClientReferrers[] = {
    {"PROJECT", "PR_CL", QT_TRANSLATE_NOOP("DeleteQuestion", "project"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "projects"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "The project leaves the project tree and the Projects page."),
     QT_TRANSLATE_NOOP("DeleteQuestion", "The projects leave the project tree and the Projects page.")},
    {"TIMESHEET", "TS_CL", QT_TRANSLATE_NOOP("DeleteQuestion", "timesheet"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "timesheets"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "The timesheet leaves the Timesheets page."),
     QT_TRANSLATE_NOOP("DeleteQuestion", "The timesheets leave the Timesheets page.")},
    {"ACCOUNT", "GL_CL", QT_TRANSLATE_NOOP("DeleteQuestion", "debit/credit entry"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "debit/credit entries"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "The debit/credit entry leaves the DRs/CRs page."),
     QT_TRANSLATE_NOOP("DeleteQuestion", "The debit/credit entries leave the DRs/CRs page.")},
    {"VEHICLE", "VE_CL", QT_TRANSLATE_NOOP("DeleteQuestion", "vehicle trip"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "vehicle trips"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "The vehicle trip leaves the Vehicles page."),
     QT_TRANSLATE_NOOP("DeleteQuestion", "The vehicle trips leave the Vehicles page.")},
};
// The sub-projects are counted through every level; the other rows are those of the project itself.
constexpr Referrer kProjectReferrers[] = {
    {"PROJECT", "PR_PR", QT_TRANSLATE_NOOP("DeleteQuestion", "sub-project"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "sub-projects"),
     QT_TRANSLATE_NOOP("DeleteQuestion",
                       "The sub-project leaves the project tree but stays on the Projects page."),
     QT_TRANSLATE_NOOP("DeleteQuestion",
                       "The sub-projects leave the project tree but stay on the Projects page.")},
    {"TIMESHEET", "TS_PR", QT_TRANSLATE_NOOP("DeleteQuestion", "timesheet"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "timesheets"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "The timesheet leaves the Timesheets page."),
     QT_TRANSLATE_NOOP("DeleteQuestion", "The timesheets leave the Timesheets page.")},
    {"ACCOUNT", "GL_PR", QT_TRANSLATE_NOOP("DeleteQuestion", "debit/credit entry"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "debit/credit entries"),
     QT_TRANSLATE_NOOP("DeleteQuestion",
                       "The debit/credit entry stays on the DRs/CRs page without a project."),
     QT_TRANSLATE_NOOP("DeleteQuestion",
                       "The debit/credit entries stay on the DRs/CRs page without a project.")},
    {"VEHICLE", "VE_PR", QT_TRANSLATE_NOOP("DeleteQuestion", "vehicle trip"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "vehicle trips"),
     QT_TRANSLATE_NOOP("DeleteQuestion", "The vehicle trip stays on the Vehicles page without a project."),
     QT_TRANSLATE_NOOP("DeleteQuestion", "The vehicle trips stay on the Vehicles page without a project.")},
};

// The key is bound as the first parameter and the statement is stepped once: COUNT(*) always
// yields exactly one row, so a key nothing refers to gives 0 rather than no row.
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

// Picks the counting method for one Referrer; only the PR_PR entry goes through the project tree.
qint64 countReferrers(TdmData& data, const Referrer& referrer, const QString& key) {
    // Sub-projects at every depth: each level below drops out of the tree with the project.
    if (QLatin1String(referrer.linkField) == QLatin1String("PR_PR"))
        return SubProjectKeys(data, key).size();
    // Table and field names are spliced in from the constant Referrer entries and only the key is
    // bound, e.g. "SELECT COUNT(*) FROM TIMESHEET WHERE TS_CL = ?1".
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?1")
                            .arg(QLatin1String(referrer.table), QLatin1String(referrer.linkField));
    return countRows(data, referrer, sql, key);
}

// Joins the parts as "a, b and c": all but the last are comma-joined into %1. For example, {"2
// projects", "1 timesheet", "3 vehicle trips"} gives "2 projects, 1 timesheet and 3 vehicle
// trips". Expects at least one part, which DeleteQuestion ensures by returning early on an empty
// list.
QString joinedList(const QStringList& parts) {
    if (parts.size() == 1)
        return parts.front();
    return QCoreApplication::translate("DeleteQuestion", "%1 and %2")
        .arg(parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")), parts.back());
}

} // namespace

// An unknown table name throws; a known table without the key yields no question at all.
std::optional<QString> DeleteQuestion(TdmData& data, const QString& tableName, const QString& key) {
    const TableDef* table = schema::findTable(tableName);
    if (!table)
        throw HoralynError(
            QCoreApplication::translate("EditedRecord", "Table '%1' does not exist.").arg(tableName));
    // The existence check uses the shared work table and closes it again at once, leaving it free
    // for DeleteRow and other users.
    TWorkTable& work = data.WorkTable;
    work.Close();
    work.SetTableName(table->qsqlName());
    work.Open();
    const bool found = work.Locate(key);
    work.Close();
    if (!found)
        return std::nullopt;

    const QString plain = QCoreApplication::translate("DeleteQuestion", "Delete this record?");
    std::span<const Referrer> referrers;
    QString noun;
    if (table->qsqlName() == QLatin1String("CLIENT")) {
        referrers = kClientReferrers;
        noun = QCoreApplication::translate("DeleteQuestion", "This client");
    } else if (table->qsqlName() == QLatin1String("PROJECT")) {
        referrers = kProjectReferrers;
        noun = QCoreApplication::translate("DeleteQuestion", "This project");
    } else {
        // Tables other than CLIENT and PROJECT get the plain question without any counting.
        return plain;
    }
    QStringList parts;
    QStringList fates;
    for (const Referrer& referrer : referrers) {
        // The entries are counted in array order, so the parts and fates appear in the order the
        // Referrer arrays list them.
        const qint64 count = countReferrers(data, referrer, key);
        if (count == 0)
            continue;
        // The count is written with the user's locale, and the singular noun is used only when the
        // count is exactly 1.
        parts << QStringLiteral("%1 %2").arg(
            UserFormats::current().locale.toString(count),
            QCoreApplication::translate("DeleteQuestion", count == 1 ? referrer.one : referrer.many));
        fates << QCoreApplication::translate("DeleteQuestion",
                                             count == 1 ? referrer.fateOfOne : referrer.fateOfMany);
    }
    // A client or project that nothing refers to gets the same plain question as any other record.
    if (parts.isEmpty())
        return plain;
    // For example, a client with 2 projects and 1 timesheet gets "This client has 2 projects and 1
    // timesheet. The projects leave the project tree and the Projects page. The timesheet leaves
    // the Timesheets page. Delete this record?".
    return QCoreApplication::translate("DeleteQuestion", "%1 has %2. %3 Delete this record?")
        .arg(noun, joinedList(parts), fates.join(QLatin1Char(' ')));
}

// The table name is set on the work table as given, without the schema lookup that DeleteQuestion
// does.
void DeleteRow(TdmData& data, const QString& tableName, const QString& key) {
    TWorkTable& work = data.WorkTable;
    try {
        work.Close();
        work.SetTableName(tableName);
        work.Open();
        // Covers a row removed between the question and the deletion.
        if (!work.Locate(key))
            throw HoralynError(QCoreApplication::translate(
                "DeleteQuestion", "This record no longer exists; it may have been deleted meanwhile."));
        work.Delete();
        work.Close();
    } catch (...) {
        work.Close();
        throw;
    }
}
