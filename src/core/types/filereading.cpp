/*
 * Reads a whole file through POSIX calls with a size limit, refusing anything but a regular file.
 * A small owner closes the descriptor on every path, including when an error is thrown.
 */
#include "filereading.h"

#include "core/types/error.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns one descriptor and closes it once when it goes. Copying is deleted so that no two owners
// close the same number.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

QByteArray readRegularFile(const QString& path, qint64 maxBytes) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that never comes.
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        throw HoralynError(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        throw HoralynError(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(info.st_mode))
        throw HoralynError(QCoreApplication::translate("FileReading", "it is not a regular file"));
    // The size from fstat refuses a large file before any read, and the read loop checks again.
    if (info.st_size > maxBytes)
        throw HoralynError(QCoreApplication::translate("FileReading", "the file is larger than %1 MB")
                               .arg(maxBytes / (1024 * 1024)));
    // No more than the limit, whatever the file has grown to since.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(info.st_size) + 1);
    char buffer[65536];
    qint64 done = 0;
    // At most maxBytes + 1 bytes are read in all, so a file that grew past the limit shows itself
    // by one extra byte. With maxBytes 10, a read reaching 11 bytes ends the loop and throws.
    while (done <= maxBytes) {
        const ssize_t count = ::read(
            file.get(), buffer, static_cast<size_t>(std::min<qint64>(sizeof buffer, maxBytes + 1 - done)));
        // A read cut short by a signal is retried.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw HoralynError(QString::fromLocal8Bit(std::strerror(errno)));
        if (count == 0)
            break;
        bytes.append(buffer, count);
        done += count;
    }
    if (done > maxBytes)
        throw HoralynError(QCoreApplication::translate("FileReading", "the file is larger than %1 MB")
                               .arg(maxBytes / (1024 * 1024)));
    return bytes;
}
