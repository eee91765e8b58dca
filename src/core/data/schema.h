#pragma once

#include <QString>
#include <span>

// The one description of the five tables: every field's name, type, size and required flag.
// Creation, typed reading and writing, display and export all take their types from here.

enum class FieldType { String, Memo, Integer, Boolean, Currency, Date, Time, DateTime };

struct FieldDef {
    const char* name;
    FieldType type;
    int size; // characters, for String only
    bool required;

    QString qname() const { return QString::fromLatin1(name); }
};

struct TableDef {
    const char* fileName;    // "client.dat"
    const char* sqlName;     // "CLIENT": the table name in SQL
    const char* schemaName;  // "client": the name the file is attached under
    const char* keyField;    // "CL_PK"
    const char* description; // "Client"
    int languageId;          // locale as the language and sort IDs of the original files
    int sortId;
    const char* userVersion;
    std::span<const FieldDef> fields;

    QString qfileName() const { return QString::fromLatin1(fileName); }
    QString qsqlName() const { return QString::fromLatin1(sqlName); }
    QString qschemaName() const { return QString::fromLatin1(schemaName); }
    QString qkeyField() const { return QString::fromLatin1(keyField); }

    // The field of that name, compared without regard to case as SQL does; nullptr if none.
    const FieldDef* findField(const QString& name) const;
};

namespace schema {

// The five tables in their fixed order: client, project, timesheet, account, vehicle.
std::span<const TableDef> tables();

// By SQL or record-kind name ("Client", "CLIENT"), without regard to case; nullptr if none.
const TableDef* findTable(const QString& name);
// By file name compared exactly, as table creation does; nullptr if none.
const TableDef* findTableByFileName(const QString& fileName);

// The field of that name in any table, without regard to case; nullptr if none.
const FieldDef* findAnyField(const QString& name);

// The declared SQL column type of a field ("VARCHAR(40)", "CURRENCY", ...).
QString declaredType(const FieldDef& field);
// The field type a declared column type stands for.
FieldType typeFromDeclared(const QString& declared, bool* known = nullptr);

// The CREATE TABLE statement of a table, its name qualified by the given schema.
QString createTableSql(const TableDef& table, const QString& schemaName = QStringLiteral("main"));

// The statement parameter that carries a field's value: ":" and the field's name, so that writers
// bind each value to its column by name and never by position.
QString parameterName(const FieldDef& field);
// "INSERT INTO <table> (<every field>) VALUES (:<field>, ...)".
QString insertSql(const TableDef& table);
// "UPDATE <table> SET <field> = :<field>, ... WHERE <key> = :OldKey": the row is found by the key
// it had before the edit.
QString updateSql(const TableDef& table);
constexpr const char* kOldKeyParameter = ":OldKey";

// Marks a file as ours (PRAGMA application_id).
constexpr int kApplicationId = 0x48524C4E; // "HRLN"

} // namespace schema
