#pragma once

#include "core/types/datetime.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

// The record a backup keeps beside its files: what each copy must hold, and what its data file
// looked like when it was copied, so an unchanged table need not be copied again and a restore
// can tell a backup set that was changed by hand from the one that was made.
namespace maintenance {

inline constexpr char kManifestName[] = "backup.manifest";

// What the file system and the file's header say about a table file, read without opening it
// as a database. The engine counts every change to a file in its header; together with the size
// and the modification time, an unchanged signature means an unchanged file.
struct TableSignature {
    qint64 size = 0;
    quint32 changeCounter = 0;
    qint64 modifiedNs = 0; // nanoseconds since the epoch

    bool operator==(const TableSignature&) const = default;
};

// Empty when the file cannot be read.
std::optional<TableSignature> signatureOf(const QString& path);

// When the file was last written, in nanoseconds since the epoch; 0 when it cannot be examined.
qint64 modifiedNsOf(const QString& path);

// A 64-bit digest of bytes (XXH3) fed in pieces, as text of 16 hexadecimal digits.
class Checksum {
public:
    Checksum();
    ~Checksum();
    Checksum(const Checksum&) = delete;
    Checksum& operator=(const Checksum&) = delete;
    void add(const void* data, size_t size);
    QString text() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The checksum of a whole file; throws HoralynError with the system's text.
QString checksumOfFile(const QString& path);

struct ManifestEntry {
    QString fileName;
    qint64 size = 0;       // of the backup copy
    QString checksum;      // of the backup copy
    TableSignature source; // the data file it was copied from, just before the copy
};

struct BackupManifest {
    TDateTime made = 0;
    std::vector<ManifestEntry> entries;

    const ManifestEntry* find(const QString& fileName) const;
    // Text that ends in a checksum of itself, so an edit anywhere shows.
    QByteArray serialized() const;
    // Empty unless the text is a whole manifest whose own checksum matches.
    static std::optional<BackupManifest> parse(const QByteArray& text);
};

} // namespace maintenance
