/*
 * Tests the page base class and the side panel. `CreatePage` gives a page an object name from the
 * clock at creation and calls `InitControl` during creation. `ShowStatus` writes to or empties the
 * page's status bar. The side panel starts pinned and slid out; once unpinned, it slides out only
 * between an enter and a leave event.
 */
#include "core/types/clock.h"
#include "gui/common/usercontrol.h"
#include "gui/tree/sidepanel.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

// Records whether `CreatePage` called the `InitControl` override.
class SamplePage : public TUserControl {
public:
    using TUserControl::TUserControl;
    void InitControl() override { initialised = true; }
    bool initialised = false;
};

} // namespace

TEST(UserControl, IsNamedAfterItsCreationTimeAndSetUpWhileBeingMade) {
    ManualClock clock(datetime::encode(2024, 3, 5, 14, 7, 9));
    std::unique_ptr<SamplePage> page;
    {
        // The manual clock is installed only for the creation; leaving the scope restores the
        // previous clock.
        const ScopedClock installed(clock);
        page.reset(CreatePage<SamplePage>(QStringLiteral("Client"), nullptr));
    }

    EXPECT_TRUE(page->initialised);
    EXPECT_EQ(page->TableName, QStringLiteral("Client"));
    // The date-time 2024-03-05 14:07:09 becomes the 14 digits 20240305140709 after the fixed
    // prefix.
    EXPECT_EQ(page->objectName(), QStringLiteral("HoralynUserControl20240305140709"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^HoralynUserControl\\d{14}$"))
                    .match(page->objectName())
                    .hasMatch());
}

TEST(UserControl, ShowStatusSetsAndEmptiesTheStatusLine) {
    std::unique_ptr<SamplePage> page(CreatePage<SamplePage>(QStringLiteral("Project"), nullptr));
    page->ShowStatus(QStringLiteral("12 records"));
    EXPECT_EQ(page->StatusBar1->currentMessage(), QStringLiteral("12 records"));
    // An empty string clears the message rather than leaving the previous one.
    page->ShowStatus(QString());
    EXPECT_EQ(page->StatusBar1->currentMessage(), QString());
}

TEST(SidePanel, UnpinnedSlidesInOnlyWhileTheMouseIsOver) {
    auto* content = new QLabel(QStringLiteral("tree"));
    TSidePanel panel(QStringLiteral("Project Tree"), content);
    panel.show();
    EXPECT_TRUE(panel.isPinned());
    EXPECT_TRUE(panel.isSlidOut());

    // Unpinning slides the panel in at once, with no leave event needed.
    panel.setPinned(false);
    EXPECT_FALSE(panel.isSlidOut());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&panel, &enter);
    EXPECT_TRUE(panel.isSlidOut());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&panel, &leave);
    EXPECT_FALSE(panel.isSlidOut());

    panel.setPinned(true);
    // When pinned, a leave event no longer slides the panel in.
    QCoreApplication::sendEvent(&panel, &leave);
    EXPECT_TRUE(panel.isSlidOut());
}
