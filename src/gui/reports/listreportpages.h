#pragma once

#include "core/lists/rowsource.h"
#include "core/reports/listreport.h"
#include "core/reports/reportrender.h"
#include "gui/reports/reportpages.h"

#include <QTemporaryFile>
#include <QTextLength>
#include <list>

struct ListPrintParts {
    // Rows rendered and laid out at a time: a part takes about a quarter of a second, so the
    // first page shows at once and a cancel is heard soon.
    qint64 rowsPerPart = 200;
    // Laid-out parts held in memory; the others are kept compressed in a temporary file and laid
    // out again when a page of theirs is painted.
    int partsHeld = 3;
};

// The pages of a list printed through its template, read and laid out a part of the rows at a time,
// so that a list of any length is printed in bounded memory and its first pages show at once.
// Each part is the template rendered over its rows; where the template repeats its rows inside a
// table, as the list templates do, a part after the first shows only its rows (below the table's
// header, repeated on each page) and the last one the template's end with the totals. The table's
// column widths are those of the first part throughout. A template whose rows are not table rows
// is laid out whole.
class ListReportPages : public ReportPages {
public:
    // The input gives the title and the variables; the rows' dataset and sums are added to it.
    // The rows must stay readable until the pages are complete.
    ListReportPages(RowSource& rows, ReportTemplate reportTemplate, ReportInput input, QSizeF pageSize,
                    const ListPrintParts& parts = {});
    ~ListReportPages() override;

    bool isComplete() const override { return complete_; }
    bool layOutMore() override;
    int expectedPageCount() const override;
    int percentDone() const override;

    qint64 rowsLaidOut() const { return rowsLaidOut_; }
    // The number of rows the list says it holds; -1 when it cannot tell.
    qint64 rowCount() const { return rowCount_; }
    // Parts laid out and held in memory now.
    int partsHeld() const { return static_cast<int>(held_.size()); }

protected:
    QTextDocument& document(int source) override;

private:
    struct RowTable {
        int frameIndex = -1; // in the document's frames, depth first; -1 when not found
        int rowsBefore = 0;  // rows of the template's own above the first record's
        int rowsPerRecord = 0;
        int rowsAfter = 0;
    };
    struct StoredPart {
        qint64 offset = 0;
        qint64 size = 0;
    };

    RowTable findRowTable();
    QString renderPart(const ReportDataset& dataset, bool last);
    std::unique_ptr<QTextDocument> makeDocument(const QString& html) const;
    void applyColumnWidths(QTextDocument& document) const;
    void measureColumns(QTextDocument& document);
    std::vector<TextSpan> partSpans(QTextDocument& document, int part, bool last, qint64 records) const;
    void store(int part, const QString& html);
    void hold(int part, std::unique_ptr<QTextDocument> document);

    ListReportReader reader_;
    ReportTemplate template_;
    ReportInput input_;
    ListPrintParts parts_;
    qint64 rowCount_ = -1;
    RowTable rowTable_;
    QList<QTextLength> columnWidths_;
    ReportDataset pending_;
    qint64 rowsLaidOut_ = 0;
    int partCount_ = 0;
    bool complete_ = false;
    QTemporaryFile spool_;
    std::vector<StoredPart> stored_;
    std::list<std::pair<int, std::unique_ptr<QTextDocument>>> held_; // most recently used first
};
