// The floating toolbar window: its buttons, drop-down menus, keys and tool tips, the two
// button styles, its geometry in the settings, its lifecycle, and what each command does.

#include "../mainwindow/form7fixture.h"

#include "app/windowregistry.h"
#include "settings/fset.h"
#include "settings/ftool.h"
#include "settings/toolbarhooks.h"
#include "tables/finddial.h"

#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace almarin::testing {
namespace {

using toolbarhooks::FontChoice;
using toolbarhooks::SearchScope;

// Builds on the main-window fixture with a three-record diary, and replaces the global toolbar
// hooks with recorders, so searches and settings pages are captured instead of opening windows.
class FToolTest : public Form7Test
{
  protected:
    void SetUp() override
    {
        // The three consecutive days give a middle record, so each deletion shows which record
        // becomes current next.
        createDiary({{QDate(2026, 3, 17), QStringLiteral("první"), false},
                     {QDate(2026, 3, 18), QStringLiteral("druhý"), false},
                     {QDate(2026, 3, 19), QStringLiteral("třetí"), false}});
        // The search dialog reads the shipped name-day table and clip of the data folder.
        for (const char* name : {"Svákty.dbf", "Search.avi"})
            QFile::copy(QStringLiteral(ALMARIN_SOURCE_DIR "/data/") + QString::fromUtf8(name),
                        folder() + QLatin1Char('/') + QString::fromUtf8(name));
        // The hooks are global, so TearDown resets them to nullptr; tests that need the real
        // dialogs clear them themselves.
        toolbarhooks::showSearch = [this](SearchScope scope) { searches.push_back(scope); };
        toolbarhooks::showSettingsPage = [this](int tab, FontChoice font) { pages.push_back({tab, font}); };
    }
    void TearDown() override
    {
        toolbarhooks::showSearch = nullptr;
        toolbarhooks::showSettingsPage = nullptr;
    }
    // get loads the toolbar on first use, which also reloads it after an unload.
    FTool& tool() { return WindowRegistry::instance().get<FTool>(); }
    // The toolbar reaches the main window through the registry, as in the program.
    Form7& openMain()
    {
        Form7& main = WindowRegistry::instance().get<Form7>();
        // The end of the program is counted instead of carried out.
        main.endProgram = [this] { ++programEnds; };
        // Sends the activation the main window gets when it is shown, so its activation handling
        // runs before the toolbar is used.
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(&main, &activation);
        return main;
    }
    // With keys set this lists object names, otherwise captions, so one helper checks both columns
    // of the table below.
    static QStringList menuItems(const QMenu* menu, bool keys)
    {
        QStringList result;
        for (const QAction* action : menu->actions())
            result << (keys ? action->objectName() : action->text());
        return result;
    }
    // 10 twips at the fixed screen's DPI.
    int corner() const { return platform::twipsToPixels(10, platform::windowSystem().logicalDpi(nullptr)); }

    // Scopes passed to the search hook, in call order.
    std::vector<SearchScope> searches;
    // Tab and font choice passed to each settings-page request, in call order.
    std::vector<std::pair<int, FontChoice>> pages;
};

TEST_F(FToolTest, ButtonsInOrderWithCaptionsToolTipsAndMenus)
{
    openMain();
    FTool& t = tool();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Almarin  -  Panel nástrojů"));
    EXPECT_EQ(t.font().family(), QStringLiteral("Comic Sans MS"));
    // The six buttons in toolbar order; empty item lists mean the button has no drop-down.
    const struct
    {
        const char* key;
        const char* caption;
        const char* tip;
        QStringList items;
        QStringList itemKeys;
    } buttons[] = {
        {"nový", "Nový", "Vytvořit nový záznam (Ctrl+N)", {}, {}},
        {"del", "Vymazat", "Vymazat stávající záznam (Ctrl+D)", {}, {}},
        {"Find",
         "Najít",
         "Najít den, svátek nebo záznam (Ctrl+F)",
         {"&Svátek", "&Záznam", "&Datum"},
         {"Svatek", "Zaznam", "Datum"}},
        {"Close",
         "Zavřít",
         "Zavřít Almarin (Esc nebo Ctrl+F4)",
         {"&Almarin", "&Panel nástrojů"},
         {"Almarin", "bar"}},
        {"Nastav",
         "Nastavení...",
         "Nastavení  -  Kalendář (Ctrl+K)",
         {"&Kalendář...", "&Datum a Čas", "&Ostatní...", "&Ikony...", "Pa&nel nástrojů Plochý",
          "Panel nástrojů &3D", "&Písmo Ostatní", "Písmo D&eník", "&Moje Funkce..."},
         {"kaledn", "Dat", "ostatni", "Ikona", "Flat", "3D", "Pismoostatni", "Pismoedit", "Mojefunkce"}},
        {"Help",
         "Nápověda",
         "Nápověda (F1)",
         {"&Nápověda", "O &Aplikaci", "&Systémové informace"},
         {"help", "About", "Sysinf"}},
    };
    const QList<QAction*> actions = t.Toolbar1->actions();
    // The count is asserted before indexing, so a short toolbar fails here instead of reading past
    // the list.
    ASSERT_EQ(actions.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const auto& b = buttons[i];
        SCOPED_TRACE(b.key);
        EXPECT_EQ(actions[i]->objectName(), QString::fromUtf8(b.key));
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(actions[i]->toolTip(), QString::fromUtf8(b.tip));
        ASSERT_NE(t.button(QString::fromUtf8(b.key)), nullptr);
        QMenu* menu = t.buttonMenu(QString::fromUtf8(b.key));
        if (b.items.isEmpty()) {
            // A button without items must have no menu at all, not an empty one.
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_NE(menu, nullptr);
        // The tool button must carry the very menu that buttonMenu returns.
        EXPECT_EQ(t.button(QString::fromUtf8(b.key))->menu(), menu);
        EXPECT_EQ(menuItems(menu, false), b.items);
        EXPECT_EQ(menuItems(menu, true), b.itemKeys);
    }
}

TEST_F(FToolTest, SettingsButtonToolTipFollowsTheChosenFunctionAtActivation)
{
    const struct
    {
        const char* function;
        const char* tip;
    } cases[] = {
        {"FSet", "Kalendář (Ctrl+K)"},        {"FIco", "Ikony (Ctrl+Y)"}, {"Seto", "Ostatní (Ctrl+O)"},
        {"Formatdi", "Datum a Čas (Ctrl+M)"}, {"FPísmo", "Písmo Deníku"}, {"FPísmo2", "Písmo Ostatní"},
        {"Flat", "Tollbar 3D/Plochý"},
    };
    openMain();
    FTool& t = tool();
    for (const auto& c : cases) {
        // The tip is rebuilt on every activation from ToolBar/NastavFce, so the value written just
        // before the event must show at once.
        setSetting("ToolBar", "NastavFce", QString::fromUtf8(c.function));
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(&t, &activation);
        EXPECT_EQ(t.buttonAction(QStringLiteral("Nastav"))->toolTip(),
                  QStringLiteral("Nastavení  -  ") + QString::fromUtf8(c.tip));
    }
}

TEST_F(FToolTest, AnEmptyStoreGivesAFlatBarAtTheCornerInTheDesignedSize)
{
    openMain();
    FTool& t = tool();
    // With nothing stored, the style is 1 and every checked button is auto-raised, at 10 twips
    // from the top and left.
    EXPECT_EQ(t.buttonStyle(), 1);
    for (const char* key : {"nový", "Find", "Help"})
        EXPECT_TRUE(t.button(QString::fromUtf8(key))->autoRaise()) << key;
    EXPECT_EQ(t.pos(), QPoint(corner(), corner()));
    // Only a lower bound is checked for the designed width.
    EXPECT_GT(t.width(), 100);
}

TEST_F(FToolTest, TheStoredSizeAndStyleAreTakenAtLoad)
{
    // Sizes are stored in twips and converted with the window's DPI at load; a ToolBarStyle of 0
    // gives buttons that are not auto-raised.
    setSetting("ToolBar", "Width", QStringLiteral("9000"));
    setSetting("ToolBar", "Hight", QStringLiteral("1500"));
    setSetting("Path", "ToolBarStyle", QStringLiteral("0"));
    openMain();
    FTool& t = tool();
    const double dpi = platform::windowSystem().logicalDpi(&t);
    EXPECT_EQ(t.width(), platform::twipsToPixels(9000, dpi));
    EXPECT_EQ(t.height(), platform::twipsToPixels(1500, dpi));
    EXPECT_EQ(t.buttonStyle(), 0);
    EXPECT_FALSE(t.button(QStringLiteral("del"))->autoRaise());
}

TEST_F(FToolTest, DeactivationStoresThePlaceAndSizeClosingTheSizeAndTheMenuMark)
{
    Form7& w = openMain();
    // The menu mark is set first, so closing can be seen to clear it.
    w.Zobtool->setChecked(true);
    FTool& t = tool();
    t.show();
    t.resize(400, 70);
    t.move(50, 60);
    const double dpi = platform::windowSystem().logicalDpi(&t);
    QEvent deactivation(QEvent::WindowDeactivate);
    // Deactivation converts the current place and size back to twips and stores all four values.
    QApplication::sendEvent(&t, &deactivation);
    EXPECT_EQ(setting("ToolBar", "Width"), QString::number(platform::pixelsToTwips(400, dpi)));
    EXPECT_EQ(setting("ToolBar", "Hight"), QString::number(platform::pixelsToTwips(70, dpi)));
    EXPECT_EQ(setting("ToolBar", "Top"), QString::number(platform::pixelsToTwips(t.y(), dpi)));
    EXPECT_EQ(setting("ToolBar", "Left"), QString::number(platform::pixelsToTwips(t.x(), dpi)));

    t.resize(500, 80);
    // Closing stores the size once more (here 500 by 80) and unticks the main window's Zobtool.
    t.close();
    EXPECT_FALSE(w.Zobtool->isChecked());
    EXPECT_EQ(setting("ToolBar", "Width"), QString::number(platform::pixelsToTwips(500, dpi)));
    EXPECT_EQ(setting("ToolBar", "Hight"), QString::number(platform::pixelsToTwips(80, dpi)));

    // The next showing loads afresh: at the corner, with the size it had.
    t.move(200, 200);
    // Showing again resets the place to the corner but keeps the last size.
    t.show();
    EXPECT_EQ(t.pos(), QPoint(corner(), corner()));
    EXPECT_EQ(t.size(), QSize(500, 80));
}

TEST_F(FToolTest, ActivationPutsTheWindowBackAtTheCorner)
{
    openMain();
    FTool& t = tool();
    t.move(300, 200);
    QEvent activation(QEvent::WindowActivate);
    // Activation moves the window back to the corner wherever it was.
    QApplication::sendEvent(&t, &activation);
    EXPECT_EQ(t.pos(), QPoint(corner(), corner()));
}

TEST_F(FToolTest, FlatAnd3DItemsSetTheStyleStoreItAndRefit)
{
    openMain();
    FTool& t = tool();
    // 3D stores "0", turns auto-raise off and refits the height to the toolbar's size hint; the
    // refit also writes the geometry, so Hight is no longer missing.
    t.menuItem(QStringLiteral("3D"))->trigger();
    EXPECT_EQ(t.buttonStyle(), 0);
    EXPECT_FALSE(t.button(QStringLiteral("Close"))->autoRaise());
    EXPECT_EQ(setting("Path", "ToolBarStyle"), QStringLiteral("0"));
    EXPECT_EQ(t.height(), t.Toolbar1->sizeHint().height());
    EXPECT_NE(setting("ToolBar", "Hight"), QStringLiteral("<none>")) << "the refit stores the geometry";
    t.menuItem(QStringLiteral("Flat"))->trigger();
    EXPECT_EQ(t.buttonStyle(), 1);
    EXPECT_TRUE(t.button(QStringLiteral("Close"))->autoRaise());
    EXPECT_EQ(setting("Path", "ToolBarStyle"), QStringLiteral("1"));
}

TEST_F(FToolTest, SettingsButtonTogglesTheStyleWhenSoChosenAndTheChoiceSurvives)
{
    setSetting("ToolBar", "NastavFce", QStringLiteral("Flat"));
    openMain();
    // With NastavFce "Flat", the Settings button toggles the style instead of opening a page.
    tool().Toolbar1_ButtonClick(QStringLiteral("Nastav"));
    EXPECT_EQ(tool().buttonStyle(), 0);
    // Unloading and loading again shows that the toggled style was stored, not just kept in the
    // window.
    WindowRegistry::instance().unload<FTool>();
    EXPECT_EQ(tool().buttonStyle(), 0);
    tool().buttonAction(QStringLiteral("Nastav"))->trigger();
    EXPECT_EQ(tool().buttonStyle(), 1);
    // Neither toggle may request a settings page.
    EXPECT_TRUE(pages.empty());
}

TEST_F(FToolTest, SettingsButtonOpensThePageOfTheChosenFunction)
{
    const struct
    {
        const char* function;
        int tab;
        FontChoice font;
    } cases[] = {
        {"FSet", 0, FontChoice::AsLeft},  {"FIco", 1, FontChoice::AsLeft},
        {"Seto", 2, FontChoice::AsLeft},  {"Formatdi", 4, FontChoice::AsLeft},
        {"FPísmo", 5, FontChoice::Diary}, {"FPísmo2", 5, FontChoice::Other},
    };
    openMain();
    for (const auto& c : cases) {
        setSetting("ToolBar", "NastavFce", QString::fromUtf8(c.function));
        // Cleared for each case, so exactly one request must come from each click.
        pages.clear();
        tool().Toolbar1_ButtonClick(QStringLiteral("Nastav"));
        ASSERT_EQ(pages.size(), 1u) << c.function;
        EXPECT_EQ(pages[0].first, c.tab) << c.function;
        EXPECT_EQ(pages[0].second, c.font) << c.function;
    }
}

TEST_F(FToolTest, MenuItemsOpenTheirSettingsPagesAndSearchScopes)
{
    openMain();
    const struct
    {
        const char* key;
        int tab;
        FontChoice font;
    } settings[] = {
        {"kaledn", 0, FontChoice::AsLeft},      {"Ikona", 1, FontChoice::AsLeft},
        {"ostatni", 2, FontChoice::AsLeft},     {"Mojefunkce", 3, FontChoice::AsLeft},
        {"Dat", 4, FontChoice::AsLeft},         {"Pismoedit", 5, FontChoice::Diary},
        {"Pismoostatni", 5, FontChoice::Other},
    };
    for (const auto& s : settings) {
        pages.clear();
        tool().menuItem(QString::fromUtf8(s.key))->trigger();
        ASSERT_EQ(pages.size(), 1u) << s.key;
        EXPECT_EQ(pages[0], std::make_pair(s.tab, s.font)) << s.key;
    }
    tool().menuItem(QStringLiteral("Svatek"))->trigger();
    tool().menuItem(QStringLiteral("Zaznam"))->trigger();
    tool().menuItem(QStringLiteral("Datum"))->trigger();
    // The Find button itself passes AsLeft, the fourth scope.
    tool().buttonAction(QStringLiteral("Find"))->trigger();
    EXPECT_EQ(searches, (std::vector<SearchScope>{SearchScope::NameDay, SearchScope::Record,
                                                  SearchScope::Date, SearchScope::AsLeft}));
}

TEST_F(FToolTest, NewAndDeleteActOnTheMainWindowsRecord)
{
    Form7& w = openMain();
    ASSERT_EQ(w.txtFields[1]->text(), QStringLiteral("druhý"));
    // del deletes at once with no message, and the following record becomes current.
    tool().buttonAction(QStringLiteral("del"))->trigger();
    EXPECT_TRUE(messages().empty()) << "deleted without a question";
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("třetí")) << "the next record is current";
    // Deleting the last record moves back to the record that remains, leaving one stored.
    tool().buttonAction(QStringLiteral("del"))->trigger();
    EXPECT_EQ(w.txtFields[1]->text(), QStringLiteral("první")) << "past the end: the last record";
    ASSERT_EQ(storedRecords().size(), 1);

    // nový fills the date field with the selected day's short date and leaves a new record
    // pending, not yet saved.
    tool().buttonAction(QStringLiteral("nový"))->trigger();
    EXPECT_EQ(w.txtFields[0]->text(), ShortDateText(w.selectedDate()));
    EXPECT_TRUE(w.recordSet()->isNewPending());
}

TEST_F(FToolTest, CloseEndsTheProgramTheBarItemOnlyTheToolbar)
{
    setSetting("Path", "Dotaz", QStringLiteral("0"));
    Form7& w = openMain();
    w.show();
    w.Zobtool->setChecked(true);
    tool().show();
    // The bar item hides only the toolbar and unticks Zobtool; the main window stays open.
    tool().menuItem(QStringLiteral("bar"))->trigger();
    EXPECT_FALSE(tool().isVisible());
    EXPECT_FALSE(w.Zobtool->isChecked());
    EXPECT_TRUE(w.isVisible());
    // The program's end may be queued, so pending events run before counting; otherwise a queued
    // end would go unseen.
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 0);

    tool().buttonAction(QStringLiteral("Close"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 1);
}

TEST_F(FToolTest, HelpOpensTheGuideThroughTheLauncher)
{
    openMain();
    // The Help button and the help item must each start xdg-open with the guide's path.
    tool().buttonAction(QStringLiteral("Help"))->trigger();
    tool().menuItem(QStringLiteral("help"))->trigger();
    ASSERT_EQ(platform.launcher().started.size(), 2u);
    for (const platform::Command& command : platform.launcher().started) {
        EXPECT_EQ(command.program, QStringLiteral("xdg-open"));
        EXPECT_TRUE(command.arguments.value(0).endsWith(QStringLiteral("/nápověda.html")));
    }
}

TEST_F(FToolTest, KeysOfTheToolTipsWorkInTheToolbarWindow)
{
    openMain();
    FTool& t = tool();
    t.show();
    // The toolbar is made the active window so that Ctrl+F and F1, its tool-tip keys, reach its
    // shortcuts.
    QApplication::setActiveWindow(&t);
    QTest::keyClick(&t, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(&t, Qt::Key_F1);
    EXPECT_EQ(searches.size(), 1u);
    EXPECT_EQ(platform.launcher().started.size(), 1u);
}

TEST_F(FToolTest, SettingsPagesOpenTheSettingsDialogModelessOnTheirTab)
{
    // With the hook cleared, each item opens the real FSet without making it modal, on the item's
    // tab.
    toolbarhooks::showSettingsPage = nullptr;
    openMain();
    const struct
    {
        const char* key;
        int tab;
    } cases[] = {{"kaledn", 0},     {"Ikona", 1}, {"ostatni", 2},
                 {"Mojefunkce", 3}, {"Dat", 4},   {"Pismoedit", 5}};
    for (const auto& c : cases) {
        tool().menuItem(QString::fromUtf8(c.key))->trigger();
        FSet* settings = WindowRegistry::instance().find<FSet>();
        ASSERT_NE(settings, nullptr) << c.key;
        EXPECT_TRUE(settings->isVisible()) << c.key;
        EXPECT_FALSE(settings->isModal()) << c.key;
        EXPECT_EQ(settings->SSTab1->currentIndex(), c.tab) << c.key;
    }
    // The loop reuses one FSet and ends on Pismoedit, which left Option8 checked.
    EXPECT_TRUE(WindowRegistry::instance().find<FSet>()->Option8->isChecked());
    // The font is chosen when the dialog opens afresh.
    WindowRegistry::instance().unload<FSet>();
    // After the unload, Pismoostatni loads a fresh dialog, and only then is the Other font
    // (Option9) applied.
    tool().menuItem(QStringLiteral("Pismoostatni"))->trigger();
    EXPECT_TRUE(WindowRegistry::instance().find<FSet>()->Option9->isChecked());
}

// Runs `check` on the search dialog once it shows modally, then closes it.
void whenSearchIsModal(std::function<void(Finddial*)> check)
{
    // Polls every 10 ms instead of firing once, because the search dialog may not yet be the
    // active modal widget when the timer first fires.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        auto* dialog = qobject_cast<Finddial*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The timer is stopped before the check, so it cannot fire again during it; deleteLater is
        // used because the timer is still inside its own timeout.
        timer->stop();
        timer->deleteLater();
        check(dialog);
        // Cancelling ends the modal loop, which lets trigger() return.
        dialog->cmdCancel_Click();
    });
    timer->start();
}

TEST_F(FToolTest, FindEntriesOpenTheSearchDialogModallyWithTheirScope)
{
    // With the hook cleared, the items open the real Finddial modally.
    toolbarhooks::showSearch = nullptr;
    openMain();
    const struct
    {
        const char* key;
        // A pointer to the option button that the item's scope must check.
        QRadioButton* Finddial::*option;
    } cases[] = {
        {"Svatek", &Finddial::Option3}, {"Zaznam", &Finddial::Option2}, {"Datum", &Finddial::Option1}};
    for (const auto& c : cases) {
        bool checked = false;
        QString shown;
        // Capturing by reference is sound because this runs inside the blocking trigger() below,
        // before the locals go out of scope.
        whenSearchIsModal([&](Finddial* dialog) {
            checked = (dialog->*c.option)->isChecked();
            // All three option states are kept for the failure message.
            shown = QStringLiteral("%1%2%3")
                        .arg(dialog->Option1->isChecked())
                        .arg(dialog->Option2->isChecked())
                        .arg(dialog->Option3->isChecked());
        });
        tool().menuItem(QString::fromUtf8(c.key))->trigger();
        EXPECT_TRUE(checked) << c.key << " " << shown.toStdString();
        // The cancelled dialog finishes its unloading before the next opening.
        QCoreApplication::processEvents();
        EXPECT_TRUE(messages().empty()) << c.key;
    }
}

} // namespace
} // namespace almarin::testing
