#pragma once

#include <QString>
#include <QWidget>

class QStatusBar;
class QVBoxLayout;

// The base of every page shown in a tab: an identity (its record-kind word), a status line, and
// one set-up hook. Pages are made through CreatePage so the hook runs as part of construction.
class TUserControl : public QWidget {
    Q_OBJECT
public:
    TUserControl(const QString& tableName, QWidget* parent = nullptr);

    QString TableName;
    QStatusBar* StatusBar1 = nullptr;

    void ShowStatus(const QString& text);
    virtual void InitControl() = 0;

protected:
    // Where a page lays out its own controls, above the status line.
    QVBoxLayout* contentLayout() const { return content_; }

private:
    QVBoxLayout* content_ = nullptr;
};

template <class Page, class... Args>
Page* CreatePage(const QString& tableName, QWidget* parent, Args&&... args) {
    auto* page = new Page(tableName, parent, std::forward<Args>(args)...);
    page->InitControl();
    return page;
}
