#include "awaywatch.h"

#include <algorithm>
#include <cmath>

void AwayWatch::restart(TDateTime wall, qint64 steadyMs) {
    started_ = true;
    lastSteadyMs_ = steadyMs;
    lastWall_ = wall;
    lastIdle_.reset();
    leftAtSteadyMs_.reset();
}

TDateTime AwayWatch::wallAt(qint64 steadyMs, TDateTime wall, qint64 nowSteadyMs) {
    // Through the local time zone, so an absence across a change of daylight saving time starts
    // at the local time the user actually left.
    return datetime::fromQDateTime(datetime::toQDateTime(wall).addMSecs(steadyMs - nowSteadyMs));
}

std::optional<away::Absence> AwayWatch::poll(TDateTime wall, qint64 steadyMs,
                                             std::optional<double> idleSeconds, int thresholdMinutes) {
    if (!started_) {
        restart(wall, steadyMs);
        return std::nullopt;
    }
    const qint64 thresholdMs = qint64(std::max(1, thresholdMinutes)) * 60'000;
    const qint64 gapMs = steadyMs - lastSteadyMs_;
    std::optional<away::Absence> absence;

    // A gap between polls: nobody was there to touch anything, whatever the source says now.
    if (gapMs > 2LL * kPollSeconds * 1000) {
        const qint64 leftAt = leftAtSteadyMs_.value_or(lastSteadyMs_);
        if (steadyMs - leftAt >= thresholdMs)
            absence = away::Absence{wallAt(leftAt, wall, steadyMs), wall};
        restart(wall, steadyMs);
        return absence;
    }

    if (idleSeconds && std::isfinite(*idleSeconds) && *idleSeconds >= 0) {
        const auto idleMs = static_cast<qint64>(*idleSeconds * 1000.0);
        const bool inputSinceLastPoll = lastIdle_ && *idleSeconds < *lastIdle_ && idleMs <= gapMs + 1000;
        if (leftAtSteadyMs_ && inputSinceLastPoll) {
            // Back: the moment of the input that ended the idle stretch.
            const qint64 backAt = steadyMs - idleMs;
            if (backAt - *leftAtSteadyMs_ >= thresholdMs)
                absence =
                    away::Absence{wallAt(*leftAtSteadyMs_, wall, steadyMs), wallAt(backAt, wall, steadyMs)};
            leftAtSteadyMs_.reset();
        } else if (lastIdle_ && *idleSeconds < *lastIdle_) {
            // The count went back without input since the last poll (the source restarted):
            // not a return, and the stretch counted so far is no longer known.
            leftAtSteadyMs_.reset();
        }
        if (!absence && idleMs >= thresholdMs && !leftAtSteadyMs_)
            leftAtSteadyMs_ = steadyMs - idleMs;
        lastIdle_ = *idleSeconds;
    }
    lastSteadyMs_ = steadyMs;
    lastWall_ = wall;
    return absence;
}
