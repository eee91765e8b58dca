#include "rowbreaks.h"

#include "core/types/logging.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The margin a block had before rows were moved, kept on the blocks this changed.
constexpr int kBaseBottomMargin = QTextFormat::UserProperty + 0x4B01;
// Set on tables this started on a new page.
constexpr int kMovedTable = QTextFormat::UserProperty + 0x4B02;
const char* const kChanged = "horalynRowsMoved";

// Rows that cannot be kept whole within this many rounds break as Qt lays them out.
constexpr int kMaxRounds = 12;

struct RowExtent {
    double top = 0;     // of the row, its cells' padding included
    double bottom = 0;  // of its text
    double textTop = 0; // of its text
};

QList<QTextTable*> rootTables(const QTextDocument& document) {
    QList<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables << table;
    return tables;
}

double padding(const QTextTable& table, const QTextTableCell& cell, QTextFormat::Property side) {
    const QVariant value = cell.format().property(side);
    return value.isNull() ? table.format().cellPadding() : value.toReal();
}

// The cells that start in the row, once each.
template <typename Each> void forCellsOf(const QTextTable& table, int row, Each&& each) {
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell cell = table.cellAt(row, column);
        if (cell.isValid() && cell.row() == row && cell.column() == column)
            each(cell);
    }
}

std::optional<RowExtent> extentOf(QTextDocument& document, const QTextTable& table, int row) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    std::optional<RowExtent> extent;
    forCellsOf(table, row, [&](const QTextTableCell& cell) {
        const QRectF first = layout->blockBoundingRect(cell.firstCursorPosition().block());
        const QRectF last = layout->blockBoundingRect(cell.lastCursorPosition().block());
        const double top = first.top() - padding(table, cell, QTextFormat::TableCellTopPadding);
        if (!extent) {
            extent = RowExtent{top, last.bottom(), first.top()};
            return;
        }
        extent->top = std::min(extent->top, top);
        extent->textTop = std::min(extent->textTop, first.top());
        extent->bottom = std::max(extent->bottom, last.bottom());
    });
    return extent;
}

void setExtraSpace(const QTextTable& table, int row, double extra) {
    forCellsOf(table, row, [&](const QTextTableCell& cell) {
        const QTextBlock block = cell.lastCursorPosition().block();
        QTextBlockFormat format = block.blockFormat();
        if (!format.hasProperty(kBaseBottomMargin))
            format.setProperty(kBaseBottomMargin, format.bottomMargin());
        format.setBottomMargin(format.doubleProperty(kBaseBottomMargin) + extra);
        QTextCursor(block).setBlockFormat(format);
    });
}

double extraSpace(const QTextTable& table, int row) {
    double extra = 0;
    forCellsOf(table, row, [&](const QTextTableCell& cell) {
        const QTextBlockFormat format = cell.lastCursorPosition().block().blockFormat();
        if (format.hasProperty(kBaseBottomMargin))
            extra = std::max(extra, format.bottomMargin() - format.doubleProperty(kBaseBottomMargin));
    });
    return extra;
}

void startOnNewPage(QTextTable& table, bool start) {
    QTextTableFormat format = table.format();
    if (start == format.hasProperty(kMovedTable))
        return;
    if (start) {
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        format.setProperty(kMovedTable, true);
    } else {
        format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
        format.clearProperty(kMovedTable);
    }
    table.setFormat(format);
}

// Changes the document without laying it out after each change: a table is laid out whole, so
// each change to one would cost as much as laying the table out.
template <typename Change> void changeUnlaidOut(QTextDocument& document, Change&& change) {
    const QSizeF size = document.pageSize();
    document.setPageSize(QSizeF());
    change();
    document.setPageSize(size);
}

// Everything this did before, undone, so a new page size starts from the document as made.
void undoMoves(QTextDocument& document) {
    if (!document.property(kChanged).toBool())
        return;
    changeUnlaidOut(document, [&] {
        for (QTextTable* table : rootTables(document)) {
            startOnNewPage(*table, false);
            for (int row = 0; row < table->rows(); ++row)
                if (extraSpace(*table, row) > 0)
                    setExtraSpace(*table, row, 0);
        }
    });
    document.setProperty(kChanged, false);
}

int pageOf(double y, double pageHeight) {
    return static_cast<int>(std::floor(y / pageHeight));
}

struct Straddler {
    QTextTable* table;
    int row;
    RowExtent extent; // as laid out on pages
};

// The rows whose text lies on two pages, first to last.
QList<Straddler> straddlers(QTextDocument& document, double pageHeight) {
    QList<Straddler> found;
    for (QTextTable* table : rootTables(document))
        for (int row = 0; row < table->rows(); ++row) {
            const std::optional<RowExtent> extent = extentOf(document, *table, row);
            if (extent && pageOf(extent->textTop, pageHeight) != pageOf(extent->bottom - 0.01, pageHeight))
                found << Straddler{table, row, *extent};
        }
    return found;
}

// One round: the first row that straddles a page break and fits on a page moves to the next page,
// and so does each later row of its table that would straddle one then. The rows' heights come
// from the document laid out without pages; where the table's rows begin on a page and end above
// its foot come from its format, as Qt's layout places them. False when no row can move.
bool moveRows(QTextDocument& document, const QList<Straddler>& found) {
    const QSizeF pageSize = document.pageSize();
    const double pageHeight = pageSize.height();

    // Later rows of the first straddler's table are measured afresh, without space added before.
    const Straddler& first = found.first();
    QTextTable& table = *first.table;
    changeUnlaidOut(document, [&] {
        for (int row = first.row; row < table.rows(); ++row)
            if (extraSpace(table, row) > 0)
                setExtraSpace(table, row, 0);
    });

    document.setPageSize(QSizeF(pageSize.width(), -1)); // one long page
    QList<RowExtent> rows;
    for (int row = 0; row < table.rows(); ++row)
        rows << extentOf(document, table, row).value_or(RowExtent{});
    const QTextTableFormat format = table.format();
    const int headerRows = std::min(format.headerRowCount(), table.rows() - 1);
    const double tableTop = document.documentLayout()->frameBoundingRect(&table).top();
    // Where rows begin on a page after the first (below the repeated header) and where they end.
    const double rowsTop = rows.value(std::max(headerRows, 0)).top - tableTop;
    const double rowsFoot = std::max(format.topMargin(), format.bottomMargin()) + 2 * format.border() +
                            format.padding() + format.cellSpacing();
    const double room = pageHeight - rowsTop - rowsFoot;

    QHash<int, double> extras; // by row
    bool startTable = false;
    double y = first.extent.top;
    for (int row = first.row; row < table.rows(); ++row) {
        if (row > first.row) {
            y += rows.at(row).top - rows.at(row - 1).top;
            const int page = pageOf(y, pageHeight);
            if (y > (page + 1) * pageHeight - rowsFoot)
                y = (page + 1) * pageHeight + rowsTop;
            else if (y < page * pageHeight + rowsTop)
                y = page * pageHeight + rowsTop;
        }
        const double height = rows.at(row).bottom - rows.at(row).top;
        if (height > room)
            break; // breaks anyway; the rows after it are measured on their pages in the next round
        const int page = pageOf(y, pageHeight);
        if (row > first.row && y + height <= (page + 1) * pageHeight - rowsFoot)
            continue;
        if (row <= headerRows) { // the header with the first row: the table starts on the next page
            const double atTop = tableTop - std::floor(tableTop / pageHeight) * pageHeight;
            startTable = row == first.row && atTop > 1;
            break;
        }
        extras[row - 1] += (page + 1) * pageHeight + 0.5 - y;
        y = (page + 1) * pageHeight + rowsTop;
    }
    if (extras.isEmpty() && !startTable) {
        document.setPageSize(pageSize);
        return false;
    }
    changeUnlaidOut(document, [&] {
        if (startTable)
            startOnNewPage(table, true);
        for (auto each = extras.cbegin(); each != extras.cend(); ++each)
            setExtraSpace(table, each.key(), extraSpace(table, each.key()) + each.value());
    });
    document.setProperty(kChanged, true);
    document.setPageSize(pageSize);
    return true;
}

} // namespace

void keepTableRowsWhole(QTextDocument& document) {
    const double pageHeight = document.pageSize().height();
    if (pageHeight <= 0)
        return;
    undoMoves(document);
    QList<Straddler> skipped;
    for (int round = 0; round < kMaxRounds; ++round) {
        (void)document.pageCount();
        QList<Straddler> found = straddlers(document, pageHeight);
        // Rows that could not move before (taller than a page) stay as they are.
        found.removeIf([&](const Straddler& each) {
            return std::any_of(skipped.cbegin(), skipped.cend(), [&](const Straddler& skip) {
                return skip.table == each.table && skip.row == each.row;
            });
        });
        if (found.isEmpty())
            return;
        if (!moveRows(document, found))
            skipped << found.first();
    }
    (void)document.pageCount();
    qCDebug(lcReports) << "some table rows still break across pages after" << kMaxRounds << "rounds";
}
