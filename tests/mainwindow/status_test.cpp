// The two timers, the clock panel, the hints and the statistics item.

#include "form7fixture.h"

#include "core/messages.h"
#include "platform/keyboardlocks.h"
#include "settings/ftool.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace almarin::testing {
namespace {

// The fixture clock starts one second before midnight on 17 March 2026, so one second of advance
// crosses into the next day.
class StatusTest : public Form7Test
{
  protected:
    StatusTest() : Form7Test(QDateTime(QDate(2026, 3, 17), QTime(23, 59, 59))) {}

    // A move over a spot of the widget that none of its children covers.
    void mouseMoveOver(QWidget* widget)
    {
        // The fallback spot used when every scanned point is covered by a child.
        QPoint spot(2, 2);
        // Points are scanned row by row at odd coordinates, stepping by 2. A point with no child,
        // or whose child is Image2, counts as uncovered.
        for (int y = 1; y < widget->height(); y += 2) {
            for (int x = 1; x < widget->width(); x += 2) {
                if (!widget->childAt(x, y) ||
                    widget->childAt(x, y)->objectName() == QLatin1String("Image2")) {
                    spot = QPoint(x, y);
                    // Setting y to the height ends the outer loop once the inner loop breaks.
                    y = widget->height();
                    break;
                }
            }
        }
        // A move with no buttons held, sent straight to the widget rather than through the window
        // system.
        QMouseEvent move(QEvent::MouseMove, QPointF(spot), widget->mapToGlobal(QPointF(spot)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
};

// The today button stays disabled while the selected day is today. Advancing the clock one second
// to midnight changes nothing until a Timer1 tick re-checks the date. Clicking then selects 18
// March, and the next tick disables the button again.
TEST_F(StatusTest, TodayButtonBecomesUsableAtMidnight)
{
    createDiary();
    Form7& w = open();
    EXPECT_FALSE(w.Command1->isEnabled());
    platform.clock().advance(1000);
    EXPECT_FALSE(w.Command1->isEnabled());
    w.Timer1_Timer();
    EXPECT_TRUE(w.Command1->isEnabled());
    w.Command1_Click();
    EXPECT_EQ(w.selectedDate(), QDate(2026, 3, 18));
    w.Timer1_Timer();
    EXPECT_FALSE(w.Command1->isEnabled());
}

TEST_F(StatusTest, CalendarToolTipAndNameDay)
{
    createDiary();
    Form7& w = open();
    const struct
    {
        QDate date;
        QString tip;
        QString nameDay;
    } cases[] = {
        {QDate(2028, 2, 29), QStringLiteral("Úterý - 29.Únor 2028"), QString()},
        {QDate(2028, 2, 28), QStringLiteral("Pondělí - 28.Únor 2028"), QStringLiteral("Lumír")},
        {QDate(2026, 12, 24), QStringLiteral("Čtvrtek - 24.Prosinec 2026"),
         QStringLiteral("Adam a Eva (Štědrý Den)")},
        {QDate(2027, 1, 1), QStringLiteral("Pátek - 1.Leden 2027"), QStringLiteral("Nový rok")},
    };
    // Each Timer1 tick refreshes the tool tip and the name-day label for the selected date; 29
    // February 2028 has an empty name day. toolTipDotPosition is the 1-based index of the first
    // dot. For "Úterý - 29.Únor 2028" the dot is at index 10, so the value is 11.
    for (const auto& c : cases) {
        w.setSelectedDate(c.date);
        w.Timer1_Timer();
        EXPECT_EQ(w.Calendar1->toolTip(), c.tip);
        EXPECT_EQ(w.Label1->text(), c.nameDay);
        EXPECT_EQ(w.toolTipDotPosition, c.tip.indexOf(QLatin1Char('.')) + 1);
    }
}

TEST_F(StatusTest, ClockPanelShowsTheTimeInTheStoredFormat)
{
    createDiary();
    Form7& w = open();
    // The opening format is "h.mm.ss", shown here with the fixture's 23:59:59.
    EXPECT_EQ(w.StatusBar1->panelText(4), QStringLiteral("23.59.59"));
    platform.clock().set(QDateTime(QDate(2026, 3, 18), QTime(14, 5, 9)));
    const struct
    {
        const char* format;
        const char* shown;
    } cases[] = {{"h.mm.ss", "14.05.09"}, {"h.mm", "14.05"}, {"hh:nn", "14:05"}};
    for (const auto& c : cases) {
        // Timer2 re-reads the format setting on every tick. In "hh:nn", nn gives the minutes, so
        // 14:05 shows as "14:05".
        setSetting("Path", "StatusTime", QString::fromUtf8(c.format));
        w.Timer2_Timer();
        EXPECT_EQ(w.StatusBar1->panelText(4), QString::fromUtf8(c.shown));
    }
    // Switched off, the panel is left alone.
    setSetting("Kalendář", "ShowTimeT", QStringLiteral("0"));
    // The clock moved a minute, yet the panel keeps "14:05" because display is switched off.
    platform.clock().advance(60000);
    w.Timer2_Timer();
    EXPECT_EQ(w.StatusBar1->panelText(4), QStringLiteral("14:05"));
}

TEST_F(StatusTest, Timer2CopiesTheDiaryFontFromTheSettings)
{
    createDiary();
    Form7& w = open();
    // "True" and "-1" are both read as on. Timer2 ticks the boxes and sets the fonts of both
    // record boxes.
    setSetting("Kalendář", "Bold", QStringLiteral("True"));
    setSetting("Kalendář", "Italic", QStringLiteral("-1"));
    w.Timer2_Timer();
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_TRUE(w.Check3->isChecked());
    EXPECT_TRUE(w.txtFields[1]->font().bold());
    EXPECT_TRUE(w.txtFields[0]->font().italic());
    // The box's click behaviour ran: the value is stored again in the box's form.
    EXPECT_EQ(setting("Kalendář", "Bold"), QStringLiteral("1"));
    EXPECT_EQ(setting("Kalendář", "Italic"), QStringLiteral("1"));
}

// A lasting failure is reported once, and again only after it went away and came back.
TEST_F(StatusTest, Timer2FailureIsReportedOnceWhileItLasts)
{
    createDiary();
    Form7& w = open();
    const platform::MessageRequest expected{
        QStringLiteral("Vyskytla se chyba.\r\n'Neplatná hodnota nastavení Bold: \"tučně\"'"),
        QStringLiteral("Almarin"), platform::MessageButtons::Ok, platform::MessageIcon::Critical};
    setSetting("Kalendář", "Bold", QStringLiteral("tučně"));
    for (int tick = 0; tick < 4; ++tick)
        w.Timer2_Timer();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, expected.text);
    EXPECT_EQ(messages()[0].title, expected.title);
    EXPECT_EQ(messages()[0].icon, expected.icon);
    EXPECT_EQ(messages()[0].buttons, expected.buttons);

    setSetting("Kalendář", "Bold", QStringLiteral("False"));
    w.Timer2_Timer();
    w.Timer2_Timer();
    EXPECT_EQ(messages().size(), 1u);
    setSetting("Kalendář", "Bold", QStringLiteral("tučně"));
    w.Timer2_Timer();
    w.Timer2_Timer();
    EXPECT_EQ(messages().size(), 2u);
}

// Timer2 minimises the toolbar window along with a minimised main window and restores it when the
// main window returns to normal. A maximised main window leaves a toolbar window that was
// minimised on its own minimised.
TEST_F(StatusTest, ToolbarWindowFollowsMinimising)
{
    createDiary();
    Form7& w = open();
    FTool& tool = WindowRegistry::instance().get<FTool>();
    w.Min_Click();
    EXPECT_TRUE(w.windowState().testFlag(Qt::WindowMinimized));
    w.Timer2_Timer();
    EXPECT_TRUE(tool.windowState().testFlag(Qt::WindowMinimized));
    w.setWindowState(Qt::WindowNoState);
    w.Timer2_Timer();
    EXPECT_FALSE(tool.windowState().testFlag(Qt::WindowMinimized));
    tool.setWindowState(Qt::WindowMinimized);
    w.setWindowState(Qt::WindowMaximized);
    w.Timer2_Timer();
    EXPECT_TRUE(tool.windowState().testFlag(Qt::WindowMinimized));
}

TEST_F(StatusTest, ClockPanelClicksSwitchFormatAndVisibility)
{
    createDiary();
    Form7& w = open();
    QLabel* clock = w.StatusBar1->panel(4);

    // A single click on the clock panel swaps "h.mm.ss" and "h.mm". Any other stored format, such
    // as "hh:nn", becomes "h.mm.ss", and clicks on other panels change nothing.
    QTest::mouseClick(clock, Qt::LeftButton);
    EXPECT_EQ(setting("Path", "StatusTime"), QStringLiteral("h.mm"));
    QTest::mouseClick(clock, Qt::LeftButton);
    EXPECT_EQ(setting("Path", "StatusTime"), QStringLiteral("h.mm.ss"));
    setSetting("Path", "StatusTime", QStringLiteral("hh:nn"));
    QTest::mouseClick(clock, Qt::LeftButton);
    EXPECT_EQ(setting("Path", "StatusTime"), QStringLiteral("h.mm.ss"));
    QTest::mouseClick(w.StatusBar1->panel(1), Qt::LeftButton);
    EXPECT_EQ(setting("Path", "StatusTime"), QStringLiteral("h.mm.ss"));

    // Double click: off (the panel empties at once), then on again at the next tick.
    setSetting("Kalendář", "ShowTimeT", QStringLiteral("1"));
    // The double click turns the clock off and unchecks mnuHodiny. The panel is emptied at once,
    // and a tick while off keeps it empty.
    QTest::mouseDClick(clock, Qt::LeftButton);
    EXPECT_EQ(setting("Kalendář", "ShowTimeT"), QStringLiteral("0"));
    EXPECT_EQ(w.StatusBar1->panelText(4), QString());
    EXPECT_FALSE(w.mnuHodiny->isChecked());
    w.Timer2_Timer();
    EXPECT_EQ(w.StatusBar1->panelText(4), QString());
    // Turning the clock back on fills the panel only at the next tick, with the fixture time in
    // "h.mm.ss".
    QTest::mouseDClick(clock, Qt::LeftButton);
    EXPECT_EQ(setting("Kalendář", "ShowTimeT"), QStringLiteral("1"));
    EXPECT_TRUE(w.mnuHodiny->isChecked());
    w.Timer2_Timer();
    EXPECT_EQ(w.StatusBar1->panelText(4), QStringLiteral("23.59.59"));
    // Only the double click's own click switched the format, once each time.
    EXPECT_EQ(setting("Path", "StatusTime"), QStringLiteral("h.mm.ss"));

    // A non-numeric "ano" is read as on, so the double click on the clock panel stores "0". A
    // double click on panel 2 leaves the setting as it is.
    setSetting("Kalendář", "ShowTimeT", QStringLiteral("ano"));
    w.StatusBar1_PanelDblClick(4);
    EXPECT_EQ(setting("Kalendář", "ShowTimeT"), QStringLiteral("0"));
    w.StatusBar1_PanelDblClick(2);
    EXPECT_EQ(setting("Kalendář", "ShowTimeT"), QStringLiteral("0"));
}

TEST_F(StatusTest, MouseMoveHints)
{
    // Today's record "Dobrý den!!!" is 12 characters long, which gives the 12 in the record box's
    // hint.
    createDiary({{QDate(2026, 3, 17), QStringLiteral("Dobrý den!!!"), false}});
    Form7& w = open();
    w.show();
    activate();
    const QString keyboard = QStringLiteral("Aktivovány tyto funkce klávesnice:");
    const struct
    {
        QWidget* control;
        QString hint;
    } cases[] = {
        {w.Command1, QStringLiteral("Záznam pro dnešní den.")},
        {w.Command2, QStringLiteral("Skok na další den.")},
        {w.Command3, QStringLiteral("Skok na předchozí den.")},
        {w.Command4, QStringLiteral("Vyvolá tabulku záznamů. (Ctrl+B)")},
        {w.Command5, QStringLiteral("Vytvoří nový záznam. (Ctrl+N)")},
        {w.Command6, QStringLiteral("Vymaže zobrazený záznam. (Shift+Del)")},
        {w.Check1, QStringLiteral("Nastaví písmo Deníku na tučné.")},
        {w.Check2, QStringLiteral("Aktivuje upozornění.")},
        {w.Check3, QStringLiteral("Nastaví písmo Deníku na kurziva.")},
        {w.Label1, QStringLiteral("Svátek pro tento den.")},
        {w.centralWidget(), keyboard},
        {w.Frame1, keyboard},
        {w.Image1, keyboard},
        {w.Label2, keyboard},
        {w.StatusBar1, keyboard},
        {w.StatusBar1->panel(4), keyboard},
        {w.txtFields[1], QStringLiteral("Znak: 0/12 z 50")},
    };
    for (const auto& c : cases) {
        // Panel 1 is reset to "-" before each move so that every expected hint must be written by
        // that move. Background areas, the frame, the status bar and the clock panel all show the
        // keyboard hint.
        w.StatusBar1->setPanelText(1, QStringLiteral("-"));
        mouseMoveOver(c.control);
        EXPECT_EQ(w.StatusBar1->panelText(1), c.hint) << c.control->objectName().toStdString();
    }
    // The hint stays until another control writes the panel.
    mouseMoveOver(w.Command2);
    // Slider1 writes no hint, so the previous control's hint remains.
    mouseMoveOver(w.Slider1);
    EXPECT_EQ(w.StatusBar1->panelText(1), QStringLiteral("Skok na další den."));
    // Either record box shows the whole record text as the text box's tool tip.
    w.txtFields[1]->setToolTip(QString());
    mouseMoveOver(w.txtFields[0]);
    EXPECT_EQ(w.txtFields[1]->toolTip(), QStringLiteral("Dobrý den!!!"));
}

TEST_F(StatusTest, StatisticsOfTheSelectedDay)
{
    createDiary();
    // Set before open() so the statistics frame describes Monday 5 January 2004: first in its
    // week, with a day count of 4.
    platform.clock().set(QDateTime(QDate(2004, 1, 5), QTime(9, 0)));
    Form7& w = open();
    const QString expected = QStringLiteral("Datum: 5.leden 2004\nDen: Pondělí\nPořadí v týdnu: 1\n"
                                            "Týden od začátku roku 2004: 1\nDen od začátku roku 2004: 4\n"
                                            "Svátek: Dalimil");
    EXPECT_EQ(w.Label4->text(), expected);
    w.mnuStatistika->trigger();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, w.Label4->text());
    EXPECT_EQ(messages()[0].title, QStringLiteral("Almarin"));
    EXPECT_EQ(messages()[0].icon, platform::MessageIcon::None);
    EXPECT_EQ(messages()[0].buttons, platform::MessageButtons::Ok);

    // The item follows the calendar; the frame keeps the day the window opened on.
    w.setSelectedDate(QDate(2004, 1, 11));
    w.mnuStatistika_Click();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[1].text.contains(QStringLiteral("\nPořadí v týdnu: 7\n")));
    EXPECT_TRUE(messages()[1].text.endsWith(QStringLiteral("\nSvátek: Bohdana")));
    EXPECT_TRUE(w.Label4->text().endsWith(QStringLiteral("Svátek: Dalimil")));
}

// Counts the layout requests that reach a widget.
class LayoutRequestCounter : public QObject
{
  public:
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// The clock panel holds every time of the day in its format, and a new time lays out
// neither the bar nor the window: the panel repaints alone.
TEST_F(StatusTest, ClockPanelFitsEveryTimeAndANewTimeLaysNothingOut)
{
    createDiary();
    Form7& w = open();
    w.show();
    QLabel* clock = w.StatusBar1->panel(4);
    const char* formats[] = {"h.mm.ss", "h.mm", "hh:nn:ss AM/PM", "h.m.s"};
    // For each format, after a tick applies it, every minute of the day is formatted with seconds
    // counting down (minute 61 gives 01:01:58), so all seconds appear within each hour. Each text
    // must fit the panel's content width.
    for (const char* format : formats) {
        setSetting("Path", "StatusTime", QString::fromUtf8(format));
        w.Timer2_Timer();
        QApplication::processEvents();
        const int room = clock->contentsRect().width();
        for (int minute = 0; minute < 24 * 60; ++minute) {
            const QString text =
                FormatTime(QTime(minute / 60, minute % 60, 59 - minute % 60), QString::fromUtf8(format));
            ASSERT_LE(clock->fontMetrics().horizontalAdvance(text), room)
                << format << " " << text.toStdString();
        }
    }
    // Whatever the format changes left to do is done first.
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    LayoutRequestCounter counter;
    // The filter watches both the window and the bar. A request reaching either would mean the new
    // time text caused a relayout.
    for (QWidget* widget : {static_cast<QWidget*>(&w), static_cast<QWidget*>(w.StatusBar1)})
        widget->installEventFilter(&counter);
    const QRect before = clock->geometry();
    for (int second = 0; second < 3; ++second) {
        const QString shown = clock->text();
        platform.clock().advance(1000);
        w.Timer2_Timer();
        QApplication::processEvents();
        // Each tick must really change the text; otherwise no layout request would be expected
        // anyway.
        EXPECT_NE(clock->text(), shown);
    }
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(clock->geometry(), before);

    // A bigger font: the panel grows with it.
    const int narrow = clock->width();
    QFont big = w.StatusBar1->font();
    // Doubling the point size must widen the clock panel, and the current text must still fit its
    // contents.
    big.setPointSize(big.pointSize() * 2);
    w.StatusBar1->setFont(big);
    QApplication::processEvents();
    EXPECT_GT(clock->width(), narrow);
    EXPECT_LE(clock->fontMetrics().horizontalAdvance(clock->text()), clock->contentsRect().width());
}

// The lock state the test controls; testLocks() returns a copy of it whenever the platform reads
// the keyboard locks.
platform::KeyboardLocks g_locks;
platform::KeyboardLocks testLocks()
{
    return g_locks;
}

// Installs testLocks as the lock source for the lifetime of one test and resets the source to null
// at the end, so other tests do not read g_locks.
struct LocksFromTest
{
    LocksFromTest() { platform::setKeyboardLocksSource(&testLocks); }
    ~LocksFromTest() { platform::setKeyboardLocksSource(nullptr); }
};

// The lock panels are read when a lock key goes down or up anywhere in the program and
// when the window is activated, not on a timer.
TEST_F(StatusTest, LockPanelsFollowLockKeysAndActivation)
{
    const LocksFromTest source;
    // Cleared before the window opens so that both lock panels start off.
    g_locks = {};
    createDiary();
    Form7& w = open();
    EXPECT_FALSE(w.StatusBar1->numLockShown());
    EXPECT_FALSE(w.StatusBar1->capsLockShown());

    g_locks.capsLock = true;
    // An ordinary key does not re-read the locks, even though Caps Lock has changed in g_locks.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(w.Slider1, &other);
    EXPECT_FALSE(w.StatusBar1->capsLockShown());
    QKeyEvent capsDown(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
    QApplication::sendEvent(w.Slider1, &capsDown);
    EXPECT_TRUE(w.StatusBar1->capsLockShown());
    EXPECT_FALSE(w.StatusBar1->numLockShown());

    g_locks.numLock = true;
    // A key release counts too, and on a different control than before.
    QKeyEvent numUp(QEvent::KeyRelease, Qt::Key_NumLock, Qt::NoModifier);
    QApplication::sendEvent(w.txtFields[1], &numUp);
    EXPECT_TRUE(w.StatusBar1->numLockShown());

    // Changed while another program had the keyboard.
    g_locks = {};
    w.show();
    // Activation re-reads the locks, picking up changes made while another program had the
    // keyboard.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activate);
    EXPECT_FALSE(w.StatusBar1->numLockShown());
    EXPECT_FALSE(w.StatusBar1->capsLockShown());
}

} // namespace
} // namespace almarin::testing
