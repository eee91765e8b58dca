/*
 * Prepares and renders import plans for the tests: settings are seeded from what a read table
 * suggests, planning runs on the test database with the fixed user formats, and the accepted and
 * refused rows become text lines that tests compare whole. ScopedTimeZone points local time at a
 * given TZ for one scope and afterwards restores or unsets it.
 */
#include "importfixture.h"

#include "core/data/datamodule.h"
#include "core/data/valuetext.h"

#include <ctime>

namespace importfixture {

QString samplePath(const QString& name) {
    return QStringLiteral(HORALYN_IMPORT_SAMPLES "/") + name;
}

ImportSettings suggested(const SourceTable& table, const QString& newClient) {
    ImportSettings settings;
    settings.mapping = table.mapping;
    settings.durationNumbers = table.durationNumbers;
    settings.newClientName = newClient;
    return settings;
}

ImportPlan plan(TdmData& data, const SourceTable& table, const ImportSettings& settings) {
    return planImport(data.MainDB.db(), table, settings, UserFormats::fixed());
}

QStringList describe(const ImportPlan& plan) {
    QStringList lines;
    const auto stamp = [](TDateTime value) {
        return datetime::toQDateTime(value).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    };
    for (const PlannedTimesheet& row : plan.timesheets) {
        QString money;
        ValueText::appendPlainMoney(money, row.rate);
        // Minutes come from the duration in days: 0.0625 × 1440 = 90, rounded to the nearest
        // minute, so an entry of a few seconds shows as 0.
        lines << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8")
                     .arg(row.line)
                     .arg(plan.projectPath(row.project), stamp(row.start), stamp(row.end))
                     .arg(std::llround(row.duration * 1440))
                     .arg(money, row.billable ? QStringLiteral("billable") : QStringLiteral("-"),
                          QString(row.notes).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")));
    }
    return lines;
}

QStringList refusals(const ImportPlan& plan) {
    QStringList lines;
    for (const RefusedRow& row : plan.refused)
        lines << QStringLiteral("%1: %2").arg(row.line).arg(row.reason);
    return lines;
}

// Whether TZ was set is kept apart from its value, so the destructor can tell an unset TZ from an
// empty one.
ScopedTimeZone::ScopedTimeZone(const char* zone)
    : previous_(qgetenv("TZ")), hadPrevious_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    // tzset makes later local-time conversions see the new TZ; the destructor calls it again after
    // restoring.
    tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    if (hadPrevious_)
        qputenv("TZ", previous_);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace importfixture
