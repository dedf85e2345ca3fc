// The "Písmo" tab: one of the main window's two fonts at a time, the switch between them
// and its question.

#include "settingsfixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace almarin::testing {
namespace {

using FontTest = SettingsTest;

// Qt's setCurrentText never emits activated, which Qt sends only for a user's choice, so the
// signal is raised by hand to reach the dialog's style handling exactly as a click in the list
// would.
void chooseStyle(FSet& d, const QString& style)
{
    d.Combo7->setCurrentText(style);
    emit d.Combo7->activated(d.Combo7->currentIndex());
}

// With nothing stored, the page opens on the diary font (Option8) with its defaults. The sample
// asks for the stored family as it stands, whether or not it is installed. The size list holds 21
// entries and the style list 4.
TEST_F(FontTest, AnEmptyStoreShowsTheDefaultFont)
{
    FSet& d = dialog();
    EXPECT_TRUE(d.Option8->isChecked());
    EXPECT_EQ(d.Combo6->currentText(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(d.Combo8->currentText(), QStringLiteral("8"));
    EXPECT_EQ(d.Combo7->currentText(), QStringLiteral("Obyčejné"));
    EXPECT_FALSE(d.Check9->isChecked());
    // The sample asks for the stored name as it stands.
    EXPECT_EQ(d.Label6->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(d.Label6->font().pointSizeF(), 8);
    EXPECT_EQ(d.Combo8->count(), 21);
    EXPECT_EQ(d.Combo7->count(), 4);
}

// Each case pairs the stored text forms of bold and italic. "True" and "1" both read as set, and
// "False" and "0" as clear. For example, "1" with "0" gives "Tučné". Label11 echoes the style
// text.
TEST_F(FontTest, AStoredStyleShowsInTheBoxAndTheSample)
{
    struct Case
    {
        const char* bold;
        const char* italic;
        const char* style;
    };
    const Case cases[] = {{"True", "True", "Tučné kurziva"},
                          {"1", "0", "Tučné"},
                          {"False", "True", "Kurziva"},
                          {"0", "False", "Obyčejné"}};
    for (const Case& c : cases) {
        set(keys::DiaryBold, QString::fromUtf8(c.bold));
        set(keys::DiaryItalic, QString::fromUtf8(c.italic));
        FSet& d = dialog();
        EXPECT_EQ(d.Combo7->currentText(), QString::fromUtf8(c.style));
        EXPECT_EQ(d.Label6->font().bold(), d.sampleFont().bold);
        EXPECT_EQ(d.Label6->font().italic(), d.sampleFont().italic);
        EXPECT_EQ(d.Label11->text(), QString::fromUtf8(c.style));
        // Unloading makes the next dialog() build a fresh dialog that reads the keys this
        // iteration wrote.
        registry().unload<FSet>();
    }
}

// The family name is taken as typed, even for a font that does not exist. Name, style and size all
// reach the sample, and Label10 and Label12 echo the name and size. Apply (Command3) stays
// disabled through those three edits and turns on only once the underline box is ticked.
TEST_F(FontTest, EditingChangesTheSampleOnlyTheUnderlineEnablesApply)
{
    FSet& d = dialog();
    d.Combo6->setCurrentText(QStringLiteral("Not Installed Sans"));
    chooseStyle(d, QStringLiteral("Tučné"));
    d.Combo8->setCurrentText(QStringLiteral("14"));
    EXPECT_EQ(d.Label6->font().family(), QStringLiteral("Not Installed Sans")); // accepted as typed
    EXPECT_TRUE(d.Label6->font().bold());
    EXPECT_FALSE(d.Label6->font().italic());
    EXPECT_EQ(d.Label6->font().pointSizeF(), 14);
    EXPECT_EQ(d.Label10->text(), QStringLiteral("Not Installed Sans"));
    EXPECT_EQ(d.Label12->text(), QStringLiteral("14"));
    EXPECT_FALSE(d.Command3->isEnabled());
    d.Check9->setChecked(true);
    EXPECT_TRUE(d.Label6->font().underline());
    EXPECT_TRUE(d.Command3->isEnabled());
}

// The sample's size changes only for a number in the accepted range. Here "abc", "0", "73" and
// "5000" each leave it at the default 8, while "72", the largest value tried, is taken.
TEST_F(FontTest, SizesThatAreNotNumbersOrTooLargeLeaveTheSamplesSize)
{
    FSet& d = dialog();
    for (const char* size : {"abc", "0", "73", "5000"}) {
        d.Combo8->setCurrentText(QString::fromUtf8(size));
        EXPECT_EQ(d.Label6->font().pointSizeF(), 8) << size;
    }
    d.Combo8->setCurrentText(QStringLiteral("72"));
    EXPECT_EQ(d.Label6->font().pointSizeF(), 72);
}

// With nothing edited, switching between the two fonts asks no question. Each switch just loads
// the chosen font from the store: the stored other font here, and the diary default "MS Sans
// Serif" on the way back.
TEST_F(FontTest, ASwitchWithoutEditsAsksNothing)
{
    set(keys::OtherFont, QStringLiteral("Times New Roman"));
    FSet& d = dialog();
    d.Option9->click();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(d.Combo6->currentText(), QStringLiteral("Times New Roman"));
    d.Option8->click();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(d.Combo6->currentText(), QStringLiteral("MS Sans Serif"));
}

// clearChanges drops the writes made during set-up, so savedKeys holds only what the switch itself
// stored. Answering Yes saves the six keys of the diary font being left, in this order, with
// underline as "True" and size "12". The page then shows the other font; nothing is stored for it,
// so its size reads as the default "8".
TEST_F(FontTest, TheFirstSwitchAfterAnEditAsksAndYesStoresTheFontBeingLeft)
{
    FSet& d = dialog();
    d.Combo8->setCurrentText(QStringLiteral("12"));
    d.Check9->setChecked(true);
    platform.dialogs().messageAnswers.push_back(platform::MessageAnswer::Yes);
    clearChanges();

    d.Option9->click();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, QStringLiteral("Změna písma."));
    EXPECT_EQ(messages()[0].text, QStringLiteral("Uložit změny v nastavení?\r\nPři kliknuní na 'Ne'bude nové "
                                                 "nastavení ztraceno."));
    EXPECT_EQ(messages()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(messages()[0].icon, platform::MessageIcon::Question);
    const std::vector<QString> expected = {"Bold", "Italic", "Podtržené", "Font", "EditText", "Size"};
    EXPECT_EQ(savedKeys(), expected);
    EXPECT_EQ(stored(keys::DiaryUnderline), QStringLiteral("True"));
    EXPECT_EQ(stored(keys::DiarySize), QStringLiteral("12"));
    EXPECT_TRUE(d.Option9->isChecked());
    EXPECT_EQ(d.Combo8->currentText(), QStringLiteral("8")); // the other font as stored
}

// Answering No writes nothing and shows the other font's stored size, 11. Switching back reloads
// the diary font from the store, so the discarded underline is gone. Because nothing was edited
// after the discard, that second switch asks nothing, and the message count stays at one.
TEST_F(FontTest, NoDiscardsTheEditsAndShowsTheOtherFontAsStored)
{
    set(keys::OtherSize, QStringLiteral("11"));
    FSet& d = dialog();
    d.Check9->setChecked(true);
    platform.dialogs().messageAnswers.push_back(platform::MessageAnswer::No);
    clearChanges();
    d.Option9->click();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(d.Combo8->currentText(), QStringLiteral("11"));
    d.Option8->click(); // back: the diary font as stored, without the discarded edit
    EXPECT_FALSE(d.Check9->isChecked());
    EXPECT_EQ(messages().size(), 1u);
}

// Refusing the diary's "Font" key makes the save behind Yes fail, and an error message follows the
// question. The switch is then abandoned: Option8 stays checked, and the underline edit stays both
// on the page and in the sample.
TEST_F(FontTest, AFailedStoreOnYesKeepsThePageOnTheFontAndItsEdits)
{
    FSet& d = dialog();
    d.Check9->setChecked(true);
    refusedKeys.insert(QStringLiteral("Kalendář/Font"));
    platform.dialogs().messageAnswers.push_back(platform::MessageAnswer::Yes);
    d.Option9->click();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[1].text.startsWith(QStringLiteral("Vyskytla se chyba.")));
    EXPECT_TRUE(d.Option8->isChecked());
    EXPECT_TRUE(d.Check9->isChecked());
    EXPECT_TRUE(d.sampleFont().underline);
}

// Opening the dialog straight onto the other font skips the question that a click on Option9 would
// raise. reject() and then settle() let the modeless dialog close and unload before the fixture
// ends.
TEST_F(FontTest, AProgrammaticChoiceOfTheOtherFontNeverAsks)
{
    mainWindow();
    set(keys::OtherFont, QStringLiteral("Comic Sans MS"));
    FSet::openModeless(FSet::FontTab, FSet::FontChoice::Other);
    FSet* d = registry().find<FSet>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Option9->isChecked());
    EXPECT_EQ(d->Combo6->currentText(), QStringLiteral("Comic Sans MS"));
    EXPECT_TRUE(messages().empty());
    d->reject();
    settle();
}

// Only the other font's six keys close the saved list, and the diary's "Font" key is never
// written, so the diary font stored as "Times New Roman" stays as it was. The first
// takeSystemColour happens while the page is not the font tab; the second, on the font tab, is the
// one that counts. The colour is stored both under the other font's key and under "Color/Text".
TEST_F(FontTest, OkWithTheOtherFontStoresOnlyItsSixKeys)
{
    Form7& main = mainWindow();
    set(keys::DiaryFont, QStringLiteral("Times New Roman"));
    FSet& d = dialog();
    d.Option9->click();
    chooseStyle(d, QStringLiteral("Tučné kurziva"));
    d.Combo8->setCurrentText(QStringLiteral("10"));
    d.takeSystemColour(platform::kWindowText); // only taken on "Kalendář" or "Písmo"
    d.SSTab1->setCurrentIndex(FSet::FontTab);
    d.takeSystemColour(platform::kWindowText);
    const QColor mainLabel1Colour = main.Label1->palette().color(QPalette::WindowText);
    clearChanges();

    d.Command2->click();

    const std::vector<QString> saved = savedKeys();
    const std::vector<QString> fontKeys(saved.end() - 6, saved.end());
    EXPECT_EQ(fontKeys, (std::vector<QString>{"Bold2", "Kurziva2", "Podtržené2", "Font2", "Text", "Size2"}));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), QStringLiteral("Font")), 0);
    EXPECT_EQ(stored(keys::DiaryFont), QStringLiteral("Times New Roman"));
    EXPECT_EQ(stored(keys::OtherBold), QStringLiteral("True"));
    EXPECT_EQ(stored(keys::OtherItalic), QStringLiteral("True"));
    EXPECT_EQ(stored(keys::OtherTextColour), QStringLiteral("-2147483640"));
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Color"), QStringLiteral("Text")),
              QStringLiteral("-2147483640"));
    // Applied to the main window's other texts; the colour not to the name day itself.
    const QColor text = platform::colourFromValue(platform::kWindowText);
    // Label1, Label2, Frame1 and Frame2 all get the bold 10-point font. Label2 and Frame1 also
    // take the new text colour, while Label1 keeps its earlier colour. The record box txtFields[1]
    // is left out of the other font.
    for (QWidget* widget : {static_cast<QWidget*>(main.Label1), static_cast<QWidget*>(main.Label2),
                            static_cast<QWidget*>(main.Frame1), static_cast<QWidget*>(main.Frame2)}) {
        EXPECT_TRUE(widget->font().bold()) << widget->objectName().toStdString();
        EXPECT_EQ(widget->font().pointSizeF(), 10);
    }
    EXPECT_EQ(main.Label2->palette().color(QPalette::WindowText), text);
    EXPECT_EQ(main.Frame1->palette().color(QPalette::WindowText), text);
    EXPECT_EQ(main.Label1->palette().color(QPalette::WindowText), mainLabel1Colour);
    EXPECT_FALSE(main.txtFields[1]->font().bold());
}

// Apply gives the diary font (name, size and underline) to every record box but not to the main
// window's other texts. Apply writes nothing to the store.
TEST_F(FontTest, ApplyGivesTheDiaryFontToBothRecordBoxes)
{
    Form7& main = mainWindow();
    FSet& d = dialog();
    d.Combo6->setCurrentText(QStringLiteral("Times New Roman"));
    d.Combo8->setCurrentText(QStringLiteral("12"));
    d.Check9->setChecked(true);
    d.Command3->click();
    for (QLineEdit* box : main.txtFields) {
        EXPECT_EQ(box->font().family(), QStringLiteral("Times New Roman"));
        EXPECT_EQ(box->font().pointSizeF(), 12);
        EXPECT_TRUE(box->font().underline());
    }
    EXPECT_NE(main.Label2->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(savedKeys().empty());
}

// Storno reads both fonts back from the store and reapplies them. The diary font has no stored
// keys, so the record boxes return to the default "MS Sans Serif" at 8. The other font uses its
// stored size 11 on Frame2.
TEST_F(FontTest, StornoPutsBothStoredFontsBackWithDefaultsForAbsentKeys)
{
    Form7& main = mainWindow();
    set(keys::OtherSize, QStringLiteral("11"));
    FSet& d = dialog();
    d.Combo6->setCurrentText(QStringLiteral("Times New Roman"));
    d.Check9->setChecked(true); // a name alone does not enable "Použít"
    d.Command3->click();
    ASSERT_EQ(main.txtFields[0]->font().family(), QStringLiteral("Times New Roman"));
    d.Command1->click();
    EXPECT_EQ(main.txtFields[0]->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(main.txtFields[0]->font().pointSizeF(), 8);
    EXPECT_EQ(main.Frame2->font().pointSizeF(), 11);
}

// Výchozí (Command6) puts the defaults on the page at once without writing them. A later switch to
// the other font therefore shows that font's defaults too and asks nothing. Its stored name still
// stays in the store until OK.
TEST_F(FontTest, AfterDefaultsASwitchShowsTheDefaultsOfTheOtherFontToo)
{
    set(keys::OtherFont, QStringLiteral("Comic Sans MS"));
    set(keys::DiaryFont, QStringLiteral("Times New Roman"));
    FSet& d = dialog();
    d.Command6->click();
    EXPECT_EQ(d.Combo6->currentText(), QStringLiteral("MS Sans Serif"));
    d.Option9->click();
    EXPECT_TRUE(messages().empty()); // the page shows what OK will leave
    EXPECT_EQ(d.Combo6->currentText(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(stored(keys::OtherFont), QStringLiteral("Comic Sans MS"));
}

} // namespace
} // namespace almarin::testing
