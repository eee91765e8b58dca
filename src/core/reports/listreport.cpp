#include "listreport.h"

#include "core/reports/reportcatalog.h"
#include "core/reports/reporttext.h"

#include <vector>

namespace {

// How many rows are read between two progress calls.
constexpr qint64 kProgressStep = 500;

struct ColumnPlan {
    QString name;
    QString schemaName; // empty when it equals name
    FieldType type;
    bool summed;
    double durationSum = 0;
    qint64 currencySum = 0;
};

std::vector<ColumnPlan> planColumns(const QList<ListColumn>& columns) {
    std::vector<ColumnPlan> plans;
    for (const ListColumn& column : columns) {
        const FieldDef* field = schema::findAnyField(column.fieldName);
        const FieldType type = field ? field->type : column.type;
        QString schemaName = field ? field->qname() : QString();
        if (schemaName == column.fieldName)
            schemaName.clear();
        plans.push_back(
            {column.fieldName, schemaName, type, type == FieldType::Currency || type == FieldType::DateTime});
    }
    return plans;
}

} // namespace

std::optional<ReportInput> listReportInput(RowSource& rows, const QString& title, const UserFormats& formats,
                                           const ReadProgress& progress) {
    std::vector<ColumnPlan> plans = planColumns(rows.columns());
    ReportDataset dataset{QString::fromLatin1(kListDataset), {}};
    if (const qint64 expected = rows.rowCount(); expected > 0)
        dataset.records.reserve(static_cast<size_t>(expected));

    QList<FieldValue> values;
    qint64 read = 0;
    while (rows.next(values)) {
        ReportRecord& record = dataset.records.emplace_back();
        record.fields.reserve(static_cast<qsizetype>(plans.size() * 2));
        for (size_t i = 0; i < plans.size() && i < static_cast<size_t>(values.size()); ++i) {
            ColumnPlan& plan = plans[i];
            const FieldValue& value = values[static_cast<qsizetype>(i)];
            const QString text = reportText(value, plan.type, formats);
            record.set(plan.name, text);
            if (!plan.schemaName.isEmpty())
                record.set(plan.schemaName, text);
            if (plan.summed && !value.isEmpty()) {
                if (plan.type == FieldType::Currency)
                    plan.currencySum += value.asCurrency().raw();
                else
                    plan.durationSum += value.asDateTime();
            }
        }
        ++read;
        if (progress && read % kProgressStep == 0 && !progress(read))
            return std::nullopt;
    }
    if (progress && !progress(read))
        return std::nullopt;

    ReportInput input;
    input.title = title;
    input.variables.insert(QStringLiteral("RecordCount"), QString::number(read));
    for (const ColumnPlan& plan : plans) {
        if (!plan.summed)
            continue;
        const QString total = plan.type == FieldType::Currency
                                  ? formats.formatCurrency(Currency::fromRaw(plan.currencySum))
                                  : durationText(plan.durationSum);
        input.variables.insert(QStringLiteral("Total_") + plan.name, total);
        if (!plan.schemaName.isEmpty())
            input.variables.insert(QStringLiteral("Total_") + plan.schemaName, total);
    }
    input.datasets.push_back(std::move(dataset));
    return input;
}

ReportInput notesReportInput(const QString& clientName, const QString& projectName, const QString& notes) {
    ReportRecord record;
    record.set(QStringLiteral("CL_Name"), clientName);
    record.set(QStringLiteral("PR_Name"), projectName);
    record.set(QStringLiteral("Notes"), notes);
    ReportInput input;
    input.title = QString::fromLatin1(kNotesTitle);
    input.datasets.push_back({QString::fromLatin1(kNotesDataset), {std::move(record)}});
    return input;
}
