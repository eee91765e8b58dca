// Each data file operation killed at every one of its file operations in turn: after the next
// start, each folder holds its files from before or from after, whole, and nothing else.
#include "core/data/datamodule.h"
#include "core/data/schema.h"
#include "core/maintenance/backup.h"
#include "core/maintenance/fileoperations.h"
#include "core/maintenance/journal.h"
#include "core/maintenance/optimize.h"
#include "core/maintenance/repair.h"
#include "core/maintenance/upgrade.h"
#include "core/types/clock.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const TDateTime kNow = datetime::encode(2024, 5, 6, 7, 8, 9);

using FolderBytes = std::map<QString, QByteArray>; // every entry of a folder; folders end in '/'

FolderBytes contents(const QString& folder) {
    FolderBytes files;
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        files[entry] = QFileInfo(folder + entry).isDir() ? QByteArray("<folder>") : readFile(folder + entry);
    return files;
}

// Keeps each file's modification time too: a backup tells an unchanged table by it.
void copyFolder(const QString& from, const QString& to, const QStringList& only = {}) {
    QDir().mkpath(to);
    for (const auto& [name, bytes] : contents(from)) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        writeFile(to + name, bytes);
        struct stat info {};
        if (::stat(QFile::encodeName(from + name).constData(), &info) == 0) {
            const timespec times[2] = {info.st_atim, info.st_mtim};
            ::utimensat(AT_FDCWD, QFile::encodeName(to + name).constData(), times, 0);
        }
    }
}

QStringList tableFileNames() {
    QStringList names;
    for (const TableDef& table : schema::tables())
        names << table.qfileName();
    return names;
}

// The two folders an operation works on, made afresh from the prepared ones for every run.
struct Folders {
    TempFolder root;
    QString data = root.path() + QStringLiteral("Data/");
    QString backup = root.path() + QStringLiteral("Backup/");
};

struct Operation {
    const char* name;
    std::function<void(TdmData&, const Folders&)> run;
    // Optimize replaces each table by itself; the others replace their files as one set.
    bool eachFileByItself;
    // The start's upgrade runs before the tables are attached.
    bool attachedFirst = true;
};

const Operation kOperations[] = {
    {"Backup", [](TdmData& data, const Folders& f) { CopyDataFiles(data, false, f.data, f.backup, {}); },
     false},
    {"Restore", [](TdmData& data, const Folders& f) { CopyDataFiles(data, true, f.data, f.backup, {}); },
     false},
    // Only the vehicle table changed since the backup: the others stay as they are.
    {"BackupOfOneChangedTable",
     [](TdmData& data, const Folders& f) { CopyDataFiles(data, false, f.data, f.backup, {}); }, false},
    // The periodic backup: the tables stay open and are copied through a reader of their own.
    {"BackupWhileInUse",
     [](TdmData& data, const Folders& f) {
         const std::unique_ptr<SQLite::Database> reader = data.MainDB.openReader();
         maintenance::backupWhileInUse(*reader, f.data, f.backup, {});
     },
     false},
    {"Optimize", [](TdmData& data, const Folders&) { OptimizeTables(data, {}); }, true},
    {"Repair", [](TdmData& data, const Folders&) { RepairTables(data, kNow, {}); }, false},
    {"Upgrade",
     [](TdmData&, const Folders& f) {
         maintenance::doStartupWork(f.data, maintenance::startupWork(f.data), {});
     },
     true, false},
};

void PrintTo(const Operation& operation, std::ostream* out) {
    *out << operation.name;
}

// Runs the operation as the program does, in a child process that is killed just before the given
// step (0: never). Returns how the child ended.
int runInChild(const Operation& operation, const Folders& folders, int killAt) {
    std::cout.flush();
    const pid_t child = ::fork();
    if (child == 0) {
        TdmData data;
        try {
            if (operation.attachedFirst)
                data.DataModuleCreate(folders.data);
        } catch (const std::exception&) {
            // A damaged table does not keep the others from being attached.
        }
        const fileops::ScopedStepCounter counter(killAt);
        try {
            operation.run(data, folders);
        } catch (const std::exception& error) {
            std::cerr << "child: " << error.what() << '\n';
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

int countSteps(const Operation& operation, const Folders& folders) {
    TdmData data;
    try {
        if (operation.attachedFirst)
            data.DataModuleCreate(folders.data);
    } catch (const std::exception&) {
    }
    const fileops::ScopedStepCounter counter;
    operation.run(data, folders);
    return counter.steps();
}

class CrashSweep : public ::testing::TestWithParam<Operation> {
protected:
    // A data folder with rows and deleted rows (so optimize has work), a backup that differs from
    // it, and the same data folder with its client table damaged (so repair has work).
    static void SetUpTestSuite() {
        prepared = new TempFolder;
        TestDatabase db;
        TdmData& data = db.data;
        {
            SQLite::Database& connection = data.MainDB.db();
            SQLite::Transaction transaction(connection);
            SQLite::Statement insert(
                connection,
                "INSERT INTO CLIENT (CL_PK, CL_Name, CL_Contact, CL_Notes) VALUES (?, ?, 'Contact', ?)");
            for (int i = 0; i < 300; ++i) {
                insert.bind(1, QStringLiteral("{client-%1}").arg(i).toStdString());
                insert.bind(2, QStringLiteral("Client %1").arg(i).toStdString());
                insert.bind(3, std::string(static_cast<size_t>(40 + i % 90), 'n'));
                insert.exec();
                insert.reset();
            }
            transaction.commit();
        }
        const QString client = rows::addClient(data, QStringLiteral("Acme"));
        rows::addTimesheet(data, client, rows::addProject(data, client, QStringLiteral("Website")),
                           datetime::encode(2024, 1, 2, 9), true);
        CopyDataFiles(data, false, db.folder.path(), prepared->path() + QStringLiteral("Backup/"), {});
        data.MainDB.db().exec("DELETE FROM CLIENT WHERE CL_Name LIKE 'Client 1%'");
        // Every table differs from its backup, so a folder of mixed files shows.
        rows::addClient(data, QStringLiteral("After the backup"));
        rows::addTimesheet(data, client, rows::addProject(data, client, QStringLiteral("Later")),
                           datetime::encode(2024, 2, 3, 9), false);
        data.MainDB.db().exec("INSERT INTO ACCOUNT (GL_PK) VALUES ('{account}')");
        data.MainDB.db().exec("INSERT INTO VEHICLE (VE_PK) VALUES ('{vehicle}')");
        data.MainDB.disconnect();
        copyFolder(db.folder.path(), prepared->path() + QStringLiteral("Data/"));
        copyFolder(db.folder.path(), prepared->path() + QStringLiteral("Damaged/"));
        damageFile(prepared->path() + QStringLiteral("Damaged/client.dat"));
        // As an earlier build left it: two tables to rebuild, one that lacks its indexes.
        copyFolder(db.folder.path(), prepared->path() + QStringLiteral("Older/"));
        for (const char* file : {"client.dat", "timesheet.dat"})
            makeOlderLayout(prepared->path() + QStringLiteral("Older/") + QLatin1String(file));
        makeOlderLayout(prepared->path() + QStringLiteral("Older/vehicle.dat"), true);
        // A start settles a folder once (index statistics); the sweep's start must then change nothing.
        for (const char* folder : {"Data/", "Damaged/"}) {
            TdmData started;
            try {
                started.DataModuleCreate(prepared->path() + QLatin1String(folder));
            } catch (const std::exception&) {
            }
        }
        // A settled data folder backed up, and then one more vehicle in it.
        const QString backedUp = prepared->path() + QStringLiteral("BackedUp/");
        copyFolder(prepared->path() + QStringLiteral("Data/"), backedUp + QStringLiteral("Data/"),
                   tableFileNames());
        {
            TdmData started;
            started.DataModuleCreate(backedUp + QStringLiteral("Data/"));
            CopyDataFiles(started, false, backedUp + QStringLiteral("Data/"),
                          backedUp + QStringLiteral("Backup/"), {});
            started.MainDB.db().exec("INSERT INTO VEHICLE (VE_PK) VALUES ('{vehicle-after-the-backup}')");
        }
        {
            TdmData started;
            started.DataModuleCreate(backedUp + QStringLiteral("Data/"));
        }
    }
    static void TearDownTestSuite() {
        delete prepared;
        prepared = nullptr;
    }

    static void prepare(const Operation& operation, Folders& folders) {
        const QLatin1String name(operation.name);
        if (name == QLatin1String("BackupOfOneChangedTable")) {
            copyFolder(prepared->path() + QStringLiteral("BackedUp/Data/"), folders.data);
            copyFolder(prepared->path() + QStringLiteral("BackedUp/Backup/"), folders.backup);
            return;
        }
        const QString source = name == QLatin1String("Repair")    ? QStringLiteral("Damaged/")
                               : name == QLatin1String("Upgrade") ? QStringLiteral("Older/")
                                                                  : QStringLiteral("Data/");
        copyFolder(prepared->path() + source, folders.data);
        copyFolder(prepared->path() + QStringLiteral("Backup/"), folders.backup);
    }

    static TempFolder* prepared;
};

TempFolder* CrashSweep::prepared = nullptr;

struct Tally {
    int runs = 0;
    int mixed = 0;
    int corrupted = 0;
    int leftovers = 0;
    int unstartable = 0;
};

// Whether the folder is one of the two states, as a whole or file by file.
bool isBeforeOrAfter(const FolderBytes& now, const FolderBytes& before, const FolderBytes& after,
                     bool eachFile) {
    if (!eachFile)
        return now == before || now == after;
    if (now.size() != before.size())
        return false;
    for (const auto& [name, bytes] : now) {
        const auto old = before.find(name);
        const auto made = after.find(name);
        if ((old == before.end() || old->second != bytes) && (made == after.end() || made->second != bytes))
            return false;
    }
    return true;
}

bool hasOnlyKnownNames(const FolderBytes& now, const FolderBytes& before, const FolderBytes& after) {
    for (const auto& entry : now)
        if (!before.contains(entry.first) && !after.contains(entry.first))
            return false;
    return true;
}

// The next start attaches the tables, which reads into each file whatever the engine's log beside
// it holds, and the program's orderly end removes the log files.
void openAndCloseTables(const QString& folder) {
    for (const TableDef& table : schema::tables()) {
        const QString path = folder + table.qfileName();
        if (!QFileInfo::exists(path + QStringLiteral("-wal")) &&
            !QFileInfo::exists(path + QStringLiteral("-shm")))
            continue;
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
}

} // namespace

TEST_P(CrashSweep, EveryStepLeavesEachFolderWholeAfterTheNextStart) {
    {
        // Every run records the same moment in the backup's manifest.
        const ManualClock clock(kNow);
        const ScopedClock usingClock(clock);
        const Operation& operation = GetParam();
        Folders reference;
        prepare(operation, reference);
        const FolderBytes dataBefore = contents(reference.data);
        const FolderBytes backupBefore = contents(reference.backup);
        const int steps = countSteps(operation, reference);
        const FolderBytes dataAfter = contents(reference.data);
        const FolderBytes backupAfter = contents(reference.backup);
        ASSERT_GT(steps, 5);
        ASSERT_TRUE(dataBefore != dataAfter || backupBefore != backupAfter)
            << "the operation changed nothing";

        Tally tally;
        for (int step = 1; step <= steps; ++step) {
            SCOPED_TRACE(step);
            Folders folders;
            prepare(operation, folders);
            const int status = runInChild(operation, folders, step);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed";
            ++tally.runs;

            // The next start.
            try {
                RecoverInterruptedMaintenance(folders.data, folders.backup);
                openAndCloseTables(folders.data);
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
                ++tally.unstartable;
            }
            const FolderBytes dataNow = contents(folders.data);
            const FolderBytes backupNow = contents(folders.backup);
            const bool dataWhole =
                isBeforeOrAfter(dataNow, dataBefore, dataAfter, operation.eachFileByItself);
            const bool backupWhole = isBeforeOrAfter(backupNow, backupBefore, backupAfter, false);
            tally.mixed += (dataWhole ? 0 : 1) + (backupWhole ? 0 : 1);
            EXPECT_TRUE(dataWhole) << "data folder mixed or with leftovers";
            EXPECT_TRUE(backupWhole) << "backup folder mixed or with leftovers";
            const bool known = hasOnlyKnownNames(dataNow, dataBefore, dataAfter) &&
                               hasOnlyKnownNames(backupNow, backupBefore, backupAfter);
            tally.leftovers += known ? 0 : 1;
            EXPECT_TRUE(known) << "leftovers";
            for (const QString& folder : {folders.data, folders.backup})
                for (const TableDef& table : schema::tables()) {
                    const QString path = folder + table.qfileName();
                    // The table damaged on purpose stays damaged until the repair is through.
                    if (readFile(path) == readFile(prepared->path() + QStringLiteral("Damaged/client.dat")))
                        continue;
                    const std::optional<QString> problem =
                        maintenance::checkTableFile(path, table.qsqlName());
                    tally.corrupted += problem ? 1 : 0;
                    EXPECT_EQ(problem, std::nullopt) << path.toStdString();
                }
        }
        std::cout << operation.name << ": " << steps << " steps, " << tally.runs << " runs killed, "
                  << tally.mixed << " mixed folders, " << tally.corrupted << " corrupted files, "
                  << tally.leftovers << " runs with leftovers, " << tally.unstartable << " failed starts\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, CrashSweep, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& test) {
                             return std::string(test.param.name);
                         });
