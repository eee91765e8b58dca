#include "core/settings/globaloptions.h"
#include "gui/app/application.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

// A copy of the program holding the data folder's lock, in a process of its own.
class RunningCopy {
public:
    explicit RunningCopy(const QString& dataFolder) {
        process_.start(QStringLiteral(HORALYN_TEST_CHILD), {QStringLiteral("lock"), dataFolder});
        while (process_.waitForReadyRead(60000))
            if (process_.readAll().contains("locked")) {
                locked_ = true;
                break;
            }
    }
    ~RunningCopy() { crash(); }
    bool locked() const { return locked_; }
    qint64 pid() const { return process_.processId(); }
    // Ends the copy the way a crash does: its lock file stays behind.
    void crash() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(30000);
    }

private:
    QProcess process_;
    bool locked_ = false;
};

} // namespace

// A second copy on the same data folder says so and brings nothing up; once the first copy is
// gone, even by a crash that left its lock file, the folder is free again.
TEST(Startup, ASecondCopyOnTheSameDataIsRefused) {
    TempFolder program;
    const TGlobalOptions options(program.path());
    const ProgramFolder folder{program.path(), program.path(), false};
    RunningCopy first(options.DataFolder());
    ASSERT_TRUE(first.locked());
    {
        ScriptedPrompter prompter;
        EXPECT_EQ(CheckStartup(folder, options), nullptr);
        ASSERT_EQ(prompter.warnings.size(), 1);
        EXPECT_TRUE(prompter.warnings[0].contains(QStringLiteral("in use by a running copy")));
        EXPECT_TRUE(prompter.warnings[0].contains(QDir::toNativeSeparators(options.DataFolder())));
        // Which file and which process keep it, so a user can tell a real copy from a leftover.
        EXPECT_TRUE(prompter.warnings[0].contains(
            QDir::toNativeSeparators(options.DataFolder() + QStringLiteral("horalyn.lock"))));
        EXPECT_TRUE(prompter.warnings[0].contains(QStringLiteral("process %1 (testchild)").arg(first.pid())))
            << prompter.warnings[0].toStdString();
        EXPECT_TRUE(prompter.questions.isEmpty());
    }
    first.crash();
    ASSERT_TRUE(QFile::exists(options.DataFolder() + QStringLiteral("horalyn.lock")));
    ScriptedPrompter prompter;
    const auto lock = CheckStartup(folder, options);
    EXPECT_NE(lock, nullptr);
    EXPECT_TRUE(prompter.warnings.isEmpty());
    // And while this copy holds it, the next one is refused.
    DataFolderLock another(options.DataFolder());
    EXPECT_EQ(another.tryLock(), DataFolderLock::Result::InUse);
}

// A lock file that no running process holds is stale whatever it holds: a power cut right after a
// start leaves an empty one, a copied or shared folder one of another host, and a process id may
// belong to another program by now. Only something the program never makes is left alone.
TEST(Startup, ALockFileNobodyHoldsIsTakenOverWhateverItHolds) {
    struct Case {
        const char* what;
        QByteArray content; // "<dir>": a folder in the lock file's place
        bool starts;        // without a word about the lock
    };
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const Case cases[] = {
        {"empty", "", true},
        {"random bytes", QByteArray("\x93\x00\xff\n\xfe garbage \x01", 15), true},
        {"another host's", "4242\nhoralyn\nanother-host.example\n", true},
        {"another program's live process", "1\nhoralyn\n" + host + "\n", true},
        {"this very process", QByteArray::number(QCoreApplication::applicationPid()) + "\nhoralyn\n" + host,
         true},
        {"a folder", "<dir>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder program;
        const TGlobalOptions options(program.path());
        const QString lockFile = options.DataFolder() + QStringLiteral("horalyn.lock");
        if (c.content == "<dir>") {
            ASSERT_TRUE(QDir().mkdir(lockFile));
        } else {
            writeFile(lockFile, c.content);
        }
        ScriptedPrompter prompter;
        auto lock = CheckStartup(ProgramFolder{program.path(), program.path(), false}, options);
        ASSERT_NE(lock, nullptr); // never refused for a leftover
        if (c.starts) {
            EXPECT_TRUE(prompter.warnings.isEmpty());
            // The new content names this process, and a second copy is now refused.
            EXPECT_TRUE(
                readFile(lockFile).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
            DataFolderLock second(options.DataFolder());
            EXPECT_EQ(second.tryLock(), DataFolderLock::Result::InUse);
            lock.reset();
            EXPECT_FALSE(QFileInfo::exists(lockFile)); // an orderly end leaves nothing
        } else {
            ASSERT_EQ(prompter.warnings.size(), 1);
            EXPECT_TRUE(prompter.warnings[0].contains(QDir::toNativeSeparators(lockFile)));
            EXPECT_TRUE(QFileInfo(lockFile).isDir()); // not ours to remove
        }
    }
}

// In a data folder that cannot be written a stale lock cannot be replaced; the program still
// starts, with the one warning about the folder.
TEST(Startup, AStaleLockInAReadOnlyDataFolderDoesNotKeepTheProgramFromStarting) {
    TempFolder program;
    const TGlobalOptions options(program.path());
    const QString data = options.DataFolder();
    writeFile(data + QStringLiteral("horalyn.lock"), "");
    ASSERT_TRUE(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        const PermissionChecksEnforced enforced;
        if (!canCreateFileIn(data)) {
            ScriptedPrompter prompter;
            EXPECT_NE(CheckStartup(ProgramFolder{program.path(), program.path(), false}, options), nullptr);
            ASSERT_EQ(prompter.warnings.size(), 1);
            EXPECT_TRUE(prompter.warnings[0].contains(QStringLiteral("cannot be written")));
        }
    }
    QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// What start-up tells before the window opens: each condition once, and only when it holds.
TEST(Startup, TellsWhyAFolderOrTheSettingsAreNotUsedAsExpected) {
    TempFolder program;
    const QString ini = program.file(QStringLiteral("horalyn.ini"));
    writeFile(ini, QByteArray("[TIMER]\r\nRefresh Rate=9\r\n\0garbage", 33));
    const TGlobalOptions options(program.path());
    ScriptedPrompter prompter;
    const auto lock =
        CheckStartup(ProgramFolder{program.path(), QStringLiteral("/opt/horalyn/"), true}, options);
    EXPECT_NE(lock, nullptr);
    ASSERT_EQ(prompter.informations.size(), 1);
    EXPECT_TRUE(prompter.informations[0].contains(QStringLiteral("/opt/horalyn/")));
    EXPECT_TRUE(prompter.informations[0].contains(program.path()));
    ASSERT_EQ(prompter.warnings.size(), 1);
    EXPECT_TRUE(prompter.warnings[0].contains(ini));
    EXPECT_TRUE(prompter.warnings[0].contains(QStringLiteral("NUL")));
}

TEST(Startup, ADataFolderThatCannotBeWrittenIsToldAtOnce) {
    TempFolder program;
    const TGlobalOptions options(program.path());
    const QString data = options.DataFolder();
    ASSERT_TRUE(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        const PermissionChecksEnforced enforced;
        if (canCreateFileIn(data)) {
            QFile::setPermissions(data,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            GTEST_SKIP() << "file permissions are not enforced here";
        }
        ScriptedPrompter prompter;
        const auto lock = CheckStartup(ProgramFolder{program.path(), program.path(), false}, options);
        EXPECT_NE(lock, nullptr); // nothing else runs on it; there is just nothing to lock with
        ASSERT_EQ(prompter.warnings.size(), 1);
        EXPECT_TRUE(prompter.warnings[0].contains(QStringLiteral("cannot be written")));
    }
    QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(Startup, AProgramFolderThatCannotBeWrittenMovesToTheUsersFolder) {
    TempFolder executable, user;
    const ProgramFolder writable = HoralynApplication::chooseProgramFolder(executable.path(), user.path());
    EXPECT_FALSE(writable.relocated);
    EXPECT_EQ(writable.path, executable.path());
    ASSERT_TRUE(QFile::setPermissions(executable.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        const PermissionChecksEnforced enforced;
        if (!canCreateFileIn(executable.path())) {
            const ProgramFolder moved =
                HoralynApplication::chooseProgramFolder(executable.path(), user.path());
            EXPECT_TRUE(moved.relocated);
            EXPECT_EQ(moved.path, user.path());
            EXPECT_EQ(moved.executableFolder, executable.path());
        }
    }
    QFile::setPermissions(executable.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Damage inside a table is found after start-up, off the GUI thread, and told with Repair as the way.
TEST(Startup, ADamagedTableIsFoundInTheBackground) {
    struct Case {
        bool damaged;
        int warnings;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        TestDatabase db;
        for (int i = 0; i < 400; ++i)
            rows::addClient(db.data,
                            QStringLiteral("Client %1 with a name long enough to fill pages").arg(i));
        // Damage in the file itself, as a disk would make it, not in rows still in the log.
        settleTableLogs(db.data.MainDB);
        if (c.damaged)
            damageFile(db.folder.file(QStringLiteral("client.dat")));
        ScriptedPrompter prompter;
        BackgroundTableCheck check(db.folder.path());
        QSignalSpy finished(&check, &BackgroundTableCheck::finished);
        check.start();
        ASSERT_TRUE(finished.wait(60000));
        ASSERT_EQ(prompter.warnings.size(), c.warnings);
        if (c.damaged) {
            EXPECT_TRUE(prompter.warnings[0].contains(QStringLiteral("client.dat")));
            EXPECT_TRUE(prompter.warnings[0].contains(QStringLiteral("Repair")));
        }
    }
}
