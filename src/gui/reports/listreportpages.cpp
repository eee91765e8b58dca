/*
 * Prints a list report one part of its rows at a time. Before any part, findRowTable renders a
 * single probe record to learn which table, and which of its rows, carry the records. For each
 * call, layOutMore reads up to rowsPerPart rows plus one read ahead, renders the template over
 * them and lays the result out. It then passes the part's page spans to addSource, keeps the
 * document in a short most-recently-used list and writes the compressed HTML to a temporary file.
 * document() serves painting from that list, or parses a stored part again. The first part's
 * column widths are applied to every later part.
 */
#include "listreportpages.h"

#include "core/reports/reportcatalog.h"
#include "core/types/error.h"
#include "core/types/logging.h"
#include "gui/reports/reportdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <cmath>

namespace {

// Written into every field of the one record of the probe that finds the rows' table.
const QString kProbe = QStringLiteral("\u2060HoralynRowProbe\u2060");

// Depth-first, each frame before its children. RowTable::frameIndex depends on this order to find
// the same table again in each part's document.
void collectFrames(QTextFrame* frame, QList<QTextFrame*>& frames) {
    for (QTextFrame* child : frame->childFrames()) {
        frames << child;
        collectFrames(child, frames);
    }
}

QList<QTextFrame*> framesOf(QTextDocument& document) {
    QList<QTextFrame*> frames;
    collectFrames(document.rootFrame(), frames);
    return frames;
}

// Returns null when the index is out of range, including -1, or when the frame there is not a
// table.
QTextTable* tableAt(QTextDocument& document, int frameIndex) {
    const QList<QTextFrame*> frames = framesOf(document);
    if (frameIndex < 0 || frameIndex >= frames.size())
        return nullptr;
    return qobject_cast<QTextTable*>(frames[frameIndex]);
}

// Selects each cell's text from its first to its last cursor position; true when any one cell
// contains the text.
bool rowHolds(QTextTable& table, int row, const QString& text) {
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(row, c);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        if (cursor.selectedText().contains(text))
            return true;
    }
    return false;
}

} // namespace

ListReportPages::ListReportPages(RowSource& rows, ReportTemplate reportTemplate, ReportInput input,
                                 QSizeF pageSize, const ListPrintParts& parts)
    : ReportPages(pageSize), reader_(rows, UserFormats::current()), template_(std::move(reportTemplate)),
      input_(std::move(input)), parts_(parts), rowCount_(rows.rowCount()) {
    // At least one row per part, so every call to layOutMore reads rows.
    parts_.rowsPerPart = std::max<qint64>(parts_.rowsPerPart, 1);
    parts_.partsHeld =
        std::max(parts_.partsHeld, 2); // a page may show the end of one part and the start of the next
    rowTable_ = findRowTable();
    if (rowTable_.frameIndex < 0) {
        qCInfo(lcReports) << "the rows of" << template_.fileName
                          << "are not table rows; the list is laid out whole";
        // One below the maximum, so that rowsPerPart + 1 in layOutMore cannot overflow. The single
        // part then reads every row and counts as the last.
        parts_.rowsPerPart = std::numeric_limits<qint64>::max() - 1;
    }
    pending_.name = QString::fromLatin1(kListDataset);
}

ListReportPages::~ListReportPages() = default;

// Example: a table with two heading rows, a probe record filling rows 2 and 3, and one totals row
// (five rows in all) gives {index, 2, 2, 1}. Only tables placed directly in the root frame are
// searched. When no table holds the probe, the result keeps frameIndex at -1.
ListReportPages::RowTable ListReportPages::findRowTable() {
    ReportDataset probe{QString::fromLatin1(kListDataset), {}};
    ReportRecord& record = probe.records.emplace_back();
    for (const QString& name : reader_.fieldNames())
        record.set(name, kProbe);
    // Rendered as a last part, so renderPart adds no RecordCount to the probe's variables.
    auto document = parseReportDocument(renderPart(probe, true));
    const QList<QTextFrame*> frames = framesOf(*document);
    for (int index = 0; index < frames.size(); ++index) {
        auto* table = qobject_cast<QTextTable*>(frames[index]);
        if (!table || table->parentFrame() != document->rootFrame())
            continue;
        int first = -1;
        int last = -1;
        for (int r = 0; r < table->rows(); ++r) {
            if (!rowHolds(*table, r, kProbe))
                continue;
            if (first < 0)
                first = r;
            last = r;
        }
        if (first < 0)
            continue;
        return {index, first, last - first + 1, table->rows() - last - 1};
    }
    return {};
}

// Builds a new input for each part. The reader's current sums replace any variables of the same
// name taken from the caller's input.
QString ListReportPages::renderPart(const ReportDataset& dataset, bool last) {
    ReportInput input;
    input.title = input_.title;
    input.variables = input_.variables;
    const QHash<QString, QString> sums = reader_.variables();
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        input.variables.insert(it.key(), it.value());
    // The heading shows the count before the rows are all read.
    if (!last && rowCount_ >= 0)
        input.variables.insert(QStringLiteral("RecordCount"), QString::number(rowCount_));
    input.datasets.push_back(dataset);
    return renderReport(template_.text, input, template_.fileName);
}

void ListReportPages::applyColumnWidths(QTextDocument& document) const {
    if (columnWidths_.isEmpty())
        return;
    // Widths apply only when they were measured and the table still has as many columns as were
    // measured.
    if (QTextTable* table = tableAt(document, rowTable_.frameIndex);
        table && table->columns() == columnWidths_.size()) {
        QTextTableFormat format = table->format();
        format.setColumnWidthConstraints(columnWidths_);
        table->setFormat(format);
    }
}

std::unique_ptr<QTextDocument> ListReportPages::makeDocument(const QString& html) const {
    auto document = parseReportDocument(html);
    // Widths are set before the text width, so the one layout that follows already uses them.
    applyColumnWidths(*document);
    document->setTextWidth(pageSize().width());
    return document;
}

// Measures the first record row, which lies just below the rowsBefore rows. The border between two
// columns is the midpoint between the right edge of one cell's text and the left edge of the next;
// the last column ends at the table's right edge. Each width is stored as a percentage of the
// table's width. Example: a table from 0 to 600 with column 0 text ending at 180 and column 1 text
// starting at 220 puts the border at 200, so column 0 gets 33.3%.
void ListReportPages::measureColumns(QTextDocument& document) {
    QTextTable* table = tableAt(document, rowTable_.frameIndex);
    if (!table || table->rows() <= rowTable_.rowsBefore)
        return;
    QAbstractTextDocumentLayout& layout = *document.documentLayout();
    (void)layout.documentSize();
    const int row = rowTable_.rowsBefore;
    const int columns = table->columns();
    std::vector<qreal> left(static_cast<size_t>(columns));
    std::vector<qreal> right(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        if (cell.columnSpan() != 1)
            return; // widths of joined cells cannot be told apart
        const QRectF text = layout.blockBoundingRect(cell.firstCursorPosition().block());
        left[static_cast<size_t>(c)] = text.left();
        right[static_cast<size_t>(c)] = text.right();
    }
    const QRectF frame = layout.frameBoundingRect(table);
    if (frame.width() <= 0)
        return;
    QList<QTextLength> widths;
    qreal start = frame.left();
    for (int c = 0; c < columns; ++c) {
        const qreal end = c + 1 < columns
                              ? (right[static_cast<size_t>(c)] + left[static_cast<size_t>(c) + 1]) / 2
                              : frame.right();
        widths << QTextLength(QTextLength::PercentageLength,
                              std::max<qreal>(0, end - start) * 100 / frame.width());
        start = end;
    }
    columnWidths_ = widths;
}

// Starts from the whole document's unbreakable spans and keeps only what lies between top and
// bottom. Top is the first record row for parts after the first, and bottom is the end of the last
// record row for parts before the last. The first part therefore keeps the template's head and the
// last keeps its tail with the totals. A list of a single part, or a part without records, is kept
// whole.
std::vector<TextSpan> ListReportPages::partSpans(QTextDocument& document, int part, bool last,
                                                 qint64 records) const {
    std::vector<TextSpan> spans = unbreakableSpans(document, pageSize().height());
    QTextTable* table = tableAt(document, rowTable_.frameIndex);
    if (!table || records == 0 || (part == 0 && last))
        return spans;
    const std::vector<qreal> boundary = tableRowBoundaries(*table, *document.documentLayout());
    const int firstRow = rowTable_.rowsBefore;
    const int endRow = std::max(firstRow, table->rows() - rowTable_.rowsAfter);
    const qreal top =
        part == 0 ? -std::numeric_limits<qreal>::max() : boundary[static_cast<size_t>(firstRow)];
    const qreal bottom = last ? std::numeric_limits<qreal>::max() : boundary[static_cast<size_t>(endRow)];
    // Tolerance, so a span that only touches a boundary through rounding is not kept as a sliver.
    constexpr qreal kSlack = 0.01;
    // The heading rows cannot extend past the rows that come before the first record.
    const int headerRows = std::clamp(table->format().headerRowCount(), 0, firstRow);
    std::vector<TextSpan> kept;
    for (TextSpan span : spans) {
        if (span.bottom <= top + kSlack || span.top >= bottom - kSlack)
            continue;
        // The first row comes joined with the header rows above it, which a later part leaves to
        // the header repeated at the top of the page.
        if (span.top < top && headerRows > 0) {
            // Marks where the table's heading rows lie: from the table's top to the end of its
            // heading rows.
            span.headerTop = boundary[0];
            span.headerBottom = boundary[static_cast<size_t>(headerRows)];
        }
        span.top = std::max(span.top, top);
        span.bottom = std::min(span.bottom, bottom);
        kept.push_back(span);
    }
    return kept;
}

// Appends the part's compressed UTF-8 HTML at the end of the temporary file, which is opened on
// first use, and notes its offset and size under the part's index. Throws if the file cannot be
// opened or fully written.
void ListReportPages::store(int part, const QString& html) {
    if (!spool_.isOpen() && !spool_.open())
        throw HoralynError(
            QCoreApplication::translate("Reports", "Cannot write the temporary file of the print. %1.")
                .arg(spool_.errorString()));
    const QByteArray packed = qCompress(html.toUtf8());
    StoredPart stored{spool_.size(), packed.size()};
    if (!spool_.seek(stored.offset) || spool_.write(packed) != packed.size())
        throw HoralynError(
            QCoreApplication::translate("Reports", "Cannot write the temporary file of the print. %1.")
                .arg(spool_.errorString()));
    if (static_cast<int>(stored_.size()) <= part)
        stored_.resize(static_cast<size_t>(part) + 1);
    stored_[static_cast<size_t>(part)] = stored;
}

// Puts the newest part first and destroys the least recently used documents beyond partsHeld.
void ListReportPages::hold(int part, std::unique_ptr<QTextDocument> document) {
    held_.emplace_front(part, std::move(document));
    while (static_cast<int>(held_.size()) > parts_.partsHeld)
        held_.pop_back();
}

// Returns true while rows remain. Example with rowsPerPart 200: the first call asks for 201 rows.
// If 201 come, the 201st waits in pending_ and the next call asks for 200 more. If only 150 come,
// this part is the last.
bool ListReportPages::layOutMore() {
    if (complete_)
        return false;
    ReportDataset dataset = std::exchange(pending_, {});
    dataset.name = QString::fromLatin1(kListDataset);
    const qint64 wanted = parts_.rowsPerPart + 1 - static_cast<qint64>(dataset.records.size());
    reader_.read(dataset, wanted);
    // One row is read ahead, so that the last part is known as such and ends with the totals.
    const bool last = static_cast<qint64>(dataset.records.size()) <= parts_.rowsPerPart;
    if (!last) {
        pending_.records.push_back(std::move(dataset.records.back()));
        dataset.records.pop_back();
    }
    const int part = partCount_++;
    const auto records = static_cast<qint64>(dataset.records.size());
    const QString html = renderPart(dataset, last);
    // Frees the part's rows before the document is built.
    dataset = {};
    auto document = makeDocument(html);
    // Widths are measured only on the first part, and only when more parts follow and a row table
    // was found.
    if (part == 0 && !last && rowTable_.frameIndex >= 0) {
        measureColumns(*document);
        applyColumnWidths(*document); // laid out again with them when next measured
    }
    addSource(part, partSpans(*document, part, last, records));
    // A list of a single part is never stored. It stays in held_, which holds at least two parts,
    // so it is never dropped.
    if (!last || part > 0)
        store(part, html);
    hold(part, std::move(document));
    rowsLaidOut_ += records;
    if (last) {
        finishPages();
        complete_ = true;
    }
    return !complete_;
}

// A held part is moved to the front without copying. Any other part is read back from the
// temporary file, uncompressed, parsed with the measured widths and held. Throws for a part never
// stored, or when fewer bytes are read back than were written.
QTextDocument& ListReportPages::document(int source) {
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        if (it->first != source)
            continue;
        held_.splice(held_.begin(), held_, it);
        return *held_.front().second;
    }
    if (source < 0 || source >= static_cast<int>(stored_.size()))
        throw HoralynError(QCoreApplication::translate("Reports", "The print has no part %1.").arg(source));
    const StoredPart& stored = stored_[static_cast<size_t>(source)];
    QByteArray packed;
    if (spool_.seek(stored.offset))
        packed = spool_.read(stored.size);
    if (packed.size() != stored.size)
        throw HoralynError(
            QCoreApplication::translate("Reports", "Cannot read the temporary file of the print. %1.")
                .arg(spool_.errorString()));
    hold(source, makeDocument(QString::fromUtf8(qUncompress(packed))));
    return *held_.front().second;
}

// Estimates the total by assuming the remaining rows take as much room per row as those already
// laid out. Example: 900 rows on 4.5 pages gives 200 rows a page, so with 2000 rows the estimate
// is 4.5 + 1100 / 200 = 10 pages. The exact count is used when the pages are complete, the row
// count is unknown, or no row has been laid out.
int ListReportPages::expectedPageCount() const {
    if (complete_ || rowCount_ < 0 || rowsLaidOut_ == 0)
        return pageCount();
    const qreal laidOut = pageCount() + openPageShare();
    // The 0.01 floor keeps the division defined before any page has content.
    const qreal rowsPerPage = rowsLaidOut_ / std::max<qreal>(laidOut, 0.01);
    return static_cast<int>(std::ceil(laidOut + (rowCount_ - rowsLaidOut_) / rowsPerPage));
}

int ListReportPages::percentDone() const {
    if (complete_)
        return 100;
    if (rowCount_ <= 0)
        return 0;
    // Capped at 99 until the pages are complete, so 100 is shown only when the last part is done,
    // even if the stated row count was wrong.
    return static_cast<int>(std::min<qint64>(99, rowsLaidOut_ * 100 / rowCount_));
}
