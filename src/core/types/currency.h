#pragma once

#include <QtGlobal>
#include <compare>

// A money amount as an exact count of ten-thousandths.
class Currency {
public:
    static constexpr qint64 kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw) { return Currency(raw); }
    // Whole units and hundredths, e.g. fromCents(7500) is 75.00.
    static constexpr Currency fromCents(qint64 cents) { return Currency(cents * 100); }

    constexpr qint64 raw() const { return raw_; }
    constexpr bool isZero() const { return raw_ == 0; }
    double toDouble() const { return static_cast<double>(raw_) / kScale; }

    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(qint64 raw) : raw_(raw) {}
    qint64 raw_ = 0;
};
