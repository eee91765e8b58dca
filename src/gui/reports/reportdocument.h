#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// A rendered report laid out for pages. The layout works in 96-dpi units whatever the device, so
// one layout serves the preview, the printer and a PDF; painting scales it to the device.

class ReportPages;

// The text area of a page for a page layout, in layout units: the printable area less the footer
// band.
QSizeF reportPageSize(const QPageLayout& layout);

// Builds the document from the report's HTML without laying it out, so it may run off the GUI
// thread: the fonts a layout loads belong to the thread that loaded them, and a document laid out
// on one thread and painted on another paints with fonts already freed. Long words and lines wrap
// anywhere rather than run off the page.
std::unique_ptr<QTextDocument> parseReportDocument(const QString& html);

// Lays the document out at the width of the layout's pages, as one column that pages are later
// cut from, block by block on the calling thread, asking progress (percent done) now and then
// whether to go on. False when progress said stop.
bool layOutReportDocument(QTextDocument& document, const QPageLayout& layout,
                          const std::function<bool(int percent)>& progress = {});

// The report's HTML laid out and cut into pages for the layout.
std::unique_ptr<ReportPages> makeReportPages(const QString& html, const QPageLayout& layout);

// Paints one page, text and footer, in layout units with the page's text area at the painter's
// origin. The footer carries the title and "Page n of m", or "Page n" while pageTotal is 0 (the
// pages are still being laid out).
void paintReportPage(QPainter& painter, ReportPages& pages, int index, const QString& title, int pageTotal);

// Says how many of the pages are painted; returning false stops the painting.
using PaintProgress = std::function<bool(int painted, int total)>;

// Paints the pages fromPage..toPage (counted from 1; 0 for all) onto the device, one device page
// each. The pages must be complete. False when progress stopped it.
bool paintReportPages(ReportPages& pages, QPagedPaintDevice& device, const QString& title, int fromPage = 0,
                      int toPage = 0, const PaintProgress& progress = {});

// Writes the pages as a PDF file: all of it or, on failure or when progress stopped it, nothing
// (the old file stays). False when stopped. Throws HoralynError naming the file.
bool writeReportPdf(ReportPages& pages, const QPageLayout& layout, const QString& title, const QString& path,
                    const PaintProgress& progress = {});

// The page layout reports start with: A4 portrait, 15 mm margins.
QPageLayout defaultReportPageLayout();
