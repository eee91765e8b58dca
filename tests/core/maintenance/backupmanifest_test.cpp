// The backup's record of its set: tables unchanged since the last backup are not copied again,
// any doubt copies, and a restore takes only the set the record describes.
#include "core/data/datamodule.h"
#include "core/maintenance/backup.h"
#include "core/maintenance/backupmanifest.h"
#include "core/types/error.h"
#include "support/testsupport.h"

#include <QFile>
#include <SQLiteCpp/Database.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {

using maintenance::BackupManifest;

// The five table files that every backup must hold and that its manifest must describe.
const QStringList kFiles{QStringLiteral("client.dat"), QStringLiteral("project.dat"),
                         QStringLiteral("timesheet.dat"), QStringLiteral("account.dat"),
                         QStringLiteral("vehicle.dat")};
const QString kManifest = QStringLiteral("backup.manifest");

// On failure the test is marked failed and an all-zero stat is returned.
struct stat statOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

// A copied file is a new file renamed into place; a table left alone keeps its inode. 0: missing.
std::map<QString, ino_t> inodes(const QString& folder) {
    std::map<QString, ino_t> numbers;
    for (const QString& name : kFiles) {
        struct stat info {};
        // A file that cannot be stat'ed counts as inode 0, so a missing copy that comes back shows
        // as changed.
        numbers[name] = ::stat(QFile::encodeName(folder + name).constData(), &info) == 0 ? info.st_ino : 0;
    }
    return numbers;
}

// Sets both the access time and the modification time to when, so a change can be hidden from any
// check on the time.
void setModified(const QString& path, const timespec& when) {
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Public: the tables of cases below change the fixture's folders.
class BackupManifestTest : public ::testing::Test {
public:
    // Members are initialised in declaration order, so db must come first: data and dataFolder are
    // taken from it. backupFolder lies inside a fresh temporary folder.
    TestDatabase db;
    TdmData& data = db.data;
    TempFolder backupParent;
    QString dataFolder = db.folder.path();
    QString backupFolder = backupParent.path() + QStringLiteral("Backup/");

    void SetUp() override {
        // Each of the five tables gets at least one row: client, project and timesheet through
        // rows, account and vehicle by plain inserts.
        const QString client = rows::addClient(data, QStringLiteral("Acme"));
        rows::addTimesheet(data, client, rows::addProject(data, client, QStringLiteral("Roof")),
                           datetime::encode(2024, 1, 2, 9), true);
        data.MainDB.db().exec("INSERT INTO ACCOUNT (GL_PK) VALUES ('{account}')");
        data.MainDB.db().exec("INSERT INTO VEHICLE (VE_PK) VALUES ('{vehicle}')");
    }

    // The second argument picks the direction: false copies the data folder to the backup folder,
    // and true copies it back.
    void backup() { CopyDataFiles(data, false, dataFolder, backupFolder, {}); }
    void restore() { CopyDataFiles(data, true, dataFolder, backupFolder, {}); }

    std::map<QString, QByteArray> snapshot(const QString& folder) {
        // Attached tables get settleTableLogs before their bytes are read; once the database is
        // disconnected, the files are read as they lie.
        if (data.MainDB.connected())
            settleTableLogs(data.MainDB);
        std::map<QString, QByteArray> files;
        for (const QString& name : kFiles)
            files[name] = readFile(folder + name);
        return files;
    }

    // The backup folder holds the data folder's tables and a manifest that describes them.
    void expectBackupOfTheData() {
        EXPECT_EQ(snapshot(backupFolder), snapshot(dataFolder));
        const std::optional<BackupManifest> manifest =
            BackupManifest::parse(readFile(backupFolder + kManifest));
        ASSERT_TRUE(manifest.has_value());
        for (const QString& name : kFiles) {
            const maintenance::ManifestEntry* entry = manifest->find(name);
            ASSERT_NE(entry, nullptr) << name.toStdString();
            // Each recorded checksum and size must match the file actually in the backup folder.
            EXPECT_EQ(entry->checksum, maintenance::checksumOfFile(backupFolder + name))
                << name.toStdString();
            EXPECT_EQ(entry->size, QFile(backupFolder + name).size()) << name.toStdString();
        }
    }

    // Changes a data file while it is detached.
    void changeDataFile(const std::function<void(const QString& path)>& change, const QString& name) {
        // The tables are detached so the change is made outside the program's connection, and
        // attached again so later backups run on the changed file.
        data.MainDB.detachTables();
        change(dataFolder + name);
        data.MainDB.attachTables();
    }
};

} // namespace

// After a first full backup, one new timesheet must give a new inode to timesheet.dat only. The
// other four files keep their inodes, which shows they were not copied again.
TEST_F(BackupManifestTest, OnlyTheChangedTableIsCopiedAgain) {
    backup();
    expectBackupOfTheData();
    const auto before = inodes(backupFolder);
    // A timesheet with empty client and project, which changes only the timesheet table.
    rows::addTimesheet(data, {}, {}, datetime::encode(2024, 1, 3, 9), true);
    backup();
    expectBackupOfTheData();
    const auto after = inodes(backupFolder);
    for (const QString& name : kFiles)
        EXPECT_EQ(after.at(name) != before.at(name), name == QStringLiteral("timesheet.dat"))
            << name.toStdString();
}

TEST_F(BackupManifestTest, AnyDoubtCopiesTheTable) {
    struct Case {
        const char* what;
        const char* file; // the table that must be copied again
        std::function<void(BackupManifestTest&)> spoil;
    };
    const std::vector<Case> cases{
        // The engine counted a change the size and the time do not show.
        {"another change counter, same size and time", "client.dat",
         [](BackupManifestTest& test) {
             test.changeDataFile(
                 [](const QString& path) {
                     // The file's times are taken before the change so they can be put back,
                     // leaving only the counter to show the change.
                     const struct stat info = statOf(path);
                     QFile file(path);
                     ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                     // Bytes 24 to 27 of an SQLite database file hold its file change counter.
                     // Raising the last byte changes the counter without changing the size. A 0xFF
                     // byte wraps to 0x00, which still differs.
                     file.seek(24);
                     QByteArray counter = file.read(4);
                     counter[3] = static_cast<char>(counter[3] + 1);
                     file.seek(24);
                     file.write(counter);
                     file.close();
                     setModified(path, info.st_mtim);
                 },
                 QStringLiteral("client.dat"));
         }},
        // A clock set back: the file changed and carries a time older than the backup's.
        {"changed with an older time", "project.dat",
         [](BackupManifestTest& test) {
             test.changeDataFile(
                 [](const QString& path) {
                     // One day (86400 seconds) before the file's time, so the changed file looks
                     // older than the backup.
                     timespec older = statOf(path).st_mtim;
                     older.tv_sec -= 86400;
                     {
                         SQLite::Database table(path.toStdString(), SQLite::OPEN_READWRITE);
                         // A new name of the same length as the old one.
                         table.exec("UPDATE PROJECT SET PR_Name = 'Toof'");
                     }
                     setModified(path, older);
                 },
                 QStringLiteral("project.dat"));
         }},
        {"backup copy changed in place", "account.dat",
         [](BackupManifestTest& test) {
             // The data file is untouched and only the backup copy's last byte is flipped, so only
             // a comparison with the manifest's checksum can find the change.
             QByteArray bytes = readFile(test.backupFolder + QStringLiteral("account.dat"));
             bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 0x5A);
             writeFile(test.backupFolder + QStringLiteral("account.dat"), bytes);
         }},
        {"backup copy missing", "vehicle.dat",
         [](BackupManifestTest& test) { QFile::remove(test.backupFolder + QStringLiteral("vehicle.dat")); }},
    };
    // Each case starts with a fresh backup, which repairs the previous case's damage, so only this
    // case's file must be copied again.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        backup();
        test.spoil(*this);
        const auto before = inodes(backupFolder);
        backup();
        expectBackupOfTheData();
        const auto after = inodes(backupFolder);
        for (const QString& name : kFiles)
            EXPECT_EQ(after.at(name) != before.at(name), name == QLatin1String(test.file))
                << name.toStdString();
    }
}

// Renaming one entry to a name of the same length leaves a manifest the backup does not accept.
// Each of the five tables must then get a new inode.
TEST_F(BackupManifestTest, AManifestThatCannotBeReadMakesAWholeNewSet) {
    backup();
    const auto before = inodes(backupFolder);
    QByteArray manifest = readFile(backupFolder + kManifest);
    manifest.replace("client.dat", "client.dot");
    writeFile(backupFolder + kManifest, manifest);
    backup();
    expectBackupOfTheData();
    const auto after = inodes(backupFolder);
    for (const QString& name : kFiles)
        EXPECT_NE(after.at(name), before.at(name)) << name.toStdString();
}

TEST_F(BackupManifestTest, RestoreRefusesASetThatDoesNotMatchItsManifest) {
    struct Case {
        const char* what;
        const char* named; // the file the refusal names
        std::function<void(const QString& folder, const QString& older)> spoil;
    };
    const std::vector<Case> cases{
        // Sound on its own, so only the manifest tells it is not the set's.
        {"a table replaced by an older backup of it", "client.dat",
         [](const QString& folder, const QString& older) {
             // Overwritten with the copy made before "Second" was added: a sound file, but from
             // another set.
             writeFile(folder + QStringLiteral("client.dat"), readFile(older + QStringLiteral("client.dat")));
         }},
        {"a table missing", "timesheet.dat",
         [](const QString& folder, const QString&) {
             QFile::remove(folder + QStringLiteral("timesheet.dat"));
         }},
        {"the manifest changed", "backup.manifest",
         [](const QString& folder, const QString&) {
             QByteArray manifest = readFile(folder + kManifest);
             // The searched text is 18 bytes long, so at points at the first byte after it, the
             // first digit of the size. Any digit other than 9 becomes 9, and 9 becomes 8, so the
             // size always changes.
             const qsizetype at = manifest.indexOf("table\tproject.dat\t") + 18;
             manifest[at] = manifest[at] == '9' ? '8' : '9'; // the recorded size
             writeFile(folder + kManifest, manifest);
         }},
        {"the manifest cut off", "backup.manifest",
         [](const QString& folder, const QString&) {
             const QByteArray manifest = readFile(folder + kManifest);
             // Keeps only the first half of the manifest.
             writeFile(folder + kManifest, manifest.left(manifest.size() / 2));
         }},
    };
    // A backup taken before "Second" is added, so its client table differs from every later one.
    TempFolder older;
    CopyDataFiles(data, false, dataFolder, older.path(), {});
    rows::addClient(data, QStringLiteral("Second"));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case makes a fresh backup first, which also repairs the damage left by the case
        // before.
        backup();
        test.spoil(backupFolder, older.path());
        // The data now differs from the backup, so a restore that went ahead would show up in the
        // snapshot.
        rows::addClient(data, QStringLiteral("Newer than the backup"));
        const auto before = snapshot(dataFolder);
        try {
            restore();
            // Reaching this line means restore returned normally instead of refusing.
            ADD_FAILURE() << "restore did not fail";
        } catch (const HoralynError& error) {
            // The message must name the spoiled file and state that no data file was changed.
            EXPECT_TRUE(error.message().contains(QLatin1String(test.named))) << error.what();
            EXPECT_TRUE(error.message().contains(QLatin1String("No data file was changed"))) << error.what();
        }
        // The data files must be byte for byte as they were before the attempt.
        EXPECT_EQ(snapshot(dataFolder), before);
        // The next backup makes the set whole again.
        backup();
        expectBackupOfTheData();
    }
}

// Without a manifest the restore goes ahead: the data folder takes the backup's bytes, and the
// client added afterwards is gone, leaving only Acme.
TEST_F(BackupManifestTest, ABackupFolderWithoutManifestStillRestores) {
    backup();
    const auto saved = snapshot(backupFolder);
    ASSERT_TRUE(QFile::remove(backupFolder + kManifest));
    rows::addClient(data, QStringLiteral("Later"));
    restore();
    EXPECT_EQ(snapshot(dataFolder), saved);
    EXPECT_EQ(rows::count(data, QStringLiteral("Client")), 1);
}

// With nothing changed since the first backup, the second one keeps every table's inode and the
// manifest's inode and bytes, so no file was replaced or rewritten with other bytes.
TEST_F(BackupManifestTest, ABackupAfterNoChangeWritesNothing) {
    backup();
    const auto tables = inodes(backupFolder);
    const ino_t manifest = statOf(backupFolder + kManifest).st_ino;
    const QByteArray recorded = readFile(backupFolder + kManifest);
    backup();
    EXPECT_EQ(inodes(backupFolder), tables);
    EXPECT_EQ(statOf(backupFolder + kManifest).st_ino, manifest);
    EXPECT_EQ(readFile(backupFolder + kManifest), recorded);
}
