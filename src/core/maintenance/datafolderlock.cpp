#include "datafolderlock.h"

#include "core/maintenance/fileoperations.h"
#include "core/types/logging.h"
#include "core/types/paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a lock file says about its holder: "<pid>\n<program>\n<host>\n".
struct Owner {
    qint64 pid = 0;
    QString program;
    QString host;
};

constexpr qint64 kMaxOwnerBytes = 4096;

Owner readOwner(int fd) {
    QByteArray bytes(kMaxOwnerBytes, '\0');
    const ssize_t count = ::pread(fd, bytes.data(), static_cast<size_t>(bytes.size()), 0);
    bytes.truncate(count > 0 ? count : 0);
    const QList<QByteArray> lines = bytes.split('\n');
    Owner owner;
    bool ok = false;
    owner.pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || owner.pid <= 0)
        return {};
    owner.program = QString::fromUtf8(lines.value(1)).trimmed();
    owner.host = QString::fromUtf8(lines.value(2)).trimmed();
    return owner;
}

QString processName(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(comm.read(256)).trimmed();
}

QString describe(const Owner& owner) {
    if (owner.pid <= 0)
        return QCoreApplication::translate("Startup",
                                           "a process that has not written its name into the lock file yet");
    if (!owner.host.isEmpty() && owner.host != QSysInfo::machineHostName())
        return QCoreApplication::translate("Startup", "process %1 (%2) on the computer \"%3\"")
            .arg(owner.pid)
            .arg(owner.program, owner.host);
    const QString name = processName(owner.pid);
    return QCoreApplication::translate("Startup", "process %1 (%2) on this computer")
        .arg(owner.pid)
        .arg(name.isEmpty() ? owner.program : name);
}

QByteArray ownerText() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

// Whether the open file is still the one at the path (not removed or replaced meanwhile).
bool isAtPath(int fd, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// A race with another copy starting or ending at the same moment is settled within a few rounds.
constexpr int kAttempts = 20;

} // namespace

DataFolderLock::DataFolderLock(const QString& dataFolder)
    : path_(paths::withDelimiter(dataFolder) + QStringLiteral("horalyn.lock")) {}

DataFolderLock::~DataFolderLock() {
    if (fd_ < 0)
        return;
    if (isAtPath(fd_, fileops::encoded(path_)))
        ::unlink(fileops::encoded(path_).constData());
    ::close(fd_);
}

QString DataFolderLock::fileName() const {
    return path_;
}

DataFolderLock::Result DataFolderLock::tryLock() {
    if (fd_ >= 0)
        return Result::Locked;
    holder_.clear();
    problem_.clear();
    const QByteArray path = fileops::encoded(path_);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            if (errno != EEXIST) {
                problem_ = fileops::systemText(errno);
                return Result::CannotLock;
            }
            const Result found = takeOverIfStale();
            if (found != Result::Locked)
                return found;
            continue; // the stale file is gone: make a new one
        }
        // Another copy may have found this file empty, taken it for stale and be replacing it.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !isAtPath(fd, path)) {
            ::close(fd);
            continue;
        }
        // Not synced to disk: the lock itself is the flock, which a power cut releases, and the
        // text only names the holder in a message. A file left empty or naming nobody is taken
        // over as stale like any other. Syncing the file and its folder would make every command
        // line start or stop wait twice for the disk.
        if (!writeAll(fd, ownerText())) {
            problem_ = fileops::systemText(errno);
            ::unlink(path.constData());
            ::close(fd);
            return Result::CannotLock;
        }
        fd_ = fd; // kept open: it holds the lock
        return Result::Locked;
    }
    problem_ =
        QCoreApplication::translate("Startup", "it is made and removed over and over by another process");
    return Result::CannotLock;
}

DataFolderLock::Result DataFolderLock::tryLockFor(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    for (;;) {
        const Result result = tryLock();
        if (result != Result::InUse || deadline.hasExpired())
            return result;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(20, deadline.remainingTime())));
    }
}

// Locked here means the stale file was removed and making a new one may be tried.
DataFolderLock::Result DataFolderLock::takeOverIfStale() {
    const QByteArray path = fileops::encoded(path_);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        if (errno == ENOENT)
            return Result::Locked;
        problem_ = fileops::systemText(errno);
        return Result::CannotLock;
    }
    // Something the program never makes stands in its place; removing it is the user's decision.
    if (!S_ISREG(info.st_mode)) {
        problem_ = QCoreApplication::translate("Startup", "it is not a file");
        return Result::CannotLock;
    }
    fileops::FileHandle file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.valid()) {
        if (errno == ENOENT)
            return Result::Locked;
        problem_ = fileops::systemText(errno);
        return Result::CannotLock;
    }
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            holder_ = describe(readOwner(file.get()));
            return Result::InUse;
        }
        problem_ = fileops::systemText(errno);
        return Result::CannotLock;
    }
    // Nobody holds it: the copy that made it has ended. Removed only while this process holds the
    // file's lock and the name still means the same file, so two copies never remove each other's.
    if (!isAtPath(file.get(), path))
        return Result::Locked;
    const Owner owner = readOwner(file.get());
    if (::unlink(path.constData()) != 0 && errno != ENOENT) {
        problem_ = fileops::systemText(errno);
        return Result::CannotLock;
    }
    qCInfo(lcMaintenance) << "took over the lock file" << path_ << "left by" << describe(owner);
    return Result::Locked;
}
