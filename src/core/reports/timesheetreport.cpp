/*
 * Builds the input of the custom timesheet report from the data module's project and timesheet
 * queries, and checks the report form's start date and client. After the queries are re-opened for
 * the choice, each project row gets a nested timesheet dataset and its group totals, and the group
 * totals add up to the grand totals. Every column becomes report text through one ValueText, its
 * type taken from the schema or from the value. The projects are sorted by name only after all
 * totals are taken.
 */
#include "timesheetreport.h"

#include "core/data/datamodule.h"
#include "core/data/valuetext.h"
#include "core/reports/reportcatalog.h"

#include <QCollator>
#include <QCoreApplication>
#include <algorithm>

namespace {

// The field type of a result column, from the schema by its name; from the value when the schema
// has no such field.
FieldType reportFieldType(const QString& columnName, const FieldValue& value) {
    if (const FieldDef* field = schema::findAnyField(columnName))
        return field->type;
    if (value.isCurrency())
        return FieldType::Currency;
    if (value.isBoolean())
        return FieldType::Boolean;
    if (value.isInteger())
        return FieldType::Integer;
    if (value.isDateTime())
        return FieldType::DateTime;
    return FieldType::String;
}

// Each column of the current row is set under its own name, in the query's column order; the query
// is not moved.
ReportRecord readRow(const TQuery& query, const ValueText& text) {
    ReportRecord record;
    const int count = query.fieldCount();
    record.fields.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = query.fieldName(i);
        const FieldValue value = query.field(i);
        record.set(name, text.text(value, reportFieldType(name, value)));
    }
    return record;
}

// Running sums over timesheet rows: the duration in days as a double, money as the currency's raw
// integer so the sum stays exact, and the row count.
struct Totals {
    double duration = 0;
    qint64 amount = 0;
    qint64 count = 0;

    void add(const TQuery& timesheets) {
        duration += timesheets.fieldByName(QStringLiteral("TS_TotalDuration")).asDateTime();
        amount += timesheets.fieldByName(QStringLiteral("TS_TotalAmount")).asCurrency().raw();
        ++count;
    }
};

} // namespace

ReportInput customTimesheetReportInput(TdmData& data, const CustomTimesheetChoice& choice,
                                       const UserFormats& formats) {
    data.OpenTimesheetReport(choice.clientKey, choice.projectKey, choice.startDate, choice.endDate,
                             choice.billable);
    TQuery& projects = data.ProjectData;
    TQuery& timesheets = data.TimesheetData;

    const ValueText text(formats, valuetext::kReport);
    // Wraps a sum in a FieldValue so the totals print in the same format as the rows' DateTime and
    // Currency columns.
    const auto durationText = [&](double days) {
        return text.text(FieldValue::dateTime(days), FieldType::DateTime);
    };
    const auto moneyText = [&](qint64 raw) {
        return text.text(FieldValue::currency(Currency::fromRaw(raw)), FieldType::Currency);
    };

    ReportDataset projectSet{QString::fromLatin1(kProjectDataset), {}};
    Totals grand;
    for (; !projects.Eof(); projects.Next()) {
        ReportRecord project = readRow(projects, text);
        ReportDataset timesheetSet{QString::fromLatin1(kTimesheetDataset), {}};
        Totals group;
        for (; !timesheets.Eof(); timesheets.Next()) {
            timesheetSet.records.push_back(readRow(timesheets, text));
            group.add(timesheets);
        }
        // The group totals sit on the project row itself, so a template reads them inside the
        // project section; a project with no timesheets gets a count of 0 and zero sums.
        project.set(QStringLiteral("GroupDuration"), durationText(group.duration));
        project.set(QStringLiteral("GroupAmount"), moneyText(group.amount));
        project.set(QStringLiteral("GroupCount"), QString::number(group.count));
        project.details.push_back(std::move(timesheetSet));
        projectSet.records.push_back(std::move(project));
        // The grand totals are summed from the group sums, not from the rows again.
        grand.duration += group.duration;
        grand.amount += group.amount;
        grand.count += group.count;
    }

    // The query leaves the projects in storage order; a client reads them by name.
    QCollator collator(formats.locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so projects whose names compare equal under the case-insensitive collator, such as
    // "Web" and "web", keep the order the query gave them.
    std::stable_sort(projectSet.records.begin(), projectSet.records.end(),
                     [&](const ReportRecord& a, const ReportRecord& b) {
                         return collator.compare(a.value(QStringLiteral("PR_Name")),
                                                 b.value(QStringLiteral("PR_Name"))) < 0;
                     });

    ReportInput input;
    input.title = QCoreApplication::translate("Reports", kCustomTimesheetTitle);
    input.variables.insert(QStringLiteral("StartDate"), formats.formatDate(choice.startDate));
    input.variables.insert(QStringLiteral("EndDate"), formats.formatDate(choice.endDate));
    input.variables.insert(QStringLiteral("BillingText"),
                           choice.billable ? QCoreApplication::translate("Reports", "Billable")
                                           : QCoreApplication::translate("Reports", "Non-billable"));
    input.variables.insert(QStringLiteral("TotalDuration"), durationText(grand.duration));
    input.variables.insert(QStringLiteral("TotalAmount"), moneyText(grand.amount));
    input.variables.insert(QStringLiteral("TimesheetCount"), QString::number(grand.count));
    // From the client itself: a client without projects still has its name on its report.
    input.variables.insert(QStringLiteral("CL_Name"), data.GetClientName(choice.clientKey));
    input.datasets.push_back(std::move(projectSet));
    return input;
}

std::optional<QString> checkReportStartDate(std::optional<TDateTime> startDate,
                                            std::optional<TDateTime> endDate, TDateTime now) {
    // Only the first broken rule is reported: a missing date, then a date after now, then a date
    // after the end date, checked only when there is one. Equal dates pass, since the comparisons
    // are strict.
    if (!startDate)
        return QCoreApplication::translate("Reports", "Beginning Start Date must be specified.");
    if (*startDate > now)
        return QCoreApplication::translate("Reports", "Beginning Start Date cannot be in the future.");
    if (endDate && *startDate > *endDate)
        return QCoreApplication::translate(
            "Reports", "Beginning Start Date cannot be later than the Ending Start Date.");
    return std::nullopt;
}

std::optional<QString> checkReportClient(const QString& clientName) {
    // Only emptiness is checked: a name of blanks alone is not empty and passes.
    if (clientName.isEmpty())
        return QCoreApplication::translate("Reports", "Client Name must be specified.");
    return std::nullopt;
}
