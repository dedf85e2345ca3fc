/*
 * Checks the conversion between twips and pixels and the two window-system implementations.
 * QtWindowSystem is run against real widgets and screens to show that stay-on-top changes keep a
 * window's visibility and geometry, and that screen and DPI come from the window's own screen.
 * FixedWindowSystem only records top-most requests and reports the screen and DPI it was given.
 */
#include "platform/windowsystem.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace almarin::platform;

namespace {

// One conversion case: a twips value, a logical DPI and the rounded pixel count expected.
struct TwipsCase
{
    int twips;
    double dpi;
    int pixels;
};

TEST(Twips, ConvertAtTheScreensLogicalDpiRounded)
{
    const TwipsCase cases[] = {
        {1440, 96, 96},   {1440, 120, 120}, {1440, 144, 144}, {15, 96, 1},      {7, 96, 0}, {8, 96, 1},
        {12000, 96, 800}, {9000, 96, 600},  {1500, 96, 100},  {-1440, 96, -96}, {0, 96, 0},
    };
    for (const TwipsCase& c : cases)
        EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
    EXPECT_EQ(pixelsToTwips(96, 96), 1440);
    EXPECT_EQ(pixelsToTwips(1, 96), 15);
    EXPECT_EQ(pixelsToTwips(100, 120), 1200);
    for (const double dpi : {96.0, 120.0, 144.0}) {
        for (const int pixels : {0, 1, 7, 100, 1023})
            EXPECT_EQ(twipsToPixels(pixelsToTwips(pixels, dpi), dpi), pixels) << pixels << " at " << dpi;
    }
}

// Changing the window flags of a shown QWidget hides it. The test expects setTopMost to leave the
// window visible, with the flag on both the widget and its native window, and at the same
// geometry. The short wait lets window-system events settle first.
TEST(QtWindowSystem, TopMostKeepsAShownWindowShownWhereItWas)
{
    QWidget window;
    window.resize(300, 200);
    window.move(100, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.geometry();
    QtWindowSystem system;

    system.setTopMost(&window, true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::qWait(20);
    EXPECT_EQ(window.geometry(), before);

    system.setTopMost(&window, false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.geometry(), before);
}

// On a hidden window, setTopMost must not show it, and the flag must still be on the native window
// once it is shown.
TEST(QtWindowSystem, AHiddenWindowTakesTheFlagAlongWhenShown)
{
    QWidget window;
    QtWindowSystem system;
    system.setTopMost(&window, true);
    EXPECT_FALSE(window.isVisible());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// The DPI must be the screen's vertical logical DPI. A null window must mean the primary screen.
TEST(QtWindowSystem, ScreenAndDpiAreThoseOfTheWindowsScreen)
{
    QWidget window;
    QtWindowSystem system;
    QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(system.screenGeometry(&window), screen->geometry());
    EXPECT_DOUBLE_EQ(system.logicalDpi(&window), screen->logicalDotsPerInchY());
    EXPECT_EQ(system.screenGeometry(nullptr), QGuiApplication::primaryScreen()->geometry());
}

// topMost() is std::nullopt until a request is made for that window, and then it is the last value
// asked for. Requests are only recorded and never touch the widget's own flags.
TEST(FixedWindowSystem, RecordsTopMostRequestsAndReportsItsScreen)
{
    FixedWindowSystem system(QRect(0, 0, 800, 600), 120);
    QWidget main;
    QWidget tool;
    EXPECT_EQ(system.topMost(&main), std::nullopt);
    system.setTopMost(&main, true);
    system.setTopMost(&tool, true);
    system.setTopMost(&main, false);
    ASSERT_EQ(system.topMostCalls.size(), 3u);
    EXPECT_EQ(system.topMostCalls[1].window, &tool);
    EXPECT_EQ(system.topMost(&main), false);
    EXPECT_EQ(system.topMost(&tool), true);
    EXPECT_FALSE(main.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(system.screenGeometry(&main), QRect(0, 0, 800, 600));
    EXPECT_EQ(system.logicalDpi(&main), 120);
}

} // namespace
