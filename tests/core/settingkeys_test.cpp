/*
 * Checks the named setting keys against StoreTest's empty store. Every key reads its first-start
 * default without the settings file being created. Some keys share one stored entry under
 * different spellings or defaults, so a write through one is read through another. Removing a key
 * brings back only that key's default. The data folder key defaults to the platform's folder, and
 * a path written through the paths-dialog key becomes DataFolder().
 */
#include "core/datafolder.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "storefixture.h"

#include <gtest/gtest.h>

using namespace almarin;
using almarin::testing::StoreTest;

// A first start with an empty store shows the program in all its defaults.
TEST_F(StoreTest, EmptyStoreReadsTheFirstStartDefaults)
{
    struct Case
    {
        // Held by reference, so each case reads the key object itself.
        const SettingKey& setting;
        const char* expected;
    };
    const Case cases[] = {
        {keys::FirstDayOfWeek, "2"},  // Monday first
        {keys::DayNameLength, "1"},   // medium day names
        {keys::CellEffect, "0"},      // flat cells
        {keys::MonthNameLength, "2"}, // long month names
        {keys::ShowDayNames, "1"},
        {keys::ShowTitle, "1"},
        {keys::ShowDateInTitle, "1"},
        {keys::ShowClock, "1"},
        {keys::StatusTime, "h.mm.ss"}, // clock with seconds
        {keys::ShowSplash, "1"},
        {keys::DiaryFont, "MS Sans Serif"},
        {keys::DiarySize, "8"},
        {keys::ToolBarShown, "1"},
        {keys::ToolBarStyle, "1"},
        {keys::BackColor, "-2147483633"},
        {keys::DiaryTextColour, "-2147483630"},
        {keys::DateFormat, "dddd - d.mmmm yyyy"},
        {keys::DateFormatInSettings, "d.m.yy"},
        {keys::FirstStart, "True"},
        {keys::AskBeforeExit, "1"},
        {keys::Corner, "LH"},
        {keys::LastUser, "Deník"},
        {keys::LastUserInSignIn, "User"},
        {keys::FindMatchCase, "0"},
    };
    for (const Case& c : cases) {
        // Section and key together label the trace, so a failing default names its entry.
        SCOPED_TRACE(std::string(c.setting.section) + "/" + c.setting.key);
        EXPECT_EQ(c.setting.read(), QString::fromUtf8(c.expected));
    }
    // Reading defaults must not create the ini file.
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(StoreTest, KeyWrittenByTheMenuIsReadBackUnderTheStartUpSpelling)
{
    // Written under the menu's key, read under the start-up key: both reach the same entry, and
    // the stored true reads back as True.
    ASSERT_TRUE(keys::SignInMenuChecked.write(boolToSetting(true)));
    EXPECT_EQ(keys::SignInMenuCheckedAtStart.read(), QStringLiteral("True"));
    EXPECT_EQ(settingToBool(keys::SignInMenuCheckedAtStart.read()), true);
}

TEST_F(StoreTest, BoldReadsTheSameFromCheckBoxAndFromDialog)
{
    // checkToSetting and boolToSetting may store different texts for true, yet settingToBool reads
    // either as true and the check-box form of false as false.
    ASSERT_TRUE(keys::DiaryBold.write(checkToSetting(true)));
    EXPECT_EQ(settingToBool(keys::DiaryBold.read()), true);
    ASSERT_TRUE(keys::DiaryBold.write(boolToSetting(true)));
    EXPECT_EQ(settingToBool(keys::DiaryBold.read()), true);
    ASSERT_TRUE(keys::DiaryBold.write(checkToSetting(false)));
    EXPECT_EQ(settingToBool(keys::DiaryBold.read()), false);
}

TEST_F(StoreTest, ReadersWithDifferentDefaultsShareTheStoredValue)
{
    ASSERT_TRUE(keys::DateFormatInSettings.write(QStringLiteral("dd.mm.yyyy")));
    EXPECT_EQ(keys::DateFormat.read(), QStringLiteral("dd.mm.yyyy"));
    ASSERT_TRUE(keys::ShowClock.write(QStringLiteral("0")));
    EXPECT_EQ(keys::ToolBarHeight.readOr(QStringLiteral("4000")), QStringLiteral("4000"));
}

TEST_F(StoreTest, RemovedKeysFallBackToTheirDefaultsAndOthersStay)
{
    ASSERT_TRUE(keys::FirstDayOfWeek.write(QStringLiteral("5")));
    ASSERT_TRUE(keys::DiaryFont.write(QStringLiteral("DejaVu Sans")));
    ASSERT_TRUE(keys::DataFolder.write(QStringLiteral("/srv/deník")));
    ASSERT_TRUE(keys::MainTop.write(QStringLiteral("2400")));
    keys::FirstDayOfWeek.remove();
    keys::DiaryFont.remove();
    EXPECT_EQ(keys::FirstDayOfWeek.read(), QStringLiteral("2"));
    EXPECT_EQ(keys::DiaryFont.read(), QStringLiteral("MS Sans Serif"));
    // Keys that were not removed keep their stored values.
    EXPECT_EQ(keys::DataFolder.read(), QStringLiteral("/srv/deník"));
    EXPECT_EQ(keys::MainTop.read(), QStringLiteral("2400"));
}

TEST_F(StoreTest, DataFolderDefaultsToThePlatformsDataFolder)
{
#ifdef Q_OS_WIN
    EXPECT_EQ(keys::DataFolder.read(), QStringLiteral("C:\\Program Files\\Orvanel\\Tessel"));
    EXPECT_EQ(keys::DataFolderInPathsDialog.read(), QStringLiteral("C:\\Program Files\\Orvanel\\Tessel\\"));
#else
    EXPECT_EQ(keys::DataFolder.read(), DefaultDataFolder());
    // The dialog's form of the default carries a trailing separator that the plain key lacks.
    EXPECT_EQ(keys::DataFolderInPathsDialog.read(), DefaultDataFolder() + QLatin1Char('/'));
    EXPECT_TRUE(DefaultDataFolder().endsWith(QStringLiteral("/Almarin")));
#endif
    EXPECT_EQ(DataFolder(), DefaultDataFolder());
    // A folder written through the dialog key is used as it is, trailing separator included.
    ASSERT_TRUE(keys::DataFolderInPathsDialog.write(QStringLiteral("/srv/data/")));
    EXPECT_EQ(DataFolder(), QStringLiteral("/srv/data/"));
}
