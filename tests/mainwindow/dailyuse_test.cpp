// The main window used all day long: nothing typed is lost (a day without a record, a
// failed store, the end of the session, a pause in typing), and no step leaves the user
// stuck in a row of messages.

#include "form7fixture.h"

#include "app/startup.h"
#include "mainwindow/endsignals.h"

#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <csignal>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>
#endif

namespace almarin::testing {
namespace {

const QDate kToday(2026, 3, 18);

void clickInto(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

class DailyUseTest : public Form7Test
{
  protected:
    void answer(platform::MessageAnswer a) { platform.dialogs().messageAnswers.push_back(a); }
    void closeWithCtrlF4(Form7& w)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F4,
                        Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
};

// Words typed into the empty text box of a day (or the alert ticked there) make the day's
// record, stored at the next move or when the window closes.
TEST_F(DailyUseTest, TypingOnADayWithoutARecordKeepsTheText)
{
    const struct
    {
        const char* name;
        bool tickAlert;
        bool leaveByNextDay;
    } cases[] = {
        {"typed, next day", false, true},
        {"typed and ticked, Ctrl+F4", true, false},
        {"typed, Ctrl+F4", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(diaryPath());
        createDiary({{kToday.addDays(-3), QStringLiteral("dříve"), false}});
        setSetting("Path", "Dotaz", QStringLiteral("0"));
        Form7& w = openShown();
        clickInto(w.txtFields[1]);
        typeText(w.txtFields[1], QStringLiteral("Dnes jsem byl u lékaře"));
        EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("Dnes jsem byl u lékaře"));
        EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("18.03.2026"));
        if (c.tickAlert)
            clickInto(w.Check2);
        if (c.leaveByNextDay)
            clickInto(w.Command2);
        else
            closeWithCtrlF4(w);
        const QList<DayRecord> stored = storedRecords();
        ASSERT_EQ(stored.size(), 2);
        EXPECT_EQ(stored[1].date, kToday);
        EXPECT_EQ(stored[1].text, QStringLiteral("Dnes jsem byl u lékaře"));
        EXPECT_EQ(stored[1].alert, c.tickAlert);
        EXPECT_TRUE(messages().empty());
        window.reset();
    }
}

// The alert ticked first, then the words: one record with both.
TEST_F(DailyUseTest, AlertTickedFirstOnAnEmptyDayStartsTheRecord)
{
    createDiary();
    Form7& w = openShown();
    clickInto(w.Check2);
    EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("18.03.2026"));
    clickInto(w.txtFields[1]);
    typeText(w.txtFields[1], QStringLiteral("ráno"));
    clickInto(w.Command2);
    const QList<DayRecord> stored = storedRecords();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].text, QStringLiteral("ráno"));
    EXPECT_TRUE(stored[0].alert);
}

// "Nový" on a day that has a record goes on with that record: the cursor at the end of
// its text, no second record for the day. Pressed twice on an empty day, it starts one.
TEST_F(DailyUseTest, NewOnADayWithARecordContinuesIt)
{
    createDiary({{kToday, QStringLiteral("Ráno běh"), false}});
    Form7& w = openShown();
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(w.txtFields[1]->hasFocus());
    QCoreApplication::processEvents(); // a deferred selection would show here
    EXPECT_FALSE(w.txtFields[1]->hasSelectedText());
    EXPECT_EQ(w.txtFields[1]->cursorPosition(), 8);
    typeText(w.txtFields[1], QStringLiteral(", večer čtení"));
    clickInto(w.Command2);
    clickInto(w.Command3);
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("Ráno běh, večer čtení"));
    QList<DayRecord> stored = storedRecords();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].text, QStringLiteral("Ráno běh, večer čtení"));

    clickInto(w.Command2);
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    typeText(w.txtFields[1], QStringLiteral("zítra"));
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(w.txtFields[1]->cursorPosition(), 5);
    typeText(w.txtFields[1], QStringLiteral("!"));
    clickInto(w.Command2);
    stored = storedRecords();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].date, kToday.addDays(1));
    EXPECT_EQ(stored[1].text, QStringLiteral("zítra!"));
}

// The diary file went away while a record was being written: each step of the user tells
// it once, the activation after the message tells nothing, the text stays, and closing
// asks once whether to end without the record.
TEST_F(DailyUseTest, FailedStoreIsToldOncePerStepAndClosingAsksOnce)
{
    createDiary();
    setSetting("Path", "Dotaz", QStringLiteral("0"));
    Form7& w = openShown();
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    typeText(w.txtFields[1], QStringLiteral("Nesmím zapomenout"));
    ASSERT_TRUE(QFile::remove(diaryPath()));

    clickInto(w.Command2);
    activate(); // back from the message box
    QCoreApplication::processEvents();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("Vyskytla se chyba.\r\n'")));
    EXPECT_TRUE(messages()[0].text.contains(QStringLiteral("nelze otevřít pro zápis")));
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("Nesmím zapomenout"));

    clickInto(w.Command2);
    activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages().size(), 2u);

    messages().clear();
    answer(platform::MessageAnswer::No);
    closeWithCtrlF4(w);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_TRUE(messages()[0].text.contains(QStringLiteral("nelze otevřít pro zápis")));
    EXPECT_TRUE(messages()[0].text.endsWith(QStringLiteral("Mám se přesto vypnout?")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("Nesmím zapomenout"));
    EXPECT_EQ(programEnds, 0);

    messages().clear();
    answer(platform::MessageAnswer::Yes);
    closeWithCtrlF4(w);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(programEnds, 1);
}

// A delete that cannot be done (the file went away) is told once; the record stays shown.
TEST_F(DailyUseTest, FailedDeleteIsTold)
{
    createDiary({{kToday, QStringLiteral("smazat"), false}});
    Form7& w = openShown();
    ASSERT_TRUE(QFile::remove(diaryPath()));
    clickInto(w.Command6);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.contains(QStringLiteral("nelze otevřít pro zápis")));
    EXPECT_EQ(messages()[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("smazat"));
}

// A valid but shorter diary put back under the window: the table is opened again, the
// user told once, and the typed record is stored into the new file at the next step.
TEST_F(DailyUseTest, TableReplacedUnderTheWindowIsOpenedAgain)
{
    createDiary(
        {{kToday.addDays(-2), QStringLiteral("a"), false}, {kToday.addDays(-1), QStringLiteral("b"), false}});
    Form7& w = openShown();
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    typeText(w.txtFields[1], QStringLiteral("Rozepsáno"));
    ASSERT_TRUE(QFile::remove(diaryPath()));
    createDiary();

    clickInto(w.Command2);
    activate();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("Jiný program změnil tabulku Deník.dbf")));
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("Rozepsáno"));

    clickInto(w.Command2);
    EXPECT_EQ(messages().size(), 1u);
    const QList<DayRecord> stored = storedRecords();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].date, kToday);
    EXPECT_EQ(stored[0].text, QStringLiteral("Rozepsáno"));
}

#ifdef Q_OS_UNIX
// SIGTERM and SIGHUP store the record being written and close the window without the
// question, as the desktop's end does.
TEST_F(DailyUseTest, StopSignalsStoreThePendingRecordAndEndWithoutTheQuestion)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        QFile::remove(diaryPath());
        createDiary();
        setSetting("Path", "Dotaz", QStringLiteral("1"));
        programEnds = 0;
        Form7& w = openShown();
        EndSignalWatcher watcher;
        ASSERT_TRUE(watcher.isWatching());
        QObject::connect(&watcher, &EndSignalWatcher::endRequested, &w, &Form7::endSession);
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        typeText(w.txtFields[1], QStringLiteral("Rozepsáno před vypnutím"));
        ASSERT_EQ(::kill(::getpid(), signal), 0);
        QTRY_VERIFY(!w.isVisible());
        QCoreApplication::processEvents();
        EXPECT_EQ(programEnds, 1);
        EXPECT_TRUE(messages().empty());
        const QList<DayRecord> stored = storedRecords();
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0].text, QStringLiteral("Rozepsáno před vypnutím"));
        window.reset();
    }
}

// The program's own wiring: a stop signal reaches the main window the registry holds.
TEST_F(DailyUseTest, StopSignalReachesTheProgramsMainWindow)
{
    createDiary();
    int ends = 0;
    const std::function<void()> previous = setEndProgramHandler([&ends] { ++ends; });
    Form7& w = WindowRegistry::instance().get<Form7>();
    w.show();
    WatchSessionEnd();
    // The watcher belongs to the application object; the test takes it back at its end.
    std::unique_ptr<EndSignalWatcher> watcher(qApp->findChild<EndSignalWatcher*>());
    ASSERT_TRUE(watcher && watcher->isWatching());
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    typeText(w.txtFields[1], QStringLiteral("Odhlášení"));
    ASSERT_EQ(::kill(::getpid(), SIGHUP), 0);
    QTRY_VERIFY(!w.isVisible());
    QTRY_COMPARE(ends, 1);
    const QList<DayRecord> stored = storedRecords();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].text, QStringLiteral("Odhlášení"));
    setEndProgramHandler(previous);
}
#endif

// A pause of two seconds in typing puts the record on the disk; the window shows no change
// and typing goes on in the same record.
TEST_F(DailyUseTest, PauseInTypingStoresTheRecord)
{
    createDiary();
    Form7& w = openShown();
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    typeText(w.txtFields[1], QStringLiteral("První věta"));
    const auto* idle = w.findChild<QTimer*>(QStringLiteral("IdleStore"));
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->interval(), 2000);
    EXPECT_TRUE(storedRecords().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(storedRecords().size(), 1, 5000);
    EXPECT_EQ(storedRecords()[0].text, QStringLiteral("První věta"));
    EXPECT_TRUE(w.txtFields[1]->hasFocus());
    EXPECT_EQ(w.txtFields[1]->cursorPosition(), 10);

    typeText(w.txtFields[1], QStringLiteral(" a druhá"));
    QTRY_COMPARE_WITH_TIMEOUT(storedRecords().value(0).text, QStringLiteral("První věta a druhá"), 5000);
    EXPECT_EQ(storedRecords().size(), 1);
    EXPECT_TRUE(messages().empty());
}

// Another copy of the program writes into the same diary: at the next activation this
// window shows the selected day's record as the file now holds it.
TEST_F(DailyUseTest, ActivationTakesInOtherWritersChanges)
{
    createDiary({{kToday, QStringLiteral("moje verze"), false}});
    Form7& w = openShown();
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("moje verze"));
    {
        QString error;
        std::unique_ptr<DbfTable> other = DbfTable::open(diaryPath(), TableLayout::diary(), &error);
        ASSERT_TRUE(other) << error.toStdString();
        ASSERT_TRUE(other->update(0, {kToday, true, QStringLiteral("změněno jinde")}, &error));
        ASSERT_GE(other->append({kToday.addDays(1), false, QStringLiteral("nový odjinud")}, &error), 0);
    }
    activate();
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("změněno jinde"));
    EXPECT_TRUE(w.Check2->isChecked());
    clickInto(w.Command2);
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("nový odjinud"));

    // A record being written is not replaced by the activation.
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    typeText(w.txtFields[1], QStringLiteral(" a moje"));
    activate();
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("nový odjinud a moje"));
}

// The clock panel's double click hides the shown clock and takes the mark off "Hodiny";
// a second one brings both back. A fresh store shows the clock.
TEST_F(DailyUseTest, ClockPanelDoubleClickOnAFreshStore)
{
    createDiary();
    Form7& w = openShown();
    ASSERT_TRUE(w.mnuHodiny->isChecked());
    QLabel* clock = w.StatusBar1->panel(4);
    QTest::mouseDClick(clock, Qt::LeftButton);
    EXPECT_EQ(setting("Kalendář", "ShowTimeT"), QStringLiteral("0"));
    EXPECT_FALSE(w.mnuHodiny->isChecked());
    EXPECT_EQ(w.StatusBar1->panelText(4), QString());
    QTest::mouseDClick(clock, Qt::LeftButton);
    EXPECT_EQ(setting("Kalendář", "ShowTimeT"), QStringLiteral("1"));
    EXPECT_TRUE(w.mnuHodiny->isChecked());
    w.Timer2_Timer();
    EXPECT_FALSE(w.StatusBar1->panelText(4).isEmpty());
}

// With a picture, a right click on the bare window beside it opens the window's menu; on
// the picture, the picture's own.
TEST_F(DailyUseTest, PictureMenuOnlyWhereThePictureIs)
{
    createDiary();
    const QString png = QDir(folder()).filePath(QStringLiteral("malý.png"));
    QImage image(24, 18, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(png));
    setSetting("Path", "Picture", png);
    Form7& w = openShown();
    QWidget* surface = w.centralWidget();
    // A bare spot of the surface below the picture.
    QPoint bare(-1, -1);
    for (int y = 30; y < surface->height() && bare.x() < 0; ++y) {
        for (int x = 1; x < surface->width(); ++x) {
            if (!surface->childAt(x, y)) {
                bare = QPoint(x, y);
                break;
            }
        }
    }
    ASSERT_GE(bare.x(), 0);
    const struct
    {
        QPoint at;
        QMenu* menu;
    } cases[] = {{bare, w.mnuMenu}, {QPoint(3, 3), w.mnuMenu2}};
    for (const auto& c : cases) {
        w.mnuMenu->hide();
        w.mnuMenu2->hide();
        QWidget* target = surface->childAt(c.at) ? surface->childAt(c.at) : surface;
        QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, target->mapFrom(surface, c.at));
        EXPECT_TRUE(c.menu->isVisible()) << c.menu->objectName().toStdString();
        EXPECT_FALSE((c.menu == w.mnuMenu ? w.mnuMenu2 : w.mnuMenu)->isVisible());
    }
    w.mnuMenu->hide();
    w.mnuMenu2->hide();
}

// Start-up placement: a minimised start is minimised again once the window is shown; a
// stored position off every screen brings the window onto the screen, and that is what
// closing stores; a font size no font box offers reads as the design size.
TEST_F(DailyUseTest, MinimisedStartIsMinimisedAfterTheFirstShow)
{
    createDiary();
    setSetting("Path", "StartMin", QStringLiteral("True"));
    Form7& w = open();
    // X11 window managers map a window minimised before its first show as a normal one.
    EXPECT_FALSE(w.windowState().testFlag(Qt::WindowMinimized));
    // The states the window had when it was shown and, later, while shown.
    struct Watch : QObject
    {
        std::optional<bool> minimisedAtShow;
        bool minimisedLater = false;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* widget = static_cast<QWidget*>(o);
            if (e->type() == QEvent::Show && !minimisedAtShow)
                minimisedAtShow = widget->isMinimized();
            else if (e->type() == QEvent::WindowStateChange && minimisedAtShow)
                minimisedLater = minimisedLater || widget->isMinimized();
            return false;
        }
    } watch;
    w.installEventFilter(&watch);
    w.show();
    QTRY_VERIFY(watch.minimisedLater);
    EXPECT_EQ(watch.minimisedAtShow, std::optional<bool>(false));
    w.removeEventFilter(&watch);
}

TEST_F(DailyUseTest, PositionOffEveryScreenComesBack)
{
    createDiary();
    setSetting("Path", "Dotaz", QStringLiteral("0"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        const char* top;
        const char* left;
    } cases[] = {{"-99999", "-99999"}, {"99999", "600"}, {"600", "999999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        setSetting("Path", "MeTop", QString::fromUtf8(c.top));
        setSetting("Path", "MeLeft", QString::fromUtf8(c.left));
        Form7& w = open();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(screen.contains(w.pos())) << w.pos().x() << "," << w.pos().y();
        const QPoint shown = w.pos();
        w.close();
        const double dpi = platform.windowSystem().logicalDpi(&w);
        EXPECT_EQ(setting("Path", "MeTop"), QString::number(platform::pixelsToTwips(shown.y(), dpi)));
        EXPECT_EQ(setting("Path", "MeLeft"), QString::number(platform::pixelsToTwips(shown.x(), dpi)));
        window.reset();
    }
}

TEST_F(DailyUseTest, FontSizeOutsideTheBoxesReadsAsTheDesignSize)
{
    createDiary();
    const double designSize = QLineEdit().font().pointSizeF();
    for (const char* size : {"9999", "0", "-4", "73"}) {
        setSetting("Kalendář", "Size", QString::fromUtf8(size));
        Form7& w = open();
        EXPECT_EQ(w.txtFields[1]->font().pointSizeF(), designSize) << size;
        EXPECT_LT(w.sizeHint().width(), 2000) << size;
        EXPECT_EQ(setting("Kalendář", "Size"), QString::fromUtf8(size));
    }
    setSetting("Kalendář", "Size", QStringLiteral("14"));
    EXPECT_EQ(open().txtFields[1]->font().pointSizeF(), 14.0);
}

// Midnight passes with the window open: the caption, today's statistics and the "Dnes"
// button follow the new date, the new day's marked record is announced once, and the
// selected day stays.
class MidnightTest : public Form7Test
{
  protected:
    MidnightTest() : Form7Test(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 47))) {}
};

TEST_F(MidnightTest, NewDayFollowsOnTheOpenWindow)
{
    createDiary({{QDate(2026, 12, 31), QStringLiteral("Silvestr"), false},
                 {QDate(2027, 1, 1), QStringLiteral("Novoroční oběd"), true}});
    setSetting("Kalendář", "ShowDateT", QStringLiteral("1"));
    setSetting("Path", "Datum", QStringLiteral("dddd - d.mmmm yyyy"));
    Form7& w = openShown();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Almarin  -  Dnes je: čtvrtek - 31.prosinec 2026"));
    EXPECT_TRUE(w.Label4->text().contains(QStringLiteral("31.prosinec 2026")));
    EXPECT_FALSE(w.Command1->isEnabled());

    platform.clock().advance(14 * 1000);
    QTest::qWait(450); // a tick of the window's timer
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Almarin  -  Dnes je: pátek - 1.leden 2027"));
    EXPECT_TRUE(w.Label4->text().startsWith(QStringLiteral("Datum: 1.leden 2027")));
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_EQ(w.selectedDate(), QDate(2026, 12, 31));
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("Silvestr"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.endsWith(QStringLiteral("Novoroční oběd")));

    // Once a day: neither the next ticks nor going to the day tell it again.
    w.Timer1_Timer();
    clickInto(w.Command1);
    activate();
    EXPECT_EQ(w.selectedDate(), QDate(2027, 1, 1));
    EXPECT_EQ(messages().size(), 1u);
}
} // namespace
} // namespace almarin::testing
