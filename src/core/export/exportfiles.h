#pragma once

#include <QDateTime>
#include <QString>

// The files an export makes beside its target before the target is replaced, and the leftovers
// of exports that were killed half way.
namespace exportfiles {

// A private folder beside the target, ".<target name>.XXXXXX.part", holding the file being
// written and the Excel library's temporary files. Removed with all it holds when the object
// goes, so only a killed export leaves one behind.
class PartialFolder {
public:
    // Throws HoralynError with the system's reason.
    explicit PartialFolder(const QString& target);
    ~PartialFolder();
    PartialFolder(const PartialFolder&) = delete;
    PartialFolder& operator=(const PartialFolder&) = delete;

    QString path() const { return path_; } // with a trailing delimiter
    // The file the export writes, renamed over the target once complete.
    QString file() const { return file_; }

private:
    QString path_;
    QString file_;
};

// Whether a name in a folder is one of an export's partial files or folders, of this program
// or of its earlier versions: ".<name>.XXXXXX.part".
bool isPartialName(const QString& name);

// Removes what exports that were killed left in the folder: entries with a partial name, last
// changed before this process started (so never the work of an export still running here).
// Failures are logged; an export goes on without them.
void removeStaleLeftovers(const QString& folder);

// When this process started, from the system's process table.
QDateTime processStartTime();

} // namespace exportfiles
