#pragma once

#include "core/types/datetime.h"

#include <QDate>
#include <QString>
#include <optional>

// The forms the command line reads, the same in every locale.

// "YYYY-MM-DD HH:MM"; with a day given, also "HH:MM" on that day.
std::optional<TDateTime> parseMoment(const QString& text, std::optional<TDateTime> day);
// "YYYY-MM-DD".
std::optional<QDate> parseDay(const QString& text);
// "H:MM" (or "HH:MM"), at most 24:00.
std::optional<TDateTime> parseDuration(const QString& text);
std::optional<bool> parseYesNo(const QString& text);

// Tells the person what is wrong and returns the usage exit code.
int usage(const QString& text);
