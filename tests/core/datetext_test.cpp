/*
 * Checks the date and time text helpers with a Czech and an English locale. FormatDateTime,
 * FormatDate and FormatTime turn a value and a pattern into text, with names taken from the given
 * locale. DateFromText reads a typed date back, using the given today for texts without a year,
 * and gives nullopt for anything it cannot read. ShortDateText joins the two: its text must read
 * back as the same date.
 */
#include "core/datetext.h"

#include <gtest/gtest.h>

using namespace almarin;

namespace {

// Both locales are fixed, so results do not depend on the machine's locale.
const QLocale czech(QLocale::Czech, QLocale::Czechia);
const QLocale english(QLocale::English, QLocale::UnitedStates);

struct FormatCase
{
    QDateTime value;
    const char* pattern;
    const char* expected;
};

QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

} // namespace

TEST(FormatDateTime, CzechPatterns)
{
    // In these patterns, m or mm right after h, or before s, means minutes; elsewhere it means
    // month. nn is always minutes. mmm and mmmm are the short and long month names, ddd and dddd
    // the short and long day names. AM/PM switches to twelve-hour time, so hour 14 prints as 02
    // with PM. Named formats match in any letter case.
    const FormatCase cases[] = {
        // Monday 5 January 2004.
        {at(2004, 1, 5), "d.mmmm.yyyy", "5.leden.2004"},
        {at(2004, 1, 5), "dddd - d.mmmm yyyy", "pondělí - 5.leden 2004"},
        {at(2004, 1, 5), "d.mmmm yyyy", "5.leden 2004"},
        {at(2004, 1, 5), "d.m.yy", "5.1.04"},
        {at(2004, 1, 5), "d.mm.yy", "5.01.04"},
        {at(2004, 1, 5), "d.mmm.yy", "5.led.04"},
        {at(2004, 1, 5), "dd.m.yy", "05.1.04"},
        {at(2004, 1, 5), "dd.mm.yyyy", "05.01.2004"},
        {at(2004, 1, 5), "ddd d.m.yy", "po 5.1.04"},
        {at(2004, 1, 5), "dddd dd.mm.yy", "pondělí 05.01.04"},
        {at(2004, 1, 5), "DD.MM.YYYY", "05.01.2004"},
        {at(2004, 1, 5), "yyyy-mm-dd", "2004-01-05"},
        {at(2004, 1, 5), "d/m/yyyy", "5/1/2004"},
        // 29 February of a leap year, a Sunday.
        {at(2004, 2, 29), "dddd d.mmmm yyyy", "neděle 29.únor 2004"},
        {at(2004, 2, 29), "ddd dd.mmm.yyyy", "ne 29.úno.2004"},
        // The last day of a year and of a century.
        {at(1999, 12, 31), "dd.mm.yy", "31.12.99"},
        {at(1999, 12, 31), "dddd d.mmmm yy", "pátek 31.prosinec 99"},
        {at(2000, 12, 31), "d.m.yy", "31.12.00"},
        {at(2004, 7, 4), "d.mmmm", "4.červenec"},
        // Minutes right after an hour; months elsewhere.
        {at(2004, 1, 5, 9, 5, 7), "h.mm.ss", "9.05.07"},
        {at(2004, 1, 5, 9, 5, 7), "h.mm", "9.05"},
        {at(2004, 1, 5, 23, 59, 59), "h.mm.ss", "23.59.59"},
        {at(2004, 1, 5, 0, 0, 0), "hh:mm:ss", "00:00:00"},
        {at(2004, 1, 5, 9, 5, 7), "h:m:s", "9:5:7"},
        {at(2004, 1, 5, 9, 5, 7), "hh:nn", "09:05"},
        {at(2004, 3, 5, 9, 5, 7), "d.m.yyyy h.mm", "5.3.2004 9.05"},
        {at(2004, 3, 5, 9, 5, 7), "h.mm d.m.", "9.05 5.3."},
        {at(2004, 1, 5, 14, 30, 0), "hh.mm AM/PM", "02.30 PM"},
        {at(2004, 1, 5, 9, 30, 0), "h a/p", "9 a"},
        // Named formats: the locale's long date and its short date with the full year.
        {at(2004, 1, 5), "Long Date", "pondělí 5. ledna 2004"},
        {at(2004, 1, 5), "Short Date", "05.01.2004"},
        {at(2004, 1, 5), "short date", "05.01.2004"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FormatDateTime(c.value, QString::fromUtf8(c.pattern), czech),
                  QString::fromUtf8(c.expected));
    }
}

TEST(FormatDateTime, NamesComeFromTheGivenLocale)
{
    // The same pattern letters give English names and the English short date order, month first.
    EXPECT_EQ(FormatDate(QDate(2004, 1, 5), QStringLiteral("dddd d mmmm yyyy"), english),
              QStringLiteral("Monday 5 January 2004"));
    EXPECT_EQ(FormatDate(QDate(2004, 1, 5), QStringLiteral("Short Date"), english),
              QStringLiteral("1/5/2004"));
    EXPECT_EQ(FormatDate(QDate(2004, 1, 5), QStringLiteral("ddd d.mmm"), english),
              QStringLiteral("Mon 5.Jan"));
}

TEST(FormatDateTime, DateAndTimeAlone)
{
    // A date alone formats its time fields as midnight. An invalid date or time gives an empty
    // string, whatever the pattern.
    EXPECT_EQ(FormatDate(QDate(2004, 12, 24), QStringLiteral("d.m.yyyy h.mm.ss"), czech),
              QStringLiteral("24.12.2004 0.00.00"));
    EXPECT_EQ(FormatTime(QTime(14, 3, 9), QStringLiteral("h.mm.ss"), czech), QStringLiteral("14.03.09"));
    EXPECT_EQ(FormatTime(QTime(14, 3, 9), QStringLiteral("h.mm"), czech), QStringLiteral("14.03"));
    EXPECT_EQ(FormatDate(QDate(), QStringLiteral("d.m.yy"), czech), QString());
    EXPECT_EQ(FormatTime(QTime(), QStringLiteral("h.mm"), czech), QString());
}

TEST(ShortDateText, HasTheFullYearAndReadsBackAsTheSameDate)
{
    EXPECT_EQ(ShortDateText(QDate(2004, 1, 5), czech), QStringLiteral("05.01.2004"));
    EXPECT_EQ(ShortDateText(QDate(1999, 12, 31), czech), QStringLiteral("31.12.1999"));
    // Steps of 17 days move the checked day through the days of the month across the whole range,
    // in both locales.
    const QDate today(2026, 12, 12);
    for (const QLocale& locale : {czech, english}) {
        for (QDate d(1930, 1, 1); d <= QDate(2031, 12, 31); d = d.addDays(17)) {
            // Today matters only for texts without a year, so any fixed value serves here.
            const std::optional<QDate> back = DateFromText(ShortDateText(d, locale), today, locale);
            ASSERT_TRUE(back.has_value()) << ShortDateText(d, locale).toStdString();
            EXPECT_EQ(*back, d);
        }
    }
}

TEST(DateFromText, CzechTexts)
{
    struct Case
    {
        const char* text;
        QDate today;
        std::optional<QDate> expected;
    };
    const QDate in2026(2026, 12, 12);
    const QDate in2024(2024, 6, 1);
    // With today in 2026, a two-digit year of 29 reads as 2029 and 30 as 1930. Day-and-month texts
    // need the trailing dot; impossible days, a three-digit year, a time after the date, words and
    // a day number too large for an int all give nullopt.
    const Case cases[] = {
        {"5.1.2004", in2026, QDate(2004, 1, 5)},
        {"05.01.2004", in2026, QDate(2004, 1, 5)},
        {"05.01.04", in2026, QDate(2004, 1, 5)},
        {"5. 1. 2004", in2026, QDate(2004, 1, 5)},
        {" 5.1.2004 ", in2026, QDate(2004, 1, 5)},
        {"29.2.2004", in2026, QDate(2004, 2, 29)},
        {"1.1.29", in2026, QDate(2029, 1, 1)},
        {"1.1.30", in2026, QDate(1930, 1, 1)},
        // Day and month with the trailing dot: that day of today's year.
        {"24.12.", in2026, QDate(2026, 12, 24)},
        {"1.1.", in2026, QDate(2026, 1, 1)},
        {"29.2.", in2024, QDate(2024, 2, 29)},
        {"29.2.", in2026, std::nullopt},
        {"31.4.2004", in2026, std::nullopt},
        {"29.2.2003", in2026, std::nullopt},
        {"32.1.2004", in2026, std::nullopt},
        {"5.13.2004", in2026, std::nullopt},
        {"0.1.2004", in2026, std::nullopt},
        {"5.1.204", in2026, std::nullopt},
        {"24.12", in2026, std::nullopt},
        {"24.", in2026, std::nullopt},
        {"5.1.2004 10:00", in2026, std::nullopt},
        {"pondělí", in2026, std::nullopt},
        {"abc", in2026, std::nullopt},
        {"", in2026, std::nullopt},
        {"   ", in2026, std::nullopt},
        {"99999999999.1.2004", in2026, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateFromText(QString::fromUtf8(c.text), c.today, czech), c.expected);
    }
}

TEST(DateFromText, FollowsTheLocalesOrderOfFields)
{
    const QDate today(2026, 12, 12);
    EXPECT_EQ(DateFromText(QStringLiteral("1/5/2004"), today, english), QDate(2004, 1, 5));
    EXPECT_EQ(DateFromText(QStringLiteral("1/5/04"), today, english), QDate(2004, 1, 5));
    // Month first in English, so 13 is read as a month and rejected.
    EXPECT_EQ(DateFromText(QStringLiteral("13/5/2004"), today, english), std::nullopt);
    // The day-and-month text of the name-day table is day first in every locale.
    EXPECT_EQ(DateFromText(QStringLiteral("24.12."), today, english), QDate(2026, 12, 24));
}
