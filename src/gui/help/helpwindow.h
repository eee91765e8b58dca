#pragma once

#include <QTextBrowser>
#include <QWidget>

class QAction;

// Shows the help pages: HTML files beside the executable in the "help" folder, one per topic
// number ("topic<N>.html") and a contents page ("index.html"), with links, back and forward.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit THelpBrowser(const QString& helpFolder, QWidget* parent = nullptr);

    // A page that does not exist shows a page saying so instead of an empty window.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString folder_;
};

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    // The folder of the help pages beside the executable.
    static QString defaultFolder();
    static QString contentsPage() { return QStringLiteral("index.html"); }
    static QString topicPage(int topic);

    explicit THelpWindow(const QString& helpFolder = defaultFolder(), QWidget* parent = nullptr);

    void ShowContents();
    void ShowTopic(int topic);
    // The page shown, relative to the help folder.
    QString currentPage() const;

    THelpBrowser* Browser = nullptr;
    QAction* BackAction = nullptr;
    QAction* ForwardAction = nullptr;
    QAction* ContentsAction = nullptr;

private:
    void showPage(const QString& page);
};
