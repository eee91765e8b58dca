#pragma once

#include <QString>

// The lock that keeps a second copy of the program off the same data folder. The copy holding it
// keeps an advisory lock (flock) on "horalyn.lock" for as long as it runs; the system drops that
// lock when the process ends however it ends, so a lock file nobody holds is stale whatever it
// holds (nothing, garbage, another host's or another program's process id) and is taken over.
// The file names its holder (process id, program, host), flushed to disk, for the message a
// refused copy shows.
class DataFolderLock {
public:
    enum class Result { Locked, InUse, CannotLock };

    explicit DataFolderLock(const QString& dataFolder);
    // Removes the lock file when this copy holds it.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Result tryLock();
    // tryLock again while another process holds the lock, until it is taken or the time is up: a
    // short command waits out another one's moment on the folder instead of failing at once.
    Result tryLockFor(int milliseconds);
    QString fileName() const;
    // After InUse: the process holding the lock, as the user is told it.
    QString holder() const { return holder_; }
    // After CannotLock: why not.
    QString problem() const { return problem_; }

private:
    Result takeOverIfStale();

    QString path_;
    int fd_ = -1;
    QString holder_;
    QString problem_;
};
