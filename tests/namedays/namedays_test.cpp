/*
 * Checks NameDayFor, which maps a month and a day to the Czech name-day text. Known days are
 * compared with literal texts, and impossible month/day pairs must give a null QString. Every day
 * of the leap year 2004 must give a non-null text, and the whole table must match a fixed length
 * and SHA-256 digest. Null and empty mean different things here: null marks a date that cannot
 * exist, while 29 February is a real day whose text is empty.
 */
#include "namedays/namedays.h"

#include <QCryptographicHash>
#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

using almarin::NameDayFor;

namespace {

struct DayCase
{
    int month;
    int day;
    // Turned into a QString with QString::fromUtf8 before the comparison, so the table can hold
    // Czech letters as they are.
    const char* text; // UTF-8
};

const DayCase kKnownDays[] = {
    {1, 1, "Nový rok"},
    {1, 6, "Tři králové"},
    {2, 28, "Lumír"},
    {2, 29, ""},
    {3, 1, "Bedřich"},
    {3, 14, "Rút a Matylda"},
    {3, 22, "Leona"},
    {3, 23, "Ivona"},
    {5, 1, "1. Máj"},
    {5, 8, "2. Světová"},
    {7, 6, "Mistr J.Hus"},
    {10, 28, "ČSR"},
    {12, 24, "Adam a Eva (Štědrý Den)"},
    {12, 25, "Boží Hod Vánoční"},
    {12, 31, "Silvestr"},
    // The first and the last day of every month.
    {1, 31, "Marika"},
    {2, 1, "Hynek"},
    {3, 31, "Kvido"},
    {4, 1, "Hugo"},
    {4, 30, "Blahoslav"},
    {5, 31, "Kamila"},
    {6, 1, "Laura"},
    {6, 30, "Šárka"},
    {7, 1, "Jaroslava"},
    {7, 31, "Ignác"},
    {8, 1, "Oskar"},
    {8, 31, "Pavlína"},
    {9, 1, "Linda a Samuel"},
    {9, 30, "Jeroným"},
    {10, 1, "Igor"},
    {10, 31, "Štěpánka"},
    {11, 1, "Felix"},
    {11, 30, "Ondřej"},
    {12, 1, "Iva"},
};

TEST(NameDays, KnownDays)
{
    for (const DayCase& c : kKnownDays) {
        const QString text = NameDayFor(c.month, c.day);
        EXPECT_FALSE(text.isNull()) << c.month << "/" << c.day;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.month << "/" << c.day;
    }
}

TEST(NameDays, ImpossiblePairsGiveNull)
{
    // Tries both bounds of each part: the 30th and 31st of the short months, day and month zero,
    // negative values, day 32 and month 13.
    const std::pair<int, int> impossible[] = {{2, 30}, {2, 31}, {4, 31}, {6, 31}, {9, 31}, {11, 31},
                                              {1, 32}, {1, 0},  {0, 5},  {13, 1}, {-1, 1}, {12, -3}};
    for (const auto& [month, day] : impossible)
        EXPECT_TRUE(NameDayFor(month, day).isNull()) << month << "/" << day;
}

// Every day of a leap year has a text; only 29 February's is empty.
TEST(NameDays, EveryDayOfTheYear)
{
    int days = 0;
    QStringList empty;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day) {
            // 2004 is a leap year, so 29 February counts as valid and the loops reach exactly 366
            // valid days; every invalid pair must come back null.
            if (!QDate::isValid(2004, month, day)) {
                EXPECT_TRUE(NameDayFor(month, day).isNull()) << month << "/" << day;
                continue;
            }
            const QString text = NameDayFor(month, day);
            // ASSERT stops the test at the first null, so the emptiness check below never runs on
            // a missing day.
            ASSERT_FALSE(text.isNull()) << month << "/" << day;
            ++days;
            if (text.isEmpty())
                empty << QStringLiteral("%1.%2.").arg(day).arg(month);
        }
    EXPECT_EQ(days, 366);
    EXPECT_EQ(empty, QStringList{QStringLiteral("29.2.")});
}

// The whole table at once: the texts in calendar order joined by line feeds, as UTF-8,
// have this length and digest (taken from the printed name-day list).
TEST(NameDays, WholeTable)
{
    QStringList texts;
    int characters = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day)
            if (QDate::isValid(2004, month, day)) {
                texts << NameDayFor(month, day);
                // Counts QString length, that is UTF-16 units, not the UTF-8 bytes that are hashed
                // below.
                characters += int(texts.last().size());
            }
    EXPECT_EQ(characters, 2407);
    // The join puts a line feed only between texts, so the empty 29 February text still takes a
    // place between two separators and changes the digest.
    const QByteArray digest =
        QCryptographicHash::hash(texts.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(digest, QByteArray("7b41c1705d54e990abac68ca6d5d98d51db882b356d5ff7e1453616c0f30b182"));
}

} // namespace
