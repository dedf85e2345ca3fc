/*
 * Tests FLoad, the paths dialog with nine path boxes Text1 to Text9, each with a "..." browse
 * button, plus OK and Storno. The stored FirstStart flag decides whether opening the dialog starts
 * the diary-file browse at once, which is why openLater writes "False" first. File dialogs go
 * through the fake platform, which records each request with its initial name and filter and
 * answers from fileAnswers. With no answer queued, a browse counts as cancelled. The OK and Storno
 * tests act inside ShowPathsDialog's modal loop through atNextEvents, then read the SettingKeys
 * the dialog stored.
 */
#include "startupfixture.h"

#include "core/settingkeys.h"
#include "mainwindow/fload.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace almarin::testing {
namespace {

// Pairs of description and pipe-enclosed patterns; the dialog must pass this exact text for the
// diary browse.
const QString kDiaryFilter =
    QStringLiteral("Soubory Almarinu (*.dbf,*.htm) |*.dbf;*.htm| Všechny soubory (*.*)|*.*|");

class FLoadTest : public StartupTest
{
  protected:
    // Opens the dialog as on a later start (no diary-file browse at once).
    FLoad& openLater()
    {
        keys::FirstStart.write(QStringLiteral("False"));
        return registry().get<FLoad>();
    }
    // The default data folder is the captured XDG_DATA_HOME plus "/Almarin/", trailing slash
    // included, because box text is compared exactly.
    QString dataFolder() const { return m_dataHome + QStringLiteral("/Almarin/"); }
    // The boxes are listed in row order, matching the labels and kStoredKeys, so an index here is
    // one less than the row number.
    std::array<QLineEdit*, 9> boxes(FLoad& w)
    {
        return {w.Text1, w.Text2, w.Text3, w.Text4, w.Text5, w.Text6, w.Text7, w.Text8, w.Text9};
    }

  private:
    // Captured when the fixture is constructed, and the default data folder is built from it.
    QString m_dataHome = qEnvironmentVariable("XDG_DATA_HOME");
};

TEST_F(FLoadTest, CaptionLabelsAndButtons)
{
    FLoad& paths = openLater();
    EXPECT_EQ(paths.windowTitle(), QStringLiteral("Almarin - Cesty..."));
    EXPECT_EQ(paths.font().family(), QStringLiteral("Comic Sans MS"));
    const QStringList labels{
        "Cesta k databázi:", "Cesta k obrázku:", "Cesta k Cyferon:", "Cesta k Velunka:", "Cesta k Lhutomer:",
        "Cesta k Merinka:",  "Cesta k Excelu:",  "Cesta k Listara:", "Cesta k Smenar:"};
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_EQ(paths.Label[static_cast<std::size_t>(i)]->text(), labels[i]);
    EXPECT_EQ(paths.Command2->text(), QStringLiteral("OK"));
    EXPECT_EQ(paths.Command3->text(), QStringLiteral("Storno"));
    // The browse buttons in row order: Command1 for the diary row, then Command4 to Command11 for
    // rows 2 to 9, as the BrowseCase table below also pairs them.
    for (QPushButton* browse :
         {paths.Command1, paths.Command4, paths.Command5, paths.Command6, paths.Command7, paths.Command8,
          paths.Command9, paths.Command10, paths.Command11})
        EXPECT_EQ(browse->text(), QStringLiteral("..."));
}

TEST_F(FLoadTest, LoadFillsTheBoxesFromTheSettingsWithTheirDefaults)
{
    // A stored value wins over the default; boxes whose keys are unset show their defaults.
    keys::VelunkaPath.write(QStringLiteral("/opt/velunka/velunka"));
    FLoad& paths = openLater();

    EXPECT_EQ(paths.Text1->text(), dataFolder());
    EXPECT_EQ(paths.Text4->text(), QStringLiteral("/opt/velunka/velunka"));
#ifdef Q_OS_WIN
    EXPECT_EQ(paths.Text3->text(), QStringLiteral("C:\\Program Files\\Orvanel\\Cyferon\\cyferon.exe"));
    EXPECT_EQ(paths.Text7->text(), QStringLiteral("C:\\Program Files\\Microsoft Office\\Office\\Excel.exe"));
    EXPECT_EQ(paths.Text9->text(), QStringLiteral("C:\\Program Files\\Orvanel\\Smenar\\Smenar.exe"));
#else
    // The companion programs' places on this system, and the desktop's spreadsheet.
    EXPECT_EQ(paths.Text3->text(), QStringLiteral("/opt/Orvanel/Cyferon/cyferon"));
    // On non-Windows systems the spreadsheet default comes from ProgramPathDefault and must be an
    // absolute path.
    EXPECT_EQ(paths.Text7->text(), ProgramPathDefault(keys::ExcelPath));
    EXPECT_TRUE(QFileInfo(paths.Text7->text()).isAbsolute());
    EXPECT_EQ(paths.Text9->text(), QStringLiteral("/opt/Orvanel/Smenar/smenar"));
#endif
    // A later start opens no file dialog at all.
    EXPECT_TRUE(platform().dialogs().files.empty());
}

TEST_F(FLoadTest, FirstOpenBrowsesForTheDiaryAtOnceAndClearsTheFlag)
{
    // The answer is a full file path, but Text1 receives only its folder with a trailing slash:
    // "/srv/deník/Deník.dbf" gives "/srv/deník/".
    platform().dialogs().fileAnswers = {QStringLiteral("/srv/deník/Deník.dbf")};

    FLoad& paths = registry().get<FLoad>();

    ASSERT_EQ(platform().dialogs().files.size(), 1u);
    EXPECT_EQ(platform().dialogs().files[0].initialFileName, dataFolder() + QStringLiteral("Deník.dbf"));
    EXPECT_EQ(platform().dialogs().files[0].filter, kDiaryFilter);
    EXPECT_EQ(paths.Text1->text(), QStringLiteral("/srv/deník/"));
    // Clearing the flag is what keeps the second opening below from browsing again; the request
    // count stays at 1.
    EXPECT_EQ(keys::FirstStart.read(), QStringLiteral("False"));

    // The next opening does not browse.
    registry().unload<FLoad>();
    registry().get<FLoad>();
    EXPECT_EQ(platform().dialogs().files.size(), 1u);
}

TEST_F(FLoadTest, FirstOpenWithTheBrowseCancelledKeepsTheFolder)
{
    // "True" behaves like an unset flag. Nothing is queued, so the browse is cancelled, Text1
    // keeps the default folder, and the flag is still cleared.
    keys::FirstStart.write(QStringLiteral("True"));
    FLoad& paths = registry().get<FLoad>();
    EXPECT_EQ(platform().dialogs().files.size(), 1u);
    EXPECT_EQ(paths.Text1->text(), dataFolder());
    EXPECT_EQ(keys::FirstStart.read(), QStringLiteral("False"));
}

TEST_F(FLoadTest, DiaryBrowseJoinsTheStoredFolderAndTheFileWithOneSeparator)
{
    // Stored folders ending in zero, one or two slashes all yield one separator, for example
    // "/data/deník//" gives "/data/deník/Deník.dbf".
    for (const QString& stored :
         {QStringLiteral("/data/deník"), QStringLiteral("/data/deník/"), QStringLiteral("/data/deník//")}) {
        keys::DataFolderInPathsDialog.write(stored);
        FLoad& paths = openLater();
        paths.Command1->click();
        ASSERT_FALSE(platform().dialogs().files.empty());
        EXPECT_EQ(platform().dialogs().files.back().initialFileName, QStringLiteral("/data/deník/Deník.dbf"))
            << stored.toStdString();
        EXPECT_EQ(paths.Text1->text(), stored); // cancelled: nothing changes
        // Unloading makes the next openLater build the dialog from the next stored value.
        registry().unload<FLoad>();
    }
}

// One browse row: the row number of the box, the button reached through a member pointer so that a
// single test body serves every button, and the expected filter.
struct BrowseCase
{
    int box; // 2..9: Text2..Text9
    QPushButton* FLoad::*button;
    const char* filter;
};

class FLoadBrowseTest : public FLoadTest, public ::testing::WithParamInterface<BrowseCase>
{
};

TEST_P(FLoadBrowseTest, ChosenFileGoesIntoItsRowAndCancelChangesNothing)
{
    FLoad& paths = openLater();
    const auto all = boxes(paths);
    QStringList before;
    for (QLineEdit* box : all)
        before << box->text();
    QPushButton* button = paths.*(GetParam().button);
    // Turns the 1-based row number into an index into boxes(); for example, box 2 gives index 1,
    // which is Text2.
    const std::size_t row = static_cast<std::size_t>(GetParam().box - 1);

    // With fileAnswers empty this click is a cancel, and every box must keep the text it had
    // before.
    button->click(); // cancelled
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->text(), before[static_cast<int>(i)]);

    platform().dialogs().fileAnswers = {QStringLiteral("/opt/nástroje/program.exe")};
    button->click();
    // Both clicks record a request; index 1 is the answered one, whose filter is checked.
    ASSERT_EQ(platform().dialogs().files.size(), 2u);
    EXPECT_EQ(platform().dialogs().files[1].filter, QString::fromUtf8(GetParam().filter));
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->text(),
                  i == row ? QStringLiteral("/opt/nástroje/program.exe") : before[static_cast<int>(i)]);
}

constexpr const char* kPictures =
    "Obrázky (*.bmp, *.jpg, *.gif, *.ico) |*.bmp;*.jpg;*.gif;*.ico| Všechny soubory (*.*)|*.*|";
constexpr const char* kPrograms = "Aplikace (*.exe) |*.exe| Všechny soubory (*.*)|*.*|";

// Only Command4, the picture row, uses the picture filter; every other row uses the program
// filter.
INSTANTIATE_TEST_SUITE_P(
    Buttons, FLoadBrowseTest,
    ::testing::Values(BrowseCase{2, &FLoad::Command4, kPictures}, BrowseCase{3, &FLoad::Command5, kPrograms},
                      BrowseCase{4, &FLoad::Command6, kPrograms}, BrowseCase{5, &FLoad::Command7, kPrograms},
                      BrowseCase{6, &FLoad::Command8, kPrograms}, BrowseCase{7, &FLoad::Command9, kPrograms},
                      BrowseCase{8, &FLoad::Command10, kPrograms},
                      BrowseCase{9, &FLoad::Command11, kPrograms}));

// In row order: index i holds the key written from box i + 1, so DataFolderInPathsDialog takes
// Text1.
const std::array<const SettingKey*, 9> kStoredKeys{&keys::DataFolderInPathsDialog,
                                                   &keys::Picture,
                                                   &keys::CyferonPath,
                                                   &keys::VelunkaPath,
                                                   &keys::LhutomerPath,
                                                   &keys::MerinkaPath,
                                                   &keys::ExcelPath,
                                                   &keys::ListaraPath,
                                                   &keys::SmenarPath};

TEST_F(FLoadTest, OkStoresAllNineAsTypedEmptyTextIncluded)
{
    bool closedByOk = false;
    atNextEvents([this, &closedByOk] {
        FLoad* paths = registry().find<FLoad>();
        ASSERT_NE(paths, nullptr);
        const auto all = boxes(*paths);
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i]->setText(QStringLiteral("/cesta/%1").arg(i + 1));
        all[2]->clear(); // stored as it stands, not replaced by the default
        paths->Command2->click();
        // Records inside the loop that OK hid the dialog before ShowPathsDialog returned.
        closedByOk = !paths->isVisible();
    });
    // Written before the dialog opens, so no diary browse runs ahead of the callback.
    keys::FirstStart.write(QStringLiteral("False"));

    ShowPathsDialog();

    EXPECT_TRUE(closedByOk);
    EXPECT_EQ(registry().find<FLoad>(), nullptr);
    for (std::size_t i = 0; i < kStoredKeys.size(); ++i) {
        // Row 3 reads back empty rather than "missing", which shows that its key was written with
        // empty text.
        const QString expected = i == 2 ? QString() : QStringLiteral("/cesta/%1").arg(i + 1);
        EXPECT_EQ(kStoredKeys[i]->readOr(QStringLiteral("missing")), expected) << kStoredKeys[i]->key;
    }
    EXPECT_EQ(keys::DataFolder.read(), QStringLiteral("/cesta/1")); // the same key as the main window reads
}

TEST_F(FLoadTest, StornoStoresNothing)
{
    atNextEvents([this] {
        FLoad* paths = registry().find<FLoad>();
        ASSERT_NE(paths, nullptr);
        for (QLineEdit* box : boxes(*paths))
            box->setText(QStringLiteral("/jinam"));
        paths->Command3->click();
    });
    keys::FirstStart.write(QStringLiteral("False"));

    ShowPathsDialog();

    EXPECT_EQ(registry().find<FLoad>(), nullptr);
    // Every key still reads the fallback, so Storno wrote none of them.
    for (const SettingKey* key : kStoredKeys)
        EXPECT_EQ(key->readOr(QStringLiteral("missing")), QStringLiteral("missing")) << key->key;
}

} // namespace
} // namespace almarin::testing
