/*
 * Checks the splash window Uvod and the About window through the StartupTest fixture's window
 * registry and its recording platform fakes. The splash tests fetch Uvod with registry().get and
 * drive it with QTest key and mouse events. They then read back its visibility, the commands the
 * fake launcher recorded and the message dialogs it raised. A parameterised suite ties whether the
 * toolbar appears after the splash closes to the main window's Zobtool item and the stored sign-in
 * mode. The About tests cover its texts, the OK button, the System Info launch-or-message rule and
 * the Timer2 animation.
 */
#include "startupfixture.h"

#include "about/about.h"
#include "about/uvod.h"
#include "core/appinfo.h"
#include "core/settingkeys.h"
#include "mainwindow/form7.h"
#include "settings/ftool.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace almarin::testing {
namespace {

class UvodTest : public StartupTest
{
  protected:
    // find returns a pointer that may be null, so an FTool that does not exist counts as hidden,
    // and the check never brings a toolbar into being.
    bool toolbarShown()
    {
        const FTool* toolbar = registry().find<FTool>();
        return toolbar && toolbar->isVisible();
    }
};

TEST_F(UvodTest, ShowsNameVersionAndMakerLines)
{
    Uvod& splash = registry().get<Uvod>();
    EXPECT_EQ(splash.lblProductName->text(), QStringLiteral("Almarin"));
    EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Verze 1.1.30"));
    // The licence label carries the maker's web address constant, the same text the click test
    // below expects to reach the launcher.
    EXPECT_EQ(splash.lblLicenseTo->text(), kMakerWebSite);
    EXPECT_FALSE(splash.lblCompany->text().isEmpty());
    EXPECT_FALSE(splash.lblCompanyProduct->text().isEmpty());
    EXPECT_FALSE(splash.Label1->text().isEmpty());
    EXPECT_FALSE(splash.imgLogo->pixmap().isNull());
    EXPECT_EQ(splash.font().family(), QStringLiteral("Comic Sans MS"));
}

TEST_F(UvodTest, KeyPressClickAndMouseDownCloseIt)
{
    // The closers are printable keys, Escape, Return, left and right presses on the window and a
    // click on a child label, and each one on its own must hide the splash.
    const std::vector<std::function<void(Uvod&)>> closers{
        [](Uvod& w) { QTest::keyClick(&w, Qt::Key_A); },
        [](Uvod& w) { QTest::keyClick(&w, Qt::Key_Escape); },
        [](Uvod& w) { QTest::keyClick(&w, Qt::Key_Return); },
        [](Uvod& w) { QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(5, 5)); },
        [](Uvod& w) { QTest::mouseClick(w.lblProductName, Qt::LeftButton); },
        [](Uvod& w) { QTest::mousePress(&w, Qt::RightButton, {}, QPoint(5, 5)); },
    };
    for (std::size_t i = 0; i < closers.size(); ++i) {
        Uvod& splash = registry().get<Uvod>();
        splash.show();
        closers[i](splash);
        EXPECT_FALSE(splash.isVisible()) << "closer " << i;
        // Unloading here means the next iteration's get does not hand back the window this closer
        // already hid.
        registry().unload<Uvod>();
    }
}

TEST_F(UvodTest, ModifierAloneDoesNotCloseIt)
{
    Uvod& splash = registry().get<Uvod>();
    splash.show();
    // A key that is only a modifier must not count as closing input, unlike Key_A in the test
    // above.
    QTest::keyClick(&splash, Qt::Key_Shift);
    EXPECT_TRUE(splash.isVisible());
}

TEST_F(UvodTest, WebAddressOpensTheMakersSiteAndKeepsTheWindow)
{
    Uvod& splash = registry().get<Uvod>();
    splash.show();
    QTest::mouseClick(splash.lblLicenseTo, Qt::LeftButton);

    // The click must reach the launcher exactly once before any of the started entries below is
    // indexed.
    ASSERT_EQ(platform().launcher().started.size(), 1u);
    // The expected command comes from the same showInDesktop helper with a hidden window style, so
    // program and arguments are compared without spelling them out here.
    const platform::Command expected = platform::showInDesktop(kMakerWebSite, platform::WindowStyle::Hidden);
    EXPECT_EQ(platform().launcher().started[0].program, expected.program);
    EXPECT_EQ(platform().launcher().started[0].arguments, expected.arguments);
    EXPECT_TRUE(platform().launcher().started[0].arguments.join(QString()).contains(kMakerWebSite));
    // Unlike the closers above, clicking the web address leaves the splash open.
    EXPECT_TRUE(splash.isVisible());
}

TEST_F(UvodTest, FailedStartOfTheBrowserIsSilent)
{
    // The launcher's next start reports failure; the attempt must still be recorded, and no
    // message box may follow.
    platform().launcher().results = {false};
    Uvod& splash = registry().get<Uvod>();
    splash.show();
    QTest::mouseClick(splash.lblLicenseTo, Qt::LeftButton);
    EXPECT_EQ(platform().launcher().started.size(), 1u);
    EXPECT_TRUE(platform().dialogs().messages.empty());
}

// One row of the toolbar table: the Zobtool item's checked state, the ShowSignIn text to store,
// and whether the toolbar should be visible once the splash closes.
struct ToolbarCase
{
    bool toolbarItemChecked;
    const char* signIn; // stored "Showlog", nullptr = missing
    bool toolbarShown;
};

class UvodToolbarTest : public UvodTest, public ::testing::WithParamInterface<ToolbarCase>
{
};

TEST_P(UvodToolbarTest, ClosingTheSplashShowsTheToolbarWhenCheckedAndNoSignIn)
{
    if (GetParam().signIn)
        keys::ShowSignIn.write(QString::fromUtf8(GetParam().signIn));
    // Someone who can sign in, so that the mode decides.
    SaveSetting(kAppName, QStringLiteral("Path"), QStringLiteral("Jana"), QStringLiteral("tajne"));
    registry().get<Form7>().Zobtool->setChecked(GetParam().toolbarItemChecked);
    // The toolbar is unloaded first, so any toolbar seen afterwards was brought up by closing the
    // splash.
    registry().unload<FTool>();

    Uvod& splash = registry().get<Uvod>();
    splash.show();
    // Space is an ordinary key, so it closes the splash like Key_A does.
    QTest::keyClick(&splash, Qt::Key_Space);
    EXPECT_EQ(toolbarShown(), GetParam().toolbarShown);

    // The unload that follows at the end of the wait does not run the step again.
    registry().unload<FTool>();
    splash.Unload();
    EXPECT_EQ(registry().find<FTool>(), nullptr);
}

// The toolbar shows only when the item is checked and the stored sign-in value is not "True"; a
// missing key, "False" and the unconvertible "abc" all behave as sign-in off.
INSTANTIATE_TEST_SUITE_P(Cases, UvodToolbarTest,
                         ::testing::Values(ToolbarCase{true, nullptr, true}, ToolbarCase{true, "False", true},
                                           ToolbarCase{true, "True", false},
                                           ToolbarCase{false, nullptr, false},
                                           ToolbarCase{false, "False", false},
                                           ToolbarCase{true, "abc", true}));

TEST_F(UvodTest, SplashUnloadedAtTheEndOfTheWaitShowsTheCheckedToolbar)
{
    keys::FirstStart.write(QStringLiteral("False"));
    registry().get<Form7>().Zobtool->setChecked(true);
    registry().unload<FTool>();

    // ShowSplash runs the whole timed wait and, with FirstStart "False", ends by unloading the
    // splash and showing the checked toolbar.
    ShowSplash();

    EXPECT_TRUE(toolbarShown());
    EXPECT_EQ(registry().find<Uvod>(), nullptr);
}

TEST_F(UvodTest, AboutSplashIsModalAndUnloadedAfterwards)
{
    registry().get<Form7>().Zobtool->setChecked(true);
    registry().unload<FTool>();
    bool modal = false;
    // The callback runs inside ShowAboutSplash's modal showing, records whether the splash is both
    // visible and modal, and then clicks it so that the showing ends.
    atNextEvents([this, &modal] {
        Uvod* splash = registry().find<Uvod>();
        ASSERT_NE(splash, nullptr);
        modal = splash->isVisible() && splash->isModal();
        QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(5, 5));
    });

    ShowAboutSplash();

    EXPECT_TRUE(modal);
    EXPECT_EQ(registry().find<Uvod>(), nullptr);
    EXPECT_TRUE(toolbarShown());
}

// ---- About -----------------------------------------------------------------------------

class AboutTest : public StartupTest
{
};

TEST_F(AboutTest, CaptionTitleVersionAndButtons)
{
    About& about = registry().get<About>();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("O Aplikaci: Almarin"));
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Almarin"));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version 1.1.30"));
    EXPECT_EQ(about.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(about.cmdSysInfo->text(), QStringLiteral("&System Info..."));
    // Timer2 is already running at 180 ms as soon as the window exists.
    EXPECT_EQ(about.Timer2->interval(), 180);
    EXPECT_TRUE(about.Timer2->isActive());
}

TEST_F(AboutTest, OkClosesTheModalWindow)
{
    // OK is pressed from inside ShowAbout's modal loop; once ShowAbout returns, the window is gone
    // from the registry.
    atNextEvents([this] { registry().find<About>()->cmdOK->click(); });
    ShowAbout();
    EXPECT_EQ(registry().find<About>(), nullptr);
}

// One System Info row: the program path made known to the fake platform, the result the launcher
// reports for the start, and whether the unavailable message is expected.
struct SysInfoCase
{
    const char* program; // nullptr: no program known
    bool starts;
    bool message;
};

class SysInfoTest : public AboutTest, public ::testing::WithParamInterface<SysInfoCase>
{
};

TEST_P(SysInfoTest, StartsTheProgramOrSaysItIsUnavailable)
{
    if (GetParam().program)
        platform().setSystemInfo(QString::fromUtf8(GetParam().program));
    // The single queued result decides whether this one start attempt succeeds.
    platform().launcher().results = {GetParam().starts};

    registry().get<About>().cmdSysInfo->click();

    const auto& started = platform().launcher().started;
    if (GetParam().program) {
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].program, QString::fromUtf8(GetParam().program));
        EXPECT_TRUE(started[0].arguments.isEmpty());
        // The program is started on its own, with no arguments and a normal window style.
        EXPECT_EQ(started[0].style, platform::WindowStyle::Normal);
    } else {
        EXPECT_TRUE(started.empty());
    }
    const auto& messages = platform().dialogs().messages;
    if (GetParam().message) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
        EXPECT_EQ(messages[0].title, QStringLiteral("Almarin"));
        EXPECT_EQ(messages[0].buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(messages[0].icon, platform::MessageIcon::None);
    } else {
        EXPECT_TRUE(messages.empty());
    }
}

// With no program known there is no launch and a message is shown; a known program that starts
// gives no message; a known program whose start fails gives the message.
INSTANTIATE_TEST_SUITE_P(Cases, SysInfoTest,
                         ::testing::Values(SysInfoCase{nullptr, true, true},
                                           SysInfoCase{"C:\\Program Files\\Common Files\\msinfo32.exe", true,
                                                       false},
                                           SysInfoCase{"C:\\Windows\\msinfo32.exe", false, true}));

TEST_F(AboutTest, PictureWandersAlongAWaveAndJumpsBackAfterTen)
{
    About& about = registry().get<About>();
    // Stopping the timer leaves the direct Timer2_Timer calls below as the only thing moving
    // Image3.
    about.Timer2->stop();
    const int unit = About::kScaleUnit;
    std::vector<QPoint> path;
    for (int tick = 0; tick < 50; ++tick) {
        about.Timer2_Timer();
        path.push_back(about.Image3->pos());
    }
    int jumps = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_GT(path[i].x(), 0);
        // x stays within half a unit to ten and a half units of About::kScaleUnit.
        EXPECT_LE(path[i].x(), qRound(10.5 * unit));
        // A wave of amplitude 1 around 2.25.
        EXPECT_GE(path[i].y(), qRound(1.25 * unit) - 1);
        EXPECT_LE(path[i].y(), qRound(3.25 * unit) + 1);
        if (i == 0)
            continue;
        if (path[i].x() < path[i - 1].x()) {
            ++jumps;
            // A backward step must run from the far end, 10.5 units, straight back to the start at
            // 0.5 units.
            EXPECT_EQ(path[i - 1].x(), qRound(10.5 * unit)); // it passed 10 first
            EXPECT_EQ(path[i].x(), qRound(0.5 * unit));
        } else {
            // Every other step is forward by exactly half a unit.
            EXPECT_EQ(path[i].x() - path[i - 1].x(), unit / 2);
        }
    }
    EXPECT_EQ(jumps, 2); // 21 steps of 0.5 per crossing
    const auto [low, high] =
        std::minmax_element(path.begin(), path.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
    // A spread of more than one unit rules out a path that is flat and merely stays inside the
    // bounds.
    EXPECT_GT(high->y() - low->y(), unit); // it really moves up and down
}

TEST_F(AboutTest, PhaseCounterWrapsInsteadOfGrowing)
{
    About& about = registry().get<About>();
    about.Timer2->stop();
    // The phase counter goes back to 0 when it reaches kPhaseWrap, so after kPhaseWrap + 3 ticks
    // it reads 3 and not kPhaseWrap + 3.
    for (int tick = 0; tick < About::kPhaseWrap + 3; ++tick)
        about.Timer2_Timer();
    EXPECT_EQ(about.phase(), 3);
    // The wave goes on without a visible jump at the wrap.
    EXPECT_NEAR(std::sin(About::kPhaseWrap), 0.0, 1e-4);
}

} // namespace
} // namespace almarin::testing
