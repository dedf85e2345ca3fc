// Where the window stands and how it is dressed.

#include "form7fixture.h"

#include "settings/ftool.h"

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>

namespace almarin::testing {
namespace {

class PlacementTest : public Form7Test
{
  protected:
    // Each test gets an empty diary and an 800 x 600 pixel screen at 96 dpi before any window
    // opens, so opening reads these values; at 15 twips to a pixel this is 12000 x 9000 twips.
    void SetUp() override
    {
        createDiary();
        // 12000 x 9000 twips at 96 dpi.
        platform.windowSystem().setScreen(QRect(0, 0, 800, 600));
        platform.windowSystem().setDpi(96.0);
    }
    // Sends a synthetic press at the widget's point (1, 1), with the same button as both the cause
    // and the held state. The event goes straight to the widget without passing through the window
    // system.
    void press(QWidget* widget, Qt::MouseButton button)
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)), button,
                          button, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
};

TEST_F(PlacementTest, CornerAskedFor)
{
    Form7& w = open();
    // The outer frame size is used because each corner places the whole frame flush with the
    // screen edge. For example, "PD" puts the window at 800 minus the frame width.
    const QSize size = w.frameGeometry().size();
    const QString prompt = QStringLiteral("Zvolte do kterého rohu se mám přesunout.\n\nLH - Levý horní roh\n"
                                          "LD - Levý dolní roh\nPH - Pravý horní roh\nPD - Pravý dolní roh");
    // Each row gives three things: the answer the input box returns, the default text the box must
    // offer (the answer stored by the row before), and the expected position. No position means
    // the window stays at (123, 45).
    const struct
    {
        std::optional<QString> answer;
        QString defaultAnswer; // what the box offers
        std::optional<QPoint> position;
    } cases[] = {
        {QStringLiteral("PD"), QStringLiteral("LH"), QPoint(800 - size.width(), 600 - size.height())},
        {QStringLiteral("LD"), QStringLiteral("PD"), QPoint(0, 600 - size.height())},
        {QStringLiteral("PH"), QStringLiteral("LD"), QPoint(800 - size.width(), 0)},
        {QStringLiteral("ph"), QStringLiteral("PH"), std::nullopt},
        {QStringLiteral("LH"), QStringLiteral("ph"), QPoint(0, 0)},
        {std::nullopt, QStringLiteral("LH"), std::nullopt},
        {QStringLiteral("XX"), QStringLiteral("LH"), std::nullopt},
    };
    for (const auto& c : cases) {
        // Moving to a known point first makes a refused or cancelled answer visible as an
        // unchanged position.
        w.move(123, 45);
        platform.dialogs().inputAnswers.push_back(c.answer);
        // The recorded inputs are cleared so that the size check counts only this trigger's
        // question.
        platform.dialogs().inputs.clear();
        w.mnuDoRohu->trigger();
        ASSERT_EQ(platform.dialogs().inputs.size(), 1u);
        EXPECT_EQ(platform.dialogs().inputs[0].prompt, prompt);
        EXPECT_EQ(platform.dialogs().inputs[0].title, QStringLiteral("Volba rohu"));
        EXPECT_EQ(platform.dialogs().inputs[0].defaultText, c.defaultAnswer);
        EXPECT_EQ(w.pos(), c.position.value_or(QPoint(123, 45)))
            << c.answer.value_or("<cancel>").toStdString();
        // Every answer is stored as given, including lowercase "ph" and "XX", which move nothing;
        // a cancel stores an empty value. The row after a cancel expects the box to offer "LH" for
        // that empty value.
        EXPECT_EQ(setting("Path", "NeptatRoh"), c.answer.value_or(QString()));
    }
}

TEST_F(PlacementTest, CornerInTwipsOfAnotherScreen)
{
    // 9000 x 6750 twips at 144 dpi; the window's outer size in twips is taken away.
    platform.windowSystem().setScreen(QRect(0, 0, 900, 675));
    // At 144 dpi a pixel is 10 twips, so the 900 x 675 screen is 9000 x 6750 twips. The stored
    // "PD" corner is reached from these numbers.
    platform.windowSystem().setDpi(144.0);
    // With Neptat at "True", the corner item does not ask and uses the stored NeptatRoh code
    // directly.
    setSetting("Path", "Neptat", QStringLiteral("True"));
    setSetting("Path", "NeptatRoh", QStringLiteral("PD"));
    Form7& w = open();
    EXPECT_EQ(w.pos(), QPoint(10, 10)); // 100 twips at 144 dpi
    EXPECT_TRUE(w.mnuNeptat->isChecked());
    w.mnuDoRohu_Click();
    // The empty list of recorded inputs shows that the question was skipped.
    EXPECT_TRUE(platform.dialogs().inputs.empty());
    EXPECT_EQ(w.pos(), QPoint(900 - w.frameGeometry().width(), 675 - w.frameGeometry().height()));
    EXPECT_EQ(w.cornerCode, QStringLiteral("PD"));
    EXPECT_EQ(setting("Path", "NeptatRoh"), QStringLiteral("PD"));

    // The item turns the setting off and writes it as "False".
    w.mnuNeptat_Click();
    EXPECT_EQ(setting("Path", "Neptat"), QStringLiteral("False"));
}

TEST_F(PlacementTest, CentreAndMinimise)
{
    Form7& w = open();
    w.mnuVycentrovat->trigger();
    // Centring halves the screen and the frame with integer division. For example, a frame 301
    // pixels wide stands at 400 - 150 = 250.
    EXPECT_EQ(w.pos(), QPoint(400 - w.frameGeometry().width() / 2, 300 - w.frameGeometry().height() / 2));
    w.Min->trigger();
    EXPECT_TRUE(w.windowState().testFlag(Qt::WindowMinimized));
    // StartMin is a checkable item whose state is stored as "True" as soon as it is triggered.
    w.StartMin->trigger();
    EXPECT_TRUE(w.StartMin->isChecked());
    EXPECT_EQ(setting("Path", "StartMin"), QStringLiteral("True"));
}

TEST_F(PlacementTest, AlwaysOnTopTwinsAndTheToolbarWindow)
{
    Form7& w = open();
    // The toolbar window is found through the registry; it exists as soon as the main window does,
    // even before it is shown.
    FTool* tool = WindowRegistry::instance().find<FTool>();
    ASSERT_NE(tool, nullptr); // created hidden at creation
    EXPECT_EQ(platform.windowSystem().topMost(tool), std::optional<bool>(false));

    // The two always-on-top items are twins. Triggering either one sets both checks, stores the
    // setting and sets the topmost flag on both the main window and the toolbar window.
    w.mnuVzdyN->trigger();
    EXPECT_TRUE(w.mnuVzdy->isChecked());
    EXPECT_TRUE(w.mnuVzdyN->isChecked());
    EXPECT_EQ(setting("Path", "Nahoře"), QStringLiteral("True"));
    EXPECT_EQ(platform.windowSystem().topMost(&w), std::optional<bool>(true));
    EXPECT_EQ(platform.windowSystem().topMost(tool), std::optional<bool>(true));

    // Triggering the other twin turns everything back, so the state is shared and not held per
    // item.
    w.mnuVzdy->trigger();
    EXPECT_FALSE(w.mnuVzdy->isChecked());
    EXPECT_FALSE(w.mnuVzdyN->isChecked());
    EXPECT_EQ(setting("Path", "Nahoře"), QStringLiteral("False"));
    EXPECT_EQ(platform.windowSystem().topMost(&w), std::optional<bool>(false));
    EXPECT_EQ(platform.windowSystem().topMost(tool), std::optional<bool>(false));
}

TEST_F(PlacementTest, StatusBarAndClockItems)
{
    Form7& w = open();
    // Stř and mnuStavovy are twins for the status bar. Hiding the bar also disables the clock
    // item, and showing it enables the item again.
    w.Stř->trigger();
    EXPECT_FALSE(w.StatusBar1->isVisibleTo(&w));
    EXPECT_FALSE(w.mnuStavovy->isChecked());
    EXPECT_FALSE(w.mnuHodiny->isEnabled());
    EXPECT_EQ(setting("Path", "StavRadek"), QStringLiteral("False"));
    w.mnuStavovy->trigger();
    EXPECT_TRUE(w.StatusBar1->isVisibleTo(&w));
    EXPECT_TRUE(w.Stř->isChecked());
    EXPECT_TRUE(w.mnuHodiny->isEnabled());
    EXPECT_EQ(setting("Path", "StavRadek"), QStringLiteral("True"));

    // The clock item starts checked. Turning it off clears panel 4, drops its bevel and stores
    // "0".
    w.mnuHodiny->trigger();
    EXPECT_FALSE(w.mnuHodiny->isChecked());
    EXPECT_EQ(w.StatusBar1->panelText(4), QString());
    EXPECT_EQ(w.StatusBar1->panelBevel(4), StatusBar::Bevel::None);
    EXPECT_EQ(setting("Kalendář", "ShowTimeT"), QStringLiteral("0"));
    // A fixed clock makes the panel text predictable: 08:07:06 is shown as "8.07.06", with no
    // leading zero on the hour.
    platform.clock().set(QDateTime(QDate(2026, 3, 18), QTime(8, 7, 6)));
    w.mnuHodiny->trigger();
    EXPECT_EQ(w.StatusBar1->panelText(4), QStringLiteral("8.07.06"));
    EXPECT_EQ(w.StatusBar1->panelBevel(4), StatusBar::Bevel::Inset);
    EXPECT_EQ(setting("Kalendář", "ShowTimeT"), QStringLiteral("1"));
}

TEST_F(PlacementTest, ToolbarWindowItem)
{
    Form7& w = open();
    // The item starts checked. The first trigger unchecks it, the second shows the window that was
    // created hidden, and the third hides it again.
    ASSERT_TRUE(w.Zobtool->isChecked());
    w.Zobtool->trigger();
    EXPECT_FALSE(w.Zobtool->isChecked());
    w.Zobtool->trigger();
    FTool* tool = WindowRegistry::instance().find<FTool>();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isVisible());
    w.Zobtool->trigger();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(setting("ToolBar", "Show"), QStringLiteral("<none>")); // stored only when the window closes
}

// The window is wide enough for the record frame's caption on every day of the year, in
// the stored date format and name-day font.
TEST_F(PlacementTest, FrameHoldsTheWidestCaptionOfTheYear)
{
    // The cases vary the date format, the font family and boldness, the three settings that decide
    // how wide a caption is drawn.
    struct Case
    {
        const char* format;
        const char* family;
        const char* bold;
    };
    const Case cases[] = {
        {"dddd - d.mmmm yyyy", "MS Sans Serif", "False"},
        {"dddd dd. mmmm yyyy", "DejaVu Serif", "True"},
        {"ddd d. mmm yy", "DejaVu Sans Mono", "False"},
        {"mmmm yyyy", "DejaVu Sans", "True"},
    };
    for (const Case& c : cases) {
        setSetting("Path", "Datum", QString::fromUtf8(c.format));
        setSetting("Kalendář", "Font2", QString::fromUtf8(c.family));
        setSetting("Kalendář", "Bold2", QString::fromUtf8(c.bold));
        Form7& w = open();
        w.show();
        // The metrics come from the frame's own font, which the window took from the stored
        // name-day font settings.
        const QFontMetrics metrics(w.Frame1->font());
        QString widest;
        // Every day of the current year is measured with " Nenalezen." appended, the longest form
        // a caption can take, and the widest caption is kept.
        for (QDate day(today().year(), 1, 1); day.year() == today().year(); day = day.addDays(1)) {
            const QString caption = QStringLiteral("Záznam pro den: ") +
                                    FormatDate(day, QString::fromUtf8(c.format)) +
                                    QStringLiteral(" Nenalezen.");
            if (metrics.horizontalAdvance(caption) > metrics.horizontalAdvance(widest))
                widest = caption;
        }
        w.Frame1->setTitle(widest);
        // A frame narrower than its size hint for this title would clip the caption.
        EXPECT_GE(w.Frame1->width(), w.Frame1->minimumSizeHint().width())
            << c.format << " / " << c.family << ": " << widest.toStdString();
        // The window and every registered window are unloaded, so the next case's open reads its
        // settings afresh.
        window.reset();
        WindowRegistry::instance().unloadAll();
    }
}

TEST_F(PlacementTest, BackgroundColour)
{
    Form7& w = open();
    platform.dialogs().colourAnswers.push_back(std::nullopt);
    w.mnuPozadi->trigger();
    EXPECT_EQ(setting("Kalendář", "BackColor"), QStringLiteral("<none>"));

    const QColor chosen(0x12, 0x34, 0x56);
    platform.dialogs().colourAnswers.push_back(chosen);
    w.mnuPozadi->trigger();
    // The colour is stored as red + 256 * green + 65536 * blue, which gives 18 + 13312 + 5636096 =
    // 5649426.
    EXPECT_EQ(setting("Kalendář", "BackColor"), QStringLiteral("5649426")); // &H563412
    // The chosen colour reaches the calendar and the palettes of the surfaces around it, so they
    // all match.
    EXPECT_EQ(w.Calendar1->backColor(), chosen);
    EXPECT_EQ(w.centralWidget()->palette().color(QPalette::Window), chosen);
    EXPECT_EQ(w.Frame1->palette().color(QPalette::Window), chosen);
    EXPECT_EQ(w.Frame2->palette().color(QPalette::Window), chosen);
    EXPECT_EQ(w.Check2->palette().color(QPalette::Window), chosen);
    // The dialog opens at the colour chosen last.
    platform.dialogs().colourAnswers.push_back(std::nullopt);
    w.mnuPozadi_Click();
    // Each dialog call records the colour it opened at; the third call opened at the colour chosen
    // by the second.
    ASSERT_EQ(platform.dialogs().colours.size(), 3u);
    EXPECT_EQ(platform.dialogs().colours[2], chosen);
    // A new window takes it from the store.
    EXPECT_EQ(open().Calendar1->backColor(), chosen);
}

TEST_F(PlacementTest, BackgroundPictureFromTheDialog)
{
    Form7& w = open();
    // A real 30 x 20 picture is written to the test folder. The missing path is only named and
    // never created.
    const QString png = QDir(folder()).filePath(QStringLiteral("pozadí.png"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    ASSERT_TRUE(image.save(png));
    const QString missing = QDir(folder()).filePath(QStringLiteral("chybí.jpg"));

    // A cancelled file dialog stores no path and reports no error.
    platform.dialogs().fileAnswers.push_back(std::nullopt);
    w.mnuObrazek->trigger();
    ASSERT_EQ(platform.dialogs().files.size(), 1u);
    // The filter is checked as one string, in the pipe-separated description and pattern form that
    // the dialog receives.
    EXPECT_EQ(platform.dialogs().files[0].filter,
              QStringLiteral("Obrázek BMP (*.bmp) |*.bmp|Obrázek JPG a GIF (*.jpg,*.gif) |*.jpg;*.gif|"
                             "Všechny soubory (*.*)|*.*|"));
    EXPECT_EQ(setting("Path", "Picture"), QStringLiteral("<none>"));
    EXPECT_TRUE(messages().empty());

    platform.dialogs().fileAnswers.push_back(png);
    // mnuObrazek2 opens the same dialog as mnuObrazek, and the chosen picture is shown at its own
    // size.
    w.mnuObrazek2->trigger();
    EXPECT_EQ(setting("Path", "Picture"), png);
    EXPECT_TRUE(w.Image2->isVisibleTo(&w));
    EXPECT_EQ(w.Image2->pixmap().size(), QSize(30, 20));

    platform.dialogs().fileAnswers.push_back(missing);
    w.mnuObrazek->trigger();
    EXPECT_EQ(setting("Path", "Picture"), missing); // stored before the picture is loaded
    // Loading a missing file gives exactly one critical message, with an OK button, that quotes
    // the path.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("Vyskytla se chyba.\r\n'Soubor nebyl nalezen: ") + missing +
                                      QStringLiteral("'"));
    EXPECT_EQ(messages()[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(messages()[0].buttons, platform::MessageButtons::Ok);
}

TEST_F(PlacementTest, PopupMenusOfTheSurfaces)
{
    Form7& w = open();
    // The window must be exposed so that mapToGlobal gives real coordinates and the menus can be
    // shown.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Each row names a surface, the button pressed on it and the one menu expected to open. A
    // right press opens the main popup on most surfaces, a middle press opens the settings menu on
    // Frame2 and Label4, and some pairs open nothing.
    const struct
    {
        QWidget* surface;
        Qt::MouseButton button;
        QMenu* menu; // null: none
    } cases[] = {
        {w.centralWidget(), Qt::RightButton, w.mnuMenu}, {w.Frame1, Qt::RightButton, w.mnuMenu},
        {w.Frame2, Qt::MiddleButton, w.mnuNastavení},    {w.Label4, Qt::MiddleButton, w.mnuNastavení},
        {w.Label1, Qt::RightButton, w.mnuMenu},          {w.lblLabels[2], Qt::RightButton, w.mnuMenu},
        {w.Label1, Qt::MiddleButton, nullptr},           {w.Image2, Qt::RightButton, w.mnuMenu2},
        {w.Command5, Qt::RightButton, nullptr},
    };
    for (const auto& c : cases) {
        // All three menus are hidden before each press, so a menu left open by an earlier row does
        // not count for this one.
        for (QMenu* menu : {w.mnuMenu, w.mnuMenu2, w.mnuNastavení})
            menu->hide();
        press(c.surface, c.button);
        for (QMenu* menu : {w.mnuMenu, w.mnuMenu2, w.mnuNastavení})
            EXPECT_EQ(menu->isVisible(), menu == c.menu)
                << c.surface->objectName().toStdString() << " " << menu->objectName().toStdString();
    }
    for (QMenu* menu : {w.mnuMenu, w.mnuMenu2, w.mnuNastavení})
        menu->hide();
    EXPECT_EQ(w.mnuMenu->title(), QStringLiteral("Menu"));
    EXPECT_EQ(w.mnuMenu2->title(), QStringLiteral("Menu2"));
}

TEST_F(PlacementTest, MakerLinkOpensTheWebSite)
{
    Form7& w = open();
    // A full click, press then release, is sent to the maker label.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), w.Label5->mapToGlobal(QPointF(1, 1)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Label5, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), w.Label5->mapToGlobal(QPointF(1, 1)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.Label5, &release);
    // The label click and the update item each start one command through the launcher, recorded in
    // order.
    w.mnuUpdate->trigger();
    const auto& started = platform.launcher().started;
    ASSERT_EQ(started.size(), 2u);
    // The first command must equal what showInDesktop builds for the maker's site in a minimised
    // window.
    const platform::Command site = platform::showInDesktop(QStringLiteral("http://www.orvanel.example/"),
                                                           platform::WindowStyle::Minimized);
    EXPECT_EQ(started[0].program, site.program);
    EXPECT_EQ(started[0].arguments, site.arguments);
    // Only a fragment of the update page's path is looked for in the joined arguments.
    EXPECT_TRUE(started[1].arguments.join(' ').contains(QStringLiteral("download_soubory/almarin.htm")));
}

} // namespace
} // namespace almarin::testing
