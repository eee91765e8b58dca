#pragma once

#include "core/types/datetime.h"

#include <QString>

// The few places where values become SQL text. Everything else binds parameters.
namespace sql {

// A string literal: enclosed in single quotes, each single quote inside doubled.
QString quotedLiteral(const QString& value);
// An identifier in double quotes, each double quote inside doubled.
QString quotedIdentifier(const QString& name);

// How date and time columns store their values.
QString dateText(TDateTime value); // "YYYY-MM-DD"
QString timeText(TDateTime value); // "HH:MM:SS"
// Reads what dateText/timeText write; false when the text is neither.
bool parseDateText(const QString& text, TDateTime& value);
bool parseTimeText(const QString& text, TDateTime& value);

// The text to compare a date column with so that the stored date counts as midnight of its day:
// the date alone at midnight, else the date and the time ("YYYY-MM-DD HH:MM:SS"), which sorts
// after the bare date of the same day.
QString comparableDateTime(TDateTime value);

} // namespace sql
