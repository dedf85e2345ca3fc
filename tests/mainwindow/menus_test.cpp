// The menu tree: every item under its name, caption, access key and shortcut, in its
// menu; the windows that the menus open.

#include "form7fixture.h"

#include "about/about.h"
#include "about/uvod.h"
#include "mainwindow/fload.h"

#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace almarin::testing {
namespace {

class MenusTest : public Form7Test
{
  protected:
    void SetUp() override { createDiary(); }

    // The captions of a menu's entries in order, "-" for a separator.
    static QStringList entries(const QMenu* menu)
    {
        // Object names, not captions, identify the entries, so a caption change alone does not
        // break this comparison.
        QStringList result;
        for (const QAction* action : menu->actions())
            result << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return result;
    }
};

TEST_F(MenusTest, MenuBarAndPopupMenus)
{
    Form7& w = open();
    QStringList bar;
    // The bar's own entries are compared by caption, access-key marks included.
    for (const QAction* action : w.menuBar()->actions())
        bar << action->text();
    EXPECT_EQ(bar, QStringList({"&Soubor", "&Zobrazit", "&Nastavení", "&Okno", "N&ápověda", "&Orvanel"}));

    const struct
    {
        QMenu* menu;
        QStringList items;
    } menus[] = {
        {w.mnuSoubor, {"mnuNový", "mnuDel", "-", "mnuMěsíc", "mnuRok", "-", "Hledat", "-", "Konec"}},
        {w.mnuMěsíc,
         {"Leden", "Unor", "Brezen", "Duben", "Kveten", "Cerven", "Cervenec", "Srpen", "Zari", "Rijen",
          "Listopad", "Prosinec"}},
        {w.mnuRok, {"Nahoru", "Dolu"}},
        {w.mnuShow,
         {"mnuStatistika", "-", "mnuTab", "-", "Zobtool", "Stř", "mnuDotaz", "-", "mnuWeek", "-",
          "mnuObrazek"}},
        {w.mnuTab, {"mnuTabZ", "mnuTabS"}},
        {w.mnuNastavení,
         {"Cesty", "-", "Písmo", "Tormd", "Kal", "Ostatní", "mnuIkony", "-", "StartMin", "mnuVzdy", "-",
          "Novuz", "Uhu"}},
        {w.mnuOkno, {"Min", "-", "mnuVycentrovat", "mnuDoRohu", "mnuNeptat"}},
        {w.mnuInfo, {"mnuNapoveda", "-", "Inf", "Sys", "-", "mnuUpdate", "-", "mnuOrvanel"}},
        {w.mnuFirma,
         {"mnuCyferon", "-", "mnuVelunka", "mnuLhutomerap", "mnuMerinka", "mnuListara", "mnuSmenar", "-",
          "mnuDalsi", "-", "mnuTelefon", "mnuNotepad", "mnuCalc", "mnuExcel", "mnuWeb"}},
        {w.mnuMenu,
         {"mnuTabulka", "mnuTabulkaS", "-", "mnuPozadi", "mnuSetting", "mnuStavovy", "mnuHodiny", "mnuVzdyN",
          "-", "mnuTistD", "-", "mnuExport", "-", "mnuEnd"}},
        {w.mnuMenu2, {"mnuObrazek2"}},
    };
    for (const auto& m : menus)
        EXPECT_EQ(entries(m.menu), m.items) << m.menu->objectName().toStdString();
    // mnuMenu and mnuMenu2 exist with their entries but are not on the menu bar.
    EXPECT_FALSE(w.menuBar()->actions().contains(w.mnuMenu->menuAction()));
    EXPECT_FALSE(w.menuBar()->actions().contains(w.mnuMenu2->menuAction()));
}

TEST_F(MenusTest, CaptionsAndShortcuts)
{
    Form7& w = open();
    const struct
    {
        QAction* item;
        const char* caption;
        const char* shortcut;
    } items[] = {
        {w.mnuNový, "&Nový záznam", "Ctrl+N"},
        {w.mnuDel, "&Vymazat záznam", "Shift+Del"},
        {w.Leden, "&Leden", "Ctrl+F1"},
        {w.Unor, "Ú&nor", "F2"},
        {w.Brezen, "&Březen", "F3"},
        {w.Duben, "&Duben", "F4"},
        {w.Kveten, "&Květen", "F5"},
        {w.Cerven, "Č&erven", "F6"},
        {w.Cervenec, "Če&rvenec", "F7"},
        {w.Srpen, "&Srpen", "F8"},
        {w.Zari, "&Září", "F9"},
        {w.Rijen, "Ří&jen", "Ctrl+F11"},
        {w.Listopad, "L&istopad", "F11"},
        {w.Prosinec, "&Prosinec", "F12"},
        {w.Nahoru, "&Nahorů", "Shift+F1"},
        {w.Dolu, "&Dolů", "Shift+F2"},
        {w.Hledat, "&Hledat", "Ctrl+F"},
        {w.Konec, "&Konec (Esc)", "Ctrl+F4"},
        {w.mnuStatistika, "&Statistika", "Ctrl+S"},
        {w.mnuTabZ, "&Záznamů", "Ctrl+B"},
        {w.mnuTabS, "&Svátků", ""},
        {w.Zobtool, "Panel n&ástrojů", "Ctrl+L"},
        {w.Stř, "Stavový &řádek", ""},
        {w.mnuDotaz, "&Dotaz před ukončením", ""},
        {w.mnuWeek, "Týdenní &Kalendář", ""},
        {w.mnuObrazek, "Načíst &obrázek", ""},
        {w.Cesty, "C&esty...", "Ctrl+E"},
        {w.Písmo, "&Písmo", "Ctrl+Q"},
        {w.Tormd, "Datum a &Čas", "Ctrl+U"},
        {w.Kal, "&Kalendář", "Ctrl+K"},
        {w.Ostatní, "&Ostatní...", "Ctrl+O"},
        {w.mnuIkony, "&Ikony", "Ctrl+Y"},
        {w.StartMin, "&Startovat minimalizovaný", ""},
        {w.mnuVzdy, "V&ždy Nahoře", "Ctrl+T"},
        {w.Novuz, "&Nový uživatel", ""},
        {w.Uhu, "&Užívat Heslo a Uživatele", "Ctrl+H"},
        {w.Min, "&Minimalizovat", "Ctrl+M"},
        {w.mnuVycentrovat, "&Vycentrovat", ""},
        {w.mnuDoRohu, "Do &Rohu", "Alt+Backspace"},
        {w.mnuNeptat, "&Neptat se na roh", ""},
        {w.mnuNapoveda, "&Nápověda", "F1"},
        {w.Inf, "O &Aplikaci", ""},
        {w.Sys, "&Systémové informace", ""},
        {w.mnuUpdate, "&UpDate", ""},
        {w.mnuOrvanel, "&Online pomoc", "Ctrl+I"},
        {w.mnuTabulka, "&Tabulka", ""},
        {w.mnuTabulkaS, "Tabulka &Svátků", ""},
        {w.mnuPozadi, "&Pozadí", ""},
        {w.mnuSetting, "&Nastavení", ""},
        {w.mnuStavovy, "Stavový &řádek", ""},
        {w.mnuHodiny, "&Hodiny", ""},
        {w.mnuVzdyN, "V&ždy Nahoře", ""},
        {w.mnuTistD, "T&isk deníku", ""},
        {w.mnuExport, "E&xport do Excelu", ""},
        {w.mnuEnd, "&Konec", ""},
        {w.mnuObrazek2, "Načíst &obrázek", ""},
    };
    // An empty shortcut string gives an empty key sequence, so the items listed without one must
    // have no shortcut at all.
    for (const auto& i : items) {
        EXPECT_EQ(i.item->text(), QString::fromUtf8(i.caption)) << i.item->objectName().toStdString();
        EXPECT_EQ(i.item->shortcut(), QKeySequence(QString::fromUtf8(i.shortcut)))
            << i.item->objectName().toStdString();
    }
    // Submenus are checked by title, because they are QMenu objects rather than listed actions.
    EXPECT_EQ(w.mnuMěsíc->title(), QStringLiteral("&Měsíc"));
    EXPECT_EQ(w.mnuRok->title(), QStringLiteral("&Rok"));
    EXPECT_EQ(w.mnuTab->title(), QStringLiteral("&Tabulky"));
    // The design names are the object names, for the windows that look for them.
    EXPECT_EQ(w.findChild<QAction*>(QStringLiteral("Zobtool")), w.Zobtool);
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("txtFields1")), w.txtFields[1]);
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("Calendar1")), w.Calendar1);
}

TEST_F(MenusTest, PathsAndInformationWindowsOpenModal)
{
    setSetting("Path", "DValue", QStringLiteral("False"));
    Form7& w = open();
    // The pointer argument carries only the window type. A zero-delay timer fires inside the
    // dialog's modal loop, finds the shown window in the registry, checks that it is modal and
    // rejects it so the trigger returns.
    const auto closeWhenShown = [](auto* type) {
        using Window = std::remove_pointer_t<decltype(type)>;
        QTimer::singleShot(0, [] {
            Window* shown = WindowRegistry::instance().find<Window>();
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->isModal());
            shown->reject();
        });
    };
    closeWhenShown(static_cast<FLoad*>(nullptr));
    w.Cesty->trigger();
    // Once the trigger returns, the registry no longer finds the window, so a closed window does
    // not stay registered.
    EXPECT_EQ(WindowRegistry::instance().find<FLoad>(), nullptr);
    closeWhenShown(static_cast<Uvod*>(nullptr));
    w.Inf->trigger();
    EXPECT_EQ(WindowRegistry::instance().find<Uvod>(), nullptr);
    closeWhenShown(static_cast<About*>(nullptr));
    w.Sys->trigger();
    EXPECT_EQ(WindowRegistry::instance().find<About>(), nullptr);
}

} // namespace
} // namespace almarin::testing
