#pragma once

#include "core/import/importsource.h"

#include <QString>

// Comma-, semicolon- or tab-separated text as spreadsheets write it: a cell in double quotes may
// hold the separator, line breaks and doubled quotes. The separator is the one of the three that
// the header line holds most often outside quotes. Blank lines are skipped.

struct DelimitedText {
    QStringList header;
    std::vector<SourceRow> rows;
    // Rows whose number of cells differs from the header's, refused with their line.
    std::vector<std::pair<int, QString>> refused;
};

// Throws HoralynError for text that cannot be split into rows at all (a quote left open), naming
// the line where it opened; an empty text or one without a header is also an error.
DelimitedText parseDelimited(const QString& text);
