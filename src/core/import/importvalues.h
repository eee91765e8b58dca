#pragma once

#include "core/import/importsource.h"
#include "core/types/currency.h"
#include "core/types/userformats.h"

#include <QDate>
#include <QHash>
#include <QTime>
#include <optional>

// The values of other programs' cells: dates and times in ISO form, in the user's formats or
// numeric either way round, durations as h:mm:ss or as a number of hours or minutes, amounts and
// flags in the usual spellings.

// Which way round a numeric date such as 03/04/2024 reads.
enum class DateOrder { DayFirst, MonthFirst };

// A date, a time of day, or both. A time given with a zone (UTC "Z" or an offset) is turned
// into the local time of this computer.
struct Stamp {
    QDate date; // invalid when the text held a time alone
    QTime time; // invalid when the text held a date alone
};

std::optional<Stamp> parseStamp(const QString& text, DateOrder order, const UserFormats& formats);

// parseStamp over the cells of a file, whose dates and times repeat row after row: each text is
// parsed once (parsing dominated the import's preview). The memory is bounded for files whose
// every time differs.
class StampReader {
public:
    StampReader(DateOrder order, const UserFormats& formats);
    std::optional<Stamp> read(const QString& text);

private:
    static constexpr qsizetype kRemembered = 1 << 16;
    DateOrder order_;
    const UserFormats& formats_;
    QHash<QString, std::optional<Stamp>> known_;
};

// A length of time in whole seconds; negative lengths are refused.
std::optional<qint64> parseDurationSeconds(const QString& text, DurationNumbers numbers);

// An amount: digits with "." or "," as the decimal mark, thousands marks and a currency sign
// allowed, rounded to ten-thousandths.
std::optional<Currency> parseMoney(const QString& text);

// Yes/no, true/false, 1/0, billable/non-billable, in any case; nothing for an empty or other text.
std::optional<bool> parseFlag(const QString& text);

// Whether the numeric dates of the mapped date columns decide their order: a first number over 12
// means day first, a second one month first. Nothing when no cell decides (all could be either).
std::optional<DateOrder> decidedDateOrder(const SourceTable& table, const std::vector<ImportField>& mapping);

// Whether the mapped date columns hold numeric dates at all (so the order matters).
bool hasNumericDates(const SourceTable& table, const std::vector<ImportField>& mapping);

// The order the user's short date format writes.
DateOrder userDateOrder(const UserFormats& formats);
