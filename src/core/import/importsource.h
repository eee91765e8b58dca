#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What a file to import holds, whatever program wrote it: named columns of text cells, each row
// with the line of the file it starts on. Every reader turns its format into this, so mapping,
// matching and the write are one path for all of them.

// The fields a column can be imported as.
enum class ImportField {
    Ignore,
    Client,
    Project,
    SubProject, // each column mapped so is one level deeper, in column order
    Date,       // the start date; also the end's date when nothing else gives one
    Start,      // a time of day, or a date and time
    EndDate,
    End, // a time of day, or a date and time
    Duration,
    Pause,
    Interrupt,
    Rate,
    Billable,
    Notes, // several columns are joined, one line each
};

// The programs whose files are recognised from their content.
enum class ImportFormat { Horalyn, Toggl, Clockify, Kimai, Hamster, Timewarrior, KTimeTracker, OtherCsv };

// How bare numbers of a duration column read (a duration with a colon is always h:mm[:ss]).
enum class DurationNumbers { Hours, Minutes };

struct SourceRow {
    int line = 0; // 1-based line of the file where the row starts
    QStringList cells;
};

struct SourceTable {
    ImportFormat format = ImportFormat::OtherCsv;
    QString encoding;          // the name of the encoding the text was read in
    bool readAsLatin1 = false; // the file was not valid UTF-8 and was read as Latin-1
    QStringList columns;
    std::vector<SourceRow> rows;
    // Rows the reader could not take at all (a row with the wrong number of cells, an entry
    // still running), with their line and reason.
    std::vector<std::pair<int, QString>> refused;
    // The mapping the format suggests, one field per column.
    std::vector<ImportField> mapping;
    DurationNumbers durationNumbers = DurationNumbers::Hours;
};
