/*
 * Tests how window bounds are brought back onto the screens. `FitToScreens` is a pure function
 * that takes a wanted rectangle, a list of screen rectangles and a minimum size.
 * `RestoreFormPosition` reads a form's saved bounds from the program folder's ini file and applies
 * them to a widget on the real primary screen.
 */
#include "core/settings/globaloptions.h"
#include "core/settings/inifile.h"
#include "gui/common/formposition.h"
#include "support/testsupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

// What a hand-edited or foreign ini file can hold comes back as a window on the screens.
TEST(FitToScreens, KeepsTheWindowOnAnAvailableScreen) {
    // The two screens sit side by side. The second spans x 1920 to 3200 and is 1024 high.
    const QList<QRect> two = {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
    // A stored size below 640 by 480, or a negative one, is raised to this minimum.
    const QSize minimum(640, 480);
    struct Case {
        const char* what;
        QRect wanted;
        QRect expected;
    };
    // Straddling case: at 1800 the window has 120 px on the first screen and 680 on the second, so
    // it moves fully onto the second, at 1920. The case far to the right ends at x 1120 + 800 =
    // 1920, the first screen's right edge.
    const Case cases[] = {
        {"fits as stored", QRect(100, 50, 800, 600), QRect(100, 50, 800, 600)},
        {"on the second screen", QRect(2000, 100, 800, 600), QRect(2000, 100, 800, 600)},
        {"wider than any screen", QRect(0, 0, 100000, 600), QRect(0, 0, 1920, 600)},
        {"left beyond every screen", QRect(3300, 0, 800, 600), QRect(1120, 0, 800, 600)},
        {"far off to the left and above", QRect(-5000, -5000, 800, 600), QRect(0, 0, 800, 600)},
        {"smaller than allowed", QRect(10, 10, 69, 32), QRect(10, 10, 640, 480)},
        {"negative size", QRect(10, 10, -5, -5), QRect(10, 10, 640, 480)},
        {"straddling two screens goes to the larger part", QRect(1800, 0, 800, 600),
         QRect(1920, 0, 800, 600)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitToScreens(c.wanted, two, minimum), c.expected) << c.what;
    // A screen smaller than the minimum size still holds the whole window.
    EXPECT_EQ(FitToScreens(QRect(0, 0, 800, 600), {QRect(0, 0, 320, 240)}, minimum), QRect(0, 0, 320, 240));
    // With no screens there is nothing to fit against, so the rectangle comes back exactly as
    // given.
    EXPECT_EQ(FitToScreens(QRect(5, 5, 10, 10), {}, minimum), QRect(5, 5, 10, 10));
}

TEST(RestoreFormPosition, ClampsStoredValuesToTheScreen) {
    // These checks use the real primary screen, so they hold for whatever display the tests run
    // on.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* ini;
        const char* what;
    };
    // The last case pushes each value to the 32-bit limits, where adding position and size would
    // overflow.
    const Case cases[] = {
        {"[MainForm]\r\nWidth=100000\r\nHeight=100000\r\n", "a huge size"},
        {"[MainForm]\r\nLeft=3000\r\nTop=3000\r\n", "beyond the screen"},
        {"[MainForm]\r\nLeft=2147483647\r\nWidth=2147483647\r\nTop=-2147483648\r\n", "the extremes"},
    };
    for (const Case& c : cases) {
        TempFolder program;
        // The ini uses CRLF line ends. Each case gets a fresh folder so no value carries over.
        writeFile(program.file(QStringLiteral("horalyn.ini")), c.ini);
        const TGlobalOptions options(program.path());
        QWidget window;
        window.setMinimumSize(200, 100);
        window.resize(400, 300);
        RestoreFormPosition(options, window, QStringLiteral("MainForm"));
        EXPECT_TRUE(screen.contains(QRect(window.pos(), window.size()))) << c.what;
        // The widget's own minimum width of 200 must survive the clamping.
        EXPECT_GE(window.width(), 200) << c.what;
    }
}
