/*
 * Holds the process-wide installed clock: current returns it, or a static SystemClock when none is
 * installed, and install swaps it and returns the previous one, so ScopedClock can restore it.
 */
#include "clock.h"

#include <utility>

namespace {
const Clock* installedClock = nullptr;
}

const Clock& Clock::current() {
    static const SystemClock systemClock;
    return installedClock ? *installedClock : systemClock;
}

const Clock* Clock::install(const Clock* clock) {
    return std::exchange(installedClock, clock);
}

TDateTime SystemClock::now() const {
    return datetime::fromQDateTime(QDateTime::currentDateTime());
}
