/*
 * Tests for the weekly calendar window. Each test fills the main window's diary with openWith,
 * opens the week window over that record set and the name-day record set, then drives tabs, text
 * boxes and buttons. It checks captions, shown and stored records, name labels and print output.
 * openWeek reads window->recordSet(), so it must follow openWith, and a test resets week before
 * opening a second one. The fixture's "now" is 18 March 2026, a Wednesday, or 26 February 2028 for
 * the leap-year cases.
 */
#include "app/windowregistry.h"
#include "namedays/namedays.h"
#include "searchfixture.h"
#include "week/ftyden.h"

#include <QFocusEvent>
#include <QTabWidget>
#include <QTimer>

using namespace almarin;
using namespace almarin::testing;
using platform::MessageAnswer;

namespace {

// Monday of the week holding the default "now"; the captions call it week 11.
const QDate kMonday(2026, 3, 16);

class FTydenTest : public SearchWindowTest
{
  protected:
    // The printed heading shows this value as "Středa 18.březen 2026".
    explicit FTydenTest(const QDateTime& now = QDateTime(QDate(2026, 3, 18), QTime(10, 0)))
        : SearchWindowTest(now)
    {}
    // Destroys the week window in the derived destructor, so it goes before the base fixture tears
    // down the main window whose record set it was given.
    ~FTydenTest() override { week.reset(); }

    // The week window over the main window's record set, loaded and shown.
    FTyden& openWeek(const QDate& selected)
    {
        // The main window first moves to the selected date and its record; then setData hands both
        // record sets and the date to the week, Form_Load fills the tabs, and show displays it.
        window->setSelectedDate(selected);
        window->FindRecordForSelectedDate();
        week = std::make_unique<FTyden>();
        week->setData(window->recordSet(), NameDayConnection::recordSet(), selected);
        week->Form_Load();
        week->show();
        return *week;
    }
    // Tab index is the day of the week, 0 for Monday to 6 for Sunday.
    void selectTab(int day) { week->SSTab1->setCurrentIndex(day); }
    // txtFields holds a text box and a date box per day: for Tuesday, textBox(1) is 2 and
    // dateBox(1) is 3.
    QString text(int day) const { return week->txtFields[FTyden::textBox(day)]->text(); }
    QString dateText(int day) const { return week->txtFields[FTyden::dateBox(day)]->text(); }
    void focus(int index, Qt::FocusReason reason)
    {
        // A synthetic FocusIn lets each test pick the reason. Mouse and tab reasons on an empty
        // day create its record; other and active-window reasons do not.
        QFocusEvent event(QEvent::FocusIn, reason);
        QApplication::sendEvent(week->txtFields[index], &event);
    }
    QStringList labels() const
    {
        QStringList names;
        for (QLabel* label : week->NameLabel)
            names << label->text();
        return names;
    }
    // Name days of the seven days from monday, looked up by month and day only.
    QStringList expectedNames(const QDate& monday) const
    {
        QStringList names;
        for (int day = 0; day < 7; ++day)
            names << NameDayFor(monday.addDays(day).month(), monday.addDays(day).day());
        return names;
    }

    std::unique_ptr<FTyden> week;
};

class FTydenLeapYearTest : public FTydenTest
{
  protected:
    // A "now" in 2028, so the name-day year and 29 February line up.
    FTydenLeapYearTest() : FTydenTest(QDateTime(QDate(2028, 2, 26), QTime(9, 0))) {}
};

} // namespace

TEST_F(FTydenTest, CaptionsOfTheWeek)
{
    openWith({});
    // Sunday 22.3. gives Monday 16.3. as weekStart.
    openWeek(QDate(2026, 3, 22)); // a Sunday: the week from the Monday six days before
    EXPECT_EQ(week->weekStart(), kMonday);
    EXPECT_EQ(week->windowTitle(), "Týdenní Kalendář pro týden: 11");
    const QStringList tabs = {"Pondělí", "Úterý", "Středa", "Čtvrtek", "Pátek", "Sobota", "Neďele"};
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(week->SSTab1->tabText(day), tabs[day]);
    EXPECT_EQ(week->Frame[0]->title(), "16.březen.2026");
    EXPECT_EQ(week->Frame[6]->title(), "22.březen.2026");
    EXPECT_EQ(week->NameLabel[0]->objectName(), "LJmeno1");
    EXPECT_EQ(week->NameLabel[6]->objectName(), "Label6");
    EXPECT_EQ(week->txtFields[3]->objectName(), "txtFields3"); // the date box of Tuesday
    EXPECT_EQ(FTyden::dateBox(1), 3);
    EXPECT_EQ(FTyden::textBox(1), 2);
    EXPECT_EQ(FTyden::dayOfBox(13), 6);
    EXPECT_EQ(FTyden::dayOfBox(1), 0);
}

TEST_F(FTydenTest, NewYearWeeks)
{
    // A record dated in the previous year, inside the week that spans the year change.
    openWith({{QDate(2025, 12, 30), "loni"}});
    openWeek(QDate(2026, 1, 2));
    EXPECT_EQ(week->weekStart(), QDate(2025, 12, 29));
    // The week from 29.12.2025 is numbered 0, and the next week is numbered 1.
    EXPECT_EQ(week->windowTitle(), "Týdenní Kalendář pro týden: 0");
    EXPECT_EQ(week->Frame[0]->title(), "29.prosinec.2025");
    // The Monday is no day of this year's name-day rows: every label keeps its text.
    EXPECT_EQ(labels(), QStringList(7, "Jméno"));
    selectTab(1);
    EXPECT_EQ(text(1), "loni"); // records of the year before are shown

    week.reset();
    openWeek(QDate(2026, 1, 5));
    EXPECT_EQ(week->windowTitle(), "Týdenní Kalendář pro týden: 1");
}

TEST_F(FTydenTest, DaysShowTheirRecordsWithoutCreatingAny)
{
    // The third value marks the record; the window shows it as Check[2] ticked.
    openWith({{kMonday, "pondělí"}, {QDate(2026, 3, 18), "středa", true}, {QDate(2026, 3, 22), "neděle"}});
    FTyden& w = openWeek(QDate(2026, 3, 18));
    EXPECT_EQ(text(0), "pondělí"); // opens on Monday
    const QString expected[7] = {"pondělí", "", "středa", "", "", "", "neděle"};
    for (int day = 0; day < 7; ++day) {
        selectTab(day);
        EXPECT_EQ(text(day), expected[day]) << day;
        // A day shows a date only when it has a record.
        EXPECT_EQ(dateText(day).isEmpty(), expected[day].isEmpty()) << day;
        // Qt moving the focus by itself creates nothing.
        focus(FTyden::textBox(day), Qt::OtherFocusReason);
        focus(FTyden::dateBox(day), Qt::ActiveWindowFocusReason);
    }
    selectTab(2);
    EXPECT_TRUE(w.Check[2]->isChecked());
    w.Command1->click();
    // Still three records: paging through tabs and Qt focus moves stored nothing new.
    EXPECT_EQ(storedRecords().size(), 3);
}

TEST_F(FTydenTest, EnteringAnEmptyDayCreatesItsRecord)
{
    openWith({{kMonday, "pondělí"}});
    FTyden& w = openWeek(kMonday);
    selectTab(2);
    EXPECT_EQ(text(2), "");
    focus(FTyden::textBox(2), Qt::MouseFocusReason);
    EXPECT_EQ(dateText(2), ShortDateText(QDate(2026, 3, 18)));
    // The new record is pending, not stored, until Command1 is clicked.
    EXPECT_TRUE(window->recordSet()->isNewPending());
    QTest::keyClicks(w.txtFields[FTyden::textBox(2)], "novy den");
    // Entering a day that has its record creates nothing more.
    selectTab(0);
    focus(FTyden::textBox(0), Qt::TabFocusReason);
    w.Command1->click();
    const QList<DayRecord> stored = storedRecords();
    // Two records: Monday's existing one plus Wednesday's new one; focusing Monday added none.
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].date, QDate(2026, 3, 18));
    EXPECT_EQ(stored[1].text, "novy den");
}

TEST_F(FTydenTest, DeleteRemovesTheShownRecordOnly)
{
    openWith({{kMonday, "pondělí"}, {QDate(2026, 3, 17), "úterý"}});
    FTyden& w = openWeek(kMonday);
    selectTab(1);
    w.Command2[1]->click();
    EXPECT_EQ(text(1), "");
    selectTab(3);
    // Thursday has no record, so Command2 shows no message and deletes nothing.
    w.Command2[3]->click(); // no record: nothing happens
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(storedRecords().size(), 1);
    EXPECT_EQ(storedRecords()[0].text, "pondělí");
}

TEST_F(FTydenTest, NameLabelsInACommonYearAndAnEmptyDiary)
{
    openWith({});
    // In a common year the 29.2. row must not shift March names by one day.
    openWeek(QDate(2026, 3, 4)); // the week after 28 February: no shift by the 29.2. row
    EXPECT_EQ(labels(), expectedNames(QDate(2026, 3, 2)));
    week.reset();
    openWeek(QDate(2026, 2, 25));
    EXPECT_EQ(labels(), expectedNames(QDate(2026, 2, 23)));
    // The week that ends the year: no rows after 31 December.
    week.reset();
    openWeek(QDate(2026, 12, 30));
    const QStringList end = labels();
    // Thursday is 31.12. and gets its name; Friday falls in the next year, past the last row, and
    // keeps "Jméno".
    EXPECT_EQ(end[3], NameDayFor(12, 31));
    EXPECT_EQ(end[4], "Jméno");
}

TEST_F(FTydenLeapYearTest, NameLabelsAround29February)
{
    openWith({});
    openWeek(QDate(2028, 2, 26));
    EXPECT_EQ(labels(), expectedNames(QDate(2028, 2, 21)));
    week.reset();
    openWeek(QDate(2028, 3, 1));
    // The week of 28.2.2028 has 29 February on Tuesday, so its labels take that row.
    QStringList expected = expectedNames(QDate(2028, 2, 28));
    EXPECT_EQ(expected[1], NameDayFor(2, 29));
    EXPECT_EQ(labels(), expected);
}

TEST_F(FTydenTest, PrintsSevenBlocks)
{
    openWith({{kMonday, "pondělí"},
              {QDate(2026, 3, 18), "středa"},
              {QDate(2026, 3, 20), "pátek"},
              {QDate(2026, 3, 22), "neděle"}});
    FTyden& w = openWeek(kMonday);
    // The queued answer No to the print question prints nothing.
    platform.dialogs().messageAnswers = {MessageAnswer::No};
    w.Command3->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Mám vytisknout záznami na:\r\nPDF");
    EXPECT_EQ(messages()[0].title, "Tisk!");
    EXPECT_EQ(messages()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(messages()[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(messages()[0].defaultButton, 1);
    EXPECT_TRUE(platform.printer().printedFiles.isEmpty());

    const QString names[7] = {"Pondělí", "Úterý", "Středa", "Čtvrtek", "Pátek", "Sobota", "Neďele"};
    const QString records[7] = {"pondělí", "", "středa", "", "pátek", "", "neděle"};
    QString expected;
    for (int day = 0; day < 7; ++day) {
        const QDate date = kMonday.addDays(day);
        expected += "Den: " + names[day] + "\r\n";
        expected += QStringLiteral("Datum: %1.březen.2026\r\n").arg(date.day());
        expected += "Záznam: " + records[day] + "\r\n";
        // Every day of this week falls in March 2026, so the date and name day use month 3.
        expected += "Svátek: " + NameDayFor(3, date.day()) + "\r\n";
    }
    EXPECT_EQ(w.printText(), expected);
    EXPECT_EQ(w.printHeading(),
              "Almarin záznamy - Týdenní Kalendář pro týden: 11.  Tisk dne: Středa 18.březen 2026");

    // Answering Yes writes one non-empty file through the platform printer.
    platform.dialogs().messageAnswers = {MessageAnswer::Yes};
    w.Command3->click();
    ASSERT_EQ(platform.printer().printedFiles.size(), 1);
    EXPECT_GT(QFileInfo(platform.printer().printedFiles[0]).size(), 0);
}

TEST_F(FTydenTest, MainWindowMenuOpensAFreshModalWindow)
{
    openWith({{QDate(2026, 3, 18), "dnes"}});
    QString caption;
    bool modal = false;
    QString shown;
    // With a zero timeout the lambda runs from the event loop that trigger() starts for the modal
    // window. It reads the open window, switches to Wednesday and clicks Command1. Clicking
    // Command1 returns control from trigger(), after which the registry no longer finds the
    // window.
    QTimer::singleShot(0, [&] {
        FTyden* w = WindowRegistry::instance().find<FTyden>();
        ASSERT_TRUE(w);
        caption = w->windowTitle();
        modal = w->isModal();
        w->SSTab1->setCurrentIndex(2);
        shown = w->txtFields[FTyden::textBox(2)]->text();
        w->Command1->click();
    });
    window->mnuWeek->trigger();
    EXPECT_EQ(caption, "Týdenní Kalendář pro týden: 11");
    EXPECT_TRUE(modal);
    EXPECT_EQ(shown, "dnes");
    EXPECT_EQ(WindowRegistry::instance().find<FTyden>(), nullptr);
}
