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
// time for a million rows: a column holds few distinct values (dates, names, minutes, amounts),
// which are kept once and ranked once, and the rows are then placed by rank.
class SortedKeys {
public:
    void addNull(qint64 key) { nulls_.push_back(key); }
    void addInteger(qint64 value, qint64 key) { integers_.add(value, key); }
    // -0.0 and 0.0 are one value, as the engine compares them.
    void addReal(double value, qint64 key) { reals_.add(value + 0.0, key); }
    void addText(std::string_view bytes, qint64 key) { texts_.add(bytes, key); }
    void addBlob(std::string_view bytes, qint64 key) { blobs_.add(bytes, key); }

    qint64 size() const;
    // The keys in order; the values added are dropped.
    std::vector<qint64> take(bool descending);

    template <typename T> struct Keyed {
        T value;
        qint64 key;
    };

private:
    // Values kept once each: the rows hold the index of their value.
    template <typename Value, typename Stored> struct Distinct {
        void add(Value value, qint64 key);
        // The rows by value then key, each with the index of its value.
        std::vector<Keyed<quint32>> ordered(bool descending);
        std::deque<Stored> values; // a deque never moves its elements, so views of them stay valid
        std::unordered_map<Value, quint32> ids;
        std::vector<Keyed<quint32>> rows;
    };
    using Strings = Distinct<std::string_view, std::string>;

    void appendNumbers(std::vector<qint64>& keys, bool descending);

    std::vector<qint64> nulls_;
    Distinct<qint64, qint64> integers_;
    Distinct<double, double> reals_;
    Strings texts_;
    Strings blobs_;
};
