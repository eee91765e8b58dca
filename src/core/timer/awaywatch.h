#pragma once

#include "core/timer/awayrules.h"

#include <QtGlobal>
#include <optional>

// Watches a running period for the user's absences, poll by poll. Each poll gives the wall clock,
// a clock that only moves forward and counts a suspended machine's sleep (so a clock set by hand
// neither makes nor hides an absence), and the idle source's answer. It reports an absence once
// the user is back: from the idle source (idle for at least the threshold, then input again), or
// from a gap between two polls of more than two poll intervals (the machine slept, or the program
// was stopped), whatever the source says.
class AwayWatch {
public:
    static constexpr int kPollSeconds = 30;

    // Forgets what was seen: at a start, a resume, and after an answer.
    void restart(TDateTime wall, qint64 steadyMs);

    // One poll; an absence when the user was away at least thresholdMinutes and is back now.
    std::optional<away::Absence> poll(TDateTime wall, qint64 steadyMs, std::optional<double> idleSeconds,
                                      int thresholdMinutes);

private:
    // The wall-clock moment of a steady-clock reading, seen from now.
    static TDateTime wallAt(qint64 steadyMs, TDateTime wall, qint64 nowSteadyMs);

    bool started_ = false;
    qint64 lastSteadyMs_ = 0;
    TDateTime lastWall_ = 0;
    std::optional<double> lastIdle_;
    // While idle past the threshold: the steady-clock moment the user left.
    std::optional<qint64> leftAtSteadyMs_;
};
