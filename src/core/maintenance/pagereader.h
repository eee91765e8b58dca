#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// Reading a database file's table rows straight from its pages, for repairing a damaged file whose
// trees no longer lead to all of them, or whose header is gone.
namespace pagefile {

// The page size the program creates its table files with (the engine's default): the first guess
// when the header that records it is unreadable.
inline constexpr quint32 kCreatedPageSize = 4096;

// One value of a stored row, as the file holds it.
struct StoredValue {
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    std::string bytes;
};

struct StoredRow {
    qint64 rowid = 0;
    std::vector<StoredValue> values;
};

// The rows of one table leaf page. A page is well formed when every cell it lists lies inside
// it, reads as a row with the expected number of columns, and the rows are in strictly rising
// rowid order, as the engine keeps them; a page with any of that broken has been damaged, and
// its rows are less to be trusted than those of a well-formed page.
struct LeafPage {
    quint32 number = 0;
    bool wellFormed = true;
    std::vector<StoredRow> rows; // the cells that still read as rows
    // The rowids a well-formed interior page assigns to this page (lower bound excluded), when
    // exactly one does: a row outside them was damaged in place or does not belong here.
    bool bounded = false;
    qint64 above = 0;
    qint64 upTo = 0;

    bool inBounds(qint64 rowid) const { return !bounded || (rowid > above && rowid <= upTo); }
};

// Reads the rows straight from the pages of a table file, without its trees: every leaf page of
// the file yields its rows, whatever happened to the pages that lead to it.
class PageReader {
public:
    PageReader(const uchar* data, qint64 size) : data_(data), size_(size) {}

    // What keeps the file from being walked at all, or nothing. A damaged header is no obstacle:
    // the page size is then the one the pages' structure shows (the program's own as the first
    // guess), and the free list, which the header leads to, is not known.
    std::optional<QString> open();

    // Whether an index page of the file pairs this key with this rowid: a row the table's key
    // index vouches for was not damaged in its key or rowid.
    bool indexed(const std::string& key, qint64 rowid) const {
        return indexed_.contains(std::to_string(rowid) + '\x1f' + key);
    }
    quint32 pageSize() const { return pageSize_; }

    // Calls take(const LeafPage&) for every table leaf page, with the rows of the given number of
    // columns.
    template <typename Take> void forEachPage(size_t columns, Take&& take) const {
        LeafPage leaf;
        for (quint32 number = 2; number <= pageCount_; ++number) {
            if (free_[number] || pageAt(number)[0] != 0x0D) // table leaf
                continue;
            readLeaf(number, columns, leaf);
            take(static_cast<const LeafPage&>(leaf));
        }
    }

    // The same for the given table leaf pages only.
    template <typename Take>
    void forPages(const std::vector<quint32>& numbers, size_t columns, Take&& take) const {
        LeafPage leaf;
        for (const quint32 number : numbers) {
            readLeaf(number, columns, leaf);
            take(static_cast<const LeafPage&>(leaf));
        }
    }

private:
    const uchar* pageAt(quint32 number) const { return data_ + qint64(number - 1) * pageSize_; }
    // How many pages look like table leaf pages with sound cell pointers at that page size.
    quint32 leafPagesAt(quint32 pageSize) const;
    void markFreePages();
    void readBounds();
    void readIndexEntries();
    void readLeaf(quint32 number, size_t columns, LeafPage& leaf) const;
    bool readCell(const uchar* page, quint32 offset, qint64& rowid, QByteArray& payload) const;

    const uchar* data_;
    qint64 size_;
    bool headerIntact_ = false;
    quint32 pageSize_ = 0;
    quint32 usable_ = 0;
    quint32 pageCount_ = 0;
    std::vector<bool> free_;
    struct Bounds {
        qint64 above = 0;
        qint64 upTo = 0;
        int parents = 0;
    };
    std::vector<Bounds> bounds_;              // by page number
    std::unordered_set<std::string> indexed_; // "rowid\x1fkey" of every index entry read
};

} // namespace pagefile
