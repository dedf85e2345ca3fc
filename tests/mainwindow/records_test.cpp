// The record area bound to the diary: lookup, new, delete, the saving of edits, the
// diary font boxes, the character counter and the alert for today.

#include "form7fixture.h"

#include <QFile>
#include <QKeyEvent>
#include <QThread>

namespace almarin::testing {
namespace {

// The date the window opens on in these tests, shown as "18.03.2026" in the date box.
const QDate kToday(2026, 3, 18);

class RecordsTest : public Form7Test
{
  protected:
    // Sets the date and then runs the lookup explicitly, so the shown record matches the date.
    void showDate(const QDate& date)
    {
        window->setSelectedDate(date);
        window->FindRecordForSelectedDate();
    }
    // Builds the expected caption in the default date format; a day without a record gets "
    // Nenalezen." appended.
    QString caption(const QDate& date, bool found)
    {
        return QStringLiteral("Záznam pro den: ") + FormatDate(date, QStringLiteral("dddd - d.mmmm yyyy")) +
               (found ? QString() : QStringLiteral(" Nenalezen."));
    }
};

// A table read ahead on a worker thread is taken when it is of the connection's path;
// a folder changed meanwhile is opened afresh. The set taken answers its signals here.
TEST_F(RecordsTest, TableOpenedAheadIsTakenOnlyForTheSamePath)
{
    createDiary({{kToday, QStringLiteral("tady"), false}});
    const QString otherFolder = QDir(folder()).filePath(QStringLiteral("jinde"));
    ASSERT_TRUE(QDir().mkpath(otherFolder));
    ASSERT_TRUE(QFile::copy(diaryPath(), QDir(otherFolder).filePath(QStringLiteral("Deník.dbf"))));

    // Both passes read the table ahead from the first folder. In the second pass the connection's
    // folder changes before refresh, so the table read ahead no longer matches it.
    for (const bool sameFolder : {true, false}) {
        DataControl data;
        data.setRecordSource(QStringLiteral("Deník"));
        data.setDatabaseName(folder());
        auto ahead = DataControl::openAhead(data.tablePath());
        if (!sameFolder)
            data.setDatabaseName(otherFolder);
        // The table read ahead is handed over, and refresh succeeds in both passes.
        ASSERT_TRUE(data.refresh(std::move(ahead))) << data.openError().toStdString();
        const std::shared_ptr<RecordSet> records = data.recordset();
        // The set belongs to the connection's path at refresh time: the first folder's table, or
        // the copy in "jinde".
        EXPECT_EQ(records->path(), data.tablePath());
        // The set lives on this thread, so its signals are handled here.
        EXPECT_EQ(records->thread(), QThread::currentThread());
        int repositions = 0;
        QObject::connect(&data, &DataControl::reposition, [&] { ++repositions; });
        EXPECT_TRUE(records->moveFirst());
        // moveFirst succeeds, and the connection emits reposition exactly once for it.
        EXPECT_EQ(repositions, 1);
    }

    // A table that is not there reports as refresh() does.
    DataControl missing;
    missing.setRecordSource(QStringLiteral("Chybí"));
    missing.setDatabaseName(folder());
    // A table that does not exist makes refresh fail, with an error text and no record set.
    EXPECT_FALSE(missing.refresh(DataControl::openAhead(missing.tablePath())));
    EXPECT_FALSE(missing.openError().isEmpty());
    EXPECT_FALSE(missing.recordset());
}

TEST_F(RecordsTest, LookupShowsTheFirstRecordOfTheDateInStoredOrder)
{
    // Two records of today with yesterday's between them show that the first one in file order
    // wins.
    createDiary({{kToday, QStringLiteral("první"), false},
                 {kToday.addDays(-1), QStringLiteral("včera"), true},
                 {kToday, QStringLiteral("druhý"), true},
                 {kToday.addDays(5), QStringLiteral("poslední"), false}});
    Form7& w = open();
    activate();

    EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("18.03.2026"));
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("první"));
    EXPECT_FALSE(w.Check2->isChecked());
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("Záznam pro den: středa - 18.březen 2026"));

    showDate(kToday.addDays(-1));
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("včera"));
    EXPECT_TRUE(w.Check2->isChecked());

    // The last record of the file is found; a date after every record is not.
    showDate(kToday.addDays(5));
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("poslední"));
    EXPECT_EQ(w.Frame1->title(), caption(kToday.addDays(5), true));
    // Day 6 lies after the last record, so the search finds nothing: the boxes are empty, the
    // check is cleared and there is no current record.
    showDate(kToday.addDays(6));
    EXPECT_EQ(w.txtFields[0]->text(), QString());
    EXPECT_EQ(w.txtFields[1]->text(), QString());
    EXPECT_FALSE(w.Check2->isChecked());
    EXPECT_EQ(w.Frame1->title(), caption(kToday.addDays(6), false));
    EXPECT_FALSE(w.recordSet()->hasCurrent());

    // Deleting the first of two records of a day shows the second one.
    showDate(kToday);
    // Command6 deletes the current record without asking, since no message is shown.
    w.Command6_Click();
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("druhý"));
    EXPECT_EQ(w.Frame1->title(), caption(kToday, true));
    EXPECT_TRUE(messages().empty());
    // Closing the window before reading the file. The remaining order is včera, druhý, poslední.
    window.reset();
    const QList<DayRecord> stored = storedRecords();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[1].text, QStringLiteral("druhý"));
}

TEST_F(RecordsTest, NewThenDeleteLeavesAnEmptyTableEmpty)
{
    createDiary();
    Form7& w = open();
    activate();
    // An empty table has no record for the day, so the lookup returns false.
    EXPECT_FALSE(w.FindRecordForSelectedDate());
    EXPECT_EQ(w.Frame1->title(), caption(kToday, false));

    // Command5 starts a pending new record, with the selected date already in the date box.
    w.Command5_Click();
    EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("18.03.2026"));
    EXPECT_TRUE(w.recordSet()->isNewPending());
    // Deleting the pending record discards it, and nothing reaches the file.
    w.Command6_Click();
    EXPECT_FALSE(w.recordSet()->hasCurrent());
    EXPECT_EQ(w.Frame1->title(), caption(kToday, false));
    window.reset();
    EXPECT_TRUE(storedRecords().isEmpty());
}

TEST_F(RecordsTest, DeleteWithoutACurrentRecordChangesNothing)
{
    createDiary({{kToday.addDays(1), QStringLiteral("zítra"), false}});
    Form7& w = open();
    activate();
    ASSERT_FALSE(w.recordSet()->hasCurrent());
    // With no current record, delete changes nothing and asks nothing.
    w.Command6_Click();
    EXPECT_TRUE(messages().empty());
    // Moving to tomorrow then finds that day's record untouched.
    w.Command2_Click();
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("zítra"));
    EXPECT_FALSE(w.Check2->isChecked());
    window.reset();
    const QList<DayRecord> stored = storedRecords();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].text, QStringLiteral("zítra"));
    EXPECT_FALSE(stored[0].alert);
}

TEST_F(RecordsTest, EditsAreStoredAtTheNextMove)
{
    createDiary({{kToday, QStringLiteral("ráno"), false}});
    Form7& w = open();
    activate();
    w.txtFields[1]->setText(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy"));
    w.Check2->setChecked(true);
    EXPECT_EQ(storedRecords()[0].text, QStringLiteral("ráno")); // not before the move
    // Moving away writes the pending edits, the text and the alert flag, into the same record and
    // keeps its date.
    w.Command2_Click();
    const QList<DayRecord> stored = storedRecords();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].text, QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy"));
    EXPECT_TRUE(stored[0].alert);
    EXPECT_EQ(stored[0].date, kToday);
}

TEST_F(RecordsTest, NewRecordCarriesTheSelectedDateAndIsStoredAtTheMove)
{
    createDiary();
    Form7& w = open();
    activate();
    // A leap day shows that the new record takes the selected date and not the clock's date.
    showDate(QDate(2028, 2, 29));
    w.Command5_Click();
    EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("29.02.2028"));
    w.txtFields[1]->setText(QStringLiteral("přestupný den"));
    // Nothing is written before the next move.
    EXPECT_TRUE(storedRecords().isEmpty());
    w.Command2_Click();
    const QList<DayRecord> stored = storedRecords();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].date, QDate(2028, 2, 29));
    EXPECT_EQ(stored[0].text, QStringLiteral("přestupný den"));
    // Back on the day, its record is shown.
    w.Command3_Click();
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("přestupný den"));
    EXPECT_EQ(w.Frame1->title(), caption(QDate(2028, 2, 29), true));
}

TEST_F(RecordsTest, DateBoxTextThatIsNoDateStoresNothing)
{
    createDiary({{kToday, QStringLiteral("den"), false}});
    Form7& w = open();
    activate();
    // None of these texts is a valid date: letters, a day that February lacks, and an empty text.
    // The record keeps its date, but its text is still written; Command3 after each move brings
    // today's record back.
    for (const char* text : {"abc", "31.02.2026", ""}) {
        w.txtFields[0]->setText(QString::fromUtf8(text));
        w.txtFields[1]->setText(QStringLiteral("den-") + QString::fromUtf8(text));
        w.Command2_Click();
        w.Command3_Click();
        const QList<DayRecord> stored = storedRecords();
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0].date, kToday) << text;
        EXPECT_EQ(stored[0].text, QStringLiteral("den-") + QString::fromUtf8(text));
    }
    // A date that is one moves the record to that day.
    w.txtFields[0]->setText(QStringLiteral("20.03.2026"));
    // A valid date text moves the one record to the 20th.
    w.Command2_Click();
    EXPECT_EQ(storedRecords()[0].date, QDate(2026, 3, 20));
}

TEST_F(RecordsTest, TextBoxRefusesWhatTheDiaryCannotHold)
{
    createDiary({{kToday, QStringLiteral("den"), false}});
    Form7& w = open();
    activate();
    // The snowman is refused, and the box is left holding "den".
    w.txtFields[1]->setText(QStringLiteral("den ☃"));
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("den"));
    // The field holds 50 characters, so a 60-character text is cut to its first 50, which are what
    // is later stored.
    w.txtFields[1]->setText(QString(60, QLatin1Char('x')));
    EXPECT_EQ(w.txtFields[1]->text(), QString(50, QLatin1Char('x')));
    w.Command2_Click();
    EXPECT_EQ(storedRecords()[0].text, QString(50, QLatin1Char('x')));
}

TEST_F(RecordsTest, PendingRecordIsStoredWhenTheWindowCloses)
{
    createDiary();
    setSetting("Path", "Dotaz", QStringLiteral("0"));
    Form7& w = open();
    activate();
    w.Command5_Click();
    w.txtFields[1]->setText(QStringLiteral("nezapomeň"));
    w.Check2->setChecked(true);
    // close() returns true, so the window may close, and the pending record is written on the way.
    EXPECT_TRUE(w.close());
    const QList<DayRecord> stored = storedRecords();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].date, kToday);
    EXPECT_EQ(stored[0].text, QStringLiteral("nezapomeň"));
    EXPECT_TRUE(stored[0].alert);
}

// A store that fails at closing (the file went away) is named in one question: end
// without the record? "No" keeps the window with the words still in it.
TEST_F(RecordsTest, FailedStoreAtClosingAsksWhetherToEndWithoutIt)
{
    createDiary();
    setSetting("Path", "Dotaz", QStringLiteral("0"));
    Form7& w = open();
    activate();
    w.Command5_Click();
    w.txtFields[1]->setText(QStringLiteral("důležité"));
    // Removing the file makes the store at closing fail.
    ASSERT_TRUE(QFile::remove(diaryPath()));

    // The queued "No" answers the single question. The close is refused and the window keeps the
    // text.
    platform.dialogs().messageAnswers.push_back(platform::MessageAnswer::No);
    EXPECT_FALSE(w.close());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("Vyskytla se chyba.\r\n'")));
    EXPECT_EQ(messages()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(messages()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(messages()[0].title, QStringLiteral("Almarin - Ukončení!"));
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("důležité"));
    // Events are processed so that any queued end of the program would run before it is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 0);

    platform.dialogs().messageAnswers.push_back(platform::MessageAnswer::Yes);
    // With "Yes" the window closes without the record. A second question was asked, and the
    // program ends once.
    EXPECT_TRUE(w.close());
    QCoreApplication::processEvents();
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(programEnds, 1);
}

TEST_F(RecordsTest, BoldAndItalicBoxes)
{
    createDiary();
    Form7& w = open();
    // Bold reaches both text boxes and is stored as "1".
    w.Check1->click();
    EXPECT_TRUE(w.txtFields[0]->font().bold());
    EXPECT_TRUE(w.txtFields[1]->font().bold());
    EXPECT_EQ(setting("Kalendář", "Bold"), QStringLiteral("1"));
    w.Check3->click();
    EXPECT_TRUE(w.txtFields[1]->font().italic());
    EXPECT_EQ(setting("Kalendář", "Italic"), QStringLiteral("1"));
    w.Check1->click();
    EXPECT_FALSE(w.txtFields[1]->font().bold());
    EXPECT_EQ(setting("Kalendář", "Bold"), QStringLiteral("0"));
    // A new window reads "1"/"0" back as the boxes wrote them.
    Form7& again = open();
    EXPECT_FALSE(again.Check1->isChecked());
    EXPECT_TRUE(again.Check3->isChecked());
    EXPECT_TRUE(again.txtFields[0]->font().italic());
}

TEST_F(RecordsTest, CharacterCounter)
{
    createDiary({{kToday, QStringLiteral("Dobrý den!!!"), false}});
    Form7& w = open();
    activate();
    ASSERT_EQ(w.txtFields[1]->text().size(), 12);

    // A focus-in selects the whole text. The counter shows cursor position 0 of 12 characters in a
    // field of 50.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w.txtFields[1], &focusIn);
    EXPECT_EQ(w.txtFields[1]->selectedText(), QStringLiteral("Dobrý den!!!"));
    EXPECT_EQ(w.StatusBar1->panelText(1), QStringLiteral("Znak: 0/12 z 50"));

    w.txtFields[1]->setCursorPosition(3);
    // The counter is updated on a key release; after the cursor moves to 3 it reads 3/12.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(w.txtFields[1], &release);
    EXPECT_EQ(w.StatusBar1->panelText(1), QStringLiteral("Znak: 3/12 z 50"));

    w.txtFields[1]->setText(QString(50, QLatin1Char('a')));
    w.txtFields[1]->end(false);
    // A 51st character is refused, and the counter shows the cursor at the end, 50/50.
    QTest::keyClicks(w.txtFields[1], QStringLiteral("b"));
    EXPECT_EQ(w.txtFields[1]->text(), QString(50, QLatin1Char('a')));
    EXPECT_EQ(w.StatusBar1->panelText(1), QStringLiteral("Znak: 50/50 z 50"));
}

TEST_F(RecordsTest, AlertForTodayIsShownOnceWithItsText)
{
    const QString alertText =
        QStringLiteral("Označil(a) jste dnešek jako důležitý!\r\nZpráva(y) pro dnešek: \r\n");
    // Each case gives records in file order, the expected message count and its text. Only the
    // first record of today counts, so an unmarked first record hides a marked second one, and a
    // marked record on another day shows nothing.
    const struct
    {
        const char* name;
        QList<DayRecord> records;
        int shown;
        QString text;
    } cases[] = {
        {"marked",
         {{kToday.addDays(-3), QStringLiteral("dříve"), true},
          {kToday, QStringLiteral("Zubař v 8.00"), true}},
         1,
         alertText + QStringLiteral("Zubař v 8.00")},
        {"empty text", {{kToday, QString(), true}}, 1, alertText},
        {"not marked", {{kToday, QStringLiteral("nic"), false}}, 0, QString()},
        {"first of two unmarked",
         {{kToday, QStringLiteral("první"), false}, {kToday, QStringLiteral("druhý"), true}},
         0,
         QString()},
        {"another day marked", {{kToday.addDays(1), QStringLiteral("zítra"), true}}, 0, QString()},
    };
    for (const auto& c : cases) {
        // The diary file is removed and rebuilt and the message log emptied, so no case sees an
        // earlier one's state.
        QFile::remove(diaryPath());
        createDiary(c.records);
        messages().clear();
        Form7& w = open();
        // Two activations must give at most one message, and alertShown counts the showings.
        activate();
        activate();
        ASSERT_EQ(int(messages().size()), c.shown) << c.name;
        EXPECT_EQ(w.alertShown, c.shown) << c.name;
        if (c.shown == 0)
            continue;
        EXPECT_EQ(messages()[0].text, c.text) << c.name;
        EXPECT_EQ(messages()[0].title, QStringLiteral("Almarin - Upozornění!"));
        EXPECT_EQ(messages()[0].icon, platform::MessageIcon::Information);
        EXPECT_EQ(messages()[0].buttons, platform::MessageButtons::Ok);
        window.reset();
    }
}

TEST_F(RecordsTest, AlertMarkedLaterShowsAtTheNextActivationOnToday)
{
    createDiary({{kToday, QStringLiteral("porada"), false}});
    Form7& w = open();
    activate();
    EXPECT_TRUE(messages().empty());
    // Stepping forward and back makes today's record current again before the flag is set.
    w.Command2_Click();
    w.Command3_Click();
    w.Check2->setChecked(true);
    // Moving off today writes the newly set flag into today's record.
    w.Command2_Click(); // tomorrow selected: no message
    activate();
    EXPECT_TRUE(messages().empty());
    // Back on today, the next activation shows the alert with the record's text at the end, and a
    // further activation adds nothing.
    w.Command1_Click();
    activate();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.endsWith(QStringLiteral("\r\nporada")));
    activate();
    EXPECT_EQ(messages().size(), 1u);
}

} // namespace
} // namespace almarin::testing
