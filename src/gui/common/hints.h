#pragma once

#include <QObject>

// Makes every hint both a tool tip and a status tip: a widget that has only a tool tip shows it in
// its window's status bar while the mouse is over it, as Qt does for status tips. Watches the whole
// application for the lifetime of the object.
class THintRouter : public QObject {
    Q_OBJECT
public:
    explicit THintRouter(QObject* parent = nullptr);
    ~THintRouter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
