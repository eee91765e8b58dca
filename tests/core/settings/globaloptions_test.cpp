// The settings object and its ini file.
#include "core/settings/globaloptions.h"
#include "core/settings/inifile.h"
#include "core/types/clock.h"
#include "core/types/error.h"
#include "core/types/userformats.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using datetime::encode;

namespace {

// Each test gets its own TempFolder as the program folder. Its path() is compared with
// ApplicationFolder directly, so it carries the trailing separator, and file names are appended to
// it as they stand.
class GlobalOptionsTest : public ::testing::Test {
protected:
    TempFolder program;

    // The ini file the options object uses when no other path is given, as the IniFileName checks
    // show.
    QString ini() const { return program.file(QStringLiteral("horalyn.ini")); }
    void writeIni(const QByteArray& text) { writeFile(ini(), text); }
    QString iniText() const { return QString::fromUtf8(readFile(ini())); }
};

// Formats with the month first and a 12-hour clock. A cutoff written under the fixture's default
// formats as "30/12/1899 17:30:00" has no month 30 under these formats, so it cannot be read back.
UserFormats american() {
    UserFormats formats;
    formats.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    formats.shortDate = QStringLiteral("M/d/yyyy");
    formats.longTime = QStringLiteral("h:mm:ss AP");
    return formats;
}

// The values an options object holds when nothing usable was read. CutOffTime 0.75 is three
// quarters of a day, 18:00, which is how the written file shows it. Both folders sit directly
// under ApplicationFolder.
void expectDefaults(const TGlobalOptions& options) {
    EXPECT_EQ(options.RefreshRate, 5);
    EXPECT_EQ(options.CutOffTime, 0.75);
    EXPECT_FALSE(options.ConfirmExit);
    EXPECT_EQ(options.Rounding, 0);
    EXPECT_TRUE(options.AutoStopOnExit);
    EXPECT_TRUE(options.AutoStop);
    EXPECT_FALSE(options.AutoBackup);
    EXPECT_EQ(options.DataLocation, options.ApplicationFolder + QStringLiteral("Data/"));
    EXPECT_EQ(options.BackupLocation, options.ApplicationFolder + QStringLiteral("Backup/"));
}

// The bytes of a file, read with the owner's rights whatever its permissions.
QByteArray readFileAsRoot(const QString& path) {
    // Owner read is added only for the read and the old permissions are put back at once. Reading
    // the "before" and "after" bytes therefore leaves the file's mode as the test case set it.
    const QFile::Permissions old = QFile::permissions(path);
    QFile::setPermissions(path, old | QFileDevice::ReadOwner);
    const QByteArray bytes = readFile(path);
    QFile::setPermissions(path, old);
    return bytes;
}

} // namespace

// Construction without an ini file fills in the defaults and creates Data and Backup. Reports only
// gets a name; no folder is created for it.
TEST_F(GlobalOptionsTest, NoIniFileRunsOnTheDefaultsAndCreatesTheDefaultFolders) {
    const TGlobalOptions options(program.path());
    EXPECT_EQ(options.ApplicationFolder, program.path());
    EXPECT_EQ(options.IniFileName, ini());
    EXPECT_EQ(options.ReportsFolder, program.path() + QStringLiteral("reports/"));
    expectDefaults(options);
    EXPECT_TRUE(QFileInfo(program.file(QStringLiteral("Backup"))).isDir());
    EXPECT_TRUE(QFileInfo(program.file(QStringLiteral("Data"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("reports"))));
    // Reading creates no ini file.
    EXPECT_FALSE(QFileInfo::exists(ini()));
    // Here DataFolder() gives the same text as the default DataLocation, because that folder now
    // exists.
    EXPECT_EQ(options.DataFolder(), program.path() + QStringLiteral("Data/"));
}

TEST_F(GlobalOptionsTest, ProgramFolderWithoutTrailingDelimiter) {
    QString folder = program.path();
    // Removes the trailing separator. The constructor must add it back, or ApplicationFolder and
    // the ini path built from it would not match.
    folder.chop(1);
    const TGlobalOptions options(folder);
    EXPECT_EQ(options.ApplicationFolder, program.path());
    EXPECT_EQ(options.IniFileName, ini());
    expectDefaults(options);
}

// Folder lookup ignores letter case. Folders already on disk as "data" and "BACKUP" are adopted
// with their own spelling, and no second "Data" or "Backup" is made beside them.
TEST_F(GlobalOptionsTest, ExistingFoldersInAnotherCaseAreUsedNotDuplicated) {
    ASSERT_TRUE(QDir().mkpath(program.file(QStringLiteral("data"))));
    ASSERT_TRUE(QDir().mkpath(program.file(QStringLiteral("BACKUP"))));
    const TGlobalOptions options(program.path());
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("Data"))));
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("Backup"))));
    // The folders named are the ones that exist.
    EXPECT_TRUE(QFileInfo(options.DataFolder()).isDir()) << options.DataFolder().toStdString();
    EXPECT_TRUE(QFileInfo(options.DataLocation).isDir()) << options.DataLocation.toStdString();
    EXPECT_TRUE(QFileInfo(options.BackupLocation).isDir()) << options.BackupLocation.toStdString();
    EXPECT_EQ(options.DataLocation, program.path() + QStringLiteral("data/"));
    EXPECT_EQ(options.BackupLocation, program.path() + QStringLiteral("BACKUP/"));
}

// The two stop flags are read separately: with only "Auto Stop On Exit" set to 0, Auto Stop keeps
// its default of true.
TEST_F(GlobalOptionsTest, AutoStopOnExitZeroWithoutAutoStop) {
    writeIni("[TIMER]\r\nAuto Stop On Exit=0\r\n");
    const TGlobalOptions options(program.path());
    EXPECT_FALSE(options.AutoStopOnExit);
    EXPECT_TRUE(options.AutoStop);
}

// Each text is tried as both an int key with default 5 and one with default 0, so a rejected value
// shows up as that key's default. Examples: " 7 " is trimmed to 7. "12abc" and "1.5" have trailing
// text and are rejected. "99999999999" is beyond the int range and rejected. "0x" has no digits
// and is rejected.
TEST_F(GlobalOptionsTest, IntegersInDecimalOrHexadecimal) {
    // The value read, or nothing when the default applies.
    const std::vector<std::pair<QByteArray, std::optional<int>>> cases{
        {"0x0A", 10}, {"0X0a", 10}, {"0x", {}}, {"0X", {}},    {"12", 12},
        {"-3", -3},   {"abc", {}},  {"", {}},   {"12abc", {}}, {"99999999999", {}},
        {"0x1g", {}}, {"1.5", {}},  {" 7 ", 7}, {"0", 0},      {"0x7FFFFFFF", 2147483647},
        {"0x10", 16}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        // One file carries both keys, so a single read checks the same text against two different
        // defaults.
        writeIni("[TIMER]\r\nRefresh Rate=" + text + "\r\nRounding=" + text + "\r\n");
        const TGlobalOptions options(program.path());
        EXPECT_EQ(options.RefreshRate, expected.value_or(5));
        EXPECT_EQ(options.Rounding, expected.value_or(0));
    }
}

// A boolean is an integer: any nonzero value is true and 0 is false. Text that is not an integer,
// such as "yes" or "true", falls back to the default, which is false for both keys here.
TEST_F(GlobalOptionsTest, BooleansReadAsIntegers) {
    const std::vector<std::pair<QByteArray, bool>> cases{
        {"2", true},    {"1", true},     {"0", false}, {"-1", true},   {"0x1", true},
        {"yes", false}, {"true", false}, {"", false},  {"0x0", false}, {"0x", false}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        writeIni("[TIMER]\r\nConfirm Exit=" + text + "\r\nAuto Backup=" + text + "\r\n");
        const TGlobalOptions options(program.path());
        EXPECT_EQ(options.ConfirmExit, expected);
        EXPECT_EQ(options.AutoBackup, expected);
    }
    // An unreadable value gives the default, which for Auto Stop is true.
    writeIni("[TIMER]\r\nAuto Stop=yes\r\nAuto Stop On Exit=\r\n");
    const TGlobalOptions options(program.path());
    EXPECT_TRUE(options.AutoStop);
    EXPECT_TRUE(options.AutoStopOnExit);
}

TEST_F(GlobalOptionsTest, DeletedDataFolderFallsBackAndIsWrittenBack) {
    const QString configured = program.file(QStringLiteral("Elsewhere/"));
    ASSERT_TRUE(QDir().mkpath(configured));
    writeIni(("[DATA]\r\nData Location=" + configured + "\r\n").toUtf8());
    {
        // Scoped so the first object is gone before its folder is removed. The second construction
        // must then find the folder missing on its own.
        const TGlobalOptions options(program.path());
        EXPECT_EQ(options.DataLocation, configured);
        EXPECT_EQ(options.DataFolder(), configured);
    }
    ASSERT_TRUE(QDir(configured).removeRecursively());
    TGlobalOptions options(program.path());
    // The configured folder no longer exists, so DataLocation falls back to the default Data/
    // under the program folder.
    EXPECT_EQ(options.DataLocation, program.path() + QStringLiteral("Data/"));
    EXPECT_EQ(options.DataFolder(), program.path() + QStringLiteral("Data/"));
    EXPECT_FALSE(QFileInfo::exists(configured)); // never created
    // The fallback is written back, so the ini file no longer names the deleted folder.
    options.WriteSettings();
    IniFile file(ini());
    EXPECT_EQ(file.readString(QStringLiteral("DATA"), QStringLiteral("Data Location"), {}),
              program.path() + QStringLiteral("Data/"));
}

// A configured folder read without a trailing separator gets one. Data Location exists and gains
// "/". Backup Location names a folder that is absent, and it is kept and given a separator, as the
// comment below says.
TEST_F(GlobalOptionsTest, ConfiguredFoldersGetATrailingDelimiter) {
    const QString data = program.file(QStringLiteral("MyData"));
    ASSERT_TRUE(QDir().mkpath(data));
    writeIni(("[DATA]\r\nData Location=" + data +
              "\r\nBackup Location=" + program.file(QStringLiteral("NoSuch")) + "\r\n")
                 .toUtf8());
    const TGlobalOptions options(program.path());
    EXPECT_EQ(options.DataLocation, data + QLatin1Char('/'));
    // A configured backup folder that does not exist is used as configured and not created.
    EXPECT_EQ(options.BackupLocation, program.file(QStringLiteral("NoSuch/")));
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("NoSuch"))));
}

// Keys present with empty values count as unset and give the default folders.
TEST_F(GlobalOptionsTest, EmptyFolderNamesReadAsTheDefaults) {
    writeIni("[DATA]\r\nBackup Location=\r\nData Location=\r\n");
    const TGlobalOptions options(program.path());
    EXPECT_EQ(options.BackupLocation, program.path() + QStringLiteral("Backup/"));
    EXPECT_EQ(options.DataLocation, program.path() + QStringLiteral("Data/"));
}

// A configured path that differs from the disk only in letter case is resolved to the folder as it
// exists, "Horalyn/" rather than "HORALYN".
TEST_F(GlobalOptionsTest, DataLocationInAnotherCaseFindsTheFolder) {
    ASSERT_TRUE(QDir().mkpath(program.file(QStringLiteral("Shared/Horalyn"))));
    writeIni(("[DATA]\r\nData Location=" + program.file(QStringLiteral("Shared/HORALYN")) + "\r\n").toUtf8());
    const TGlobalOptions options(program.path());
    EXPECT_EQ(options.DataFolder(), program.file(QStringLiteral("Shared/Horalyn/")));
    EXPECT_TRUE(QFileInfo(options.DataLocation).isDir()) << options.DataLocation.toStdString();
}

// The cutoff is written as day 0 with its time in the current user formats. A value with no date
// part shows as 30/12/1899, as the midnight case with CutOffTime 0 confirms.
TEST_F(GlobalOptionsTest, CutoffTimeInTheUsersFormats) {
    {
        TGlobalOptions options(program.path());
        options.CutOffTime = encode(1899, 12, 30, 17, 30);
        options.WriteSettings();
    }
    EXPECT_TRUE(iniText().contains(QStringLiteral("Cutoff Time=30/12/1899 17:30:00")))
        << iniText().toStdString();
    // Reading the written text gives back the exact value that was stored.
    EXPECT_EQ(TGlobalOptions(program.path()).CutOffTime, encode(1899, 12, 30, 17, 30));

    // The default is written as 30 December 1899 at 6 pm.
    {
        TGlobalOptions options(program.path());
        options.CutOffTime = 0.75;
        options.WriteSettings();
    }
    EXPECT_TRUE(iniText().contains(QStringLiteral("Cutoff Time=30/12/1899 18:00:00")))
        << iniText().toStdString();

    // Midnight is written as the date alone and read back as midnight.
    {
        TGlobalOptions options(program.path());
        options.CutOffTime = 0;
        options.WriteSettings();
    }
    // The trailing "\r\n" in the match proves nothing, not even a time of 00:00:00, follows the
    // date.
    EXPECT_TRUE(iniText().contains(QStringLiteral("Cutoff Time=30/12/1899\r\n"))) << iniText().toStdString();
    EXPECT_EQ(TGlobalOptions(program.path()).CutOffTime, 0.0);
}

// The file is written under the default formats, then read with american() installed. "30/12/1899
// 17:30:00" cannot be parsed there, so CutOffTime falls back to 0.75, which is 18:00.
TEST_F(GlobalOptionsTest, CutoffTimeWrittenUnderAnotherLocaleFallsBackTo1800) {
    {
        TGlobalOptions options(program.path());
        options.CutOffTime = encode(1899, 12, 30, 17, 30);
        options.WriteSettings();
    }
    const ScopedUserFormats installed(american());
    const TGlobalOptions options(program.path());
    EXPECT_EQ(options.CutOffTime, 0.75);
    // An empty value, plain text, an hour of 25 and a time of 99:00 each give the 0.75 default.
    for (const QByteArray& text : QList<QByteArray>{"", "garbage", "25:00", "30/12/1899 99:00:00"}) {
        SCOPED_TRACE(text.toStdString());
        writeIni("[TIMER]\r\nCutoff Time=" + text + "\r\n");
        EXPECT_EQ(TGlobalOptions(program.path()).CutOffTime, 0.75);
    }
}

// Section and key names match without regard to letter case, both when reading and when replacing
// keys on write.
TEST_F(GlobalOptionsTest, SectionsAndKeysWithoutRegardToCase) {
    const QString data = program.file(QStringLiteral("CaseData/"));
    ASSERT_TRUE(QDir().mkpath(data));
    writeIni(
        ("[timer]\r\nrefresh rate=7\r\nCONFIRM EXIT=1\r\n[Data]\r\ndata location=" + data + "\r\n").toUtf8());
    TGlobalOptions options(program.path());
    EXPECT_EQ(options.RefreshRate, 7);
    EXPECT_TRUE(options.ConfirmExit);
    EXPECT_EQ(options.DataLocation, data);
    // Writing replaces the existing keys instead of adding a second section or key.
    options.RefreshRate = 9;
    options.WriteSettings();
    const QString text = iniText();
    // "efresh" matches the key whatever the case of its first letter. A count of 1 means the write
    // changed the existing "refresh rate" line in place.
    EXPECT_EQ(text.count(QStringLiteral("efresh"), Qt::CaseInsensitive), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("[timer]"), Qt::CaseInsensitive), 1) << text.toStdString();
    EXPECT_EQ(TGlobalOptions(program.path()).RefreshRate, 9);
}

TEST_F(GlobalOptionsTest, WrittenFileHasTheDocumentedSectionsAndKeys) {
    TGlobalOptions options(program.path());
    options.WriteSettings();
    const QString text = iniText();
    for (const QString& line :
         {QStringLiteral("[DATA]"),
          QStringLiteral("Backup Location=") + program.path() + QStringLiteral("Backup/"),
          QStringLiteral("Data Location=") + program.path() + QStringLiteral("Data/"),
          QStringLiteral("[TIMER]"), QStringLiteral("Refresh Rate=5"),
          QStringLiteral("Cutoff Time=30/12/1899 18:00:00"), QStringLiteral("Confirm Exit=0"),
          QStringLiteral("Rounding=0"), QStringLiteral("Auto Stop On Exit=1"), QStringLiteral("Auto Stop=1"),
          QStringLiteral("Auto Backup=0")})
        EXPECT_TRUE(text.contains(line + QStringLiteral("\r\n"))) << line.toStdString() << "\n"
                                                                  << text.toStdString();
    // Text files have CR LF line ends; no bare LF.
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
}

// Every setting is written with a value other than its default and read back, including a backup
// path with non-ASCII characters.
TEST_F(GlobalOptionsTest, WrittenValuesReadBackTheSame) {
    const QString data = program.file(QStringLiteral("Chosen Data/"));
    ASSERT_TRUE(QDir().mkpath(data));
    {
        TGlobalOptions options(program.path());
        options.RefreshRate = 15;
        options.ConfirmExit = true;
        options.Rounding = 6;
        options.CutOffTime = encode(1899, 12, 30, 16, 45, 30);
        options.AutoStopOnExit = false;
        options.AutoStop = false;
        options.AutoBackup = true;
        options.DataLocation = data;
        options.BackupLocation = program.file(QStringLiteral("Bäckup ü/"));
        options.WriteSettings();
    }
    const TGlobalOptions back(program.path());
    EXPECT_EQ(back.RefreshRate, 15);
    EXPECT_TRUE(back.ConfirmExit);
    EXPECT_EQ(back.Rounding, 6);
    EXPECT_EQ(back.CutOffTime, encode(1899, 12, 30, 16, 45, 30));
    EXPECT_FALSE(back.AutoStopOnExit);
    EXPECT_FALSE(back.AutoStop);
    EXPECT_TRUE(back.AutoBackup);
    EXPECT_EQ(back.DataLocation, data);
    EXPECT_EQ(back.BackupLocation, program.file(QStringLiteral("Bäckup ü/")));

    // Writing keeps the window sections.
    back.WriteFormPosition(QStringLiteral("MainForm"), FormBounds{10, 20, 300, 400});
    TGlobalOptions again(program.path());
    again.WriteSettings();
    const FormBounds bounds = again.ReadFormPosition(QStringLiteral("MainForm"), FormBounds{});
    EXPECT_EQ(bounds.top, 10);
    EXPECT_EQ(bounds.left, 20);
    EXPECT_EQ(bounds.height, 300);
    EXPECT_EQ(bounds.width, 400);
}

// ReadSettings uses the fields' current values as defaults. Keys missing from the file (Refresh
// Rate, Auto Backup) keep what was assigned, and only Rounding is replaced.
TEST_F(GlobalOptionsTest, ReadSettingsDefaultsToTheCurrentValues) {
    writeIni("[TIMER]\r\nRounding=10\r\n");
    TGlobalOptions options(program.path());
    options.RefreshRate = 11;
    options.AutoBackup = true;
    options.ReadSettings();
    EXPECT_EQ(options.RefreshRate, 11);
    EXPECT_TRUE(options.AutoBackup);
    EXPECT_EQ(options.Rounding, 10);
    // SetDefaults resets the settings but leaves IniFileName as it was.
    options.SetDefaults();
    EXPECT_EQ(options.RefreshRate, 5);
    EXPECT_FALSE(options.AutoBackup);
    EXPECT_EQ(options.IniFileName, ini());
}

// A 3000-character value is cut to 2047 characters when read. The options object then adds the
// separator.
TEST_F(GlobalOptionsTest, LongStringsAreTruncatedTo2047Characters) {
    const QString longFolder = program.path() + QString(3000, QLatin1Char('b'));
    writeIni(("[DATA]\r\nBackup Location=" + longFolder + "\r\n").toUtf8());
    const TGlobalOptions options(program.path());
    EXPECT_EQ(options.BackupLocation, longFolder.left(2047) + QLatin1Char('/'));
    IniFile file(ini());
    // IniFile itself applies the limit on reading. The file was not rewritten, yet the value read
    // is 2047 characters long.
    EXPECT_EQ(file.readString(QStringLiteral("DATA"), QStringLiteral("Backup Location"), {}).size(), 2047);
    // Exactly 2047 characters come back whole.
    const QString exact(2047, QChar(0x00E9));
    IniFile writer(ini());
    writer.writeString(QStringLiteral("X"), QStringLiteral("Y"), exact);
    writer.save();
    EXPECT_EQ(IniFile(ini()).readString(QStringLiteral("X"), QStringLiteral("Y"), {}), exact);
}

TEST_F(GlobalOptionsTest, GarbageIniGivesTheDefaults) {
    // Fills 5000 bytes with a fixed pattern. 131 is odd, so i * 131 + 7 takes every byte value
    // once in each run of 256; for example, i = 0 gives 7 and i = 1 gives 138. The bytes therefore
    // include NULs, and this content takes the NUL branch below.
    QByteArray garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += static_cast<char>((i * 131 + 7) % 256);
    for (const QByteArray& content :
         {garbage, QByteArray("\0\0\0[TIMER]\0Refresh Rate=9", 25),
          QByteArray("[TIMER\r\nRefresh Rate=9\r\n"), QByteArray("Refresh Rate=9\r\n"),
          QByteArray("\xEF\xBB\xBF"), QByteArray("[]\r\n=\r\n==\r\n[TIMER]\r\n=5\r\n"),
          QByteArray(100000, '[')}) {
        // The content may be binary, so the trace shows its first 20 bytes in hex.
        SCOPED_TRACE(content.left(20).toHex().toStdString());
        writeIni(content);
        TGlobalOptions options(program.path());
        // Each case must give the defaults. Examples: an unclosed "[TIMER" header, a key before
        // any section, a lone byte order mark, empty names, and 100000 '[' characters.
        expectDefaults(options);
        // A non-default value makes the later read-back prove that the write really landed.
        options.RefreshRate = 3;
        if (content.contains('\0')) {
            // Read only up to the NUL byte: never saved over, or what follows it would be lost.
            EXPECT_FALSE(options.SettingsReadProblem().isEmpty());
            EXPECT_THROW(options.WriteSettings(), HoralynError);
            EXPECT_EQ(readFile(ini()), content);
            continue;
        }
        // Read to its end, however odd: writing over it works and reads back.
        EXPECT_TRUE(options.SettingsReadProblem().isEmpty());
        options.WriteSettings();
        EXPECT_EQ(TGlobalOptions(program.path()).RefreshRate, 3);
    }
}

// An ini file that exists but cannot be read whole is never replaced: not by the settings, not by
// a window's placement. The program runs on the defaults meanwhile.
TEST_F(GlobalOptionsTest, IniNotReadWholeIsKeptAsItIs) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // The explicit length keeps the bytes after the NUL, including a [MainForm] section that a
    // write must not lose.
    const QByteArray withNul("[TIMER]\r\nRefresh Rate=9\r\n\0\r\n[MainForm]\r\nTop=10\r\n", 46);
    const Case cases[] = {
        {"a NUL byte in the middle", [&] { writeIni(withNul); }},
        {"a folder in its place", [&] { QDir().mkpath(ini()); }},
        {"unreadable",
         [&] {
             writeIni("[TIMER]\r\nRefresh Rate=9\r\n");
             QFile::setPermissions(ini(), QFileDevice::WriteOwner);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case. Read and write are restored so the file can be removed. rmdir
        // removes a directory left where the ini file should be.
        QFile::setPermissions(ini(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(ini());
        QDir().rmdir(ini());
        c.make();
        // The expected bytes are taken with owner rights, because the "unreadable" case has
        // removed read permission.
        const QByteArray before = QFileInfo(ini()).isFile() ? readFileAsRoot(ini()) : QByteArray();
        const PermissionChecksEnforced enforced;
        if (QLatin1String(c.what) == QLatin1String("unreadable") && QFile(ini()).open(QIODevice::ReadOnly))
            continue; // permissions are not enforced here
        TGlobalOptions options(program.path());
        EXPECT_FALSE(options.SettingsReadProblem().isEmpty());
        expectDefaults(options);
        // Not inside the try: placing a window must not throw here. Like WriteSettings, it must
        // also leave the file's bytes unchanged, which the final comparison checks.
        options.WriteFormPosition(QStringLiteral("MainForm"), FormBounds{1, 2, 3, 4});
        try {
            options.WriteSettings();
            ADD_FAILURE() << "saved over a file not read whole";
        } catch (const HoralynError& error) {
            // The error message includes the ini path.
            EXPECT_TRUE(error.message().contains(ini())) << error.message().toStdString();
        }
        EXPECT_EQ(QFileInfo(ini()).isFile() ? readFileAsRoot(ini()) : QByteArray(), before);
    }
    // Leaves the last case's file readable and writable again.
    QFile::setPermissions(ini(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(GlobalOptionsTest, IniWithAByteOrderMarkAndLfLineEnds) {
    // A UTF-8 byte order mark is skipped and bare LF line ends are accepted when reading.
    writeIni("\xEF\xBB\xBF[TIMER]\nRefresh Rate=8\n");
    EXPECT_EQ(TGlobalOptions(program.path()).RefreshRate, 8);
}

// The explicit ini path lies under folders that do not exist. The write throws an error naming the
// path, the fields keep their values, and no folder is created.
TEST_F(GlobalOptionsTest, FailedWriteNamesTheFileAndChangesNothing) {
    const QString unwritable = program.file(QStringLiteral("missing/folder/horalyn.ini"));
    TGlobalOptions options(program.path(), unwritable);
    options.RefreshRate = 42;
    try {
        options.WriteSettings();
        ADD_FAILURE() << "WriteSettings did not fail";
    } catch (const HoralynError& error) {
        EXPECT_TRUE(error.message().contains(unwritable)) << error.what();
    }
    EXPECT_EQ(options.RefreshRate, 42);
    EXPECT_EQ(options.IniFileName, unwritable);
    // Unlike the unreadable-file case above, placing a window does throw when the file cannot be
    // written.
    EXPECT_THROW(options.WriteFormPosition(QStringLiteral("MainForm"), FormBounds{}), HoralynError);
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("missing"))));
}

TEST_F(GlobalOptionsTest, FailedWriteInAReadOnlyFolderKeepsTheOldFile) {
    const QString folder = program.file(QStringLiteral("ro/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("horalyn.ini");
    writeFile(path, "[TIMER]\r\nRefresh Rate=7\r\n");
    // Mode 0555 makes the folder read-only and 0444 makes the file read-only. The write can
    // neither replace the file nor create anything beside it.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    {
        PermissionChecksEnforced enforced;
        // Skips when a file can still be created in the read-only folder. The folder's mode is
        // restored before skipping, because the skip leaves the block.
        if (canCreateFileIn(folder)) {
            ::chmod(QFile::encodeName(folder).constData(), 0755);
            GTEST_SKIP() << "file permissions are not enforced here";
        }
        TGlobalOptions options(program.path(), path);
        EXPECT_EQ(options.RefreshRate, 7);
        options.RefreshRate = 12;
        try {
            options.WriteSettings();
            ADD_FAILURE() << "WriteSettings did not fail";
        } catch (const HoralynError& error) {
            EXPECT_TRUE(error.message().contains(path)) << error.what();
        }
        EXPECT_EQ(options.RefreshRate, 12);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(readFile(path), QByteArray("[TIMER]\r\nRefresh Rate=7\r\n"));
    // Hidden files are listed too, so a temporary file left by the failed write would show up
    // here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("horalyn.ini")});
}

// Reading settings in a program folder that cannot be written is not an error. The defaults apply
// and Data is simply not created.
TEST_F(GlobalOptionsTest, UnwritableProgramFolderIsNotAnErrorWhenReading) {
    const QString folder = program.file(QStringLiteral("locked/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        PermissionChecksEnforced enforced;
        if (canCreateFileIn(folder)) {
            ::chmod(QFile::encodeName(folder).constData(), 0755);
            GTEST_SKIP() << "file permissions are not enforced here";
        }
        const TGlobalOptions options(folder);
        EXPECT_EQ(options.RefreshRate, 5);
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Data")));
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// Writes three times and then lists every file, hidden ones included. Only the ini file may be
// left, and it must hold the last value written.
TEST_F(GlobalOptionsTest, WriteIsAtomicAndLeavesNoTemporaryFile) {
    TGlobalOptions options(program.path());
    for (int i = 0; i < 3; ++i) {
        options.RefreshRate = i;
        options.WriteSettings();
    }
    QStringList files = QDir(program.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, QStringList{QStringLiteral("horalyn.ini")});
    EXPECT_EQ(TGlobalOptions(program.path()).RefreshRate, 2);
}

// Keys missing from a window's section keep the values passed in.
TEST_F(GlobalOptionsTest, FormPositionWithOnlyTopKeepsTheOtherEdges) {
    writeIni("[MainForm]\r\nTop=120\r\n");
    const TGlobalOptions options(program.path());
    const FormBounds bounds = options.ReadFormPosition(QStringLiteral("MainForm"), FormBounds{1, 2, 3, 4});
    EXPECT_EQ(bounds.top, 120);
    EXPECT_EQ(bounds.left, 2);
    EXPECT_EQ(bounds.height, 3);
    EXPECT_EQ(bounds.width, 4);
    // Another window's section is separate; a bad value keeps the designed one.
    writeIni("[MainForm]\r\nTop=120\r\n[EditClient]\r\nleft=0x10\r\nWidth=wide\r\n");
    const FormBounds editor = options.ReadFormPosition(QStringLiteral("EditClient"), FormBounds{1, 2, 3, 4});
    EXPECT_EQ(editor.top, 1);
    EXPECT_EQ(editor.left, 16);
    EXPECT_EQ(editor.height, 3);
    EXPECT_EQ(editor.width, 4);
}

// Writing a window's placement adds its section in the order Top, Left, Height, Width, allows a
// negative top, and leaves [TIMER] as it was.
TEST_F(GlobalOptionsTest, FormPositionRoundTripKeepsTheSettings) {
    writeIni("[TIMER]\r\nRefresh Rate=7\r\n");
    const TGlobalOptions options(program.path());
    options.WriteFormPosition(QStringLiteral("EditTimesheet"), FormBounds{-5, 30, 480, 640});
    const FormBounds bounds = options.ReadFormPosition(QStringLiteral("EditTimesheet"), FormBounds{});
    EXPECT_EQ(bounds.top, -5);
    EXPECT_EQ(bounds.left, 30);
    EXPECT_EQ(bounds.height, 480);
    EXPECT_EQ(bounds.width, 640);
    EXPECT_TRUE(iniText().contains(
        QStringLiteral("[EditTimesheet]\r\nTop=-5\r\nLeft=30\r\nHeight=480\r\nWidth=640\r\n")))
        << iniText().toStdString();
    EXPECT_EQ(TGlobalOptions(program.path()).RefreshRate, 7);
}

// CutoffDateTime joins the date of the moment given with the time of day of CutOffTime. At 9:41 on
// 5 March the default gives 18:00 that day.
TEST_F(GlobalOptionsTest, CutoffDateTimeIsTodayAtTheCutoffTime) {
    ManualClock clock(encode(2024, 3, 5, 9, 41, 17));
    TGlobalOptions options(program.path());
    EXPECT_EQ(options.CutoffDateTime(clock.now()), encode(2024, 3, 5, 18));
    options.CutOffTime = encode(2024, 1, 1, 17, 30); // a stray date part plays no part
    EXPECT_EQ(options.CutoffDateTime(clock.now()), encode(2024, 3, 5, 17, 30));
    clock.set(encode(2024, 3, 5, 23, 59, 59));
    // After the cutoff has passed, at 23:59:59, the same day's cutoff is still returned, not the
    // next day's.
    EXPECT_EQ(options.CutoffDateTime(clock.now()), encode(2024, 3, 5, 17, 30));
}

// parseInteger accepts the full int range in decimal or hex. On failure it returns false and
// leaves the target as it was.
TEST(IniFile, IntegerRule) {
    int value = -99;
    EXPECT_TRUE(IniFile::parseInteger(QStringLiteral("0x0A"), value));
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(IniFile::parseInteger(QStringLiteral("-2147483648"), value));
    EXPECT_EQ(value, -2147483648);
    // Reset after the successful parses, so the final check shows that none of the failures below
    // wrote to value.
    value = -99;
    EXPECT_FALSE(IniFile::parseInteger(QStringLiteral("0x"), value));
    EXPECT_FALSE(IniFile::parseInteger(QStringLiteral("2147483648"), value));
    // "0x100000000" needs more than 32 bits and is rejected. A sign after the 0x prefix is
    // rejected as well.
    EXPECT_FALSE(IniFile::parseInteger(QStringLiteral("0x100000000"), value));
    EXPECT_FALSE(IniFile::parseInteger(QStringLiteral("0x-1"), value));
    EXPECT_FALSE(IniFile::parseInteger(QStringLiteral("0x+1"), value));
    EXPECT_FALSE(IniFile::parseInteger(QString(), value));
    EXPECT_EQ(value, -99);
}

// Keys may contain blanks. Values are stored verbatim, even with '=' and ';' inside. Integers and
// booleans are written as decimal text, with true as 1. Lookups ignore case, and a missing key
// gives the fallback passed in.
TEST(IniFile, KeysWithBlanksAndValuesAsTheyAre) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("test.ini"));
    IniFile file(path);
    file.writeString(QStringLiteral("Section One"), QStringLiteral("Key With Blanks"),
                     QStringLiteral("a = b ; c"));
    file.writeInteger(QStringLiteral("Section One"), QStringLiteral("Number"), -12);
    file.writeBool(QStringLiteral("Section One"), QStringLiteral("Flag"), true);
    file.save();
    const QString text = QString::fromUtf8(readFile(path));
    EXPECT_TRUE(text.contains(QStringLiteral("[Section One]\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Key With Blanks=a = b ; c\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Number=-12\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Flag=1\r\n"))) << text.toStdString();
    const IniFile back(path);
    EXPECT_EQ(back.readString(QStringLiteral("section one"), QStringLiteral("KEY WITH BLANKS"), {}),
              QStringLiteral("a = b ; c"));
    EXPECT_EQ(back.readInteger(QStringLiteral("Section One"), QStringLiteral("Number"), 0), -12);
    EXPECT_TRUE(back.readBool(QStringLiteral("Section One"), QStringLiteral("Flag"), false));
    EXPECT_TRUE(back.hasKey(QStringLiteral("SECTION ONE"), QStringLiteral("flag")));
    EXPECT_FALSE(back.hasKey(QStringLiteral("Section One"), QStringLiteral("Missing")));
    EXPECT_EQ(back.readString(QStringLiteral("Section One"), QStringLiteral("Missing"), QStringLiteral("fb")),
              QStringLiteral("fb"));
}

TEST_F(GlobalOptionsTest, ReportsAndHelpStayWithTheInstallationWhenTheProgramFolderMoves) {
    TempFolder installation;
    // An empty second argument selects the default ini path. The third argument moves only the
    // reports and help folders to the installation.
    const TGlobalOptions options(program.path(), QString(), installation.path());
    EXPECT_EQ(options.ReportsFolder, installation.path() + QStringLiteral("reports/"));
    EXPECT_EQ(options.HelpFolder, installation.path() + QStringLiteral("help/"));
    // Everything the program writes stays in the program folder.
    EXPECT_EQ(options.ApplicationFolder, program.path());
    EXPECT_EQ(options.IniFileName, ini());
    expectDefaults(options);
}

TEST_F(GlobalOptionsTest, CutoffTimeEditedByHandIsReadNotReplacedByTheDefault) {
    struct Case {
        QByteArray text;
        TDateTime timeOfDay;
    };
    // Hand-written forms: a time alone, a date and time without seconds, another date, and a short
    // time. Only the time of day is used, so "1/1/2000 10:00:00" counts as 10:00.
    for (const Case& c :
         {Case{"17:30:00", encode(1899, 12, 30, 17, 30)},
          Case{"30/12/1899 17:30", encode(1899, 12, 30, 17, 30)},
          Case{"1/1/2000 10:00:00", encode(1899, 12, 30, 10)}, Case{"9:15", encode(1899, 12, 30, 9, 15)}}) {
        SCOPED_TRACE(c.text.toStdString());
        writeIni("[TIMER]\r\nCutoff Time=" + c.text + "\r\n");
        const TGlobalOptions options(program.path());
        // What counts is the time of day the automatic stop uses.
        EXPECT_DOUBLE_EQ(options.CutoffDateTime(encode(2024, 3, 5, 8)), encode(2024, 3, 5) + c.timeOfDay);
    }
}
