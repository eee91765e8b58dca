#include "maintenance.h"

#include "createtables.h"
#include "database.h"
#include "datamodule.h"
#include "schema.h"
#include "sqltext.h"
#include "types/clock.h"
#include "types/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Small helpers

void show(const MaintenanceStatus& status, const QString& text) {
    if (status)
        status(text);
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// A file descriptor closed when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    ~FileHandle() { close(); }
    FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Returns the error of close(), 0 when none.
    int close() {
        if (fd_ < 0)
            return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Writes the whole file to disk; a folder's entry changes (renames) are flushed the same way.
void syncPath(const QString& path) {
    FileHandle file(::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid())
        throw HoralynError(systemText(errno));
    if (::fsync(file.get()) != 0)
        throw HoralynError(systemText(errno));
}

void syncFolder(const QString& folder) {
    // Some file systems cannot flush a folder; the renames are then as durable as they can be.
    try {
        syncPath(folder);
    } catch (const HoralynError&) {
    }
}

// Copies every byte of one open file into another, in the kernel where it can.
void copyContents(int in, int out) {
    qint64 copied = 0;
#ifdef __linux__
    for (;;) {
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

// Temporary files of one operation, removed again unless the operation kept them.
class PartialFiles {
public:
    PartialFiles() = default;
    PartialFiles(const PartialFiles&) = delete;
    PartialFiles& operator=(const PartialFiles&) = delete;
    ~PartialFiles() {
        for (const QString& path : paths_)
            ::unlink(encoded(path).constData());
    }
    // A new, empty file beside the given name ("<name>.XXXXXX.partial"), opened for writing.
    int create(const QString& folder, const QString& fileName, QString& path) {
        QByteArray pattern =
            encoded(datafiles::withDelimiter(folder) + fileName + QStringLiteral(".XXXXXX.partial"));
        const int fd = ::mkostemps(pattern.data(), 8, O_CLOEXEC);
        if (fd < 0)
            throw HoralynError(systemText(errno));
        path = QFile::decodeName(pattern);
        paths_.push_back(path);
        return fd;
    }
    void keep(const QString& path) {
        paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
    }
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
    void finish() {
        if (::fsync(file.get()) != 0)
            throw HoralynError(systemText(errno));
        if (const int error = file.close())
            throw HoralynError(systemText(error));
    }
};

// Copies a file into a new partial file in the folder, with the source's permissions, and starts
// writing it to the disk; whatever is checked meanwhile overlaps with the disk's work.
WrittenCopy startCopy(PartialFiles& partials, const QString& source, const QString& folder,
                      const QString& fileName) {
    FileHandle in(::open(encoded(source).constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        throw HoralynError(systemText(errno));
    struct stat info {};
    if (::fstat(in.get(), &info) != 0)
        throw HoralynError(systemText(errno));
    WrittenCopy copy;
    copy.file = FileHandle(partials.create(folder, fileName, copy.path));
    ::fchmod(copy.file.get(), info.st_mode & 0666);
    copyContents(in.get(), copy.file.get());
    struct stat written {};
    if (::fstat(copy.file.get(), &written) != 0)
        throw HoralynError(systemText(errno));
    if (written.st_size != info.st_size)
        throw HoralynError(QStringLiteral("the copy is incomplete"));
#ifdef __linux__
    ::sync_file_range(copy.file.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    return copy;
}

// Copies a file into a new partial file in the folder and flushes it to disk.
QString copyToPartial(PartialFiles& partials, const QString& source, const QString& folder,
                      const QString& fileName) {
    WrittenCopy copy = startCopy(partials, source, folder, fileName);
    copy.finish();
    return copy.path;
}

// The leftovers of an operation that was cut off (power failure, crash), beside the table files.
void removeLeftovers(const QString& folder) {
    static const QRegularExpression leftover(
        QStringLiteral(
            "^(client|project|timesheet|account|vehicle)\\.dat(\\.[A-Za-z0-9]{6}\\.partial|\\.previous)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (leftover.match(entry).hasMatch())
            QFile::remove(datafiles::withDelimiter(folder) + entry);
}

// A data file left with a journal by an interrupted write holds half a transaction until the
// engine rolls the journal back; opening and reading it does that, so the bytes copied are whole.
void settleJournal(const QString& path) {
    if (!QFileInfo::exists(path + QStringLiteral("-journal")))
        return;
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Statement read(db, "SELECT count(*) FROM sqlite_master");
    read.executeStep();
}

// Each table file detached from the data module's connection for the scope; attached again at
// the end, also when the operation fails.
class DetachedTables {
public:
    explicit DetachedTables(TDatabase& database) : database_(database) {
        try {
            database_.closeAllDatasets();
            database_.detachTables();
        } catch (...) {
            attachQuietly();
            throw;
        }
    }
    DetachedTables(const DetachedTables&) = delete;
    DetachedTables& operator=(const DetachedTables&) = delete;
    ~DetachedTables() {
        if (!attached_)
            attachQuietly();
    }
    // Attaches the files again; throws the engine's texts of the files that cannot be attached.
    void attach() {
        attached_ = true;
        if (database_.connected())
            database_.attachTables();
    }

private:
    void attachQuietly() {
        attached_ = true;
        try {
            if (database_.connected())
                database_.attachTables();
        } catch (...) {
        }
    }

    TDatabase& database_;
    bool attached_ = false;
};

// ---------------------------------------------------------------------------------------------
// Backup and restore

struct Replacement {
    QString partial;
    QString target;
    QString previous;
    bool kept = false;     // the old target is also linked as previous
    bool replaced = false; // the partial file now stands under the target's name
};

bool linkOrCopy(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::create_hard_link(from.toStdString(), to.toStdString(), error);
    if (!error)
        return true;
    if (!QFileInfo(from).isFile())
        return false;
    // A file system without hard links (FAT, some shares): a flushed copy keeps the old one just as well.
    try {
        PartialFiles scratch;
        const QString copy =
            copyToPartial(scratch, from, QFileInfo(to).absolutePath(), QFileInfo(to).fileName());
        if (::rename(encoded(copy).constData(), encoded(to).constData()) != 0)
            return false;
        scratch.keep(copy);
        return true;
    } catch (const HoralynError&) {
        return false;
    }
}

// Puts every partial file in place of its target, all or none: each old target stays linked
// under a second name until all are in place, so a failure part-way puts the old ones back.
void replaceAll(std::vector<Replacement>& replacements, const QString& folder, const QString& unchanged) {
    // A journal left beside an old file would be played into the new one when it is next opened:
    // it is rolled back into the old file first, and dropped if even that fails.
    for (const Replacement& item : replacements) {
        const QString journal = item.target + QStringLiteral("-journal");
        if (!QFileInfo::exists(journal))
            continue;
        try {
            settleJournal(item.target);
        } catch (const std::exception&) {
        }
        QFile::remove(journal);
    }
    for (Replacement& item : replacements) {
        item.previous = item.target + QStringLiteral(".previous");
        QFile::remove(item.previous);
        if (QFileInfo::exists(item.target))
            item.kept = linkOrCopy(item.target, item.previous);
        if (::rename(encoded(item.partial).constData(), encoded(item.target).constData()) != 0) {
            const QString reason = systemText(errno);
            QStringList notRestored;
            for (Replacement& done : replacements) {
                if (!done.replaced)
                    continue;
                const bool back = done.kept ? ::rename(encoded(done.previous).constData(),
                                                       encoded(done.target).constData()) == 0
                                            : ::unlink(encoded(done.target).constData()) == 0;
                if (!back)
                    notRestored << native(done.target);
            }
            for (Replacement& any : replacements)
                if (any.kept)
                    QFile::remove(any.previous);
            syncFolder(folder);
            QString text = QStringLiteral("Cannot replace %1: %2.").arg(native(item.target), reason);
            if (notRestored.isEmpty())
                text += QLatin1Char(' ') + unchanged;
            else
                text += QStringLiteral(" These files were replaced and could not be put back: %1.")
                            .arg(notRestored.join(QStringLiteral(", ")));
            throw HoralynError(text);
        }
        item.replaced = true;
    }
    for (const Replacement& item : replacements)
        if (item.kept)
            QFile::remove(item.previous);
}

} // namespace

namespace maintenance {

QString checkTableFile(const QString& path, const QString& sqlName) {
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        // Field length rules are the program's own, not the file's soundness: not checked here.
        db.exec("PRAGMA ignore_check_constraints = ON");
        // Pages are read straight from the file's mapping instead of being copied into a cache.
        db.exec("PRAGMA mmap_size = 2147418112");
        SQLite::Statement check(db, "PRAGMA quick_check(5)");
        QStringList problems;
        while (check.executeStep())
            problems << QString::fromUtf8(check.getColumn(0).getText());
        if (problems != QStringList{QStringLiteral("ok")})
            return problems.join(QStringLiteral("; "));
        SQLite::Statement table(
            db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
        table.bind(1, sqlName.toStdString());
        if (!table.executeStep())
            return QStringLiteral("it holds no table %1").arg(sqlName);
        return {};
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

QString damagedName(const QString& fileName, double when) {
    return fileName + QStringLiteral(".damaged-") +
           datetime::toQDateTime(when).toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

} // namespace maintenance

void CopyTables(TdmData& data, const QString& source, const QString& destination, bool restore,
                const MaintenanceStatus& status) {
    DetachedTables detached(data.MainDB);
    const QString from = datafiles::withDelimiter(source);
    const QString to = datafiles::withDelimiter(destination);
    const QString unchanged = restore ? QStringLiteral("No data file was changed.")
                                      : QStringLiteral("The backup folder was not changed.");
    removeLeftovers(to);

    PartialFiles partials;
    std::vector<WrittenCopy> copies;
    std::vector<Replacement> replacements;
    auto writeError = [&](const QString& name, const QString& reason) {
        return HoralynError(
            restore
                ? QStringLiteral("Cannot restore %1 into %2: %3. %4").arg(name, native(to), reason, unchanged)
                : QStringLiteral("Cannot write the backup of %1 to %2: %3. %4")
                      .arg(name, native(to), reason, unchanged));
    };
    for (const TableDef& table : schema::tables()) {
        const QString name = table.qfileName();
        show(status, (restore ? QStringLiteral("Restoring ") : QStringLiteral("Backing up ")) + name);
        const QString sourcePath = datafiles::resolve(from, name);
        if (!QFileInfo(sourcePath).isFile())
            throw HoralynError(
                restore ? QStringLiteral("Cannot restore: the backup table %1 is missing from %2. %3")
                              .arg(name, native(from), unchanged)
                        : QStringLiteral("Cannot back up %1: the data file %2 does not exist. %3")
                              .arg(name, native(sourcePath), unchanged));
        QString problem;
        try {
            settleJournal(sourcePath);
        } catch (const std::exception& error) {
            problem = QString::fromUtf8(error.what());
        }
        if (problem.isEmpty()) {
            try {
                copies.push_back(startCopy(partials, sourcePath, to, name));
            } catch (const HoralynError& error) {
                throw writeError(name, error.message());
            }
            // What is checked is the copy that will be kept; the disk writes it meanwhile.
            problem = maintenance::checkTableFile(copies.back().path, table.qsqlName());
        }
        if (!problem.isEmpty())
            throw HoralynError(
                restore ? QStringLiteral("Cannot restore: the backup table %1 in %2 is damaged (%3). %4")
                              .arg(name, native(from), problem, unchanged)
                        : QStringLiteral(
                              "Cannot back up %1: the data file %2 is damaged (%3). %4 Repair the data "
                              "files first.")
                              .arg(name, native(sourcePath), problem, unchanged));
        replacements.push_back({copies.back().path, datafiles::resolve(to, name), {}, false, false});
    }
    for (size_t i = 0; i < copies.size(); ++i) {
        try {
            copies[i].finish();
        } catch (const HoralynError& error) {
            throw writeError(schema::tables()[i].qfileName(), error.message());
        }
    }
    replaceAll(replacements, to, unchanged);
    partials.keepAll();
    syncFolder(to);
    detached.attach();
}

void CopyDataFiles(TdmData& data, bool restore, const QString& dataFolder, const QString& backupFolder,
                   const MaintenanceStatus& status) {
    if (!QFileInfo(dataFolder).isDir())
        return;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(backupFolder.toStdString()), error);
    if (error || !QFileInfo(backupFolder).isDir())
        throw HoralynError(
            QStringLiteral("Cannot create the backup folder %1: %2")
                .arg(native(backupFolder),
                     error ? QString::fromLocal8Bit(error.message().c_str()) : systemText(ENOTDIR)));
    if (restore)
        CopyTables(data, backupFolder, dataFolder, true, status);
    else
        CopyTables(data, dataFolder, backupFolder, false, status);
}

// ---------------------------------------------------------------------------------------------
// Optimize

void OptimizeTables(TdmData& data, const MaintenanceStatus& status) {
    DetachedTables detached(data.MainDB);
    const QString folder = data.MainDB.folder();
    removeLeftovers(folder);
    for (const TableDef& table : schema::tables()) {
        const QString name = table.qfileName().toUpper();
        show(status, QStringLiteral("Optimizing ") + name);
        const QString path = datafiles::resolve(folder, table.qfileName());
        if (!QFileInfo(path).isFile())
            throw HoralynError(QStringLiteral("Cannot optimize %1: the data file %2 does not exist.")
                                   .arg(name, native(path)));
        PartialFiles partials;
        QString partial;
        try {
            struct stat info {};
            if (::stat(encoded(path).constData(), &info) != 0)
                throw HoralynError(systemText(errno));
            {
                // The engine writes the compact copy into the empty partial file.
                FileHandle reserved(partials.create(folder, table.qfileName(), partial));
                ::fchmod(reserved.get(), info.st_mode & 0666);
            }
            {
                SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
                SQLite::Statement vacuum(db, "VACUUM INTO ?");
                vacuum.bind(1, partial.toStdString());
                vacuum.exec();
            }
            syncPath(partial);
            const QString problem = maintenance::checkTableFile(partial, table.qsqlName());
            if (!problem.isEmpty())
                throw HoralynError(problem);
            if (::rename(encoded(partial).constData(), encoded(path).constData()) != 0)
                throw HoralynError(systemText(errno));
            partials.keep(partial);
            syncFolder(folder);
        } catch (const std::exception& error) {
            throw HoralynError(
                QStringLiteral("Cannot optimize %1: %2").arg(name, QString::fromUtf8(error.what())));
        }
    }
    detached.attach();
}

// ---------------------------------------------------------------------------------------------
// Repair

namespace {

// One value of a stored row, as the file holds it.
struct StoredValue {
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    std::string bytes;
};

// Reads the rows straight from the pages of a table file, without its trees: every intact leaf
// page of the file yields its rows, whatever happened to the pages that lead to it.
class PageReader {
public:
    PageReader(const uchar* data, qint64 size) : data_(data), size_(size) {}

    // Empty when the header describes a file this reader can walk.
    QString open() {
        static const char kMagic[] = "SQLite format 3";
        if (size_ < 100 || std::memcmp(data_, kMagic, sizeof kMagic) != 0)
            return QStringLiteral("the file is not a database");
        const quint32 pageSize = read16(data_ + 16) == 1 ? 65536 : read16(data_ + 16);
        if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
            return QStringLiteral("the page size in the file header is damaged");
        const quint32 reserved = data_[20];
        const quint32 encoding = read32(data_ + 56);
        if (encoding > 1)
            return QStringLiteral("the file's text encoding is not UTF-8");
        pageSize_ = pageSize;
        usable_ = pageSize - reserved;
        if (usable_ < 480)
            return QStringLiteral("the page layout in the file header is damaged");
        pageCount_ = static_cast<quint32>(size_ / pageSize);
        markFreePages();
        return {};
    }

    // Calls take(rowid, values) for every well-formed row of a table leaf page with the given
    // number of columns.
    template <typename Take> void forEachRow(size_t columns, Take&& take) {
        std::vector<StoredValue> values;
        QByteArray payload;
        for (quint32 number = 2; number <= pageCount_; ++number) {
            if (free_[number])
                continue;
            const uchar* page = pageAt(number);
            if (page[0] != 0x0D) // table leaf
                continue;
            const quint32 cells = read16(page + 3);
            if (8 + 2 * cells > usable_)
                continue;
            for (quint32 cell = 0; cell < cells; ++cell) {
                const quint32 offset = read16(page + 8 + 2 * cell);
                if (offset < 8 + 2 * cells || offset >= usable_)
                    continue;
                qint64 rowid = 0;
                if (readCell(page, offset, rowid, payload) && parseRecord(payload, columns, values))
                    take(rowid, values);
            }
        }
    }

private:
    static quint32 read16(const uchar* p) { return (quint32(p[0]) << 8) | p[1]; }
    static quint32 read32(const uchar* p) {
        return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
    }
    const uchar* pageAt(quint32 number) const { return data_ + qint64(number - 1) * pageSize_; }

    // A variable-length integer within [pos, end); false when it runs past the end.
    static bool readVarint(const uchar*& pos, const uchar* end, quint64& value) {
        value = 0;
        for (int i = 0; i < 9; ++i) {
            if (pos >= end)
                return false;
            const uchar byte = *pos++;
            if (i == 8) {
                value = (value << 8) | byte;
                return true;
            }
            value = (value << 7) | (byte & 0x7F);
            if (!(byte & 0x80))
                return true;
        }
        return true;
    }

    // Free pages hold no live rows; the free list is followed as far as it is intact.
    void markFreePages() {
        free_.assign(size_t(pageCount_) + 1, false);
        quint32 trunk = read32(data_ + 32);
        for (quint32 steps = 0; trunk >= 2 && trunk <= pageCount_ && !free_[trunk] && steps < pageCount_;
             ++steps) {
            free_[trunk] = true;
            const uchar* page = pageAt(trunk);
            const quint32 leaves = read32(page + 4);
            if (leaves > usable_ / 4 - 2)
                break;
            for (quint32 i = 0; i < leaves; ++i) {
                const quint32 leaf = read32(page + 8 + 4 * i);
                if (leaf >= 2 && leaf <= pageCount_)
                    free_[leaf] = true;
            }
            trunk = read32(page);
        }
    }

    // The whole payload of one cell, following its overflow pages.
    bool readCell(const uchar* page, quint32 offset, qint64& rowid, QByteArray& payload) const {
        const uchar* pos = page + offset;
        const uchar* end = page + usable_;
        quint64 size = 0;
        quint64 key = 0;
        if (!readVarint(pos, end, size) || !readVarint(pos, end, key))
            return false;
        if (size > quint64(pageCount_) * pageSize_)
            return false;
        rowid = static_cast<qint64>(key);
        const quint64 maxLocal = usable_ - 35;
        quint64 local = size;
        if (size > maxLocal) {
            const quint64 minLocal = (quint64(usable_) - 12) * 32 / 255 - 23;
            const quint64 spill = minLocal + (size - minLocal) % (usable_ - 4);
            local = spill <= maxLocal ? spill : minLocal;
        }
        if (pos + local > end || (local < size && pos + local + 4 > end))
            return false;
        payload.resize(static_cast<qsizetype>(size));
        std::memcpy(payload.data(), pos, local);
        quint64 filled = local;
        quint32 next = local < size ? read32(pos + local) : 0;
        while (filled < size) {
            if (next < 2 || next > pageCount_ || free_[next])
                return false;
            const uchar* overflow = pageAt(next);
            const quint64 chunk = std::min<quint64>(size - filled, usable_ - 4);
            std::memcpy(payload.data() + filled, overflow + 4, chunk);
            filled += chunk;
            next = read32(overflow);
        }
        return true;
    }

    // Decodes a record; false unless it is well formed and has exactly that many columns.
    static bool parseRecord(const QByteArray& payload, size_t columns, std::vector<StoredValue>& values) {
        const auto* begin = reinterpret_cast<const uchar*>(payload.constData());
        const uchar* end = begin + payload.size();
        const uchar* pos = begin;
        quint64 headerSize = 0;
        if (!readVarint(pos, end, headerSize) || headerSize > quint64(payload.size()) || headerSize < 1)
            return false;
        const uchar* headerEnd = begin + headerSize;
        const uchar* body = headerEnd;
        values.clear();
        while (pos < headerEnd) {
            quint64 type = 0;
            if (!readVarint(pos, headerEnd, type) || values.size() >= columns)
                return false;
            StoredValue value;
            quint64 length = 0;
            if (type == 0) {
                value.kind = StoredValue::Kind::Null;
            } else if (type <= 6 || type == 8 || type == 9) {
                static const int kIntegerBytes[] = {0, 1, 2, 3, 4, 6, 8};
                value.kind = StoredValue::Kind::Integer;
                if (type == 8 || type == 9) {
                    value.integer = type == 8 ? 0 : 1;
                } else {
                    length = static_cast<quint64>(kIntegerBytes[type]);
                    if (body + length > end)
                        return false;
                    qint64 number = (body[0] & 0x80) ? -1 : 0;
                    for (quint64 i = 0; i < length; ++i)
                        number = static_cast<qint64>((static_cast<quint64>(number) << 8) | body[i]);
                    value.integer = number;
                }
            } else if (type == 7) {
                length = 8;
                if (body + length > end)
                    return false;
                quint64 bits = 0;
                for (int i = 0; i < 8; ++i)
                    bits = (bits << 8) | body[i];
                value.kind = StoredValue::Kind::Real;
                std::memcpy(&value.real, &bits, sizeof bits);
            } else if (type >= 12) {
                length = (type - 12) / 2;
                if (body + length > end)
                    return false;
                value.kind = (type & 1) ? StoredValue::Kind::Text : StoredValue::Kind::Blob;
                value.bytes.assign(reinterpret_cast<const char*>(body), static_cast<size_t>(length));
            } else {
                return false; // 10 and 11 are reserved
            }
            body += length;
            values.push_back(std::move(value));
        }
        return body == end && values.size() == columns;
    }

    const uchar* data_;
    qint64 size_;
    quint32 pageSize_ = 0;
    quint32 usable_ = 0;
    quint32 pageCount_ = 0;
    std::vector<bool> free_;
};

bool isUtf8(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

// Whether a row read from the pages fits the table: every value of the kind its field stores,
// and a key. Rows of the file's other tables and leftovers of damaged pages do not fit.
bool fitsTable(const TableDef& table, const std::vector<StoredValue>& values) {
    using Kind = StoredValue::Kind;
    for (size_t i = 0; i < table.fields.size(); ++i) {
        const FieldDef& field = table.fields[i];
        const StoredValue& value = values[i];
        // The program only ever stores valid UTF-8: text that is not was overwritten in place.
        if (value.kind == Kind::Text && !isUtf8(value.bytes))
            return false;
        if (field.name == std::string_view(table.keyField)) {
            if (value.kind != Kind::Text || value.bytes.empty())
                return false;
            continue;
        }
        if (value.kind == Kind::Null)
            continue;
        switch (field.type) {
        case FieldType::String:
        case FieldType::Date:
        case FieldType::Time:
            if (value.kind != Kind::Text)
                return false;
            break;
        case FieldType::Integer:
        case FieldType::Boolean:
        case FieldType::Currency:
        case FieldType::DateTime:
            if (value.kind != Kind::Integer && value.kind != Kind::Real)
                return false;
            break;
        case FieldType::Memo:
            break;
        }
    }
    return true;
}

enum class Health { Sound, Damaged, NotADatabase, Unreadable };

Health examine(const QString& path, const TableDef& table, QString& detail) {
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA ignore_check_constraints = ON");
        SQLite::Statement check(db, "PRAGMA integrity_check(5)");
        QStringList problems;
        while (check.executeStep())
            problems << QString::fromUtf8(check.getColumn(0).getText());
        if (problems != QStringList{QStringLiteral("ok")}) {
            detail = problems.join(QStringLiteral("; "));
            return Health::Damaged;
        }
        SQLite::Statement present(
            db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
        present.bind(1, table.sqlName);
        if (!present.executeStep()) {
            detail = QStringLiteral("it holds no table %1").arg(table.qsqlName());
            return Health::Damaged;
        }
        return Health::Sound;
    } catch (const SQLite::Exception& error) {
        detail = QString::fromUtf8(error.what());
        switch (error.getErrorCode()) {
        case SQLITE_NOTADB:
            return Health::NotADatabase;
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
            return Health::Damaged;
        default:
            return Health::Unreadable;
        }
    }
}

// Copies every row that can still be read from the damaged file into the new, empty table file.
qint64 recoverRows(const QString& damaged, const QString& rebuilt, const TableDef& table) {
    QFile file(damaged);
    if (!file.open(QIODevice::ReadOnly))
        throw HoralynError(file.errorString());
    const qint64 size = file.size();
    // An empty file is an empty database to the engine: there is nothing to recover, and the
    // rebuilt table stays empty.
    if (size == 0)
        return 0;
    const uchar* bytes = file.map(0, size);
    if (!bytes)
        throw HoralynError(file.errorString());
    PageReader reader(bytes, size);
    if (const QString problem = reader.open(); !problem.isEmpty())
        throw HoralynError(problem);

    QStringList names{QStringLiteral("rowid")}, marks{QStringLiteral("?")};
    for (const FieldDef& field : table.fields) {
        names << sql::quotedIdentifier(field.qname());
        marks << QStringLiteral("?");
    }
    SQLite::Database db(rebuilt.toStdString(), SQLite::OPEN_READWRITE);
    // The file is flushed as a whole once it is complete.
    db.exec("PRAGMA synchronous = OFF");
    SQLite::Transaction transaction(db);
    // A row met twice (its key or rowid again) keeps the first copy.
    SQLite::Statement insert(
        db, QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                .arg(table.qsqlName(), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
                .toStdString());
    qint64 recovered = 0;
    reader.forEachRow(table.fields.size(), [&](qint64 rowid, const std::vector<StoredValue>& values) {
        if (!fitsTable(table, values))
            return;
        insert.bind(1, static_cast<int64_t>(rowid));
        for (size_t i = 0; i < values.size(); ++i) {
            const int index = static_cast<int>(i) + 2;
            const StoredValue& value = values[i];
            switch (value.kind) {
            case StoredValue::Kind::Null:
                insert.bind(index);
                break;
            case StoredValue::Kind::Integer:
                insert.bind(index, static_cast<int64_t>(value.integer));
                break;
            case StoredValue::Kind::Real:
                insert.bind(index, value.real);
                break;
            case StoredValue::Kind::Text:
                insert.bindNoCopy(index, value.bytes);
                break;
            case StoredValue::Kind::Blob:
                insert.bindNoCopy(index, static_cast<const void*>(value.bytes.data()),
                                  static_cast<int>(value.bytes.size()));
                break;
            }
        }
        recovered += insert.exec();
        insert.reset();
    });
    transaction.commit();
    return recovered;
}

QString uniqueName(const QString& folder, const QString& name) {
    QString candidate = name;
    for (int n = 2; QFileInfo::exists(folder + candidate); ++n)
        candidate = name + QStringLiteral("-%1").arg(n);
    return candidate;
}

TableRepair repairTable(const QString& folder, const TableDef& table) {
    TableRepair result;
    result.fileName = table.qfileName();
    const QString path = datafiles::resolve(folder, table.qfileName());
    auto failed = [&](const QString& reason) {
        result.outcome = TableRepair::Outcome::Failed;
        result.reason = reason;
        return result;
    };
    if (!QFileInfo(path).isFile())
        return failed(QStringLiteral("the file %1 does not exist").arg(native(path)));

    QString detail;
    switch (examine(path, table, detail)) {
    case Health::Sound:
        return result;
    case Health::NotADatabase:
        return failed(QStringLiteral("the file is not a database (%1)").arg(detail));
    case Health::Unreadable:
        return failed(QStringLiteral("the file cannot be read (%1)").arg(detail));
    case Health::Damaged:
        break;
    }

    try {
        // The new table is built in a folder of its own beside the data files, so it can be
        // created under its real name and moved in with one rename.
        QTemporaryDir work(folder + QStringLiteral(".repair-XXXXXX"));
        if (!work.isValid())
            throw HoralynError(work.errorString());
        const QString workFolder = datafiles::withDelimiter(work.path());
        CreateDataTable(workFolder, table.qfileName());
        const QString rebuilt = workFolder + table.qfileName();
        result.rowsRecovered = recoverRows(path, rebuilt, table);
        syncPath(rebuilt);
        if (const QString problem = maintenance::checkTableFile(rebuilt, table.qsqlName());
            !problem.isEmpty())
            throw HoralynError(problem);

        // The damaged original stays under a second name; the rename then swaps the rebuilt table
        // in at once, so the data folder never lacks the table.
        const QString kept = uniqueName(folder, maintenance::damagedName(table.qfileName(), Now()));
        if (!linkOrCopy(path, folder + kept))
            throw HoralynError(QStringLiteral("the damaged file cannot be kept as %1").arg(kept));
        // A journal left beside the damaged file belongs to it, never to the rebuilt one.
        const QString journal = path + QStringLiteral("-journal");
        if (QFileInfo::exists(journal) &&
            ::rename(encoded(journal).constData(),
                     encoded(folder + kept + QStringLiteral("-journal")).constData()) != 0) {
            QFile::remove(folder + kept);
            throw HoralynError(systemText(errno));
        }
        if (::rename(encoded(rebuilt).constData(), encoded(path).constData()) != 0) {
            const int error = errno;
            QFile::remove(folder + kept);
            throw HoralynError(systemText(error));
        }
        syncFolder(folder);
        result.outcome = TableRepair::Outcome::Repaired;
        result.keptAs = kept;
        return result;
    } catch (const std::exception& error) {
        result.rowsRecovered = 0;
        return failed(QStringLiteral("the table is damaged (%1) and could not be rebuilt: %2")
                          .arg(detail, QString::fromUtf8(error.what())));
    }
}

} // namespace

QString TableRepair::text() const {
    switch (outcome) {
    case Outcome::Undamaged:
        return QStringLiteral("%1: undamaged").arg(fileName);
    case Outcome::Repaired:
        return QStringLiteral("%1: repaired, %2 rows recovered; the damaged file was kept as %3")
            .arg(fileName)
            .arg(rowsRecovered)
            .arg(keptAs);
    case Outcome::Failed:
        return QStringLiteral("%1: could not be repaired: %2").arg(fileName, reason);
    }
    return {};
}

bool RepairReport::anyDamaged() const {
    if (!attachError.isEmpty())
        return true;
    for (const TableRepair& table : tables)
        if (table.outcome != TableRepair::Outcome::Undamaged)
            return true;
    return false;
}

QString RepairReport::text() const {
    QStringList lines;
    for (const TableRepair& table : tables)
        lines << table.text();
    if (!attachError.isEmpty())
        lines << QStringLiteral("Tables that cannot be opened: %1").arg(attachError);
    return lines.join(QLatin1Char('\n'));
}

RepairReport RepairTables(TdmData& data, const MaintenanceStatus& status) {
    RepairReport report;
    try {
        DetachedTables detached(data.MainDB);
        const QString folder = data.MainDB.folder();
        for (const TableDef& table : schema::tables()) {
            show(status, QStringLiteral("Repairing table ") + table.qfileName());
            report.tables.push_back(repairTable(folder, table));
        }
        detached.attach();
    } catch (const std::exception& error) {
        report.attachError = QString::fromUtf8(error.what());
    }
    show(status, QStringLiteral(" "));
    return report;
}
