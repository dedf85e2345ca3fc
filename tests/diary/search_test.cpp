/*
 * Tests the diary's text search and calendar helpers. ContainsText is a plain substring rule with
 * optional case folding. FindTextFrom is a read-only scan of a record set from a given row.
 * ContinuedTextSearch runs repeated presses that move the cursor onto each match, miss once, then
 * start over. The name-day date and week functions are also covered. The SearchTest fixture writes
 * a diary into a temporary folder, opens it as a RecordSet and counts its repositioned signals in
 * moves, so a test can check how often a search moved the cursor.
 */
#include "diary/recordset.h"
#include "diary/search.h"
#include "diary/week.h"
#include "tablefixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace almarin;
using namespace almarin::testing;

namespace {

// Column 2 of the diary layout holds the entry's text; column 0 holds the date, as the deletion
// test reads it back.
constexpr int kTextField = 2;

class SearchTest : public ::testing::Test
{
  protected:
    // Writes the rows to Deník.dbf in the temporary folder and opens it with the diary layout.
    // Returns null when writing or opening fails, so each test asserts the pointer before use.
    std::shared_ptr<RecordSet> diary(const QList<DiaryRow>& rows)
    {
        const QString path = m_dir.filePath(QStringLiteral("Deník.dbf"));
        if (!WriteDiaryTable(path, rows))
            return nullptr;
        QString error;
        auto set = RecordSet::open(path, TableLayout::diary(), &error);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; the error text from open explains a failed open.
        EXPECT_TRUE(set) << error.toStdString();
        if (set)
            QObject::connect(set.get(), &RecordSet::repositioned, [this] { ++moves; });
        return set;
    }
    // Copies the shipped name-day table into the temporary folder, so tests read a copy, and opens
    // it with the name-day layout; no move counter is attached here.
    std::shared_ptr<RecordSet> nameDays()
    {
        const QString path = m_dir.filePath(QStringLiteral("Svákty.dbf"));
        if (!CopyShippedNameDayTable(path))
            return nullptr;
        QString error;
        auto set = RecordSet::open(path, TableLayout::nameDays(), &error);
        EXPECT_TRUE(set) << error.toStdString();
        return set;
    }
    // Removed with the fixture, together with every table written into it.
    QTemporaryDir m_dir;
    int moves = 0;
};

} // namespace

TEST(ContainsText, MatchesPlainTextWithTheCaseRule)
{
    // 10000 x's followed by "*" and "?", 10002 characters in all, for the long-input cases at the
    // end of the table.
    const QString longText = QString(10000, QLatin1Char('x')) + QStringLiteral("*?");
    // Cases show that case folding covers Czech letters with diacritics (Ř and ř), and that % [ ]
    // * . and ? are literal characters, not patterns: "a%b[c]*" misses "aXb[c]*". Backslashes and
    // quotes pass through. The empty text matches every value, even an empty one. A run of 10001
    // x's cannot match, because the long value holds only 10000.
    const struct
    {
        QString value, text;
        bool caseSensitive, expected;
    } cases[] = {
        {"Oběd s ABC", "abc", false, true},
        {"Oběd s ABC", "abc", true, false},
        {"Oběd s ABC", "ABC", true, true},
        {"ŘEPA A ŠŤOVÍK", "řepa", false, true},
        {"řepa", "Ř", false, true},
        {"řepa", "Ř", true, false},
        {"Žluťoučký kůň", "ŽLUŤOUČKÝ KŮŇ", false, true},
        {"sleva a%b[c]* dnes", "a%b[c]*", false, true},
        {"sleva aXb[c]* dnes", "a%b[c]*", false, false},
        {"sleva ab[c] dnes", "a%b[c]*", false, false},
        {"cesta C:\\data\\x", "\\data\\", true, true},
        {"řekl \"ano\" a 'ne'", "\"ano\" a 'ne'", true, true},
        {"abc", "a.c", false, false},
        {"abc", "a*", false, false},
        {"cokoli", "", true, true},
        {"", "", false, true},
        {"", "a", false, false},
        {longText, QString(10000, QLatin1Char('X')) + QStringLiteral("*?"), false, true},
        {longText, QString(10001, QLatin1Char('x')), false, false},
    };
    // The message is cut to 40 characters so the long cases do not flood the output.
    for (const auto& c : cases)
        EXPECT_EQ(ContainsText(c.value, c.text, c.caseSensitive), c.expected)
            << c.value.left(40).toStdString() << " / " << c.text.left(40).toStdString() << " "
            << c.caseSensitive;
}

TEST_F(SearchTest, FindsWithoutMovingTheCursor)
{
    // Rows 1 and 2 differ only in the case of "kino".
    auto set = diary({{QDate(2026, 1, 1), "nic"}, {QDate(2026, 1, 2), "Kino"}, {QDate(2026, 1, 3), "kino"}});
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->moveFirst());
    moves = 0;
    // The result is the first matching row at or after the start row, or -1. Case-insensitive from
    // 0 finds "Kino" at 1; with case it finds 2. Start 2 is itself checked. Start 3 is past the
    // last row and gives -1.
    EXPECT_EQ(FindTextFrom(*set, kTextField, "kino", false, 0), 1);
    EXPECT_EQ(FindTextFrom(*set, kTextField, "kino", true, 0), 2);
    EXPECT_EQ(FindTextFrom(*set, kTextField, "kino", false, 2), 2);
    EXPECT_EQ(FindTextFrom(*set, kTextField, "kino", false, 3), -1);
    EXPECT_EQ(FindTextFrom(*set, kTextField, "divadlo", false, 0), -1);
    // The scan reads rows without repositioning: no signal, and the cursor is still on row 0 from
    // moveFirst.
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(set->position(), 0);
}

// The scan over the table's bytes follows the same rule as ContainsText.
TEST_F(SearchTest, ScanAgreesWithTheMatchingRule)
{
    const QStringList texts = {"Oběd s ABC",         "ŘEPA A ŠŤOVÍK",     "Žluťoučký kůň ÚPĚL",
                               "sleva a%b[c]* dnes", "cesta C:\\data\\x", "řekl \"ano\" a 'ne'",
                               "ÁÉÍÓÚÝ ČĎĚŇŘŠŤŽŮ"};
    QList<DiaryRow> rows;
    // Row i holds texts[i], dated one day apart.
    for (int i = 0; i < texts.size(); ++i)
        rows.append({QDate(2026, 1, 1 + i), texts[i]});
    auto set = diary(rows);
    ASSERT_TRUE(set);
    const QStringList wanted = {
        "abc",     "ABC",      "řepa",    "ŠŤOVÍK",           "úpěl", "ÚPĚL", "a%b[c]*",
        "A%B[C]*", "\\data\\", "\"ano\"", "áéíóúý čďěňřšťžů", "ů",    "Ů",    "",
        "x*",      "[c]"};
    for (const QString& text : wanted) {
        for (bool caseSensitive : {false, true}) {
            // The expected row is the first text ContainsText accepts, or -1. The table scan must
            // give the same index under both case rules.
            int expected = -1;
            for (int i = 0; i < texts.size() && expected < 0; ++i)
                expected = ContainsText(texts[i], text, caseSensitive) ? i : -1;
            EXPECT_EQ(FindTextFrom(*set, kTextField, text, caseSensitive, 0), expected)
                << text.toStdString() << " " << caseSensitive;
        }
    }
}

TEST_F(SearchTest, SeesTheCurrentRecordsUnsavedEdit)
{
    auto set = diary({{QDate(2026, 1, 1), "staré"}});
    ASSERT_TRUE(set && set->moveFirst());
    // setValue changes only the current record in the set; the search must see the new text for
    // that row, not the stored one.
    ASSERT_TRUE(set->setValue(kTextField, QStringLiteral("nové")));
    EXPECT_EQ(FindTextFrom(*set, kTextField, "nové", true, 0), 0);
    EXPECT_EQ(FindTextFrom(*set, kTextField, "staré", true, 0), -1);
}

// Two matches on one date: the second press reaches the second record, not the first
// record of that date again. After the last match the search misses once, then starts over.
TEST_F(SearchTest, ContinuedSearchWalksEveryMatchThenStartsOver)
{
    const QDate day(2026, 3, 5);
    // Rows 1 and 3 share a date and the dates are out of order, so a match cannot be found again
    // by its date alone.
    auto set = diary({{QDate(2026, 3, 1), "oběd"},
                      {day, "Schůzka ráno"},
                      {QDate(2026, 3, 2), "nic"},
                      {day, "schůzka večer"}});
    ASSERT_TRUE(set);
    ContinuedTextSearch search(kTextField);
    using Outcome = ContinuedTextSearch::Outcome;
    // Positions after each press of case-insensitive "SCHŮZKA": rows 1 and 3, then a miss, then
    // from row 1 again.
    const int expected[] = {1, 3, -1, 1, 3};
    for (int want : expected) {
        moves = 0;
        const Outcome outcome = search.next(*set, QStringLiteral("SCHŮZKA"), false);
        if (want < 0) {
            EXPECT_EQ(outcome, Outcome::NotFound);
            // A miss ends the continuation and leaves the cursor where it was.
            EXPECT_FALSE(search.continues());
            EXPECT_EQ(moves, 0);
            continue;
        }
        ASSERT_EQ(outcome, Outcome::Found);
        EXPECT_EQ(set->position(), want);
        EXPECT_TRUE(search.continues());
        EXPECT_EQ(moves, 1); // one move, onto the match
    }
}

TEST_F(SearchTest, ContinuedSearchGoesOnFromTheCurrentRecordWithANewText)
{
    auto set =
        diary({{QDate(2026, 1, 1), "alfa"}, {QDate(2026, 1, 2), "beta"}, {QDate(2026, 1, 3), "alfa beta"}});
    ASSERT_TRUE(set);
    ContinuedTextSearch search(kTextField);
    // The first press also checks the current row, so row 0 itself is found.
    ASSERT_EQ(search.next(*set, "alfa", false), ContinuedTextSearch::Outcome::Found);
    EXPECT_EQ(set->position(), 0);
    // A changed text continues after the previous match.
    ASSERT_EQ(search.next(*set, "beta", false), ContinuedTextSearch::Outcome::Found);
    EXPECT_EQ(set->position(), 1);
    // The case rule: "BETA" with case is nowhere after it.
    EXPECT_EQ(search.next(*set, "BETA", true), ContinuedTextSearch::Outcome::NotFound);
    // A miss leaves the cursor on the last match.
    EXPECT_EQ(set->position(), 1);
}

TEST_F(SearchTest, ContinuedSearchAfterTheCurrentRecordWasDeleted)
{
    auto set = diary({{QDate(2026, 1, 1), "x"}, {QDate(2026, 1, 2), "x"}, {QDate(2026, 1, 3), "x"}});
    ASSERT_TRUE(set);
    ContinuedTextSearch search(kTextField);
    ASSERT_EQ(search.next(*set, "x", false), ContinuedTextSearch::Outcome::Found);
    ASSERT_TRUE(set->deleteCurrent());
    // The record that followed the deleted one is the next to look at.
    ASSERT_EQ(search.next(*set, "x", false), ContinuedTextSearch::Outcome::Found);
    // The date identifies the record, since the deletion shifts later positions.
    EXPECT_EQ(set->value(0).toDate(), QDate(2026, 1, 2));
}

TEST(NameDayDate, TakesTheTextUpToItsSecondDotAndTheYear)
{
    // The text up to its second dot keeps its day and month; any year after it is replaced by the
    // given one. "6-1" has no dots and gives an empty string.
    EXPECT_EQ(NameDayDateText("24.12.", 2026), "24.12.2026");
    EXPECT_EQ(NameDayDateText("24.12.2004", 2026), "24.12.2026");
    EXPECT_EQ(NameDayDateText("6.1.", 2026), "6.1.2026");
    EXPECT_EQ(NameDayDateText("6-1", 2026), "");
    EXPECT_EQ(NameDayDate("6.1.", 2026), QDate(2026, 1, 6));
    EXPECT_EQ(NameDayDate("29.2.", 2028), QDate(2028, 2, 29));
    // 2026 has no 29 February, so no date; 2028 does.
    EXPECT_EQ(NameDayDate("29.2.", 2026), std::nullopt);
    EXPECT_EQ(NameDayDate("x.y.", 2026), std::nullopt);
    EXPECT_EQ(NameDayDate("", 2026), std::nullopt);
}

TEST(Week, StartsOnMondayAndCountsFromNewYear)
{
    // WeekStart gives the Monday on or before the date.
    EXPECT_EQ(WeekStart(QDate(2026, 12, 13)), QDate(2026, 12, 7)); // a Sunday
    EXPECT_EQ(WeekStart(QDate(2026, 12, 7)), QDate(2026, 12, 7));  // a Monday
    EXPECT_EQ(WeekStart(QDate(2027, 1, 2)), QDate(2026, 12, 28));  // the week began in December
    // 2026: 1 January is a Thursday; the next Monday starts week 1.
    EXPECT_EQ(WeekNumber(QDate(2026, 1, 1), 2026), 0);
    EXPECT_EQ(WeekNumber(QDate(2026, 1, 4), 2026), 0);
    EXPECT_EQ(WeekNumber(QDate(2026, 1, 5), 2026), 1);
    EXPECT_EQ(WeekNumber(QDate(2025, 12, 29), 2026), 0); // the Monday of the week of 1 January
    EXPECT_EQ(WeekNumber(QDate(2025, 12, 28), 2026), -1);
    // 7 December 2026 is 343 days, 49 weeks, after Monday 29 December 2025, which starts week 0.
    EXPECT_EQ(WeekNumber(QDate(2026, 12, 13), 2026), 49);
    // 2024: 1 January is a Monday.
    EXPECT_EQ(WeekNumber(QDate(2024, 1, 1), 2024), 0);
    EXPECT_EQ(WeekNumber(QDate(2023, 12, 31), 2024), -1);
    EXPECT_EQ(WeekNumber(QDate(2024, 1, 8), 2024), 1);
    // A date of the next year is counted from this year's 1 January.
    EXPECT_EQ(WeekNumber(QDate(2027, 1, 4), 2026), 53);
}

TEST_F(SearchTest, WeekNamesInLeapAndCommonYears)
{
    auto names = nameDays();
    ASSERT_TRUE(names);
    // moveFirst fixes a known position, so the final check shows that WeekNames left the cursor
    // there.
    names->moveFirst();
    const int before = names->position();
    // All seven days of the week must have a name, equal to NameDayFor for that month and day.
    const auto expectNames = [&](const QDate& monday, int year) {
        const auto got = WeekNames(*names, monday, year);
        for (int day = 0; day < 7; ++day) {
            const QDate date = monday.addDays(day);
            ASSERT_TRUE(got[day].has_value()) << date.toString().toStdString();
            EXPECT_EQ(*got[day], NameDayFor(date.month(), date.day())) << date.toString().toStdString();
        }
    };
    expectNames(QDate(2026, 2, 23), 2026); // a common year: no shift after 28 February
    expectNames(QDate(2026, 3, 2), 2026);
    expectNames(QDate(2028, 2, 28), 2028); // a leap year: 29 February has its row
    expectNames(QDate(2026, 12, 7), 2026);
    EXPECT_EQ(names->position(), before); // read in place
}

TEST_F(SearchTest, WeekNamesAcrossNewYear)
{
    auto names = nameDays();
    ASSERT_TRUE(names);
    // The Monday lies in December of the year before: no row is that day this year.
    for (const auto& name : WeekNames(*names, QDate(2025, 12, 29), 2026))
        EXPECT_FALSE(name.has_value());
    // The week that ends the year: its last days have no rows after 31 December.
    const auto end = WeekNames(*names, QDate(2026, 12, 28), 2026);
    // Index 3 is Thursday 31 December, the table's last day; indexes 4 to 6 fall in the next year.
    EXPECT_EQ(end[3], NameDayFor(12, 31));
    EXPECT_FALSE(end[4].has_value());
    EXPECT_FALSE(end[6].has_value());
}
