#pragma once

#include "core/data/fieldvalue.h"
#include "core/data/schema.h"
#include "core/types/userformats.h"

#include <QString>

// The text a report prints for a stored value: dates in the short date format, times in the long
// time format, money in the currency format, flags as Yes or No. Date-time fields of the tables
// hold durations, so they print as hours and minutes, whole days included ("25:00").
QString reportText(const FieldValue& value, FieldType type, const UserFormats& formats);

// A duration in days as hours and minutes, rounded to the minute: "1:30", "25:00", "-0:15".
QString durationText(double days);

// The field type of a result column, from the schema by its name; from the value when the schema
// has no such field.
FieldType reportFieldType(const QString& columnName, const FieldValue& value);
