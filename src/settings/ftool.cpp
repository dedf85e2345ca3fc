/*
 * Builds and drives the floating tool window: createButtons fills Toolbar1 with keyed actions and
 * lazily made drop-down menus, createKeys adds shortcuts, and every trigger passes a key string to
 * Toolbar1_ButtonClick or Toolbar1_ButtonMenuClick, which dispatch to the main window, the
 * settings dialog or the search dialog. Size, position and button style are kept in settings keys,
 * sizes and positions in twips; Form_Load reads them, while deactivation, closing and style
 * changes write them. When the toolbarhooks functions are set they replace the built-in settings
 * and search windows.
 */
#include "settings/ftool.h"

#include "about/about.h"
#include "about/uvod.h"
#include "core/datafolder.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "app/windowregistry.h"
#include "diary/recordset.h"
#include "mainwindow/form7.h"
#include "mainwindow/launches.h"
#include "platform/services.h"
#include "settings/fset.h"
#include "tables/finddial.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QRadioButton>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace almarin {

namespace {

// The window's top-left offset in twips, converted to pixels at the window's current DPI each time
// it is placed.
constexpr int kCornerTwips = 10;

// The settings dialog's pages as its tab strip counts them.
enum SettingsTab {
    CalendarTab = 0,
    IconsTab = 1,
    OtherTab = 2,
    MyFunctionTab = 3,
    DateTimeTab = 4,
    FontTab = 5
};

// Null when no main window is registered; every caller checks before use.
Form7* mainWindow()
{
    return WindowRegistry::instance().find<Form7>();
}

double dpiOf(const QWidget* window)
{
    return platform::windowSystem().logicalDpi(window);
}

} // namespace

FTool::FTool(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FTool"));
    setWindowTitle(QStringLiteral("Almarin  -  Panel nástrojů"));
    setFont(QFont(QStringLiteral("Comic Sans MS"), 8));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Toolbar1);

    createButtons();
    createKeys();
    Form_Load();
}

QAction* FTool::addButton(const QString& key, const QString& caption, const QString& toolTip,
                          QStyle::StandardPixmap icon)
{
    // The key does three jobs: object name, action data and the lookup key in m_buttons; a
    // repeated key would replace the map entry but leave the earlier action on the bar.
    QAction* action = Toolbar1->addAction(style()->standardIcon(icon), caption);
    action->setObjectName(key);
    action->setData(key);
    action->setToolTip(toolTip);
    m_buttons[key] = action;
    // The key is captured by value, so the lambda does not depend on the caller's string.
    connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    // The tool button exists as soon as addAction returns, so it can be named here.
    if (QToolButton* widget = button(key))
        widget->setObjectName(key);
    return action;
}

void FTool::addMenuItem(const QString& buttonKey, const QString& caption, const QString& itemKey)
{
    // operator[] inserts a null entry on first use, which is what triggers creating the menu
    // below.
    QMenu*& menu = m_menus[buttonKey];
    if (!menu) {
        menu = new QMenu(this);
        menu->setObjectName(buttonKey + QStringLiteral("Menu"));
        // With no button of that key the menu is made but never attached. MenuButtonPopup keeps
        // the button's main part firing Toolbar1_ButtonClick while its arrow opens the menu.
        if (QToolButton* widget = button(buttonKey)) {
            widget->setMenu(menu);
            widget->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    QAction* item = menu->addAction(caption);
    item->setObjectName(itemKey);
    item->setData(itemKey);
    // Item keys share one map across all menus, so they must be unique over the whole toolbar, not
    // just within one button.
    m_items[itemKey] = item;
    connect(item, &QAction::triggered, this, [this, itemKey] { Toolbar1_ButtonMenuClick(itemKey); });
}

void FTool::createButtons()
{
    // The call order here is the left-to-right order of the buttons on the bar.
    addButton(QStringLiteral("nový"), QStringLiteral("Nový"), QStringLiteral("Vytvořit nový záznam (Ctrl+N)"),
              QStyle::SP_FileIcon);
    addButton(QStringLiteral("del"), QStringLiteral("Vymazat"),
              QStringLiteral("Vymazat stávající záznam (Ctrl+D)"), QStyle::SP_TrashIcon);
    addButton(QStringLiteral("Find"), QStringLiteral("Najít"),
              QStringLiteral("Najít den, svátek nebo záznam (Ctrl+F)"), QStyle::SP_FileDialogContentsView);
    addMenuItem(QStringLiteral("Find"), QStringLiteral("&Svátek"), QStringLiteral("Svatek"));
    addMenuItem(QStringLiteral("Find"), QStringLiteral("&Záznam"), QStringLiteral("Zaznam"));
    addMenuItem(QStringLiteral("Find"), QStringLiteral("&Datum"), QStringLiteral("Datum"));
    addButton(QStringLiteral("Close"), QStringLiteral("Zavřít"),
              QStringLiteral("Zavřít Almarin (Esc nebo Ctrl+F4)"), QStyle::SP_DialogCloseButton);
    addMenuItem(QStringLiteral("Close"), QStringLiteral("&Almarin"), QStringLiteral("Almarin"));
    addMenuItem(QStringLiteral("Close"), QStringLiteral("&Panel nástrojů"), QStringLiteral("bar"));
    addButton(QStringLiteral("Nastav"), QStringLiteral("Nastavení..."),
              settingsToolTip(keys::ToolBarSettingsButton.read()), QStyle::SP_FileDialogDetailedView);
    const std::pair<const char*, const char*> settingsItems[] = {
        {"&Kalendář...", "kaledn"},         {"&Datum a Čas", "Dat"},
        {"&Ostatní...", "ostatni"},         {"&Ikony...", "Ikona"},
        {"Pa&nel nástrojů Plochý", "Flat"}, {"Panel nástrojů &3D", "3D"},
        {"&Písmo Ostatní", "Pismoostatni"}, {"Písmo D&eník", "Pismoedit"},
        {"&Moje Funkce...", "Mojefunkce"},
    };
    for (const auto& [caption, key] : settingsItems)
        addMenuItem(QStringLiteral("Nastav"), QString::fromUtf8(caption), QString::fromUtf8(key));
    addButton(QStringLiteral("Help"), QStringLiteral("Nápověda"), QStringLiteral("Nápověda (F1)"),
              QStyle::SP_DialogHelpButton);
    addMenuItem(QStringLiteral("Help"), QStringLiteral("&Nápověda"), QStringLiteral("help"));
    addMenuItem(QStringLiteral("Help"), QStringLiteral("O &Aplikaci"), QStringLiteral("About"));
    addMenuItem(QStringLiteral("Help"), QStringLiteral("&Systémové informace"), QStringLiteral("Sysinf"));
}

void FTool::createKeys()
{
    // The keys that the tool tips name work while the toolbar window has the focus.
    const std::pair<QKeySequence, const char*> keysOfButtons[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), "nový"},   {QKeySequence(Qt::CTRL | Qt::Key_D), "del"},
        {QKeySequence(Qt::CTRL | Qt::Key_F), "Find"},   {QKeySequence(Qt::Key_Escape), "Close"},
        {QKeySequence(Qt::CTRL | Qt::Key_F4), "Close"}, {QKeySequence(Qt::Key_F1), "Help"},
    };
    // Esc and Ctrl+F4 both go to "Close", which closes the main window, not only the toolbar.
    for (const auto& [sequence, key] : keysOfButtons) {
        auto* shortcut = new QShortcut(sequence, this);
        const QString buttonKey = QString::fromUtf8(key);
        connect(shortcut, &QShortcut::activated, this,
                [this, buttonKey] { Toolbar1_ButtonClick(buttonKey); });
    }
}

QToolButton* FTool::button(const QString& key) const
{
    QAction* action = buttonAction(key);
    // Null for an unknown key or when the action's widget is not a QToolButton.
    return action ? qobject_cast<QToolButton*>(Toolbar1->widgetForAction(action)) : nullptr;
}

QAction* FTool::buttonAction(const QString& key) const
{
    const auto it = m_buttons.find(key);
    return it == m_buttons.end() ? nullptr : it->second;
}

QMenu* FTool::buttonMenu(const QString& key) const
{
    const auto it = m_menus.find(key);
    return it == m_menus.end() ? nullptr : it->second;
}

QAction* FTool::menuItem(const QString& key) const
{
    const auto it = m_items.find(key);
    return it == m_items.end() ? nullptr : it->second;
}

QString FTool::settingsToolTip(const QString& function)
{
    static const std::pair<const char*, const char*> tips[] = {
        {"FSet", "Kalendář (Ctrl+K)"},        {"FIco", "Ikony (Ctrl+Y)"}, {"Seto", "Ostatní (Ctrl+O)"},
        {"Formatdi", "Datum a Čas (Ctrl+M)"}, {"FPísmo", "Písmo Deníku"}, {"FPísmo2", "Písmo Ostatní"},
        {"Flat", "Tollbar 3D/Plochý"},
    };
    // An empty or unknown function yields the bare prefix; "Seto" yields "Nastavení  -  Ostatní
    // (Ctrl+O)".
    QString tip = QStringLiteral("Nastavení  -  ");
    for (const auto& [name, text] : tips) {
        if (function == QString::fromUtf8(name))
            return tip + QString::fromUtf8(text);
    }
    return tip;
}

// ---- lifecycle ------------------------------------------------------------------------

void FTool::Form_Load()
{
    // Clearing the flag first keeps showEvent from loading again until the next close.
    m_closed = false;
    // A missing or unparsable style falls back to 1, the flat buttons.
    applyStyle(settingToInt(keys::ToolBarStyle.read()).value_or(1));
    // The window is first fitted to the bar, so a stored size of zero or less, or none at all,
    // keeps that fitted dimension; only positive values override it.
    adjustSize();
    moveToCorner();
    const double dpi = dpiOf(this);
    const std::optional<int> width = settingToInt(keys::ToolBarWidth.read());
    const std::optional<int> height = settingToInt(keys::ToolBarHeight.read());
    QSize size = this->size();
    if (width && *width > 0)
        size.setWidth(platform::twipsToPixels(*width, dpi));
    if (height && *height > 0)
        size.setHeight(platform::twipsToPixels(*height, dpi));
    resize(size);
}

void FTool::Form_Activate()
{
    moveToCorner();
    if (QAction* settings = buttonAction(QStringLiteral("Nastav")))
        settings->setToolTip(settingsToolTip(keys::ToolBarSettingsButton.read()));
}

void FTool::Form_Deactivate()
{
    const double dpi = dpiOf(this);
    // Twips make the stored geometry independent of DPI, so a later load at another DPI restores
    // the same physical size.
    keys::ToolBarTop.write(numberToSetting(platform::pixelsToTwips(y(), dpi)));
    keys::ToolBarLeft.write(numberToSetting(platform::pixelsToTwips(x(), dpi)));
    keys::ToolBarHeight.write(numberToSetting(platform::pixelsToTwips(height(), dpi)));
    keys::ToolBarWidth.write(numberToSetting(platform::pixelsToTwips(width(), dpi)));
}

void FTool::moveToCorner()
{
    const int corner = platform::twipsToPixels(kCornerTwips, dpiOf(this));
    move(corner, corner);
}

bool FTool::event(QEvent* event)
{
    // Qt handles the event first; the activation hooks run afterwards and do not change the
    // returned result.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    else if (event->type() == QEvent::WindowDeactivate)
        Form_Deactivate();
    return handled;
}

void FTool::showEvent(QShowEvent* event)
{
    // A window closed before is loaded afresh when it shows again.
    if (m_closed)
        Form_Load();
    QWidget::showEvent(event);
}

void FTool::closeEvent(QCloseEvent* event)
{
    const double dpi = dpiOf(this);
    // Only the size is stored here, not the position, before the main window's toolbar menu mark
    // is cleared.
    keys::ToolBarHeight.write(numberToSetting(platform::pixelsToTwips(height(), dpi)));
    keys::ToolBarWidth.write(numberToSetting(platform::pixelsToTwips(width(), dpi)));
    if (Form7* main = mainWindow(); main && main->Zobtool)
        main->Zobtool->setChecked(false);
    m_closed = true;
    // The close is always accepted; the window is hidden, and a later show reloads it through
    // m_closed.
    event->accept();
}

// ---- style ------------------------------------------------------------------------------

void FTool::applyStyle(int style)
{
    // Any value other than 1 gives raised buttons, but the value is stored as given, so
    // buttonStyle() can report it.
    m_style = style;
    for (const auto& [key, action] : m_buttons) {
        if (QToolButton* widget = button(key))
            widget->setAutoRaise(style == 1);
    }
}

void FTool::setStyleAndRefit(int style)
{
    applyStyle(style);
    // Stored as a decimal string, which Form_Load parses back with settingToInt.
    keys::ToolBarStyle.write(QString::number(style));
    // The window takes the bar's new height; the new geometry is stored.
    Toolbar1->adjustSize();
    // The width is kept and the height follows the bar's size hint; Form_Deactivate then stores
    // this geometry at once.
    resize(width(), Toolbar1->sizeHint().height());
    Form_Deactivate();
}

// ---- commands ----------------------------------------------------------------------------

void FTool::Toolbar1_ButtonClick(const QString& key)
{
    Form7* main = mainWindow();
    if (key == QStringLiteral("nový")) {
        if (main)
            main->Command5_Click();
    } else if (key == QStringLiteral("del")) {
        deleteCurrentRecord();
    } else if (key == QStringLiteral("Find")) {
        // AsLeft keeps the scope the open search dialog shows.
        openSearch(toolbarhooks::SearchScope::AsLeft);
    } else if (key == QStringLiteral("Close")) {
        // The Close button shuts the main window; only the "bar" menu item closes the toolbar
        // itself.
        if (main)
            main->close();
    } else if (key == QStringLiteral("Nastav")) {
        runSettingsFunction();
    } else if (key == QStringLiteral("Help")) {
        launches::ShowHelp(DataFolder());
    }
}

void FTool::Toolbar1_ButtonMenuClick(const QString& key)
{
    using toolbarhooks::FontChoice;
    using toolbarhooks::SearchScope;
    static const std::pair<const char*, int> pages[] = {
        {"kaledn", CalendarTab},       {"Ikona", IconsTab},  {"ostatni", OtherTab},
        {"Mojefunkce", MyFunctionTab}, {"Dat", DateTimeTab},
    };
    // The plain tab pages are matched first and return at once; any other key falls through to the
    // chain below, and an unknown key does nothing.
    for (const auto& [name, tab] : pages) {
        if (key == QString::fromUtf8(name))
            return openSettings(tab);
    }
    if (key == QStringLiteral("Svatek"))
        openSearch(SearchScope::NameDay);
    else if (key == QStringLiteral("Zaznam"))
        openSearch(SearchScope::Record);
    else if (key == QStringLiteral("Datum"))
        openSearch(SearchScope::Date);
    else if (key == QStringLiteral("Almarin"))
        Toolbar1_ButtonClick(QStringLiteral("Close"));
    else if (key == QStringLiteral("bar"))
        close();
    else if (key == QStringLiteral("Pismoedit"))
        openSettings(FontTab, FontChoice::Diary);
    else if (key == QStringLiteral("Pismoostatni"))
        openSettings(FontTab, FontChoice::Other);
    else if (key == QStringLiteral("Flat"))
        setStyleAndRefit(1);
    else if (key == QStringLiteral("3D"))
        setStyleAndRefit(0);
    else if (key == QStringLiteral("help"))
        Toolbar1_ButtonClick(QStringLiteral("Help"));
    else if (key == QStringLiteral("About")) {
        if (Form7* main = mainWindow())
            main->Inf_Click();
    } else if (key == QStringLiteral("Sysinf")) {
        if (Form7* main = mainWindow())
            main->Sys_Click();
    }
}

void FTool::deleteCurrentRecord()
{
    Form7* main = mainWindow();
    const std::shared_ptr<RecordSet> records = main ? main->recordSet() : nullptr;
    // It returns silently with no main window, no record set, no current record or a failed
    // delete.
    if (!records || !records->hasCurrent() || !records->deleteCurrent())
        return;
    // Without a question; the next record becomes current, the last one past the end.
    records->moveNext();
    // Deleting the last of three records: moveNext reaches the end, so moveLast makes the new last
    // record current.
    if (records->isEof())
        records->moveLast();
}

void FTool::runSettingsFunction()
{
    using toolbarhooks::FontChoice;
    const QString function = keys::ToolBarSettingsButton.read();
    if (function == QStringLiteral("Flat"))
        setStyleAndRefit(m_style == 0 ? 1 : 0);
    else if (function == QStringLiteral("FIco"))
        openSettings(IconsTab);
    else if (function == QStringLiteral("Seto"))
        openSettings(OtherTab);
    else if (function == QStringLiteral("Formatdi"))
        openSettings(DateTimeTab);
    else if (function == QStringLiteral("FPísmo"))
        openSettings(FontTab, FontChoice::Diary);
    else if (function == QStringLiteral("FPísmo2"))
        openSettings(FontTab, FontChoice::Other);
    else if (function == QStringLiteral("FSet"))
        openSettings(CalendarTab);
}

void FTool::openSettings(int tab, toolbarhooks::FontChoice font)
{
    // A set hook takes over entirely, and FSet is then not opened.
    if (toolbarhooks::showSettingsPage) {
        toolbarhooks::showSettingsPage(tab, font);
        return;
    }
    // AsLeft maps to Keep, so the font page keeps its current choice.
    const FSet::FontChoice choice = font == toolbarhooks::FontChoice::Diary   ? FSet::FontChoice::Diary
                                    : font == toolbarhooks::FontChoice::Other ? FSet::FontChoice::Other
                                                                              : FSet::FontChoice::Keep;
    FSet::openModeless(tab, choice);
}

void FTool::openSearch(toolbarhooks::SearchScope scope)
{
    if (toolbarhooks::showSearch) {
        toolbarhooks::showSearch(scope);
        return;
    }
    Form7* main = mainWindow();
    // Without a main window there is nothing to own the modal dialog, so the search is dropped.
    if (!main)
        return;
    // The plain button keeps the scope the dialog shows; a new dialog starts on the date.
    Finddial::Scope chosen = Finddial::Scope::Date;
    if (scope == toolbarhooks::SearchScope::Record)
        chosen = Finddial::Scope::Record;
    else if (scope == toolbarhooks::SearchScope::NameDay)
        chosen = Finddial::Scope::NameDay;
    else if (const Finddial* shown = WindowRegistry::instance().find<Finddial>();
             shown && scope == toolbarhooks::SearchScope::AsLeft)
        chosen = shown->Option2->isChecked()   ? Finddial::Scope::Record
                 : shown->Option3->isChecked() ? Finddial::Scope::NameDay
                                               : Finddial::Scope::Date;
    // Scope Date and an AsLeft with no search dialog open both reach here as the Date default.
    ShowSearchDialogModal(*main, chosen);
}

} // namespace almarin
