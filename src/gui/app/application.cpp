#include "application.h"

#include "core/data/database.h"
#include "core/data/tablecheck.h"
#include "core/settings/globaloptions.h"
#include "core/types/paths.h"
#include "gui/common/job.h"
#include "gui/common/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

HoralynApplication::HoralynApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("horalyn"));
    // No display name: the window system would append it to every caption, and the main
    // window's caption is the program's name and version alone.
    setApplicationVersion(QStringLiteral(HORALYN_VERSION));
}

bool HoralynApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportException(error);
    } catch (...) {
        ReportError(tr("An unexpected error occurred."));
    }
    return false;
}

namespace {
// As long as horalyn-cli waits for the folder: neither waits on the other for ever.
constexpr int kLockWaitMs = 2000;
} // namespace

std::unique_ptr<DataFolderLock> CheckStartup(const ProgramFolder& program, const TGlobalOptions& options) {
    Prompter& prompter = Prompter::current();
    const QString dataFolder = options.DataFolder();
    auto lock = std::make_unique<DataFolderLock>(dataFolder);
    // First, so that a second copy asks nothing else and touches nothing.
    // A command line acting on the folder holds it for a moment: that is waited out.
    const DataFolderLock::Result locked = lock->tryLockFor(kLockWaitMs);
    if (locked == DataFolderLock::Result::InUse) {
        prompter.warn(QApplication::translate("Startup",
                                              "The data in \"%1\" is in use by a running copy of %2: %3 "
                                              "holds its lock file \"%4\". Use that copy, or close it "
                                              "before starting another.")
                          .arg(QDir::toNativeSeparators(dataFolder), HoralynApplication::title(),
                               lock->holder(), QDir::toNativeSeparators(lock->fileName())));
        return nullptr;
    }
    if (program.relocated)
        prompter.inform(QApplication::translate("Startup",
                                                "The program folder \"%1\" cannot be written, so the "
                                                "settings and the default data and backup folders are "
                                                "in \"%2\".")
                            .arg(QDir::toNativeSeparators(program.executableFolder),
                                 QDir::toNativeSeparators(program.path)));
    if (!options.SettingsReadProblem().isEmpty())
        prompter.warn(QApplication::translate("Startup",
                                              "The settings file \"%1\" could not be read completely: %2.\n\n"
                                              "The program runs on the default settings and keeps the "
                                              "file as it is; window positions and settings changed now "
                                              "are not saved in it.")
                          .arg(QDir::toNativeSeparators(options.IniFileName), options.SettingsReadProblem()));
    const bool writable = CanWriteFolder(dataFolder);
    // In a folder that cannot be written the warning below says all; nothing can be changed there.
    if (locked == DataFolderLock::Result::CannotLock && writable)
        prompter.warn(QApplication::translate("Startup",
                                              "The lock file \"%1\" cannot be made: %2. The program runs, "
                                              "but a second copy started on the same data is not kept "
                                              "off; remove what is in the lock file's place.")
                          .arg(QDir::toNativeSeparators(lock->fileName()), lock->problem()));
    if (!writable)
        prompter.warn(QApplication::translate("Startup",
                                              "The data folder \"%1\" cannot be written: timesheets and "
                                              "other records cannot be saved, and the project timer "
                                              "cannot keep its work safe. Check the folder's "
                                              "permissions or choose another data folder.")
                          .arg(QDir::toNativeSeparators(dataFolder)));
    return lock;
}

BackgroundTableCheck::BackgroundTableCheck(const QString& dataFolder, QObject* parent)
    : QObject(parent), folder_(dataFolder) {}

// The job is a child: it is ended before the members it writes go.
BackgroundTableCheck::~BackgroundTableCheck() {
    delete job_;
}

void BackgroundTableCheck::start() {
    if (job_)
        return;
    job_ = new Job(
        [this, folder = folder_](JobControl& control) {
            problems_ = tablecheck::quickCheckFolder(folder, &control.cancelFlag());
        },
        this);
    job_->setGivesWayToMaintenance(true);
    connect(job_, &Job::finished, this, [this] { report(problems_); });
    job_->start(QThread::LowPriority);
}

void BackgroundTableCheck::report(const QStringList& problems) {
    if (!problems.isEmpty())
        Prompter::current().warn(problems.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                                 tr("Use Repair in the File menu to mend the damaged files."));
    emit finished(problems);
}
