#pragma once

#include "core/data/valuetext.h"
#include "core/lists/rowsource.h"

#include <QString>
#include <QStringList>

// The report a list page prints, whose title its exports carry too.
struct ListReport {
    const char* templateName; // base name in the reports folder: "listclientsreportform"
    const char* title;        // "List Clients Report"
    // The title in the user's language.
    QString translatedTitle() const;
};

// What each of the five list pages shows: its table and joins, its grid columns, its report and
// the fields its notes come from. Widgets take these; the statements are built from them.
struct ListPageDef {
    const char* tableName; // record-kind word: "Timesheet"
    int helpTopic;
    const char* joinClause; // lines joined with CR LF; empty for none
    QList<ListColumn> columns;
    const valuetext::TextPolicy* gridText; // how the grid's cells read
    ListReport report;
    const char* notesClientField;
    const char* notesProjectField; // empty on the clients page
    const char* notesTextField;
};

namespace listpages {

const ListPageDef& clients();
const ListPageDef& projects();
const ListPageDef& timesheets();
const ListPageDef& accounts();
const ListPageDef& vehicles();

// The page of a record-kind word, compared without regard to case; nullptr if none.
const ListPageDef* find(const QString& tableName);
// The template base names of the five pages, in the order above.
QStringList reportTemplates();

// The column of a field in the grid; -1 when the page shows no such column.
int columnOf(const ListPageDef& page, const QString& fieldName);

// Every field of the tables the page's statement reads, its own table first and then the joined
// ones in join order, each read through its table. This is what the page's report template is
// given: a template may print any field of the joined row, not only those the grid shows. A field
// the grid shows keeps the grid's spelling and title.
QList<ListColumn> printColumns(const ListPageDef& page);

// What an export of the page writes: the grid's columns and then the page's notes, titled "Notes",
// since a bill made from an export needs the description of the work.
QList<ListColumn> exportColumns(const ListPageDef& page);

} // namespace listpages
