/*
 * Tests StatisticsText, which describes a date in six lines: the date, the weekday, the day's
 * place in the week, the weeks and days counted from New Year of the year of "today", and the name
 * day. Most tests split the text into lines and check them one by one. The last test checks
 * WeeksFromNewYear and DaysFromNewYear over a range of dates against a plain Monday count and
 * QDate::daysTo.
 */
#include "tables/statistics.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace almarin;

namespace {

// Czech names of months and weekdays come from this locale.
const QLocale czech(QLocale::Czech, QLocale::Czechia);

// Splits on newline only; the name day defaults to a fixed text for tests that do not check it.
QStringList linesOf(const QDate& d, const QDate& today, const QString& nameDay = QStringLiteral("Nový rok"))
{
    return StatisticsText(d, today, nameDay, czech).split(QLatin1Char('\n'));
}

// Mondays after `from` up to and including `to`, counted day by day; negative when `to`
// lies before `from`.
int mondaysBetween(const QDate& from, const QDate& to)
{
    // The day `from` itself never counts: from 1 January 2004, a Thursday, to 5 January the loop
    // looks at 2 to 5 January and finds one Monday. Backwards, from 1 January 2004 to 15 December
    // 2003 it looks at 16 December to 1 January and finds 22 and 29 December, giving -2.
    int count = 0;
    if (to >= from) {
        for (QDate day = from.addDays(1); day <= to; day = day.addDays(1))
            count += day.dayOfWeek() == Qt::Monday;
    } else {
        for (QDate day = to.addDays(1); day <= from; day = day.addDays(1))
            count -= day.dayOfWeek() == Qt::Monday;
    }
    return count;
}

} // namespace

TEST(Statistics, SixLinesForNewYearsDayThatIsAMonday)
{
    // 1 January 2007 was a Monday; it is not counted as a week.
    EXPECT_EQ(StatisticsText(QDate(2007, 1, 1), QDate(2007, 6, 1), QStringLiteral("Nový rok"), czech),
              QStringLiteral("Datum: 1.leden 2007\n"
                             "Den: Pondělí\n"
                             "Pořadí v týdnu: 1\n"
                             "Týden od začátku roku 2007: 0\n"
                             "Den od začátku roku 2007: 0\n"
                             "Svátek: Nový rok"));
}

TEST(Statistics, NewYearsDayOfTodaysYearCountsZero)
{
    const QStringList lines = linesOf(QDate(2004, 1, 1), QDate(2004, 12, 12));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("Datum: 1.leden 2004"));
    EXPECT_EQ(lines[1], QStringLiteral("Den: Čtvrtek"));
    EXPECT_EQ(lines[2], QStringLiteral("Pořadí v týdnu: 4"));
    EXPECT_EQ(lines[3], QStringLiteral("Týden od začátku roku 2004: 0"));
    EXPECT_EQ(lines[4], QStringLiteral("Den od začátku roku 2004: 0"));
}

TEST(Statistics, FirstMondayOf2004)
{
    // 5 January 2004 is the first Monday after New Year's Thursday, so one week and four days.
    const QStringList lines = linesOf(QDate(2004, 1, 5), QDate(2004, 3, 1), QStringLiteral("Dalimil"));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("Datum: 5.leden 2004"));
    EXPECT_EQ(lines[1], QStringLiteral("Den: Pondělí"));
    EXPECT_EQ(lines[2], QStringLiteral("Pořadí v týdnu: 1"));
    EXPECT_EQ(lines[3], QStringLiteral("Týden od začátku roku 2004: 1"));
    EXPECT_EQ(lines[4], QStringLiteral("Den od začátku roku 2004: 4"));
    EXPECT_EQ(lines[5], QStringLiteral("Svátek: Dalimil"));
}

TEST(Statistics, SundayIsTheSeventhDayAndLeapDayKeepsItsName)
{
    // 31 days of January and 28 of February give 59; the Mondays 5, 12, 19 and 26 January and 2,
    // 9, 16 and 23 February give 8 weeks.
    const QStringList lines = linesOf(QDate(2004, 2, 29), QDate(2004, 3, 1));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("Datum: 29.únor 2004"));
    EXPECT_EQ(lines[1], QStringLiteral("Den: Neděle"));
    EXPECT_EQ(lines[2], QStringLiteral("Pořadí v týdnu: 7"));
    EXPECT_EQ(lines[3], QStringLiteral("Týden od začátku roku 2004: 8"));
    EXPECT_EQ(lines[4], QStringLiteral("Den od začátku roku 2004: 59"));
}

TEST(Statistics, NextYearStillCountsFromTodaysNewYear)
{
    // The counts start from New Year of today's year, 2004, even for a date in 2005: 366 days of
    // 2004 plus 364 give 730.
    const QStringList lines = linesOf(QDate(2005, 12, 31), QDate(2004, 6, 1));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("Datum: 31.prosinec 2005"));
    EXPECT_EQ(lines[3], QStringLiteral("Týden od začátku roku 2004: 104"));
    EXPECT_EQ(lines[4], QStringLiteral("Den od začátku roku 2004: 730"));
}

TEST(Statistics, DateBeforeNewYearGivesNegativeCounts)
{
    // From 15 December 2003 there are 17 days to New Year, and two Mondays, 22 and 29 December,
    // lie after it; from 28 December only 29 December does.
    const QStringList monday = linesOf(QDate(2003, 12, 15), QDate(2004, 6, 1));
    ASSERT_EQ(monday.size(), 6);
    EXPECT_EQ(monday[3], QStringLiteral("Týden od začátku roku 2004: -2"));
    EXPECT_EQ(monday[4], QStringLiteral("Den od začátku roku 2004: -17"));
    const QStringList sunday = linesOf(QDate(2003, 12, 28), QDate(2004, 6, 1));
    EXPECT_EQ(sunday[3], QStringLiteral("Týden od začátku roku 2004: -1"));
    EXPECT_EQ(sunday[4], QStringLiteral("Den od začátku roku 2004: -4"));
}

TEST(Statistics, WeeksAreTheMondaysSinceNewYear)
{
    // Every weekday of New Year, dates on both sides of it.
    for (int year = 2001; year <= 2007; ++year) {
        const QDate newYear(year, 1, 1);
        // The range runs from about 400 days before each New Year to about 800 after it, crossing
        // New Year in both directions and at least one year end after it.
        for (QDate d = newYear.addDays(-400); d <= newYear.addDays(800); d = d.addDays(1)) {
            ASSERT_EQ(WeeksFromNewYear(d, year), mondaysBetween(newYear, d))
                << d.toString(Qt::ISODate).toStdString();
            // Days must equal QDate's own day difference, negative before New Year.
            ASSERT_EQ(DaysFromNewYear(d, year), newYear.daysTo(d));
        }
    }
}
