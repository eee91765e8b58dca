/*
 * Turns report HTML into printed pages. parseReportDocument builds a text document with no margin
 * that wraps anywhere. layOutReportDocument lays it out at the page width, and DocumentPages
 * divides it into pages. paintReportPages and writeReportPdf then paint those pages, each with a
 * footer giving the title and page number, on any paged device. All layout is in units of 96 per
 * inch, and the painter scales these to the device's resolution.
 */
#include "reportdocument.h"

#include "core/types/error.h"
#include "gui/reports/reportpages.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>

namespace {

constexpr double kLayoutDpi = 96.0;
constexpr double kFooterHeight = 28.0; // in layout units, below each page's text

} // namespace

// Converts the page's paint area from points (72 per inch) into layout units and keeps the
// footer's height free. Example: A4 with 15 mm margins leaves 510.2 × 756.9 points, which becomes
// 680.3 wide and 1009.1 − 28 = 981.1 high.
QSizeF reportPageSize(const QPageLayout& layout) {
    const QRectF area = layout.paintRect(QPageLayout::Point);
    const double scale = kLayoutDpi / 72.0;
    return {area.width() * scale, area.height() * scale - kFooterHeight};
}

std::unique_ptr<QTextDocument> parseReportDocument(const QString& html) {
    auto document = std::make_unique<QTextDocument>();
    QTextOption option = document->defaultTextOption();
    // Long words may break anywhere, so they do not run past the page's width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    // With no margin, the document's coordinates start at the corner of the page's paint area.
    document->setDocumentMargin(0);
    document->setHtml(html);
    return document;
}

// With a progress callback, asks for the place of every 400th block and reports progress as a
// percentage of the block count. Example: 1000 blocks report 0, 40 and 80. Returns false as soon
// as the callback returns false, leaving the layout unfinished.
bool layOutReportDocument(QTextDocument& document, const QPageLayout& layout,
                          const std::function<bool(int)>& progress) {
    document.setTextWidth(reportPageSize(layout).width());
    QAbstractTextDocumentLayout* column = document.documentLayout();
    if (progress) {
        // Asking for a block's place lays the document out up to that block, no further.
        constexpr int kBlocksPerStep = 400;
        const int blocks = std::max(1, document.blockCount());
        int number = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++number) {
            if (number % kBlocksPerStep != 0)
                continue;
            (void)column->blockBoundingRect(block);
            if (!progress(static_cast<int>(qint64(number) * 100 / blocks)))
                return false;
        }
    }
    (void)column->documentSize();
    return true;
}

std::unique_ptr<ReportPages> makeReportPages(const QString& html, const QPageLayout& layout) {
    auto document = parseReportDocument(html);
    layOutReportDocument(*document, layout);
    return std::make_unique<DocumentPages>(std::move(document), reportPageSize(layout));
}

void paintReportPage(QPainter& painter, ReportPages& pages, int index, const QString& title, int pageTotal) {
    const QSizeF page = pages.pageSize();
    painter.save();
    // Clipped to the page's text area, so the content cannot paint into the footer below it.
    painter.setClipRect(QRectF(QPointF(0, 0), page), Qt::IntersectClip);
    pages.paintPage(painter, index);
    painter.restore();

    painter.save();
    // In layout units, which the painter scales to the device like the report's own text.
    QFont footerFont(QStringLiteral("DejaVu Sans"));
    footerFont.setPixelSize(10);
    painter.setFont(footerFont);
    painter.setPen(QColor(0x66, 0x66, 0x66));
    const QRectF footer(0, page.height() + 8, page.width(), kFooterHeight - 8);
    painter.drawLine(QPointF(0, footer.top() - 3), QPointF(page.width(), footer.top() - 3));
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignTop, title);
    // A total of zero or less prints only the page's own number.
    const QString number =
        pageTotal > 0 ? QCoreApplication::translate("Reports", "Page %1 of %2").arg(index + 1).arg(pageTotal)
                      : QCoreApplication::translate("Reports", "Page %1").arg(index + 1);
    painter.drawText(footer, Qt::AlignRight | Qt::AlignTop, number);
    painter.restore();
}

// Page numbers start at 1; a value of zero or less means the first or last page, and both ends are
// clamped to the page count. Example: 10 pages, from 3 to 20, paints pages 3 to 10. The callback
// gets the number of pages done and the total, and returning false stops the loop before the next
// page.
bool paintReportPages(ReportPages& pages, QPagedPaintDevice& device, const QString& title, int fromPage,
                      int toPage, const PaintProgress& progress) {
    const int count = pages.pageCount();
    const int first = fromPage > 0 ? std::min(fromPage, count) : 1;
    const int last = toPage > 0 ? std::min(toPage, count) : count;
    QPainter painter(&device);
    painter.scale(device.logicalDpiX() / kLayoutDpi, device.logicalDpiY() / kLayoutDpi);
    for (int number = first; number <= last; ++number) {
        if (progress && !progress(number - first, last - first + 1))
            return false;
        // Each page after the first starts on a new device page.
        if (number > first)
            device.newPage();
        paintReportPage(painter, pages, number - 1, title, count);
    }
    return true;
}

bool writeReportPdf(ReportPages& pages, const QPageLayout& layout, const QString& title, const QString& path,
                    const PaintProgress& progress) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a cancelled
    // or failed export leaves any existing file as it was.
    QSaveFile file(path);
    const auto fail = [&](const QString& reason) {
        return HoralynError(QCoreApplication::translate("Reports", "Cannot write the PDF file \"%1\". %2.")
                                .arg(QDir::toNativeSeparators(path), reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw fail(file.errorString());
    {
        // The writer is destroyed at the end of this block, before the commit, so nothing is
        // written to the file after it is committed.
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        // Pages are painted at 300 dpi, and the painter scales the layout units by 300/96 to
        // match.
        writer.setResolution(300);
        if (!paintReportPages(pages, writer, title, 0, 0, progress)) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit())
        throw fail(file.errorString());
    return true;
}

QPageLayout defaultReportPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}
