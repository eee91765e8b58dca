// Every hint shows as a tool tip and in the status bar of its window.
#include "core/settings/globaloptions.h"
#include "gui/common/hints.h"
#include "gui/settings/optionsform.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Sends a synthetic enter event straight to the widget, so no real mouse movement is needed.
void hover(QWidget* widget) {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &enter);
}

// A plain Leave event ends the hover.
void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

TEST(Hints, ToolTipShowsInTheStatusBarWhileTheMouseIsOverIt) {
    const THintRouter router;
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* hinted = new QLabel(QStringLiteral("Name:"), central);
    hinted->setToolTip(QStringLiteral("Name of client."));
    auto* own = new QLabel(QStringLiteral("Code:"), central);
    own->setToolTip(QStringLiteral("tool tip"));
    own->setStatusTip(QStringLiteral("its own status tip"));
    auto* plain = new QLabel(QStringLiteral("Plain"), central);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(hinted);
    layout->addWidget(own);
    layout->addWidget(plain);
    window.setCentralWidget(central);
    // `statusBar()` creates the status bar if there is none yet, so the hints have a place to show
    // from the start.
    window.statusBar();

    hover(hinted);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Name of client."));
    leave(hinted);
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
    // A widget's own status tip takes the place of its tool tip in the status bar.
    hover(own);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("its own status tip"));
    leave(own);
    // A widget with neither tip leaves the status bar empty.
    hover(plain);
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
}

TEST(Hints, DialogsShowThemInTheirOwnStatusBar) {
    const THintRouter router;
    TempFolder program;
    TGlobalOptions options(program.path());
    TOptionsForm form(options);
    // A dialog with its own status bar shows the hint there, not in a main window's bar.
    form.DBCheckBox5->setToolTip(QStringLiteral("Back up while the program runs."));
    hover(form.DBCheckBox5);
    EXPECT_EQ(form.StatusBar1->currentMessage(), QStringLiteral("Back up while the program runs."));
}
