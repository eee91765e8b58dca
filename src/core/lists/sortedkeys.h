#pragma once

#include <QtGlobal>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Row keys put in the order the engine gives to "ORDER BY <value> [DESC], <key>" when the value is
// compared under the BINARY collation: NULLs first, then numbers (integers and reals by their exact
// value), then texts and then blobs, each byte by byte with a shorter prefix first; rows of equal
// value by ascending key. Descending flips the values, NULLs included, but never the keys.
// Reading a column's values with the keys and ordering them here takes a fraction of the engine's
// time for a million rows: equal texts are kept once and ranked once.
class SortedKeys {
public:
    void addNull(qint64 key) { nulls_.push_back(key); }
    void addInteger(qint64 value, qint64 key) { integers_.push_back({value, key}); }
    void addReal(double value, qint64 key) { reals_.push_back({value, key}); }
    void addText(std::string_view bytes, qint64 key) { texts_.add(bytes, key); }
    void addBlob(std::string_view bytes, qint64 key) { blobs_.add(bytes, key); }

    qint64 size() const;
    // The keys in order; the values added are dropped.
    std::vector<qint64> take(bool descending);

private:
    template <typename T> struct Keyed {
        T value;
        qint64 key;
    };
    // Equal byte strings are kept once: a column of dates or names holds few distinct values.
    struct Strings {
        void add(std::string_view bytes, qint64 key);
        std::vector<Keyed<quint32>> ordered(bool descending);
        std::deque<std::string> distinct;
        std::unordered_map<std::string_view, quint32> ids;
        std::vector<Keyed<quint32>> rows;
    };

    void appendNumbers(std::vector<qint64>& keys, bool descending);

    std::vector<qint64> nulls_;
    std::vector<Keyed<qint64>> integers_;
    std::vector<Keyed<double>> reals_;
    Strings texts_;
    Strings blobs_;
};
