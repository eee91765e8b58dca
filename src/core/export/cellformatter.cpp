/*
 * Turns field values into cell text for export formats that hold only text. The constructor parses
 * the user's short-date layout into pieces once, but only when the layout uses numeric day, month
 * and year alone and the locale writes ASCII digits. appendDate walks those pieces, or falls back
 * to the formats' own formatDate. append dispatches on the value's stored alternative, and for
 * date-time values also on the column type. appendNumber writes digits directly, without the
 * locale, so numbers carry no group separators.
 */
#include "cellformatter.h"

#include "core/types/datetimerange.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// The usual helper that merges several lambdas into one visitor for std::visit.
template <class... Ts> struct overloaded : Ts... { using Ts::operator()...; };

// Collects digits lowest first into the buffer, then writes them in reverse after any leading
// zeros; 24 places hold the 20 digits of the largest quint64. The do-while writes one digit even
// for zero: 7 with minDigits 2 gives "07", 0 gives "0", and 2024 with minDigits 2 gives "2024",
// since padding never truncates.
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

} // namespace

CellFormatter::CellFormatter(const UserFormats& formats, Money money) : formats_(formats), money_(money) {
    // Numeric day, month and year pieces are written here; anything else is left to the locale.
    if (formats.locale.zeroDigit() != QLatin1Char('0'))
        return;
    const QString& layout = formats.shortDate;
    std::vector<Piece> pieces;
    // Splits the layout into runs of one repeated character. For example, "dd.MM.yyyy" becomes
    // Day2, ".", Month2, ".", Year4, while "d MMM yyyy" stops at the run "MMM" and leaves the
    // pieces empty.
    for (qsizetype at = 0; at < layout.size();) {
        const QChar c = layout.at(at);
        qsizetype run = 1;
        while (at + run < layout.size() && layout.at(at + run) == c)
            ++run;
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
    // Assigned only when the whole layout was parsed, so an early return never leaves a partial
    // piece list.
    datePieces_ = std::move(pieces);
}

void CellFormatter::appendDate(QString& out, TDateTime value) const {
    const QDate date = datetime::toDate(value);
    // Year4 writes no sign and only pads, so years outside 1 to 9999 go to the locale, as do
    // invalid dates.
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
            // Only the last two digits are kept: 2005 gives "05".
            appendNumber(out, static_cast<quint64>(year % 100), 2);
            break;
        case Piece::Year4:
            appendNumber(out, static_cast<quint64>(year), 4);
            break;
        }
    }
}

// Minutes are truncated, not rounded: 13:45:59 gives 825 minutes and so "13:45".
void CellFormatter::appendTime(QString& out, TDateTime value) {
    if (!datetime::isValid(value)) {
        out += datetime::invalidText();
        return;
    }
    const qint64 minutes = datetime::timeOfDayMs(value) / 60000;
    appendNumber(out, static_cast<quint64>(minutes / 60), 2);
    out += QLatin1Char(':');
    appendNumber(out, static_cast<quint64>(minutes % 60), 2);
}

// The value counts days, and hours are not wrapped at 24. For example, 1.0625 days is 1530
// minutes, giving "25:30", and -0.5 gives "-12:00".
void CellFormatter::appendDuration(QString& out, TDateTime value) {
    if (!datetime::isValid(value)) {
        out += datetime::invalidText();
        return;
    }
    // Durations are kept to the minute; rounding absorbs the binary fraction of a day.
    const double minutes = std::round(value * datetime::kMinutesPerDay);
    // A product that is not finite adds no text at all.
    if (!std::isfinite(minutes))
        return;
    if (minutes < 0)
        out += QLatin1Char('-');
    const quint64 magnitude = static_cast<quint64>(std::fabs(minutes));
    appendNumber(out, magnitude / 60, 2);
    out += QLatin1Char(':');
    appendNumber(out, magnitude % 60, 2);
}

// The raw value is the amount times Currency::kScale, split into a whole part and a fraction
// written as four digits trimmed to no fewer than two.
void CellFormatter::appendPlainMoney(QString& out, Currency value) {
    const qint64 raw = value.raw();
    // Negating through unsigned arithmetic also gives the magnitude of the most negative qint64,
    // which signed negation would overflow.
    const quint64 magnitude = raw < 0 ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
    const quint64 scale = static_cast<quint64>(Currency::kScale);
    if (raw < 0)
        out += QLatin1Char('-');
    appendNumber(out, magnitude / scale, 1);
    out += QLatin1Char('.');
    // Two decimals at least, all four when the amount has them: nothing is rounded away.
    quint64 fraction = magnitude % scale;
    int digits = 4;
    // Drops trailing zeros while more than two digits remain: a fraction of 5000 gives "50", 1230
    // gives "123", and 0 gives "00".
    while (digits > 2 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    appendNumber(out, fraction, digits);
}

QString CellFormatter::trueText() {
    return QCoreApplication::translate("Export", "True");
}
QString CellFormatter::falseText() {
    return QCoreApplication::translate("Export", "False");
}

// Unassigned and Null add nothing, strings go in unchanged, integers go through appendNumber, and
// booleans use the texts translated once at construction.
void CellFormatter::append(QString& out, const FieldValue& value, FieldType type) const {
    std::visit(overloaded{
                   [](const FieldValue::Unassigned&) {},
                   [](const FieldValue::Null&) {},
                   [&](const QString& v) { out += v; },
                   [&](qint64 v) {
                       if (v < 0)
                           out += QLatin1Char('-');
                       appendNumber(out, v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v), 1);
                   },
                   [&](const Currency& v) {
                       if (money_ == Money::Display)
                           out += formats_.formatCurrency(v);
                       else
                           appendPlainMoney(out, v);
                   },
                   [&](const FieldValue::DateTime& v) {
                       // The column type, not the value, decides the reading: a DateTime column is
                       // written as a duration, and any type other than Time or DateTime is
                       // written as a date.
                       if (type == FieldType::Time)
                           appendTime(out, v.value);
                       else if (type == FieldType::DateTime)
                           appendDuration(out, v.value);
                       else
                           appendDate(out, v.value);
                   },
                   [&](bool v) { out += v ? true_ : false_; },
               },
               value.storage());
}

// The same text as append, in a fresh string.
QString CellFormatter::text(const FieldValue& value, FieldType type) const {
    QString out;
    append(out, value, type);
    return out;
}
