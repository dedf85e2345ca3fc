/*
 * Drives the search dialog against a main window that the SearchWindowTest fixture opens on a
 * diary table, often with a name-day table and a search clip in the data folder. Each test opens
 * the dialog through the main window's Hledat action or the toolbar and table helpers, sets its
 * scope, case box and text, clicks its buttons, and checks the main window's selected date and
 * shown record along with the messages the scripted dialogs recorded. The dialog is looked up in
 * the window registry every time, so after a cancel the events are processed before a test expects
 * it to be gone.
 */
#include "app/windowregistry.h"
#include "mainwindow/fload.h"
#include "platform/animation.h"
#include "searchfixture.h"
#include "tables/finddial.h"

#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace almarin;
using namespace almarin::testing;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

namespace {

class FinddialTest : public SearchWindowTest
{
  protected:
    // Null when no dialog is registered, which is what the closing checks compare against.
    Finddial* dialog() const { return WindowRegistry::instance().find<Finddial>(); }
    // Opens the dialog as "Hledat" does; the test fails when it did not load.
    Finddial& show()
    {
        window->Hledat->trigger();
        Finddial* loaded = dialog();
        EXPECT_TRUE(loaded);
        return *loaded;
    }
    // Scope and case box are set before the text, so the text change is the last step before the
    // click; in name-day scope that change resets the table position, as NameDaySearch shows.
    void searchText(const QString& text, Finddial::Scope scope, bool matchCase = false)
    {
        Finddial& d = *dialog();
        d.selectScope(scope);
        d.Check6->setChecked(matchCase);
        d.Text3->setText(text);
        d.ComandOK->click();
    }
    QDate selected() const { return window->selectedDate(); }
};

// 16 March 2026 falls on a Monday.
const QDate kMonday(2026, 3, 16);

} // namespace

TEST_F(FinddialTest, OpensWithItsTextsAboveTheMainWindow)
{
    // A stored "1" makes the case box start checked; the end of the test checks that closing
    // writes "0" back.
    setSetting("Find", "Velka/mala", "1");
    openWith({});
    Finddial& d = show();
    EXPECT_EQ(d.windowTitle(), "Almarin  -  Najít");
    EXPECT_TRUE(d.isVisible());
    // Modeless and without a parent widget, yet its native window is transient for the main
    // window, so it stays above it.
    EXPECT_FALSE(d.isModal());
    EXPECT_EQ(d.parentWidget(), nullptr); // no owner
    ASSERT_TRUE(d.windowHandle());
    EXPECT_EQ(d.windowHandle()->transientParent(), window->windowHandle());
    const std::pair<QWidget*, QString> captions[] = {
        {d.Option1, "Datum"},  {d.Option2, "Záznam"},       {d.Option3, "Svátek"},
        {d.Label2, "Datum:"},  {d.Label3, "Jméno/Záznam:"}, {d.Check6, "Rozlišovat velka a malá písmena"},
        {d.ComandOK, "Najít"}, {d.cmdCancel, "Storno"},
    };
    for (const auto& [widget, caption] : captions)
        EXPECT_EQ(widget->property("text").toString(), caption) << widget->objectName().toStdString();
    EXPECT_EQ(d.Frame1->title(), "Hledat Datum:");
    EXPECT_EQ(d.Frame2->title(), "Hledat Text:");
    EXPECT_EQ(d.Label1->text(), "");
    // Date scope is the default: the date field is on, while the text field and the case box are
    // off.
    EXPECT_TRUE(d.Option1->isChecked());
    EXPECT_TRUE(d.Check6->isChecked());
    EXPECT_FALSE(d.Text3->isEnabled());
    EXPECT_FALSE(d.Check6->isEnabled());
    EXPECT_TRUE(d.Text1->isEnabled());
    EXPECT_EQ(d.Text1->text(), ShortDateText(today()));
    EXPECT_TRUE(d.Animation1->isOpen());
    EXPECT_TRUE(d.Animation1->isPlaying());
    EXPECT_TRUE(messages().empty());

    d.Option2->click();
    EXPECT_TRUE(d.Text3->isEnabled());
    EXPECT_FALSE(d.Text1->isEnabled());
    EXPECT_FALSE(d.UpDown2->isEnabled());

    // Closing writes the case rule; the next opening is a new dialog.
    d.Check6->setChecked(false);
    d.cmdCancel->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(setting("Find", "Velka/mala"), "0");
}

TEST_F(FinddialTest, MissingClipAsksForThePath)
{
    createDiary();
    open();
    // No clip is supplied in this test; answering No stops the opening, leaving one message and no
    // dialog.
    platform.dialogs().messageAnswers = {MessageAnswer::No};
    window->Hledat->trigger();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Externí soubor 'Serch.avi' Nenalezen.\r\nChcete zadat cestu?");
    EXPECT_EQ(messages()[0].title, "Almarin - Hledání");
    EXPECT_EQ(messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages()[0].icon, MessageIcon::Critical);
    EXPECT_EQ(dialog(), nullptr);

    // Answering Yes opens the modeless paths window while the dialog is still shown.
    platform.dialogs().messageAnswers = {MessageAnswer::Yes};
    window->Hledat->trigger();
    FLoad* paths = WindowRegistry::instance().find<FLoad>();
    ASSERT_TRUE(paths);
    EXPECT_TRUE(paths->isVisible());
    EXPECT_FALSE(paths->isModal());
    ASSERT_TRUE(dialog());
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialog()->Text1->text(), ""); // the load stopped before the date
    paths->hide();
}

TEST_F(FinddialTest, DamagedClipIsReportedOnceAndSearchingGoesOn)
{
    createDiary({{kMonday, "oběd"}});
    supplyNameDays();
    QFile clip(dataFile(kSearchClipFileName));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    // Sixteen bytes the clip player cannot load; the dialog reports this once, leaves the clip
    // closed and still fills in today's date.
    clip.write(QByteArray("RIFF\xff\xff\0\0AVI LIST", 16));
    clip.close();
    open();
    Finddial& d = show();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith("Vyskytla se chyba.\r\n'")) << messages()[0].text.toStdString();
    EXPECT_EQ(messages()[0].title, "Almarin - Hledání");
    EXPECT_EQ(messages()[0].icon, MessageIcon::Critical);
    EXPECT_FALSE(d.Animation1->isOpen());
    EXPECT_EQ(d.Text1->text(), ShortDateText(today()));
    // Upper-case "OBĚD" finds "oběd" because the case box is off, and no second message appears.
    searchText("OBĚD", Finddial::Scope::Record);
    EXPECT_EQ(selected(), kMonday);
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(FinddialTest, DateSearch)
{
    openWith({{kMonday, "pondělí"}, {QDate(2026, 3, 20), "pátek"}});
    Finddial& d = show();
    d.Text1->setText("20.3.2026");
    d.ComandOK->click();
    EXPECT_EQ(selected(), QDate(2026, 3, 20));
    EXPECT_EQ(shownText(), "pátek");
    // A found date clears the status label.
    EXPECT_EQ(d.Label1->text(), "");

    // A date without a record: the label keeps its text, the record set is past its end.
    d.Text1->setText("21.3.2026");
    d.ComandOK->click();
    EXPECT_EQ(selected(), QDate(2026, 3, 21));
    EXPECT_EQ(d.Label1->text(), "Hledám...");
    EXPECT_TRUE(window->recordSet()->isEof());

    // Not a date, or outside 1900 to 9999: nothing changes.
    for (const char* text : {"abc", "", "31.2.2026", "1.1.1899", "1.1.10000"}) {
        // The label is set to "x" first, so an unchanged "x" afterwards shows the click did
        // nothing; "31.2.2026" is not a date, and 1899 and 10000 fall outside the allowed years.
        d.Label1->setText("x");
        d.Text1->setText(text);
        d.ComandOK->click();
        EXPECT_EQ(selected(), QDate(2026, 3, 21)) << text;
        EXPECT_EQ(d.Label1->text(), "x") << text;
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(FinddialTest, SpinButtonsAndCursorKeysStepTheDate)
{
    openWith({});
    Finddial& d = show();
    d.Text1->setText("1.3.2026");
    // 2026 is a common year, so a step down from 1 March gives 28 February, and a step back up
    // returns to 1 March.
    d.UpDown2Down->click();
    EXPECT_EQ(d.Text1->text(), ShortDateText(QDate(2026, 2, 28)));
    d.UpDown2Up->click();
    EXPECT_EQ(d.Text1->text(), ShortDateText(QDate(2026, 3, 1)));
    // The Up and Down keys step by one day, as the spin buttons do: 1.3. goes to 2.3., then two
    // steps down reach 28.2.
    QTest::keyClick(d.Text1, Qt::Key_Up);
    EXPECT_EQ(d.Text1->text(), ShortDateText(QDate(2026, 3, 2)));
    QTest::keyClick(d.Text1, Qt::Key_Down);
    QTest::keyClick(d.Text1, Qt::Key_Down);
    EXPECT_EQ(d.Text1->text(), ShortDateText(QDate(2026, 2, 28)));
    // Not a date: the day of the month of the main window's date.
    d.Text1->setText("zítra");
    d.UpDown2Down->click();
    // Here that date falls on the 18th.
    EXPECT_EQ(d.Text1->text(), "18");
}

TEST_F(FinddialTest, RecordSearchContinuesThroughEveryMatch)
{
    const QDate day(2026, 3, 5);
    // The search walks the rows in stored order, not date order, and matches "SCHŮZKA" in any
    // case, so the three hits come in the order listed in expected.
    openWith({{QDate(2026, 3, 1), "nic"},
              {day, "Schůzka ráno"},
              {QDate(2026, 3, 2), "jiné"},
              {day, "schůzka večer"},
              {QDate(2026, 3, 9), "ŘEDITEL: schůzka"}});
    show();
    const QString expected[] = {"Schůzka ráno", "schůzka večer", "ŘEDITEL: schůzka"};
    for (const QString& text : expected) {
        searchText("SCHŮZKA", Finddial::Scope::Record);
        EXPECT_EQ(shownText(), text);
        // Field 2 of the current record is the record text, so the record set itself sits on the
        // match.
        EXPECT_EQ(window->recordSet()->value(2).toString(), text);
        EXPECT_TRUE(dialog()->continuesRecords());
    }
    EXPECT_EQ(selected(), QDate(2026, 3, 9));
    EXPECT_TRUE(messages().empty());

    // A fourth search past the last match reports "Záznam Nenalezen", ends the continuation and
    // clears the label, so the next search starts again at the first row.
    searchText("SCHŮZKA", Finddial::Scope::Record);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Záznam Nenalezen");
    EXPECT_EQ(messages()[0].title, "Almarin - Hledání");
    EXPECT_EQ(messages()[0].icon, MessageIcon::Question);
    EXPECT_EQ(messages()[0].buttons, MessageButtons::Ok);
    EXPECT_FALSE(dialog()->continuesRecords());
    EXPECT_EQ(dialog()->Label1->text(), "");

    searchText("schůzka", Finddial::Scope::Record);
    EXPECT_EQ(shownText(), "Schůzka ráno");
    // A changed text continues after the previous match.
    searchText("ř", Finddial::Scope::Record);
    EXPECT_EQ(shownText(), "ŘEDITEL: schůzka");
}

TEST_F(FinddialTest, CaseRuleAndLiteralText)
{
    openWith(
        {{QDate(2026, 3, 1), "abc"}, {QDate(2026, 3, 2), "ABC"}, {QDate(2026, 3, 3), "sleva a%b[c]* dnes"}});
    show();
    // With the case box checked, "ABC" skips the "abc" row; with it cleared, the first row
    // matches. The dialog is closed and reopened between searches, so each one starts at the first
    // row.
    searchText("ABC", Finddial::Scope::Record, true);
    EXPECT_EQ(shownText(), "ABC");
    dialog()->cmdCancel->click();
    QCoreApplication::processEvents();
    show();
    searchText("ABC", Finddial::Scope::Record, false);
    EXPECT_EQ(shownText(), "abc");
    dialog()->cmdCancel->click();
    QCoreApplication::processEvents();
    show();
    // The characters %, [, ] and * are matched as plain characters, not as a pattern.
    searchText("A%B[C]*", Finddial::Scope::Record);
    EXPECT_EQ(shownText(), "sleva a%b[c]* dnes");
    EXPECT_TRUE(messages().empty());
}

TEST_F(FinddialTest, RecordWithoutADateIsReportedAndPassed)
{
    openWith({{QDate(), "bez data"}, {QDate(2026, 3, 3), "s datem"}});
    show();
    // The dateless row matches "data" and raises one error message.
    searchText("data", Finddial::Scope::Record);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith("Vyskytla se chyba.\r\n'"));
    EXPECT_EQ(messages()[0].title, "Almarin - Hledání");
    EXPECT_EQ(messages()[0].icon, MessageIcon::Critical);
    // A changed text continues after that row, so "dat" passes over it to the dated record.
    searchText("dat", Finddial::Scope::Record);
    EXPECT_EQ(shownText(), "s datem");
    EXPECT_EQ(selected(), QDate(2026, 3, 3));
}

TEST_F(FinddialTest, NameDaySearch)
{
    openWith({{QDate(2026, 3, 19), "Josef slaví"}});
    Finddial& d = show();
    searchText("josef", Finddial::Scope::NameDay);
    EXPECT_EQ(selected(), QDate(2026, 3, 19));
    EXPECT_EQ(shownText(), "Josef slaví"); // the main window brought up the day's record
    EXPECT_TRUE(d.continuesNameDays());
    // A second click continues past the only Josef row and reaches the end, which gives one
    // "Záznam Nenalezen" message.
    d.ComandOK->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "Záznam Nenalezen");

    // Typing moves the table to its first row but keeps the flag: the row after it is next.
    searchText("Karel", Finddial::Scope::NameDay); // 4.11.
    EXPECT_EQ(selected(), QDate(2026, 11, 4));
    d.Text3->setText("Silvestr"); // moves to 1.1.; the next search starts at 2.1.
    d.Text3->setText("Nový rok");
    // Searching from 2 January, "Nový rok" is not found before the end of the table, hence the
    // second message.
    d.ComandOK->click();
    EXPECT_EQ(messages().size(), 2u);
    d.ComandOK->click(); // the flag was reset: from the first row
    EXPECT_EQ(selected(), QDate(2026, 1, 1));
}

TEST_F(FinddialTest, NameDayRowDateTakesTheCurrentYear)
{
    createDiary();
    supplyClip();
    supplyNameDays({{"6.1.2004", "Kašpar"}, {"29.2.", "Horymír"}, {"7.1.", "Vilma"}});
    open();
    show();
    // The row "6.1.2004" is found but selected in 2026, the current year, not in 2004.
    searchText("kašpar", Finddial::Scope::NameDay);
    EXPECT_EQ(selected(), QDate(2026, 1, 6));
    // 29 February in a common year: an error, and the search goes on past it.
    searchText("r", Finddial::Scope::NameDay);
    // "Kašpar" also contains "r", but the changed text continues after it and reaches the "29.2."
    // row (Horymír); 29.2.2026 is not a date, so the error names it.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.contains("29.2.2026"));
    // The search goes on after the failed row: "a" finds Vilma on 7 January.
    searchText("a", Finddial::Scope::NameDay);
    EXPECT_EQ(selected(), QDate(2026, 1, 7));
}

TEST_F(FinddialTest, BrokenNameDayTableIsReportedOnce)
{
    createDiary({{QDate(2026, 3, 3), "záznam"}});
    supplyClip();
    QFile broken(dataFile(kNameDayFileName));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Text that is not a DBF table, so opening the name-day table fails.
    broken.write("not a table");
    broken.close();
    open();
    Finddial& d = show();
    // Three name-day searches on the broken table give only one message, titled as a general error
    // rather than a search one.
    searchText("a", Finddial::Scope::NameDay);
    searchText("b", Finddial::Scope::NameDay);
    d.ComandOK->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith("Vyskytla se chyba.\r\n'"));
    EXPECT_EQ(messages()[0].title, "Almarin - Chyba");
    // The other scopes still work.
    searchText("ZÁZ", Finddial::Scope::Record);
    EXPECT_EQ(selected(), QDate(2026, 3, 3));
    d.selectScope(Finddial::Scope::Date);
    d.Text1->setText("18.3.2026");
    d.ComandOK->click();
    EXPECT_EQ(selected(), QDate(2026, 3, 18));
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(FinddialTest, ToolbarOpensItModallyWithAScope)
{
    openWith({});
    const struct
    {
        Finddial::Scope scope;
        int option;
    } cases[] = {{Finddial::Scope::Date, 1}, {Finddial::Scope::Record, 2}, {Finddial::Scope::NameDay, 3}};
    for (const auto& c : cases) {
        int checked = 0;
        bool modal = false, textEnabled = false;
        // The call below blocks in the modal dialog's own event loop, so this zero timer runs
        // inside it: it records the dialog's state and cancels it, which lets the call return.
        QTimer::singleShot(0, [&] {
            Finddial* d = dialog();
            ASSERT_TRUE(d);
            modal = d->isModal();
            // Maps the checked option to 1, 2 or 3, or to 0 when none is checked, for comparison
            // with the case's expected option.
            checked = d->Option1->isChecked()   ? 1
                      : d->Option2->isChecked() ? 2
                      : d->Option3->isChecked() ? 3
                                                : 0;
            textEnabled = d->Text3->isEnabled();
            d->cmdCancel->click();
        });
        ShowSearchDialogModal(*window, c.scope);
        QCoreApplication::processEvents();
        EXPECT_EQ(checked, c.option);
        EXPECT_TRUE(modal);
        // The text field is enabled only for the record and name-day scopes.
        EXPECT_EQ(textEnabled, c.option != 1);
        EXPECT_EQ(dialog(), nullptr);
    }
}

TEST_F(FinddialTest, FromTheRecordTableItIsApplicationModal)
{
    openWith({});
    // This call returns while the dialog is still shown, so unlike the toolbar call it does not
    // block here; the dialog is application modal instead.
    ShowSearchDialogFromTable(*window);
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog()->isVisible());
    dialog()->cmdCancel->click();
}

TEST_F(FinddialTest, ClipPlays)
{
    openWith({});
    Finddial& d = show();
    // Two advances must give a different frame, and the clip must have more than two frames.
    const QImage first = d.Animation1->currentImage();
    d.Animation1->advance();
    d.Animation1->advance();
    EXPECT_FALSE(first.isNull());
    EXPECT_NE(first, d.Animation1->currentImage());
    EXPECT_GT(d.Animation1->frameCount(), 2);
}
