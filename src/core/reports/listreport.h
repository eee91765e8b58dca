#pragma once

#include "core/data/valuetext.h"
#include "core/lists/rowsource.h"
#include "core/reports/reportinput.h"
#include "core/types/userformats.h"

#include <QHash>
#include <functional>
#include <optional>
#include <vector>

// Called while rows are read with the number read so far; returning false stops the reading.
using ReadProgress = std::function<bool(qint64 rowsRead)>;

// Reads a list's rows as report records a batch at a time, keeping the sums its report shows, so
// that a print of any length can lay out its pages while it reads. Each record holds every column
// by its name and also by the schema's spelling of it ("CL_NAME" is also "CL_Name"), so a
// template does not depend on how a page's SQL spells a column.
class ListReportReader {
public:
    ListReportReader(RowSource& rows, const UserFormats& formats);
    // Appends up to maxRows records to the dataset; returns how many it appended.
    qint64 read(ReportDataset& dataset, qint64 maxRows);
    // True once the rows ran out.
    bool atEnd() const { return atEnd_; }
    qint64 rowsRead() const { return rowsRead_; }
    // The names a record's fields go by.
    QStringList fieldNames() const;
    // "RecordCount" and the money and duration columns summed as "Total_<field>", over the rows
    // read so far.
    QHash<QString, QString> variables() const;

private:
    struct ColumnPlan {
        QString name;
        QString schemaName; // empty when it equals name
        FieldType type;
        bool summed;
        double durationSum = 0;
        qint64 currencySum = 0;
    };
    RowSource& rows_;
    ValueText text_; // holds a copy of the formats: a long print keeps those it started with
    std::vector<ColumnPlan> plans_;
    QList<FieldValue> values_;
    qint64 rowsRead_ = 0;
    bool atEnd_ = false;
};

// Every row of a list, in its order, as the dataset "ReporterDataset" under the title. Each row
// holds every column by its name and also by the schema's spelling of it ("CL_NAME" is also
// "CL_Name"), so a template does not depend on how a page's SQL spells a column. Money and
// duration columns are summed into "Total_<field>" variables, the row count into "RecordCount".
// Nothing when progress asked to stop.
std::optional<ReportInput> listReportInput(RowSource& rows, const QString& title, const UserFormats& formats,
                                           const ReadProgress& progress = {});

// The notes window's one-row dataset "NotesDataset" with CL_Name, PR_Name and Notes.
ReportInput notesReportInput(const QString& clientName, const QString& projectName, const QString& notes);
