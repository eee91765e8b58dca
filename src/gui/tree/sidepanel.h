#pragma once

#include <QDockWidget>

class QToolButton;

// A side panel that is either pinned open or slides in while the mouse is over it and out again
// when it leaves, leaving only its title strip. It has no close button.
class TSidePanel : public QDockWidget {
    Q_OBJECT
public:
    TSidePanel(const QString& title, QWidget* content, QWidget* parent = nullptr);

    bool isPinned() const;
    void setPinned(bool pinned);
    // Whether the content is showing (always when pinned).
    bool isSlidOut() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void slide(bool out);

    QWidget* content_ = nullptr;
    QToolButton* pin_ = nullptr;
};
