/*
 * Recovers table rows from a database file's raw bytes by scanning every page instead of following
 * its trees. open checks the 100-byte header, fixes the page size, usable size and page count, and
 * marks the pages reachable from the free list. It must succeed before forEachRow; until then the
 * page count is zero and no rows come out. forEachRow takes each table leaf page that is not free,
 * reads each cell's payload with readCell (joining its overflow pages) and decodes it with
 * parseRecord. Each failed check drops only that page, cell or record, so damage costs just the
 * rows it touches.
 */
#pragma once

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Reading a database file's table rows straight from its pages, for repairing a damaged file whose
// trees no longer lead to all of them.
namespace pagefile {

// One value of a stored row, as the file holds it.
struct StoredValue {
    // Integer fills integer, Real fills real, and Text and Blob keep their stored bytes in bytes
    // without conversion; Null uses no field.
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
    // The bytes are not owned and must outlive the reader; size is the number of bytes readable
    // from data.
    PageReader(const uchar* data, qint64 size) : data_(data), size_(size) {}

    // Empty when the header describes a file this reader can walk.
    QString open() {
        static const char kMagic[] = "SQLite format 3";
        // sizeof kMagic counts the terminating zero, so 16 header bytes are compared.
        if (size_ < 100 || std::memcmp(data_, kMagic, sizeof kMagic) != 0)
            return QStringLiteral("the file is not a database");
        // The two-byte size field cannot hold 65536, so the value 1 stands for it; the result must
        // then be a power of two from 512 to 65536.
        const quint32 pageSize = read16(data_ + 16) == 1 ? 65536 : read16(data_ + 16);
        if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
            return QStringLiteral("the page size in the file header is damaged");
        // The reserved byte count is taken off the end of every page to give the usable size.
        const quint32 reserved = data_[20];
        const quint32 encoding = read32(data_ + 56);
        // Header value 0 (unset) and 1 are both accepted; text is handed on as its stored bytes.
        if (encoding > 1)
            return QStringLiteral("the file's text encoding is not UTF-8");
        pageSize_ = pageSize;
        usable_ = pageSize - reserved;
        if (usable_ < 480)
            return QStringLiteral("the page layout in the file header is damaged");
        // A trailing partial page is not counted, so page reads stay inside the mapped bytes.
        pageCount_ = static_cast<quint32>(size_ / pageSize);
        markFreePages();
        return {};
    }

    // Calls take(rowid, values) for every well-formed row of a table leaf page with the given
    // number of columns.
    template <typename Take> void forEachRow(size_t columns, Take&& take) {
        // Both buffers are reused for every row, so take must copy anything it keeps beyond its
        // call.
        std::vector<StoredValue> values;
        QByteArray payload;
        // Numbering starts at 2, so page 1, which begins with the file header, is never read as a
        // leaf.
        for (quint32 number = 2; number <= pageCount_; ++number) {
            if (free_[number])
                continue;
            const uchar* page = pageAt(number);
            if (page[0] != 0x0D) // table leaf
                continue;
            // A leaf page header is 8 bytes and is followed by one two-byte cell offset per cell;
            // pages whose offset array would run past the usable area are skipped.
            const quint32 cells = read16(page + 3);
            if (8 + 2 * cells > usable_)
                continue;
            for (quint32 cell = 0; cell < cells; ++cell) {
                const quint32 offset = read16(page + 8 + 2 * cell);
                // A cell must start after the offset array and inside the usable area.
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
        // The header holds the first trunk page. Each trunk starts with the next trunk's number
        // and a leaf count, followed by the leaf page numbers.
        quint32 trunk = read32(data_ + 32);
        // Stopping at a page already marked, or after pageCount_ steps, ends a free list that
        // loops back on itself.
        for (quint32 steps = 0; trunk >= 2 && trunk <= pageCount_ && !free_[trunk] && steps < pageCount_;
             ++steps) {
            free_[trunk] = true;
            const uchar* page = pageAt(trunk);
            const quint32 leaves = read32(page + 4);
            // More leaves than fit after the 8-byte trunk header means the trunk is damaged, so
            // the walk stops there.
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
        // A table leaf cell is the payload size, the rowid, the local payload bytes and, when the
        // payload spills, a four-byte first overflow page number.
        if (!readVarint(pos, end, size) || !readVarint(pos, end, key))
            return false;
        // A payload larger than the whole file cannot be real, and this bound also caps the buffer
        // size.
        if (size > quint64(pageCount_) * pageSize_)
            return false;
        rowid = static_cast<qint64>(key);
        const quint64 maxLocal = usable_ - 35;
        quint64 local = size;
        if (size > maxLocal) {
            // Example with usable 4096: maxLocal 4061 and minLocal 4084*32/255-23 = 489. For a
            // size of 10000, spill = 489 + 9511 % 4092 = 1816, so 1816 bytes stay local and the
            // remaining 8184 fill exactly two overflow pages of 4092.
            const quint64 minLocal = (quint64(usable_) - 12) * 32 / 255 - 23;
            const quint64 spill = minLocal + (size - minLocal) % (usable_ - 4);
            local = spill <= maxLocal ? spill : minLocal;
        }
        // Both the local bytes and, when there is overflow, the page number after them must lie
        // inside the page.
        if (pos + local > end || (local < size && pos + local + 4 > end))
            return false;
        payload.resize(static_cast<qsizetype>(size));
        std::memcpy(payload.data(), pos, local);
        quint64 filled = local;
        quint32 next = local < size ? read32(pos + local) : 0;
        while (filled < size) {
            // Every step adds at least usable-4 bytes, so the loop ends even on a chain that
            // loops; a free or out-of-range page fails the cell.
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
        // The header size counts its own varint, so it is at least 1 and cannot exceed the
        // payload.
        if (!readVarint(pos, end, headerSize) || headerSize > quint64(payload.size()) || headerSize < 1)
            return false;
        const uchar* headerEnd = begin + headerSize;
        const uchar* body = headerEnd;
        values.clear();
        while (pos < headerEnd) {
            quint64 type = 0;
            // Reading a type beyond the expected column count fails the record at once.
            if (!readVarint(pos, headerEnd, type) || values.size() >= columns)
                return false;
            StoredValue value;
            quint64 length = 0;
            if (type == 0) {
                value.kind = StoredValue::Kind::Null;
            } else if (type <= 6 || type == 8 || type == 9) {
                // Serial types 1 to 6 map to these byte widths; 8 and 9 are the constants 0 and 1
                // and use no body bytes.
                static const int kIntegerBytes[] = {0, 1, 2, 3, 4, 6, 8};
                value.kind = StoredValue::Kind::Integer;
                if (type == 8 || type == 9) {
                    value.integer = type == 8 ? 0 : 1;
                } else {
                    length = static_cast<quint64>(kIntegerBytes[type]);
                    if (body + length > end)
                        return false;
                    // Starting from -1 when the top bit is set sign-extends. Example: type 1 with
                    // byte 0xFF gives -1.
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
                // Even types from 12 are blobs and odd types from 13 are text, of length
                // (type-12)/2. Example: type 19 gives text of 3 bytes.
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
        // The body must end exactly at the end of the payload, with no bytes left over.
        return body == end && values.size() == columns;
    }

    const uchar* data_;
    qint64 size_;
    quint32 pageSize_ = 0;
    quint32 usable_ = 0;
    quint32 pageCount_ = 0;
    // Indexed by page number, so entry 0 is never used.
    std::vector<bool> free_;
};

} // namespace pagefile
