/*
 * Orders a result's row keys by one column's values as the engine orders them, so a list can sort
 * the values it read itself. Each row's value goes, with its key, to the collection of its kind
 * (null, integer, real, text, blob), which keeps each distinct value once and a row as an index
 * into those values. take sorts each kind, merges integers with reals by exact value and lays the
 * kinds out in the engine's order, equal values by ascending key, then empties the collector.
 */
#include "sortedkeys.h"

#include <algorithm>
#include <cstring>

namespace {

// The exact comparison of an integer with a real, as the engine makes it: converting either one
// to the other's type could make distinct values equal.
int compareIntegerReal(qint64 integer, double real) {
    if (real < -9223372036854775808.0)
        return 1;
    // 2^63 is one past the largest integer, so any real from it up exceeds every integer.
    if (real >= 9223372036854775808.0)
        return -1;
    const auto truncated = static_cast<qint64>(real);
    // Integer parts decide first: 2^53 + 1 against the real 2^53 truncates to 2^53, so the integer
    // is greater, though as a double it would round to 2^53 and tie.
    if (integer != truncated)
        return integer < truncated ? -1 : 1;
    const auto widened = static_cast<double>(integer);
    // Same integer part, so the fraction decides: 3 against 3.5 gives 3.0 < 3.5, so -1.
    if (widened != real)
        return widened < real ? -1 : 1;
    return 0;
}

int compareValues(std::string_view a, std::string_view b) {
    // Bytewise, a shorter text sorting before any longer one it starts: "abc" before "abcd".
    const int common = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (common != 0)
        return common;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <typename T> int compareValues(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

qint64 SortedKeys::size() const {
    return static_cast<qint64>(nulls_.size() + integers_.rows.size() + reals_.rows.size() +
                               texts_.rows.size() + blobs_.rows.size());
}

template <typename Value, typename Stored>
void SortedKeys::Distinct<Value, Stored>::add(Value value, qint64 key) {
    // Neighbouring rows often share their value; that saves the look-up.
    if (!rows.empty() && values[rows.back().value] == value) {
        // Reuses the previous row's value id without touching the map.
        rows.push_back({rows.back().value, key});
        return;
    }
    auto found = ids.find(value);
    if (found == ids.end()) {
        values.emplace_back(value);
        found = ids.emplace(Value(values.back()), static_cast<quint32>(values.size() - 1)).first;
    }
    rows.push_back({found->second, key});
}

template <typename Value, typename Stored>
std::vector<SortedKeys::Keyed<quint32>> SortedKeys::Distinct<Value, Stored>::ordered(bool descending) {
    // No value is added once ordering starts, so the look-up map is emptied.
    ids.clear();
    std::vector<quint32> byValue(values.size());
    for (quint32 id = 0; id < byValue.size(); ++id)
        byValue[id] = id;
    // Sorts the distinct values, not the rows, and each row then finds its place by rank.
    std::sort(byValue.begin(), byValue.end(), [this, descending](quint32 a, quint32 b) {
        const int order = compareValues(Value(values[a]), Value(values[b]));
        return descending ? order > 0 : order < 0;
    });
    std::vector<quint32> rank(values.size());
    for (quint32 place = 0; place < byValue.size(); ++place)
        rank[byValue[place]] = place;
    // Placed by a count per rank, which keeps the order they were read in among equal values; that
    // order is then made the keys' where it was not.
    std::vector<size_t> start(byValue.size() + 1, 0);
    // Counting sort: ranks 1, 0, 1 give starts 0, 1, 3, so rank 0 fills place 0 and rank 1 fills
    // places 1 and 2.
    for (const Keyed<quint32>& row : rows)
        ++start[rank[row.value] + 1];
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<size_t> next(start.begin(), start.end() - 1);
    std::vector<Keyed<quint32>> placed(rows.size());
    for (const Keyed<quint32>& row : rows)
        placed[next[rank[row.value]]++] = row;
    rows = {};
    const auto byKey = [](const Keyed<quint32>& a, const Keyed<quint32>& b) { return a.key < b.key; };
    for (size_t place = 0; place + 1 < start.size(); ++place) {
        const auto first = placed.begin() + static_cast<qsizetype>(start[place]);
        const auto last = placed.begin() + static_cast<qsizetype>(start[place + 1]);
        // Groups read in key order, as a table's rows usually are, skip the sort.
        if (!std::is_sorted(first, last, byKey))
            std::sort(first, last, byKey);
    }
    return placed;
}

// The adding is called from the header for each kind of value.
template struct SortedKeys::Distinct<qint64, qint64>;
template struct SortedKeys::Distinct<double, double>;
template struct SortedKeys::Distinct<std::string_view, std::string>;

void SortedKeys::appendNumbers(std::vector<qint64>& keys, bool descending) {
    const std::vector<Keyed<quint32>> integers = integers_.ordered(descending);
    const std::vector<Keyed<quint32>> reals = reals_.ordered(descending);
    // Merged as the engine compares an integer with a real: by exact value, then by key.
    auto integer = integers.cbegin();
    auto real = reals.cbegin();
    while (integer != integers.cend() || real != reals.cend()) {
        // Once the reals run out, the remaining integers follow.
        bool takeInteger = real == reals.cend();
        if (!takeInteger && integer != integers.cend()) {
            int order = compareIntegerReal(integers_.values[integer->value], reals_.values[real->value]);
            if (descending)
                order = -order;
            // Negated so that descending takes the larger value first; equal values still take the
            // lower key first.
            takeInteger = order < 0 || (order == 0 && integer->key < real->key);
        }
        keys.push_back(takeInteger ? (integer++)->key : (real++)->key);
    }
}

std::vector<qint64> SortedKeys::take(bool descending) {
    std::vector<qint64> keys;
    keys.reserve(static_cast<size_t>(size()));
    // Nulls are all equal, so only their keys order them.
    std::sort(nulls_.begin(), nulls_.end());
    const auto appendStrings = [&keys, descending](Strings& strings) {
        for (const Keyed<quint32>& row : strings.ordered(descending))
            keys.push_back(row.key);
    };
    if (!descending) {
        keys.insert(keys.end(), nulls_.begin(), nulls_.end());
        appendNumbers(keys, false);
        appendStrings(texts_);
        appendStrings(blobs_);
    } else {
        appendStrings(blobs_);
        appendStrings(texts_);
        appendNumbers(keys, true);
        keys.insert(keys.end(), nulls_.begin(), nulls_.end());
    }
    *this = {};
    return keys;
}
