#include "sortedkeys.h"

#include <algorithm>
#include <cstring>

namespace {

// The exact comparison of an integer with a real, as the engine makes it: converting either one
// to the other's type could make distinct values equal.
int compareIntegerReal(qint64 integer, double real) {
    if (real < -9223372036854775808.0)
        return 1;
    if (real >= 9223372036854775808.0)
        return -1;
    const auto truncated = static_cast<qint64>(real);
    if (integer != truncated)
        return integer < truncated ? -1 : 1;
    const auto widened = static_cast<double>(integer);
    if (widened != real)
        return widened < real ? -1 : 1;
    return 0;
}

int compareBytes(std::string_view a, std::string_view b) {
    const int common = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (common != 0)
        return common;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <typename Entry> void sortByValueThenKey(std::vector<Entry>& entries, bool descending) {
    std::sort(entries.begin(), entries.end(), [descending](const Entry& a, const Entry& b) {
        if (a.value != b.value)
            return descending ? b.value < a.value : a.value < b.value;
        return a.key < b.key;
    });
}

} // namespace

qint64 SortedKeys::size() const {
    return static_cast<qint64>(nulls_.size() + integers_.size() + reals_.size() + texts_.rows.size() +
                               blobs_.rows.size());
}

void SortedKeys::Strings::add(std::string_view bytes, qint64 key) {
    // Neighbouring rows often share their value; that saves the look-up.
    if (!rows.empty() && distinct[rows.back().value] == bytes) {
        rows.push_back({rows.back().value, key});
        return;
    }
    auto found = ids.find(bytes);
    if (found == ids.end()) {
        // A deque never moves its elements, so the views the map holds stay valid.
        distinct.emplace_back(bytes);
        found = ids.emplace(distinct.back(), static_cast<quint32>(distinct.size() - 1)).first;
    }
    rows.push_back({found->second, key});
}

std::vector<SortedKeys::Keyed<quint32>> SortedKeys::Strings::ordered(bool descending) {
    std::vector<quint32> byValue(distinct.size());
    for (quint32 id = 0; id < byValue.size(); ++id)
        byValue[id] = id;
    std::sort(byValue.begin(), byValue.end(), [this, descending](quint32 a, quint32 b) {
        const int order = compareBytes(distinct[a], distinct[b]);
        return descending ? order > 0 : order < 0;
    });
    std::vector<quint32> rank(distinct.size());
    for (quint32 place = 0; place < byValue.size(); ++place)
        rank[byValue[place]] = place;
    ids.clear();
    distinct.clear();
    for (Keyed<quint32>& row : rows)
        row.value = rank[row.value];
    const bool keysAscending =
        std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    if (!keysAscending) {
        sortByValueThenKey(rows, false);
        return std::move(rows);
    }
    // Rows read in key order: a count per rank places them, keeping that order among equals.
    std::vector<size_t> start(byValue.size() + 1, 0);
    for (const Keyed<quint32>& row : rows)
        ++start[row.value + 1];
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<Keyed<quint32>> placed(rows.size());
    for (const Keyed<quint32>& row : rows)
        placed[start[row.value]++] = row;
    rows.clear();
    rows.shrink_to_fit();
    return placed;
}

void SortedKeys::appendNumbers(std::vector<qint64>& keys, bool descending) {
    sortByValueThenKey(integers_, descending);
    sortByValueThenKey(reals_, descending);
    // Merged as the engine compares an integer with a real: by exact value, then by key.
    auto integer = integers_.cbegin();
    auto real = reals_.cbegin();
    while (integer != integers_.cend() || real != reals_.cend()) {
        bool takeInteger = real == reals_.cend();
        if (!takeInteger && integer != integers_.cend()) {
            int order = compareIntegerReal(integer->value, real->value);
            if (descending)
                order = -order;
            takeInteger = order < 0 || (order == 0 && integer->key < real->key);
        }
        keys.push_back(takeInteger ? (integer++)->key : (real++)->key);
    }
    integers_ = {};
    reals_ = {};
}

std::vector<qint64> SortedKeys::take(bool descending) {
    std::vector<qint64> keys;
    keys.reserve(static_cast<size_t>(size()));
    std::sort(nulls_.begin(), nulls_.end());
    const auto appendStrings = [&keys, descending](Strings& strings) {
        for (const Keyed<quint32>& row : strings.ordered(descending))
            keys.push_back(row.key);
        strings = {};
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
    nulls_ = {};
    return keys;
}
