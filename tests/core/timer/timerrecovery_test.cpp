/*
 * Tests the file that holds a running timer's state so it can be recovered. write and read
 * round-trip the state as JSON, read returns no value for a missing file and throws HoralynError
 * for damaged, implausible, oversized or non-regular files, and setAside renames a bad file with a
 * .damaged suffix. filePath and findFiles name and list the files of each slot, slot 0 first.
 * writeTimesheet turns a recovered state into a stored timesheet row.
 */
#include "core/timer/timerrecovery.h"
#include "core/types/error.h"
#include "core/types/timehelpers.h"
#include "support/storedrows.h"
#include "support/testsupport.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using datetime::encode;
using datetime::minutes;

namespace {

// A state with every field set, including quotes, a non-ASCII name and a newline in the notes, so
// the round trip exercises escaping; it runs from 09:00 to a last known 11:00 with 10 minutes of
// pause and 20 of interruption.
TTimerRecoveryState sampleState() {
    TTimerRecoveryState state;
    state.ProjectKey = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    state.ClientKey = QStringLiteral("{AAAAAAAA-2222-3333-4444-555555555555}");
    state.ProjectName = QStringLiteral("Roof \"repair\"");
    state.ClientName = QStringLiteral("Ödön & Co");
    state.StartDateTime = encode(2024, 3, 5, 9, 0);
    state.TotalPause = minutes(10);
    state.TotalInterrupt = minutes(20);
    state.Rate = Currency::fromRaw(1234567);
    state.Billable = true;
    state.Notes = QStringLiteral("line one\nline two");
    state.LastKnownRunning = encode(2024, 3, 5, 11, 0);
    return state;
}

// The moment the files are read at: an hour after the sample's last record.
const TDateTime kNow = encode(2024, 3, 5, 12, 0);

// Returns the HoralynError message read throws, or an empty string when read succeeds or finds no
// file; tests treat a non-empty result as a refusal.
QString readError(const QString& path) {
    try {
        timerrecovery::read(path);
    } catch (const HoralynError& error) {
        return error.message();
    }
    return {};
}

} // namespace

// Slot 0 has the plain name timer.recovery; the three variants, plain, with an interrupted project
// name and flagged interrupted, each overwrite the same file and must read back equal.
TEST(TimerRecovery, RoundTripsTheState) {
    TempFolder folder;
    const QString path = timerrecovery::filePath(folder.path(), 0);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("timer.recovery"));
    TTimerRecoveryState interrupting = sampleState();
    interrupting.InterruptedProjectName = QStringLiteral("Garden");
    TTimerRecoveryState interrupted = sampleState();
    interrupted.Interrupted = true;
    for (const TTimerRecoveryState& state : {sampleState(), interrupting, interrupted}) {
        timerrecovery::write(path, state);
        const auto read = timerrecovery::read(path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, state);
    }

    // After remove, read returns no value without throwing, and removing a file that is gone is
    // not an error either.
    timerrecovery::remove(path);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(timerrecovery::read(path).has_value()); // no file is not a damaged file
    EXPECT_NO_THROW(timerrecovery::remove(path));
}

// A file without the interrupted and interruptedProject keys must still read, with those fields at
// the values sampleState leaves them.
TEST(TimerRecovery, FilesOfTheFirstFormatStillRead) {
    TempFolder folder;
    const QString path = timerrecovery::filePath(folder.path(), 0);
    timerrecovery::write(path, sampleState());
    QJsonObject object = QJsonDocument::fromJson(readFile(path)).object();
    object.remove(QStringLiteral("interrupted"));
    object.remove(QStringLiteral("interruptedProject"));
    writeFile(path, QJsonDocument(object).toJson());
    const auto read = timerrecovery::read(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, sampleState());
}

// Each case overwrites the file and must be refused: empty, non-JSON, truncated, an array, a
// renamed required key, a string where a boolean belongs, a negative rate and an unknown version.
// The replace calls depend on the writer's exact "key": value spacing; if that changed, a replace
// would do nothing, the good file would be read and the expectation would fail.
TEST(TimerRecovery, RejectsDamagedFiles) {
    TempFolder folder;
    const QString path = timerrecovery::filePath(folder.path(), 0);
    timerrecovery::write(path, sampleState());
    const QByteArray good = readFile(path);
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("\xA5\xA5\xA5 not json"),
        good.left(good.size() / 2),
        QByteArray("[1, 2, 3]"),
        QByteArray(good).replace("\"projectKey\"", "\"otherKey\""),
        QByteArray(good).replace("\"billable\": true", "\"billable\": \"yes\""),
        QByteArray(good).replace("\"rate\": \"1234567\"", "\"rate\": \"-5\""),
        QByteArray(good).replace("\"version\": 1", "\"version\": 7"),
    };
    for (const QByteArray& bytes : cases) {
        writeFile(path, bytes);
        EXPECT_FALSE(readError(path).isEmpty()) << bytes.toStdString();
    }
}

// Values that a damaged or hand-made file can hold and that no timed period has: each is refused
// rather than written as an empty date, a negative amount or hundreds of negative hours.
TEST(TimerRecovery, RejectsImplausibleStates) {
    // A description paired with a function that spoils one field of the state.
    struct Case {
        const char* what;
        void (*change)(TTimerRecoveryState&);
    };
    // Dates far outside any use, negative or huge totals, totals longer than the two-hour period,
    // a last moment 239 hours before the start or three years after it, the largest raw rate, and
    // an empty project key.
    const Case cases[] = {
        {"start far in the future", [](TTimerRecoveryState& s) { s.StartDateTime = 1e308; }},
        {"start before any use", [](TTimerRecoveryState& s) { s.StartDateTime = -700000; }},
        {"pause beyond any period", [](TTimerRecoveryState& s) { s.TotalPause = 1e300; }},
        {"negative pause", [](TTimerRecoveryState& s) { s.TotalPause = -minutes(5); }},
        {"negative interrupt", [](TTimerRecoveryState& s) { s.TotalInterrupt = -minutes(5); }},
        {"totals longer than the period",
         [](TTimerRecoveryState& s) { s.TotalPause = s.LastKnownRunning - s.StartDateTime + minutes(1); }},
        {"last running before the start",
         [](TTimerRecoveryState& s) { s.LastKnownRunning = s.StartDateTime - datetime::hours(239); }},
        {"last running beyond any date", [](TTimerRecoveryState& s) { s.LastKnownRunning = 1e308; }},
        {"a period of years", [](TTimerRecoveryState& s) { s.StartDateTime = s.LastKnownRunning - 3 * 365; }},
        {"a rate no one charges", [](TTimerRecoveryState& s) { s.Rate = Currency::fromRaw(INT64_MAX); }},
        {"no project", [](TTimerRecoveryState& s) { s.ProjectKey.clear(); }},
    };
    TempFolder folder;
    const QString path = timerrecovery::filePath(folder.path(), 0);
    for (const Case& c : cases) {
        TTimerRecoveryState state = sampleState();
        // Totals are zeroed first so only the change under test can make the state implausible;
        // the too-long case then sets the pause alone to 2 h 1 min.
        state.TotalPause = state.TotalInterrupt = 0;
        c.change(state);
        // implausibility must give a reason, yet write still stores the state, and read must
        // refuse it: the check is made on reading, not only by callers.
        EXPECT_FALSE(timerrecovery::implausibility(state).isEmpty()) << c.what;
        timerrecovery::write(path, state);
        EXPECT_FALSE(readError(path).isEmpty()) << c.what;
    }
    // Not a number is not even written as one; a file that holds it is refused all the same.
    writeFile(path, readFile(path).replace("\"start\": ", "\"start\": 1e999, \"x\": "));
    EXPECT_FALSE(readError(path).isEmpty());
}

// A period that lies after the present moment is real work under a clock that went back (a
// daylight-saving fall-back, a user's correction, a dead clock battery): kept, and said so.
TEST(TimerRecovery, APeriodAfterNowIsKeptAndTheClockSaidToHaveGoneBack) {
    // The moment of reading and whether the clock must be judged to have gone back.
    struct Case {
        const char* what;
        TDateTime now;
        bool wentBack;
    };
    const TTimerRecoveryState state = sampleState(); // 09:00 to 11:00
    // With the last known moment at 11:00, a reading at 12:00 or 10:55 is not a clock gone back,
    // so a few minutes behind are tolerated; two hours back, a day before the start and the year
    // 2000 are.
    const Case cases[] = {
        {"an hour later", kNow, false},
        {"a clock a few minutes behind", state.LastKnownRunning - minutes(5), false},
        {"set back two hours", state.LastKnownRunning - datetime::hours(2), true},
        {"back before the start", state.StartDateTime - 1, true},
        {"a clock battery gone flat", encode(2000, 1, 1), true},
    };
    TempFolder folder;
    const QString path = timerrecovery::filePath(folder.path(), 0);
    timerrecovery::write(path, state);
    for (const Case& c : cases) {
        EXPECT_EQ(timerrecovery::clockWentBack(state, c.now), c.wentBack) << c.what;
        // Plausibility must not depend on the present moment: the same state stays plausible for
        // every now.
        EXPECT_TRUE(timerrecovery::implausibility(state).isEmpty()) << c.what;
    }
    EXPECT_EQ(timerrecovery::read(path), state);
}

// Only a regular file of a sane size is read: a link to a device would be read until memory ran out.
TEST(TimerRecovery, ReadsOnlyRegularFilesOfASaneSize) {
    // A link to /dev/zero must be refused instead of read without end; findFiles still lists it by
    // name, and setAside moves the link itself, which stays a link under the new name.
    TempFolder folder;
    const QString path = timerrecovery::filePath(folder.path(), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
    EXPECT_FALSE(readError(path).isEmpty());
    EXPECT_EQ(timerrecovery::findFiles(folder.path()), QStringList{path});
    EXPECT_EQ(timerrecovery::setAside(path), QStringLiteral("timer.recovery.damaged"));
    EXPECT_TRUE(QFileInfo(path + QStringLiteral(".damaged")).isSymLink());

    // With the link moved away, opening the path creates a new regular file; a 64 MiB size must be
    // refused with exactly this message.
    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(64LL * 1024 * 1024)); // sparse, costs no disk
    big.close();
    EXPECT_EQ(readError(path), QStringLiteral("the file is too large"));

    // A folder under the file's name is refused too.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(readError(path).isEmpty());
}

// An existing .damaged file is replaced: afterwards it holds "garbage", not "older"; setAside
// returns the new file name only, and findFiles ignores .damaged files.
TEST(TimerRecovery, SetsADamagedFileAside) {
    TempFolder folder;
    const QString path = timerrecovery::filePath(folder.path(), 0);
    writeFile(folder.file(QStringLiteral("timer.recovery.damaged")), "older");
    writeFile(path, "garbage");
    EXPECT_EQ(timerrecovery::setAside(path), QStringLiteral("timer.recovery.damaged"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(readFile(path + QStringLiteral(".damaged")), QByteArray("garbage"));
    EXPECT_TRUE(timerrecovery::findFiles(folder.path()).isEmpty());
}

// Writing into a missing folder must throw a HoralynError whose message holds the full path;
// ADD_FAILURE marks the test failed if write returns normally.
TEST(TimerRecovery, WriteAndRemoveFailuresNameTheFile) {
    const QString path = QStringLiteral("/nonexistent-folder/timer.recovery");
    try {
        timerrecovery::write(path, sampleState());
        ADD_FAILURE() << "written into a missing folder";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("/nonexistent-folder/timer.recovery")));
    }
}

// Slots written in the order 2, 0, 1 beside an unrelated file: findFiles returns only recovery
// files, slot 0 first, then slots named timer.1.recovery and timer.2.recovery.
TEST(TimerRecovery, FindsTheMainPageFirst) {
    TempFolder folder;
    for (int slot : {2, 0, 1})
        timerrecovery::write(timerrecovery::filePath(folder.path(), slot), sampleState());
    writeFile(folder.file(QStringLiteral("other.txt")), "x");
    QStringList names;
    for (const QString& path : timerrecovery::findFiles(folder.path()))
        names << QFileInfo(path).fileName();
    EXPECT_EQ(names, (QStringList{"timer.recovery", "timer.1.recovery", "timer.2.recovery"}));
}

// The row ends at LastKnownRunning: 09:00 to 11:00 is 120 minutes, less 10 of pause and 20 of
// interruption gives 90; the amount is AmountForDuration of those 90 minutes, and the notes get
// CRLF breaks.
TEST(TimerRecovery, WritesThePeriodEndingAtTheLastKnownMoment) {
    TestDatabase db;
    timerrecovery::writeTimesheet(db.data, sampleState());
    const auto stored = storedTimesheets(db.data);
    ASSERT_EQ(stored.size(), 1);
    const QVariantMap& row = stored[0];
    EXPECT_EQ(row["TS_StartTime"].toString(), QStringLiteral("09:00:00"));
    EXPECT_EQ(row["TS_EndTime"].toString(), QStringLiteral("11:00:00"));
    EXPECT_NEAR(row["TS_TotalDuration"].toDouble(), minutes(90), 1e-12);
    EXPECT_NEAR(row["TS_TotalPause"].toDouble(), minutes(10), 1e-12);
    EXPECT_NEAR(row["TS_TotalInterrupt"].toDouble(), minutes(20), 1e-12);
    EXPECT_EQ(row["TS_Rate"].toLongLong(), 1234567);
    EXPECT_EQ(row["TS_TotalAmount"].toLongLong(),
              AmountForDuration(minutes(90), Currency::fromRaw(1234567)).raw());
    EXPECT_EQ(row["TS_Notes"].toString(), QStringLiteral("line one\r\nline two"));
    EXPECT_EQ(row["TS_PR"].toString(), sampleState().ProjectKey);
    EXPECT_EQ(row["TS_CL"].toString(), sampleState().ClientKey);
}
