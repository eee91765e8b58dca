#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// A caption in white bold on maroon across the top of its content, with an optional close button.
class TCaptionPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCaptionPanel(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;
    void setCloseButtonVisible(bool visible);
    bool closeButtonVisible() const;
    QToolButton* closeButton() const { return close_; }

    // The area below the caption.
    void setContent(QWidget* content);

signals:
    void closeClicked();

private:
    QLabel* label_ = nullptr;
    QToolButton* close_ = nullptr;
};
