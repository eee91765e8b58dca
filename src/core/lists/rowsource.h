#pragma once

#include "core/data/fieldvalue.h"
#include "core/data/schema.h"

#include <QList>
#include <QString>
#include <Qt>

// One column of a list as the user sees it: the result column it shows, its title and how.
struct ListColumn {
    QString fieldName; // result column, e.g. "CL_Name"
    QString title;     // grid title, e.g. "Client Name"
    FieldType type = FieldType::String;
    Qt::Alignment alignment = Qt::AlignLeft;
    // The table the column is read from, so that a joined result reads it unambiguously; empty
    // when the name alone is enough.
    QString tableName{};
};

// Every row of a list's current result, in its current order, read once from first to last.
// Lists hand this to export and printing, so neither needs to know the SQL behind a page.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QList<ListColumn> columns() const = 0;
    // Number of rows, or -1 when it is not known without reading them all.
    virtual qint64 rowCount() const = 0;
    // Reads the next row into values, one per column; false after the last row.
    virtual bool next(QList<FieldValue>& values) = 0;
};

// Rows held in memory: small results and test fixtures.
class MemoryRowSource : public RowSource {
public:
    MemoryRowSource(QList<ListColumn> columns, QList<QList<FieldValue>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}
    QList<ListColumn> columns() const override { return columns_; }
    qint64 rowCount() const override { return rows_.size(); }
    bool next(QList<FieldValue>& values) override {
        if (position_ >= rows_.size())
            return false;
        values = rows_.at(position_++);
        return true;
    }

private:
    QList<ListColumn> columns_;
    QList<QList<FieldValue>> rows_;
    qsizetype position_ = 0;
};
