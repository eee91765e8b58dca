#include "clock.h"

namespace {
const Clock* installedClock = nullptr;
}

const Clock& Clock::current() {
    static const SystemClock systemClock;
    return installedClock ? *installedClock : systemClock;
}

void Clock::install(const Clock* clock) { installedClock = clock; }

TDateTime SystemClock::now() const { return datetime::fromQDateTime(QDateTime::currentDateTime()); }
