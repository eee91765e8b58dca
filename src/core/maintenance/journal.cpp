/*
 * Carries out and recovers an all-or-nothing replace of a set of files in one folder. replaceAll
 * writes a flushed journal naming each target and its partial, gives each existing target a second
 * .previous name, renames the partials over the targets, then removes the journal before the
 * .previous names; on failure it rewrites the journal as back and undoes the renames.
 * recoverFolder reads a journal left by a crash and plays it forward or, when that throws, turns
 * it back on disk and plays it back, then sweeps leftovers. While the journal exists, the set can
 * still end either way; removing it is what commits the new files.
 */
#include "core/maintenance/journal.h"

#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/maintenance/fileoperations.h"
#include "core/maintenance/tablefiles.h"
#include "core/types/error.h"
#include "core/types/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace fileops;

namespace maintenance {

namespace {

// Appended to a full target path to form the old file's second name; removeLeftovers matches the
// same suffix.
const QString kPrevious = QStringLiteral(".previous");
// First line of every journal; parsed rejects a file with any other first line instead of playing
// it.
const QByteArray kJournalHeader = "horalyn replace 1";

enum class Direction { Forward, Back };

// Names are kept without the folder, so the journal holds whatever path reaches the folder; parsed
// refuses any name containing a slash.
struct Entry {
    QString target; // file names, in the journal's folder
    QString partial;
    // playBack relies on it: a target that did not exist before is removed again instead of
    // restored.
    bool existed = false; // whether the target stood before the replace (and so has a previous)
};

struct Journal {
    Direction direction = Direction::Forward;
    std::vector<Entry> entries;
};

QString journalPath(const QString& folder) {
    return folder + QLatin1String(kJournalName);
}

// Example: one entry client.dat, client.dat.Ab12Cd.partial that existed gives the lines "horalyn
// replace 1", "forward", the two names and "1" separated by tabs, and "end", each ended by a line
// break.
QByteArray serialized(const Journal& journal) {
    QByteArray text = kJournalHeader + '\n';
    text += journal.direction == Direction::Forward ? "forward\n" : "back\n";
    for (const Entry& entry : journal.entries)
        text +=
            entry.target.toUtf8() + '\t' + entry.partial.toUtf8() + '\t' + (entry.existed ? "1" : "0") + '\n';
    text += "end\n";
    return text;
}

std::optional<Journal> parsed(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    // Header, direction, entries, "end", and the empty rest after the last line break.
    if (lines.size() < 4 || lines[0] != kJournalHeader || lines.last() != "" ||
        lines[lines.size() - 2] != "end")
        return std::nullopt;
    Journal journal;
    if (lines[1] == "forward")
        journal.direction = Direction::Forward;
    else if (lines[1] == "back")
        journal.direction = Direction::Back;
    else
        return std::nullopt;
    // Entry lines run from index 2 to size-3; a journal with no entry lines is accepted and plays
    // as nothing.
    for (qsizetype i = 2; i < lines.size() - 2; ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        // One malformed entry rejects the whole journal, so recovery never plays part of a set.
        if (fields.size() != 3 || fields[0].isEmpty() || fields[1].isEmpty() || fields[0].contains('/') ||
            fields[1].contains('/') || (fields[2] != "0" && fields[2] != "1"))
            return std::nullopt;
        journal.entries.push_back(
            {QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]), fields[2] == "1"});
    }
    return journal;
}

bool isFile(const QString& path) {
    return QFileInfo(path).isFile();
}

// Written beside its final name, flushed, then renamed into place: a journal is whole or absent.
void writeJournal(const QString& folder, const Journal& journal) {
    // If writing or the rename throws, the temporary is still listed and is removed when partials
    // goes out of scope; once renamed it is kept so the destructor leaves it alone.
    PartialFiles partials;
    const QString temporary =
        writeToPartial(partials, folder, QLatin1String(kJournalName), serialized(journal));
    renameFile(temporary, journalPath(folder));
    partials.keep(temporary);
    // Flushing the folder makes the rename itself durable before any target is touched.
    syncFolder(folder);
}

// The journal goes first, so that from here on the folder holds the set it names.
void closeJournal(const QString& folder, const Journal& journal) {
    // A journal that cannot be removed stops here, so the .previous names stay and the set can
    // still be put back.
    if (!removeFile(journalPath(folder)))
        throw HoralynError(
            QCoreApplication::translate("Maintenance", "Cannot remove %1.").arg(native(journalPath(folder))));
    // Flushed before the .previous names go, so a crash never leaves a journal on disk whose old
    // files are already gone.
    syncFolder(folder);
    // A .previous name that fails to go here is left for removeLeftovers, whose pattern covers it.
    for (const Entry& entry : journal.entries)
        if (isFile(folder + entry.target + kPrevious))
            removeFile(folder + entry.target + kPrevious);
}

// Can be rerun over a journal cut off at any point: an entry whose partial is gone was already
// renamed, and then only the target's presence is checked.
void playForward(const QString& folder, const Journal& journal) {
    for (const Entry& entry : journal.entries) {
        const QString target = folder + entry.target;
        if (isFile(folder + entry.partial)) {
            // Cut off before the old file got its second name: it gets it now, so the set can
            // still go back if a later rename fails.
            if (entry.existed && isFile(target) && !isFile(target + kPrevious) &&
                !linkOrCopy(target, target + kPrevious))
                throw HoralynError(
                    QCoreApplication::translate("Maintenance", "%1 cannot be kept").arg(native(target)));
            renameFile(folder + entry.partial, target);
        } else if (!isFile(target))
            throw HoralynError(
                QCoreApplication::translate("Maintenance", "%1 is missing").arg(native(target)));
    }
    syncFolder(folder);
}

// Each old file comes back under its name; a target that did not stand before goes again.
// Partial files are left for the leftover sweep.
void playBack(const QString& folder, const Journal& journal) {
    for (const Entry& entry : journal.entries) {
        const QString target = folder + entry.target;
        const QString previous = target + kPrevious;
        // Renaming the second name over the target restores the old file and drops the second name
        // in one step.
        if (isFile(previous))
            renameFile(previous, target);
        else if (!entry.existed && !isFile(folder + entry.partial) && isFile(target))
            removeFile(target);
    }
    syncFolder(folder);
}

// Removes, case-insensitively, only file names of the exact shapes these operations create; any
// other file stays. Example: client.dat.Ab12Cd.partial-wal and backup.manifest.previous match,
// client.dat.bak does not.
void removeLeftovers(const QString& folder) {
    static const QRegularExpression leftoverFile(
        QStringLiteral("^((client|project|timesheet|account|vehicle)\\.dat(\\.[A-Za-z0-9]{6}\\.partial(-wal|-"
                       "shm|-journal)?|"
                       "\\.previous)|replace\\.journal\\.[A-Za-z0-9]{6}\\.partial|"
                       "backup\\.manifest(\\.[A-Za-z0-9]{6}\\.partial|\\.previous))$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression repairFolder(QStringLiteral("^\\.repair-[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (leftoverFile.match(entry).hasMatch())
            removeFile(folder + entry);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (repairFolder.match(entry).hasMatch()) {
            // Removing the repair folder counts as one step for crash tests.
            step();
            // A folder that cannot be removed is only logged; recovery goes on.
            if (!QDir(folder + entry).removeRecursively())
                qCWarning(lcMaintenance) << "cannot remove the unfinished repair folder" << folder + entry;
        }
}

// True only when both stat calls succeed and device and inode agree, that is, both names are links
// to one file; a copy with equal bytes does not count.
bool sameFile(const QString& first, const QString& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(encoded(first).constData(), &a) == 0 && ::stat(encoded(second).constData(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A repair keeps the damaged table under a second name and then renames the rebuilt table over
// it. Cut off in between, the second name still points at the table itself: it is dropped, and
// the table's own journal, moved beside the second name, comes back.
void removeUnfinishedRepairNames(const QString& folder) {
    for (const TableDef& table : schema::tables()) {
        const QString path = datafiles::resolve(folder, table.qfileName());
        if (!isFile(path))
            continue;
        // Example: for client.dat this matches client.dat.damaged-12345678-123456 and
        // client.dat.damaged-12345678-123456-2.
        const QString pattern = QRegularExpression::escape(QFileInfo(path).fileName()) +
                                QStringLiteral("\\.damaged-\\d{8}-\\d{6}(-\\d+)?");
        const QRegularExpression kept(QRegularExpression::anchoredPattern(pattern));
        for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            // A damaged name that is a separate file is left alone; only a second link to the live
            // table is dropped.
            if (!kept.match(entry).hasMatch() || !sameFile(folder + entry, path))
                continue;
            const QString journal = folder + entry + QStringLiteral("-journal");
            // The moved journal comes back only when the table has none of its own, so an existing
            // one is never overwritten.
            if (isFile(journal) && !isFile(path + QStringLiteral("-journal")))
                renameFile(journal, path + QStringLiteral("-journal"));
            removeFile(folder + entry);
        }
    }
}

} // namespace

// The journal stores only file names and renames folder plus partial name, so each partial has to
// sit in folderPath.
void replaceAll(const QString& folderPath, const std::vector<Replacement>& replacements,
                const QString& unchanged) {
    const QString folder = paths::withDelimiter(folderPath);
    // A journal of the engine left beside an old file would be played into the new one when it is
    // next opened: it is rolled back into the old file first, and dropped if even that fails.
    for (const Replacement& item : replacements) {
        const QString engineJournal = item.target + QStringLiteral("-journal");
        if (!isFile(engineJournal))
            continue;
        try {
            settleJournal(item.target);
        } catch (const std::exception& error) {
            qCWarning(lcMaintenance) << "cannot roll back" << engineJournal << error.what();
        }
        // Removed even when the rollback threw, so it is never played into the new file.
        removeFile(engineJournal);
    }

    Journal journal;
    // existed is taken now, before any rename, as whether the target is a file.
    for (const Replacement& item : replacements)
        journal.entries.push_back(
            {QFileInfo(item.target).fileName(), QFileInfo(item.partial).fileName(), isFile(item.target)});
    // Outside the try: if the journal cannot be written nothing has been renamed yet, and the
    // error goes straight to the caller.
    writeJournal(folder, journal);

    QString failed;
    try {
        for (const Entry& entry : journal.entries) {
            // Names the target being worked on, for the message; when syncFolder throws it still
            // names the last target.
            failed = folder + entry.target;
            // The second name is made before the rename, so the old file never loses its last
            // name.
            if (entry.existed && !linkOrCopy(failed, failed + kPrevious))
                throw HoralynError(
                    QCoreApplication::translate("Maintenance", "the old file cannot be kept beside it"));
            renameFile(folder + entry.partial, failed);
        }
        syncFolder(folder);
    } catch (const HoralynError& error) {
        QString text = QCoreApplication::translate("Maintenance", "Cannot replace %1: %2.")
                           .arg(native(failed), error.message());
        try {
            // Rewritten as back before undoing, so a crash during the undo is finished backwards
            // by recoverFolder rather than forwards.
            journal.direction = Direction::Back;
            writeJournal(folder, journal);
            playBack(folder, journal);
            closeJournal(folder, journal);
        } catch (const HoralynError& undo) {
            // Joins the first failure with the undo's failure, so the caller sees both.
            throw HoralynError(
                text + QLatin1Char(' ') +
                QCoreApplication::translate("Maintenance",
                                            "The old files could not all be put back (%1); they are put back "
                                            "when the program next starts.")
                    .arg(undo.message()));
        }
        // Reached only when every old file was put back, so `unchanged` is appended.
        throw HoralynError(text + QLatin1Char(' ') + unchanged);
    }
    // Removing the journal first in closeJournal is the moment the new set becomes final.
    closeJournal(folder, journal);
}

void recoverFolder(const QString& folderPath) {
    // A path that is not a directory has nothing to recover and returns without error.
    if (!QFileInfo(folderPath).isDir())
        return;
    const QString folder = paths::withDelimiter(folderPath);
    if (isFile(journalPath(folder))) {
        QFile file(journalPath(folder));
        if (!file.open(QIODevice::ReadOnly))
            throw HoralynError(QCoreApplication::translate("Maintenance", "Cannot read %1: %2")
                                   .arg(native(file.fileName()), file.errorString()));
        // Reads at most 64 KiB; a longer journal loses its last lines and is then rejected by
        // parsed.
        std::optional<Journal> journal = parsed(file.read(64 * 1024));
        file.close();
        // An unreadable journal throws before any file is touched, since neither direction can be
        // taken from it.
        if (!journal)
            throw HoralynError(QCoreApplication::translate(
                                   "Maintenance",
                                   "The record of an interrupted replace of data files, %1, cannot be "
                                   "read. The files in %2 were left as they are.")
                                   .arg(native(file.fileName()), native(folder)));
        if (journal->direction == Direction::Forward) {
            try {
                playForward(folder, *journal);
            } catch (const HoralynError& error) {
                qCWarning(lcMaintenance)
                    << "an interrupted replace cannot go forward, putting the old files back:"
                    << error.message();
                // Turned back on disk before playBack runs, so a crash from here on continues
                // backwards.
                journal->direction = Direction::Back;
                writeJournal(folder, *journal);
            }
        }
        if (journal->direction == Direction::Back)
            playBack(folder, *journal);
        // Reached after a finished play; if playBack throws, the journal stays for the next run.
        closeJournal(folder, *journal);
    }
    // Both sweeps run whether or not a journal was found.
    removeLeftovers(folder);
    removeUnfinishedRepairNames(folder);
}

} // namespace maintenance

void RecoverInterruptedMaintenance(const QString& dataFolder, const QString& backupFolder) {
    // Each folder is recovered even when the other fails; all messages are thrown together, one
    // per line.
    QStringList problems;
    for (const QString& folder : {dataFolder, backupFolder}) {
        try {
            maintenance::recoverFolder(folder);
        } catch (const HoralynError& error) {
            problems << error.message();
        }
    }
    if (!problems.isEmpty())
        throw HoralynError(problems.join(QLatin1Char('\n')));
}
