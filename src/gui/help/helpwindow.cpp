/*
 * Shows the HTML help pages from a folder. THelpBrowser resolves relative page names against the
 * absolute help folder and answers a missing HTML page with a generated page that names it and
 * links to the contents. THelpWindow wraps the browser with back, forward and contents actions
 * whose enabled state follows the browser's history. Topics map to "topic<N>.html" and the
 * contents to "index.html", both loaded as relative URLs.
 */
#include "helpwindow.h"

#include "gui/common/actions.h"
#include "gui/common/images.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The page name is escaped, so it shows as plain text in the generated page.
QString missingPage(const QString& page) {
    return QCoreApplication::translate("THelpWindow",
                                       "<html><body><h1>No help for this topic</h1>"
                                       "<p>The help page <i>%1</i> is not installed.</p>"
                                       "<p><a href=\"index.html\">Help contents</a></p></body></html>")
        .arg(page.toHtmlEscaped());
}

} // namespace

THelpBrowser::THelpBrowser(const QString& helpFolder, QWidget* parent)
    : QTextBrowser(parent), folder_(QDir(helpFolder).absolutePath()) {
    setObjectName(QStringLiteral("HelpBrowser"));
    // Lets relative names such as "topic5.html" be found in the help folder.
    setSearchPaths({folder_});
    document()->setDocumentMargin(12);
    setOpenExternalLinks(true);
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
    // Absolute local file URLs and relative names are checked separately; in both cases a missing
    // file gives the replacement page.
    if (type == QTextDocument::HtmlResource && name.isLocalFile() && !QFileInfo(name.toLocalFile()).isFile())
        return missingPage(QFileInfo(name.toLocalFile()).fileName());
    if (type == QTextDocument::HtmlResource && name.isRelative() &&
        !QFileInfo(QDir(folder_).filePath(name.path())).isFile())
        return missingPage(name.path());
    // Images and existing pages load normally.
    return QTextBrowser::loadResource(type, name);
}

QString THelpWindow::defaultFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/help");
}

QString THelpWindow::topicPage(int topic) {
    // Topic 7 gives "topic7.html".
    return QStringLiteral("topic%1.html").arg(topic);
}

THelpWindow::THelpWindow(const QString& helpFolder, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Horalyn Help"));
    resize(720, 560);

    Browser = new THelpBrowser(helpFolder, this);
    BackAction = MakeAction(this, "HelpBackAction", tr("&Back"), tr("Go back to the previous page."));
    BackAction->setIcon(
        QIcon::fromTheme(QStringLiteral("go-previous"), QIcon(QStringLiteral(":/icons/22/go-previous.png"))));
    BackAction->setShortcut(QKeySequence::Back);
    ForwardAction = MakeAction(this, "HelpForwardAction", tr("&Forward"), tr("Go forward to the next page."));
    ForwardAction->setIcon(
        QIcon::fromTheme(QStringLiteral("go-next"), QIcon(QStringLiteral(":/icons/22/go-next.png"))));
    ForwardAction->setShortcut(QKeySequence::Forward);
    ContentsAction = MakeAction(this, "HelpContentsAction", tr("&Contents"), tr("Show the help contents."));
    ContentsAction->setIcon(
        QIcon::fromTheme(QStringLiteral("go-home"), QIcon(QStringLiteral(":/icons/22/go-home.png"))));
    // Disabled until the browser reports history to move through.
    BackAction->setEnabled(false);
    ForwardAction->setEnabled(false);
    connect(BackAction, &QAction::triggered, Browser, &QTextBrowser::backward);
    connect(ForwardAction, &QAction::triggered, Browser, &QTextBrowser::forward);
    connect(ContentsAction, &QAction::triggered, this, &THelpWindow::ShowContents);
    connect(Browser, &QTextBrowser::backwardAvailable, BackAction, &QAction::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardAction, &QAction::setEnabled);

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->addActions({BackAction, ForwardAction, ContentsAction});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(Browser, 1);
    setWindowIcon(ImageListIcon(10));
    // Escape closes the window like its close button.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
}

void THelpWindow::ShowContents() {
    showPage(contentsPage());
}

void THelpWindow::ShowTopic(int topic) {
    showPage(topicPage(topic));
}

QString THelpWindow::currentPage() const {
    // Only the file name is kept, so a source of "topic7.html" gives "topic7.html".
    return QFileInfo(Browser->source().path()).fileName();
}

void THelpWindow::showPage(const QString& page) {
    Browser->setSource(QUrl(page));
}
