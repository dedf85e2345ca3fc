/*
 * Tests MonthCalendar, a date widget built from a QCalendarWidget grid, a month selector, a year
 * selector and a title. Setting a day, month or year keeps the other parts and clamps the day into
 * the month. Stored integers choose the first weekday, the day-name and month-name lengths and the
 * cell bevel. User changes through the grid, the selectors, the title buttons or the wheel emit
 * beforeUpdate with the new date while value() still returns the old one, then afterUpdate;
 * programmatic changes emit nothing. Helpers find the grid's inner table view and a day's cell, so
 * real mouse and key events can drive it.
 */
#include "platform/clock.h"
#include "platform/monthcalendar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLocale>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace almarin::platform;
using ::testing::ElementsAre;

namespace {

QAbstractItemView* daysOf(MonthCalendar& calendar)
{
    // The object name is the one QCalendarWidget gives its inner table view.
    return calendar.grid()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
}

// The cell of a day of the shown month (header cells and the neighbouring months'
// days excluded).
QRect cellOf(MonthCalendar& calendar, int day)
{
    QAbstractItemView* view = daysOf(calendar);
    const QAbstractItemModel* model = view->model();
    // The grid also shows closing days of the previous month and opening days of the next. Each
    // cell that reads 1 flips inMonth, so the first 1 starts the shown month and the next 1 ends
    // it. For example, April's closing days before 1 May are skipped.
    bool inMonth = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            bool isNumber = false;
            const int shown = model->data(index).toInt(&isNumber);
            // Cells whose data does not convert to a number are skipped.
            if (!isNumber)
                continue;
            if (shown == 1)
                inMonth = !inMonth;
            if (inMonth && shown == day)
                return view->visualRect(index);
        }
    }
    // An invalid rect when the day is not found; every caller asserts isValid.
    return QRect();
}

// Records the notifications of one calendar in order, with the value seen at each.
struct Notifications
{
    explicit Notifications(MonthCalendar& calendar)
    {
        // The lambdas read calendar.value() as each signal arrives, so the record shows whether
        // the new date had already been taken.
        QObject::connect(&calendar, &MonthCalendar::beforeUpdate, &calendar, [this, &calendar](QDate date) {
            seen << QStringLiteral("before %1 while %2")
                        .arg(date.toString(Qt::ISODate), calendar.value().toString(Qt::ISODate));
        });
        QObject::connect(&calendar, &MonthCalendar::afterUpdate, &calendar, [this, &calendar] {
            seen << QStringLiteral("after %1").arg(calendar.value().toString(Qt::ISODate));
        });
        QObject::connect(&calendar, &MonthCalendar::clicked, &calendar,
                         [this] { seen << QStringLiteral("clicked"); });
    }
    QStringList seen;
};

class ShownCalendar : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fixed size gives the grid room for the cells the tests click and grab.
        calendar.resize(420, 300);
        calendar.show();
        // Real mouse events and grabs need a window that is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    }
    MonthCalendar calendar;
};

struct ClampCase
{
    QDate start;
    const char* part;
    int argument;
    QDate expected;
};

// Any part other than "day" or "month" goes to setYear.
bool setPart(MonthCalendar& calendar, const std::string& part, int value)
{
    if (part == "day")
        return calendar.setDay(value);
    if (part == "month")
        return calendar.setMonth(value);
    return calendar.setYear(value);
}

TEST(MonthCalendar, SettingOnePartKeepsTheOthersAndClampsTheDay)
{
    // Setting month 2 on 31 January cannot keep day 31, so the day clamps to 29 in 2024 and to 28
    // in 2023. 1900 is divisible by 100 but not by 400, so 29 February 2000 becomes 28 February
    // 1900.
    const ClampCase cases[] = {
        {QDate(2024, 1, 31), "month", 2, QDate(2024, 2, 29)},
        {QDate(2023, 1, 31), "month", 2, QDate(2023, 2, 28)},
        {QDate(2024, 3, 31), "month", 4, QDate(2024, 4, 30)},
        {QDate(2024, 4, 15), "day", 31, QDate(2024, 4, 30)},
        {QDate(2023, 2, 10), "day", 30, QDate(2023, 2, 28)},
        {QDate(2024, 5, 10), "day", 31, QDate(2024, 5, 31)},
        {QDate(2024, 2, 29), "year", 2025, QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), "year", 2028, QDate(2028, 2, 29)},
        {QDate(2000, 2, 29), "year", 1900, QDate(1900, 2, 28)},
        {QDate(2024, 7, 15), "month", 12, QDate(2024, 12, 15)},
    };
    MonthCalendar calendar;
    for (const ClampCase& c : cases) {
        // setValue restores the start date on each pass, so the cases do not depend on one
        // another.
        ASSERT_TRUE(calendar.setValue(c.start));
        EXPECT_TRUE(setPart(calendar, c.part, c.argument)) << c.part << " " << c.argument;
        EXPECT_EQ(calendar.value(), c.expected)
            << c.part << " " << c.argument << " from " << c.start.toString(Qt::ISODate).toStdString();
        // The value must agree with the grid's selection and with both selectors; the month
        // selector counts from 0.
        EXPECT_EQ(calendar.grid()->selectedDate(), c.expected);
        EXPECT_EQ(calendar.monthSelector()->currentIndex(), c.expected.month() - 1);
        EXPECT_EQ(calendar.yearSelector()->value(), c.expected.year());
    }
}

TEST(MonthCalendar, OutOfRangePartsAndDatesAreRefused)
{
    MonthCalendar calendar;
    const QDate start(2024, 6, 15);
    ASSERT_TRUE(calendar.setValue(start));
    // Each refused argument returns false and leaves every part as it was. Year 1899 and 10000 are
    // refused, while the clamp test accepts 1900.
    EXPECT_FALSE(calendar.setDay(0));
    EXPECT_FALSE(calendar.setDay(32));
    EXPECT_FALSE(calendar.setMonth(0));
    EXPECT_FALSE(calendar.setMonth(13));
    EXPECT_FALSE(calendar.setYear(1899));
    EXPECT_FALSE(calendar.setYear(10000));
    EXPECT_FALSE(calendar.setValue(QDate()));
    EXPECT_FALSE(calendar.setValue(QDate(1899, 12, 31)));
    EXPECT_EQ(calendar.value(), start);
    EXPECT_EQ(calendar.day(), 15);
    EXPECT_EQ(calendar.month(), 6);
    EXPECT_EQ(calendar.year(), 2024);
}

TEST(MonthCalendar, StartsOnTodayOfTheClock)
{
    MonthCalendar calendar;
    // Compared with today() of the platform clock from platform/clock.h.
    EXPECT_EQ(calendar.value(), almarin::platform::clock().today());
}

TEST(MonthCalendar, LookFollowsTheStoredIntegersAndRefusesOthers)
{
    MonthCalendar calendar;
    QCalendarWidget* grid = calendar.grid();
    // The stored integers count from Sunday: 1 is Sunday, 2 Monday, and so on to 7, Saturday.
    const std::pair<int, Qt::DayOfWeek> firstDays[] = {
        {1, Qt::Sunday}, {2, Qt::Monday}, {3, Qt::Tuesday}, {6, Qt::Friday}, {7, Qt::Saturday}};
    for (const auto& [stored, day] : firstDays) {
        EXPECT_TRUE(calendar.setFirstDay(stored));
        EXPECT_EQ(grid->firstDayOfWeek(), day) << stored;
    }
    // Refused values keep the last accepted first day, Saturday from 7.
    EXPECT_FALSE(calendar.setFirstDay(0));
    EXPECT_FALSE(calendar.setFirstDay(8));
    EXPECT_EQ(grid->firstDayOfWeek(), Qt::Saturday);
    EXPECT_EQ(calendar.firstDay(), 7);

    // Lengths 0, 1 and 2 give single-letter, short and long day names; 3 and -1 are refused and
    // keep the long names.
    EXPECT_TRUE(calendar.setDayLength(0));
    EXPECT_EQ(grid->horizontalHeaderFormat(), QCalendarWidget::SingleLetterDayNames);
    EXPECT_TRUE(calendar.setDayLength(1));
    EXPECT_EQ(grid->horizontalHeaderFormat(), QCalendarWidget::ShortDayNames);
    EXPECT_TRUE(calendar.setDayLength(2));
    EXPECT_EQ(grid->horizontalHeaderFormat(), QCalendarWidget::LongDayNames);
    EXPECT_FALSE(calendar.setDayLength(3));
    EXPECT_FALSE(calendar.setDayLength(-1));
    EXPECT_EQ(grid->horizontalHeaderFormat(), QCalendarWidget::LongDayNames);

    // Hiding the day names overrides the stored length. setDayLength still accepts a value while
    // they are hidden, and showing them again applies it (0, single letters).
    calendar.setShowDays(false);
    EXPECT_EQ(grid->horizontalHeaderFormat(), QCalendarWidget::NoHorizontalHeader);
    EXPECT_TRUE(calendar.setDayLength(0));
    EXPECT_EQ(grid->horizontalHeaderFormat(), QCalendarWidget::NoHorizontalHeader);
    calendar.setShowDays(true);
    EXPECT_EQ(grid->horizontalHeaderFormat(), QCalendarWidget::SingleLetterDayNames);

    // Only 0 to 2 are accepted; the bevel test below shows 0 as flat, 1 as raised and 2 as sunken.
    EXPECT_TRUE(calendar.setGridCellEffect(2));
    EXPECT_FALSE(calendar.setGridCellEffect(3));
    EXPECT_FALSE(calendar.setGridCellEffect(-1));
    EXPECT_EQ(calendar.gridCellEffect(), 2);
}

TEST(MonthCalendar, MonthNamesOfTheTitleAreCzechInTheAskedLength)
{
    MonthCalendar calendar;
    calendar.setValue(QDate(2024, 3, 5));
    QComboBox* months = calendar.monthSelector();
    EXPECT_EQ(months->currentText(), QStringLiteral("Březen"));
    EXPECT_EQ(months->itemText(0), QStringLiteral("Leden"));

    // Length 0 gives the locale's short standalone name with its first letter upper-cased, and 2
    // gives the full Czech name. 1 and 3 are refused and keep the current form.
    EXPECT_TRUE(calendar.setMonthLength(0));
    // The short name comes from the default QLocale, so this expectation follows the locale the
    // test runs under, while the full names are fixed Czech text.
    QString shortMarch = QLocale().standaloneMonthName(3, QLocale::ShortFormat);
    shortMarch[0] = shortMarch[0].toUpper();
    EXPECT_EQ(months->currentText(), shortMarch);
    EXPECT_LT(months->currentText().size(), QStringLiteral("Březen").size());

    EXPECT_FALSE(calendar.setMonthLength(1));
    EXPECT_FALSE(calendar.setMonthLength(3));
    EXPECT_EQ(months->currentText(), shortMarch);
    EXPECT_TRUE(calendar.setMonthLength(2));
    EXPECT_EQ(months->currentText(), QStringLiteral("Březen"));
}

TEST(MonthCalendar, TitleAndBackgroundColour)
{
    MonthCalendar calendar;
    calendar.show();
    EXPECT_TRUE(calendar.title()->isVisible());
    calendar.setShowTitle(false);
    EXPECT_FALSE(calendar.title()->isVisible());
    EXPECT_FALSE(calendar.showTitle());
    calendar.setShowTitle(true);
    EXPECT_TRUE(calendar.title()->isVisible());

    const QColor sand(230, 210, 160);
    calendar.setBackColor(sand);
    EXPECT_EQ(calendar.backColor(), sand);
    // The back colour goes to both the grid's Base role and the title's Window role.
    EXPECT_EQ(calendar.grid()->palette().color(QPalette::Base), sand);
    EXPECT_EQ(calendar.title()->palette().color(QPalette::Window), sand);
    // An invalid QColor is ignored, so sand stays.
    calendar.setBackColor(QColor());
    EXPECT_EQ(calendar.backColor(), sand);
}

// The cell bevel: raised cells are lit at the top left and shaded at the bottom right,
// sunken ones the other way round, flat ones neither.
TEST_F(ShownCalendar, CellsAreDrawnFlatRaisedOrSunken)
{
    const QColor background(160, 160, 160);
    calendar.setBackColor(background);
    calendar.setValue(QDate(2024, 5, 2));
    // A mid-month day, so its cell lies inside the shown month.
    const QRect cell = cellOf(calendar, 15);
    ASSERT_TRUE(cell.isValid());
    QAbstractItemView* view = daysOf(calendar);
    const auto corners = [&](int effect) {
        EXPECT_TRUE(calendar.setGridCellEffect(effect));
        const QImage image = view->viewport()->grab().toImage();
        // The grab is scaled by the device pixel ratio, so logical cell coordinates are multiplied
        // by it to reach the same pixel.
        const qreal scale = image.devicePixelRatio();
        const auto lightness = [&](QPoint p) { return image.pixelColor(p * scale).lightness(); };
        return std::make_pair(lightness(cell.topLeft()), lightness(cell.bottomRight()));
    };
    // For (160, 160, 160) the lightness is 160. Raised cells must be lighter than 160 at the
    // top-left and darker at the bottom-right, and sunken cells the other way round.
    const int plain = background.lightness();
    const auto [raisedTop, raisedBottom] = corners(1);
    EXPECT_GT(raisedTop, plain);
    EXPECT_LT(raisedBottom, plain);
    const auto [sunkenTop, sunkenBottom] = corners(2);
    EXPECT_LT(sunkenTop, plain);
    EXPECT_GT(sunkenBottom, plain);
    const auto [flatTop, flatBottom] = corners(0);
    // Flat cells are only required to be no lighter than the background at either corner.
    EXPECT_LE(flatTop, plain);
    EXPECT_LE(flatBottom, plain);
}

TEST(MonthCalendar, ProgrammaticChangesNotifyNobody)
{
    MonthCalendar calendar;
    Notifications notifications(calendar);
    // Every setter is called, including one that clamps (31 January to 29 February 2024), and none
    // of them emits a signal.
    calendar.setValue(QDate(2024, 1, 31));
    calendar.setMonth(2);
    calendar.setDay(10);
    calendar.setYear(2030);
    calendar.setValue(QDate(2031, 12, 31));
    EXPECT_EQ(calendar.value(), QDate(2031, 12, 31));
    EXPECT_THAT(notifications.seen, ::testing::IsEmpty());
}

TEST_F(ShownCalendar, AClickOnADayAnnouncesTheNewDateBeforeTakingIt)
{
    calendar.setValue(QDate(2024, 5, 10));
    Notifications notifications(calendar);
    const QRect cell = cellOf(calendar, 20);
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(daysOf(calendar)->viewport(), Qt::LeftButton, {}, cell.center());
    // The order is fixed: beforeUpdate carries 20 May while value() still returns 10 May,
    // afterUpdate sees 20 May, and clicked comes last.
    EXPECT_THAT(notifications.seen,
                ElementsAre(QStringLiteral("before 2024-05-20 while 2024-05-10"),
                            QStringLiteral("after 2024-05-20"), QStringLiteral("clicked")));
    EXPECT_EQ(calendar.value(), QDate(2024, 5, 20));

    notifications.seen.clear();
    // Clicking the day that is already selected emits only clicked, without the update pair.
    QTest::mouseClick(daysOf(calendar)->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_THAT(notifications.seen, ElementsAre(QStringLiteral("clicked")));
}

struct UserChange
{
    const char* name;
    QDate start;
    std::function<void(MonthCalendar&)> act;
    QDate expected;
};

TEST_F(ShownCalendar, KeyboardSelectorsAndWheelAnnounceTheNewDate)
{
    // Builds an action that sends one key to the days view.
    const auto key = [](Qt::Key k) { return [k](MonthCalendar& c) { QTest::keyClick(daysOf(c), k); }; };
    // A down arrow moves one week and crosses into 2025. Page down moves one month and clamps 31
    // January to 29 February. The year selector's up key clamps 29 February 2024 to 28 February
    // 2025, and one wheel step down moves on one month.
    const UserChange changes[] = {
        {"right arrow", QDate(2024, 5, 10), key(Qt::Key_Right), QDate(2024, 5, 11)},
        {"down arrow", QDate(2024, 12, 28), key(Qt::Key_Down), QDate(2025, 1, 4)},
        {"page down", QDate(2024, 1, 31), key(Qt::Key_PageDown), QDate(2024, 2, 29)},
        {"month selector", QDate(2023, 1, 31),
         [](MonthCalendar& c) { QTest::keyClick(c.monthSelector(), Qt::Key_Down); }, QDate(2023, 2, 28)},
        {"year selector", QDate(2024, 2, 29),
         [](MonthCalendar& c) { QTest::keyClick(c.yearSelector(), Qt::Key_Up); }, QDate(2025, 2, 28)},
        {"next month", QDate(2024, 3, 31),
         [](MonthCalendar& c) {
             QTest::mouseClick(c.title()->findChild<QToolButton*>(QStringLiteral("nextMonth")),
                               Qt::LeftButton);
         },
         QDate(2024, 4, 30)},
        {"previous month", QDate(2024, 1, 15),
         [](MonthCalendar& c) {
             QTest::mouseClick(c.title()->findChild<QToolButton*>(QStringLiteral("previousMonth")),
                               Qt::LeftButton);
         },
         QDate(2023, 12, 15)},
        {"wheel down", QDate(2024, 5, 10),
         [](MonthCalendar& c) {
             QWidget* viewport = daysOf(c)->viewport();
             const QPointF at = viewport->rect().center();
             // One wheel notch, an angle delta of -120 on y, at the viewport's centre, sent
             // straight to the viewport.
             QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(viewport, &wheel);
         },
         QDate(2024, 6, 10)},
    };
    for (const UserChange& change : changes) {
        calendar.setValue(change.start);
        // The days view has the focus, so the key actions reach it.
        daysOf(calendar)->setFocus();
        Notifications notifications(calendar);
        change.act(calendar);
        const QString before = change.expected.toString(Qt::ISODate);
        EXPECT_THAT(
            notifications.seen,
            ElementsAre(QStringLiteral("before %1 while %2").arg(before, change.start.toString(Qt::ISODate)),
                        QStringLiteral("after %1").arg(before)))
            << change.name;
        EXPECT_EQ(calendar.value(), change.expected) << change.name;
        EXPECT_EQ(calendar.grid()->selectedDate(), change.expected) << change.name;
        EXPECT_EQ(calendar.monthSelector()->currentIndex(), change.expected.month() - 1) << change.name;
        EXPECT_EQ(calendar.yearSelector()->value(), change.expected.year()) << change.name;
        // Removes every connection from the calendar to itself, including this round's recorder
        // lambdas, whose context object is the calendar. Later signals then never reach a recorder
        // that has gone out of scope.
        QObject::disconnect(&calendar, nullptr, &calendar, nullptr);
    }
}

// A window that notes the keys that reach it.
class KeyListener : public QWidget
{
  public:
    QList<int> keys;

  protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

TEST(MonthCalendar, EscapeInTheDaysReachesTheWindowAndIsAnnounced)
{
    KeyListener window;
    // The parent window owns the calendar and deletes it.
    auto* calendar = new MonthCalendar(&window);
    window.resize(420, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy escapes(calendar, &MonthCalendar::escapePressed);
    daysOf(*calendar)->setFocus();
    const QDate before = calendar->value();

    // Escape in the days emits escapePressed once and is also passed up to the parent window's
    // keyPressEvent, without changing the date.
    QTest::keyClick(daysOf(*calendar), Qt::Key_Escape);
    EXPECT_EQ(escapes.count(), 1);
    EXPECT_THAT(window.keys, ElementsAre(int(Qt::Key_Escape)));
    EXPECT_EQ(calendar->value(), before);

    // Escape from the year selector is announced too; only the count is checked here, not whether
    // the key reached the window.
    QTest::keyClick(calendar->yearSelector(), Qt::Key_Escape);
    EXPECT_EQ(escapes.count(), 2);
}

} // namespace
