#include "support/storedrows.h"
#include "support/testsupport.h"
#include "core/timer/timerrecovery.h"
#include "core/types/timehelpers.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using datetime::encode;
using datetime::minutes;

namespace {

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

} // namespace

TEST(TimerRecovery, RoundTripsTheState) {
    TempFolder folder;
    const QString path = timerrecovery::filePath(folder.path(), 0);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("timer.recovery"));
    ASSERT_EQ(timerrecovery::write(path, sampleState()), QString());
    const auto result = timerrecovery::read(path);
    ASSERT_TRUE(result.state.has_value()) << result.error.toStdString();
    EXPECT_EQ(*result.state, sampleState());

    EXPECT_EQ(timerrecovery::remove(path), QString());
    EXPECT_FALSE(QFile::exists(path));
    const auto missing = timerrecovery::read(path);
    EXPECT_FALSE(missing.state.has_value());
    EXPECT_TRUE(missing.error.isEmpty()); // no file is not a damaged file
}

TEST(TimerRecovery, RejectsDamagedFiles) {
    TempFolder folder;
    const QString path = timerrecovery::filePath(folder.path(), 0);
    ASSERT_EQ(timerrecovery::write(path, sampleState()), QString());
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
        const auto result = timerrecovery::read(path);
        EXPECT_FALSE(result.state.has_value()) << bytes.toStdString();
        EXPECT_FALSE(result.error.isEmpty()) << bytes.toStdString();
    }
}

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

TEST(TimerRecovery, FindsTheMainPageFirst) {
    TempFolder folder;
    for (int slot : {2, 0, 1})
        ASSERT_EQ(timerrecovery::write(timerrecovery::filePath(folder.path(), slot), sampleState()),
                  QString());
    writeFile(folder.file(QStringLiteral("other.txt")), "x");
    QStringList names;
    for (const QString& path : timerrecovery::findFiles(folder.path()))
        names << QFileInfo(path).fileName();
    EXPECT_EQ(names, (QStringList{"timer.recovery", "timer.1.recovery", "timer.2.recovery"}));
}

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
