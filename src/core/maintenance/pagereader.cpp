/*
 * Reads an SQLite database file held in memory page by page, without the engine, for getting rows
 * out of a file that may be damaged. open() settles the page size, trusting the header's only when
 * the pages agree, marks free-list pages, derives each table page's rowid range from the interior
 * pages pointing to it, and collects index entries. readLeaf then decodes one table leaf into rows
 * through readCell, which follows overflow chains, and parseRecord, which decodes the record
 * format. A failed check marks a page or cell unsound instead of throwing; the scans start at page
 * 2, past page 1 with the 100-byte file header.
 */
#include "core/maintenance/pagereader.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <limits>

namespace pagefile {

namespace {

// Big-endian, as every multi-byte number in the file format.
quint32 read16(const uchar* p) {
    return (quint32(p[0]) << 8) | p[1];
}

quint32 read32(const uchar* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// A variable-length integer within [pos, end); false when it runs past the end.
bool readVarint(const uchar*& pos, const uchar* end, quint64& value) {
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (pos >= end)
            return false;
        const uchar byte = *pos++;
        // The ninth byte adds all eight bits, so nine bytes give a full 64-bit value.
        if (i == 8) {
            value = (value << 8) | byte;
            return true;
        }
        // Bytes one to eight give seven bits each, the high bit meaning more follow. Example: 0x81
        // 0x00 gives (1 << 7) | 0 = 128.
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return true;
    }
    return true;
}

// Whether a table leaf page's cell pointers lie in order-free but sound places.
bool cellPointersSound(const uchar* page, quint32 usable) {
    // Cell count at offset 3; a leaf's pointer array starts at 8. Example: 3 cells on a 4096-byte
    // page need 8 + 6 = 14 bytes, and each pointer must lie from 14 up to 4095.
    const quint32 cells = read16(page + 3);
    if (cells == 0 || 8 + 2 * cells > usable)
        return false;
    for (quint32 cell = 0; cell < cells; ++cell) {
        const quint32 offset = read16(page + 8 + 2 * cell);
        if (offset < 8 + 2 * cells || offset >= usable)
            return false;
    }
    return true;
}

// Decodes a record; false unless it is well formed and has exactly that many columns.
bool parseRecord(const QByteArray& payload, size_t columns, std::vector<StoredValue>& values) {
    const auto* begin = reinterpret_cast<const uchar*>(payload.constData());
    const uchar* end = begin + payload.size();
    const uchar* pos = begin;
    quint64 headerSize = 0;
    // The header size counts its own varint, so it is at least 1 and no larger than the payload.
    if (!readVarint(pos, end, headerSize) || headerSize > quint64(payload.size()) || headerSize < 1)
        return false;
    const uchar* headerEnd = begin + headerSize;
    const uchar* body = headerEnd;
    values.clear();
    while (pos < headerEnd) {
        quint64 type = 0;
        // More serial types than columns fails at once.
        if (!readVarint(pos, headerEnd, type) || values.size() >= columns)
            return false;
        StoredValue value;
        quint64 length = 0;
        if (type == 0) {
            value.kind = StoredValue::Kind::Null;
        } else if (type <= 6 || type == 8 || type == 9) {
            // Byte counts for serial types 1 to 6, indexed by type; index 0 is not used here.
            static const int kIntegerBytes[] = {0, 1, 2, 3, 4, 6, 8};
            value.kind = StoredValue::Kind::Integer;
            if (type == 8 || type == 9) {
                value.integer = type == 8 ? 0 : 1;
            } else {
                length = static_cast<quint64>(kIntegerBytes[type]);
                if (length > quint64(end - body))
                    return false;
                // Starts from all ones when the top bit is set, so shifting the bytes in
                // sign-extends. Example: type 1 with byte 0xFF gives -1.
                qint64 number = (body[0] & 0x80) ? -1 : 0;
                for (quint64 i = 0; i < length; ++i)
                    number = static_cast<qint64>((static_cast<quint64>(number) << 8) | body[i]);
                value.integer = number;
            }
        } else if (type == 7) {
            length = 8;
            if (length > quint64(end - body))
                return false;
            quint64 bits = 0;
            for (int i = 0; i < 8; ++i)
                bits = (bits << 8) | body[i];
            value.kind = StoredValue::Kind::Real;
            std::memcpy(&value.real, &bits, sizeof bits);
        } else if (type >= 12) {
            // Example: type 19 is text of (19 - 12) / 2 = 3 bytes; type 18 is a 3-byte blob.
            length = (type - 12) / 2;
            if (length > quint64(end - body))
                return false;
            value.kind = (type & 1) ? StoredValue::Kind::Text : StoredValue::Kind::Blob;
            value.bytes.assign(reinterpret_cast<const char*>(body), static_cast<size_t>(length));
        } else {
            return false; // 10 and 11 are reserved
        }
        body += length;
        values.push_back(std::move(value));
    }
    // Every body byte must be used, so trailing bytes fail the record.
    return body == end && values.size() == columns;
}

} // namespace

// Counts pages that look like table leaves when the file is cut into pages of this size; only
// whole pages count, and page 1 is skipped.
quint32 PageReader::leafPagesAt(quint32 pageSize) const {
    quint32 leaves = 0;
    const qint64 pages = size_ / pageSize;
    for (qint64 number = 2; number <= pages; ++number) {
        const uchar* page = data_ + (number - 1) * pageSize;
        if (page[0] == 0x0D && cellPointersSound(page, pageSize))
            ++leaves;
    }
    return leaves;
}

std::optional<QString> PageReader::open() {
    static const char kMagic[] = "SQLite format 3";
    quint32 recorded = 0;
    if (size_ >= 100 && std::memcmp(data_, kMagic, sizeof kMagic) == 0) {
        // The stored value 1 stands for 65536, which does not fit the two-byte field.
        const quint32 pageSize = read16(data_ + 16) == 1 ? 65536 : read16(data_ + 16);
        // A power of two from 512 to 65536, at least 480 usable bytes after the reserved byte
        // count at offset 20, and the value at offset 56 at most 1; otherwise the header's size is
        // ignored.
        const bool sane = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0 &&
                          pageSize - data_[20] >= 480 && read32(data_ + 56) <= 1;
        if (sane)
            recorded = pageSize;
    }
    // The recorded page size stands unless the pages plainly show another: a damaged size field
    // would otherwise hide every second page, or all of them.
    quint32 best = recorded ? recorded : kCreatedPageSize;
    quint32 bestLeaves = size_ >= best ? leafPagesAt(best) : 0;
    // Only strictly more leaves displace the starting size, so ties keep the recorded or created
    // size; a candidate needs room for at least two pages.
    for (quint32 candidate = 512; candidate <= 65536; candidate *= 2) {
        if (candidate == best || size_ < 2 * qint64(candidate))
            continue;
        const quint32 leaves = leafPagesAt(candidate);
        if (leaves > bestLeaves) {
            best = candidate;
            bestLeaves = leaves;
        }
    }
    // The header counts as intact only when its size was sane and won; otherwise its free list and
    // reserved bytes are not used.
    headerIntact_ = recorded != 0 && best == recorded;
    // Without an intact header, at least one leaf-like page is needed to accept the file.
    if (!headerIntact_ && bestLeaves == 0)
        return QCoreApplication::translate("Maintenance", "the file is not a database");
    pageSize_ = best;
    usable_ = headerIntact_ ? best - data_[20] : best;
    // A partial last page is dropped by the division.
    pageCount_ = static_cast<quint32>(size_ / best);
    // Indexed by page number, so slot 0 is unused.
    free_.assign(size_t(pageCount_) + 1, false);
    if (headerIntact_)
        markFreePages();
    // After the free list, so free pages are not read as interior pages, and before the correction
    // below, which needs the parent counts.
    readBounds();
    // A damaged free list can name pages still in use: a sound interior page that points to a
    // page outweighs the list, or the rows on it would be lost.
    for (quint32 number = 2; number <= pageCount_; ++number)
        if (free_[number] && bounds_[number].parents > 0)
            free_[number] = false;
    // Last, so index pages taken off the free list above are read too.
    readIndexEntries();
    return std::nullopt;
}

// The entries of a one-column text key's index: (key, rowid) records on index leaf and interior
// pages. Cells that spill onto overflow pages are left out; keys are short.
void PageReader::readIndexEntries() {
    // The largest payload kept on an index page. Example: with 4096 usable bytes, 4084 * 64 / 255
    // = 1025, less 23 gives 1002.
    const quint32 maxLocal = (usable_ - 12) * 64 / 255 - 23;
    std::vector<StoredValue> values;
    QByteArray payload;
    for (quint32 number = 2; number <= pageCount_; ++number) {
        const uchar* page = pageAt(number);
        if (free_[number] || (page[0] != 0x0A && page[0] != 0x02))
            continue;
        // Interior index pages (0x02) have a 12-byte header and each cell starts with a 4-byte
        // child page number, hence the extra 4 on the offset; leaves (0x0A) have 8.
        const quint32 header = page[0] == 0x02 ? 12 : 8;
        const quint32 cells = read16(page + 3);
        if (header + 2 * cells > usable_)
            continue;
        for (quint32 cell = 0; cell < cells; ++cell) {
            const quint32 offset = read16(page + header + 2 * cell) + (page[0] == 0x02 ? 4 : 0);
            if (offset < header + 2 * cells || offset >= usable_)
                continue;
            const uchar* pos = page + offset;
            quint64 size = 0;
            if (!readVarint(pos, page + usable_, size) || size > maxLocal ||
                size > quint64(page + usable_ - pos))
                continue;
            payload = QByteArray(reinterpret_cast<const char*>(pos), static_cast<qsizetype>(size));
            if (parseRecord(payload, 2, values) && values[0].kind == StoredValue::Kind::Text &&
                values[1].kind == StoredValue::Kind::Integer)
                indexed_.insert(std::to_string(values[1].integer) + '\x1f' + values[0].bytes);
        }
    }
}

// Each well-formed table interior page gives its children their rowid ranges: child i holds the
// rowids above key i-1 up to key i, the right-most child those above the last key.
void PageReader::readBounds() {
    // A page reached from no interior page keeps zero parents.
    bounds_.assign(size_t(pageCount_) + 1, Bounds{});
    std::vector<std::pair<quint32, qint64>> children;
    for (quint32 number = 2; number <= pageCount_; ++number) {
        const uchar* page = pageAt(number);
        if (free_[number] || page[0] != 0x05)
            continue;
        const quint32 cells = read16(page + 3);
        if (cells == 0 || 12 + 2 * cells > usable_)
            continue;
        children.clear();
        bool sound = true;
        for (quint32 cell = 0; cell < cells && sound; ++cell) {
            const quint32 offset = read16(page + 12 + 2 * cell);
            quint64 key = 0;
            // Needs the 4-byte child number and at least one key byte inside the usable area.
            sound = offset >= 12 + 2 * cells && offset + 4 < usable_;
            if (sound) {
                const uchar* pos = page + offset + 4; // after the child's page number
                // Keys must rise strictly; the first that does not makes the whole page unsound.
                sound = readVarint(pos, page + usable_, key) &&
                        (children.empty() || qint64(key) > children.back().second);
            }
            if (sound)
                children.emplace_back(read32(page + offset), qint64(key));
        }
        const quint32 rightMost = read32(page + 8);
        // The page is used only when every child number and the right-most one lie within the
        // file.
        for (const auto& child : children)
            sound = sound && child.first >= 2 && child.first <= pageCount_;
        if (!sound || rightMost < 2 || rightMost > pageCount_)
            continue;
        // Example: keys 10 and 20 give the first child (min, 10], the second (10, 20] and the
        // right-most (20, max].
        qint64 above = std::numeric_limits<qint64>::min();
        auto assign = [&](quint32 child, qint64 upTo) {
            Bounds& bounds = bounds_[child];
            bounds.above = above;
            bounds.upTo = upTo;
            // Counted so that readLeaf trusts a range only on a page with exactly one parent.
            ++bounds.parents;
        };
        for (const auto& [child, key] : children) {
            assign(child, key);
            above = key;
        }
        assign(rightMost, std::numeric_limits<qint64>::max());
    }
}

// Free pages hold no live rows; the free list is followed as far as it is intact.
void PageReader::markFreePages() {
    // First trunk page number at header offset 32; 0 ends the walk at once.
    quint32 trunk = read32(data_ + 32);
    // Stops at a page out of range, at one already marked (a loop), or after pageCount steps.
    for (quint32 steps = 0; trunk >= 2 && trunk <= pageCount_ && !free_[trunk] && steps < pageCount_;
         ++steps) {
        free_[trunk] = true;
        const uchar* page = pageAt(trunk);
        // A trunk holds the next trunk at offset 0, its leaf count at 4 and leaf numbers from 8; a
        // count that cannot fit ends the walk. Example: 4096 usable bytes allow at most 1022.
        const quint32 leaves = read32(page + 4);
        if (leaves > usable_ / 4 - 2)
            break;
        for (quint32 i = 0; i < leaves; ++i) {
            const quint32 leaf = read32(page + 8 + 4 * i);
            // Out-of-range leaf numbers are skipped while the rest still count.
            if (leaf >= 2 && leaf <= pageCount_)
                free_[leaf] = true;
        }
        trunk = read32(page);
    }
}

void PageReader::readLeaf(quint32 number, size_t columns, LeafPage& leaf) const {
    leaf.number = number;
    leaf.rows.clear();
    // None or several parents leave the range unbounded.
    leaf.bounded = bounds_[number].parents == 1;
    leaf.above = bounds_[number].above;
    leaf.upTo = bounds_[number].upTo;
    const uchar* page = pageAt(number);
    const quint32 cells = read16(page + 3);
    leaf.wellFormed = cells > 0 && 8 + 2 * cells <= usable_;
    if (!leaf.wellFormed)
        return;
    QByteArray payload;
    StoredRow row;
    bool ordered = true;
    for (quint32 cell = 0; cell < cells; ++cell) {
        const quint32 offset = read16(page + 8 + 2 * cell);
        // A bad cell marks the page unsound, yet the remaining cells are still read so their rows
        // are kept.
        if (offset < 8 + 2 * cells || offset >= usable_) {
            leaf.wellFormed = false;
            continue;
        }
        if (!readCell(page, offset, row.rowid, payload) || !parseRecord(payload, columns, row.values)) {
            leaf.wellFormed = false;
            continue;
        }
        // Rowids on a leaf must rise strictly; rows out of order are kept but the page is marked
        // unsound.
        if (!leaf.rows.empty() && row.rowid <= leaf.rows.back().rowid)
            ordered = false;
        leaf.rows.push_back(row);
    }
    leaf.wellFormed = leaf.wellFormed && ordered;
}

// The whole payload of one cell, following its overflow pages.
bool PageReader::readCell(const uchar* page, quint32 offset, qint64& rowid, QByteArray& payload) const {
    const uchar* pos = page + offset;
    const uchar* end = page + usable_;
    quint64 size = 0;
    quint64 key = 0;
    if (!readVarint(pos, end, size) || !readVarint(pos, end, key))
        return false;
    // A size larger than the whole file cannot be real, which also bounds the allocation below.
    if (size > quint64(pageCount_) * pageSize_)
        return false;
    rowid = static_cast<qint64>(key);
    // Table leaf thresholds. Example: 4096 usable bytes give maxLocal 4061 and minLocal 4084 * 32
    // / 255 - 23 = 489; a 5000-byte payload keeps 489 + (5000 - 489) % 4092 = 908 bytes here and
    // the other 4092 on one overflow page.
    const quint64 maxLocal = usable_ - 35;
    quint64 local = size;
    if (size > maxLocal) {
        const quint64 minLocal = (quint64(usable_) - 12) * 32 / 255 - 23;
        const quint64 spill = minLocal + (size - minLocal) % (usable_ - 4);
        local = spill <= maxLocal ? spill : minLocal;
    }
    // A spilling cell also needs its 4-byte first overflow page number inside the page.
    if (local > quint64(end - pos) || (local < size && local + 4 > quint64(end - pos)))
        return false;
    payload.resize(static_cast<qsizetype>(size));
    std::memcpy(payload.data(), pos, local);
    quint64 filled = local;
    quint32 next = local < size ? read32(pos + local) : 0;
    while (filled < size) {
        // An overflow page out of range or on the free list fails the cell.
        if (next < 2 || next > pageCount_ || free_[next])
            return false;
        const uchar* overflow = pageAt(next);
        // Each overflow page holds the next page's number in its first 4 bytes and up to usable -
        // 4 payload bytes; the loop ends because every page adds at least one byte.
        const quint64 chunk = std::min<quint64>(size - filled, usable_ - 4);
        std::memcpy(payload.data() + filled, overflow + 4, chunk);
        filled += chunk;
        next = read32(overflow);
    }
    return true;
}

} // namespace pagefile
