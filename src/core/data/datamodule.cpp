/*
 * TdmData owns the one TDatabase, the query objects built on it, and the record operations that
 * use them. DataModuleCreate must run first: it reconnects to a folder, creates the missing table
 * files, attaches them and prepares indexes. Lookups and record loads read through
 * dataaccess::guarded, so an engine error becomes a HoralynError naming the table. AppendRecord
 * writes one row in its own transaction. OpenTimesheetReport opens ProjectData and TimesheetData
 * with ProjectData set as TimesheetData's master source.
 */
#include "datamodule.h"

#include "core/data/createtables.h"
#include "core/data/dataaccess.h"
#include "core/data/indexes.h"
#include "core/data/sqltext.h"
#include "core/types/error.h"
#include "core/types/logging.h"
#include "core/types/paths.h"

#include <QCoreApplication>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

TdmData::TdmData() : WorkTable(MainDB), ProjectData(MainDB), TimesheetData(MainDB) {
    MainDB.setDatabaseName(QStringLiteral("dbMain"));
}

TdmData::~TdmData() = default;

void TdmData::DataModuleCreate(const QString& dataFolder, const TableSelection& only) {
    MainDB.closeAllDatasets();
    MainDB.disconnect();
    MainDB.setDatabaseName(QStringLiteral("dbMain"));
    // A failure to open the connection is reported as a read error on the data folder. The table
    // list is empty, and connect has already stored the new folder that the message names.
    dataaccess::guarded(MainDB, dataaccess::Access::Read, {}, [&] { MainDB.connect(dataFolder); });
    // Attaching a file creates it empty, so the missing tables are made before the files are attached.
    try {
        CreateMissingTables(MainDB.folder(), only);
    } catch (...) {
        // The tables that exist stay usable, as they would on a connection to the folder; the
        // creation error is the one reported.
        try {
            MainDB.attachTables(only);
        } catch (const std::exception& error) {
            qCWarning(lcData) << "after a failed table creation, attaching the other tables failed too:"
                              << error.what();
        }
        throw;
    }
    // The files are attached only once the missing ones exist, and indexes are prepared last,
    // after attaching.
    MainDB.attachTables(only);
    schema::prepareIndexes(MainDB);
}

// Creates each selected table whose file is absent, in schema order. The first thrown error stops
// the loop, so the tables after it stay uncreated.
void TdmData::CreateMissingTables(const QString& folder, const TableSelection& only) {
    for (const TableDef& table : schema::tables())
        if (isSelected(only, table) && !datafiles::exists(folder, table.qfileName()))
            CreateDataTable(paths::withDelimiter(folder), table.qfileName());
}

// Returns the name field of the first row whose key field equals key. The result is empty when no
// row matches or the name is NULL. The table and field names are pasted into the SQL, so they must
// be fixed identifiers like those GetClientName and GetProjectName pass; only the key is bound.
QString TdmData::lookupName(const char* table, const char* keyField, const char* nameField,
                            const QString& key) {
    SQLite::Database& db = dataaccess::connection(MainDB);
    return dataaccess::guarded(
        MainDB, dataaccess::Access::Read, {schema::findTable(QLatin1String(table))}, [&] {
            SQLite::Statement query(
                db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                        .arg(QLatin1String(nameField), QLatin1String(table), QLatin1String(keyField))
                        .toStdString());
            query.bind(1, key.toStdString());
            if (query.executeStep() && !query.getColumn(0).isNull())
                return QString::fromUtf8(query.getColumn(0).getText());
            return QString();
        });
}

QString TdmData::GetClientName(const QString& clientKey) {
    return lookupName("CLIENT", "CL_PK", "CL_NAME", clientKey);
}

QString TdmData::GetProjectName(const QString& projectKey) {
    return lookupName("PROJECT", "PR_PK", "PR_NAME", projectKey);
}

void TdmData::OpenTimesheetReport(const QString& clientKey, const QString& projectKey, TDateTime startDate,
                                  TDateTime endDate, bool billable) {
    ProjectData.Close();
    ProjectData.SQL().clear();
    ProjectData.clearParams();
    // The client filter is always applied. An empty projectKey lists every project of the client;
    // otherwise only that one project is listed.
    ProjectData.SQL() << QStringLiteral("SELECT * FROM PROJECT")
                      << QStringLiteral("INNER JOIN CLIENT ON PR_CL = CL_PK")
                      << QStringLiteral("WHERE PR_CL = :PR_CL");
    if (!projectKey.isEmpty()) {
        ProjectData.SQL() << QStringLiteral("AND (PR_PK = :PR_PK)");
        ProjectData.bindText(QStringLiteral("PR_PK"), projectKey);
    }
    ProjectData.bindText(QStringLiteral("PR_CL"), clientKey);
    ProjectData.Open();

    TimesheetData.Close();
    // Unlike the three parameters bound below, :PR_CL and :PR_PK are left unbound here. They share
    // their names with the PR_CL and PR_PK columns of ProjectData, the master source set on this
    // line.
    TimesheetData.setMasterSource(&ProjectData);
    TimesheetData.SQL().clear();
    TimesheetData.clearParams();
    TimesheetData.SQL() << QStringLiteral("SELECT * FROM TIMESHEET") << QStringLiteral("WHERE")
                        << QStringLiteral("(TS_STARTDATE >= :TS_STARTDATE)")
                        << QStringLiteral("AND (TS_STARTDATE <= :TS_ENDDATE)")
                        << QStringLiteral("AND (TS_BILLABLE = :TS_BILLABLE)")
                        << QStringLiteral("AND (TS_CL = :PR_CL)") << QStringLiteral("AND (TS_PR = :PR_PK)")
                        << QStringLiteral("ORDER BY TS_STARTDATE, TS_STARTTIME, TS_ENDDATE, TS_ENDTIME");
    // Both date bounds are inclusive, through >= and <= in the WHERE clause.
    TimesheetData.bindDateBound(QStringLiteral("TS_STARTDATE"), startDate);
    TimesheetData.bindDateBound(QStringLiteral("TS_ENDDATE"), endDate);
    TimesheetData.bindBoolean(QStringLiteral("TS_BILLABLE"), billable);
    TimesheetData.Open();
}

const TableDef& TdmData::tableNamed(const QString& tableName) {
    const TableDef* table = schema::findTable(tableName);
    if (!table)
        throw HoralynError(
            QCoreApplication::translate("TdmData", "Table '%1' does not exist.").arg(tableName));
    return *table;
}

// Copies the first matching row into the attributes whose names match a column. Attributes with no
// matching column keep their values, and so do all attributes when no row matches. A column with
// no field definition is read as Memo.
void TdmData::LoadRecordByKey(const QString& tableName, const QString& keyField, const QString& keyValue,
                              TAttributeList& attributes) {
    const TableDef& table = tableNamed(tableName);
    const FieldDef* key = table.findField(keyField);
    if (!key)
        throw HoralynError(QCoreApplication::translate("TdmData", "Field '%1' not found in table %2.")
                               .arg(keyField, table.qsqlName()));
    SQLite::Database& db = dataaccess::connection(MainDB);
    dataaccess::guarded(MainDB, dataaccess::Access::Read, {&table}, [&] {
        SQLite::Statement query(db, QStringLiteral("SELECT *  FROM %1\nWHERE\n%2 = ?")
                                        .arg(table.qsqlName(), sql::quotedIdentifier(key->qname()))
                                        .toStdString());
        query.bind(1, keyValue.toStdString());
        if (!query.executeStep())
            return;
        for (int i = 0; i < query.getColumnCount(); ++i) {
            const QString column = QString::fromUtf8(query.getColumnName(i));
            TAttribute* attribute = FindAttribute(attributes, column);
            if (!attribute)
                continue;
            const FieldDef* field = table.findField(column);
            attribute->Value =
                FieldValue::fromColumn(query.getColumn(i), field ? field->type : FieldType::Memo);
        }
    });
}

// Only attributes named after a table field are bound; a field with no attribute is left unbound
// in the statement from insertSql.
void TdmData::AppendRecord(const QString& tableName, const TAttributeList& attributes) {
    const TableDef& table = tableNamed(tableName);
    SQLite::Database& db = dataaccess::connection(MainDB);
    dataaccess::guarded(MainDB, dataaccess::Access::Write, {&table}, [&] {
        // A value that cannot be stored abandons the whole row: no partly filled record is left behind.
        SQLite::Transaction transaction(db);
        SQLite::Statement insert(db, schema::insertSql(table).toStdString());
        for (const FieldDef& field : table.fields)
            if (const TAttribute* attribute = FindAttribute(attributes, field.qname()))
                attribute->Value.bindTo(insert, field);
        insert.exec();
        transaction.commit();
    });
}
