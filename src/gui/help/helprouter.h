#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;
class THelpWindow;

// Help by topic number: F1 anywhere in the application opens the topic of the window or page it was
// pressed in (the "helpContext" property of the nearest widget that has one), and Help, Contents
// opens the contents. One help window serves all requests; it is usable also while a modal dialog
// is open.
class THelpRouter : public QObject {
    Q_OBJECT
public:
    explicit THelpRouter(const QString& helpFolder, QObject* parent = nullptr);
    ~THelpRouter() override;

    // The topic of a widget: its own help context or that of the nearest ancestor with one; 0 when
    // none has one.
    static int TopicOf(const QWidget* widget);

    void ShowTopic(int topic);
    void ShowContents();
    // The help window once a page was shown, else nullptr.
    THelpWindow* Window() const { return window_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THelpWindow& window();

    QString folder_;
    std::unique_ptr<THelpWindow> window_;
};
