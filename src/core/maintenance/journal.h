#pragma once

#include <QString>
#include <vector>

// Replacing a set of files so that a crash at any moment leaves the folder with all the old files
// or all the new ones.
//
// The new files are first written beside their targets as partial files and flushed. A small
// journal ("replace.journal") then names the set; it is flushed before the first rename. Each old
// file keeps a second name ("<name>.previous") until the journal is closed, so the set can still
// be put back. A journal found later (after a crash) is played to its end: forward when it was
// going forward, back when it was already putting the old files back.
namespace maintenance {

inline constexpr char kJournalName[] = "replace.journal";

struct Replacement {
    QString partial; // the new file, complete and flushed, in the target's folder
    QString target;
};

// Puts every partial file in place of its target, all or none. On failure the old files are put
// back and HoralynError says what failed, followed by `unchanged` when all were put back.
void replaceAll(const QString& folder, const std::vector<Replacement>& replacements,
                const QString& unchanged);

// Plays an interrupted replace in the folder to its end, then removes what cut-off operations
// left behind: partial files, second names of old files, unfinished repair folders, and the name
// of a damaged table kept by a repair that did not get to replace it. Throws HoralynError when a
// journal can be played neither forward nor back.
void recoverFolder(const QString& folder);

} // namespace maintenance

// Settles whatever a maintenance operation cut off by a crash left in the data folder and the
// backup folder; run at start-up before the tables are opened, and before each operation.
void RecoverInterruptedMaintenance(const QString& dataFolder, const QString& backupFolder);
