/*
 * Picks the folder for settings, data and lookup lists. The executable's folder is used when a
 * probe file can be created in it; otherwise a per-user folder is created and marked as relocated.
 * The writability test lives in CanWriteFolder.
 */
#include "programfolder.h"

#include "core/types/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace programfolder {

ProgramFolder choose(const QString& executableFolder, const QString& userFolder) {
    ProgramFolder result;
    result.executableFolder = paths::withDelimiter(executableFolder);
    result.path = result.executableFolder;
    // The executable's folder wins whenever a file can be created there right now, so the choice
    // can differ from one run to the next.
    if (CanWriteFolder(executableFolder))
        return result;
    QDir().mkpath(userFolder);
    result.path = paths::withDelimiter(userFolder);
    result.relocated = true;
    return result;
}

ProgramFolder ofThisExecutable() {
    // The user's folder is named after the program, whichever of its executables asks.
    const QString userFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/horalyn");
    return choose(QCoreApplication::applicationDirPath(), userFolder);
}

} // namespace programfolder

bool CanWriteFolder(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return false;
    // The XXXXXX in the template is replaced with unique characters. The probe file is removed
    // when the QTemporaryFile is destroyed at return.
    QTemporaryFile probe(paths::withDelimiter(folder) + QStringLiteral(".horalyn-probe-XXXXXX"));
    return probe.open();
}
