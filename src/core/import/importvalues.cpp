/*
 * Turns text cells into dates and times, durations, money amounts and yes/no flags. readStamp
 * tries an ISO form, then a numeric date in the chosen day/month order, then a time alone, then
 * the user's own date formats. StampReader caches the stamps it reads, except those that went
 * through the local clock. decidedDateOrder and hasNumericDates scan the columns mapped to dates
 * and times to help choose a day order, and userDateOrder reads one from the user's short date
 * format.
 */
#include "core/import/importvalues.h"

#include "core/types/datetime.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Captures 1–3 hold year, month and day (hyphens optional), 4–6 the time (colons optional), and 7
// a Z or ±hh[:]mm offset. Fractions of a second are matched but dropped.
const QRegularExpression& isoForm() {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})(?:[T "
                       "]+(\\d{1,2}):?(\\d{2})(?::?(\\d{2})(?:[.,]\\d+)?)?\\s*(Z|[+-]\\d{2}:?\\d{2})?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return form;
}

// Matches two numbers of one or two digits and a year of two or four, separated by '.', '/' or
// '-'. Capture 4 keeps any text after a space or T for parseTime.
const QRegularExpression& numericDateForm() {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{2}|\\d{4})(?:[ T]+(.*))?$"));
    return form;
}

const QRegularExpression& timeForm() {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?\\s*([AaPp]\\.?[Mm]\\.?)?$"));
    return form;
}

// In 12-hour form, hour % 12 plus 12 for pm maps 12 am to 0, 12 pm to 12 and 3 pm to 15. Without a
// marker the hour must pass QTime's 0–23 check.
std::optional<QTime> parseTime(const QString& text) {
    const QRegularExpressionMatch match = timeForm().match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    int hour = match.capturedView(1).toInt();
    if (const QStringView half = match.capturedView(4); !half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half.startsWith(QLatin1Char('p'), Qt::CaseInsensitive) ? 12 : 0);
    }
    const QTime time(hour, match.capturedView(2).toInt(), match.capturedView(3).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// Only two- and four-digit years reach this point: "07" gives 2007.
int fullYear(const QString& text) {
    const int year = text.toInt();
    // Two-digit years are this century's, as the user's formats read them.
    return text.size() == 2 ? 2000 + year : year;
}

// As parseStamp; tells whether the text went through the local clock's conversions.
std::optional<Stamp> readStamp(const QString& rawText, DateOrder order, const UserFormats& formats,
                               bool& throughLocalClock) {
    // Set only for ISO texts with a zone and for the user-format path, where stamps come from a
    // conversion.
    throughLocalClock = false;
    const QString text = rawText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (const QRegularExpressionMatch iso = isoForm().match(text); iso.hasMatch()) {
        const QDate date(iso.capturedView(1).toInt(), iso.capturedView(2).toInt(),
                         iso.capturedView(3).toInt());
        if (!date.isValid())
            return std::nullopt;
        if (iso.capturedView(4).isEmpty())
            return Stamp{date, QTime()};
        const QTime time(iso.capturedView(4).toInt(), iso.capturedView(5).toInt(),
                         iso.capturedView(6).toInt());
        if (!time.isValid())
            return std::nullopt;
        const QString zone = iso.captured(7);
        if (zone.isEmpty())
            return Stamp{date, time};
        // Example: "+05:30" becomes "+0530", giving (5·60 + 30)·60 = 19800 s; a leading '-'
        // negates it. The result is converted to this machine's local date and time.
        throughLocalClock = true;
        int offsetSeconds = 0;
        if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) != 0) {
            const QString digits = QString(zone).remove(QLatin1Char(':'));
            offsetSeconds = (digits.mid(1, 2).toInt() * 60 + digits.mid(3, 2).toInt()) * 60;
            if (digits.startsWith(QLatin1Char('-')))
                offsetSeconds = -offsetSeconds;
        }
        const QDateTime local = QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds).toLocalTime();
        return Stamp{local.date(), local.time()};
    }
    if (const QRegularExpressionMatch numeric = numericDateForm().match(text); numeric.hasMatch()) {
        // After the swap, first is always the day and second the month.
        int first = numeric.capturedView(1).toInt(), second = numeric.capturedView(2).toInt();
        if (order == DateOrder::MonthFirst)
            std::swap(first, second);
        const QDate date(fullYear(numeric.captured(3)), second, first);
        if (!date.isValid())
            return std::nullopt;
        const QString rest = numeric.captured(4).trimmed();
        // A date alone carries an invalid time. If the text after a date is not a time, the whole
        // text is refused.
        if (rest.isEmpty())
            return Stamp{date, QTime()};
        const std::optional<QTime> time = parseTime(rest);
        if (!time)
            return std::nullopt;
        return Stamp{date, *time};
    }
    if (const std::optional<QTime> time = parseTime(text))
        return Stamp{QDate(), *time};
    // Dates in the user's own formats that are not numeric (month names).
    throughLocalClock = true;
    if (const std::optional<TDateTime> value = formats.parseDateTime(text)) {
        const QDateTime both = datetime::toQDateTime(*value);
        // Values under one day, which carry no date, are refused. A midnight value is taken as a
        // date alone.
        if (*value >= 1.0)
            return Stamp{both.date(), datetime::isMidnight(*value) ? QTime() : both.time()};
    }
    return std::nullopt;
}

} // namespace

std::optional<Stamp> parseStamp(const QString& text, DateOrder order, const UserFormats& formats) {
    bool throughLocalClock = false;
    return readStamp(text, order, formats, throughLocalClock);
}

StampReader::StampReader(DateOrder order, const UserFormats& formats) : order_(order), formats_(formats) {}

// The cache is keyed by the raw text and also remembers texts that could not be read.
std::optional<Stamp> StampReader::read(const QString& text) {
    if (const auto found = known_.constFind(text); found != known_.cend())
        return *found;
    bool throughLocalClock = false;
    const std::optional<Stamp> stamp = readStamp(text, order_, formats_, throughLocalClock);
    // The C library resolves a local time of a repeated hour by the conversion before it, so
    // texts read through the local clock are read again, in the order of the rows, as before.
    if (throughLocalClock)
        return stamp;
    // Once full, the cache is emptied entirely instead of evicting single entries.
    if (known_.size() >= kRemembered)
        known_.clear();
    known_.insert(text, stamp);
    return stamp;
}

// Examples: "1:30" gives 5400 s, "30:00" gives 108000 s and "1:75" is refused. Bare numbers: "1,5"
// hours or "90" minutes both give 5400 s. Anything above 1e12 s is refused.
std::optional<qint64> parseDurationSeconds(const QString& rawText, DurationNumbers numbers) {
    const QString text = rawText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression clock(QStringLiteral("^(\\d+):(\\d{1,2})(?::(\\d{1,2}))?$"));
    if (const QRegularExpressionMatch match = clock.match(text); match.hasMatch()) {
        const qint64 minutes = match.capturedView(2).toLongLong(),
                     seconds = match.capturedView(3).toLongLong();
        if (minutes >= 60 || seconds >= 60)
            return std::nullopt;
        return match.capturedView(1).toLongLong() * 3600 + minutes * 60 + seconds;
    }
    static const QRegularExpression number(QStringLiteral("^\\d+(?:[.,]\\d+)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    const double value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    const double seconds = value * (numbers == DurationNumbers::Hours ? 3600.0 : 60.0);
    if (!std::isfinite(seconds) || seconds > 1e12)
        return std::nullopt;
    return std::llround(seconds);
}

std::optional<Currency> parseMoney(const QString& rawText) {
    QString digits;
    for (const QChar c : rawText)
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('-'))
            digits += c;
    if (digits.isEmpty())
        return std::nullopt;
    // The last mark is the decimal mark when both appear; a lone comma is one only before one or
    // two digits at the end ("12,5", "12,50"), else it separates thousands ("1,234").
    const qsizetype dot = digits.lastIndexOf(QLatin1Char('.')), comma = digits.lastIndexOf(QLatin1Char(','));
    QChar decimal = QLatin1Char('.');
    if (comma > dot && (dot >= 0 || digits.size() - comma - 1 <= 2))
        decimal = QLatin1Char(',');
    QString plain;
    for (const QChar c : digits)
        if (c == decimal)
            plain += QLatin1Char('.');
        else if (c.isDigit() || c == QLatin1Char('-'))
            plain += c;
    bool ok = false;
    const long double value = static_cast<long double>(plain.toDouble(&ok));
    if (!ok || std::fabs(static_cast<double>(value)) > 1e13)
        return std::nullopt;
    return Currency::fromRaw(static_cast<qint64>(std::nearbyint(value * 10000.0L)));
}

// Matched after trimming and lowercasing. Any other text gives nothing, which the caller treats as
// unreadable.
std::optional<bool> parseFlag(const QString& rawText) {
    const QString text = rawText.trimmed().toLower();
    static const QStringList yes{QStringLiteral("yes"), QStringLiteral("true"),     QStringLiteral("1"),
                                 QStringLiteral("y"),   QStringLiteral("billable"), QStringLiteral("x")};
    static const QStringList no{
        QStringLiteral("no"), QStringLiteral("false"),        QStringLiteral("0"),
        QStringLiteral("n"),  QStringLiteral("non-billable"), QStringLiteral("not billable")};
    if (yes.contains(text))
        return true;
    if (no.contains(text))
        return false;
    return std::nullopt;
}

namespace {

// Visits the cells of columns mapped to Date, EndDate, Start or End, column by column and row by
// row. The whole walk stops as soon as visit returns false.
template <typename Visit>
void forEachDateCell(const SourceTable& table, const std::vector<ImportField>& mapping, Visit visit) {
    for (std::size_t column = 0; column < mapping.size(); ++column) {
        const ImportField field = mapping[column];
        if (field != ImportField::Date && field != ImportField::EndDate && field != ImportField::Start &&
            field != ImportField::End)
            continue;
        for (const SourceRow& row : table.rows)
            if (static_cast<qsizetype>(column) < row.cells.size())
                if (!visit(row.cells.at(static_cast<qsizetype>(column))))
                    return;
    }
}

} // namespace

// The first numeric cell whose first number exceeds 12 decides DayFirst, and one whose second
// number does decides MonthFirst. Cells with both numbers at 12 or below decide nothing, and if
// none decides the result is empty.
std::optional<DateOrder> decidedDateOrder(const SourceTable& table, const std::vector<ImportField>& mapping) {
    std::optional<DateOrder> decided;
    forEachDateCell(table, mapping, [&decided](const QString& cell) {
        const QRegularExpressionMatch match = numericDateForm().match(cell.trimmed());
        if (!match.hasMatch())
            return true;
        if (match.capturedView(1).toInt() > 12)
            decided = DateOrder::DayFirst;
        else if (match.capturedView(2).toInt() > 12)
            decided = DateOrder::MonthFirst;
        return !decided.has_value();
    });
    return decided;
}

// Stops at the first cell of the numeric day/month/year form.
bool hasNumericDates(const SourceTable& table, const std::vector<ImportField>& mapping) {
    bool found = false;
    forEachDateCell(table, mapping, [&found](const QString& cell) {
        found = numericDateForm().match(cell.trimmed()).hasMatch();
        return !found;
    });
    return found;
}

// "M/d/yyyy" gives MonthFirst and "dd.MM.yyyy" gives DayFirst. A format without 'M' also gives
// DayFirst.
DateOrder userDateOrder(const UserFormats& formats) {
    const qsizetype day = formats.shortDate.indexOf(QLatin1Char('d')),
                    month = formats.shortDate.indexOf(QLatin1Char('M'));
    return month >= 0 && day > month ? DateOrder::MonthFirst : DateOrder::DayFirst;
}
