#pragma once

#include "core/data/fieldvalue.h"
#include "core/data/schema.h"
#include "core/types/userformats.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// How a stored value reads as text in each place that shows one. The places differ on purpose: a
// grid follows the user's formats, an export is read back by other programs, a report reads like
// prose. Every difference is one field of TextPolicy, and the policies stand side by side below.
namespace valuetext {

// What decides how a value reads.
enum class Reads {
    ColumnType,  // the column's type; the value is converted to it
    StoredValue, // the value's own kind; the column's type only tells dates, times and durations apart
};

// A time of day.
enum class TimeOfDay {
    LongTime,     // the user's long time format: "14:05:00"
    HoursMinutes, // "14:05", on the 24-hour clock whatever the user's format
};

// A duration (the tables' date-time fields hold lengths of time). Hours past a day are kept.
enum class Duration {
    LongTimeLayout,     // in the layout of the long time format, without AM/PM: "25:00:00"
    HoursMinutes,       // to the minute, hours as they come: "1:30", "-0:15"
    PaddedHoursMinutes, // to the minute, hours in two digits at least: "01:30", "-01:30"
};

// An amount of money.
enum class Money {
    CurrencyFormat, // the user's currency format: "$1,234.50"
    Plain,          // every stored decimal, at least two, nothing else: "-1234.50", "0.0002"
};

// A flag: true, false and an empty one.
struct Flags {
    const char* context; // translation context; nullptr: the words are shown as written
    const char* yes;
    const char* no;
    const char* none;
};

struct TextPolicy {
    Reads reads;
    TimeOfDay time;
    Duration duration;
    Money money;
    Flags flags;
};

// The words of flags, by purpose. The grid shows the words a flag value reads as everywhere in
// the program (FieldValue::asText), untranslated.
inline constexpr Flags kGridFlags{nullptr, "True", "False", ""};
// The timesheet list answers "Billable?": an empty flag is a no.
inline constexpr Flags kTimesheetGridFlags{"Lists", QT_TRANSLATE_NOOP("Lists", "Yes"),
                                           QT_TRANSLATE_NOOP("Lists", "No"),
                                           QT_TRANSLATE_NOOP("Lists", "No")};
inline constexpr Flags kReportFlags{"Reports", QT_TRANSLATE_NOOP("Reports", "Yes"),
                                    QT_TRANSLATE_NOOP("Reports", "No"), ""};
inline constexpr Flags kExportFlags{"Export", QT_TRANSLATE_NOOP("Export", "True"),
                                    QT_TRANSLATE_NOOP("Export", "False"), ""};

// The purposes side by side. Every purpose shows a date in the short date format, an integer in
// plain digits, text as stored, and nothing for an empty value unless its flags name a word.
//
// kGrid: a list page's grid, and what Copy to Clipboard copies from it.
// kTimesheetGrid: the timesheet list's grid.
// kReport: the fields and totals of a printed report.
// kExportData: exports that programs read back (delimited text, spreadsheets): amounts exact.
// kExportDocument: exports that people read (documents, web pages, laid-out text).
// clang-format off
//                                             reads               time of day              duration                      money                  flags
inline constexpr TextPolicy kGrid           {Reads::ColumnType,  TimeOfDay::LongTime,     Duration::LongTimeLayout,     Money::CurrencyFormat, kGridFlags};
inline constexpr TextPolicy kTimesheetGrid  {Reads::ColumnType,  TimeOfDay::LongTime,     Duration::LongTimeLayout,     Money::CurrencyFormat, kTimesheetGridFlags};
inline constexpr TextPolicy kReport         {Reads::ColumnType,  TimeOfDay::LongTime,     Duration::HoursMinutes,       Money::CurrencyFormat, kReportFlags};
inline constexpr TextPolicy kExportData     {Reads::StoredValue, TimeOfDay::HoursMinutes, Duration::PaddedHoursMinutes, Money::Plain,          kExportFlags};
inline constexpr TextPolicy kExportDocument {Reads::StoredValue, TimeOfDay::HoursMinutes, Duration::PaddedHoursMinutes, Money::CurrencyFormat, kExportFlags};
// clang-format on

// A block of grid texts as the clipboard takes it: cells separated by a tab, rows by CR LF, no
// line break after the last row; a cell holding a CR is enclosed in double quotes.
QString clipboardText(const QList<QStringList>& cells);

} // namespace valuetext

// The text of values for one purpose. Made once per grid, report or export and used for every
// cell: a million-row export runs through append(), so the words and the date layout are prepared
// here and nothing is allocated per value beyond what the user's formats need.
class ValueText {
public:
    ValueText(const UserFormats& formats, const valuetext::TextPolicy& policy);

    // Appends the text of a value shown in a column of that type.
    void append(QString& out, const FieldValue& value, FieldType type) const;
    QString text(const FieldValue& value, FieldType type) const;

    // The words of a true and a false flag.
    const QString& yesText() const { return yes_; }
    const QString& noText() const { return no_; }

    // An amount with every stored decimal, at least two: "-1234.50".
    static void appendPlainMoney(QString& out, Currency value);

private:
    void appendDate(QString& out, TDateTime value) const;
    void appendTime(QString& out, TDateTime value) const;
    void appendDuration(QString& out, TDateTime value) const;
    void appendMoney(QString& out, Currency value) const;

    struct Piece {
        enum Kind { Literal, Day, Day2, Month, Month2, Year2, Year4 } kind;
        QString literal;
    };

    UserFormats formats_; // a copy: the formats in force when the grid, report or export began
    valuetext::TextPolicy policy_;
    QString yes_, no_, none_;
    std::vector<Piece> datePieces_; // empty: the layout needs the locale (names of days or months)
};
