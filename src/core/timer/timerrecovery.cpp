/*
 * Keeps a timer's period in JSON recovery files in the data folder and turns a recovered period
 * into a timesheet row. findFiles lists the files with the main one first, and write replaces a
 * file whole. read refuses anything that is not a small, regular, complete and plausible state,
 * throwing HoralynError with the reason. recoveredPeriod prices the period up to its last known
 * running moment, and writeTimesheet saves it with the state's RowKey. rowWritten checks for a
 * TIMESHEET row with that key, so a caller can tell whether a stop already wrote its row.
 */
#include "timerrecovery.h"

#include "core/types/datetimerange.h"

#include "core/data/businessobject.h"
#include "core/data/dataaccess.h"
#include "core/data/database.h"
#include "core/data/datamodule.h"
#include "core/timer/timesheetrow.h"
#include "core/types/error.h"
#include "core/types/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <cmath>

namespace timerrecovery {

namespace {

// read refuses a file with any other version, including one with no version key, which reads as 0.
constexpr int kFormatVersion = 1;
// A real state file is a few hundred bytes plus the notes; anything far larger is not ours.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;
// Far above any hourly rate, yet low enough that the rate times the longest period stays a count
// of ten-thousandths that fits its 64 bits.
constexpr qint64 kMaxRateRaw = 100'000'000'000'000LL;
// The first day a timed period can start on (2000-01-01): earlier values are damage.
constexpr TDateTime kEarliestStart = 36526;

// These keys are the file's field names for both write and read; renaming one makes files already
// written read as incomplete.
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
const QString kInterrupted = QStringLiteral("interrupted");
const QString kInterruptedProject = QStringLiteral("interruptedProject");
const QString kRowKey = QStringLiteral("rowKey");
const QString kStartedWithoutWindow = QStringLiteral("startedWithoutWindow");
const QString kPausedSince = QStringLiteral("pausedSince");

// A missing key or a value of another type gives false and leaves out untouched; in read's chain
// of && the first false stops all later reads.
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

// Fields added after the first files were written: absent reads as the old meaning.
bool readOptionalText(const QJsonObject& object, const QString& key, QString& out) {
    return !object.contains(key) || readText(object, key, out);
}

bool readOptionalTime(const QJsonObject& object, const QString& key, TDateTime& out) {
    return !object.contains(key) || readTime(object, key, out);
}

bool readOptionalBool(const QJsonObject& object, const QString& key, bool& out) {
    if (!object.contains(key))
        return true;
    if (!object.value(key).isBool())
        return false;
    out = object.value(key).toBool();
    return true;
}

// what is untranslated source text, marked at each caller with QT_TRANSLATE_NOOP so it is
// collected for translation, and translated here under that same context; %1 gets the native path
// and %2 the reason.
HoralynError fileError(const char* what, const QString& path, const QString& reason) {
    return HoralynError(
        QCoreApplication::translate("TimerRecovery", what).arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

// Slot 0, or any negative slot, is the main page's "timer.recovery"; slot 3 is "timer.3.recovery".
QString fileName(int slot) {
    return slot <= 0 ? QStringLiteral("timer.recovery") : QStringLiteral("timer.%1.recovery").arg(slot);
}

QString filePath(const QString& dataFolder, int slot) {
    return paths::withDelimiter(dataFolder) + fileName(slot);
}

QStringList findFiles(const QString& dataFolder) {
    QDir dir(dataFolder);
    dir.setNameFilters({QStringLiteral("timer.recovery"), QStringLiteral("timer.*.recovery")});
    // System and Hidden also list special files and, on Unix, broken links that match; read
    // refuses anything that is not a regular file, so these are listed here and refused when read.
    dir.setFilter(QDir::Files | QDir::System | QDir::Hidden);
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

void write(const QString& path, const TTimerRecoveryState& state) {
    // Every field is written, the optional ones included, so a file written here always reads back
    // as complete.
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
    object.insert(kInterrupted, state.Interrupted);
    object.insert(kInterruptedProject, state.InterruptedProjectName);
    object.insert(kRowKey, state.RowKey);
    object.insert(kStartedWithoutWindow, state.StartedWithoutWindow);
    object.insert(kPausedSince, state.PausedSince);

    // QSaveFile writes to a temporary file and commit puts it in place at once, so a failed write
    // leaves the previous file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw fileError(QT_TRANSLATE_NOOP("TimerRecovery", "Cannot write \"%1\": %2"), path,
                        file.errorString());
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!file.commit())
        throw fileError(QT_TRANSLATE_NOOP("TimerRecovery", "Cannot write \"%1\": %2"), path,
                        file.errorString());
}

// Returns the first broken rule, or an empty text when none is broken. The finiteness check comes
// first so that the later comparisons never see a NaN.
QString implausibility(const TTimerRecoveryState& state) {
    const double times[] = {state.StartDateTime, state.LastKnownRunning, state.TotalPause,
                            state.TotalInterrupt};
    if (!std::all_of(std::begin(times), std::end(times), [](double value) { return std::isfinite(value); }))
        return QCoreApplication::translate("TimerRecovery", "a time in it is not a number");
    if (state.StartDateTime < kEarliestStart || !datetime::isValid(state.StartDateTime))
        return QCoreApplication::translate("TimerRecovery", "its start lies outside the possible range");
    if (state.LastKnownRunning < state.StartDateTime)
        return QCoreApplication::translate("TimerRecovery", "it was last running before it started");
    if (!datetime::isValid(state.LastKnownRunning))
        return QCoreApplication::translate("TimerRecovery", "it was last running outside the possible range");
    if (state.LastKnownRunning - state.StartDateTime > kMaxPeriodDays)
        return QCoreApplication::translate("TimerRecovery", "its period is longer than a year");
    if (state.TotalPause < 0 || state.TotalInterrupt < 0)
        return QCoreApplication::translate("TimerRecovery", "a pause or interrupt total is negative");
    // A small tolerance: the totals are sums of minute differences, the span a difference of doubles.
    if (state.TotalPause + state.TotalInterrupt > state.LastKnownRunning - state.StartDateTime + 1e-6)
        return QCoreApplication::translate("TimerRecovery",
                                           "its pause and interrupt totals exceed its period");
    if (state.Rate.raw() < 0 || state.Rate.raw() > kMaxRateRaw)
        return QCoreApplication::translate("TimerRecovery", "its rate lies outside the possible range");
    if (state.ProjectKey.isEmpty())
        return QCoreApplication::translate("TimerRecovery", "it names no project");
    if (state.PausedSince != 0 &&
        (!std::isfinite(state.PausedSince) || state.PausedSince < state.StartDateTime ||
         state.PausedSince - state.StartDateTime > kMaxPeriodDays))
        return QCoreApplication::translate("TimerRecovery", "its pause lies outside its period");
    return {};
}

bool clockWentBack(const TTimerRecoveryState& state, TDateTime now) {
    // True when the period was last seen running more than kClockSlackDays after now, that is,
    // when now lies before a moment already recorded.
    return state.LastKnownRunning > now + kClockSlackDays;
}

std::optional<TTimerRecoveryState> read(const QString& path) {
    const QFileInfo info(path);
    // Only a path that is neither a file nor a link counts as missing; a link whose target is gone
    // counts as present and is refused below.
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    // A device, a pipe or a link to one would be read without end.
    if (!info.isFile() || info.isSymLink())
        throw HoralynError(QCoreApplication::translate("TimerRecovery", "it is not a regular file"));
    if (info.size() > kMaxFileSize)
        throw HoralynError(QCoreApplication::translate("TimerRecovery", "the file is too large"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw HoralynError(file.errorString());
    // Read no more than the limit allows, whatever the file has grown to since.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize)
        throw HoralynError(QCoreApplication::translate("TimerRecovery", "the file is too large"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw HoralynError(parseError.errorString());
    if (!document.isObject())
        throw HoralynError(QCoreApplication::translate("TimerRecovery", "not a saved timer state"));
    const QJsonObject object = document.object();
    TTimerRecoveryState state;
    QString rateText;
    bool rateOk = false;
    // Each required field must be present with the right type. The optional ones may be missing
    // and then keep the defaults of TTimerRecoveryState. billable is only type-checked here and is
    // read after the chain.
    const bool complete =
        object.value(kVersion).toInt() == kFormatVersion && readText(object, kProjectKey, state.ProjectKey) &&
        readText(object, kClientKey, state.ClientKey) && readText(object, kProjectName, state.ProjectName) &&
        readText(object, kClientName, state.ClientName) && readTime(object, kStart, state.StartDateTime) &&
        readTime(object, kTotalPause, state.TotalPause) &&
        readTime(object, kTotalInterrupt, state.TotalInterrupt) && readText(object, kRate, rateText) &&
        object.value(kBillable).isBool() && readText(object, kNotes, state.Notes) &&
        readTime(object, kLastKnownRunning, state.LastKnownRunning) &&
        readOptionalBool(object, kInterrupted, state.Interrupted) &&
        readOptionalText(object, kInterruptedProject, state.InterruptedProjectName) &&
        readOptionalText(object, kRowKey, state.RowKey) &&
        readOptionalBool(object, kStartedWithoutWindow, state.StartedWithoutWindow) &&
        readOptionalTime(object, kPausedSince, state.PausedSince);
    // The rate is stored as the text of a 64-bit count; toLongLong clears rateOk on text such as
    // "12.5" or on a number out of range, and the file is then refused as incomplete.
    if (complete)
        state.Rate = Currency::fromRaw(rateText.toLongLong(&rateOk));
    if (!complete || !rateOk)
        throw HoralynError(QCoreApplication::translate("TimerRecovery", "not a complete saved timer state"));
    state.Billable = object.value(kBillable).toBool();
    // A well-formed file can still hold impossible values; these are refused with the reason
    // implausibility gives.
    const QString reason = implausibility(state);
    if (!reason.isEmpty())
        throw HoralynError(reason);
    return state;
}

void remove(const QString& path) {
    QFile file(path);
    // A file that is already gone counts as removed; only a failing removal of an existing file
    // throws.
    if (!file.exists() || file.remove())
        return;
    throw fileError(QT_TRANSLATE_NOOP("TimerRecovery", "Cannot remove \"%1\": %2"), path, file.errorString());
}

QString setAside(const QString& path) {
    const QString target = path + QStringLiteral(".damaged");
    // An earlier damaged copy is removed first, since QFile::rename does not replace an existing
    // file. If the rename still fails, the damaged file is deleted and an empty name is returned,
    // so either way it is not read again. On success, the file name of the kept copy is returned,
    // not its path.
    QFile::remove(target);
    if (QFile::rename(path, target))
        return QFileInfo(target).fileName();
    QFile::remove(path);
    return {};
}

TWorkPeriod recoveredPeriod(const TTimerRecoveryState& state) {
    TWorkPeriod period;
    period.StartDateTime = state.StartDateTime;
    // The period ends at the last moment known running, not at now. Milliseconds are dropped
    // before pricing, so the amount is computed from the same duration the period carries.
    period.EndDateTime = state.LastKnownRunning;
    period.TotalPause = state.TotalPause;
    period.TotalInterrupt = state.TotalInterrupt;
    period.TotalDuration = DropMilliseconds(ElapsedWork(period));
    period.TotalAmount = ComputeAmount(period.TotalDuration, state.Rate, state.Billable);
    return period;
}

void writeTimesheet(TdmData& data, const TTimerRecoveryState& state, const TWorkPeriod& period) {
    TTimesheet sheet;
    sheet.TS_CL->Value = state.ClientKey.isEmpty() ? FieldValue::null() : FieldValue::text(state.ClientKey);
    sheet.TS_PR->Value = FieldValue::text(state.ProjectKey);
    try {
        WriteTimesheet(data, sheet, period, state.Rate, state.Billable, state.Notes, state.RowKey);
    } catch (const std::exception& error) {
        throw HoralynError(
            QCoreApplication::translate("TimerRecovery",
                                        "The work period on \"%1\" could not be saved in the timesheets: %2")
                .arg(state.ProjectName, QString::fromUtf8(error.what())));
    }
}

void writeTimesheet(TdmData& data, const TTimerRecoveryState& state) {
    writeTimesheet(data, state, recoveredPeriod(state));
}

bool rowWritten(TdmData& data, const TTimerRecoveryState& state) {
    // Without a RowKey no row can be matched, so the answer is false and the database is not read.
    if (state.RowKey.isEmpty())
        return false;
    SQLite::Database& db = dataaccess::connection(data.MainDB);
    return dataaccess::guarded(data.MainDB, dataaccess::Access::Read,
                               {schema::findTable(QStringLiteral("TIMESHEET"))}, [&] {
                                   SQLite::Statement query(db, "SELECT 1 FROM TIMESHEET WHERE TS_PK = ?");
                                   query.bind(1, state.RowKey.toStdString());
                                   return query.executeStep();
                               });
}

} // namespace timerrecovery
