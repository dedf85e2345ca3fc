// The confirmed shutdown of the main window.

#include "form7fixture.h"

#include "settings/ftool.h"

#include <QKeyEvent>

namespace almarin::testing {
namespace {

// Every test in this fixture starts on a created diary. answer() appends one reply to the
// platform's list of message box answers, and expectQuestion() checks the recorded request in
// full: its text, its title, Yes/No buttons and the question icon.
class ShutdownTest : public Form7Test
{
  protected:
    void SetUp() override { createDiary(); }
    void answer(platform::MessageAnswer reply) { platform.dialogs().messageAnswers.push_back(reply); }
    void expectQuestion(const platform::MessageRequest& asked, const QString& text, const QString& title)
    {
        EXPECT_EQ(asked.text, text);
        EXPECT_EQ(asked.title, title);
        EXPECT_EQ(asked.buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(asked.icon, platform::MessageIcon::Question);
    }
    // The ordinary shutdown question and its title, expected whenever ask mode is on and no
    // spreadsheet hand-over is pending.
    const QString kQuestion = QStringLiteral("Opravdu se mám vypnout?");
    const QString kTitle = QStringLiteral("Almarin - Ukončení!");
};

// Answering No cancels the close, so close() returns false and the window stays visible. The
// position and the toolbar flag are still written before the question is asked.
TEST_F(ShutdownTest, NoKeepsTheWindowButThePositionIsStored)
{
    Form7& w = open();
    w.show();
    w.move(150, 90);
    answer(platform::MessageAnswer::No);
    EXPECT_FALSE(w.close());
    ASSERT_EQ(messages().size(), 1u);
    expectQuestion(messages()[0], kQuestion, kTitle);
    EXPECT_TRUE(w.isVisible());
    // Positions are stored at 15 per pixel. The test compares against w.y() and w.x() rather than
    // 90 and 150 because the window system may adjust the requested move.
    EXPECT_EQ(setting("Path", "MeTop"), QString::number(w.y() * 15));
    EXPECT_EQ(setting("Path", "MeLeft"), QString::number(w.x() * 15));
    // The toolbar window is not shown at this first close, so "False" is stored.
    EXPECT_EQ(setting("ToolBar", "Show"), QStringLiteral("False"));
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 0);

    // With the toolbar window shown before the second close, the stored flag becomes "True".
    WindowRegistry::instance().get<FTool>().show();
    answer(platform::MessageAnswer::Yes);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(setting("ToolBar", "Show"), QStringLiteral("True"));
    // The program end is only queued by the close; it runs when the event loop next processes
    // events.
    EXPECT_EQ(programEnds, 0); // after the window has closed
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 1);

    // The next window opens where this one was.
    const QPoint where = w.pos();
    // A window opened afterwards reads the stored values back, so the pixel-to-15 round trip must
    // land on the same spot.
    EXPECT_EQ(open().pos(), where);
}

// Where a window system puts a minimised window is no place to open the next one at.
TEST_F(ShutdownTest, MinimisedWindowStoresItsRestoredPosition)
{
    // Dotaz "0" turns off the question, so close() succeeds with no answer queued.
    setSetting("Path", "Dotaz", QStringLiteral("0"));
    Form7& w = open();
    w.show();
    w.move(150, 90);
    QCoreApplication::processEvents();
    w.setWindowState(Qt::WindowMinimized);
    // This move imitates the coordinates a window system gives a minimised window. The stored
    // values must still come from the restored position: 90 * 15 = 1350 and 150 * 15 = 2250.
    w.move(-32000, -32000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(setting("Path", "MeTop"), QStringLiteral("1350"));
    EXPECT_EQ(setting("Path", "MeLeft"), QStringLiteral("2250"));
}

// While spreadsheetHandOver is 1, close asks the spreadsheet question instead of the ordinary one.
// Answering No cancels the close and resets the flag to 0, so the next close asks the ordinary
// question.
TEST_F(ShutdownTest, HandOverToTheSpreadsheetAsksItsOwnQuestion)
{
    Form7& w = open();
    w.spreadsheetHandOver = 1;
    answer(platform::MessageAnswer::No);
    EXPECT_FALSE(w.close());
    ASSERT_EQ(messages().size(), 1u);
    expectQuestion(
        messages()[0],
        QStringLiteral("Pro možnost editace souboru Deník.dbf\r\nje nutné vypnout Almarin. Mám se vypnout?"),
        QStringLiteral("Almarin - Přechod do Excelu!"));
    EXPECT_EQ(w.spreadsheetHandOver, 0);
    answer(platform::MessageAnswer::No);
    // Only which question is asked matters here, so the return value is ignored.
    w.close();
    ASSERT_EQ(messages().size(), 2u);
    expectQuestion(messages()[1], kQuestion, kTitle);
}

// With ask mode off, no question is asked, not even for a pending hand-over. The program end still
// waits for the event loop.
TEST_F(ShutdownTest, WithoutTheAskModeTheProgramEndsAtOnce)
{
    setSetting("Path", "Dotaz", QStringLiteral("0"));
    Form7& w = open();
    w.spreadsheetHandOver = 1;
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(messages().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 1);
    // 100 twips stand at 7 pixels, which are 105 twips: the position of the pixel.
    EXPECT_EQ(setting("Path", "MeTop"), QStringLiteral("105"));
}

// Triggering the ask-mode item unchecks it, stores "0" and clears askBeforeExit, so the next close
// asks nothing. A window opened afterwards reads the stored "0". Calling the click handler
// directly switches the mode back on.
TEST_F(ShutdownTest, AskModeItem)
{
    Form7& w = open();
    w.mnuDotaz->trigger();
    EXPECT_FALSE(w.mnuDotaz->isChecked());
    EXPECT_EQ(w.askBeforeExit, 0);
    EXPECT_EQ(setting("Path", "Dotaz"), QStringLiteral("0"));
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(messages().empty());

    Form7& again = open();
    EXPECT_FALSE(again.mnuDotaz->isChecked());
    again.mnuDotaz_Click();
    EXPECT_EQ(setting("Path", "Dotaz"), QStringLiteral("1"));
    EXPECT_EQ(again.askBeforeExit, 1);
}

// Esc closes the window from the buttons, the font boxes and the calendar, and from no
// other control; the menu items and Ctrl+F4 close it too.
TEST_F(ShutdownTest, WaysToClose)
{
    Form7& w = open();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The calendar grid may hand its focus to a proxy widget; the key is sent to whichever widget
    // actually takes the focus.
    QWidget* calendarCells =
        w.Calendar1->grid()->focusProxy() ? w.Calendar1->grid()->focusProxy() : w.Calendar1->grid();
    const struct
    {
        QWidget* control;
        bool closes;
    } cases[] = {
        {w.Command1, true}, {w.Command2, true},      {w.Command3, true},      {w.Command4, true},
        {w.Check1, true},   {w.Check3, true},        {calendarCells, true},   {w.Slider1, false},
        {w.Check2, false},  {w.txtFields[1], false}, {w.txtFields[0], false}, {w.Command6, false},
    };
    for (const auto& c : cases) {
        messages().clear();
        answer(platform::MessageAnswer::No);
        QTest::keyClick(c.control, Qt::Key_Escape);
        EXPECT_EQ(messages().size(), c.closes ? 1u : 0u) << c.control->objectName().toStdString();
        platform.dialogs().messageAnswers.clear();
    }
    // Both menu items reach the same ordinary question.
    for (QAction* item : {w.Konec, w.mnuEnd}) {
        messages().clear();
        answer(platform::MessageAnswer::No);
        item->trigger();
        ASSERT_EQ(messages().size(), 1u) << item->objectName().toStdString();
        expectQuestion(messages()[0], kQuestion, kTitle);
    }
    messages().clear();
    answer(platform::MessageAnswer::No);
    w.txtFields[1]->setFocus();
    // Ctrl+F4 also closes from a text box, which ignores Esc. Answering No leaves the window
    // visible.
    QTest::keyClick(w.txtFields[1], Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_TRUE(w.isVisible());
}

} // namespace
} // namespace almarin::testing
