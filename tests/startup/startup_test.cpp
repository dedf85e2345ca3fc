/*
 * Tests Main's start sequence: the paths dialog on a first start, the timed splash while the main
 * window stays hidden, and then the main window or the sign-in window. They also cover how the
 * first tables are supplied, how an empty diary is replaced, the once-a-day diary backup, and
 * startup error messages. Observations during the sequence come from atNextEvents callbacks that
 * fire inside the modal paths dialog and inside the splash's waiting loop, and the results are
 * gathered into Observed. Time is measured with the fixture's clock, whose readings advance in
 * kClockStepMs steps. The wait tests check exact end times against those steps, and they also
 * check WaitProcessingEvents and ShowPrintingNotice.
 */
#include "startupfixture.h"

#include "about/uvod.h"
#include "core/backup.h"
#include "core/datafolder.h"
#include "core/settingkeys.h"
#include "mainwindow/fload.h"
#include "mainwindow/form7.h"
#include "settings/fset.h"
#include "settings/ftool.h"
#include "users/flogin.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace almarin::testing {
namespace {

// What the sequence looked like from inside: taken by timers that fire in the modal
// paths dialog's loop and in the splash's waiting loop.
struct Observed
{
    bool pathsDialogShown = false;
    // Expected to be false on a first start, because the splash is created only after the paths
    // dialog closes.
    bool splashExistedDuringPathsDialog = false;
    bool splashShown = false;
    bool mainWindowHiddenDuringSplash = false;
    // Expected to be false, because the settings dialog is created only after the splash.
    bool settingsDialogDuringSplash = false;
};

class MainTest : public StartupTest
{
  protected:
    using StartupTest::StartupTest;

    // Presses OK in the paths dialog when it comes up, and looks at the splash when the
    // waiting loop runs.
    void observe(Observed& seen)
    {
        // The nested callback is registered before OK is clicked, because the click ends the
        // dialog's modal loop and the splash's wait comes next.
        atNextEvents([this, &seen] {
            if (FLoad* paths = registry().find<FLoad>(); paths && paths->isVisible()) {
                seen.pathsDialogShown = true;
                seen.splashExistedDuringPathsDialog = registry().find<Uvod>() != nullptr;
                atNextEvents([this, &seen] { observeSplash(seen); });
                paths->Command2->click();
                return;
            }
            observeSplash(seen);
        });
    }

    void observeSplash(Observed& seen)
    {
        // Only find is used here, so observing never creates a window that the sequence did not
        // create.
        const Uvod* splash = registry().find<Uvod>();
        seen.splashShown = splash && splash->isVisible();
        const Form7* main = registry().find<Form7>();
        seen.mainWindowHiddenDuringSplash = main && !main->isVisible();
        seen.settingsDialogDuringSplash = registry().find<FSet>() != nullptr;
    }

    bool mainWindowShown() const
    {
        // Reads the same registry through its singleton, and reports shown only if a main window
        // exists and is visible.
        const Form7* main = WindowRegistry::instance().find<Form7>();
        return main && main->isVisible();
    }
};

TEST_F(MainTest, FirstStartShowsThePathsDialogThenTheSplashThenTheMainWindow)
{
    Observed seen;
    observe(seen);
    const QDateTime before = clockNow();

    // Each callback set up by observe is run while Main is still running.
    ASSERT_TRUE(Main());

    EXPECT_TRUE(seen.pathsDialogShown);
    EXPECT_FALSE(seen.splashExistedDuringPathsDialog);
    EXPECT_TRUE(seen.splashShown);
    EXPECT_TRUE(seen.mainWindowHiddenDuringSplash);
    EXPECT_FALSE(seen.settingsDialogDuringSplash); // created after the splash
    EXPECT_TRUE(mainWindowShown());
    const FSet* settings = registry().find<FSet>();
    ASSERT_NE(settings, nullptr);
    // The settings dialog exists after the start, but it stays hidden.
    EXPECT_FALSE(settings->isVisible());
    EXPECT_EQ(registry().find<Uvod>(), nullptr);
    EXPECT_EQ(registry().find<FLoad>(), nullptr);
    // With the splash shown, the start takes at least 2600 ms of clock time.
    EXPECT_GE(before.msecsTo(clockNow()), 2600);

    // The diary-file browse ran at once, pointed at the diary in the data folder.
    ASSERT_EQ(platform().dialogs().files.size(), 1u);
    // The first-start browse points at Deník.dbf inside the default data folder.
    EXPECT_EQ(platform().dialogs().files[0].initialFileName,
              platform().folder() + QStringLiteral("/Almarin/Deník.dbf"));
    EXPECT_EQ(platform().dialogs().files[0].filter,
              QStringLiteral("Soubory Almarinu (*.dbf,*.htm) |*.dbf;*.htm| Všechny soubory (*.*)|*.*|"));
    EXPECT_EQ(keys::FirstStart.readOr(QStringLiteral("missing")), QStringLiteral("False"));
}

TEST_F(MainTest, SecondStartGoesStraightToTheSplash)
{
    keys::FirstStart.write(QStringLiteral("False"));
    Observed seen;
    observe(seen);

    ASSERT_TRUE(Main());

    EXPECT_FALSE(seen.pathsDialogShown);
    EXPECT_TRUE(seen.splashShown);
    EXPECT_TRUE(platform().dialogs().files.empty());
    EXPECT_TRUE(mainWindowShown());
}

TEST_F(MainTest, FirstStartFlagThatDoesNotConvertCountsAsAFirstStart)
{
    // A value that does not convert to a boolean counts as a first start, and afterwards the flag
    // is rewritten as "False".
    keys::FirstStart.write(QStringLiteral("abc"));
    Observed seen;
    observe(seen);

    ASSERT_TRUE(Main());

    EXPECT_TRUE(seen.pathsDialogShown);
    EXPECT_EQ(keys::FirstStart.read(), QStringLiteral("False"));
}

struct SplashCase
{
    // The raw text stored under ShowSplash, and whether a splash is expected.
    const char* stored;
    bool splash;
};

class SplashSettingTest : public MainTest, public ::testing::WithParamInterface<SplashCase>
{
};

TEST_P(SplashSettingTest, DecidesSplashAndHiddenSettingsDialog)
{
    keys::FirstStart.write(QStringLiteral("False"));
    keys::ShowSplash.write(QString::fromUtf8(GetParam().stored));
    Observed seen;
    observe(seen);
    const QDateTime before = clockNow();

    ASSERT_TRUE(Main());

    EXPECT_EQ(seen.splashShown, GetParam().splash);
    // The settings dialog is created only when the splash runs.
    EXPECT_EQ(registry().find<FSet>() != nullptr, GetParam().splash);
    if (GetParam().splash) {
        EXPECT_GE(before.msecsTo(clockNow()), 2600); // the wait took its time
    }
    EXPECT_TRUE(mainWindowShown());
    // The stored value is left as it was.
    EXPECT_EQ(keys::ShowSplash.read(), QString::fromUtf8(GetParam().stored));
}

// Only "0" and "False" turn the splash off; "1", "True", the unconvertible "abc" and empty text
// all show it.
INSTANTIATE_TEST_SUITE_P(Values, SplashSettingTest,
                         ::testing::Values(SplashCase{"0", false}, SplashCase{"False", false},
                                           SplashCase{"1", true}, SplashCase{"True", true},
                                           SplashCase{"abc", true}, SplashCase{"", true}));

TEST_F(MainTest, SignInModeShowsTheSignInWindowAndNotTheMainWindow)
{
    keys::FirstStart.write(QStringLiteral("False"));
    keys::ShowSignIn.write(QStringLiteral("True"));
    // Someone who can sign in.
    SaveSetting(kAppName, QStringLiteral("Path"), QStringLiteral("Jana"), QStringLiteral("tajne"));

    ASSERT_TRUE(Main());

    const FLogin* signIn = registry().find<FLogin>();
    ASSERT_NE(signIn, nullptr);
    EXPECT_TRUE(signIn->isVisible());
    // In sign-in mode the main window is not shown after the start.
    EXPECT_FALSE(mainWindowShown());
}

TEST_F(MainTest, SignInFlagThatDoesNotConvertShowsTheMainWindow)
{
    keys::FirstStart.write(QStringLiteral("False"));
    keys::ShowSplash.write(QStringLiteral("0"));
    // An unconvertible sign-in value behaves as off, and no sign-in window is created.
    keys::ShowSignIn.write(QStringLiteral("abc"));

    ASSERT_TRUE(Main());

    EXPECT_EQ(registry().find<FLogin>(), nullptr);
    EXPECT_TRUE(mainWindowShown());
}

TEST_F(MainTest, SplashAtOneSecondBeforeMidnightEndsAboutTwoPointSixSecondsLater)
{
    // Starting one second before the year ends makes the splash wait run over midnight into a new
    // date and year.
    platform().clock().set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    keys::FirstStart.write(QStringLiteral("False"));
    const QDateTime before = clockNow();

    ASSERT_TRUE(Main());

    // The main window's timers read the clock too, so a few extra steps are allowed.
    const QDateTime after = clockNow();
    EXPECT_EQ(after.date(), QDate(2027, 1, 1));
    EXPECT_GE(before.msecsTo(after), 2600);
    // The upper bound allows up to 60 extra clock steps taken by the main window's timers.
    EXPECT_LT(before.msecsTo(after), 2600 + 60 * kClockStepMs);
}

TEST_F(MainTest, FailureToSupplyTheFirstTablesIsShownAndTheStartGoesOn)
{
    // The data folder cannot be created where a plain file stands.
    QFile blocker(platform().folder() + QStringLiteral("/Almarin"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The blocker is made before the skip, so a build without shipped tables still leaves that
    // file behind.
    if (ShippedDataFolder().isEmpty())
        GTEST_SKIP() << "no shipped tables in this build";
    keys::FirstStart.write(QStringLiteral("False"));
    keys::ShowSplash.write(QStringLiteral("0"));

    ASSERT_TRUE(Main());

    ASSERT_FALSE(platform().dialogs().messages.empty());
    const auto& first = platform().dialogs().messages.front();
    // The message begins with the general startup error prefix and names the file in the way.
    EXPECT_TRUE(first.text.startsWith(QStringLiteral("Vyskytla se chyba. \r\nSložku dat ")))
        << first.text.toStdString();
    EXPECT_TRUE(first.text.contains(QStringLiteral("v cestě je soubor stejného jména")))
        << first.text.toStdString();
    EXPECT_EQ(first.title, QStringLiteral("Almarin - Chyba!"));
    EXPECT_EQ(first.icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(first.buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(mainWindowShown());
}

TEST_F(MainTest, FirstTablesAreCopiedIntoTheDefaultDataFolder)
{
    if (ShippedDataFolder().isEmpty())
        GTEST_SKIP() << "no shipped tables in this build";
    keys::FirstStart.write(QStringLiteral("False"));
    keys::ShowSplash.write(QStringLiteral("0"));

    ASSERT_TRUE(Main());

    EXPECT_TRUE(QFile::exists(platform().folder() + QStringLiteral("/Almarin/Deník.dbf")));
    EXPECT_TRUE(QFile::exists(platform().folder() + QStringLiteral("/Almarin/Svákty.dbf")));
}

// An empty diary left by another program is moved aside and replaced; the user is told.
TEST_F(MainTest, EmptyDiaryIsReplacedAndTheUserIsTold)
{
    if (ShippedDataFolder().isEmpty())
        GTEST_SKIP() << "no shipped tables in this build";
    const QString folder = platform().folder() + QStringLiteral("/Almarin");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile empty(folder + QStringLiteral("/Deník.dbf"));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    keys::FirstStart.write(QStringLiteral("False"));
    keys::ShowSplash.write(QStringLiteral("0"));

    ASSERT_TRUE(Main());

    ASSERT_FALSE(platform().dialogs().messages.empty());
    const auto& first = platform().dialogs().messages.front();
    EXPECT_TRUE(first.text.contains(QStringLiteral("Deník.dbf.prázdný"))) << first.text.toStdString();
    EXPECT_EQ(first.title, QStringLiteral("Almarin - Upozornění!"));
    EXPECT_EQ(first.icon, platform::MessageIcon::Information);
    EXPECT_GT(QFileInfo(folder + QStringLiteral("/Deník.dbf")).size(), 0);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Deník.dbf.prázdný")));
    EXPECT_TRUE(mainWindowShown());
}

// The day's copy of the diary is taken before the main window shows, once a day.
TEST_F(MainTest, TheDaysFirstStartBacksUpTheDiaryAndLaterStartsThatDayDoNot)
{
    if (ShippedDataFolder().isEmpty())
        GTEST_SKIP() << "no shipped tables in this build";
    keys::FirstStart.write(QStringLiteral("False"));
    const QString data = platform().folder() + QStringLiteral("/Almarin");
    const QString backups = data + QStringLiteral("/Zálohy");
    bool backedUpBeforeTheMainWindow = false;
    // Runs during the splash's wait, before the main window shows, and records whether the day's
    // copy already exists at that point.
    atNextEvents([&] { // in the splash's wait
        backedUpBeforeTheMainWindow =
            !mainWindowShown() && QFile::exists(backups + QStringLiteral("/Deník 2026-12-12.dbf"));
    });

    ASSERT_TRUE(Main());

    EXPECT_TRUE(backedUpBeforeTheMainWindow);
    // The copy is named after the clock's date, 2026-12-12 in this test, and it holds the diary's
    // bytes exactly as they stood.
    EXPECT_EQ(BackupFiles(backups), QStringList{QStringLiteral("Deník 2026-12-12.dbf")});
    QFile diary(data + QStringLiteral("/Deník.dbf"));
    ASSERT_TRUE(diary.open(QIODevice::ReadOnly));
    const QByteArray firstState = diary.readAll();
    diary.close();
    QFile copy(backups + QStringLiteral("/Deník 2026-12-12.dbf"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), firstState);
    copy.close();

    // Changed later that day, the diary is not copied again until the next day.
    ASSERT_TRUE(diary.open(QIODevice::ReadWrite));
    ASSERT_TRUE(diary.seek(3)); // the header's day of the last change
    // Writes 14 if the byte was 13 and 13 otherwise, so the header always differs from the copy.
    ASSERT_TRUE(diary.putChar(firstState.at(3) == 13 ? 14 : 13));
    diary.close();
    keys::ShowSplash.write(QStringLiteral("0"));
    // Every window is unloaded before each further Main, so each start begins with no windows.
    registry().unloadAll();
    ASSERT_TRUE(Main());
    EXPECT_EQ(BackupFiles(backups).size(), 1);

    registry().unloadAll();
    // Moving the clock to the next day makes Main take a second dated copy beside the first.
    platform().clock().set(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    ASSERT_TRUE(Main());
    EXPECT_EQ(BackupFiles(backups),
              (QStringList{QStringLiteral("Deník 2026-12-12.dbf"), QStringLiteral("Deník 2026-12-13.dbf")}));
    EXPECT_TRUE(platform().dialogs().messages.empty());
}

TEST_F(MainTest, ABackupThatCannotBeWrittenIsReportedOnceADayAndTheStartGoesOn)
{
    if (ShippedDataFolder().isEmpty())
        GTEST_SKIP() << "no shipped tables in this build";
    keys::FirstStart.write(QStringLiteral("False"));
    keys::ShowSplash.write(QStringLiteral("0"));
    ASSERT_TRUE(Main()); // supplies the first tables and takes the first copy
    registry().unloadAll();
    const QString backups = platform().folder() + QStringLiteral("/Almarin/Zálohy");
    // The backup folder is removed and replaced by a plain file of the same name, so a copy cannot
    // be written on the next day's start.
    ASSERT_TRUE(QDir(backups).removeRecursively());
    QFile blocker(backups); // the folder cannot be created where a plain file stands
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform().clock().set(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));

    ASSERT_TRUE(Main());

    ASSERT_EQ(platform().dialogs().messages.size(), 1u);
    const auto& shown = platform().dialogs().messages.front();
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Zálohu deníku nelze uložit: složku ")))
        << shown.text.toStdString();
    EXPECT_EQ(shown.title, QStringLiteral("Almarin - Chyba!"));
    EXPECT_EQ(shown.buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(mainWindowShown());

    registry().unloadAll();
    ASSERT_TRUE(Main());
    EXPECT_EQ(platform().dialogs().messages.size(), 1u); // not again that day
    EXPECT_TRUE(mainWindowShown());

    registry().unloadAll();
    platform().clock().set(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    ASSERT_TRUE(Main());
    EXPECT_EQ(platform().dialogs().messages.size(), 2u); // the next day it is told again
}

TEST_F(MainTest, StartupErrorMessage)
{
    ShowStartupError(QStringLiteral("Popis"));

    ASSERT_EQ(platform().dialogs().messages.size(), 1u);
    const auto& shown = platform().dialogs().messages[0];
    // The shown text is the fixed prefix, a CR LF pair, and then the given description.
    EXPECT_EQ(shown.text, QStringLiteral("Vyskytla se chyba. \r\nPopis"));
    EXPECT_EQ(shown.title, QStringLiteral("Almarin - Chyba!"));
    EXPECT_EQ(shown.icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(shown.buttons, platform::MessageButtons::Ok);
}

// The sign-in window's own tests are with the users' tests.

// ---- waiting -------------------------------------------------------------------------

class WaitTest : public StartupTest
{
};

TEST_F(WaitTest, MeasuresElapsedTimeAlsoAcrossMidnight)
{
    // The start times are the last second of a year, an ordinary morning, and half a second into
    // the last two seconds of a leap day.
    for (const QDateTime& start :
         {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(2026, 6, 15), QTime(10, 0)),
          QDateTime(QDate(2028, 2, 29), QTime(23, 59, 58, 500))}) {
        platform().clock().set(start);
        WaitProcessingEvents(kSplashSeconds);
        // The first reading at or past 2.6 s ends the wait; this reading is the next one.
        EXPECT_EQ(clockNow(), start.addMSecs(2600 + kClockStepMs)) << start.toString().toStdString();
    }
}

TEST_F(WaitTest, ProcessesEventsWhileWaiting)
{
    int handled = 0;
    atNextEvents([&handled] { ++handled; });
    // Even a half-second wait processes queued events, so the callback runs exactly once.
    WaitProcessingEvents(0.5);
    EXPECT_EQ(handled, 1);
}

// An empty widget type that gives the registry a distinct type for ShowPrintingNotice to create
// and unload.
class Notice : public QWidget
{
};

TEST_F(WaitTest, PrintingNoticeIsShownForTwoAndAHalfSecondsThenUnloaded)
{
    bool shownWhileWaiting = false;
    atNextEvents([this, &shownWhileWaiting] {
        const Notice* notice = registry().find<Notice>();
        shownWhileWaiting = notice && notice->isVisible();
    });
    const QDateTime before = clockNow();

    ShowPrintingNotice<Notice>();

    EXPECT_TRUE(shownWhileWaiting);
    EXPECT_EQ(registry().find<Notice>(), nullptr);
    // The notice waits 2500 ms of clock time, and the end reading falls exactly two clock steps
    // after that.
    EXPECT_EQ(clockNow(), before.addMSecs(2 * kClockStepMs + 2500));
}

} // namespace
} // namespace almarin::testing
