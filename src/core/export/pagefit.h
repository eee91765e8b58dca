#pragma once

#include "core/lists/rowsource.h"

#include <QList>

struct UserFormats;

// How the table of a word-processing export fits its page, so that every column is on the page:
// portrait when the columns fit it, else landscape, else landscape in smaller type. Rows are
// written as they are read, so a column's width comes from its title and from what its kind of
// field holds (a date, an amount, a name, notes), never from its cells. Lengths in twips.
struct PageFit {
    bool landscape = false;
    int pageWidth = 0;
    int pageHeight = 0;
    int halfPoints = 16; // type size of the table's text
    QList<int> widths;   // per column, cell padding included; together no wider than the page allows
    int tableWidth() const;
};

// margins: the left and right page margins together; cellPadding: what a cell takes besides its
// text (padding on both sides and its borders).
PageFit fitTableToPage(const UserFormats& formats, const QList<ListColumn>& columns, int margins,
                       int cellPadding);
