/*
 * Holds the program's settings, maps them to and from the ini file, and resolves folder paths
 * whose names may differ in letter case from those on disk. The constructor sets the defaults
 * before reading, because every read key falls back to the value already in its member, so a
 * missing or unreadable key keeps its default. The folders functions resolve a path part by part
 * from the root down, each part matched to an existing entry without regard to case.
 */
#include "globaloptions.h"

#include "core/settings/inifile.h"
#include "core/types/logging.h"
#include "core/types/paths.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kData = QStringLiteral("DATA");
const QString kTimer = QStringLiteral("TIMER");
const TDateTime kDefaultCutOff = 0.75; // 18:00
} // namespace

namespace folders {

QString resolveSubfolder(const QString& parent, const QString& name) {
    const QString base = paths::withDelimiter(parent);
    // The exact name is tried first; only when it is not a folder are the entries listed, hidden
    // ones included, and the first one equal to the name without regard to case, in listing order,
    // is taken.
    if (QFileInfo(base + name).isDir())
        return base + name + QLatin1Char('/');
    const QStringList entries = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return base + entry + QLatin1Char('/');
    // With no match the plain joined path is returned, so the result need not exist; resolveFolder
    // checks it again.
    return base + name + QLatin1Char('/');
}

bool folderExists(const QString& path) {
    return !resolveFolder(path).isEmpty();
}

QString resolveFolder(const QString& path) {
    if (path.isEmpty())
        return {};
    const QString clean = QDir::cleanPath(path);
    const QFileInfo info(clean);
    if (info.isDir())
        return paths::withDelimiter(clean);
    if (info.fileName().isEmpty())
        return {};
    // The parent may itself differ in case: resolve it first, up to the root.
    const QString parent = info.path() == clean ? QString() : resolveFolder(info.path());
    if (parent.isEmpty())
        return {};
    const QString resolved = resolveSubfolder(parent, info.fileName());
    // Checked again because resolveSubfolder returns the joined path even when no entry matched.
    return QFileInfo(resolved).isDir() ? resolved : QString();
}

} // namespace folders

TGlobalOptions::TGlobalOptions(const QString& applicationFolder, const QString& iniFileName,
                               const QString& installFolder)
    : programFolder_(paths::withDelimiter(applicationFolder)),
      installFolder_(installFolder.isEmpty() ? programFolder_ : paths::withDelimiter(installFolder)) {
    IniFileName = iniFileName;
    SetDefaults();
    ReadSettings();
}

void TGlobalOptions::SetDefaults() {
    // A file name given to the constructor is kept; only an empty one gets the program folder's
    // file.
    if (IniFileName.isEmpty())
        IniFileName = programFolder_ + QStringLiteral("horalyn.ini");
    RefreshRate = 5;
    CutOffTime = kDefaultCutOff;
    ConfirmExit = false;
    Rounding = 0;
    AutoStopOnExit = true;
    AutoStop = true;
    AutoBackup = false;
    PeriodicBackup = false;
    BackupInterval = 30;
    AskIdleTime = true;
    IdleMinutes = 10;
}

void TGlobalOptions::ReadSettings() {
    ApplicationFolder = programFolder_;
    ReportsFolder = installFolder_ + QStringLiteral("reports/");
    HelpFolder = installFolder_ + QStringLiteral("help/");
    // A failure to create a default folder is not an error here: opening the data reports it.
    for (const QString& name : {QStringLiteral("Backup"), QStringLiteral("Data")})
        if (!folders::folderExists(ApplicationFolder + name) && !QDir().mkpath(ApplicationFolder + name))
            qCWarning(lcSettings) << "cannot create the default folder" << ApplicationFolder + name;

    const IniFile ini(IniFileName);
    readProblem_ = ini.readProblem();
    // The default folders are the ones that exist, whatever the case of their names.
    const QString defaultBackup = folders::resolveSubfolder(ApplicationFolder, QStringLiteral("Backup"));
    const QString defaultData = folders::resolveSubfolder(ApplicationFolder, QStringLiteral("Data"));
    // An empty folder name names no folder: it reads as the default.
    const QString backup = ini.readString(kData, QStringLiteral("Backup Location"), QString()).trimmed();
    BackupLocation = paths::withDelimiter(backup.isEmpty() ? defaultBackup : backup);
    // The default is passed without the trailing delimiter that resolveSubfolder always adds.
    DataLocation = ini.readString(kData, QStringLiteral("Data Location"), defaultData.chopped(1));
    // Must follow the read above, since DataFolder resolves DataLocation; a location that does not
    // exist is replaced here by the program folder's data subfolder.
    DataLocation = paths::withDelimiter(DataFolder());

    RefreshRate = ini.readInteger(kTimer, QStringLiteral("Refresh Rate"), RefreshRate);
    CutOffTime = ini.readDateTime(kTimer, QStringLiteral("Cutoff Time"), CutOffTime);
    ConfirmExit = ini.readBool(kTimer, QStringLiteral("Confirm Exit"), ConfirmExit);
    Rounding = ini.readInteger(kTimer, QStringLiteral("Rounding"), Rounding);
    AutoStopOnExit = ini.readBool(kTimer, QStringLiteral("Auto Stop On Exit"), AutoStopOnExit);
    AutoStop = ini.readBool(kTimer, QStringLiteral("Auto Stop"), AutoStop);
    AutoBackup = ini.readBool(kTimer, QStringLiteral("Auto Backup"), AutoBackup);
    PeriodicBackup = ini.readBool(kTimer, QStringLiteral("Periodic Backup"), PeriodicBackup);
    BackupInterval = ini.readInteger(kTimer, QStringLiteral("Backup Interval"), BackupInterval);
    AskIdleTime = ini.readBool(kTimer, QStringLiteral("Ask Idle Time"), AskIdleTime);
    IdleMinutes = ini.readInteger(kTimer, QStringLiteral("Idle Minutes"), IdleMinutes);
}

void TGlobalOptions::WriteSettings() const {
    IniFile ini(IniFileName);
    ini.writeString(kData, QStringLiteral("Backup Location"), BackupLocation);
    // The resolved folder is written, not DataLocation as typed, so a location differing in case
    // or missing is stored as the folder actually used.
    ini.writeString(kData, QStringLiteral("Data Location"), DataFolder());
    ini.writeInteger(kTimer, QStringLiteral("Refresh Rate"), RefreshRate);
    ini.writeDateTime(kTimer, QStringLiteral("Cutoff Time"), CutOffTime);
    ini.writeBool(kTimer, QStringLiteral("Confirm Exit"), ConfirmExit);
    ini.writeInteger(kTimer, QStringLiteral("Rounding"), Rounding);
    ini.writeBool(kTimer, QStringLiteral("Auto Stop On Exit"), AutoStopOnExit);
    ini.writeBool(kTimer, QStringLiteral("Auto Stop"), AutoStop);
    ini.writeBool(kTimer, QStringLiteral("Auto Backup"), AutoBackup);
    ini.writeBool(kTimer, QStringLiteral("Periodic Backup"), PeriodicBackup);
    ini.writeInteger(kTimer, QStringLiteral("Backup Interval"), BackupInterval);
    ini.writeBool(kTimer, QStringLiteral("Ask Idle Time"), AskIdleTime);
    ini.writeInteger(kTimer, QStringLiteral("Idle Minutes"), IdleMinutes);
    // Throws, leaving the file untouched, when it was not read whole when this IniFile was made.
    ini.save();
}

QString TGlobalOptions::DataFolder() const {
    // The folder as it exists, so that a name differing in case still opens the data.
    const QString existing = folders::resolveFolder(DataLocation);
    if (!existing.isEmpty())
        return existing;
    return folders::resolveSubfolder(ApplicationFolder, QStringLiteral("data"));
}

TDateTime TGlobalOptions::CutoffDateTime(TDateTime now) const {
    // Only the time of day of CutOffTime counts. Example: now 45000.3 gives 45000 plus 0.75, that
    // is 45000.75, 18:00 of the same day.
    return datetime::dateOf(now) + datetime::timeOf(CutOffTime);
}

FormBounds TGlobalOptions::ReadFormPosition(const QString& formName, const FormBounds& current) const {
    const IniFile ini(IniFileName);
    FormBounds bounds;
    bounds.top = ini.readInteger(formName, QStringLiteral("Top"), current.top);
    bounds.left = ini.readInteger(formName, QStringLiteral("Left"), current.left);
    bounds.height = ini.readInteger(formName, QStringLiteral("Height"), current.height);
    bounds.width = ini.readInteger(formName, QStringLiteral("Width"), current.width);
    return bounds;
}

void TGlobalOptions::WriteFormPosition(const QString& formName, const FormBounds& bounds) const {
    // Read afresh so that the whole-file save keeps the other sections as they now stand on disk.
    IniFile ini(IniFileName);
    if (!ini.readProblem().isEmpty()) {
        // The user was told at start-up; a window closing is no reason to tell again.
        qCInfo(lcSettings) << "window placement not saved:" << ini.readProblem();
        return;
    }
    ini.writeInteger(formName, QStringLiteral("Top"), bounds.top);
    ini.writeInteger(formName, QStringLiteral("Left"), bounds.left);
    ini.writeInteger(formName, QStringLiteral("Height"), bounds.height);
    ini.writeInteger(formName, QStringLiteral("Width"), bounds.width);
    ini.save();
}
