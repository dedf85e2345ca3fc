// A new main window: what it takes from the settings, its load step and a diary table
// that cannot be opened.

#include "form7fixture.h"

#include "core/messages.h"
#include "namedays/namedays.h"
#include "platform/colours.h"
#include "settings/ftool.h"
#include "tables/statistics.h"

#include <QFile>
#include <QImage>

namespace almarin::testing {
namespace {

// Groups these tests under their own name; all the setup comes from Form7Test.
class CreationTest : public Form7Test
{
};

TEST_F(CreationTest, EmptyStoreShowsEveryDefault)
{
    createDiary();
    Form7& w = open();

    // The literal and the formatted today() must agree, which ties the caption to the fixture's
    // day, Wednesday 18 March 2026.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Almarin  -  Dnes je: středa - 18.březen 2026"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Almarin  -  Dnes je: ") +
                                   FormatDate(today(), QStringLiteral("dddd - d.mmmm yyyy")));
    EXPECT_EQ(w.StatusBar1->panelText(1), QStringLiteral("Aktivovány tyto funkce klávesnice:"));
    EXPECT_EQ(w.StatusBar1->panelText(2), QStringLiteral("NUM"));
    EXPECT_EQ(w.StatusBar1->panelText(3), QStringLiteral("CAPS"));
    // The default clock format gives hours, minutes and seconds separated by dots.
    EXPECT_EQ(w.StatusBar1->panelText(4), QStringLiteral("10.00.00"));
    EXPECT_EQ(w.StatusBar1->panelBevel(4), StatusBar::Bevel::Inset);
    EXPECT_TRUE(w.StatusBar1->isVisibleTo(&w));
    EXPECT_TRUE(w.Stř->isChecked());
    EXPECT_TRUE(w.mnuStavovy->isChecked());
    EXPECT_TRUE(w.mnuHodiny->isChecked());
    EXPECT_TRUE(w.mnuHodiny->isEnabled());
    EXPECT_TRUE(w.mnuDotaz->isChecked());
    EXPECT_EQ(w.askBeforeExit, 1);
    EXPECT_FALSE(w.mnuVzdy->isChecked());
    EXPECT_FALSE(w.mnuVzdyN->isChecked());
    EXPECT_FALSE(w.StartMin->isChecked());
    EXPECT_FALSE(w.mnuNeptat->isChecked());
    EXPECT_TRUE(w.Zobtool->isChecked());
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_FALSE(w.Check3->isChecked());
    // At 96 dpi, 1440 twips to the inch is 15 twips a pixel, so 100 twips is 6.67 pixels and
    // rounds to 7.
    EXPECT_EQ(w.pos(), QPoint(7, 7)); // 100 twips at 96 dpi
    EXPECT_EQ(w.Calendar1->value(), today());
    EXPECT_EQ(w.Calendar1->firstDay(), 2);
    EXPECT_EQ(w.Calendar1->dayLength(), 1);
    EXPECT_EQ(w.Calendar1->gridCellEffect(), 0);
    EXPECT_EQ(w.Calendar1->monthLength(), 2);
    EXPECT_TRUE(w.Calendar1->showDays());
    EXPECT_TRUE(w.Calendar1->showTitle());
    EXPECT_EQ(w.Calendar1->backColor(), platform::colourFromValue(platform::kButtonFace));
    EXPECT_EQ(w.Slider1->value(), 18);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Eduard")); // the load step's tick
    // Label4 holds the statistics for today, with today's name day as its last line.
    EXPECT_EQ(w.Label4->text(), StatisticsText(today(), today(), QStringLiteral("Eduard")));
    EXPECT_TRUE(w.Label4->text().endsWith(QStringLiteral("\nSvátek: Eduard")));
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_EQ(w.txtFields[1]->maxLength(), 50);
    // A clean start raises no message box and leaves the window hidden until it is shown.
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(w.isVisible());
    // Reading the defaults writes nothing back.
    EXPECT_EQ(setting("Path", "MeTop"), QStringLiteral("<none>"));
    EXPECT_EQ(setting("Kalendář", "Bold"), QStringLiteral("<none>"));
}

// Only the stored value 1 turns the date on. 0, 2 and the word ano all leave the bare title.
TEST_F(CreationTest, DateInTheCaptionOnlyForOneAndZero)
{
    createDiary();
    const struct
    {
        const char* stored;
        QString caption;
    } cases[] = {
        {"1", QStringLiteral("Almarin  -  Dnes je: středa - 18.březen 2026")},
        {"0", QStringLiteral("Almarin")},
        {"2", QStringLiteral("Almarin")},
        {"ano", QStringLiteral("Almarin")},
    };
    for (const auto& c : cases) {
        setSetting("Kalendář", "ShowDateT", QString::fromUtf8(c.stored));
        // The stored text is streamed into any failure so it names the case.
        EXPECT_EQ(open().windowTitle(), c.caption) << c.stored;
    }
    // The loop ended on ano, so the date is turned back on before the format is tried.
    setSetting("Kalendář", "ShowDateT", QStringLiteral("1"));
    setSetting("Path", "Datum", QStringLiteral("d.m.yy"));
    // The Datum format d.m.yy replaces the long form, giving 18.3.26.
    EXPECT_EQ(open().windowTitle(), QStringLiteral("Almarin  -  Dnes je: 18.3.26"));
}

TEST_F(CreationTest, ClockPanelFollowsItsSetting)
{
    createDiary();
    setSetting("Kalendář", "ShowTimeT", QStringLiteral("0"));
    Form7& hidden = open();
    // With ShowTimeT 0, the clock panel is empty and its menu item is unchecked.
    EXPECT_EQ(hidden.StatusBar1->panelText(4), QString());
    EXPECT_FALSE(hidden.mnuHodiny->isChecked());

    setSetting("Kalendář", "ShowTimeT", QStringLiteral("1"));
    setSetting("Path", "StatusTime", QStringLiteral("h.mm"));
    // StatusTime h.mm drops the seconds from the clock, giving 10.00.
    EXPECT_EQ(open().StatusBar1->panelText(4), QStringLiteral("10.00"));
}

// Each bad value leaves its control in the design look and stays stored as it was; the
// steps after it still run.
TEST_F(CreationTest, SettingsThatDoNotConvertSkipTheirStep)
{
    createDiary();
    setSetting("Path", "MeTop", QStringLiteral("abc"));
    setSetting("Path", "MeLeft", QStringLiteral("1500"));
    setSetting("Kalendář", "PrvníDen", QStringLiteral("9"));
    setSetting("Kalendář", "FormátDne", QStringLiteral("2"));
    setSetting("Kalendář", "FormátMěsíce", QStringLiteral("1"));
    setSetting("Kalendář", "TypKalendáře", QStringLiteral("raised"));
    setSetting("Kalendář", "BackColor", QStringLiteral("red"));
    setSetting("Path", "Dotaz", QStringLiteral("jo"));
    setSetting("Path", "Nahoře", QStringLiteral("snad"));
    setSetting("Kalendář", "Size", QStringLiteral("velké"));
    setSetting("Path", "StavRadek", QStringLiteral("?"));
    setSetting("Kalendář", "Bold", QStringLiteral("tučně"));

    Form7& w = open();

    EXPECT_EQ(w.x(), 100); // 1500 twips
    EXPECT_NE(w.y(), 100); // the top was not taken from "abc"
    EXPECT_EQ(w.Calendar1->firstDay(), 2);
    // FormátDne 2 converts and is applied, which is why it is missing from the untouched list
    // below. FormátMěsíce 1 does not convert, so monthLength keeps 2.
    EXPECT_EQ(w.Calendar1->dayLength(), 2);
    EXPECT_EQ(w.Calendar1->monthLength(), 2);
    EXPECT_EQ(w.Calendar1->gridCellEffect(), 0);
    const QColor buttonFace = platform::colourFromValue(platform::kButtonFace);
    EXPECT_EQ(w.Calendar1->backColor(), buttonFace);
    EXPECT_FALSE(w.colourDialogColour.isValid());
    // Dotaz jo leaves askBeforeExit at 0 and the menu item unchecked, unlike an empty store, where
    // it is 1 and checked.
    EXPECT_EQ(w.askBeforeExit, 0);
    EXPECT_FALSE(w.mnuDotaz->isChecked());
    // Nahoře snad sets no top-most state at all, neither true nor false.
    EXPECT_FALSE(platform.windowSystem().topMost(&w).has_value());
    EXPECT_TRUE(w.StatusBar1->isVisibleTo(&w));
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_EQ(w.Slider1->value(), 18);
    EXPECT_FALSE(w.Label4->text().isEmpty());

    const struct
    {
        const char* section;
        const char* key;
        const char* stored;
    } untouched[] = {
        {"Path", "MeTop", "abc"},          {"Kalendář", "PrvníDen", "9"},
        {"Kalendář", "FormátMěsíce", "1"}, {"Kalendář", "TypKalendáře", "raised"},
        {"Kalendář", "BackColor", "red"},  {"Path", "Dotaz", "jo"},
        {"Path", "Nahoře", "snad"},        {"Kalendář", "Size", "velké"},
        {"Path", "StavRadek", "?"},        {"Kalendář", "Bold", "tučně"},
    };
    // Each value that did not convert is still stored exactly as it was written.
    for (const auto& u : untouched)
        EXPECT_EQ(setting(u.section, u.key), QString::fromUtf8(u.stored)) << u.key;
    // Failed conversions raise no message box.
    EXPECT_TRUE(messages().empty());
}

TEST_F(CreationTest, CalendarLookAndBackgroundColour)
{
    createDiary();
    setSetting("Kalendář", "TypKalendáře", QStringLiteral("2"));
    setSetting("Kalendář", "FormátDne", QStringLiteral("2"));
    setSetting("Kalendář", "PrvníDen", QStringLiteral("1"));
    setSetting("Kalendář", "ShowTitle", QStringLiteral("0"));
    setSetting("Kalendář", "BackColor", QStringLiteral("8454143")); // &H80FFFF: light yellow
    Form7& w = open();

    const QColor yellow(255, 255, 128);
    // TypKalendáře 2 becomes gridCellEffect 2 and FormátDne 2 becomes dayLength 2, so the values
    // pass through unchanged.
    EXPECT_EQ(w.Calendar1->gridCellEffect(), 2);
    EXPECT_EQ(w.Calendar1->dayLength(), 2);
    EXPECT_EQ(w.Calendar1->firstDay(), 1);
    EXPECT_FALSE(w.Calendar1->showTitle());
    EXPECT_EQ(w.Calendar1->backColor(), yellow);
    // The background colour spreads to the central widget, both frames and Check2, and is kept in
    // colourDialogColour.
    EXPECT_EQ(w.centralWidget()->palette().color(QPalette::Window), yellow);
    EXPECT_EQ(w.Frame1->palette().color(QPalette::Window), yellow);
    EXPECT_EQ(w.Frame2->palette().color(QPalette::Window), yellow);
    EXPECT_EQ(w.Check2->palette().color(QPalette::Window), yellow);
    EXPECT_EQ(w.colourDialogColour, yellow);
}

TEST_F(CreationTest, FontsReachTheirControlsAndStopAtTheFrames)
{
    createDiary();
    // Bold is stored as 1 and Italic as True; both spellings count as true.
    setSetting("Kalendář", "Bold", QStringLiteral("1"));
    setSetting("Kalendář", "Italic", QStringLiteral("True"));
    setSetting("Kalendář", "Size", QStringLiteral("12"));
    setSetting("Kalendář", "Bold2", QStringLiteral("True"));
    setSetting("Kalendář", "Podtržené2", QStringLiteral("True"));
    setSetting("Color", "Text", QStringLiteral("255"));
    setSetting("Color", "EditText", QStringLiteral("16711680")); // blue
    Form7& w = open();

    // Both check boxes follow the stored font settings and come up checked.
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_TRUE(w.Check3->isChecked());
    // Edit boxes take the first font group and the EditText colour. 16711680 shows as pure blue,
    // since these colour values keep red in the low byte.
    for (QLineEdit* box : w.txtFields) {
        EXPECT_TRUE(box->font().bold());
        EXPECT_TRUE(box->font().italic());
        EXPECT_EQ(box->font().pointSizeF(), 12.0);
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(0, 0, 255));
    }
    // Captions take the second group (Bold2 and Podtržené2) and the Text colour, where 255 shows
    // as red.
    for (QWidget* caption : {static_cast<QWidget*>(w.Label1), static_cast<QWidget*>(w.Label2),
                             static_cast<QWidget*>(w.Frame1), static_cast<QWidget*>(w.Frame2)}) {
        EXPECT_TRUE(caption->font().bold()) << caption->objectName().toStdString();
        EXPECT_TRUE(caption->font().underline()) << caption->objectName().toStdString();
    }
    EXPECT_EQ(w.Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w.Frame1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // What the frames hold keeps the window's font and colours.
    EXPECT_FALSE(w.lblLabels[0]->font().bold());
    EXPECT_FALSE(w.Label4->font().underline());
    EXPECT_NE(w.Label4->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Reading them stored nothing new.
    EXPECT_EQ(setting("Kalendář", "Italic"), QStringLiteral("True"));
}

TEST_F(CreationTest, AlwaysOnTopAndStartMinimisedTakeTheToolbarWindowAlong)
{
    createDiary();
    setSetting("Path", "Nahoře", QStringLiteral("True"));
    setSetting("Path", "StartMin", QStringLiteral("True"));
    Form7& w = open();

    // FTool comes from the window registry; it exists once the main window is open but stays
    // hidden.
    FTool* tool = WindowRegistry::instance().find<FTool>();
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(tool->isVisible());
    // Always-on-top applies to both windows before either is shown.
    EXPECT_EQ(platform.windowSystem().topMost(&w), std::optional<bool>(true));
    EXPECT_EQ(platform.windowSystem().topMost(tool), std::optional<bool>(true));
    EXPECT_TRUE(w.mnuVzdy->isChecked());
    EXPECT_TRUE(w.mnuVzdyN->isChecked());
    EXPECT_TRUE(w.StartMin->isChecked());
    // Both are minimised once they have been shown: some window systems drop a state
    // given before (and the top-most band with it).
    EXPECT_FALSE(tool->windowState().testFlag(Qt::WindowMinimized));
    tool->show();
    w.show();
    // QTRY_VERIFY polls, since the state may be applied after show() returns.
    QTRY_VERIFY(w.windowState().testFlag(Qt::WindowMinimized));
    EXPECT_TRUE(tool->windowState().testFlag(Qt::WindowMinimized));
    // Minimising does not remove the top-most state.
    EXPECT_EQ(platform.windowSystem().topMost(&w), std::optional<bool>(true));
}

// Hiding the status bar also unchecks both of its menu items and disables the clock item.
TEST_F(CreationTest, StatusBarOffDisablesTheClockItem)
{
    createDiary();
    setSetting("Path", "StavRadek", QStringLiteral("False"));
    Form7& w = open();
    EXPECT_FALSE(w.StatusBar1->isVisibleTo(&w));
    EXPECT_FALSE(w.Stř->isChecked());
    EXPECT_FALSE(w.mnuStavovy->isChecked());
    EXPECT_FALSE(w.mnuHodiny->isEnabled());
}

// A valid PNG, a .bmp holding plain text and a path to nothing cover each outcome of loading
// Picture.
TEST_F(CreationTest, BackgroundPictureAtLoad)
{
    createDiary();
    const QString png = QDir(folder()).filePath(QStringLiteral("obrázek.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(png));
    const QString notAnImage = QDir(folder()).filePath(QStringLiteral("text.bmp"));
    {
        QFile file(notAnImage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no picture");
    }
    const QString missing = QDir(folder()).filePath(QStringLiteral("není.bmp"));

    const struct
    {
        QString path;
        QString error; // empty: no message
        bool shown;
    } cases[] = {
        {QString(), QString(), false},
        {png, QString(), true},
        {missing, QStringLiteral("Soubor nebyl nalezen: ") + missing, false},
        {notAnImage, QStringLiteral("Neplatný obrázek: ") + notAnImage, false},
    };
    for (const auto& c : cases) {
        setSetting("Path", "Picture", c.path);
        // Messages are cleared for each case so each one counts only its own.
        messages().clear();
        Form7& w = open();
        EXPECT_EQ(w.Image2->isVisibleTo(&w), c.shown) << c.path.toStdString();
        if (c.error.isEmpty()) {
            EXPECT_TRUE(messages().empty());
            EXPECT_EQ(w.Label1->text(), QStringLiteral("Eduard"));
            continue;
        }
        ASSERT_EQ(messages().size(), 1u) << c.path.toStdString();
        // The message puts a fixed first line, then CR LF, then the error in single quotes.
        EXPECT_EQ(messages()[0].text,
                  QStringLiteral("Vyskytla se chyba.\r\n'") + c.error + QStringLiteral("'"));
        EXPECT_EQ(messages()[0].title, QStringLiteral("Almarin"));
        EXPECT_EQ(messages()[0].icon, platform::MessageIcon::Critical);
        EXPECT_EQ(messages()[0].buttons, platform::MessageButtons::Ok);
        // The load step ends at the message; the timer shows the name day a moment later.
        EXPECT_EQ(w.Label1->text(), QStringLiteral("Jméno"));
        // The timer handler is called directly rather than waiting for the timer to fire.
        w.Timer1_Timer();
        EXPECT_EQ(w.Label1->text(), QStringLiteral("Eduard"));
        // A picture that failed to load is still stored as it was.
        EXPECT_EQ(setting("Path", "Picture"), c.path);
    }
}

// A diary table that cannot be opened: its error once, a window that opens, record
// commands that do nothing, and a file that stays as it was.
TEST_F(CreationTest, DiaryThatCannotBeOpened)
{
    // Three ways the diary can fail to open: no file, a file of plain text, and bytes that stop
    // partway through a header.
    const struct
    {
        const char* name;
        QByteArray contents; // empty: no file at all
    } cases[] = {
        {"missing", QByteArray()},
        {"not a table", QByteArray("Dear diary, this is not a dBASE file at all.")},
        {"truncated header", QByteArray::fromHex("03 7a 03 12 05 00 00 00 81 00 3c 00")},
    };
    for (const auto& c : cases) {
        // The diary is removed first, so the missing case really has no file and the others start
        // from exactly their own bytes.
        QFile::remove(diaryPath());
        if (!c.contents.isEmpty()) {
            QFile file(diaryPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        messages().clear();
        // Dotaz 0 keeps closing from asking anything, so the count at the end shows only the open
        // error.
        setSetting("Path", "Dotaz", QStringLiteral("0"));
        Form7& w = open();

        ASSERT_EQ(messages().size(), 1u) << c.name;
        EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("Vyskytla se chyba.\r\n'"))) << c.name;
        EXPECT_TRUE(messages()[0].text.contains(QStringLiteral("Deník"))) << messages()[0].text.toStdString();
        EXPECT_EQ(messages()[0].title, QStringLiteral("Almarin"));
        EXPECT_EQ(messages()[0].icon, platform::MessageIcon::Critical);
        EXPECT_EQ(w.recordSet(), nullptr);

        activate();
        // The record commands and edits run with no table and must neither raise messages nor
        // change the file.
        w.Command5_Click();
        w.txtFields[1]->setText(QStringLiteral("ztracený text"));
        w.Check2->setChecked(true);
        w.Command6_Click();
        w.Command2_Click();
        EXPECT_FALSE(w.FindRecordForSelectedDate());
        // Without a table there is no reposition: the frame keeps its design caption.
        EXPECT_EQ(w.Frame1->title(), QStringLiteral("Záznam pro den:"));
        // The calendar still moves: after the commands it shows the day after today.
        EXPECT_EQ(w.Calendar1->value(), today().addDays(1));
        w.close();
        EXPECT_EQ(messages().size(), 1u) << c.name;

        // Nothing may be created or written: the missing case stays missing and the others keep
        // their bytes exactly.
        if (c.contents.isEmpty()) {
            EXPECT_FALSE(QFile::exists(diaryPath())) << c.name;
        } else {
            QFile file(diaryPath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.contents) << c.name;
        }
        // The window is released before the next case opens the diary again.
        window.reset();
    }
}

} // namespace
} // namespace almarin::testing
