#pragma once

#include "core/types/datetime.h"

// Where the program reads the current local date-time. Tests install a manual clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TDateTime now() const = 0;

    // The clock in use; the system clock unless a ScopedClock installed another.
    static const Clock& current();

private:
    friend class ScopedClock;
    static const Clock* install(const Clock* clock);
};

// Installs a clock for the guard's lifetime and restores the previous one after it.
class ScopedClock {
public:
    [[nodiscard]] explicit ScopedClock(const Clock& clock) : previous_(Clock::install(&clock)) {}
    ~ScopedClock() { Clock::install(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* previous_;
};

class SystemClock final : public Clock {
public:
    TDateTime now() const override;
};

// A clock that says whatever it was last set to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TDateTime start = 0) : value_(start) {}
    TDateTime now() const override { return value_; }
    void set(TDateTime value) { value_ = value; }
    void advanceMinutes(double count) { value_ += datetime::minutes(count); }
    void advanceSeconds(double count) { value_ += count / 86400.0; }

private:
    TDateTime value_;
};

inline TDateTime Now() {
    return Clock::current().now();
}
