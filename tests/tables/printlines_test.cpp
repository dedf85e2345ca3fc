/*
 * Checks the text lines built for printing the diary and the name-day table. PrintHeading builds
 * the title line, DiaryPrintLine and NameDayPrintLine each build one row, and PrintLines reads a
 * whole record set into the heading, two empty lines and one line per row. Most cases use the
 * Czech locale for day and month names.
 */
#include "tables/printlines.h"

#include "tablefixture.h"

#include <QSignalSpy>

using namespace almarin;
using namespace almarin::testing;

namespace {

const QLocale czech(QLocale::Czech, QLocale::Czechia);

TEST(PrintLines, HeadingCarriesTodayWithACapitalFirstLetterAndNoLeadingZero)
{
    // 5 January 2004 was a Monday: the day name is capitalised, the day has no leading zero and
    // the month follows the dot directly.
    EXPECT_EQ(PrintHeading(kDiaryPrintTitle, QDate(2004, 1, 5), czech),
              QStringLiteral("Almarin záznamy.   Tisk dne: Pondělí 5.leden 2004"));
    EXPECT_EQ(PrintHeading(kNameDayPrintTitle, QDate(2026, 12, 24), czech),
              QStringLiteral("Almarin svátky.   Tisk dne: Čtvrtek 24.prosinec 2026"));
}

TEST(PrintLines, RecordLineIsTheShortDayTheDateSixBlanksAndTheText)
{
    // Each line is the short day name, the zero-padded date, six blanks and the text; empty text
    // keeps the trailing blanks, and a null date drops both the day name and the date, leaving
    // only the six blanks.
    EXPECT_EQ(DiaryPrintLine(QDate(2004, 1, 5), QStringLiteral("Porada"), czech),
              QStringLiteral("Po 05.01.2004      Porada"));
    EXPECT_EQ(DiaryPrintLine(QDate(2004, 1, 5), QString(), czech), QStringLiteral("Po 05.01.2004      "));
    EXPECT_EQ(DiaryPrintLine(QDate(), QStringLiteral("bez data"), czech), QStringLiteral("      bez data"));
}

TEST(PrintLines, NameDayRowsPrintTheirDayOfThisYearOrTheirStoredText)
{
    const QDate leap(2024, 6, 1);
    const QDate common(2026, 6, 1);
    // The stored day gets the year of the given date in two digits; "29.2." is a valid day only in
    // the leap year 2024, so in 2026 the stored text is printed as it stands.
    EXPECT_EQ(NameDayPrintLine(QStringLiteral("24.12."), QStringLiteral("Adam a Eva"), common),
              QStringLiteral("24.12.26      Adam a Eva"));
    EXPECT_EQ(NameDayPrintLine(QStringLiteral("29.2."), QStringLiteral("Horymír"), leap),
              QStringLiteral("29.02.24      Horymír"));
    EXPECT_EQ(NameDayPrintLine(QStringLiteral("29.2."), QStringLiteral("Horymír"), common),
              QStringLiteral("29.2.      Horymír"));
}

TEST(PrintLines, HeadingTwoEmptyLinesThenEveryRecordInTheSetsOrder)
{
    DiaryFixture diary({{QDate(2026, 3, 2), QStringLiteral("druhý")},
                        {QDate(2026, 3, 1), QStringLiteral("první")},
                        {QDate(2026, 3, 3), QString()}});
    // The second row's text is changed in the record set, and the printout shows the changed text
    // "rozepsaný".
    ASSERT_TRUE(diary.records->moveTo(1));
    ASSERT_TRUE(diary.records->setValue(2, QStringLiteral("rozepsaný")));
    QSignalSpy moves(diary.records.get(), &RecordSet::repositioned);
    const QDate today(2026, 3, 18);

    EXPECT_EQ(
        PrintLines(*diary.records, PrintKind::Diary, today, czech),
        QStringList({PrintHeading(kDiaryPrintTitle, today, czech), QString(), QString(),
                     "Po 02.03.2026      druhý", "Ne 01.03.2026      rozepsaný", "Út 03.03.2026      "}));
    // Printing neither emits repositioned nor moves the set off position 1.
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(diary.records->position(), 1);

    std::shared_ptr<RecordSet> byDate = diary.records->sorted(0, Qt::DescendingOrder);
    const QStringList sorted = PrintLines(*byDate, PrintKind::Diary, today, czech);
    ASSERT_EQ(sorted.size(), 6);
    EXPECT_TRUE(sorted.at(3).startsWith(QStringLiteral("Út 03.03.2026")));
    EXPECT_TRUE(sorted.at(5).startsWith(QStringLiteral("Ne 01.03.2026")));
}

TEST(PrintLines, EveryDayOfTheWeekAndEveryYearPrintsAsItsOwnRecordLine)
{
    std::vector<DiaryRow> rows;
    // 5 to 11 January 2004 runs from Monday to Sunday; the edge dates add years outside the usual
    // range and a null date.
    for (int day = 0; day < 7; ++day)
        rows.push_back({QDate(2004, 1, 5).addDays(day), QStringLiteral("den %1").arg(day)});
    for (const QDate& date : {QDate(999, 12, 31), QDate(1750, 2, 3), QDate(9999, 12, 31), QDate()})
        rows.push_back({date, QStringLiteral("okraj")});
    DiaryFixture diary(rows);
    for (const QLocale& locale : {czech, QLocale(QLocale::English, QLocale::UnitedStates)}) {
        const QStringList lines = PrintLines(*diary.records, PrintKind::Diary, QDate(2026, 3, 18), locale);
        // Three heading lines plus one line per row, each equal to DiaryPrintLine for that row, in
        // both locales.
        ASSERT_EQ(lines.size(), int(rows.size()) + 3);
        for (int i = 0; i < int(rows.size()); ++i)
            EXPECT_EQ(lines.at(i + 3), DiaryPrintLine(rows.at(i).date, rows.at(i).text, locale));
    }
}

TEST(PrintLines, AnEmptyTablePrintsTheHeadingOnly)
{
    DiaryFixture diary({});
    const QDate today(2026, 3, 18);
    EXPECT_EQ(PrintLines(*diary.records, PrintKind::Diary, today, czech),
              QStringList({PrintHeading(kDiaryPrintTitle, today, czech), QString(), QString()}));
}

TEST(PrintLines, NameDayTableIsReadAsDayAndNames)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Svákty.dbf"));
    QString error;
    ASSERT_TRUE(
        CreateNameDayTable(path, {{"28.2.", "Lumír"}, {"29.2.", "Horymír"}, {"1.3.", "Bedřich"}}, &error))
        << error.toStdString();
    std::shared_ptr<RecordSet> names = RecordSet::open(path, TableLayout::nameDays(), &error);
    ASSERT_TRUE(names) << error.toStdString();
    const QStringList lines = PrintLines(*names, PrintKind::NameDays, QDate(2026, 3, 1), czech);
    // 2026 is a common year, so the "29.2." row keeps its stored text while the other rows gain
    // the two-digit year.
    EXPECT_EQ(lines.mid(3),
              QStringList({"28.02.26      Lumír", "29.2.      Horymír", "01.03.26      Bedřich"}));
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Almarin svátky.   Tisk dne: ")));
}

} // namespace
