// Moving between days and the caption of the record frame.

#include "form7fixture.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QSpinBox>

namespace almarin::testing {
namespace {

// Every test here starts with the clock at noon on 2026-12-31, so the window opens on the last day
// of a year and one step forward crosses into the next.
class NavigationTest : public Form7Test
{
  protected:
    NavigationTest() : Form7Test(QDateTime(QDate(2026, 12, 31), QTime(12, 0))) {}
};

TEST_F(NavigationTest, NextDayCrossesTheYearAndTheYearItemsWorkFromThere)
{
    createDiary({{QDate(2027, 1, 1), QStringLiteral("Nový rok"), false},
                 {QDate(2028, 1, 1), QStringLiteral("o rok později"), false}});
    Form7& w = open();
    activate();
    EXPECT_EQ(w.selectedDate(), QDate(2026, 12, 31));

    // Command2 steps one day forward, so 2026-12-31 becomes 2027-01-01. The slider follows to day
    // 1, and that day's record is looked up and shown.
    w.Command2_Click();
    EXPECT_EQ(w.selectedDate(), QDate(2027, 1, 1));
    EXPECT_EQ(w.Slider1->value(), 1);
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("Nový rok"));

    // Nahoru moves one year up and keeps the month and day. Two Dolu from 2028-01-01 land on
    // 2026-01-01, which has no record, so the text box is emptied and does not keep the last text.
    w.Nahoru_Click();
    EXPECT_EQ(w.selectedDate(), QDate(2028, 1, 1));
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("o rok později"));
    w.Dolu_Click();
    w.Dolu_Click();
    EXPECT_EQ(w.selectedDate(), QDate(2026, 1, 1));
    EXPECT_EQ(w.txtFields[1]->text(), QString());

    // Command3 steps one day back across the start of the year. Command1 returns to the fixture's
    // clock date, 2026-12-31, and the slider again reads 31.
    w.Command3_Click();
    EXPECT_EQ(w.selectedDate(), QDate(2025, 12, 31));
    EXPECT_EQ(w.Slider1->value(), 31);
    w.Command1_Click();
    EXPECT_EQ(w.selectedDate(), QDate(2026, 12, 31));
    EXPECT_EQ(w.Slider1->value(), 31);
}

// A day that the target month lacks becomes the month's last day.
TEST_F(NavigationTest, MonthAndYearItemsClampTheDay)
{
    createDiary();
    Form7& w = open();
    // Each row starts from a date, applies one item and expects the clamped result. Leap years
    // show the rule: 2028-02-29 one year up or down gives the 28th of 2029 or of 2027.
    const struct
    {
        QDate from;
        int month; // 0: year up, -1: year down
        QDate to;
    } cases[] = {
        {QDate(2027, 1, 31), 2, QDate(2027, 2, 28)}, {QDate(2028, 1, 31), 2, QDate(2028, 2, 29)},
        {QDate(2026, 3, 31), 4, QDate(2026, 4, 30)}, {QDate(2026, 5, 15), 12, QDate(2026, 12, 15)},
        {QDate(2028, 2, 29), 0, QDate(2029, 2, 28)}, {QDate(2028, 2, 29), -1, QDate(2027, 2, 28)},
    };
    for (const auto& c : cases) {
        w.setSelectedDate(c.from);
        if (c.month > 0)
            w.MonthItem_Click(c.month);
        else if (c.month == 0)
            w.Nahoru_Click();
        else
            w.Dolu_Click();
        // The start date and the item number are streamed so that a failure names its row.
        EXPECT_EQ(w.selectedDate(), c.to) << c.from.toString().toStdString() << " " << c.month;
        EXPECT_EQ(w.Slider1->value(), c.to.day());
    }
    // The items are reached through the menu bar's shortcuts too.
    EXPECT_EQ(w.Leden->shortcut(), QKeySequence(QStringLiteral("Ctrl+F1")));
    // The clamp does not remember the earlier day. 2026-03-31 through February gives the 28th, and
    // October then keeps 28, not 31.
    w.setSelectedDate(QDate(2026, 3, 31));
    w.Unor->trigger();
    EXPECT_EQ(w.selectedDate(), QDate(2026, 2, 28));
    w.Rijen->trigger();
    EXPECT_EQ(w.selectedDate(), QDate(2026, 10, 28));
}

TEST_F(NavigationTest, SliderSetsTheDayOfTheMonth)
{
    createDiary({{QDate(2027, 3, 15), QStringLiteral("patnáctého března"), false}});
    Form7& w = open();
    activate();
    w.setSelectedDate(QDate(2027, 2, 3));
    // Setting the value directly runs the same change handling as a drag, so only the day changes
    // and the month and year stay.
    w.Slider1->setValue(15); // as a drag does
    EXPECT_EQ(w.selectedDate(), QDate(2027, 2, 15));
    w.MonthItem_Click(3);
    EXPECT_EQ(w.selectedDate(), QDate(2027, 3, 15));
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("patnáctého března"));
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("Záznam pro den: pondělí - 15.březen 2027"));

    w.MonthItem_Click(4);
    // April has 30 days, so 31 is clamped to 30 and the slider is pushed back to 30. No record
    // exists on that day, so the caption ends in " Nenalezen.".
    w.Slider1->setValue(31);
    EXPECT_EQ(w.selectedDate(), QDate(2027, 4, 30));
    EXPECT_EQ(w.Slider1->value(), 30);
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("Záznam pro den: pátek - 30.duben 2027 Nenalezen."));
}

TEST_F(NavigationTest, CaptionTakesTheDateFormatOfTheMoment)
{
    createDiary({{QDate(2004, 1, 5), QStringLiteral("pondělí"), false}});
    Form7& w = open();
    activate();
    // The date format setting changes after the window is open. The captions below show that the
    // format is read again at each lookup, not once at start.
    setSetting("Path", "Datum", QStringLiteral("d.m.yy"));
    w.setSelectedDate(QDate(2004, 1, 5));
    w.FindRecordForSelectedDate();
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("Záznam pro den: 5.1.04"));
    w.Command2_Click();
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("Záznam pro den: 6.1.04 Nenalezen."));
    setSetting("Path", "Datum", QStringLiteral("d.mmmm yyyy"));
    // After the format changes again, stepping back to the 5th shows the month name in full.
    w.Command3_Click();
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("Záznam pro den: 5.leden 2004"));
}

// A pick in the calendar looks for the newly picked date's record, then the slider
// follows and takes the focus.
TEST_F(NavigationTest, PickInTheCalendarFindsThePickedDay)
{
    createDiary({{QDate(2026, 12, 24), QStringLiteral("Štědrý den"), true}});
    Form7& w = open();
    // The window must be shown and active, otherwise the slider could not take the focus that is
    // checked below.
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.txtFields[1]->text(), QString());

    QCalendarWidget* grid = w.Calendar1->grid();
    grid->setSelectedDate(QDate(2026, 12, 24)); // what a click on the cell does first
    emit grid->clicked(QDate(2026, 12, 24));
    EXPECT_EQ(w.selectedDate(), QDate(2026, 12, 24));
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("Štědrý den"));
    EXPECT_TRUE(w.Check2->isChecked());
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("Záznam pro den: čtvrtek - 24.prosinec 2026"));
    EXPECT_EQ(w.Slider1->value(), 24);
    EXPECT_TRUE(w.Slider1->hasFocus());

    // The keyboard in the calendar and its month selector move the same way.
    grid->setFocus();
    // The key goes to the calendar's inner focus widget when it has one, and to the grid itself
    // otherwise.
    QTest::keyClick(grid->focusWidget() ? grid->focusWidget() : grid, Qt::Key_Right);
    EXPECT_EQ(w.selectedDate(), QDate(2026, 12, 25));
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("Záznam pro den: pátek - 25.prosinec 2026 Nenalezen."));
    // Index 0 of the month selector is January. The day 25 and the year 2026 are kept.
    w.Calendar1->monthSelector()->activated(0);
    EXPECT_EQ(w.selectedDate(), QDate(2026, 1, 25));
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("Záznam pro den: neděle - 25.leden 2026 Nenalezen."));
}

} // namespace
} // namespace almarin::testing
