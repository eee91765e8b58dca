#pragma once

#include <QString>

// The folder the settings, the default data folder and the lookup lists live in, and why.
struct ProgramFolder {
    QString path;             // with a trailing delimiter
    QString executableFolder; // with a trailing delimiter
    // The executable's folder cannot be written, so the user's data location is used instead.
    bool relocated = false;
};

namespace programfolder {

// The executable's folder, or the user's folder when that one cannot be written.
ProgramFolder choose(const QString& executableFolder, const QString& userFolder);
// The program folder of the running executable. Every executable installed beside the program
// (the window and the command line) finds the same folder, and so the same settings and data.
ProgramFolder ofThisExecutable();

} // namespace programfolder

// Whether a new file can be made in the folder right now (one is made and removed again).
bool CanWriteFolder(const QString& folder);
