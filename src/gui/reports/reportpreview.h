#pragma once

#include <QPageLayout>
#include <QString>
#include <memory>

class QTextDocument;
class QWidget;

// Shows the report in the print preview (zoom, page set-up, print) with an action that saves it
// as a PDF file. The preview owns the document (a child named "ReportDocument") while it is open.
void ShowReportPreview(std::unique_ptr<QTextDocument> document, const QPageLayout& layout,
                       const QString& title, QWidget* parent);

// Asks for a file name and writes the document there as a PDF; a failure is reported.
void SaveReportPdfAs(QTextDocument& document, const QPageLayout& layout, const QString& title,
                     QWidget* parent);
