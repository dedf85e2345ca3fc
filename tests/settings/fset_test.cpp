// The settings dialog as a whole and its "Kalendář" tab: loading, Použít, OK, Storno,
// Výchozí and the openers.

#include "settingsfixture.h"

#include "mainwindow/statusbar.h"
#include "platform/monthcalendar.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace almarin::testing {
namespace {

using FSetTest = SettingsTest;

// An empty store fills every Kalendář control with its default. Apply starts disabled, the caption
// names the first tab, and loading writes no key.
TEST_F(FSetTest, AnEmptyStoreShowsTheDefaultsWithNothingToApply)
{
    FSet& d = dialog();
    EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("Pondělí"));
    EXPECT_EQ(d.Combo2->currentText(), QStringLiteral("Střední"));
    EXPECT_EQ(d.Combo3->currentText(), QStringLiteral("Plochý"));
    EXPECT_EQ(d.Combo4->currentText(), QStringLiteral("Dlouhý"));
    EXPECT_TRUE(d.Check1->isChecked());
    EXPECT_TRUE(d.Check2->isChecked());
    EXPECT_EQ(d.backColourValue(), -2147483633);
    EXPECT_FALSE(d.Command3->isEnabled());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Almarin  -  Nastavení Kalendář"));
    EXPECT_TRUE(changes.empty()); // loading writes nothing
}

// The loop walks the tabs from the last down to the first, so every setCurrentIndex is a real
// change, including the final one back to tab 0. Starting at 0 would leave the dialog's first tab
// unchanged and fire no switch. Each step checks the tab's label, the caption built from it, and
// the matching frame's title.
TEST_F(FSetTest, TheCaptionFollowsTheTab)
{
    FSet& d = dialog();
    const char* const tabs[] = {"Kalendář", "Ikony", "Ostatní", "Tl. Nastavení", "Datum a Čas", "Písmo"};
    const QGroupBox* frames[] = {d.Frame1, d.Frame2, d.Frame3, d.Frame4, d.Frame5, d.Frame6};
    const char* const frameCaptions[] = {"Volby Kalendáře", "Ikony",  "Ostatní Funkce",
                                         "Moje Funkce",     "Formát", "Písmo"};
    ASSERT_EQ(d.SSTab1->count(), 6);
    for (int tab = 5; tab >= 0; --tab) {
        d.SSTab1->setCurrentIndex(tab);
        EXPECT_EQ(d.SSTab1->tabText(tab), QString::fromUtf8(tabs[tab]));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Almarin  -  Nastavení ") + QString::fromUtf8(tabs[tab]));
        EXPECT_EQ(frames[tab]->title(), QString::fromUtf8(frameCaptions[tab]));
    }
}

// combo is a 1-based index into the four Kalendář boxes, so the case table can name the box
// directly.
struct CodeCase
{
    const char* key;
    const char* stored;
    int combo; // 1..4
    const char* shown;
};

// The first-day codes count from Sunday: 1 gives "Neděle", 2 "Pondělí", 4 "Středa" and 7 "Sobota".
// A month-name code of 1 or 2 both show "Dlouhý". Each key is written raw under "Kalendář" and
// deleted again afterwards, so every case loads with only its own value in the store.
TEST_F(FSetTest, StoredCodesShowTheirEntries)
{
    const CodeCase cases[] = {
        {"PrvníDen", "1", 1, "Neděle"},        {"PrvníDen", "2", 1, "Pondělí"},
        {"PrvníDen", "7", 1, "Sobota"},        {"PrvníDen", "4", 1, "Středa"},
        {"FormátDne", "0", 2, "Krátký"},       {"FormátDne", "2", 2, "Dlouhý"},
        {"TypKalendáře", "1", 3, "Vystouplí"}, {"TypKalendáře", "2", 3, "Vmáčknutý"},
        {"FormátMěsíce", "0", 4, "Krátký"},    {"FormátMěsíce", "1", 4, "Dlouhý"},
        {"FormátMěsíce", "2", 4, "Dlouhý"},
    };
    for (const CodeCase& c : cases) {
        SaveSetting(kAppName, QStringLiteral("Kalendář"), QString::fromUtf8(c.key),
                    QString::fromUtf8(c.stored));
        FSet& d = dialog();
        const QComboBox* boxes[] = {d.Combo1, d.Combo2, d.Combo3, d.Combo4};
        EXPECT_EQ(boxes[c.combo - 1]->currentText(), QString::fromUtf8(c.shown)) << c.key << "=" << c.stored;
        registry().unload<FSet>();
        DeleteSetting(kAppName, QStringLiteral("Kalendář"), QString::fromUtf8(c.key));
    }
}

// Every bad value is stored at once, and each control falls back to its own default without
// affecting the others. Out-of-set icon numbers are clamped instead: 0 becomes 1 and 99 becomes
// the maximum. The other font's size 5000 gives 8, and its colour that does not fit gives the
// button-text default.
TEST_F(FSetTest, ValuesThatDoNotConvertShowEachControlsDefault)
{
    struct Bad
    {
        const SettingKey& key;
        const char* text;
    };
    const Bad bad[] = {
        {keys::FirstDayOfWeek, "0"},
        {keys::DayNameLength, "maybe"},
        {keys::CellEffect, "3"},
        {keys::MonthNameLength, "abc"},
        {keys::ShowDayNames, "maybe"},
        {keys::ShowTitle, "yes"},
        {keys::BackColor, "&H80000040"},
        {keys::ShowClock, "maybe"},
        {keys::ShowDateInTitle, ""},
        {keys::MainIcon, "abc"},
        {keys::DiaryImage, "0"},
        {keys::SettingsIcon, "99"},
        {keys::ToolBarSettingsButton, "Nic"},
        {keys::DiarySize, "abc"},
        {keys::DiaryFont, ""},
        {keys::DiaryBold, "maybe"},
        {keys::DiaryTextColour, "abc"},
        {keys::OtherSize, "5000"},
        {keys::OtherTextColour, "99999999999"},
    };
    for (const Bad& b : bad)
        set(b.key, QString::fromUtf8(b.text));
    clearChanges();

    FSet& d = dialog();
    EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("Pondělí"));
    EXPECT_EQ(d.Combo2->currentText(), QStringLiteral("Střední"));
    EXPECT_EQ(d.Combo3->currentText(), QStringLiteral("Plochý"));
    EXPECT_EQ(d.Combo4->currentText(), QStringLiteral("Dlouhý"));
    EXPECT_TRUE(d.Check1->isChecked());
    EXPECT_TRUE(d.Check2->isChecked());
    EXPECT_EQ(d.backColourValue(), platform::kButtonFace);
    EXPECT_TRUE(d.Check5->isChecked());
    EXPECT_TRUE(d.Check3->isChecked());
    EXPECT_EQ(d.HScroll1->value(), 8);
    EXPECT_EQ(d.HScroll2->value(), 1);                     // clamped to the set
    EXPECT_EQ(d.HScroll3->value(), d.HScroll3->maximum()); // clamped to the set
    EXPECT_TRUE(d.Option1->isChecked());
    EXPECT_EQ(d.toolbarButtonCode(), QStringLiteral("FSet"));
    const FontValues diary = d.sampleFont();
    EXPECT_EQ(diary.name, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(diary.size, 8);
    EXPECT_FALSE(diary.bold);
    EXPECT_EQ(diary.colour, platform::kButtonText);
    d.Option9->click();
    EXPECT_EQ(d.sampleFont().size, 8);
    EXPECT_EQ(d.sampleFont().colour, platform::kButtonText);
    EXPECT_TRUE(changes.empty()); // nothing is written until OK
}

TEST_F(FSetTest, ApplyChangesTheMainWindowsCalendarAndStoresNothing)
{
    Form7& main = mainWindow();
    FSet& d = dialog();
    const bool mainAlertBox = main.Check2->isChecked();
    d.Combo1->setCurrentIndex(6); // Neděle
    d.Combo2->setCurrentIndex(2);
    d.Combo3->setCurrentIndex(1);
    d.Combo4->setCurrentIndex(0);
    d.Check1->setChecked(false);
    d.Check2->setChecked(false); // the dialog's box, not the main window's alert box
    d.takeSystemColour(platform::kWindowBackground);
    clearChanges();

    d.Command3->setEnabled(true);
    d.Command3->click();

    EXPECT_EQ(main.Calendar1->firstDay(), 1);
    EXPECT_EQ(main.Calendar1->dayLength(), 2);
    EXPECT_EQ(main.Calendar1->gridCellEffect(), 1);
    EXPECT_EQ(main.Calendar1->monthLength(), 0);
    EXPECT_FALSE(main.Calendar1->showDays());
    EXPECT_FALSE(main.Calendar1->showTitle());
    const QColor window = platform::colourFromValue(platform::kWindowBackground);
    EXPECT_EQ(main.Calendar1->backColor(), window);
    EXPECT_EQ(main.Frame1->palette().color(QPalette::Window), window);
    EXPECT_EQ(main.Frame2->palette().color(QPalette::Window), window);
    EXPECT_EQ(main.Check2->palette().color(QPalette::Window), window);
    EXPECT_EQ(main.Check2->isChecked(), mainAlertBox);
    EXPECT_FALSE(d.Command3->isEnabled());
    EXPECT_TRUE(savedKeys().empty());
    EXPECT_EQ(stored(keys::FirstDayOfWeek), QStringLiteral("<none>"));
}

// The ticked box restores the stored state and disables Apply again. Apply then turns on after
// activated is emitted for the day-format box.
TEST_F(FSetTest, TickingABoxOffAndOnAgainLeavesApplyDisabled)
{
    FSet& d = dialog();
    d.Check1->setChecked(false);
    EXPECT_TRUE(d.Command3->isEnabled());
    d.Check1->setChecked(true);
    EXPECT_FALSE(d.Command3->isEnabled());
    d.Combo2->setCurrentIndex(0);
    emit d.Combo2->activated(0);
    EXPECT_TRUE(d.Command3->isEnabled());
}

// OK saves every group in a fixed order: calendar, icons, other flags, toolbar code, date and
// clock formats, then the diary font. Flags mix forms: ShowDays "0" but StartMin "False". The text
// colour is stored both under "Kalendář" and under "Color/EditText". Unloading happens after the
// click handler returns, so settle() must run before the registry is checked.
TEST_F(FSetTest, OkStoresEveryGroupInOrderInTheReadersForms)
{
    mainWindow();
    FSet& d = dialog();
    d.Combo1->setCurrentIndex(6);
    d.Check1->setChecked(false);
    d.takeSystemColour(platform::kWindowBackground);
    clearChanges();

    d.Command2->click();

    const std::vector<QString> expected = {
        "PrvníDen",  "FormátDne", "TypKalendáře", "FormátMěsíce", "ShowDays",   "ShowTitle",
        "BackColor", "Almarin",   "Deník",        "Setting",      "ShowTimeT",  "ShowDateT",
        "ShowUvodT", "StartMin",  "NastavFce",    "Datum",        "StatusTime", "Bold",
        "Italic",    "Podtržené", "Font",         "EditText",     "Size"};
    EXPECT_EQ(savedKeys(), expected);
    EXPECT_TRUE(deletedKeys().empty());
    EXPECT_EQ(stored(keys::FirstDayOfWeek), QStringLiteral("1"));
    EXPECT_EQ(stored(keys::ShowDayNames), QStringLiteral("0"));
    EXPECT_EQ(stored(keys::ShowTitle), QStringLiteral("1"));
    EXPECT_EQ(stored(keys::BackColor), QStringLiteral("-2147483643"));
    EXPECT_EQ(stored(keys::ShowClock), QStringLiteral("1"));
    EXPECT_EQ(stored(keys::StartMinimized), QStringLiteral("False"));
    EXPECT_EQ(stored(keys::DiaryBold), QStringLiteral("False"));
    EXPECT_EQ(stored(keys::DiaryTextColour), QStringLiteral("-2147483630"));
    EXPECT_EQ(stored(keys::DiarySize), QStringLiteral("8"));
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Color"), QStringLiteral("EditText")),
              QStringLiteral("-2147483630"));
    settle();
    EXPECT_EQ(registry().find<FSet>(), nullptr); // unloaded after its handler
}

// Refusing "ShowTitle" stops OK at that key. No later key is written, and one critical message
// names the failing key. The modeless dialog stays registered and visible, so the user can try
// again.
TEST_F(FSetTest, AFailedStoreIsReportedAndTheDialogStaysOpen)
{
    mainWindow();
    FSet::openModeless(FSet::CalendarTab);
    FSet* d = registry().find<FSet>();
    ASSERT_NE(d, nullptr);
    refusedKeys.insert(QStringLiteral("Kalendář/ShowTitle"));
    clearChanges();

    d->Command2->click();
    settle();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("Vyskytla se chyba.")));
    EXPECT_TRUE(messages()[0].text.contains(QStringLiteral("ShowTitle")));
    EXPECT_EQ(messages()[0].icon, platform::MessageIcon::Critical);
    ASSERT_EQ(registry().find<FSet>(), d);
    EXPECT_TRUE(d->isVisible());
    const std::vector<QString> expected = {"PrvníDen",     "FormátDne", "TypKalendáře",
                                           "FormátMěsíce", "ShowDays",  "ShowTitle"};
    EXPECT_EQ(savedKeys(), expected); // nothing after the failure
}

// Storno reloads the stored values and reapplies them to the main window, undoing what Apply
// showed. The first day goes back from 1 to the stored 4 and the title back to hidden. The
// dialog's own box shows "Středa" again, and the dialog then unloads.
TEST_F(FSetTest, StornoPutsTheStoredLookBackAfterApply)
{
    set(keys::FirstDayOfWeek, QStringLiteral("4"));
    set(keys::ShowTitle, QStringLiteral("0"));
    Form7& main = mainWindow();
    FSet& d = dialog();
    d.Combo1->setCurrentIndex(6);
    d.Check2->setChecked(true);
    d.Command3->click();
    ASSERT_EQ(main.Calendar1->firstDay(), 1);
    ASSERT_TRUE(main.Calendar1->showTitle());

    d.Command1->click();

    EXPECT_EQ(main.Calendar1->firstDay(), 4);
    EXPECT_FALSE(main.Calendar1->showTitle());
    EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("Středa"));
    EXPECT_EQ(stored(keys::FirstDayOfWeek), QStringLiteral("4"));
    settle();
    EXPECT_EQ(registry().find<FSet>(), nullptr);
}

// The dialog is first loaded hidden, as at start-up, and keeps the clock format of that moment.
// Clicking status panel 4 stores "h.mm", and Storno of the first opening writes the start-up
// "h.mm.ss" back. whenModal runs its callback once the dialog's exec() is showing.
TEST_F(FSetTest, StornoOfTheFirstOpeningRestoresTheClockFormatOfStartUp)
{
    Form7& main = mainWindow();
    dialog(); // loaded hidden during start-up
    main.StatusBar1_PanelClick(4);
    ASSERT_EQ(stored(keys::StatusTime), QStringLiteral("h.mm"));

    whenModal([] { registry().find<FSet>()->Command1->click(); });
    main.Kal->trigger();

    EXPECT_EQ(stored(keys::StatusTime), QStringLiteral("h.mm.ss"));
    EXPECT_EQ(registry().find<FSet>(), nullptr);
}

// Menu changes made after the hidden start-up load still reach the first opening: the dialog shows
// StartMin ticked and the clock unticked. OK then stores those values and keeps the clock menu
// item unchecked.
TEST_F(FSetTest, TheFirstOpeningShowsWhatTheMenusChangedSinceStartUp)
{
    Form7& main = mainWindow();
    dialog(); // loaded hidden during start-up
    main.StartMin->trigger();
    main.mnuHodiny->trigger();
    ASSERT_TRUE(main.StartMin->isChecked());
    ASSERT_EQ(stored(keys::ShowClock), QStringLiteral("0"));

    bool shownStartMin = false;
    bool shownClock = true;
    whenModal([&] {
        FSet* d = registry().find<FSet>();
        shownStartMin = d->Check7->isChecked();
        shownClock = d->Check5->isChecked();
        d->Command2->click();
    });
    main.Ostatní->trigger();

    EXPECT_TRUE(shownStartMin);
    EXPECT_FALSE(shownClock);
    EXPECT_EQ(stored(keys::StartMinimized), QStringLiteral("True"));
    EXPECT_EQ(stored(keys::ShowClock), QStringLiteral("0"));
    EXPECT_FALSE(main.mnuHodiny->isChecked());
}

// Holds the 29 keys the dialog owns. Entry i pairs with entry i of the values in storeNonDefaults,
// so both lists must keep the same order and length.
const SettingKey* const kOwnedKeys[] = {&keys::FirstDayOfWeek, &keys::DayNameLength,
                                        &keys::CellEffect,     &keys::MonthNameLength,
                                        &keys::ShowDayNames,   &keys::ShowTitle,
                                        &keys::BackColor,      &keys::MainIcon,
                                        &keys::DiaryImage,     &keys::SettingsIcon,
                                        &keys::ShowClock,      &keys::ShowDateInTitle,
                                        &keys::ShowSplash,     &keys::ToolBarSettingsButton,
                                        &keys::DateFormat,     &keys::StatusTime,
                                        &keys::StartMinimized, &keys::DiaryBold,
                                        &keys::DiaryItalic,    &keys::DiaryUnderline,
                                        &keys::DiaryFont,      &keys::DiaryTextColour,
                                        &keys::DiarySize,      &keys::OtherBold,
                                        &keys::OtherItalic,    &keys::OtherUnderline,
                                        &keys::OtherFont,      &keys::OtherTextColour,
                                        &keys::OtherSize};

// Writes a value different from the default into every owned key, in kOwnedKeys order, stopping at
// the first write the store refuses.
void storeNonDefaults()
{
    const char* const values[] = {"1",     "0",     "2",
                                  "0",     "0",     "0",
                                  "255",   "3",     "4",
                                  "5",     "0",     "0",
                                  "0",     "Flat",  "d.mm.yyyy",
                                  "h.mm",  "False", "True",
                                  "True",  "True",  "Times New Roman",
                                  "255",   "14",    "True",
                                  "True",  "True",  "Comic Sans MS",
                                  "65280", "12"};
    for (size_t i = 0; i < std::size(kOwnedKeys); ++i)
        ASSERT_TRUE(kOwnedKeys[i]->write(QString::fromUtf8(values[i])));
}

// Výchozí (Command6) shows the defaults at once and enables Apply, but it neither writes nor
// touches the main window. OK then deletes all 29 keys, in this order, before saving anything.
// After that it saves the groups it always saves, the diary font among them, so FirstDayOfWeek
// comes back as the default "2". The other font's keys are not saved again and stay deleted.
TEST_F(FSetTest, DefaultsAreShownAtOnceAndDeletedOnlyByOkInTheirOrder)
{
    storeNonDefaults();
    Form7& main = mainWindow();
    FSet& d = dialog();
    ASSERT_EQ(main.Calendar1->firstDay(), 1);
    clearChanges();

    d.Command6->click();

    EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("Pondělí"));
    EXPECT_EQ(d.Combo3->currentText(), QStringLiteral("Plochý"));
    EXPECT_TRUE(d.Check1->isChecked());
    EXPECT_EQ(d.HScroll1->value(), 8);
    EXPECT_TRUE(d.Option1->isChecked());
    EXPECT_EQ(d.Combo5->currentText(), QStringLiteral("d.m.yy"));
    EXPECT_EQ(d.sampleFont().name, QStringLiteral("MS Sans Serif"));
    EXPECT_TRUE(d.Command3->isEnabled());
    EXPECT_TRUE(changes.empty());             // the store is untouched
    EXPECT_EQ(main.Calendar1->firstDay(), 1); // and so is the main window

    d.Command2->click();

    const std::vector<QString> deleted = {
        "PrvníDen",  "FormátDne",  "TypKalendáře", "FormátMěsíce", "ShowDays",  "ShowTitle",
        "BackColor", "Almarin",    "Deník",        "Setting",      "ShowTimeT", "ShowDateT",
        "ShowUvodT", "NastavFce",  "Datum",        "StatusTime",   "StartMin",  "Bold",
        "Italic",    "Podtržené",  "Font",         "EditText",     "Size",      "Bold2",
        "Kurziva2",  "Podtržené2", "Font2",        "Text",         "Size2"};
    EXPECT_EQ(deletedKeys(), deleted);
    ASSERT_FALSE(changes.empty());
    EXPECT_TRUE(changes.front().deleted && !changes.back().deleted); // the deletes come first
    // The end state is that of deleting and then pressing OK: the other font's keys stay deleted.
    EXPECT_EQ(stored(keys::FirstDayOfWeek), QStringLiteral("2"));
    EXPECT_EQ(stored(keys::DiaryFont), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(stored(keys::OtherFont), QStringLiteral("<none>"));
    EXPECT_EQ(stored(keys::OtherSize), QStringLiteral("<none>"));
    EXPECT_EQ(main.Calendar1->firstDay(), 2);
}

// Storno after Výchozí deletes nothing, so every stored value survives. The only write is
// "StatusTime", the clock format restored as in the start-up case above.
TEST_F(FSetTest, StornoAfterDefaultsKeepsEveryStoredValue)
{
    storeNonDefaults();
    mainWindow();
    FSet& d = dialog();
    clearChanges();
    d.Command6->click();
    d.Command1->click();
    EXPECT_TRUE(deletedKeys().empty());
    EXPECT_EQ(savedKeys(), std::vector<QString>{"StatusTime"});
    EXPECT_EQ(stored(keys::FirstDayOfWeek), QStringLiteral("1"));
    EXPECT_EQ(stored(keys::OtherFont), QStringLiteral("Comic Sans MS"));
}

// With 3 February 2026 selected, typing "d.mm.yyyy" and applying rebuilds the frame's caption for
// that date as "3.02.2026".
TEST_F(FSetTest, TheFrameCaptionIsMadeForTheSelectedDate)
{
    Form7& main = mainWindow();
    const QDate selected(2026, 2, 3);
    main.setSelectedDate(selected);
    main.FindRecordForSelectedDate();
    FSet& d = dialog();
    d.Combo5->lineEdit()->clear();
    QTest::keyClicks(d.Combo5->lineEdit(), QStringLiteral("d.mm.yyyy"));
    ASSERT_TRUE(d.Command3->isEnabled());
    d.Command3->click();
    EXPECT_EQ(main.Frame1->title(), QStringLiteral("Záznam pro den: 3.02.2026 Nenalezen."));
}

// item points at the menu action of Form7, so one table can trigger each opener.
struct Opener
{
    QAction* Form7::*item;
    int tab;
    const char* caption;
};

// Each menu item opens the dialog modally on its own tab. The whenModal callback records the tab,
// modality and caption while exec() runs, then rejects. The dialog must be unloaded once exec()
// returns, so each iteration starts fresh.
TEST_F(FSetTest, TheSettingsItemsOpenTheDialogModalOnTheirTab)
{
    Form7& main = mainWindow();
    const Opener openers[] = {{&Form7::Kal, 0, "Kalendář"},      {&Form7::mnuSetting, 0, "Kalendář"},
                              {&Form7::mnuIkony, 1, "Ikony"},    {&Form7::Ostatní, 2, "Ostatní"},
                              {&Form7::Tormd, 4, "Datum a Čas"}, {&Form7::Písmo, 5, "Písmo"}};
    for (const Opener& opener : openers) {
        int shownTab = -1;
        bool modal = false;
        QString caption;
        whenModal([&] {
            FSet* d = registry().find<FSet>();
            shownTab = d->SSTab1->currentIndex();
            modal = d->isModal() && d->isVisible();
            caption = d->windowTitle();
            d->reject();
        });
        (main.*opener.item)->trigger();
        EXPECT_EQ(shownTab, opener.tab);
        EXPECT_TRUE(modal);
        EXPECT_EQ(caption, QStringLiteral("Almarin  -  Nastavení ") + QString::fromUtf8(opener.caption));
        EXPECT_EQ(registry().find<FSet>(), nullptr); // unloaded after exec()
    }
}

// The toolbar's opener shows the dialog without a modal loop. A second modeless opening, and even
// a modal one while the dialog is already shown, only switches the tab and caption on the same
// instance. The unticked Check6 survives both switches, and Storno plus settle() unloads the
// dialog.
TEST_F(FSetTest, TheToolbarsOpenerIsModelessAndASecondOpeningSwitchesTheTab)
{
    mainWindow();
    FSet::openModeless(FSet::DateTimeTab);
    FSet* d = registry().find<FSet>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(d->SSTab1->currentIndex(), 4);
    d->Check6->setChecked(false); // an edit that a second opening keeps

    FSet::openModeless(FSet::FontTab);
    EXPECT_EQ(registry().find<FSet>(), d);
    EXPECT_EQ(d->SSTab1->currentIndex(), 5);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Almarin  -  Nastavení Písmo"));
    FSet::openModal(FSet::IconsTab); // already shown: only switched
    EXPECT_EQ(d->SSTab1->currentIndex(), 1);
    EXPECT_FALSE(d->Check6->isChecked());

    d->Command1->click();
    settle();
    EXPECT_EQ(registry().find<FSet>(), nullptr);
}

} // namespace
} // namespace almarin::testing
