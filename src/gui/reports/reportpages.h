#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class QAbstractTextDocumentLayout;
class QPainter;
class QTextDocument;
class QTextTable;

// A report is laid out as one endless column of text (no page size), then cut into pages at the
// places where a cut harms nothing: between two table rows, between two lines of a paragraph.
// So a table row is never split across pages unless it is taller than a page, and the header
// rows of a table are repeated above the rows a page continues with. Qt's own pagination moves
// single lines, not rows, to the next page; and a report made of several documents (a long list
// laid out a part at a time) needs pages that run on from one document into the next.

// A stretch of a laid-out document that no page break may cut: a table row, a line of text.
struct TextSpan {
    qreal top = 0;
    qreal bottom = 0;
    // The header rows of the span's table, repeated at the top of a page that starts with this
    // span; empty when the table has none.
    qreal headerTop = 0;
    qreal headerBottom = 0;

    bool hasHeader() const { return headerBottom > headerTop; }
};

// The spans of the document's top level (its own lines, its tables' rows, other frames whole), in
// order. A table's header rows come as one span with its first row, so a header never ends a page
// alone; a row taller than a page comes in spans cut between its lines.
std::vector<TextSpan> unbreakableSpans(QTextDocument& document, qreal pageHeight);

// Where each row of a laid-out table begins, and where its last row ends (rows() + 1 values).
std::vector<qreal> tableRowBoundaries(QTextTable& table, QAbstractTextDocumentLayout& layout);

// A slice [top, bottom) of one document, painted at height y of the page.
struct PagePiece {
    int source = 0;
    qreal top = 0;
    qreal bottom = 0;
    qreal y = 0;
};

struct ReportPage {
    QList<PagePiece> pieces;
};

// Packs spans into pages of a height, whole spans only, a span taller than a page cut where the
// page ends. Sources are added in the order their spans are printed.
class PageBreaker {
public:
    explicit PageBreaker(qreal pageHeight);
    void add(int source, const std::vector<TextSpan>& spans);
    // Closes the page being filled.
    void finish();
    // The pages filled since the last call.
    std::vector<ReportPage> takePages();
    // How much of the page being filled is used, as a share of a page.
    qreal openShare() const;

private:
    void closePiece();
    void closePage();

    qreal pageHeight_;
    ReportPage page_;
    bool pieceOpen_ = false;
    PagePiece piece_;
    qreal used_ = 0; // height of the page's closed pieces
    std::vector<ReportPage> done_;
};

// A report cut into pages, laid out in full at once or a part at a time.
class ReportPages {
public:
    explicit ReportPages(QSizeF pageSize);
    virtual ~ReportPages();
    ReportPages(const ReportPages&) = delete;
    ReportPages& operator=(const ReportPages&) = delete;

    // The text area of a page in layout units (96 per inch), the footer not included.
    QSizeF pageSize() const { return pageSize_; }
    // The pages laid out so far.
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // True once every page is laid out.
    virtual bool isComplete() const { return true; }
    // Lays out the next part; false once every page is laid out. Throws HoralynError when the
    // report cannot be made (its rows cannot be read).
    virtual bool layOutMore() { return false; }
    // The number of pages the whole report will have: exact once it is complete, an estimate
    // before.
    virtual int expectedPageCount() const { return pageCount(); }
    // How far the layout is, in percent.
    virtual int percentDone() const { return 100; }

    // Paints the text of a page with its top left corner at the painter's origin, in layout units.
    void paintPage(QPainter& painter, int index);
    // The text painted on a page, line by line (table cells separated by tabs).
    QString pageText(int index);

protected:
    // The laid-out document of a source.
    virtual QTextDocument& document(int source) = 0;
    void addSource(int source, const std::vector<TextSpan>& spans);
    void finishPages();
    // How much of the page being filled is used, as a share of a page.
    qreal openPageShare() const;

private:
    void takeFromBreaker();

    QSizeF pageSize_;
    PageBreaker breaker_;
    std::vector<ReportPage> pages_;
};

// The pages of one document, laid out when made.
class DocumentPages : public ReportPages {
public:
    // Lays the document out at the page's width, if it is not already, and cuts it into pages.
    DocumentPages(std::unique_ptr<QTextDocument> document, QSizeF pageSize);
    ~DocumentPages() override;
    QTextDocument& document() { return *document_; }

protected:
    QTextDocument& document(int source) override;

private:
    std::unique_ptr<QTextDocument> document_;
};
