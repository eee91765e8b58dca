#pragma once

#include <QAbstractScrollArea>
#include <QPageLayout>

class ReportPages;

// The pages of a report one below the other on a grey desk, painted only where they are seen, so
// a report of any length previews in the memory of a few pages. Opens fitted to the window's width.
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    ReportPageView(ReportPages& pages, const QPageLayout& layout, const QString& title,
                   QWidget* parent = nullptr);

    // To be called when more pages were laid out or the last one was.
    void pagesChanged();
    qreal zoom() const { return zoom_; }
    void setZoom(qreal zoom);
    void fitWidth();
    // The page at the middle of the view, counted from 0.
    int currentPage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal pageStep() const; // from one page's top to the next one's, in pixels
    void updateScrollBars();

    ReportPages& pages_;
    QString title_;
    QSizeF paper_;       // the whole sheet, in layout units
    QPointF textOrigin_; // where the text area starts on the sheet
    qreal zoom_ = 1;
    bool fitWidth_ = true;
};
