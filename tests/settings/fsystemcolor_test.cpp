// The two colour menus and the system-colour window.

#include "settingsfixture.h"

#include "settings/fsystemcolor.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace almarin::testing {
namespace {

using ColourTest = SettingsTest;

// Chooses "&Systémová Paleta" from a menu, clicks the swatch of this name (none: no click)
// and then OK or Storno in the system-colour window.
void chooseSystemColour(QAction* item, const char* swatchName, bool ok)
{
    // whenModal queues this step, so it runs inside the modal loop that item->trigger() starts
    // below. The window is looked up in the registry because nothing here holds a pointer to it.
    whenModal([swatchName, ok] {
        FSystemColor* window = WindowRegistry::instance().find<FSystemColor>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Barva - Systém"));
        // A null swatch name skips the click, so OK then returns whatever colour the preview held
        // when the window opened.
        if (swatchName) {
            QLabel* swatch = window->findChild<QLabel*>(QString::fromUtf8(swatchName));
            ASSERT_NE(swatch, nullptr);
            QTest::mouseClick(swatch, Qt::LeftButton);
        }
        (ok ? window->Command1 : window->Command2)->click();
    });
    // trigger() returns only after the queued step has pressed OK or Storno, so the check below
    // sees the finished state.
    item->trigger();
    // Both OK and Storno must unload the window from the registry, not merely hide it.
    EXPECT_EQ(WindowRegistry::instance().find<FSystemColor>(), nullptr);
}

// One row per settings tab: whether a chosen system colour lands in the background value, in the
// font-colour value, or in neither.
struct TabCase
{
    int tab;
    bool takesBackground;
    bool takesFontColour;
};

TEST_F(ColourTest, TheSystemColourGoesWhereTheCurrentTabSays)
{
    // Only the calendar tab takes the background and only the font tab takes the font colour; the
    // icons and date-time tabs drop the choice.
    const TabCase cases[] = {{FSet::CalendarTab, true, false},
                             {FSet::FontTab, false, true},
                             {FSet::IconsTab, false, false},
                             {FSet::DateTimeTab, false, false}};
    for (const TabCase& c : cases) {
        // Each pass gets a fresh dialog because the unload at the end of the loop discards the
        // previous one, so an earlier choice cannot leak into the next case.
        FSet& d = dialog();
        d.SSTab1->setCurrentIndex(c.tab);
        chooseSystemColour(d.mnuSys, "Label9", true); // "Vybraný Pozadí": highlight
        const qint32 highlight = platform::systemColourValue(0x0D);
        // Comparing by equality lets one expected colour check both targets, and streaming c.tab
        // names the failing row.
        EXPECT_EQ(d.backColourValue() == highlight, c.takesBackground) << c.tab;
        EXPECT_EQ(d.fontColourValue() == highlight, c.takesFontColour) << c.tab;
        if (c.takesFontColour) {
            // On the font tab the Label6 sample must also be repainted in the colour decoded from
            // the stored value.
            EXPECT_EQ(d.Label6->palette().color(QPalette::WindowText), platform::colourFromValue(highlight));
        }
        registry().unload<FSet>();
    }
}

TEST_F(ColourTest, SwatchesShowTheirNamesAndAClickPreviewsTheColour)
{
    // get loads the window without running it modally, so its swatches can be clicked directly.
    FSystemColor& window = registry().get<FSystemColor>();
    EXPECT_TRUE(window.Label18->text().isEmpty());
    EXPECT_EQ(window.chosenColour(), platform::kButtonFace);
    const std::pair<QLabel*, const char*> names[] = {{window.Label1, "Menu Bar"},
                                                     {window.Label6, "Text prostorových objektů"},
                                                     {window.Label11, "Neaktivní záhlavý Text"},
                                                     {window.Label12, "Aktívní záhlavý"},
                                                     {window.Label17, "Pozadí Oken"}};
    for (const auto& [label, name] : names)
        EXPECT_EQ(label->text(), QString::fromUtf8(name));
    // One click on Label3 names it in Label18, copies its colour into the Label16 preview and
    // makes chosenColour follow.
    QTest::mouseClick(window.Label3, Qt::LeftButton);
    EXPECT_EQ(window.Label18->text(), QStringLiteral("Popisky"));
    EXPECT_EQ(window.chosenColour(), platform::systemColourValue(0x18));
    EXPECT_EQ(window.Label16->palette().color(QPalette::Window),
              window.Label3->palette().color(QPalette::Window));
}

TEST_F(ColourTest, OkWithoutASwatchTakesThePreviewsStartingColour)
{
    FSet& d = dialog();
    // The dialog is first set to kWindowText, so the result below proves that OK returns the
    // window's starting preview (kButtonFace), not the dialog's own colour.
    d.takeSystemColour(platform::kWindowText);
    chooseSystemColour(d.mnuSys, nullptr, true);
    EXPECT_EQ(d.backColourValue(), platform::kButtonFace);
}

TEST_F(ColourTest, StornoInTheSystemColourWindowChangesNothing)
{
    FSet& d = dialog();
    d.SSTab1->setCurrentIndex(FSet::FontTab);
    // Label17 is clicked, but Storno discards it, so the font colour keeps the kButtonText it
    // started with.
    chooseSystemColour(d.mnuSys2, "Label17", false);
    EXPECT_EQ(d.fontColourValue(), platform::kButtonText);
}

TEST_F(ColourTest, TheWindowBackgroundIsStoredAsItsSystemColourNumber)
{
    // The main window is loaded first because the dialog finds it through the registry.
    mainWindow();
    FSet& d = dialog();
    chooseSystemColour(d.mnuSys, "Label17", true);
    // Command2 writes the settings; BackColor is expected as the number shown, not as a plain RGB
    // value.
    d.Command2->click();
    EXPECT_EQ(stored(keys::BackColor), QStringLiteral("-2147483643"));
}

TEST_F(ColourTest, ThePaletteSetsAPlainColourAndItsCancelChangesNothing)
{
    FSet& d = dialog();
    chooseSystemColour(d.mnuSys, "Label17", true);
    // A nullopt answer scripts a cancelled palette dialog, so the system colour from the window
    // must survive.
    platform.dialogs().colourAnswers.push_back(std::nullopt);
    d.mnubarvy->trigger();
    EXPECT_EQ(d.backColourValue(), platform::kWindowBackground); // the system colour stays

    platform.dialogs().colourAnswers.push_back(QColor(255, 0, 0));
    d.mnubarvy->trigger();
    EXPECT_EQ(d.backColourValue(), 255);
    // The palette dialog must open on the current colour, decoded from the system-colour value.
    EXPECT_EQ(platform.dialogs().colours.back(), platform::colourFromValue(platform::kWindowBackground));

    platform.dialogs().colourAnswers.push_back(QColor(0, 0, 255));
    d.mnuBarvy2->trigger();
    // Blue comes back as 0x00FF0000, while red came back as 255: the plain value keeps red in the
    // low byte and blue in the third.
    EXPECT_EQ(d.fontColourValue(), 0x00FF0000);
    EXPECT_EQ(d.Label6->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(ColourTest, ClosingEitherMenuEnablesApplyWhateverWasChosen)
{
    FSet& d = dialog();
    ASSERT_FALSE(d.Command3->isEnabled());
    d.show();
    // Command4 pops up mnuMenu3; closing that menu without choosing anything must still enable
    // Command3.
    d.Command4->click();
    ASSERT_TRUE(d.mnuMenu3->isVisible());
    d.mnuMenu3->close();
    EXPECT_TRUE(d.Command3->isEnabled());
    // Command3 is disabled again so that the second menu's effect is measured on its own.
    d.Command3->setEnabled(false);
    d.Command5->click();
    d.mnuMenu4->close();
    EXPECT_TRUE(d.Command3->isEnabled());
}

} // namespace
} // namespace almarin::testing
