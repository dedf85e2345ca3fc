// The tabs "Ikony", "Ostatní", "Tl. Nastavení" and "Datum a Čas".

#include "settingsfixture.h"

#include "core/datetext.h"
#include "mainwindow/statusbar.h"
#include "settings/ftool.h"
#include "settings/iconset.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace almarin::testing {
namespace {

using PagesTest = SettingsTest;

// A null first pixmap always counts as different, so two missing pictures can never pass as the
// same icon.
bool samePicture(const QPixmap& a, const QPixmap& b)
{
    return !a.isNull() && a.toImage() == b.toImage();
}

// The three bars run from 1 to the size of the icon set. The first two rows show their stored
// numbers. The third row has no stored key here, so it shows 8.
TEST_F(PagesTest, IconRowsShowTheStoredNumbersAndTheirPictures)
{
    set(keys::MainIcon, QStringLiteral("3"));
    set(keys::DiaryImage, QStringLiteral("5"));
    FSet& d = dialog();
    EXPECT_EQ(d.HScroll1->minimum(), 1);
    EXPECT_EQ(d.HScroll1->maximum(), IconCount());
    EXPECT_GE(IconCount(), 12);
    EXPECT_EQ(d.Text1->text(), QStringLiteral("3"));
    EXPECT_EQ(d.Text3->text(), QStringLiteral("5")); // the second row's box
    EXPECT_EQ(d.Text2->text(), QStringLiteral("8")); // the third row's box
    EXPECT_TRUE(samePicture(d.Image1->pixmap(), IconImage(3)));
    EXPECT_TRUE(samePicture(d.Image2->pixmap(), IconImage(5)));
    EXPECT_TRUE(samePicture(d.Image3->pixmap(), IconImage(8)));
}

// Apply is enabled by comparing each row with the store, not by whether the row was touched. With
// an empty store the second row reads 8, so moving from 8 to 9 enables Apply and moving back to 8
// disables it again.
TEST_F(PagesTest, MovingABarAwayAndBackLeavesApplyDisabled)
{
    FSet& d = dialog();
    d.HScroll2->setValue(9);
    EXPECT_TRUE(d.Command3->isEnabled());
    EXPECT_EQ(d.Text3->text(), QStringLiteral("9"));
    EXPECT_TRUE(samePicture(d.Image2->pixmap(), IconImage(9)));
    d.HScroll2->setValue(8);
    EXPECT_FALSE(d.Command3->isEnabled());
}

// Typing into the third row's box moves only the third bar, and the dialog takes that icon as its
// own window icon straight away. A number past the set, such as 99, is clamped to IconCount(), and
// the box's text is rewritten to that value.
TEST_F(PagesTest, ATypedNumberMovesItsRowsBarWithinTheSet)
{
    FSet& d = dialog();
    d.Text2->clear();
    QTest::keyClicks(d.Text2, QStringLiteral("4"));
    EXPECT_EQ(d.HScroll3->value(), 4);
    EXPECT_EQ(d.HScroll2->value(), 8); // the other rows stay
    EXPECT_TRUE(samePicture(d.Image3->pixmap(), IconImage(4)));
    EXPECT_TRUE(samePicture(d.windowIcon().pixmap(32, 32), IconImage(4))); // the dialog's own icon at once
    d.Text1->clear();
    QTest::keyClicks(d.Text1, QStringLiteral("99"));
    EXPECT_EQ(d.HScroll1->value(), IconCount());
    EXPECT_EQ(d.Text1->text(), QString::number(IconCount()));
}

// Apply gives the first row's icon to the main window's own icon and the second row's picture to
// the main window's Image1. The dialog's own Image1, despite the shared name, keeps the first
// row's picture.
TEST_F(PagesTest, ApplyGivesTheMainWindowItsIconAndPicture)
{
    Form7& main = mainWindow();
    FSet& d = dialog();
    d.HScroll1->setValue(2);
    d.HScroll2->setValue(11);
    d.Command3->click();
    EXPECT_TRUE(samePicture(main.windowIcon().pixmap(32, 32), IconImage(2)));
    EXPECT_TRUE(samePicture(main.Image1->pixmap(), IconImage(11)));
    EXPECT_FALSE(samePicture(d.Image1->pixmap(), IconImage(11))); // not the dialog's namesake
}

// Check3 adds the date to the main window's caption in Combo5's format, Check5 shows the clock in
// status panel 4, and Check7 sets the start-minimised menu item. With Check6 off the clock reads
// "10.00", without seconds. Both rounds of Apply leave the store untouched.
TEST_F(PagesTest, TheOtherTabDrivesTheCaptionTheClockAndTheMarks)
{
    Form7& main = mainWindow();
    FSet& d = dialog();
    d.Combo5->setEditText(QStringLiteral("dd.mm.yyyy"));
    d.Check3->setChecked(true);
    d.Check5->setChecked(false);
    d.Check7->setChecked(true);
    d.Command3->click();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Almarin  -  Dnes je: 12.12.2026"));
    EXPECT_TRUE(main.StatusBar1->panelText(4).isEmpty());
    EXPECT_FALSE(main.mnuHodiny->isChecked());
    EXPECT_TRUE(main.StartMin->isChecked());

    d.Check3->setChecked(false);
    d.Check5->setChecked(true);
    d.Check6->setChecked(false);
    d.Command3->click();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Almarin"));
    EXPECT_EQ(main.StatusBar1->panelText(4), QStringLiteral("10.00"));
    EXPECT_TRUE(main.mnuHodiny->isChecked());
    EXPECT_TRUE(savedKeys().empty());
}

// Unticking the toolbar box and applying unchecks the main window's toolbar item and unloads the
// toolbar window at once. Ticking the box again and applying brings the window back, visible.
TEST_F(PagesTest, UntickingTheToolbarBoxClosesTheToolbarWindowAtOnce)
{
    Form7& main = mainWindow();
    main.Zobtool->setChecked(true);
    registry().get<FTool>().show();
    FSet& d = dialog();
    ASSERT_TRUE(d.Check8->isChecked());
    d.Check8->setChecked(false);
    EXPECT_TRUE(d.Command3->isEnabled());
    d.Command3->click();
    EXPECT_FALSE(main.Zobtool->isChecked());
    EXPECT_EQ(registry().find<FTool>(), nullptr);
    d.Check8->setChecked(true);
    d.Command3->click();
    ASSERT_NE(registry().find<FTool>(), nullptr);
    EXPECT_TRUE(registry().find<FTool>()->isVisible());
}

// Check4 compares with the stored "0". It starts unticked, and Apply turns on only while the box
// differs from that stored value.
TEST_F(PagesTest, TheOtherTabsBoxesCompareWithTheStore)
{
    set(keys::ShowSplash, QStringLiteral("0"));
    FSet& d = dialog();
    EXPECT_FALSE(d.Check4->isChecked());
    d.Check4->setChecked(true);
    EXPECT_TRUE(d.Command3->isEnabled());
    d.Check4->setChecked(false);
    EXPECT_FALSE(d.Command3->isEnabled());
    d.Check6->setChecked(false); // "h.mm" against the stored default "h.mm.ss"
    EXPECT_TRUE(d.Command3->isEnabled());
    d.Check6->setChecked(true);
    EXPECT_FALSE(d.Command3->isEnabled());
}

// OK writes each flag in its own key's form: "0"/"1" for the splash and date-in-title flags,
// "True"/"False" for start minimised. The unticked Check6 is stored as the format "h.mm".
TEST_F(PagesTest, OkStoresTheOtherTabsFlagsInTheirForms)
{
    mainWindow();
    FSet& d = dialog();
    d.Check4->setChecked(false);
    d.Check7->setChecked(true);
    d.Check6->setChecked(false);
    d.Combo5->setEditText(QStringLiteral("dddd d.mmmm yyyy"));
    d.Command2->click();
    EXPECT_EQ(stored(keys::ShowSplash), QStringLiteral("0"));
    EXPECT_EQ(stored(keys::ShowDateInTitle), QStringLiteral("1"));
    EXPECT_EQ(stored(keys::StartMinimized), QStringLiteral("True"));
    EXPECT_EQ(stored(keys::StatusTime), QStringLiteral("h.mm"));
    EXPECT_EQ(stored(keys::DateFormat), QStringLiteral("dddd d.mmmm yyyy"));
}

// option points at the member radio button of FSet, so one table can drive every toolbar option.
struct ToolbarCase
{
    QRadioButton* FSet::*option;
    const char* code;
};

// Apply turns on only when the clicked option's code differs from the one currently stored. After
// OK, a freshly loaded dialog must show the same option checked, which proves the code is read
// back correctly.
TEST_F(PagesTest, EachToolbarOptionStoresItsCode)
{
    mainWindow();
    const ToolbarCase cases[] = {{&FSet::Option1, "FSet"},     {&FSet::Option2, "Seto"},
                                 {&FSet::Option3, "Formatdi"}, {&FSet::Option4, "FPísmo"},
                                 {&FSet::Option5, "FPísmo2"},  {&FSet::Option6, "Flat"},
                                 {&FSet::Option7, "FIco"}};
    for (const ToolbarCase& c : cases) {
        FSet& d = dialog();
        (d.*c.option)->click();
        EXPECT_EQ(d.Command3->isEnabled(), QString::fromUtf8(c.code) != keys::ToolBarSettingsButton.read());
        d.Command2->click();
        EXPECT_EQ(stored(keys::ToolBarSettingsButton), QString::fromUtf8(c.code));
        registry().unload<FSet>();
        FSet& again = dialog();
        EXPECT_TRUE((again.*c.option)->isChecked()) << c.code;
        registry().unload<FSet>();
    }
}

// Without a stored format the dialog offers "d.m.yy", the first of 22 entries, the last being
// "Short Date". The main window meanwhile writes the date in its caption in a longer form of its
// own.
TEST_F(PagesTest, AnEmptyStoreShowsTheDialogsDateFormatWhileTheMainWindowUsesItsOwn)
{
    Form7& main = mainWindow();
    FSet& d = dialog();
    EXPECT_EQ(d.Combo5->currentText(), QStringLiteral("d.m.yy"));
    EXPECT_EQ(d.Combo5->count(), 22);
    EXPECT_EQ(d.Combo5->itemText(21), QStringLiteral("Short Date"));
    EXPECT_TRUE(d.Check6->isChecked());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Almarin  -  Dnes je: sobota - 12.prosinec 2026"));
}

// Activating the link asks the launcher to start one process, whose arguments carry the expected
// address text.
TEST_F(PagesTest, TheWebAddressOpensInTheDesktopsBrowser)
{
    FSet& d = dialog();
    emit d.Label15->linkActivated(QString());
    ASSERT_EQ(platform.launcher().started.size(), 1u);
    EXPECT_TRUE(
        platform.launcher().started[0].arguments.join(QLatin1Char(' ')).contains(QStringLiteral("orvanel")));
}

} // namespace
} // namespace almarin::testing
