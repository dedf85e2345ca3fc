// The main window's menu bar, its two popup menus and the handlers that only toggle a
// check mark or hand over to another command.

#include "mainwindow/form7.h"

#include "about/about.h"
#include "about/uvod.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "app/windowregistry.h"
#include "mainwindow/fload.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace almarin {

namespace {

// Adds a top-level menu to the bar and gives the same object name to the menu and to the action
// that stands for it on the bar, so both can be looked up by that one name.
QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromUtf8(name));
    menu->menuAction()->setObjectName(QString::fromUtf8(name));
    return menu;
}

// Does for a submenu what addMenu does for the bar: the submenu and the action that opens it
// inside the parent menu carry the same object name.
QMenu* addSubMenu(QMenu* parent, const char* name, const QString& caption)
{
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(QString::fromUtf8(name));
    menu->menuAction()->setObjectName(QString::fromUtf8(name));
    return menu;
}

// Appends one item to a menu. The default, empty key sequence leaves the item without a shortcut,
// and checkable defaults to false, so only the calls that pass true (Zobtool, Stř, mnuDotaz,
// StartMin, mnuVzdy, Uhu, mnuNeptat and the popup's mnuStavovy, mnuHodiny, mnuVzdyN) get a check
// mark.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {},
                 bool checkable = false)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromUtf8(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    action->setCheckable(checkable);
    return action;
}

} // namespace

// Builds the six menus of the bar in the order Soubor, Zobrazit, Nastavení, Okno, Nápověda and
// mnuFirma, keeping each item in a member pointer, then builds the popups. connectMenus
// dereferences these pointers, so it may only run after this method.
void Form7::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));

    mnuSoubor = addMenu(bar, "mnuSoubor", QStringLiteral("&Soubor"));
    mnuNový =
        addItem(mnuSoubor, "mnuNový", QStringLiteral("&Nový záznam"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuDel = addItem(mnuSoubor, "mnuDel", QStringLiteral("&Vymazat záznam"),
                     QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    mnuSoubor->addSeparator();
    mnuMěsíc = addSubMenu(mnuSoubor, "mnuMěsíc", QStringLiteral("&Měsíc"));
    // The months take function keys in order: F2 to F9 for February to September, and F11 and F12
    // for November and December. October takes Ctrl+F11. January takes Ctrl+F1 because plain F1 is
    // bound to mnuNapoveda below, and Qt treats two enabled actions with one shortcut as ambiguous
    // and fires neither.
    Leden = addItem(mnuMěsíc, "Leden", QStringLiteral("&Leden"), QKeySequence(Qt::CTRL | Qt::Key_F1));
    Unor = addItem(mnuMěsíc, "Unor", QStringLiteral("Ú&nor"), QKeySequence(Qt::Key_F2));
    Brezen = addItem(mnuMěsíc, "Brezen", QStringLiteral("&Březen"), QKeySequence(Qt::Key_F3));
    Duben = addItem(mnuMěsíc, "Duben", QStringLiteral("&Duben"), QKeySequence(Qt::Key_F4));
    Kveten = addItem(mnuMěsíc, "Kveten", QStringLiteral("&Květen"), QKeySequence(Qt::Key_F5));
    Cerven = addItem(mnuMěsíc, "Cerven", QStringLiteral("Č&erven"), QKeySequence(Qt::Key_F6));
    Cervenec = addItem(mnuMěsíc, "Cervenec", QStringLiteral("Če&rvenec"), QKeySequence(Qt::Key_F7));
    Srpen = addItem(mnuMěsíc, "Srpen", QStringLiteral("&Srpen"), QKeySequence(Qt::Key_F8));
    Zari = addItem(mnuMěsíc, "Zari", QStringLiteral("&Září"), QKeySequence(Qt::Key_F9));
    Rijen = addItem(mnuMěsíc, "Rijen", QStringLiteral("Ří&jen"), QKeySequence(Qt::CTRL | Qt::Key_F11));
    Listopad = addItem(mnuMěsíc, "Listopad", QStringLiteral("L&istopad"), QKeySequence(Qt::Key_F11));
    Prosinec = addItem(mnuMěsíc, "Prosinec", QStringLiteral("&Prosinec"), QKeySequence(Qt::Key_F12));
    mnuRok = addSubMenu(mnuSoubor, "mnuRok", QStringLiteral("&Rok"));
    Nahoru = addItem(mnuRok, "Nahoru", QStringLiteral("&Nahorů"), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    Dolu = addItem(mnuRok, "Dolu", QStringLiteral("&Dolů"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    mnuSoubor->addSeparator();
    Hledat = addItem(mnuSoubor, "Hledat", QStringLiteral("&Hledat"), QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuSoubor->addSeparator();
    Konec = addItem(mnuSoubor, "Konec", QStringLiteral("&Konec (Esc)"), QKeySequence(Qt::CTRL | Qt::Key_F4));

    mnuShow = addMenu(bar, "mnuShow", QStringLiteral("&Zobrazit"));
    mnuStatistika =
        addItem(mnuShow, "mnuStatistika", QStringLiteral("&Statistika"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuShow->addSeparator();
    mnuTab = addSubMenu(mnuShow, "mnuTab", QStringLiteral("&Tabulky"));
    mnuTabZ = addItem(mnuTab, "mnuTabZ", QStringLiteral("&Záznamů"), QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuTabS = addItem(mnuTab, "mnuTabS", QStringLiteral("&Svátků"));
    mnuShow->addSeparator();
    Zobtool = addItem(mnuShow, "Zobtool", QStringLiteral("Panel n&ástrojů"),
                      QKeySequence(Qt::CTRL | Qt::Key_L), true);
    // Stř and the popup's mnuStavovy show one setting; each one's handler copies its mark to the
    // other.
    Stř = addItem(mnuShow, "Stř", QStringLiteral("Stavový &řádek"), {}, true);
    mnuDotaz = addItem(mnuShow, "mnuDotaz", QStringLiteral("&Dotaz před ukončením"), {}, true);
    mnuShow->addSeparator();
    mnuWeek = addItem(mnuShow, "mnuWeek", QStringLiteral("Týdenní &Kalendář"));
    mnuShow->addSeparator();
    mnuObrazek = addItem(mnuShow, "mnuObrazek", QStringLiteral("Načíst &obrázek"));

    mnuNastavení = addMenu(bar, "mnuNastavení", QStringLiteral("&Nastavení"));
    Cesty = addItem(mnuNastavení, "Cesty", QStringLiteral("C&esty..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuNastavení->addSeparator();
    Písmo = addItem(mnuNastavení, "Písmo", QStringLiteral("&Písmo"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    Tormd =
        addItem(mnuNastavení, "Tormd", QStringLiteral("Datum a &Čas"), QKeySequence(Qt::CTRL | Qt::Key_U));
    Kal = addItem(mnuNastavení, "Kal", QStringLiteral("&Kalendář"), QKeySequence(Qt::CTRL | Qt::Key_K));
    Ostatní =
        addItem(mnuNastavení, "Ostatní", QStringLiteral("&Ostatní..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuIkony =
        addItem(mnuNastavení, "mnuIkony", QStringLiteral("&Ikony"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    mnuNastavení->addSeparator();
    // mnuVzdy has a twin, mnuVzdyN, in the popup menu; as with Stř, each handler copies its mark
    // to the other.
    StartMin = addItem(mnuNastavení, "StartMin", QStringLiteral("&Startovat minimalizovaný"), {}, true);
    mnuVzdy = addItem(mnuNastavení, "mnuVzdy", QStringLiteral("V&ždy Nahoře"),
                      QKeySequence(Qt::CTRL | Qt::Key_T), true);
    mnuNastavení->addSeparator();
    Novuz = addItem(mnuNastavení, "Novuz", QStringLiteral("&Nový uživatel"));
    Uhu = addItem(mnuNastavení, "Uhu", QStringLiteral("&Užívat Heslo a Uživatele"),
                  QKeySequence(Qt::CTRL | Qt::Key_H), true);

    mnuOkno = addMenu(bar, "mnuOkno", QStringLiteral("&Okno"));
    Min = addItem(mnuOkno, "Min", QStringLiteral("&Minimalizovat"), QKeySequence(Qt::CTRL | Qt::Key_M));
    mnuOkno->addSeparator();
    mnuVycentrovat = addItem(mnuOkno, "mnuVycentrovat", QStringLiteral("&Vycentrovat"));
    mnuDoRohu =
        addItem(mnuOkno, "mnuDoRohu", QStringLiteral("Do &Rohu"), QKeySequence(Qt::ALT | Qt::Key_Backspace));
    mnuNeptat = addItem(mnuOkno, "mnuNeptat", QStringLiteral("&Neptat se na roh"), {}, true);

    mnuInfo = addMenu(bar, "mnuInfo", QStringLiteral("N&ápověda"));
    mnuNapoveda = addItem(mnuInfo, "mnuNapoveda", QStringLiteral("&Nápověda"), QKeySequence(Qt::Key_F1));
    mnuInfo->addSeparator();
    Inf = addItem(mnuInfo, "Inf", QStringLiteral("O &Aplikaci"));
    Sys = addItem(mnuInfo, "Sys", QStringLiteral("&Systémové informace"));
    mnuInfo->addSeparator();
    mnuUpdate = addItem(mnuInfo, "mnuUpdate", QStringLiteral("&UpDate"));
    mnuInfo->addSeparator();
    mnuOrvanel =
        addItem(mnuInfo, "mnuOrvanel", QStringLiteral("&Online pomoc"), QKeySequence(Qt::CTRL | Qt::Key_I));

    mnuFirma = addMenu(bar, "mnuFirma", QStringLiteral("&Orvanel"));
    mnuCyferon = addItem(mnuFirma, "mnuCyferon", QStringLiteral("&Cyferon"));
    mnuFirma->addSeparator();
    mnuVelunka = addItem(mnuFirma, "mnuVelunka", QStringLiteral("&Velunka"));
    mnuLhutomerap = addItem(mnuFirma, "mnuLhutomerap", QStringLiteral("&Lhutomer"));
    mnuMerinka = addItem(mnuFirma, "mnuMerinka", QStringLiteral("&Merinka"));
    mnuListara = addItem(mnuFirma, "mnuListara", QStringLiteral("L&istara"));
    mnuSmenar = addItem(mnuFirma, "mnuSmenar", QStringLiteral("&Smenar"));
    mnuFirma->addSeparator();
    mnuDalsi = addItem(mnuFirma, "mnuDalsi", QStringLiteral("&Další..."));
    mnuFirma->addSeparator();
    mnuTelefon = addItem(mnuFirma, "mnuTelefon", QStringLiteral("&Telefon"));
    mnuNotepad = addItem(mnuFirma, "mnuNotepad", QStringLiteral("&Notepad"));
    mnuCalc = addItem(mnuFirma, "mnuCalc", QStringLiteral("&Kalkulačka"));
    mnuExcel = addItem(mnuFirma, "mnuExcel", QStringLiteral("E&xcel..."));
    mnuWeb = addItem(mnuFirma, "mnuWeb", QStringLiteral("&Explorer..."));

    // Called from here so that one call to createMenus fills every pointer connectMenus needs, the
    // popup items mnuEnd, mnuStavovy and mnuObrazek2 among them.
    createPopupMenus();
}

void Form7::createPopupMenus()
{
    // The popup menus are not added to the bar; they are parented to the window, which owns and
    // deletes them, and popupFor opens them.
    mnuMenu = new QMenu(QStringLiteral("Menu"), this);
    mnuMenu->setObjectName(QStringLiteral("mnuMenu"));
    mnuTabulka = addItem(mnuMenu, "mnuTabulka", QStringLiteral("&Tabulka"));
    mnuTabulkaS = addItem(mnuMenu, "mnuTabulkaS", QStringLiteral("Tabulka &Svátků"));
    mnuMenu->addSeparator();
    mnuPozadi = addItem(mnuMenu, "mnuPozadi", QStringLiteral("&Pozadí"));
    mnuSetting = addItem(mnuMenu, "mnuSetting", QStringLiteral("&Nastavení"));
    // mnuStavovy and mnuVzdyN mirror the bar's Stř and mnuVzdy; mnuHodiny has no twin and is
    // disabled while the status bar is hidden.
    mnuStavovy = addItem(mnuMenu, "mnuStavovy", QStringLiteral("Stavový &řádek"), {}, true);
    mnuHodiny = addItem(mnuMenu, "mnuHodiny", QStringLiteral("&Hodiny"), {}, true);
    mnuVzdyN = addItem(mnuMenu, "mnuVzdyN", QStringLiteral("V&ždy Nahoře"), {}, true);
    mnuMenu->addSeparator();
    mnuTistD = addItem(mnuMenu, "mnuTistD", QStringLiteral("T&isk deníku"));
    mnuMenu->addSeparator();
    mnuExport = addItem(mnuMenu, "mnuExport", QStringLiteral("E&xport do Excelu"));
    mnuMenu->addSeparator();
    mnuEnd = addItem(mnuMenu, "mnuEnd", QStringLiteral("&Konec"));

    // mnuMenu2 is the popup of the background picture and holds only a second way to load a
    // picture; its handler calls mnuObrazek_Click.
    mnuMenu2 = new QMenu(QStringLiteral("Menu2"), this);
    mnuMenu2->setObjectName(QStringLiteral("mnuMenu2"));
    mnuObrazek2 = addItem(mnuMenu2, "mnuObrazek2", QStringLiteral("Načíst &obrázek"));
}

// Binds each item's triggered signal to its handler through onTrigger, except the twelve months,
// which share MonthItem_Click with a month number. Some items share a handler: Konec and mnuEnd,
// mnuTabZ and mnuTabulka, mnuTabS and mnuTabulkaS. Calling this twice would connect each item
// twice and run its handler twice per click.
void Form7::connectMenus()
{
    // A check mark is the handler's business: the item does not toggle itself.
    const auto onTrigger = [this](QAction* action, void (Form7::*handler)()) {
        // Qt flips a checkable action's mark before it emits triggered; the lambda flips it back,
        // so the handler finds the mark as it was before the click and its own flip is the only
        // one that lasts. For example, with mnuDotaz unchecked, Qt checks it, the lambda unchecks
        // it, and mnuDotaz_Click checks it and stores 1.
        connect(action, &QAction::triggered, this, [this, action, handler] {
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            (this->*handler)();
        });
    };
    onTrigger(mnuNový, &Form7::Command5_Click);
    onTrigger(mnuDel, &Form7::Command6_Click);
    // The array is in calendar order, so index 0 is Leden. The month items are not checkable and
    // are connected directly. Each lambda captures i by value and passes i + 1, giving 1 for Leden
    // and 12 for Prosinec.
    QAction* months[12] = {Leden,    Unor,  Brezen, Duben, Kveten,   Cerven,
                           Cervenec, Srpen, Zari,   Rijen, Listopad, Prosinec};
    for (int i = 0; i < 12; ++i)
        connect(months[i], &QAction::triggered, this, [this, i] { MonthItem_Click(i + 1); });
    onTrigger(Nahoru, &Form7::Nahoru_Click);
    onTrigger(Dolu, &Form7::Dolu_Click);
    onTrigger(Konec, &Form7::Konec_Click);
    onTrigger(mnuEnd, &Form7::Konec_Click);
    onTrigger(mnuStatistika, &Form7::mnuStatistika_Click);
    onTrigger(mnuTabZ, &Form7::Command4_Click);
    onTrigger(mnuTabulka, &Form7::Command4_Click);
    onTrigger(mnuTabS, &Form7::mnuTabS_Click);
    onTrigger(mnuTabulkaS, &Form7::mnuTabS_Click);
    onTrigger(mnuTistD, &Form7::mnuTistD_Click);
    onTrigger(Zobtool, &Form7::Zobtool_Click);
    onTrigger(Stř, &Form7::Stř_Click);
    onTrigger(mnuStavovy, &Form7::mnuStavovy_Click);
    onTrigger(mnuHodiny, &Form7::mnuHodiny_Click);
    onTrigger(mnuDotaz, &Form7::mnuDotaz_Click);
    onTrigger(mnuObrazek, &Form7::mnuObrazek_Click);
    onTrigger(mnuObrazek2, &Form7::mnuObrazek2_Click);
    onTrigger(StartMin, &Form7::StartMin_Click);
    onTrigger(mnuVzdy, &Form7::mnuVzdy_Click);
    onTrigger(mnuVzdyN, &Form7::mnuVzdyN_Click);
    onTrigger(Min, &Form7::Min_Click);
    onTrigger(mnuVycentrovat, &Form7::mnuVycentrovat_Click);
    onTrigger(mnuDoRohu, &Form7::mnuDoRohu_Click);
    onTrigger(mnuNeptat, &Form7::mnuNeptat_Click);
    onTrigger(mnuPozadi, &Form7::mnuPozadi_Click);
    onTrigger(mnuOrvanel, &Form7::mnuOrvanel_Click);
    onTrigger(mnuUpdate, &Form7::mnuUpdate_Click);
    onTrigger(Cesty, &Form7::Cesty_Click);
    onTrigger(Inf, &Form7::Inf_Click);
    onTrigger(Sys, &Form7::Sys_Click);
    onTrigger(Uhu, &Form7::Uhu_Click);
    onTrigger(Novuz, &Form7::Novuz_Click);
    onTrigger(Kal, &Form7::Kal_Click);
    onTrigger(mnuSetting, &Form7::mnuSetting_Click);
    onTrigger(mnuIkony, &Form7::mnuIkony_Click);
    onTrigger(Ostatní, &Form7::Ostatní_Click);
    onTrigger(Tormd, &Form7::Tormd_Click);
    onTrigger(Písmo, &Form7::Písmo_Click);
    connectLaunchMenus();
}

// Reached through onTrigger, so the mark still shows its state from before the click. The flip
// here makes the new state, which is kept in askBeforeExit as 1 or 0 and stored as the text 1 or
// 0.
void Form7::mnuDotaz_Click()
{
    mnuDotaz->setChecked(!mnuDotaz->isChecked());
    askBeforeExit = mnuDotaz->isChecked() ? 1 : 0;
    keys::AskBeforeExit.write(askBeforeExit == 1 ? QStringLiteral("1") : QStringLiteral("0"));
}

namespace {

// Shows a window of the program modal and unloads it afterwards, so that the next use
// loads it afresh with the settings of that moment.
template <class Window> void showModal()
{
    // get<Window>() hands back a reference to the window held by the registry; unload runs only
    // after exec has returned.
    auto& registry = WindowRegistry::instance();
    registry.get<Window>().exec();
    registry.unload<Window>();
}

} // namespace

// Cesty, Inf and Sys each show one window modally through showModal.
void Form7::Cesty_Click()
{
    showModal<FLoad>();
}

void Form7::Inf_Click()
{
    // Inf, captioned O Aplikaci, shows Uvod; the About window goes with Sys.
    showModal<Uvod>();
}

void Form7::Sys_Click()
{
    showModal<About>();
}

void Form7::Konec_Click()
{
    // close() sends the window a close event rather than ending the program outright, so whatever
    // the window does on closing runs for Konec and mnuEnd alike.
    close();
}

} // namespace almarin
