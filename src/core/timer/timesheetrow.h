#pragma once

#include "core/timer/workperiod.h"

#include <QString>

class TdmData;
class TTimesheet;

// Notes as they are stored: lines separated by CR LF, nothing added at the end.
QString NotesWithCrLf(const QString& text);

// Fills the timesheet object with a finished work period under a new key, so that every stop appends
// a row of its own (or under the given key, chosen in advance). TS_CL and TS_PR are left as the
// caller set them; TS_IN is never set.
void FillTimesheet(TTimesheet& sheet, const TWorkPeriod& period, Currency rate, bool billable,
                   const QString& notes, const QString& key = QString());

// FillTimesheet, then appends the row. Engine errors are thrown.
void WriteTimesheet(TdmData& data, TTimesheet& sheet, const TWorkPeriod& period, Currency rate, bool billable,
                    const QString& notes, const QString& key = QString());
