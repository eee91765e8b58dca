#pragma once

#include "core/timer/timercommand.h"

class TdmData;

// The data folder's timer carried out on its files while no program runs on the folder (the
// caller holds the folder's lock): the period lives in the main timer page's recovery file, marked
// as started without a window, and each command takes it over with the timer's own rules, so a
// stop writes the same priced row the timer page writes. The program, when it starts, takes such a
// period over as its running one.
namespace headlesstimer {

// Where the folder's timer stands. A stop that was cut short after its row was written is
// finished here first (its file removed), so the period is never shown running nor written twice.
TimerStatus status(TdmData& data, const QString& dataFolder, TDateTime now);

// Carries out the request at now (minute-truncated by the caller). Errors from the files and
// tables come back as a reply, not as exceptions.
TimerReply carryOut(TdmData& data, const QString& dataFolder, const TimerRequest& request, TDateTime now);

} // namespace headlesstimer
