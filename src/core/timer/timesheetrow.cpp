/*
 * Turns a finished work period into a timesheet row: NotesWithCrLf stores the notes with CR LF
 * line breaks, FillTimesheet copies the period's times, amount, terms and key into the row's
 * fields, and WriteTimesheet fills the row and then inserts it.
 */
#include "timesheetrow.h"

#include "core/data/businessobject.h"
#include "core/data/datamodule.h"
#include "core/types/guid.h"

// Order matters: CR LF pairs become LF first, so the pair does not turn into two breaks, then each
// lone CR does, then every LF becomes CR LF. For example, "a\r\nb\rc" becomes "a\nb\nc" and then
// "a\r\nb\r\nc".
QString NotesWithCrLf(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return lines;
}

void FillTimesheet(TTimesheet& sheet, const TWorkPeriod& period, Currency rate, bool billable,
                   const QString& notes, const QString& key) {
    // An empty key gets a fresh GUID key, so each stop appends a row of its own. A key chosen in
    // advance lets the row be found again later.
    sheet.TS_PK->Value = FieldValue::text(key.isEmpty() ? NewGuidKey() : key);
    // The date fields and the time fields each receive the full date-time; storage keeps its part.
    sheet.TS_StartDate->Value = FieldValue::dateTime(period.StartDateTime);
    sheet.TS_StartTime->Value = FieldValue::dateTime(period.StartDateTime);
    sheet.TS_EndDate->Value = FieldValue::dateTime(period.EndDateTime);
    sheet.TS_EndTime->Value = FieldValue::dateTime(period.EndDateTime);
    sheet.TS_TotalDuration->Value = FieldValue::dateTime(period.TotalDuration);
    sheet.TS_TotalPause->Value = FieldValue::dateTime(period.TotalPause);
    sheet.TS_TotalInterrupt->Value = FieldValue::dateTime(period.TotalInterrupt);
    sheet.TS_Rate->Value = FieldValue::currency(rate);
    sheet.TS_Billable->Value = FieldValue::boolean(billable);
    sheet.TS_TotalAmount->Value = FieldValue::currency(period.TotalAmount);
    // Empty notes are stored as null, not as empty text.
    sheet.TS_Notes->Value = notes.isEmpty() ? FieldValue::null() : FieldValue::text(NotesWithCrLf(notes));
}

void WriteTimesheet(TdmData& data, TTimesheet& sheet, const TWorkPeriod& period, Currency rate, bool billable,
                    const QString& notes, const QString& key) {
    FillTimesheet(sheet, period, rate, billable, notes, key);
    sheet.Insert(data);
}
