#pragma once

#include "core/timer/timerrecovery.h"

#include <QString>
#include <optional>

class TdmData;

// At start-up, for each work period a previous run left open (the program ended without stopping
// its timer), asks whether to write it as a timesheet row ending at the last moment it was known
// to be timed, or to discard it. A damaged state file is set aside with a warning. Call after the
// data module is connected and before the timer page starts a period. A period the command line
// started without a window is left for the timer page to take over (CommandLinePeriod), and one
// whose stop already wrote its row is removed without a question.
void OfferTimerRecovery(TdmData& data, const QString& dataFolder);

// The period the command line started and still runs, for the timer page to take over; nothing
// when there is none or its file cannot be read (which OfferTimerRecovery has already told).
std::optional<TTimerRecoveryState> CommandLinePeriod(const QString& dataFolder);
