#pragma once

#include "core/data/fieldvalue.h"
#include "core/data/schema.h"
#include "core/types/userformats.h"

#include <QString>
#include <vector>

// The text of a cell in formats that hold only text. Dates follow the user's short date, times
// read "hh:mm", durations their hours and minutes ("25:30", never wrapped at a day), booleans
// "True"/"False". Runs once per cell of a million-row export, so date layouts are parsed once.
class CellFormatter {
public:
    enum class Money {
        Plain,  // "-1234.5" as "-1234.50": exact, for formats that a program reads back
        Display // the user's currency format, for formats that people read
    };

    explicit CellFormatter(const UserFormats& formats, Money money = Money::Plain);

    // Appends the text of a value shown in a column of that type.
    void append(QString& out, const FieldValue& value, FieldType type) const;
    QString text(const FieldValue& value, FieldType type) const;

    void appendDate(QString& out, TDateTime value) const;
    static void appendTime(QString& out, TDateTime value);
    static void appendDuration(QString& out, TDateTime value);
    static void appendPlainMoney(QString& out, Currency value);

    static QString trueText();
    static QString falseText();

private:
    struct Piece {
        enum Kind { Literal, Day, Day2, Month, Month2, Year2, Year4 } kind;
        QString literal;
    };

    UserFormats formats_; // a copy: the formats in force when the export started
    Money money_;
    QString true_ = trueText();
    QString false_ = falseText();
    std::vector<Piece> datePieces_; // empty: the layout needs the locale (names of days or months)
};
