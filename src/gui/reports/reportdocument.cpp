#include "reportdocument.h"

#include "core/types/error.h"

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

QSizeF reportPageSize(const QPageLayout& layout) {
    const QRectF area = layout.paintRect(QPageLayout::Point);
    const double scale = kLayoutDpi / 72.0;
    return {area.width() * scale, area.height() * scale - kFooterHeight};
}

std::unique_ptr<QTextDocument> parseReportDocument(const QString& html) {
    auto document = std::make_unique<QTextDocument>();
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->setDocumentMargin(0);
    document->setHtml(html);
    return document;
}

bool layOutReportDocument(QTextDocument& document, const QPageLayout& layout,
                          const std::function<bool(int)>& progress) {
    document.setPageSize(reportPageSize(layout));
    QAbstractTextDocumentLayout* pages = document.documentLayout();
    if (progress) {
        // Asking for a block's place lays the document out up to that block, no further.
        constexpr int kBlocksPerStep = 400;
        const int blocks = std::max(1, document.blockCount());
        int number = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++number) {
            if (number % kBlocksPerStep != 0)
                continue;
            (void)pages->blockBoundingRect(block);
            if (!progress(static_cast<int>(qint64(number) * 100 / blocks)))
                return false;
        }
    }
    (void)document.pageCount();
    return true;
}

std::unique_ptr<QTextDocument> makeReportDocument(const QString& html, const QPageLayout& layout) {
    auto document = parseReportDocument(html);
    layOutReportDocument(*document, layout);
    return document;
}

void fitReportDocument(QTextDocument& document, const QPageLayout& layout) {
    const QSizeF size = reportPageSize(layout);
    if (document.pageSize() != size)
        document.setPageSize(size);
    (void)document.pageCount(); // lays the whole document out now, not while painting
}

void paintReportDocument(QTextDocument& document, QPagedPaintDevice& device, const QString& title,
                         int fromPage, int toPage) {
    const QSizeF page = document.pageSize();
    const int pages = document.pageCount();
    const int first = fromPage > 0 ? std::min(fromPage, pages) : 1;
    const int last = toPage > 0 ? std::min(toPage, pages) : pages;

    QPainter painter(&device);
    const double scale = device.logicalDpiX() / kLayoutDpi;
    painter.scale(scale, device.logicalDpiY() / kLayoutDpi);
    // In layout units, which the painter scales to the device like the document's own text.
    QFont footerFont = document.defaultFont();
    footerFont.setPixelSize(10);

    for (int number = first; number <= last; ++number) {
        if (number > first)
            device.newPage();
        const QRectF visible(0, (number - 1) * page.height(), page.width(), page.height());
        painter.save();
        painter.setClipRect(QRectF(QPointF(0, 0), page));
        painter.translate(0, -visible.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = visible;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();

        painter.save();
        painter.setFont(footerFont);
        painter.setPen(QColor(0x66, 0x66, 0x66));
        const QRectF footer(0, page.height() + 8, page.width(), kFooterHeight - 8);
        painter.drawLine(QPointF(0, footer.top() - 3), QPointF(page.width(), footer.top() - 3));
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignTop, title);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignTop,
                         QCoreApplication::translate("Reports", "Page %1 of %2").arg(number).arg(pages));
        painter.restore();
    }
}

void writeReportPdf(QTextDocument& document, const QPageLayout& layout, const QString& title,
                    const QString& path) {
    QSaveFile file(path);
    const auto fail = [&](const QString& reason) {
        return HoralynError(QCoreApplication::translate("Reports", "Cannot write the PDF file \"%1\". %2.")
                                .arg(QDir::toNativeSeparators(path), reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw fail(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setResolution(300);
        fitReportDocument(document, layout);
        paintReportDocument(document, writer, title);
    }
    if (!file.commit())
        throw fail(file.errorString());
}

QPageLayout defaultReportPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}
