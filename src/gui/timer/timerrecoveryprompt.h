#pragma once

#include <QString>

class TdmData;

// At start-up, for each work period a previous run left open (the program ended without stopping
// its timer), asks whether to write it as a timesheet row ending at the last moment it was known
// to be timed, or to discard it. A damaged state file is set aside with a warning. Call after the
// data module is connected and before the timer page starts a period.
void OfferTimerRecovery(TdmData& data, const QString& dataFolder);
