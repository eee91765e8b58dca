/*
 * Describes a backup set in a manifest and tells whether a table file has changed. signatureOf
 * reads a file's size, its header change counter and its modification time; Checksum wraps an XXH3
 * stream state, and checksumOfFile feeds a whole file into it. BackupManifest::serialized writes a
 * header line, a made line, one table line per entry, and finally an end line holding the checksum
 * of everything before it. parse accepts only text whose end line matches that checksum and whose
 * every line reads back, so a partly written or edited manifest yields nothing.
 */
#include "core/maintenance/backupmanifest.h"

#include "core/maintenance/fileoperations.h"
#include "core/types/error.h"

#include <QDateTime>
#include <QList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xxhash.h>

namespace maintenance {

namespace {

// The first line of every manifest; parse rejects any text whose first line differs.
const QByteArray kHeader = "horalyn backup 1";
// The engine's file change counter: four big-endian bytes at this offset of the header.
constexpr off_t kChangeCounterOffset = 24;

// Example: 2 seconds and 5 nanoseconds give 2000000005.
qint64 nanoseconds(const timespec& time) {
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

// For callers that treat a missing or unreadable file as never written, without raising an error.
qint64 modifiedNsOf(const QString& path) {
    struct stat info {};
    if (::stat(fileops::encoded(path).constData(), &info) != 0)
        return 0;
    return nanoseconds(info.st_mtim);
}

std::optional<TableSignature> signatureOf(const QString& path) {
    // Size, counter and time all come from this one descriptor, so they describe the same opened
    // file even if the name is replaced meanwhile.
    const fileops::FileHandle file(::open(fileops::encoded(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid())
        return std::nullopt;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return std::nullopt;
    // Stays zero when the file is shorter than 28 bytes; a failed or short read of a longer file
    // gives no signature at all.
    unsigned char counter[4] = {};
    // A file too short for a header has no counter; its size tells it apart well enough.
    if (info.st_size >= kChangeCounterOffset + 4 &&
        ::pread(file.get(), counter, sizeof counter, kChangeCounterOffset) != sizeof counter)
        return std::nullopt;
    TableSignature signature;
    signature.size = info.st_size;
    // Big-endian: the bytes 00 00 01 02 give 258.
    signature.changeCounter = (quint32(counter[0]) << 24) | (quint32(counter[1]) << 16) |
                              (quint32(counter[2]) << 8) | quint32(counter[3]);
    signature.modifiedNs = nanoseconds(info.st_mtim);
    return signature;
}

// Hidden behind a pointer, which keeps xxhash out of the header.
struct Checksum::State {
    XXH3_state_t* xxh = XXH3_createState();
};

// A failed state allocation is reported as bad_alloc, so no Checksum exists with a null state.
Checksum::Checksum() : state_(std::make_unique<State>()) {
    if (!state_->xxh)
        throw std::bad_alloc();
    XXH3_64bits_reset(state_->xxh);
}

Checksum::~Checksum() {
    XXH3_freeState(state_->xxh);
}

void Checksum::add(const void* data, size_t size) {
    XXH3_64bits_update(state_->xxh, data, size);
}

// The digest is zero-padded to 16 hexadecimal digits, so a digest of 0xab reads 00000000000000ab;
// reading it leaves the state open to further add calls.
QString Checksum::text() const {
    return QStringLiteral("%1").arg(XXH3_64bits_digest(state_->xxh), 16, 16, QLatin1Char('0'));
}

// Reads in 1 MiB pieces and retries a read interrupted by a signal; an empty file gives the digest
// of no bytes.
QString checksumOfFile(const QString& path) {
    const fileops::FileHandle file(::open(fileops::encoded(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid())
        throw HoralynError(fileops::systemText(errno));
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    Checksum checksum;
    std::vector<char> buffer(size_t(1) << 20);
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw HoralynError(fileops::systemText(errno));
        if (count == 0)
            return checksum.text();
        checksum.add(buffer.data(), static_cast<size_t>(count));
    }
}

// Names match regardless of case; when two entries differ only in case, the first one wins.
const ManifestEntry* BackupManifest::find(const QString& fileName) const {
    for (const ManifestEntry& entry : entries)
        if (entry.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

QByteArray BackupManifest::serialized() const {
    QByteArray text = kHeader + '\n';
    // The time is written with milliseconds, the same precision parse reads back.
    text += "made\t" + datetime::toQDateTime(made).toString(Qt::ISODateWithMs).toUtf8() + '\n';
    for (const ManifestEntry& entry : entries)
        text += "table\t" + entry.fileName.toUtf8() + '\t' + QByteArray::number(entry.size) + '\t' +
                entry.checksum.toUtf8() + '\t' + QByteArray::number(entry.source.size) + '\t' +
                QByteArray::number(entry.source.changeCounter) + '\t' +
                QByteArray::number(entry.source.modifiedNs) + '\n';
    // The checksum covers every byte before the end line, the header and all table lines included.
    Checksum own;
    own.add(text.constData(), static_cast<size_t>(text.size()));
    return text + "end\t" + own.text().toUtf8() + '\n';
}

std::optional<BackupManifest> BackupManifest::parse(const QByteArray& text) {
    // The last end marker is taken and the checksum is recomputed over everything before it; text
    // after the end line, or a missing final line break, fails the comparison.
    const qsizetype endAt = text.lastIndexOf("end\t");
    if (endAt < 0 || !text.endsWith('\n'))
        return std::nullopt;
    Checksum own;
    own.add(text.constData(), static_cast<size_t>(endAt));
    if (text.mid(endAt) != "end\t" + own.text().toUtf8() + '\n')
        return std::nullopt;
    // Cut before the end line, the text still ends in a line break, so splitting leaves an empty
    // last element; three elements are the fewest possible, a manifest with no tables.
    const QList<QByteArray> lines = text.left(endAt).split('\n');
    // Header, time, entries, and the empty rest after the last line break.
    if (lines.size() < 3 || lines[0] != kHeader || !lines.last().isEmpty())
        return std::nullopt;
    BackupManifest manifest;
    const QList<QByteArray> made = lines[1].split('\t');
    const QDateTime when = made.size() == 2 && made[0] == "made"
                               ? QDateTime::fromString(QString::fromUtf8(made[1]), Qt::ISODateWithMs)
                               : QDateTime();
    if (!when.isValid())
        return std::nullopt;
    manifest.made = datetime::fromQDateTime(when);
    // Table lines are the elements between the made line and the empty last one.
    for (qsizetype i = 2; i < lines.size() - 1; ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        // A name must be non-empty and contain no slash, so it can only name a file, not a path.
        if (fields.size() != 7 || fields[0] != "table" || fields[1].isEmpty() || fields[1].contains('/'))
            return std::nullopt;
        ManifestEntry entry;
        bool ok[5] = {};
        entry.fileName = QString::fromUtf8(fields[1]);
        entry.size = fields[2].toLongLong(&ok[0]);
        entry.checksum = QString::fromUtf8(fields[3]);
        entry.source.size = fields[4].toLongLong(&ok[1]);
        entry.source.changeCounter = fields[5].toUInt(&ok[2]);
        entry.source.modifiedNs = fields[6].toLongLong(&ok[3]);
        // Each number must parse and the checksum must have the 16 digits that Checksum::text
        // writes; any failed field rejects the whole manifest.
        ok[4] = entry.checksum.size() == 16;
        for (const bool field : ok)
            if (!field)
                return std::nullopt;
        manifest.entries.push_back(entry);
    }
    return manifest;
}

} // namespace maintenance
