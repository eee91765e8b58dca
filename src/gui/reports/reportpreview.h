#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QString>
#include <QTimer>
#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextDocument;
class ReportPageView;
class ReportPages;

// The preview of a report: its pages, zoom, Print and Save as PDF. Pages still to be laid out are
// laid out a part at a time between the window's events, the view growing as they come, with a
// progress line and Cancel; printing and the PDF wait until the last page is laid out, as the
// footers name the page count.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(std::unique_ptr<ReportPages> pages, const QPageLayout& layout, const QString& title,
                        QWidget* parent = nullptr);
    ~ReportPreviewDialog() override;

    ReportPages& pages() { return *pages_; }
    bool isLayingOut() const;
    // Lays out every remaining page now. False when the layout failed (the error was reported and
    // the preview closed).
    bool finishLayout();
    // Stops the layout and closes the preview.
    void cancelLayout();

private:
    bool layOutStep();
    void updateStatus();
    void fail(const std::exception& error);
    void print();
    void savePdf();

    std::unique_ptr<ReportPages> pages_;
    QPageLayout layout_;
    QString title_;
    ReportPageView* view_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* pdfAction_ = nullptr;
    QTimer stepTimer_;
};

// Shows the pages in the preview, modal; the preview owns them while it is open.
void ShowReportPreview(std::unique_ptr<ReportPages> pages, const QPageLayout& layout, const QString& title,
                       QWidget* parent);

// Asks for a file name and writes the pages there as a PDF, with progress and Cancel; a failure is
// reported.
void SaveReportPdfAs(ReportPages& pages, const QPageLayout& layout, const QString& title, QWidget* parent);
