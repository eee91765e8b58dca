/*
 * Tests the main window's page handling. The button bar opens each page as one tab, and the
 * caption panel closes list pages but never the Timer. A chart link opens Timesheets already
 * searched, and list pages fit beside the tree at 800×600. Each test builds a fresh
 * `MainWindowFixture`, whose window is built last from the program folder and the data module.
 */
#include "gui/app/mainform.h"
#include "gui/charts/chartbuilder.h"
#include "gui/common/captionpanel.h"
#include "gui/common/criteriaboxes.h"
#include "gui/lists/listpages.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Tab captions in tab order, for comparison with whole expected lists.
QStringList tabs(const TMainForm& window) {
    QStringList captions;
    for (int i = 0; i < window.PageControl->count(); ++i)
        captions << window.PageControl->tabText(i);
    return captions;
}

struct MainWindowFixture {
    TempFolder program;
    ScriptedPrompter prompter;
    TdmData data;
    TMainForm window{program.path(), data};

    // Finds an action by its visible text. Returns nullptr when no caption matches, so callers
    // must pass a caption that exists.
    QAction* page(const char* caption) {
        for (QAction* action : window.PageActions)
            if (action->text() == QLatin1String(caption))
                return action;
        return nullptr;
    }
};

// Seven actions in a fixed order. Triggering each opens the tabs in that same order. Each of the
// five list pages is tied to its table, while Timer and Charts are not list pages.
TEST(PageNavigation, ButtonBarOpensEachPageOnce) {
    MainWindowFixture f;
    QStringList captions;
    for (QAction* action : f.window.PageActions)
        captions << action->text();
    EXPECT_EQ(captions,
              (QStringList{"Timer", "Clients", "Projects", "Timesheets", "DRs/CRs", "Vehicles", "Charts"}));
    EXPECT_EQ(f.window.ButtonBar->windowTitle(), QStringLiteral("Horalyn Menu"));

    for (QAction* action : f.window.PageActions)
        action->trigger();
    EXPECT_EQ(tabs(f.window), captions);
    const struct {
        const char* caption;
        const char* table;
    } pages[] = {{"Clients", "Client"},
                 {"Projects", "Project"},
                 {"Timesheets", "Timesheet"},
                 {"DRs/CRs", "Account"},
                 {"Vehicles", "Vehicle"}};
    for (const auto& p : pages) {
        // Tabs equal the action captions here, so the caption's position in `captions` is also its
        // tab index.
        const int index = static_cast<int>(captions.indexOf(QLatin1String(p.caption)));
        auto* list = qobject_cast<TListUserControl*>(f.window.PageControl->widget(index));
        ASSERT_NE(list, nullptr) << p.caption;
        EXPECT_EQ(list->TableName, QLatin1String(p.table));
    }

    f.page("Clients")->trigger(); // already open: only activated
    EXPECT_EQ(tabs(f.window).count(QStringLiteral("Clients")), 1);
    EXPECT_EQ(f.window.PageControl->tabText(f.window.PageControl->currentIndex()), QStringLiteral("Clients"));
    EXPECT_EQ(f.window.CaptionPanel->caption(), QStringLiteral("Clients"));
    EXPECT_TRUE(f.prompter.errors.isEmpty()) << f.prompter.errors.join(QLatin1Char('\n')).toStdString();
}

// Closing Vehicles leaves Timer and Clients, and the caption follows the new current tab. On the
// Timer the close button is hidden and a click closes nothing. A closed Clients page opens again
// in the same place.
TEST(PageNavigation, CaptionPanelClosesListPagesButNeverTheTimer) {
    MainWindowFixture f;
    f.page("Clients")->trigger();
    f.page("Vehicles")->trigger();
    EXPECT_TRUE(f.window.CaptionPanel->closeButtonVisible());
    EXPECT_EQ(f.window.CaptionPanel->caption(), QStringLiteral("Vehicles"));

    f.window.CaptionPanel->closeButton()->click();
    EXPECT_EQ(tabs(f.window), (QStringList{"Timer", "Clients"}));
    EXPECT_EQ(f.window.CaptionPanel->caption(),
              f.window.PageControl->tabText(f.window.PageControl->currentIndex()));

    f.page("Timer")->trigger();
    EXPECT_FALSE(f.window.CaptionPanel->closeButtonVisible());
    f.window.CaptionPanelButtonClick();
    EXPECT_EQ(tabs(f.window), (QStringList{"Timer", "Clients"}));

    f.page("Clients")->trigger();
    f.window.CaptionPanelButtonClick();
    f.page("Clients")->trigger(); // a closed page is made afresh
    EXPECT_EQ(tabs(f.window), (QStringList{"Timer", "Clients"}));
}

// Passes a client key and name, a project key and name, and a week from 5 to 11 Feb. The
// Timesheets page becomes current with those keys and a query already of the timesheet kind, whose
// dates are the converted days.
TEST(PageNavigation, AChartBarOpensTheTimesheetsPageOnItsRows) {
    MainWindowFixture f;
    f.window.ShowTimesheets(TimesheetLink{QStringLiteral("C1"), QStringLiteral("Acme"), QStringLiteral("P1"),
                                          QStringLiteral("Roof"), QDate(2024, 2, 5), QDate(2024, 2, 11)});
    EXPECT_EQ(f.window.PageControl->tabText(f.window.PageControl->currentIndex()),
              QStringLiteral("Timesheets"));
    auto* list = qobject_cast<TListTimesheets*>(f.window.PageControl->currentWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ClientKey, QStringLiteral("C1"));
    EXPECT_EQ(list->ProjectKey, QStringLiteral("P1"));
    EXPECT_EQ(list->CL_Name->text(), QStringLiteral("Acme"));
    const auto* criteria = std::get_if<listcriteria::TimesheetCriteria>(&list->Query().criteria);
    ASSERT_NE(criteria, nullptr); // already searched
    EXPECT_EQ(criteria->clientKey, QStringLiteral("C1"));
    EXPECT_EQ(criteria->startDate, datetime::fromDate(QDate(2024, 2, 5)));
    EXPECT_EQ(criteria->endDate, datetime::fromDate(QDate(2024, 2, 11)));
}

} // namespace

// In a window of the designed size, each list page has its full width beside the tree panel:
// the search box's buttons and the grid are inside the window, not cut at its edge.
TEST(PageNavigation, ListPagesFitBesideTheTreeAtTheDesignedSize) {
    // 800×600 is the designed size. Posted events and processing let the layouts settle before
    // measuring.
    MainWindowFixture f;
    f.window.show();
    f.window.resize(800, 600);
    for (QAction* action : f.window.PageActions)
        action->trigger();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Index 0 is the Timer and is skipped. Charts has no Find button, so it is only checked
    // against its minimum size hint.
    for (int i = 1; i < f.window.PageControl->count(); ++i) {
        f.window.PageControl->setCurrentIndex(i);
        QCoreApplication::processEvents();
        auto* list = qobject_cast<TListUserControl*>(f.window.PageControl->widget(i));
        if (f.window.PageControl->tabText(i) == QLatin1String("Charts")) {
            const QWidget* page = f.window.PageControl->widget(i);
            EXPECT_GE(page->width(), page->minimumSizeHint().width());
            continue;
        }
        ASSERT_NE(list, nullptr);
        SCOPED_TRACE(list->TableName.toStdString());
        const QRect find(list->ButtonFind->mapTo(&f.window, QPoint(0, 0)), list->ButtonFind->size());
        // The Find button's rect, mapped into window coordinates, must lie fully inside the
        // window.
        EXPECT_TRUE(f.window.rect().contains(find)) << find.right() << " > " << f.window.width();
        EXPECT_GE(list->parentWidget()->width(), list->minimumWidth());
    }
}
