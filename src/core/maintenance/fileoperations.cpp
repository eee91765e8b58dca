/*
 * Provides POSIX file work for maintenance: byte paths, system error text, an owning descriptor,
 * and copies that reach the disk before they are renamed into place. A copy is made into a
 * uniquely named .partial file, which PartialFiles removes on destruction unless keep is called
 * after the rename. startCopy copies the data and checks the size; WrittenCopy::finish then
 * flushes and closes. Each file-changing step calls step(), which, while a ScopedStepCounter is
 * alive, numbers the steps and ends the process with SIGKILL at the chosen one.
 */
#include "core/maintenance/fileoperations.h"

#include "core/data/database.h"
#include "core/maintenance/backupmanifest.h"
#include "core/types/error.h"
#include "core/types/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fileops {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// Closes the descriptor it held before taking the other's; self-assignment is skipped so it never
// closes the descriptor it is meant to keep.
FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

// Returns 0 when nothing was open or the close succeeded, and the errno otherwise; the descriptor
// is given up either way.
int FileHandle::close() {
    if (fd_ < 0)
        return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
}

namespace {
// Shared by all threads; a killAt of 0 never matches, since counted steps start at 1.
std::atomic<int> stepsCounted{-1}; // -1: nobody counts
std::atomic<int> killAt{0};
} // namespace

// With killAtStep 3, the third counted step kills the process before doing its work, so only what
// the first two steps did is left on disk.
void step() {
    if (stepsCounted.load() < 0)
        return;
    const int number = ++stepsCounted;
    if (number == killAt.load())
        ::kill(::getpid(), SIGKILL);
}

// The target is set before counting is switched on, so no counted step compares against an earlier
// target.
ScopedStepCounter::ScopedStepCounter(int killAtStep) {
    killAt = killAtStep;
    stepsCounted = 0;
}

ScopedStepCounter::~ScopedStepCounter() {
    stepsCounted = -1;
    killAt = 0;
}

int ScopedStepCounter::steps() const {
    return stepsCounted.load();
}

void renameFile(const QString& from, const QString& to) {
    step();
    if (::rename(encoded(from).constData(), encoded(to).constData()) != 0)
        throw HoralynError(systemText(errno));
}

// A file that is already gone counts as removed; any other failure is logged and returns false
// rather than throwing.
bool removeFile(const QString& path) {
    step();
    if (::unlink(encoded(path).constData()) == 0 || errno == ENOENT)
        return true;
    qCWarning(lcMaintenance) << "cannot remove" << path << systemText(errno);
    return false;
}

// Opened read-only, so it can flush folders as well as files.
void syncPath(const QString& path) {
    step();
    FileHandle file(::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid())
        throw HoralynError(systemText(errno));
    if (::fsync(file.get()) != 0)
        throw HoralynError(systemText(errno));
}

// A folder that cannot be flushed is only logged, and the operation goes on.
void syncFolder(const QString& folder) {
    try {
        syncPath(folder);
    } catch (const HoralynError& error) {
        qCWarning(lcMaintenance) << "cannot flush the folder" << folder << error.message();
    }
}

namespace {

// Copies every byte of one open file into another, in the kernel where it can. Bytes that are
// summed pass through memory; a read and a write of them cost no more than the kernel's copy.
void copyContents(int in, int out, maintenance::Checksum* checksum) {
    // Counts the bytes the kernel has copied, so a failure after any of them throws instead of
    // falling back.
    qint64 copied = 0;
#ifdef __linux__
    // The kernel copy runs only when no checksum is wanted, up to 1 GiB per call, until it returns
    // 0 at the end of the source.
    while (!checksum) {
        const ssize_t count = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (count > 0) {
            copied += count;
            continue;
        }
        if (count == 0)
            return;
        if (errno == EINTR)
            continue;
        const bool unsupported =
            errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EPERM;
        // Errors meaning the kernel cannot copy between these files fall back to reading and
        // writing, but only before any byte was copied; every other error throws.
        if (!unsupported || copied > 0)
            throw HoralynError(systemText(errno));
        break;
    }
#endif
    std::vector<char> buffer(size_t(1) << 20);
    for (;;) {
        const ssize_t count = ::read(in, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw HoralynError(systemText(errno));
        if (count == 0)
            return;
        if (checksum)
            checksum->add(buffer.data(), static_cast<size_t>(count));
        // A short write is continued from where it stopped.
        for (ssize_t done = 0; done < count;) {
            const ssize_t written = ::write(out, buffer.data() + done, static_cast<size_t>(count - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                throw HoralynError(systemText(errno));
            done += written;
        }
    }
}

} // namespace

// Every file still listed, meaning every copy never kept, is removed, including when an exception
// unwinds past the owner.
PartialFiles::~PartialFiles() {
    for (const QString& path : paths_)
        ::unlink(encoded(path).constData());
}

int PartialFiles::create(const QString& folder, const QString& fileName, QString& path) {
    step();
    QByteArray pattern = encoded(paths::withDelimiter(folder) + fileName + QStringLiteral(".XXXXXX.partial"));
    // The suffix length 8 is that of .partial, so only the six X characters are replaced, as in
    // name.Ab12Cd.partial; the path is recorded before returning, so the destructor removes it
    // even if the caller throws next.
    const int fd = ::mkostemps(pattern.data(), 8, O_CLOEXEC);
    if (fd < 0)
        throw HoralynError(systemText(errno));
    path = QFile::decodeName(pattern);
    paths_.push_back(path);
    return fd;
}

// Meant for after the file has been renamed to its final name, so the destructor no longer tries
// to remove it.
void PartialFiles::keep(const QString& path) {
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

// Flushes the copy to disk, then reports a failed close as well, since close can also report a
// write error.
void WrittenCopy::finish() {
    step();
    if (::fsync(file.get()) != 0)
        throw HoralynError(systemText(errno));
    if (const int error = file.close())
        throw HoralynError(systemText(error));
}

// Leaves the copy open and not yet flushed, so the caller can check it before finish; if anything
// throws, partials removes the file.
WrittenCopy startCopy(PartialFiles& partials, const QString& source, const QString& folder,
                      const QString& fileName, maintenance::Checksum* checksum) {
    FileHandle in(::open(encoded(source).constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        throw HoralynError(systemText(errno));
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    struct stat info {};
    if (::fstat(in.get(), &info) != 0)
        throw HoralynError(systemText(errno));
    WrittenCopy copy;
    copy.file = FileHandle(partials.create(folder, fileName, copy.path));
    ::fchmod(copy.file.get(), info.st_mode & 0666);
    step();
    copyContents(in.get(), copy.file.get(), checksum);
    struct stat written {};
    if (::fstat(copy.file.get(), &written) != 0)
        throw HoralynError(systemText(errno));
    // Compared with the source's size when it was opened, so a source that grew or shrank during
    // the copy is refused.
    if (written.st_size != info.st_size)
        throw HoralynError(QCoreApplication::translate("Maintenance", "the copy is incomplete"));
#ifdef __linux__
    ::sync_file_range(copy.file.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    // Writeback of the copy has already been started, so the later fsync in finish has less left
    // to wait for.
    return copy;
}

// Writes the bytes in a single call, then flushes and closes; a short write throws.
QString writeToPartial(PartialFiles& partials, const QString& folder, const QString& fileName,
                       const QByteArray& bytes) {
    QString path;
    FileHandle file(partials.create(folder, fileName, path));
    step();
    if (::write(file.get(), bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size())
        throw HoralynError(systemText(errno));
    step();
    if (::fsync(file.get()) != 0)
        throw HoralynError(systemText(errno));
    if (const int error = file.close())
        throw HoralynError(systemText(error));
    return path;
}

QString copyToPartial(PartialFiles& partials, const QString& source, const QString& folder,
                      const QString& fileName) {
    WrittenCopy copy = startCopy(partials, source, folder, fileName);
    copy.finish();
    return copy.path;
}

// Tries a hard link first, which fails when the target already exists or the file system has no
// links. A regular source is then copied, flushed and renamed over the target, replacing any
// existing one. Returns false, with a log line, when neither works.
bool linkOrCopy(const QString& from, const QString& to) {
    step();
    std::error_code error;
    std::filesystem::create_hard_link(from.toStdString(), to.toStdString(), error);
    if (!error)
        return true;
    // A source that is missing or is not a regular file is not copied.
    if (!QFileInfo(from).isFile())
        return false;
    // A file system without hard links (FAT, some shares): a flushed copy keeps the old one just as well.
    try {
        PartialFiles scratch;
        const QString copy =
            copyToPartial(scratch, from, QFileInfo(to).absolutePath(), QFileInfo(to).fileName());
        renameFile(copy, to);
        // The partial now has the target's name; keeping it stops scratch from trying to remove
        // the renamed file.
        scratch.keep(copy);
        return true;
    } catch (const HoralynError& failure) {
        qCWarning(lcMaintenance) << "cannot keep" << from << "as" << to << failure.message();
        return false;
    }
}

} // namespace fileops
