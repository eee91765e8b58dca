#pragma once

#include "core/data/datamodule.h"

#include <QList>
#include <QVariantMap>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

// Rows of a table as stored, column name to stored value (a null column is an invalid QVariant),
// in the order the key of the ORDER BY clause gives. For checking what was really written.
inline QList<QVariantMap> storedRows(TdmData& data, const QString& table, const QString& orderBy) {
    QList<QVariantMap> result;
    SQLite::Statement query(data.MainDB.db(),
                            QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, orderBy).toStdString());
    while (query.executeStep()) {
        QVariantMap row;
        for (int i = 0; i < query.getColumnCount(); ++i) {
            const SQLite::Column column = query.getColumn(i);
            QVariant value;
            if (column.isInteger())
                value = static_cast<qlonglong>(column.getInt64());
            else if (column.isFloat())
                value = column.getDouble();
            else if (column.isText())
                value = QString::fromUtf8(column.getText());
            row.insert(QString::fromUtf8(query.getColumnName(i)), value);
        }
        result << row;
    }
    return result;
}

// The timesheet rows in the order they were started.
inline QList<QVariantMap> storedTimesheets(TdmData& data) {
    return storedRows(data, QStringLiteral("TIMESHEET"), QStringLiteral("TS_STARTDATE, TS_STARTTIME, rowid"));
}
