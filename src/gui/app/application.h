#pragma once

#include "core/maintenance/datafolderlock.h"
#include "core/settings/programfolder.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <memory>

class Job;
class TGlobalOptions;

// The application object: sets the title and routes any error that escapes an event handler to
// the general error report instead of ending the program.
class HoralynApplication : public QApplication {
    Q_OBJECT
public:
    HoralynApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    static QString title() { return QStringLiteral("Horalyn Time Tracker"); }
    // The executable's folder, or the user's data location when that folder cannot be written.
    static ProgramFolder programFolder() { return programfolder::ofThisExecutable(); }
    static ProgramFolder chooseProgramFolder(const QString& executableFolder, const QString& userFolder) {
        return programfolder::choose(executableFolder, userFolder);
    }
};

// The checks before the main window opens, each told to the user once: the program folder that is
// used when the executable's cannot be written, a settings file that could not be read whole, a
// data folder that cannot be written, a data folder in use by a running copy (naming the lock file
// and the process holding it), and a lock that cannot be made in a writable folder. Returns the
// lock to hold while the program runs, or nullptr when another copy runs and this one must end.
std::unique_ptr<DataFolderLock> CheckStartup(const ProgramFolder& program, const TGlobalOptions& options);

// The engine's quick check of every table file, run as a job with connections of its own after
// start-up; a damaged file is told to the user with Repair as the way out. The check only reads,
// and it gives way to maintenance: it does not start while maintenance runs, and maintenance
// starting cancels a check under way, which starts afresh once maintenance is over.
class BackgroundTableCheck : public QObject {
    Q_OBJECT
public:
    explicit BackgroundTableCheck(const QString& dataFolder, QObject* parent = nullptr);
    // Ends a check still running: its files must be closed before exit.
    ~BackgroundTableCheck() override;
    void start();

signals:
    // On the GUI thread, after the user was told of any damage.
    void finished(const QStringList& problems);

private:
    void report(const QStringList& problems);

    QString folder_;
    Job* job_ = nullptr;
    QStringList problems_; // written by the job, read once it has finished
};
