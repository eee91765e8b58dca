/*
 * Shows the report's pages stacked vertically in a scroll area, scaled from layout units by a zoom
 * factor and painted only where the viewport needs them. The constructor converts the page layout
 * from points into layout units. Every zoom change goes through updateScrollBars, which sizes the
 * scroll range from the page count. Fit-width mode stays on across resizes until setZoom turns it
 * off.
 */
#include "reportpageview.h"

#include "core/types/logging.h"
#include "gui/reports/reportdocument.h"
#include "gui/reports/reportpages.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <exception>

namespace {

constexpr qreal kLayoutDpi = 96.0;
constexpr int kGap = 14; // pixels around and between the sheets

} // namespace

ReportPageView::ReportPageView(ReportPages& pages, const QPageLayout& layout, const QString& title,
                               QWidget* parent)
    : QAbstractScrollArea(parent), pages_(pages), title_(title) {
    setObjectName(QStringLiteral("ReportPageView"));
    // Layout units are 96 per inch and points 72 per inch, so sizes grow by 4/3: a 15 mm margin of
    // about 42.5 pt becomes about 56.7 units.
    const qreal scale = kLayoutDpi / 72.0;
    const QRectF sheet = layout.fullRect(QPageLayout::Point);
    const QRectF text = layout.paintRect(QPageLayout::Point);
    paper_ = sheet.size() * scale;
    textOrigin_ = text.topLeft() * scale;
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

qreal ReportPageView::pageStep() const {
    return paper_.height() * zoom_ + kGap;
}

void ReportPageView::setZoom(qreal zoom) {
    fitWidth_ = false;
    // The scroll position is kept as a share of the range, so the same part of the report stays in
    // view. Example: value 500 of 1000 becomes 1000 once the range doubles to 2000.
    const qreal share = verticalScrollBar()->maximum() > 0
                            ? qreal(verticalScrollBar()->value()) / verticalScrollBar()->maximum()
                            : 0;
    zoom_ = std::clamp<qreal>(zoom, 0.1, 6.0);
    updateScrollBars();
    verticalScrollBar()->setValue(qRound(share * verticalScrollBar()->maximum()));
    viewport()->update();
}

void ReportPageView::fitWidth() {
    // Taken before the zoom changes, since currentPage depends on it; the view then scrolls to
    // that page's top.
    const int page = currentPage();
    fitWidth_ = true;
    // Example: a viewport 822 wide and a sheet of 794 units give a zoom of 1.
    zoom_ = std::max<qreal>(0.1, (viewport()->width() - 2 * kGap) / paper_.width());
    updateScrollBars();
    verticalScrollBar()->setValue(qRound(page * pageStep()));
    viewport()->update();
}

int ReportPageView::currentPage() const {
    const qreal middle = verticalScrollBar()->value() + viewport()->height() / 2.0;
    // Clamped so that a report with no pages yet still gives page 0.
    return std::clamp(static_cast<int>(middle / pageStep()), 0, std::max(0, pages_.pageCount() - 1));
}

void ReportPageView::pagesChanged() {
    updateScrollBars();
    viewport()->update();
}

void ReportPageView::updateScrollBars() {
    // At least one page is counted, so the range is sensible before any page exists; the gap is
    // added once more below the last sheet.
    const int pages = std::max(1, pages_.pageCount());
    const int height = qRound(pages * pageStep() + kGap);
    const int width = qRound(paper_.width() * zoom_ + 2 * kGap);
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void ReportPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (fitWidth_)
        fitWidth();
    else
        updateScrollBars();
}

void ReportPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal step = pageStep();
    const qreal top = verticalScrollBar()->value();
    // Only the pages meeting the damaged rectangle are painted; with no pages, last is -1 and the
    // loop does nothing.
    const int first = std::max(0, static_cast<int>((top + event->rect().top()) / step));
    const int last =
        std::min(pages_.pageCount() - 1, static_cast<int>((top + event->rect().bottom()) / step));
    const qreal sheetWidth = paper_.width() * zoom_;
    // A sheet narrower than the viewport is centred; a wider one starts one gap from the left and
    // scrolls.
    const qreal left =
        std::max<qreal>(kGap, (viewport()->width() - sheetWidth) / 2) - horizontalScrollBar()->value();
    // 0 while the layout goes on, so the footer shows no total yet.
    const int total = pages_.isComplete() ? pages_.pageCount() : 0;
    for (int index = first; index <= last; ++index) {
        const QRectF sheet(left, kGap + index * step - top, sheetWidth, paper_.height() * zoom_);
        painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 60));
        painter.fillRect(sheet, Qt::white);
        painter.save();
        // Sheet corner, then zoom, then the margin in layout units, so paintReportPage finds the
        // text area at its origin.
        painter.translate(sheet.topLeft());
        painter.scale(zoom_, zoom_);
        painter.translate(textOrigin_);
        try {
            paintReportPage(painter, pages_, index, title_, total);
        } catch (const std::exception& error) {
            // A paint event cannot ask anything; the page stays blank and the reason is logged.
            qCWarning(lcReports) << "a preview page could not be painted:" << error.what();
        }
        painter.restore();
    }
}
