/*
 * Keeps the five table definitions in static arrays, answers lookups over them, and builds SQL
 * text from them. The lookups are linear scans that return pointers into those static arrays, so a
 * pointer stays valid for the whole run and nullptr means no match. declaredType and
 * typeFromDeclared map field types to declared column types and back. createTableSql, insertSql
 * and updateSql build their statements from the same field lists in the same order, so one column
 * list serves creating, inserting and updating.
 */
#include "schema.h"

#include "core/data/sqltext.h"

#include <array>
#include <string_view>

namespace {

using enum FieldType;

// The order of each field array is the column order a file must have, because the layout check in
// tablecheck compares columns by position. For String fields the size gives both VARCHAR(n) and a
// CHECK on the length, and required adds NOT NULL.
constexpr std::array clientFields{
    FieldDef{"CL_PK", String, 40, true},
    FieldDef{"CL_Name", String, 50, true},
    FieldDef{"CL_Code", String, 10, false},
    FieldDef{"CL_Contact", String, 30, true},
    FieldDef{"CL_Email", String, 30, false},
    FieldDef{"CL_Phone", String, 20, false},
    FieldDef{"CL_Mobile", String, 20, false},
    FieldDef{"CL_Fax", String, 20, false},
    FieldDef{"CL_DefaultRate", Currency, 0, false},
    FieldDef{"CL_Notes", Memo, 0, false},
    FieldDef{"CL_AddressLine1", String, 50, false},
    FieldDef{"CL_AddressLIne2", String, 50, false},
    FieldDef{"CL_Suburb", String, 30, false},
    FieldDef{"CL_PostCode", String, 10, false},
    FieldDef{"CL_State", String, 10, false},
};

// Every PR_ key and link field is a 40-character string, the same size as each table's _PK key.
constexpr std::array projectFields{
    FieldDef{"PR_PK", String, 40, true},          FieldDef{"PR_Code", String, 20, false},
    FieldDef{"PR_Name", String, 50, true},        FieldDef{"PR_StartDate", Date, 0, false},
    FieldDef{"PR_EndDate", Date, 0, false},       FieldDef{"PR_Rate", Currency, 0, false},
    FieldDef{"PR_TotalCost", Currency, 0, false}, FieldDef{"PR_Status", String, 20, false},
    FieldDef{"PR_Category", String, 20, false},   FieldDef{"PR_LevelNo", Integer, 0, false},
    FieldDef{"PR_CL", String, 40, false},         FieldDef{"PR_PR", String, 40, false},
    FieldDef{"PR_Notes", Memo, 0, false},
};

// The three duration fields are DateTime, so they are declared DATETIME and not TIME.
constexpr std::array timesheetFields{
    FieldDef{"TS_PK", String, 40, true},
    FieldDef{"TS_StartDate", Date, 0, false},
    FieldDef{"TS_StartTime", Time, 0, false},
    FieldDef{"TS_EndDate", Date, 0, false},
    FieldDef{"TS_EndTime", Time, 0, false},
    FieldDef{"TS_TotalDuration", DateTime, 0, false},
    FieldDef{"TS_TotalPause", DateTime, 0, false},
    FieldDef{"TS_TotalInterrupt", DateTime, 0, false},
    FieldDef{"TS_Rate", Currency, 0, false},
    FieldDef{"TS_Billable", Boolean, 0, false},
    FieldDef{"TS_TotalAmount", Currency, 0, false},
    FieldDef{"TS_Notes", Memo, 0, false},
    FieldDef{"TS_CL", String, 40, false},
    FieldDef{"TS_PR", String, 40, false},
    FieldDef{"TS_IN", String, 40, false},
};

// Both amounts are Currency and neither is required, so either may be NULL.
constexpr std::array accountFields{
    FieldDef{"GL_PK", String, 40, true},
    FieldDef{"GL_Type", String, 10, false},
    FieldDef{"GL_Category", String, 50, false},
    FieldDef{"GL_Date", Date, 0, false},
    FieldDef{"GL_Description", Memo, 0, false},
    FieldDef{"GL_CreditAmount", Currency, 0, false},
    FieldDef{"GL_DebitAmount", Currency, 0, false},
    FieldDef{"GL_PaymentType", String, 20, false},
    FieldDef{"GL_ReferenceNo", String, 20, false},
    FieldDef{"GL_Notes", Memo, 0, false},
    FieldDef{"GL_CL", String, 40, false},
    FieldDef{"GL_PR", String, 40, false},
    FieldDef{"GL_TS", String, 40, false},
};

// The odometre readings are Integer, declared INTEGER, which gives them integer affinity in
// SQLite.
constexpr std::array vehicleFields{
    FieldDef{"VE_PK", String, 40, true},
    FieldDef{"VE_PlateNumber", String, 20, false},
    FieldDef{"VE_StartDate", Date, 0, false},
    FieldDef{"VE_EndDate", Date, 0, false},
    FieldDef{"VE_OdometreStart", Integer, 0, false},
    FieldDef{"VE_OdometreEnd", Integer, 0, false},
    FieldDef{"VE_TripType", String, 20, false},
    FieldDef{"VE_TripDescription", Memo, 0, false},
    FieldDef{"VE_Notes", Memo, 0, false},
    FieldDef{"VE_CL", String, 40, false},
    FieldDef{"VE_PR", String, 40, false},
};

// Stored as the languageId of three tables; project and timesheet carry 0.
constexpr int kEnglishAustralia = 0x0C09;

// Each userVersion string becomes a number through tablecheck's userVersionNumber: "1.1" gives
// 101.
const std::array<TableDef, 5> allTables{
    TableDef{"client.dat", "CLIENT", "client", "CL_PK", "Client", kEnglishAustralia, 0, "1.0", clientFields},
    TableDef{"project.dat", "PROJECT", "project", "PR_PK", "Project", 0, 0, "1.1", projectFields},
    TableDef{"timesheet.dat", "TIMESHEET", "timesheet", "TS_PK", "Timesheet", 0, 0, "1.1", timesheetFields},
    TableDef{"account.dat", "ACCOUNT", "account", "GL_PK", "Expense Account", kEnglishAustralia, 0, "1.0",
             accountFields},
    TableDef{"vehicle.dat", "VEHICLE", "vehicle", "VE_PK", "Vehicle", kEnglishAustralia, 0, "1.0",
             vehicleFields},
};

} // namespace

// The comparison ignores case, so "cl_pk" finds CL_PK.
const FieldDef* TableDef::findField(const QString& name) const {
    for (const FieldDef& field : fields)
        if (name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

namespace schema {

std::span<const TableDef> tables() {
    return allTables;
}

// Only sqlName is compared, ignoring case: "Client" and "client" both find CLIENT, but the
// description "Expense Account" does not find ACCOUNT.
const TableDef* findTable(const QString& name) {
    for (const TableDef& table : allTables)
        if (name.compare(QLatin1String(table.sqlName), Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

// Case counts here: "Client.dat" finds nothing.
const TableDef* findTableByFileName(const QString& fileName) {
    for (const TableDef& table : allTables)
        if (fileName == QLatin1String(table.fileName))
            return &table;
    return nullptr;
}

// The field prefixes CL_, PR_, TS_, GL_ and VE_ differ between tables, so a name matches in at
// most one table.
const FieldDef* findAnyField(const QString& name) {
    for (const TableDef& table : allTables)
        if (const FieldDef* field = table.findField(name))
            return field;
    return nullptr;
}

// Each enumerator has a case, so the final return is reached only for a value outside the enum.
QString declaredType(const FieldDef& field) {
    switch (field.type) {
    case FieldType::String:
        return QStringLiteral("VARCHAR(%1)").arg(field.size);
    // Read back by typeFromDeclared as Memo.
    case FieldType::Memo:
        // Not "MEMO" alone: SQLite gives a column so declared NUMERIC affinity, which would store a
        // note such as "1.50" or "007" as a number and read it back as "1.5" or "7". The word TEXT
        // gives the column text affinity, so every memo is kept as the text it was.
        return QStringLiteral("MEMO TEXT");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::Currency:
        return QStringLiteral("CURRENCY");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Time:
        return QStringLiteral("TIME");
    case FieldType::DateTime:
        return QStringLiteral("DATETIME");
    }
    return {};
}

// Inverse of declaredType after trimming and upper-casing: " varchar(50) " gives String, and the
// size inside the brackets is not checked. Plain "MEMO" is also taken as Memo. Any other text
// gives Memo with *known set to false.
FieldType typeFromDeclared(const QString& declared, bool* known) {
    const QString upper = declared.trimmed().toUpper();
    if (known)
        *known = true;
    if (upper.startsWith(QLatin1String("VARCHAR")))
        return FieldType::String;
    if (upper == QLatin1String("MEMO") || upper == QLatin1String("MEMO TEXT"))
        return FieldType::Memo;
    if (upper == QLatin1String("INTEGER"))
        return FieldType::Integer;
    if (upper == QLatin1String("BOOLEAN"))
        return FieldType::Boolean;
    if (upper == QLatin1String("CURRENCY"))
        return FieldType::Currency;
    if (upper == QLatin1String("DATE"))
        return FieldType::Date;
    if (upper == QLatin1String("TIME"))
        return FieldType::Time;
    if (upper == QLatin1String("DATETIME"))
        return FieldType::DateTime;
    if (known)
        *known = false;
    return FieldType::Memo;
}

// Builds text such as: CREATE TABLE "main".CLIENT ( "CL_PK" VARCHAR(40) PRIMARY KEY NOT NULL CHECK
// (length("CL_PK") <= 40), ... ). The schema name is quoted; the table name is not.
QString createTableSql(const TableDef& table, const QString& schemaName) {
    QStringList columns;
    for (const FieldDef& field : table.fields) {
        QString column = sql::quotedIdentifier(field.qname()) + QLatin1Char(' ') + declaredType(field);
        // Exact, case-sensitive match against keyField. Only one field per table gets PRIMARY KEY.
        if (field.name == std::string_view(table.keyField))
            column += QStringLiteral(" PRIMARY KEY");
        if (field.required)
            column += QStringLiteral(" NOT NULL");
        // SQLite does not enforce the n of VARCHAR(n), so the CHECK enforces the size. A NULL
        // length makes the CHECK pass, so optional strings may stay NULL.
        if (field.type == FieldType::String)
            column += QStringLiteral(" CHECK (length(%1) <= %2)")
                          .arg(sql::quotedIdentifier(field.qname()))
                          .arg(field.size);
        columns << column;
    }
    return QStringLiteral("CREATE TABLE %1.%2 (\n  %3\n)")
        .arg(sql::quotedIdentifier(schemaName), table.qsqlName(), columns.join(QStringLiteral(",\n  ")));
}

// For example, CL_PK gives ":CL_PK", which matches the placeholder that insertSql and updateSql
// write.
QString parameterName(const FieldDef& field) {
    return QLatin1Char(':') + field.qname();
}

// Names and placeholders come from the same loop, so the n-th placeholder always belongs to the
// n-th column.
QString insertSql(const TableDef& table) {
    QStringList names, placeholders;
    for (const FieldDef& field : table.fields) {
        names << sql::quotedIdentifier(field.qname());
        placeholders << parameterName(field);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table.qsqlName(), names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
}

// Every column is assigned, the key too, so an edit may change the key. The old key is bound
// separately as :OldKey to find the row.
QString updateSql(const TableDef& table) {
    QStringList assignments;
    for (const FieldDef& field : table.fields)
        assignments << sql::quotedIdentifier(field.qname()) + QStringLiteral(" = ") + parameterName(field);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4")
        .arg(table.qsqlName(), assignments.join(QStringLiteral(", ")),
             sql::quotedIdentifier(table.qkeyField()), QLatin1String(kOldKeyParameter));
}

} // namespace schema
