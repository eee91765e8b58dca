#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QTextDocument;

// A rendered report laid out in pages. The layout works in 96-dpi units whatever the device, so
// one layout serves the preview, the printer and a PDF; painting scales it to the device.

// The document's page size for a page layout: the printable area less the footer band.
QSizeF reportPageSize(const QPageLayout& layout);

// Builds the document from the report's HTML without laying it out, so it may run off the GUI
// thread: the fonts a layout loads belong to the thread that loaded them, and a document laid out
// on one thread and painted on another paints with fonts already freed. Long words and lines wrap
// anywhere rather than run off the page.
std::unique_ptr<QTextDocument> parseReportDocument(const QString& html);

// Lays the document out for the page layout, block by block on the calling thread, asking progress
// (percent done) now and then whether to go on. False when progress said stop.
bool layOutReportDocument(QTextDocument& document, const QPageLayout& layout,
                          const std::function<bool(int percent)>& progress = {});

// Both of the above at once.
std::unique_ptr<QTextDocument> makeReportDocument(const QString& html, const QPageLayout& layout);

// Lays the document out again when the page layout changed since it was laid out.
void fitReportDocument(QTextDocument& document, const QPageLayout& layout);

// Paints the pages fromPage..toPage (counted from 1; 0 for all) onto the device, each with a footer
// carrying the title and "Page n of m". The device's page layout must be the document's.
void paintReportDocument(QTextDocument& document, QPagedPaintDevice& device, const QString& title,
                         int fromPage = 0, int toPage = 0);

// Writes the document as a PDF file: all of it or, on failure, nothing (the old file stays).
// Throws HoralynError naming the file.
void writeReportPdf(QTextDocument& document, const QPageLayout& layout, const QString& title,
                    const QString& path);

// The page layout reports start with: A4 portrait, 15 mm margins.
QPageLayout defaultReportPageLayout();
