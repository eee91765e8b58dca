/*
 * Turns the timer's requests, statuses and replies into JSON objects and back, using name tables
 * for verbs and phases so both directions share one spelling, and refuses a request with an
 * unknown verb or a reply whose outcome is out of range. statusOf derives a status and its worked
 * time from a saved period. describe and the two formatters render it for a person at minute
 * precision, and socketName derives the local socket's name from the data folder. Moments travel
 * as "yyyy-MM-dd HH:mm" text and elapsed time as whole minutes, so a status read back loses its
 * seconds.
 */
#include "timercommand.h"

#include "core/timer/workperiod.h"
#include "core/types/datetime.h"
#include "core/types/error.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace timercommand {

namespace {

// The texts of this file, under the catalogue context they share.
struct TimerCommandTexts {
    Q_DECLARE_TR_FUNCTIONS(TimerCommand)
};

} // namespace

namespace {

struct VerbName {
    TimerVerb verb;
    const char* name;
};
// Both toJson and requestFromJson go through this table: a verb without an entry would be written
// with no "verb" key and refused when read back.
constexpr VerbName kVerbs[] = {{TimerVerb::Status, "status"},
                               {TimerVerb::Start, "start"},
                               {TimerVerb::Pause, "pause"},
                               {TimerVerb::Resume, "resume"},
                               {TimerVerb::Stop, "stop"}};

struct PhaseName {
    TimerStatus::Phase phase;
    const char* name;
};
// These names are the values of the status's "state" key; statusFromJson leaves the phase at
// Stopped when the name is not here.
constexpr PhaseName kPhases[] = {
    {TimerStatus::Phase::Stopped, "stopped"},    {TimerStatus::Phase::Running, "running"},
    {TimerStatus::Phase::Paused, "paused"},      {TimerStatus::Phase::Interrupted, "interrupted"},
    {TimerStatus::Phase::LeftOpen, "left-open"}, {TimerStatus::Phase::Unsaved, "unsaved"}};

QString phaseName(TimerStatus::Phase phase) {
    for (const PhaseName& entry : kPhases)
        if (entry.phase == phase)
            return QLatin1String(entry.name);
    return {};
}

HoralynError notOurs() {
    return HoralynError(QCoreApplication::translate(
        "TimerCommand", "The program answered with something that is not a reply."));
}

} // namespace

// Notes are written only when hasNotes is set, so a reader can tell notes not given from notes
// given empty; the project is always written, empty for verbs that need none.
QJsonObject toJson(const TimerRequest& request) {
    QJsonObject object;
    for (const VerbName& entry : kVerbs)
        if (entry.verb == request.verb)
            object.insert(QStringLiteral("verb"), QLatin1String(entry.name));
    object.insert(QStringLiteral("project"), request.project);
    if (request.hasNotes)
        object.insert(QStringLiteral("notes"), request.notes);
    return object;
}

TimerRequest requestFromJson(const QJsonObject& object) {
    TimerRequest request;
    const QString verb = object.value(QStringLiteral("verb")).toString();
    bool known = false;
    for (const VerbName& entry : kVerbs)
        if (verb == QLatin1String(entry.name)) {
            request.verb = entry.verb;
            known = true;
        }
    // Any verb text not in kVerbs ends the request here, including a missing "verb" key, which
    // reads as an empty string.
    if (!known)
        throw HoralynError(
            QCoreApplication::translate("TimerCommand", "Unknown timer command \"%1\".").arg(verb));
    request.project = object.value(QStringLiteral("project")).toString();
    // hasNotes follows the key's presence alone: {"notes": ""} sets it with empty notes, while a
    // missing key leaves notes empty and hasNotes false.
    request.hasNotes = object.contains(QStringLiteral("notes"));
    request.notes = object.value(QStringLiteral("notes")).toString();
    return request;
}

QJsonObject toJson(const TimerStatus& status) {
    QJsonObject object;
    object.insert(QStringLiteral("state"), phaseName(status.phase));
    object.insert(QStringLiteral("running"), status.open());
    // A stopped status carries only its state and running flag; every other key is left out, and
    // statusFromJson then keeps its defaults.
    if (!status.open())
        return object;
    object.insert(QStringLiteral("project"), status.period.ProjectName);
    object.insert(QStringLiteral("client"), status.period.ClientName);
    object.insert(QStringLiteral("path"), status.path);
    object.insert(QStringLiteral("projectKey"), status.period.ProjectKey);
    object.insert(QStringLiteral("since"), formatMoment(status.period.StartDateTime));
    // Elapsed is in days and is sent as rounded minutes: 0.0451 days is 64.944 minutes and goes
    // out as 65.
    object.insert(QStringLiteral("elapsedMinutes"),
                  static_cast<qint64>(std::llround(status.elapsed * 24 * 60)));
    object.insert(QStringLiteral("elapsed"), formatDuration(status.elapsed));
    // A PausedSince of zero means not paused, so the key is then left out.
    if (status.period.PausedSince != 0)
        object.insert(QStringLiteral("pausedSince"), formatMoment(status.period.PausedSince));
    object.insert(QStringLiteral("notes"), status.period.Notes);
    object.insert(QStringLiteral("inProgram"), status.inProgram);
    return object;
}

namespace {

// The inverse of toJson(TimerStatus): an unknown or missing state stays Stopped, and a missing or
// unparsable moment leaves that field at the default of TTimerRecoveryState, since only a valid
// QDateTime is converted.
TimerStatus statusFromJson(const QJsonObject& object) {
    TimerStatus status;
    const QString phase = object.value(QStringLiteral("state")).toString();
    for (const PhaseName& entry : kPhases)
        if (phase == QLatin1String(entry.name))
            status.phase = entry.phase;
    status.period.ProjectName = object.value(QStringLiteral("project")).toString();
    status.period.ClientName = object.value(QStringLiteral("client")).toString();
    status.period.ProjectKey = object.value(QStringLiteral("projectKey")).toString();
    status.path = object.value(QStringLiteral("path")).toString();
    const QDateTime since = QDateTime::fromString(object.value(QStringLiteral("since")).toString(),
                                                  QStringLiteral("yyyy-MM-dd HH:mm"));
    if (since.isValid())
        status.period.StartDateTime = datetime::fromQDateTime(since);
    const QDateTime paused = QDateTime::fromString(object.value(QStringLiteral("pausedSince")).toString(),
                                                   QStringLiteral("yyyy-MM-dd HH:mm"));
    if (paused.isValid())
        status.period.PausedSince = datetime::fromQDateTime(paused);
    // Minutes back to days, so a round trip keeps whole minutes only: 65 becomes 65/1440 days.
    status.elapsed = object.value(QStringLiteral("elapsedMinutes")).toDouble() / (24 * 60);
    status.period.Notes = object.value(QStringLiteral("notes")).toString();
    status.inProgram = object.value(QStringLiteral("inProgram")).toBool();
    return status;
}

} // namespace

QJsonObject toJson(const TimerReply& reply) {
    QJsonObject object;
    object.insert(QStringLiteral("outcome"), static_cast<int>(reply.outcome));
    object.insert(QStringLiteral("message"), reply.message);
    object.insert(QStringLiteral("candidates"), QJsonArray::fromStringList(reply.candidates));
    object.insert(QStringLiteral("status"), toJson(reply.status));
    return object;
}

TimerReply replyFromJson(const QJsonObject& object) {
    const QJsonValue outcome = object.value(QStringLiteral("outcome"));
    const int code = outcome.toInt(-1);
    // toInt(-1) gives -1 for a value that is not a whole number, so a string, a fraction or a
    // missing outcome all throw notOurs, as does a code past Failed.
    if (!outcome.isDouble() || code < 0 || code > static_cast<int>(TimerOutcome::Failed))
        throw notOurs();
    TimerReply reply;
    reply.outcome = static_cast<TimerOutcome>(code);
    reply.message = object.value(QStringLiteral("message")).toString();
    for (const QJsonValue& candidate : object.value(QStringLiteral("candidates")).toArray())
        reply.candidates << candidate.toString();
    reply.status = statusFromJson(object.value(QStringLiteral("status")).toObject());
    return reply;
}

// The end of the measured span is chosen by case: the pause moment when paused, the last moment
// known running for a period left open, and otherwise now raised to the start, so a clock behind
// the start gives a zero span rather than a negative one. The span and the pause and interrupt
// totals then go to ElapsedWork.
TimerStatus statusOf(const TTimerRecoveryState& period, TimerStatus::Phase phase, const QString& path,
                     TDateTime now) {
    TimerStatus status;
    status.phase = phase;
    status.period = period;
    status.path = path;
    TWorkPeriod work;
    work.StartDateTime = period.StartDateTime;
    work.EndDateTime = period.PausedSince != 0                 ? period.PausedSince
                       : phase == TimerStatus::Phase::LeftOpen ? period.LastKnownRunning
                                                               : std::max(now, period.StartDateTime);
    work.TotalPause = period.TotalPause;
    work.TotalInterrupt = period.TotalInterrupt;
    status.elapsed = ElapsedWork(work);
    return status;
}

QString describe(const TimerStatus& status) {
    if (!status.open())
        return TimerCommandTexts::tr("Not running.");
    QString text;
    switch (status.phase) {
    case TimerStatus::Phase::Running:
        text = TimerCommandTexts::tr("Running: %1");
        break;
    case TimerStatus::Phase::Paused:
        text = TimerCommandTexts::tr("Paused: %1");
        break;
    case TimerStatus::Phase::Interrupted:
        text = TimerCommandTexts::tr("Interrupted: %1");
        break;
    case TimerStatus::Phase::LeftOpen:
        text = TimerCommandTexts::tr("Left open when the program ended: %1");
        break;
    case TimerStatus::Phase::Unsaved:
        text = TimerCommandTexts::tr("Stopped but not saved: %1");
        break;
    // Stopped never gets here, as open() returned above; text would stay empty.
    case TimerStatus::Phase::Stopped:
        break;
    }
    text = text.arg(status.path.isEmpty() ? status.period.ProjectName : status.path);
    text +=
        QLatin1Char('\n') + TimerCommandTexts::tr("Since: %1").arg(formatMoment(status.period.StartDateTime));
    text += QLatin1Char('\n') + TimerCommandTexts::tr("Elapsed: %1").arg(formatDuration(status.elapsed));
    if (status.period.PausedSince != 0)
        text += QLatin1Char('\n') +
                TimerCommandTexts::tr("Paused since: %1").arg(formatMoment(status.period.PausedSince));
    if (!status.period.Notes.isEmpty())
        text += QLatin1Char('\n') + TimerCommandTexts::tr("Notes: %1").arg(status.period.Notes);
    return text;
}

QString formatMoment(TDateTime value) {
    return datetime::toQDateTime(value).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Rounds to whole minutes and puts any sign before the hours: 65 minutes is "1:05", -65 is
// "-1:05", and 0.4 minutes rounds to "0:00".
QString formatDuration(TDateTime duration) {
    const qint64 minutes = std::llround(duration * 24 * 60);
    const qint64 whole = minutes < 0 ? -minutes : minutes;
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 60)
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// The folder's canonical path is hashed so that different spellings of one folder give one name.
// For a folder that does not exist, canonicalFilePath is empty and the cleaned absolute path is
// hashed instead. Only the first 24 of the SHA-256's 64 hex digits are kept.
QString socketName(const QString& dataFolder) {
    QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QDir(dataFolder).absolutePath());
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    // Under the user's id: another user's program on a shared folder is not this user's timer.
    return QStringLiteral("horalyn-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash.left(24)));
}

} // namespace timercommand
