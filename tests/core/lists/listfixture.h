/*
 * Helpers for the list tests. insertRow writes a row through plain SQL, binding the given values
 * and filling required fields that are left out. firstColumn collects a query's first column as
 * text. ascending and descending build ListSort values for a field.
 */
#pragma once

#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/lists/listsql.h"
#include "support/testsupport.h"

#include <QStringList>
#include <QVariant>
#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <initializer_list>

// Rows written straight into a test database with plain SQL, only the fields a test cares about;
// required fields left out get a "-".
inline void insertRow(TdmData& data, const char* table,
                      std::initializer_list<std::pair<const char*, QVariant>> fields) {
    // names and marks run in parallel, with the given fields first so their placeholders are
    // numbered 1 to n.
    QStringList names, marks;
    for (const auto& field : fields) {
        names << QLatin1String(field.first);
        marks << QStringLiteral("?");
    }
    QStringList filled;
    // Each required field of the table that is not given (compared case-insensitively) is appended
    // with the literal '-', so it takes no bind index.
    for (const FieldDef& field : schema::findTable(QLatin1String(table))->fields)
        if (field.required && !names.contains(field.qname(), Qt::CaseInsensitive)) {
            filled << field.qname();
            marks << QStringLiteral("'-'");
        }
    names += filled;
    SQLite::Statement insert(data.MainDB.db(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(QLatin1String(table), names.join(QLatin1Char(',')),
                                                        marks.join(QLatin1Char(',')))
                                                   .toStdString());
    // Binds by QVariant type. An invalid variant binds NULL, a double binds a real, and an int,
    // long long or bool binds a 64-bit integer, so true becomes 1. Anything else binds its string
    // form as UTF-8.
    int index = 1;
    for (const auto& field : fields) {
        const QVariant& value = field.second;
        if (!value.isValid())
            insert.bind(index);
        else if (value.typeId() == QMetaType::Double)
            insert.bind(index, value.toDouble());
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
                 value.typeId() == QMetaType::Bool)
            insert.bind(index, static_cast<int64_t>(value.toLongLong()));
        else
            insert.bind(index, value.toString().toStdString());
        ++index;
    }
    insert.exec();
}

// The first column of a statement's rows, as text.
inline QStringList firstColumn(TdmData& data, const QString& sql) {
    QStringList values;
    SQLite::Statement query(data.MainDB.db(), sql.toStdString());
    // Steps through every row, so the result keeps the statement's order.
    while (query.executeStep())
        values << QString::fromUtf8(query.getColumn(0).getText());
    return values;
}

// A ListSort on the named field in ascending order.
inline ListSort ascending(const char* field) {
    return {QString::fromLatin1(field), Qt::AscendingOrder};
}

// A ListSort on the named field in descending order.
inline ListSort descending(const char* field) {
    return {QString::fromLatin1(field), Qt::DescendingOrder};
}
