// The options dialog's record: the two backup keys, the ranges, the typed rounding and saving.
#include "core/settings/globaloptions.h"
#include "core/settings/optionsdata.h"
#include "support/testsupport.h"

#include <QDir>
#include <gtest/gtest.h>
#include <ostream>

using datetime::encode;

namespace {

// Fixture that holds a TempFolder used as the program folder; the settings under test read and
// write their ini file inside it, so tests see no file left by another test.
class OptionDataTest : public ::testing::Test {
protected:
    TempFolder program;
    // The ini path the settings are expected to use in that folder; tests write it by hand to feed
    // the reader, or read it back to check what was saved.
    QString ini() const { return program.file(QStringLiteral("horalyn.ini")); }
    // The whole ini file as UTF-8 text, so tests can search it for key=value lines.
    QString iniText() const { return QString::fromUtf8(readFile(ini())); }
};

} // namespace

// With no file the backup keys default to off and 30; the hand-written file then shows that key
// names match regardless of case, that 2 reads as on, and that the interval accepts the
// hexadecimal form 0x0F as 15.
TEST_F(OptionDataTest, BackupKeysAreReadFromTheTimerSectionWithTheirDefaults) {
    {
        // The inner scope ends this first settings object before the file is written, so the
        // second object below reads only what is then on disk.
        const TGlobalOptions options(program.path());
        EXPECT_FALSE(options.PeriodicBackup);
        EXPECT_EQ(options.BackupInterval, 30);
    }
    writeFile(ini(), "[timer]\r\nperiodic backup=2\r\nBACKUP INTERVAL=0x0F\r\n");
    const TGlobalOptions options(program.path());
    EXPECT_TRUE(options.PeriodicBackup);
    EXPECT_EQ(options.BackupInterval, 15);
}

// Every field is moved off its default and saved, then three views must agree: the same settings
// object, a fresh one read from disk, and the raw ini text.
TEST_F(OptionDataTest, SaveWritesEveryKeyAndTheSettingsTakeTheRecord) {
    TGlobalOptions options(program.path());
    OptionData record = OptionData::fromSettings(options);
    record.ConfirmExit = true;
    record.RefreshRate = 12;
    record.Rounding = 6;
    record.AutoStop = false;
    // A time of day only: the date part is 30/12/1899, which is how the Cutoff Time line checked
    // below is written.
    record.CutOffTime = encode(1899, 12, 30, 17, 30);
    record.AutoStopOnExit = false;
    record.AutoBackup = true;
    record.PeriodicBackup = true;
    record.BackupInterval = 45;
    // SaveOptions must also update the settings object itself, since the next check reads options
    // without reloading it.
    SaveOptions(options, record);

    EXPECT_EQ(OptionData::fromSettings(options), record);
    const TGlobalOptions reread(program.path());
    EXPECT_EQ(OptionData::fromSettings(reread), record);
    const QString text = iniText();
    // Backup Location and Data Location are checked only for presence, their values depending on
    // the folder; "Auto Stop=0" cannot match "Auto Stop On Exit=0" because of the '=' right after
    // the name.
    for (const char* key :
         {"Backup Location=", "Data Location=", "Refresh Rate=12", "Cutoff Time=30/12/1899 17:30:00",
          "Confirm Exit=1", "Rounding=6", "Auto Stop On Exit=0", "Auto Stop=0", "Auto Backup=1",
          "Periodic Backup=1", "Backup Interval=45"})
        EXPECT_TRUE(text.contains(QLatin1String(key))) << key << "\n" << text.toStdString();
}

// With a folder at the ini path the write must fail with an exception, and the two fields changed
// in the record must still be false in the settings afterwards, so a failed save does not update
// the object.
TEST_F(OptionDataTest, FailedWriteKeepsTheSettingsAsTheyWere) {
    // A folder where the ini file should be: it cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(ini()));
    TGlobalOptions options(program.path());
    OptionData record = OptionData::fromSettings(options);
    record.ConfirmExit = true;
    record.PeriodicBackup = true;
    EXPECT_THROW(SaveOptions(options, record), std::exception);
    EXPECT_FALSE(options.ConfirmExit);
    EXPECT_FALSE(options.PeriodicBackup);
}

// Each row holds the values put into the settings and the values the dialog record is expected to
// show.
struct RangeCase {
    const char* name;
    int refreshRate, backupInterval, rounding;
    int shownRefreshRate, shownBackupInterval, shownRounding;
};

// gtest calls PrintTo to describe a parameter in failure output; printing only the name keeps
// those messages short.
void PrintTo(const RangeCase& test, std::ostream* out) {
    *out << test.name;
}

class OptionRanges : public ::testing::TestWithParam<RangeCase> {};

// A hand-edited file may hold counts the dialog cannot show; it shows the nearest it can.
TEST_P(OptionRanges, SettingsOutsideTheDialogsRangesAreBroughtIntoThem) {
    // A parameterized test has no fixture members, so it makes its own folder.
    TempFolder program;
    TGlobalOptions options(program.path());
    options.RefreshRate = GetParam().refreshRate;
    options.BackupInterval = GetParam().backupInterval;
    options.Rounding = GetParam().rounding;
    // fromSettings clamps as the cases show: refresh rate and backup interval to 1..60, rounding
    // to 0..1440, so 0 becomes 1, 1, 0 and 100, 500, 5000 become 60, 60, 1440.
    const OptionData record = OptionData::fromSettings(options);
    EXPECT_EQ(record.RefreshRate, GetParam().shownRefreshRate);
    EXPECT_EQ(record.BackupInterval, GetParam().shownBackupInterval);
    EXPECT_EQ(record.Rounding, GetParam().shownRounding);
    // The clamped record must then pass validation, so the clamping and ValidateOptionData agree
    // on the ranges.
    EXPECT_TRUE(ValidateOptionData(record).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Counts, OptionRanges,
                         ::testing::Values(RangeCase{"InRange", 5, 30, 15, 5, 30, 15},
                                           RangeCase{"Zero", 0, 0, 0, 1, 1, 0},
                                           RangeCase{"TooLarge", 100, 500, 5000, 60, 60, 1440},
                                           RangeCase{"Negative", -3, -1, -5, 1, 1, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

struct RoundingCase {
    const char* name;
    const char* text;
    std::optional<int> minutes;
};

void PrintTo(const RoundingCase& test, std::ostream* out) {
    *out << test.name;
}

class RoundingText : public ::testing::TestWithParam<RoundingCase> {};

// ParseRounding takes decimal whole numbers from 0 to 1440 with surrounding blanks trimmed; words,
// fractions, a minus sign, empty text, hexadecimal and numbers too large for an int give nullopt.
TEST_P(RoundingText, OnlyWholeMinutesFromZeroToADayAreTaken) {
    EXPECT_EQ(ParseRounding(QString::fromUtf8(GetParam().text)), GetParam().minutes);
}

INSTANTIATE_TEST_SUITE_P(Entries, RoundingText,
                         ::testing::Values(RoundingCase{"Offered", "15", 15},
                                           RoundingCase{"Blanks", " 6 ", 6}, RoundingCase{"Zero", "0", 0},
                                           RoundingCase{"Day", "1440", 1440},
                                           RoundingCase{"Words", "ten", std::nullopt},
                                           RoundingCase{"Fraction", "7.5", std::nullopt},
                                           RoundingCase{"Negative", "-5", std::nullopt},
                                           RoundingCase{"Empty", "", std::nullopt},
                                           RoundingCase{"OverADay", "1441", std::nullopt},
                                           RoundingCase{"Hexadecimal", "0x0A", std::nullopt},
                                           RoundingCase{"Huge", "99999999999", std::nullopt}),
                         [](const auto& test) { return std::string(test.param.name); });

// A default record must be valid; each field is then set just outside its range (61, -1, 0), and
// the returned message must name that field.
TEST(OptionDataValidation, EachFieldOutsideItsRangeIsNamed) {
    const OptionData good;
    EXPECT_TRUE(ValidateOptionData(good).isEmpty());
    OptionData record = good;
    record.RefreshRate = 61;
    EXPECT_TRUE(ValidateOptionData(record).contains(QStringLiteral("refresh interval")));
    record = good;
    record.Rounding = -1;
    EXPECT_TRUE(ValidateOptionData(record).contains(QStringLiteral("rounding")));
    record = good;
    record.BackupInterval = 0;
    EXPECT_TRUE(ValidateOptionData(record).contains(QStringLiteral("backup interval")));
}

// 0.75 of a day is 18:00, so it equals fromTime(18:00), while one second later is unequal: the
// comparison resolves finer than a second.
TEST(OptionDataEquality, CutoffComparesToTheMillisecond) {
    OptionData a, b;
    a.CutOffTime = 0.75;
    b.CutOffTime = datetime::fromTime(QTime(18, 0));
    EXPECT_EQ(a, b);
    b.CutOffTime = datetime::fromTime(QTime(18, 0, 1));
    EXPECT_FALSE(a == b);
}
