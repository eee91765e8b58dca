/*
 * Turns stored field values into text for one purpose, chosen by a TextPolicy. The ValueText
 * constructor translates the flag words once and, when the locale writes ASCII digits, splits the
 * short date format into numeric pieces, so append() can write most values digit by digit into the
 * caller's string. append() uses the policy to decide whether the column type or the value's own
 * kind picks the writer. It then hands dates, times, durations and money to private writers, which
 * either defer to UserFormats or use the stateless helpers in the anonymous namespace.
 */
#include "valuetext.h"

#include "core/types/datetimerange.h"

#include <cmath>

namespace {

// Merges the lambdas passed to std::visit in append() into one callable, with one operator() for
// each stored kind.
template <class... Ts> struct overloaded : Ts... { using Ts::operator()...; };

// Collects the digits least significant first, pads with zeros up to minDigits, then copies them
// out in reverse. The 24 places hold the 20 digits of the largest quint64. Value 7 with minDigits
// 2 gives "07", and zero still writes one digit because the loop body runs once.
void appendNumber(QString& out, quint64 value, int minDigits) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int pad = count; pad < minDigits; ++pad)
        out += QLatin1Char('0');
    while (count > 0)
        out += QLatin1Char(digits[--count]);
}

void appendInteger(QString& out, qint64 value) {
    if (value < 0)
        out += QLatin1Char('-');
    // The negation is done after the cast to unsigned, so the smallest qint64 comes out exact: its
    // magnitude, 9223372036854775808, does not fit in a signed value.
    appendNumber(out, value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value), 1);
}

QString flagWord(const char* context, const char* word) {
    // With no context the word is shown as written, as kGridFlags asks; otherwise it is translated
    // under that context.
    return context ? QCoreApplication::translate(context, word) : QString::fromLatin1(word);
}

// A duration in the layout of the long time format: hours past 24 are kept (25 hours read
// "25:00:00" with "HH:mm:ss"), and AM/PM marks, milliseconds and zones are left out.
QString elapsedText(TDateTime duration, const QString& format) {
    if (!datetime::isValid(duration))
        return datetime::invalidText();
    // Seconds are counted on the magnitude, so no part is ever negative, and hours are not wrapped
    // at 24: 1.5 days gives 129600 seconds and parts 36, 0, 0.
    const qint64 total = std::llround(std::fabs(duration) * 86400.0);
    const qint64 parts[] = {total / 3600, (total / 60) % 60, total % 60};
    QString result;
    qsizetype at = 0;
    while (at < format.size()) {
        const QChar c = format.at(at);
        qsizetype run = 1;
        // The format is read in runs of one repeated character, so "HH" is one two-digit hours
        // field and "h" is a one-digit one.
        while (at + run < format.size() && format.at(at + run) == c)
            ++run;
        // Lowered so that H and h both mean hours and M and m both mean minutes, since a duration
        // has no month.
        const char16_t letter = c.toLower().unicode();
        if (c == QLatin1Char('\'')) {
            // Text between single quotes is copied without its quotes, and an unclosed quote runs
            // to the end of the format.
            const qsizetype end = format.indexOf(QLatin1Char('\''), at + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            result += format.mid(at + 1, stop - at - 1);
            at = stop + 1;
            continue;
        }
        if (letter == u'h' || letter == u'm' || letter == u's') {
            const qint64 value = parts[letter == u'h' ? 0 : letter == u'm' ? 1 : 2];
            // rightJustified pads but never cuts, so 100 hours still read "100" under "HH".
            result += QString::number(value).rightJustified(run >= 2 ? 2 : 1, QLatin1Char('0'));
        } else if (letter == u'a' || letter == u'p' || letter == u'z' || letter == u't') {
            // AM/PM marks, milliseconds and zones have no meaning for a length of time.
        } else {
            result += format.mid(at, run);
        }
        at += run;
    }
    // Trimming removes the space left behind where an AM/PM mark was dropped, as in "h:mm:ss AP".
    result = result.trimmed();
    // A value that rounds to zero seconds gets no minus sign, so a tiny negative duration reads as
    // zero.
    return duration < 0 && total > 0 ? QLatin1Char('-') + result : result;
}

// A duration as hours and minutes, rounded to the minute: "1:30", "25:00", "-0:15".
QString hoursMinutesText(TDateTime days) {
    if (!datetime::isValid(days))
        return datetime::invalidText();
    // Rounded to the nearest minute; the sign is taken from the total and the hours from the
    // magnitude. 89.6 minutes rounds to 90 and reads "1:30", while -15 reads "-0:15".
    const qint64 totalMinutes = std::llround(days * 24.0 * 60.0);
    const qint64 magnitude = totalMinutes < 0 ? -totalMinutes : totalMinutes;
    return QStringLiteral("%1%2:%3")
        .arg(totalMinutes < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 60)
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

// A duration as hours and minutes, at least two digits each: "01:30", "100:00", "-01:30".
void appendPaddedHoursMinutes(QString& out, TDateTime value) {
    if (!datetime::isValid(value)) {
        out += datetime::invalidText();
        return;
    }
    // Durations are kept to the minute; rounding absorbs the binary fraction of a day.
    const double minutes = std::round(value * datetime::kMinutesPerDay);
    if (!std::isfinite(minutes))
        return;
    // Rounding a tiny negative value gives -0.0, which does not compare below zero, so it reads
    // "00:00" without a sign.
    if (minutes < 0)
        out += QLatin1Char('-');
    const quint64 magnitude = static_cast<quint64>(std::fabs(minutes));
    // Hours are padded to two digits but never cut, so 6000 minutes read "100:00".
    appendNumber(out, magnitude / 60, 2);
    out += QLatin1Char(':');
    appendNumber(out, magnitude % 60, 2);
}

} // namespace

namespace valuetext {

QString clipboardText(const QList<QStringList>& cells) {
    QStringList lines;
    lines.reserve(cells.size());
    for (const QStringList& row : cells) {
        QStringList quoted;
        quoted.reserve(row.size());
        for (const QString& cell : row)
            quoted << (cell.contains(QLatin1Char('\r')) ? QLatin1Char('"') + cell + QLatin1Char('"') : cell);
        lines << quoted.join(QLatin1Char('\t'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace valuetext

// The flag words are translated once here rather than per cell; an empty none word stays an empty
// string and is never looked up.
ValueText::ValueText(const UserFormats& formats, const valuetext::TextPolicy& policy)
    : formats_(formats), policy_(policy), yes_(flagWord(policy.flags.context, policy.flags.yes)),
      no_(flagWord(policy.flags.context, policy.flags.no)),
      none_(*policy.flags.none ? flagWord(policy.flags.context, policy.flags.none) : QString()) {
    // Numeric day, month and year pieces are written here; anything else is left to the locale.
    if (formats.locale.zeroDigit() != QLatin1Char('0'))
        return;
    // The locale check above runs first. For "dd/MM/yyyy" the pieces are Day2, Literal "/",
    // Month2, Literal "/", Year4, which let appendDate write the numbers itself.
    const QString& layout = formats.shortDate;
    std::vector<Piece> pieces;
    for (qsizetype at = 0; at < layout.size();) {
        const QChar c = layout.at(at);
        qsizetype run = 1;
        while (at + run < layout.size() && layout.at(at + run) == c)
            ++run;
        // Any other run of a letter, such as "ddd", "MMMM" or "yyy", or any quote returns before
        // datePieces_ is set. The list then stays empty and every date goes to the locale.
        if (c == QLatin1Char('d') && run <= 2)
            pieces.push_back({run == 1 ? Piece::Day : Piece::Day2, {}});
        else if (c == QLatin1Char('M') && run <= 2)
            pieces.push_back({run == 1 ? Piece::Month : Piece::Month2, {}});
        else if (c == QLatin1Char('y') && (run == 2 || run == 4))
            pieces.push_back({run == 2 ? Piece::Year2 : Piece::Year4, {}});
        else if (c.isLetter() || c == QLatin1Char('\''))
            return; // names, quoting or other letters: the locale formats it
        else
            pieces.push_back({Piece::Literal, layout.mid(at, run)});
        at += run;
    }
    // Assigned only after the whole layout has been read, so no partial list is ever kept.
    datePieces_ = std::move(pieces);
}

void ValueText::appendDate(QString& out, TDateTime value) const {
    const QDate date = datetime::toDate(value);
    // Invalid dates and years outside 1 to 9999 also go to formats_.formatDate, so the pieces only
    // ever write a positive year of at most four digits.
    if (datePieces_.empty() || !date.isValid() || date.year() < 1 || date.year() > 9999) {
        out += formats_.formatDate(value);
        return;
    }
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    for (const Piece& piece : datePieces_) {
        switch (piece.kind) {
        case Piece::Literal:
            out += piece.literal;
            break;
        case Piece::Day:
        case Piece::Day2:
            appendNumber(out, static_cast<quint64>(day), piece.kind == Piece::Day2 ? 2 : 1);
            break;
        case Piece::Month:
        case Piece::Month2:
            appendNumber(out, static_cast<quint64>(month), piece.kind == Piece::Month2 ? 2 : 1);
            break;
        case Piece::Year2:
            // The year modulo 100, padded: year 2007 gives "07".
            appendNumber(out, static_cast<quint64>(year % 100), 2);
            break;
        case Piece::Year4:
            // Padded to four digits, so year 7 gives "0007".
            appendNumber(out, static_cast<quint64>(year), 4);
            break;
        }
    }
}

void ValueText::appendTime(QString& out, TDateTime value) const {
    switch (policy_.time) {
    case valuetext::TimeOfDay::LongTime:
        out += formats_.formatTime(value);
        return;
    case valuetext::TimeOfDay::HoursMinutes:
        break;
    }
    if (!datetime::isValid(value)) {
        out += datetime::invalidText();
        return;
    }
    // Integer division drops seconds and milliseconds instead of rounding, so 14:05:59 reads
    // "14:05".
    const qint64 minutes = datetime::timeOfDayMs(value) / 60000;
    appendNumber(out, static_cast<quint64>(minutes / 60), 2);
    out += QLatin1Char(':');
    appendNumber(out, static_cast<quint64>(minutes % 60), 2);
}

void ValueText::appendDuration(QString& out, TDateTime value) const {
    switch (policy_.duration) {
    case valuetext::Duration::LongTimeLayout:
        out += elapsedText(value, formats_.longTime);
        return;
    case valuetext::Duration::HoursMinutes:
        out += hoursMinutesText(value);
        return;
    case valuetext::Duration::PaddedHoursMinutes:
        appendPaddedHoursMinutes(out, value);
        return;
    }
}

void ValueText::appendMoney(QString& out, Currency value) const {
    switch (policy_.money) {
    case valuetext::Money::CurrencyFormat:
        out += formats_.formatCurrency(value);
        return;
    case valuetext::Money::Plain:
        appendPlainMoney(out, value);
        return;
    }
}

void ValueText::appendPlainMoney(QString& out, Currency value) {
    // Works on the raw scaled integer, split by Currency::kScale into whole and fractional parts,
    // so no floating point enters the text.
    const qint64 raw = value.raw();
    const quint64 magnitude = raw < 0 ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
    const quint64 scale = static_cast<quint64>(Currency::kScale);
    if (raw < 0)
        out += QLatin1Char('-');
    appendNumber(out, magnitude / scale, 1);
    out += QLatin1Char('.');
    // Two decimals at least, all four when the amount has them: nothing is rounded away.
    quint64 fraction = magnitude % scale;
    int digits = 4;
    // Trailing zeros of the fraction are cut while more than two digits remain. A four-place
    // fraction of 5000 becomes 50 and reads ".50", while 2 keeps all four places and reads
    // ".0002".
    while (digits > 2 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    appendNumber(out, fraction, digits);
}

void ValueText::append(QString& out, const FieldValue& value, FieldType type) const {
    // An empty value writes nothing, except in a flag column. There it writes none_, which is
    // empty unless the policy names a word, as the timesheet grid's "No" does.
    if (value.isEmpty()) {
        if (type == FieldType::Boolean)
            out += none_;
        return;
    }
    // Here the value's stored kind picks the writer and nothing is converted. The column type is
    // used only for a stored date-time, to choose between time of day, duration and date.
    if (policy_.reads == valuetext::Reads::StoredValue) {
        std::visit(overloaded{
                       [](const FieldValue::Unassigned&) {},
                       [](const FieldValue::Null&) {},
                       [&](const QString& v) { out += v; },
                       [&](qint64 v) { appendInteger(out, v); },
                       [&](const Currency& v) { appendMoney(out, v); },
                       [&](const FieldValue::DateTime& v) {
                           if (type == FieldType::Time)
                               appendTime(out, v.value);
                           else if (type == FieldType::DateTime)
                               appendDuration(out, v.value);
                           else
                               appendDate(out, v.value);
                       },
                       [&](bool v) { out += v ? yes_ : no_; },
                   },
                   value.storage());
        return;
    }
    // Here the value is converted by the accessor for the column's type before it is written,
    // whatever kind it was stored as.
    switch (type) {
    case FieldType::Date:
        appendDate(out, value.asDateTime());
        return;
    case FieldType::Time:
        appendTime(out, value.asDateTime());
        return;
    case FieldType::DateTime:
        appendDuration(out, value.asDateTime());
        return;
    case FieldType::Currency:
        appendMoney(out, value.asCurrency());
        return;
    case FieldType::Boolean:
        out += value.asBoolean() ? yes_ : no_;
        return;
    case FieldType::Integer:
        appendInteger(out, value.asInteger());
        return;
    case FieldType::String:
    case FieldType::Memo:
        break;
    }
    // String and Memo columns, after the break above, take the value's own text.
    out += value.asText();
}

// Convenience for a single value; bulk callers reuse one string through append.
QString ValueText::text(const FieldValue& value, FieldType type) const {
    QString out;
    append(out, value, type);
    return out;
}
