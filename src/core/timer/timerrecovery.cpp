#include "timerrecovery.h"

#include "core/data/businessobject.h"
#include "core/data/database.h"
#include "core/timer/timesheetrow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace timerrecovery {

namespace {

constexpr int kFormatVersion = 1;
// A real state file is a few hundred bytes plus the notes; anything far larger is not ours.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

const QString kVersion = QStringLiteral("version");
const QString kProjectKey = QStringLiteral("projectKey");
const QString kClientKey = QStringLiteral("clientKey");
const QString kProjectName = QStringLiteral("projectName");
const QString kClientName = QStringLiteral("clientName");
const QString kStart = QStringLiteral("start");
const QString kTotalPause = QStringLiteral("totalPause");
const QString kTotalInterrupt = QStringLiteral("totalInterrupt");
const QString kRate = QStringLiteral("rate");
const QString kBillable = QStringLiteral("billable");
const QString kNotes = QStringLiteral("notes");
const QString kLastKnownRunning = QStringLiteral("lastKnownRunning");

bool readText(const QJsonObject& object, const QString& key, QString& out) {
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

bool readTime(const QJsonObject& object, const QString& key, TDateTime& out) {
    const QJsonValue value = object.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return false;
    out = value.toDouble();
    return true;
}

} // namespace

QString fileName(int slot) {
    return slot <= 0 ? QStringLiteral("timer.recovery") : QStringLiteral("timer.%1.recovery").arg(slot);
}

QString filePath(const QString& dataFolder, int slot) {
    return datafiles::withDelimiter(dataFolder) + fileName(slot);
}

QStringList findFiles(const QString& dataFolder) {
    QDir dir(dataFolder);
    dir.setNameFilters({QStringLiteral("timer.recovery"), QStringLiteral("timer.*.recovery")});
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names = dir.entryList();
    // "timer.recovery" sorts after "timer.1.recovery"; the main page's period comes first.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const bool aMain = a.compare(fileName(0), Qt::CaseInsensitive) == 0;
        const bool bMain = b.compare(fileName(0), Qt::CaseInsensitive) == 0;
        return aMain && !bMain;
    });
    QStringList paths;
    for (const QString& name : names)
        paths << dir.filePath(name);
    return paths;
}

QString write(const QString& path, const TTimerRecoveryState& state) {
    QJsonObject object;
    object.insert(kVersion, kFormatVersion);
    object.insert(kProjectKey, state.ProjectKey);
    object.insert(kClientKey, state.ClientKey);
    object.insert(kProjectName, state.ProjectName);
    object.insert(kClientName, state.ClientName);
    object.insert(kStart, state.StartDateTime);
    object.insert(kTotalPause, state.TotalPause);
    object.insert(kTotalInterrupt, state.TotalInterrupt);
    // As text: a JSON number is a double and would not hold every 64-bit count exactly.
    object.insert(kRate, QString::number(state.Rate.raw()));
    object.insert(kBillable, state.Billable);
    object.insert(kNotes, state.Notes);
    object.insert(kLastKnownRunning, state.LastKnownRunning);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot write \"%1\": %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return QStringLiteral("Cannot write \"%1\": %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
}

ReadResult read(const QString& path) {
    ReadResult result;
    QFile file(path);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    if (file.size() > kMaxFileSize) {
        result.error = QStringLiteral("the file is too large");
        return result;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        result.error = parseError.error != QJsonParseError::NoError
                           ? parseError.errorString()
                           : QStringLiteral("not a saved timer state");
        return result;
    }
    const QJsonObject object = document.object();
    TTimerRecoveryState state;
    QString rateText;
    bool rateOk = false;
    const bool complete =
        object.value(kVersion).toInt() == kFormatVersion && readText(object, kProjectKey, state.ProjectKey) &&
        !state.ProjectKey.isEmpty() && readText(object, kClientKey, state.ClientKey) &&
        readText(object, kProjectName, state.ProjectName) &&
        readText(object, kClientName, state.ClientName) && readTime(object, kStart, state.StartDateTime) &&
        readTime(object, kTotalPause, state.TotalPause) &&
        readTime(object, kTotalInterrupt, state.TotalInterrupt) && readText(object, kRate, rateText) &&
        object.value(kBillable).isBool() && readText(object, kNotes, state.Notes) &&
        readTime(object, kLastKnownRunning, state.LastKnownRunning);
    if (complete)
        state.Rate = Currency::fromRaw(rateText.toLongLong(&rateOk));
    if (!complete || !rateOk || state.Rate.raw() < 0) {
        result.error = QStringLiteral("not a complete saved timer state");
        return result;
    }
    state.Billable = object.value(kBillable).toBool();
    result.state = state;
    return result;
}

QString remove(const QString& path) {
    QFile file(path);
    if (!file.exists() || file.remove())
        return {};
    return QStringLiteral("Cannot remove \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString());
}

QString setAside(const QString& path) {
    const QString target = path + QStringLiteral(".damaged");
    QFile::remove(target);
    if (QFile::rename(path, target))
        return QFileInfo(target).fileName();
    QFile::remove(path);
    return {};
}

TWorkPeriod recoveredPeriod(const TTimerRecoveryState& state) {
    TWorkPeriod period;
    period.StartDateTime = state.StartDateTime;
    period.EndDateTime = state.LastKnownRunning;
    period.TotalPause = state.TotalPause;
    period.TotalInterrupt = state.TotalInterrupt;
    period.TotalDuration = DropMilliseconds(ElapsedWork(period));
    period.TotalAmount = ComputeAmount(period.TotalDuration, state.Rate, state.Billable);
    return period;
}

void writeTimesheet(TdmData& data, const TTimerRecoveryState& state) {
    TTimesheet sheet;
    sheet.TS_CL->Value = state.ClientKey.isEmpty() ? FieldValue::null() : FieldValue::text(state.ClientKey);
    sheet.TS_PR->Value = FieldValue::text(state.ProjectKey);
    WriteTimesheet(data, sheet, recoveredPeriod(state), state.Rate, state.Billable, state.Notes);
}

} // namespace timerrecovery
