#pragma once

// A small list whose cells trip writers up: separators, quotes, line breaks, tabs, characters
// beyond Latin-1 and the basic plane, formula-like text, very long text, empty text and nulls, in
// columns of every field type.
#include "core/lists/rowsource.h"
#include "core/types/datetime.h"

#include <QStringList>
#include <memory>

namespace exportfixture {

inline const QStringList& awkwardTexts() {
    static const QStringList texts{
        QStringLiteral("comma, here"),
        QStringLiteral("quote \"inside\" it"),
        QStringLiteral("tab\there"),
        QStringLiteral("line\nfeed"),
        QStringLiteral("carriage\rreturn"),
        QStringLiteral("both\r\nends"),
        QStringLiteral("Zoë – naïve 日本"),
        QStringLiteral("outside 😀 plane"),
        QString(),
        QStringLiteral("=1+1"),
        QStringLiteral("+2"),
        QStringLiteral("-3"),
        QStringLiteral("@SUM(A1)"),
        QStringLiteral("  lead and trail  "),
        QStringLiteral("semi;colon"),
        QStringLiteral("back\\slash {brace}"),
        QStringLiteral("<b>&amp;</b>"),
        QStringLiteral("http://example.com/a?b=1&c=2"),
        QStringLiteral("someone@example.com"),
        QStringLiteral("_x000D_ literal"),
        QStringLiteral("Very long text: ") +
            QStringLiteral("the work of a day, described at length. ").repeated(80),
    };
    return texts;
}

inline QList<ListColumn> columns() {
    return {
        {QStringLiteral("CL_Name"), QStringLiteral("Name"), FieldType::String, Qt::AlignLeft},
        {QStringLiteral("TS_StartDate"), QStringLiteral("Start Date"), FieldType::Date, Qt::AlignLeft},
        {QStringLiteral("TS_StartTime"), QStringLiteral("Start Time"), FieldType::Time, Qt::AlignLeft},
        {QStringLiteral("TS_TotalDuration"), QStringLiteral("Duration"), FieldType::DateTime, Qt::AlignLeft},
        {QStringLiteral("TS_Rate"), QStringLiteral("Rate"), FieldType::Currency, Qt::AlignRight},
        {QStringLiteral("PR_LevelNo"), QStringLiteral("Level"), FieldType::Integer, Qt::AlignRight},
        {QStringLiteral("TS_Billable"), QStringLiteral("Billable"), FieldType::Boolean, Qt::AlignLeft},
    };
}

// Typed cells of row i: 5 March 2024 plus i days, 14:37:59, 25 h 30 min, 1234.50, i, i even.
inline QList<FieldValue> typedRow(int i, const QString& text) {
    return {FieldValue::text(text),
            FieldValue::dateTime(datetime::encode(2024, 3, 5 + i % 20)),
            FieldValue::dateTime(datetime::encode(1899, 12, 30, 14, 37, 59)),
            FieldValue::dateTime(datetime::hours(25.5)),
            FieldValue::currency(Currency::fromCents(123450)),
            FieldValue::integer(i),
            FieldValue::boolean(i % 2 == 0)};
}

// One row per awkward text (one of them empty), then a row of nulls.
inline std::unique_ptr<MemoryRowSource> awkwardRows() {
    QList<QList<FieldValue>> rows;
    for (int i = 0; i < awkwardTexts().size(); ++i)
        rows << typedRow(i, awkwardTexts().at(i));
    rows << QList<FieldValue>(columns().size(), FieldValue::null());
    return std::make_unique<MemoryRowSource>(columns(), rows);
}

// count plain rows, for tests that need several progress steps.
inline std::unique_ptr<MemoryRowSource> plainRows(int count) {
    QList<QList<FieldValue>> rows;
    for (int i = 0; i < count; ++i)
        rows << typedRow(i, QStringLiteral("Client %1").arg(i));
    return std::make_unique<MemoryRowSource>(columns(), rows);
}

} // namespace exportfixture
