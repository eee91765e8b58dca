/*
 * Turns a RowSource's rows into report records and totals. The constructor plans each column once,
 * read() pulls batches of rows into a dataset and updates the money and duration sums as it goes,
 * and variables() formats those sums afterwards. listReportInput drives the reader in batches of
 * kProgressStep rows and asks the progress callback between batches whether to go on.
 * notesReportInput builds the fixed one-row notes dataset.
 */
#include "listreport.h"

#include "core/reports/reportcatalog.h"

#include <QCoreApplication>

namespace {

// How many rows are read between two progress calls.
constexpr qint64 kProgressStep = 500;

} // namespace

// A column the schema knows takes the schema's type and spelling; an unknown column keeps its own
// type and gets no second name. Only Currency and DateTime columns are summed.
ListReportReader::ListReportReader(RowSource& rows, const UserFormats& formats)
    : rows_(rows), text_(formats, valuetext::kReport) {
    for (const ListColumn& column : rows_.columns()) {
        const FieldDef* field = schema::findAnyField(column.fieldName);
        const FieldType type = field ? field->type : column.type;
        QString schemaName = field ? field->qname() : QString();
        // Equal spellings would store the same field twice under one name, so the second name is
        // dropped.
        if (schemaName == column.fieldName)
            schemaName.clear();
        plans_.push_back(
            {column.fieldName, schemaName, type, type == FieldType::Currency || type == FieldType::DateTime});
    }
}

qint64 ListReportReader::read(ReportDataset& dataset, qint64 maxRows) {
    qint64 count = 0;
    // Once next() has returned false, atEnd_ stays set, so any later call appends nothing and
    // returns 0.
    while (count < maxRows && !atEnd_) {
        if (!rows_.next(values_)) {
            atEnd_ = true;
            break;
        }
        ReportRecord& record = dataset.records.emplace_back();
        // At most two entries per column: its name and its schema spelling.
        record.fields.reserve(static_cast<qsizetype>(plans_.size() * 2));
        // Only the shorter of the plans and the row's values is walked, so a row with fewer values
        // than columns leaves the remaining fields unset.
        for (size_t i = 0; i < plans_.size() && i < static_cast<size_t>(values_.size()); ++i) {
            ColumnPlan& plan = plans_[i];
            const FieldValue& value = values_[static_cast<qsizetype>(i)];
            const QString text = text_.text(value, plan.type);
            record.set(plan.name, text);
            if (!plan.schemaName.isEmpty())
                record.set(plan.schemaName, text);
            // Empty values add nothing. A Currency sum is kept in Currency's raw integer units and
            // a DateTime sum as a plain double.
            if (plan.summed && !value.isEmpty()) {
                if (plan.type == FieldType::Currency)
                    plan.currencySum += value.asCurrency().raw();
                else
                    plan.durationSum += value.asDateTime();
            }
        }
        ++count;
        ++rowsRead_;
    }
    return count;
}

QStringList ListReportReader::fieldNames() const {
    QStringList names;
    for (const ColumnPlan& plan : plans_) {
        names << plan.name;
        if (!plan.schemaName.isEmpty())
            names << plan.schemaName;
    }
    return names;
}

// Totals go through the same ValueText as the cells, so a total reads like its column; a summed
// column whose values were all empty totals zero.
QHash<QString, QString> ListReportReader::variables() const {
    QHash<QString, QString> variables;
    variables.insert(QStringLiteral("RecordCount"), QString::number(rowsRead_));
    for (const ColumnPlan& plan : plans_) {
        if (!plan.summed)
            continue;
        const QString total =
            plan.type == FieldType::Currency
                ? text_.text(FieldValue::currency(Currency::fromRaw(plan.currencySum)), plan.type)
                : text_.text(FieldValue::dateTime(plan.durationSum), plan.type);
        variables.insert(QStringLiteral("Total_") + plan.name, total);
        if (!plan.schemaName.isEmpty())
            variables.insert(QStringLiteral("Total_") + plan.schemaName, total);
    }
    return variables;
}

std::optional<ReportInput> listReportInput(RowSource& rows, const QString& title, const UserFormats& formats,
                                           const ReadProgress& progress) {
    ListReportReader reader(rows, formats);
    ReportDataset dataset{QString::fromLatin1(kListDataset), {}};
    // The reservation is made only when the source reports a positive count; zero or a negative
    // count skips it.
    if (const qint64 expected = rows.rowCount(); expected > 0)
        dataset.records.reserve(static_cast<size_t>(expected));
    // The loop ends when a batch appends nothing. Progress is asked between batches only while
    // rows remain, and the call after the loop reports the full count: 1200 rows give calls at
    // 500, 1000 and 1200.
    while (reader.read(dataset, kProgressStep) > 0) {
        if (progress && !reader.atEnd() && !progress(reader.rowsRead()))
            return std::nullopt;
    }
    if (progress && !progress(reader.rowsRead()))
        return std::nullopt;

    ReportInput input;
    input.title = title;
    input.variables = reader.variables();
    input.datasets.push_back(std::move(dataset));
    return input;
}

ReportInput notesReportInput(const QString& clientName, const QString& projectName, const QString& notes) {
    ReportRecord record;
    record.set(QStringLiteral("CL_Name"), clientName);
    record.set(QStringLiteral("PR_Name"), projectName);
    record.set(QStringLiteral("Notes"), notes);
    ReportInput input;
    // The title is translated here at run time from the marked text kNotesTitle.
    input.title = QCoreApplication::translate("Reports", kNotesTitle);
    input.datasets.push_back({QString::fromLatin1(kNotesDataset), {std::move(record)}});
    return input;
}
