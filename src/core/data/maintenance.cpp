#include "maintenance.h"

#include "core/data/createtables.h"
#include "core/data/database.h"
#include "core/data/datamodule.h"
#include "core/data/pagereader.h"
#include "core/data/schema.h"
#include "core/data/sqltext.h"
#include "core/types/clock.h"
#include "core/types/error.h"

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

using pagefile::PageReader;
using pagefile::StoredValue;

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
