#pragma once

#include "core/types/datetime.h"

#include <QString>

// The window placement keys of one window section.
struct FormBounds {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
};

// The program's settings: its folders, the project timer and exit settings, and the placement of
// remembered windows, all kept in an ini file in the program folder.
class TGlobalOptions {
public:
    // The program folder holds the ini file ("horalyn.ini" unless named), the default Data and
    // Backup folders and the lookup lists. The report templates and help pages are installed with
    // the executable and stay there when the program folder moves to the user's data folder
    // because the executable's folder cannot be written: installFolder is where they are (the
    // program folder when empty). Runs SetDefaults and ReadSettings.
    explicit TGlobalOptions(const QString& applicationFolder, const QString& iniFileName = QString(),
                            const QString& installFolder = QString());

    QString IniFileName;
    QString BackupLocation;
    QString DataLocation;
    QString ApplicationFolder;
    QString ReportsFolder;
    QString HelpFolder;
    int RefreshRate = 5;
    bool ConfirmExit = false;
    int Rounding = 0;
    TDateTime CutOffTime = 0.75;
    bool AutoStopOnExit = true;
    bool AutoStop = true;
    bool AutoBackup = false;
    // Back up the data files every BackupInterval minutes while the program runs.
    bool PeriodicBackup = false;
    int BackupInterval = 30;
    // Ask what becomes of the time when the user was away from a running timer this many minutes.
    bool AskIdleTime = true;
    int IdleMinutes = 10;

    void SetDefaults();
    // Derives the folders, creates the default Backup and Data folders, reads every settings key.
    void ReadSettings();
    // Writes every settings key at once; throws HoralynError naming the file when it cannot.
    void WriteSettings() const;

    // DataLocation when that folder exists, else the program folder's data subfolder.
    QString DataFolder() const;
    // The day of now with the time of day of CutOffTime.
    TDateTime CutoffDateTime(TDateTime now) const;

    // Each key defaults to the given bounds; a missing key keeps that edge.
    FormBounds ReadFormPosition(const QString& formName, const FormBounds& current) const;
    // Skipped (and logged) while the ini file cannot be read whole, so the file is kept as it is.
    void WriteFormPosition(const QString& formName, const FormBounds& bounds) const;

    // Why the ini file could not be read whole at the last read: the program then runs on the
    // defaults and never saves over the file. Empty when it was read (or did not exist).
    QString SettingsReadProblem() const { return readProblem_; }

private:
    QString programFolder_;
    QString installFolder_;
    QString readProblem_;
};

namespace folders {

// An existing subfolder of that name compared without regard to case, else the plain joined path;
// always with a trailing delimiter.
QString resolveSubfolder(const QString& parent, const QString& name);
// Whether a folder of that name exists, its parts compared without regard to case.
bool folderExists(const QString& path);
// The existing folder of that name, its parts compared without regard to case, with a trailing
// delimiter; empty when there is none.
QString resolveFolder(const QString& path);

} // namespace folders
