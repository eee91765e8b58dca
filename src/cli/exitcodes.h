#pragma once

#include "core/timer/timercommand.h"

// The command's exit codes; the timer's outcomes use the same numbers.
namespace exitcode {
constexpr int kDone = static_cast<int>(TimerOutcome::Done);
constexpr int kUsage = static_cast<int>(TimerOutcome::Usage);
constexpr int kNotFound = static_cast<int>(TimerOutcome::NotFound);
constexpr int kNotNow = static_cast<int>(TimerOutcome::NotNow);
constexpr int kUnavailable = static_cast<int>(TimerOutcome::Unavailable);
constexpr int kFailed = static_cast<int>(TimerOutcome::Failed);
} // namespace exitcode
