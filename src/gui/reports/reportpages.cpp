/*
 * Cuts laid-out text documents into pages without splitting a table row or a line of text.
 * unbreakableSpans walks a document's top level and turns its lines and table rows into spans.
 * PageBreaker packs the spans of each source, in turn, into pages of pieces, and ReportPages keeps
 * the finished pages and paints or reads them back. Each piece is a vertical slice of one source
 * document placed at a height on the page, so one page can hold slices of several documents and a
 * repeated table header. A document must be laid out at the page width before its spans are
 * measured, and sources must be added in print order, with finishPages last.
 */
#include "reportpages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <limits>

// Measures the rows from their cells' text. A row's content top is the highest first block of a
// cell starting in it, and its content bottom is the lowest last block of a cell ending in it; NaN
// means none. A cell is counted only at its anchor (its own row and column), so a spanning cell is
// seen once.
std::vector<qreal> tableRowBoundaries(QTextTable& table, QAbstractTextDocumentLayout& layout) {
    const int rows = table.rows();
    const int columns = table.columns();
    constexpr qreal kNone = std::numeric_limits<qreal>::quiet_NaN();
    std::vector<qreal> contentTop(static_cast<size_t>(rows), kNone);
    std::vector<qreal> contentBottom(static_cast<size_t>(rows), kNone);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (!cell.isValid() || cell.row() != r || cell.column() != c)
                continue;
            const QRectF first = layout.blockBoundingRect(cell.firstCursorPosition().block());
            const QRectF last = layout.blockBoundingRect(cell.lastCursorPosition().block());
            qreal& top = contentTop[static_cast<size_t>(r)];
            top = std::isnan(top) ? first.top() : std::min(top, first.top());
            // A cell spanning rows ends in its last row.
            qreal& bottom = contentBottom[static_cast<size_t>(r + cell.rowSpan() - 1)];
            bottom = std::isnan(bottom) ? last.bottom() : std::max(bottom, last.bottom());
        }
    }
    // The table's frame gives the outer ends; the inner boundaries come from the cells.
    const QRectF frame = layout.frameBoundingRect(&table);
    // A row begins where its cells' boxes begin: its text less the cells' top padding. The
    // border between two rows stays with the upper one.
    const qreal tablePadding = table.format().cellPadding();
    std::vector<qreal> boundary(static_cast<size_t>(rows) + 1);
    boundary[0] = frame.top();
    boundary[static_cast<size_t>(rows)] = frame.bottom();
    // Example: row 0's text ends at 40 and row 1's begins at 48 with 4 of top padding, so boundary
    // 1 is 44; with 10 of padding it would be 38, raised to 40 so the upper row keeps its text.
    for (int r = 1; r < rows; ++r) {
        const qreal above = contentBottom[static_cast<size_t>(r - 1)];
        const qreal below = contentTop[static_cast<size_t>(r)];
        qreal at = boundary[static_cast<size_t>(r - 1)];
        // A row in which no cell begins, because all its cells span from above, gets the boundary
        // of the row before it and so has no height of its own.
        if (!std::isnan(below)) {
            qreal padding = 0;
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                if (!cell.isValid() || cell.row() != r)
                    continue;
                const QTextTableCellFormat format = cell.format().toTableCellFormat();
                // A cell's own top padding wins over the table's, and the largest in the row sets
                // the boundary.
                padding = std::max(padding, format.hasProperty(QTextFormat::TableCellTopPadding)
                                                ? format.topPadding()
                                                : tablePadding);
            }
            at = below - padding;
            if (!std::isnan(above))
                at = std::max(at, above);
        }
        // Kept no lower than the boundary above, so the boundaries never decrease.
        boundary[static_cast<size_t>(r)] = std::max(at, boundary[static_cast<size_t>(r - 1)]);
    }
    return boundary;
}

namespace {

// Heights are sums of fixed-point values; a span this close to the room left still fits.
constexpr qreal kSlack = 0.01;
// Less than the height of any line of text.
constexpr qreal kClipInset = 2;

// The places inside rows first..last where no line of any cell is cut, between top and bottom.
std::vector<qreal> lineGaps(QTextTable& table, int first, int last, QAbstractTextDocumentLayout& layout,
                            qreal top, qreal bottom) {
    // Every line of every cell in the rows, as its top and bottom in document coordinates.
    std::vector<std::pair<qreal, qreal>> lines;
    for (int r = first; r <= last; ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (!cell.isValid() || cell.row() != r || cell.column() != c)
                continue;
            for (QTextBlock block = cell.firstCursorPosition().block();
                 block.isValid() && block.position() <= cell.lastCursorPosition().position();
                 block = block.next()) {
                const QTextLayout* text = block.layout();
                if (!text)
                    continue;
                // Converts the line positions, which are relative to the block's text layout, into
                // document coordinates.
                const qreal origin = layout.blockBoundingRect(block).top() - text->boundingRect().top();
                for (int i = 0; i < text->lineCount(); ++i) {
                    const QTextLine line = text->lineAt(i);
                    lines.emplace_back(origin + line.y(), origin + line.y() + line.height());
                }
            }
        }
    }
    std::sort(lines.begin(), lines.end());
    std::vector<qreal> gaps;
    qreal reach = top;
    for (const auto& [lineTop, lineBottom] : lines) {
        if (lineTop >= reach && reach > top && lineTop < bottom)
            gaps.push_back(lineTop);
        reach = std::max(reach, lineBottom);
    }
    return gaps;
}

// Turns a table into spans of whole rows, each joined to the rows its spanning cells reach, with
// the header rows recorded for pages that continue the table.
void addTableRows(QTextTable& table, QAbstractTextDocumentLayout& layout, qreal pageHeight,
                  std::vector<TextSpan>& spans) {
    const int rows = table.rows();
    const int columns = table.columns();
    if (rows == 0)
        return;
    const std::vector<qreal> boundary = tableRowBoundaries(table, layout);
    // Rows joined by a cell spanning them are one span.
    std::vector<int> spanEnd(static_cast<size_t>(rows));
    // spanEnd[r] is the last row reached by any cell covering row r; cellAt returns the covering
    // cell also for rows it spans into, so a cell from above counts too.
    for (int r = 0; r < rows; ++r) {
        int end = r;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.isValid())
                end = std::max(end, cell.row() + cell.rowSpan() - 1);
        }
        spanEnd[static_cast<size_t>(r)] = end;
    }

    // Clamped to the row count, so a format claiming more header rows than the table has cannot
    // index past the boundaries.
    const int headerRows = std::clamp(table.format().headerRowCount(), 0, rows);
    const qreal headerTop = boundary[0];
    const qreal headerBottom = headerRows > 0 ? boundary[static_cast<size_t>(headerRows)] : headerTop;
    int r = 0;
    while (r < rows) {
        // The header rows go with the first row after them.
        int last = r < headerRows ? std::min(headerRows, rows - 1) : r;
        // The loop bound grows as last does, so a chain of spanning cells joins every row it
        // touches. Example: with one header row the first span is rows 0 and 1, and if a cell in
        // row 1 spans rows 1–3 the span runs to row 3.
        for (int k = r; k <= last; ++k)
            last = std::max(last, spanEnd[static_cast<size_t>(k)]);
        TextSpan span{boundary[static_cast<size_t>(r)], boundary[static_cast<size_t>(last + 1)]};
        // The span that holds the header rows themselves gets no header to repeat.
        if (r >= headerRows && headerRows > 0) {
            span.headerTop = headerTop;
            span.headerBottom = headerBottom;
        }
        // A row taller than a page is cut between its lines, never through one.
        if (span.bottom - span.top > pageHeight) {
            const qreal end = span.bottom;
            for (const qreal gap : lineGaps(table, r, last, layout, span.top, span.bottom)) {
                span.bottom = gap;
                spans.push_back(span);
                span.top = gap;
                // Each later slice of a cut row may start a page, so it carries the header too.
                if (headerRows > 0) {
                    span.headerTop = headerTop;
                    span.headerBottom = headerBottom;
                }
            }
            // The last slice runs from the last gap to the row's end; with no gaps the row stays
            // whole and PageBreaker cuts it where a page ends.
            span.bottom = end;
        }
        spans.push_back(span);
        r = last + 1;
    }
}

// Each line of a top-level paragraph is its own span, so a page may break between any two of its
// lines; a block without laid-out lines adds nothing.
void addBlockLines(const QTextBlock& block, QAbstractTextDocumentLayout& layout,
                   std::vector<TextSpan>& spans) {
    const QTextLayout* lines = block.layout();
    if (!lines || lines->lineCount() == 0)
        return;
    const QRectF rect = layout.blockBoundingRect(block);
    const qreal origin = rect.top() - lines->boundingRect().top();
    for (int i = 0; i < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        spans.push_back({origin + line.y(), origin + line.y() + line.height()});
    }
}

} // namespace

std::vector<TextSpan> unbreakableSpans(QTextDocument& document, qreal pageHeight) {
    QAbstractTextDocumentLayout& layout = *document.documentLayout();
    (void)layout.documentSize(); // the whole document laid out before anything is measured
    std::vector<TextSpan> spans;
    QTextFrame* root = document.rootFrame();
    // The root frame's children are visited in document order, so the spans come out top to
    // bottom.
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(frame)) {
                addTableRows(*table, layout, pageHeight, spans);
            } else {
                const QRectF rect = layout.frameBoundingRect(frame);
                spans.push_back({rect.top(), rect.bottom()});
            }
        } else {
            addBlockLines(it.currentBlock(), layout, spans);
        }
    }
    return spans;
}

// A page at least one unit high keeps openShare finite and makes each cut of an over-tall span
// advance by a whole page.
PageBreaker::PageBreaker(qreal pageHeight) : pageHeight_(std::max<qreal>(pageHeight, 1)) {}

// Adds the open piece to the page and counts its height; a piece of no height is dropped, so a
// page never holds empty pieces.
void PageBreaker::closePiece() {
    if (!pieceOpen_)
        return;
    pieceOpen_ = false;
    if (piece_.bottom <= piece_.top)
        return;
    page_.pieces.append(piece_);
    used_ += piece_.bottom - piece_.top;
}

// A page with no pieces is not kept, so closing an empty page, as finish may, adds nothing.
void PageBreaker::closePage() {
    closePiece();
    if (!page_.pieces.isEmpty())
        done_.push_back(std::move(page_));
    page_ = {};
    used_ = 0;
}

// Consecutive spans of a source grow one open piece, painted as one slice, until a span no longer
// fits in the room left; then the page is closed and the span is tried again on a fresh page.
void PageBreaker::add(int source, const std::vector<TextSpan>& spans) {
    closePiece(); // a piece never runs from one document into another
    for (const TextSpan& span : spans) {
        qreal top = span.top;
        while (true) {
            const bool pageEmpty = page_.pieces.isEmpty() && !pieceOpen_;
            // On a fresh page a span with a header gets the header first, but only if header and
            // span fit together. Since top has moved by then, the header is not repeated above the
            // rest of a span cut here. Example: on a page of 1000, a header of 50 and a row of 100
            // give a header piece at y 0 and a row piece starting at y 50.
            if (pageEmpty && top == span.top && span.hasHeader()) {
                const qreal header = span.headerBottom - span.headerTop;
                if (header + (span.bottom - span.top) <= pageHeight_ + kSlack) {
                    page_.pieces.append({source, span.headerTop, span.headerBottom, 0});
                    used_ = header;
                }
            }
            if (!pieceOpen_) {
                // A new piece starts where the page's used height ends.
                piece_ = {source, top, top, used_};
                pieceOpen_ = true;
            }
            // The room left counts what the open piece already holds, including any space between
            // its spans.
            const qreal room = pageHeight_ - used_ - (piece_.bottom - piece_.top);
            if (span.bottom - piece_.bottom <= room + kSlack) {
                piece_.bottom = span.bottom;
                break;
            }
            // Something is already on the page, so closing it and looping gives the span a fresh
            // page.
            if (piece_.bottom > piece_.top || !page_.pieces.isEmpty()) {
                closePage(); // the span starts the next page
                continue;
            }
            // Taller than a whole page: cut where the page ends.
            piece_.bottom = piece_.top + room;
            // Only reached on an empty page, where used_ is 0 and room is the whole page height,
            // so the remainder shrinks by a page on each pass.
            top = piece_.bottom;
            closePage();
        }
    }
}

void PageBreaker::finish() {
    closePage();
}

std::vector<ReportPage> PageBreaker::takePages() {
    // Hands over the finished pages and leaves the list empty, so each page is returned once.
    return std::exchange(done_, {});
}

qreal PageBreaker::openShare() const {
    // Example: a page of 1000 with 300 in closed pieces and 150 in the open one gives 0.45.
    return (used_ + (pieceOpen_ ? piece_.bottom - piece_.top : 0)) / pageHeight_;
}

ReportPages::ReportPages(QSizeF pageSize) : pageSize_(pageSize), breaker_(pageSize.height()) {}

ReportPages::~ReportPages() = default;

// The pages the breaker closed while adding are moved out at once, so pageCount grows as sources
// are added.
void ReportPages::addSource(int source, const std::vector<TextSpan>& spans) {
    breaker_.add(source, spans);
    takeFromBreaker();
}

void ReportPages::finishPages() {
    breaker_.finish();
    takeFromBreaker();
}

void ReportPages::takeFromBreaker() {
    for (ReportPage& page : breaker_.takePages())
        pages_.push_back(std::move(page));
}

qreal ReportPages::openPageShare() const {
    return breaker_.openShare();
}

// Each piece is drawn by translating its source so that document height piece.top lands at page
// height piece.y, then clipping to the piece's rows; an index out of range paints nothing.
void ReportPages::paintPage(QPainter& painter, int index) {
    if (index < 0 || index >= pageCount())
        return;
    for (const PagePiece& piece : pages_[static_cast<size_t>(index)].pieces) {
        QTextDocument& source = document(piece.source);
        painter.save();
        painter.translate(0, piece.y - piece.top);
        // Wide content may run past the text width; only the height is cut.
        const QRectF visible(-pageSize_.width(), piece.top, 3 * pageSize_.width(), piece.bottom - piece.top);
        painter.setClipRect(visible, Qt::IntersectClip);
        QAbstractTextDocumentLayout::PaintContext context;
        // The layout draws every line that touches its clip, and the painter's clip hides only the
        // picture, not the text: a PDF would carry the lines of the next page as hidden text,
        // found by a search on both pages. So the layout's clip stays clear of the cut lines.
        // (An empty clip would draw everything.)
        const qreal inset = std::min(kClipInset, visible.height() / 4);
        context.clip = visible.adjusted(0, inset, 0, -inset);
        // Text is drawn in black whatever the widget's palette.
        context.palette.setColor(QPalette::Text, Qt::black);
        source.documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

// Collects the text of the source lines whose vertical middle falls inside a piece, placing each
// at its page height; an index out of range gives an empty string.
QString ReportPages::pageText(int index) {
    if (index < 0 || index >= pageCount())
        return {};
    struct Line {
        qreal y;
        qreal x;
        QString text;
    };
    std::vector<Line> lines;
    for (const PagePiece& piece : pages_[static_cast<size_t>(index)].pieces) {
        QTextDocument& source = document(piece.source);
        QAbstractTextDocumentLayout& layout = *source.documentLayout();
        // Every block of the source is visited, table cells included, and blocks wholly outside
        // the piece are skipped.
        for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
            const QTextLayout* text = block.layout();
            if (!text)
                continue;
            const QRectF rect = layout.blockBoundingRect(block);
            if (rect.bottom() < piece.top || rect.top() >= piece.bottom)
                continue;
            const qreal origin = rect.top() - text->boundingRect().top();
            // A block's lines on the page make one entry, so a wrapped word reads whole.
            Line entry{-1, rect.left(), {}};
            for (int i = 0; i < text->lineCount(); ++i) {
                const QTextLine line = text->lineAt(i);
                const qreal middle = origin + line.y() + line.height() / 2;
                if (middle < piece.top || middle >= piece.bottom)
                    continue;
                if (entry.y < 0)
                    entry.y = piece.y + origin + line.y() - piece.top;
                entry.text += block.text().mid(line.textStart(), line.textLength());
            }
            if (entry.y >= 0)
                lines.push_back(std::move(entry));
        }
    }
    // Entries whose heights round to the same unit form one output line, ordered left to right and
    // joined by tabs, and other entries are separated by newlines. Example: cells at 119.8 and
    // 120.3 both round to 120 and share a line.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return qRound(a.y) != qRound(b.y) ? a.y < b.y : a.x < b.x;
    });
    QString out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += qRound(lines[i].y) == qRound(lines[i - 1].y) ? QLatin1Char('\t') : QLatin1Char('\n');
        out += lines[i].text;
    }
    return out;
}

DocumentPages::DocumentPages(std::unique_ptr<QTextDocument> document, QSizeF pageSize)
    : ReportPages(pageSize), document_(std::move(document)) {
    if (document_->textWidth() != pageSize.width())
        document_->setTextWidth(pageSize.width());
    // The one document is source 0 and is added and finished at once, so the pages are complete
    // when construction ends.
    addSource(0, unbreakableSpans(*document_, pageSize.height()));
    finishPages();
}

DocumentPages::~DocumentPages() = default;

// Every source maps to the one document.
QTextDocument& DocumentPages::document(int) {
    return *document_;
}
