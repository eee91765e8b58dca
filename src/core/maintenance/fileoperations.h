#pragma once

#include "core/types/logging.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace maintenance {
class Checksum;
}

// The file system work of the data file operations: copies flushed to disk, renames and links,
// and the partial files of an operation that is not done yet.
namespace fileops {

QString native(const QString& path);
QString systemText(int error);
QByteArray encoded(const QString& path);

// A file descriptor closed when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    ~FileHandle() { close(); }
    FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Returns the error of close(), 0 when none.
    int close();

private:
    int fd_;
};

// Writes the whole file to disk. Throws HoralynError with the system's text.
void syncPath(const QString& path);
// Flushes a folder's entries (renames, links, removals); some file systems cannot, and then the
// changes are as durable as they can be.
void syncFolder(const QString& folder);

// Temporary files of one operation, removed again unless the operation kept them.
class PartialFiles {
public:
    PartialFiles() = default;
    PartialFiles(const PartialFiles&) = delete;
    PartialFiles& operator=(const PartialFiles&) = delete;
    ~PartialFiles();
    // A new, empty file beside the given name ("<name>.XXXXXX.partial"), opened for writing.
    int create(const QString& folder, const QString& fileName, QString& path);
    void keep(const QString& path);
    void keepAll() { paths_.clear(); }

private:
    std::vector<QString> paths_;
};

// A copy just written: its bytes are on their way to the disk; finish() waits until they are there.
struct WrittenCopy {
    QString path;
    FileHandle file;

    // The handle that wrote the bytes stays open until here, so a write error of the disk is
    // reported to it.
    void finish();
};

// Copies a file into a new partial file in the folder, with the source's permissions, and starts
// writing it to the disk; whatever is checked meanwhile overlaps with the disk's work. Every byte
// copied is also added to `checksum` when one is given.
WrittenCopy startCopy(PartialFiles& partials, const QString& source, const QString& folder,
                      const QString& fileName, maintenance::Checksum* checksum = nullptr);
// Copies a file into a new partial file in the folder and flushes it to disk.
QString copyToPartial(PartialFiles& partials, const QString& source, const QString& folder,
                      const QString& fileName);

// Writes the bytes into a new partial file in the folder and flushes it to disk.
QString writeToPartial(PartialFiles& partials, const QString& folder, const QString& fileName,
                       const QByteArray& bytes);

// Renames a file over another, throwing HoralynError with the system's text.
void renameFile(const QString& from, const QString& to);
// Removes a file; false (and logged) when it stays.
bool removeFile(const QString& path);

// Every change an operation makes to a folder (a file created, written, flushed, renamed, linked
// or removed) is one step, announced here before it is made. Crash tests count the steps of a
// run and end the process at each one in turn.
void step();

// Counts the steps for its lifetime and, given a step number, ends the process with SIGKILL just
// before that step is made.
class ScopedStepCounter {
public:
    [[nodiscard]] explicit ScopedStepCounter(int killAtStep = 0);
    ~ScopedStepCounter();
    ScopedStepCounter(const ScopedStepCounter&) = delete;
    ScopedStepCounter& operator=(const ScopedStepCounter&) = delete;
    int steps() const;
};

// A second name for a file: a hard link, or a flushed copy where the file system has no links.
bool linkOrCopy(const QString& from, const QString& to);

} // namespace fileops
