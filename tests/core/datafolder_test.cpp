/*
 * Tests the data-folder helpers: DataFilePath joining a folder and a file name, the choice of the
 * user's data folder, and SupplyFirstTables, which copies shipped tables into that folder. The
 * FirstTablesTest fixture points XDG_DATA_HOME into a temporary folder, so the default data folder
 * becomes share/Almarin under it. It also builds a shipped folder with the diary, name-day and
 * search-clip tables, and restores the environment variable afterwards. The tests check that
 * missing tables are supplied one by one, that existing ones stay, that an empty diary is moved
 * aside, and that blocked or missing folders are reported.
 */
#include "core/datafolder.h"
#include "storefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace almarin;

// However many trailing separators the folder has, the result has exactly one. Backslash folders
// get a backslash, slash folders a slash, and a root keeps its single separator.
TEST(DataFilePath, JoinsWithExactlyOneSeparator)
{
    struct Case
    {
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/jana/.local/share/Almarin", "/home/jana/.local/share/Almarin/Deník.dbf"},
        {"/home/jana/.local/share/Almarin/", "/home/jana/.local/share/Almarin/Deník.dbf"},
        {"/srv/data//", "/srv/data/Deník.dbf"},
        {"/", "/Deník.dbf"},
        {"C:\\Program Files\\Orvanel\\Tessel", "C:\\Program Files\\Orvanel\\Tessel\\Deník.dbf"},
        {"C:\\Program Files\\Orvanel\\Tessel\\", "C:\\Program Files\\Orvanel\\Tessel\\Deník.dbf"},
        {"D:\\", "D:\\Deník.dbf"},
        {"D:/Data/", "D:/Data/Deník.dbf"},
    };
    for (const Case& c : cases) {
        // The folder is the trace label, so a failing case names its input.
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(DataFilePath(QString::fromUtf8(c.folder), kDiaryFileName), QString::fromUtf8(c.expected));
    }
}

#ifndef Q_OS_WIN
namespace {

// A user's data folder in a temporary folder, and a folder of shipped tables.
class FirstTablesTest : public almarin::testing::StoreTest
{
  protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // qgetenv gives a null array when the variable was unset, so TearDown can tell unset apart
        // from set-but-empty.
        m_previousDataHome = qgetenv("XDG_DATA_HOME");
        // With XDG_DATA_HOME pointing here, DefaultDataFolder resolves inside the temporary folder
        // and never reaches the real user's data.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("share"))));
        shipped = m_dir.filePath(QStringLiteral("shipped"));
        ASSERT_TRUE(QDir().mkpath(shipped));
        write(DataFilePath(shipped, kDiaryFileName), "empty diary");
        write(DataFilePath(shipped, kNameDayFileName), "name days");
        write(DataFilePath(shipped, kSearchClipFileName), "clip");
        // Where the tests expect the data folder: the XDG data home plus the program's folder
        // name.
        target = m_dir.filePath(QStringLiteral("share/Almarin"));
    }
    void TearDown() override
    {
        // An unset variable is unset again instead of being set to empty, which would be a
        // different environment for later tests.
        if (m_previousDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_previousDataHome);
        StoreTest::TearDown();
    }
    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        // A missing file reads as a marker text, so it never matches expected content, empty
        // content included.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList filesInTarget() const
    {
        // Sorted by name so the expected lists have a fixed order; hidden files are included so
        // leftover temporary files would show.
        return QDir(target).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QString shipped;
    QString target;

  private:
    QByteArray m_previousDataHome;
};

} // namespace

TEST_F(FirstTablesTest, FirstStartCopiesTheShippedTablesIntoTheUsersDataFolder)
{
    // The store holds no folder, so the effective data folder equals the default, here the XDG
    // path.
    EXPECT_EQ(DefaultDataFolder(), target);
    EXPECT_EQ(DataFolder(), target);
    QString error;
    ASSERT_TRUE(SupplyFirstTables(shipped, &error)) << error.toStdString();
    EXPECT_EQ(read(DataFilePath(target, kDiaryFileName)), QByteArray("empty diary"));
    EXPECT_EQ(read(DataFilePath(target, kNameDayFileName)), QByteArray("name days"));
    EXPECT_EQ(read(DataFilePath(target, kSearchClipFileName)), QByteArray("clip"));
    // Exactly the three tables, in name order, with no temporary copies left.
    EXPECT_EQ(filesInTarget(), (QStringList{kDiaryFileName, kSearchClipFileName, kNameDayFileName}));

    // The next start finds the diary and leaves everything as it is.
    write(DataFilePath(target, kDiaryFileName), "records");
    ASSERT_TRUE(SupplyFirstTables(shipped, &error));
    EXPECT_EQ(read(DataFilePath(target, kDiaryFileName)), QByteArray("records"));
}

TEST_F(FirstTablesTest, ExistingFilesAreNeverOverwritten)
{
    ASSERT_TRUE(QDir().mkpath(target));
    // Only the name-day table exists beforehand. It must keep the user's text while the missing
    // tables are copied beside it.
    write(DataFilePath(target, kNameDayFileName), "the user's own name days");
    ASSERT_TRUE(SupplyFirstTables(shipped));
    EXPECT_EQ(read(DataFilePath(target, kDiaryFileName)), QByteArray("empty diary"));
    EXPECT_EQ(read(DataFilePath(target, kNameDayFileName)), QByteArray("the user's own name days"));
    EXPECT_EQ(filesInTarget(), (QStringList{kDiaryFileName, kSearchClipFileName, kNameDayFileName}));
}

// A table lost later (a failed copy, a folder tidied by hand) is supplied at the next
// start, each one by itself; what is there stays.
TEST_F(FirstTablesTest, EachMissingShippedTableIsSupplied)
{
    ASSERT_TRUE(QDir().mkpath(target));
    write(DataFilePath(target, kDiaryFileName), "records");
    QString error;
    QString notice;
    ASSERT_TRUE(SupplyFirstTables(shipped, &error, &notice)) << error.toStdString();
    EXPECT_EQ(read(DataFilePath(target, kDiaryFileName)), QByteArray("records"));
    EXPECT_EQ(read(DataFilePath(target, kNameDayFileName)), QByteArray("name days"));
    // Filling in missing tables beside a diary with content is silent: the notice stays empty.
    EXPECT_TRUE(notice.isEmpty());

    ASSERT_TRUE(QFile::remove(DataFilePath(target, kNameDayFileName)));
    // A leftover with an extra suffix beside the removed table must neither count as the table nor
    // stop its copy.
    write(DataFilePath(target, kNameDayFileName) + QStringLiteral(".abc123"), "a copy cut off");
    ASSERT_TRUE(SupplyFirstTables(shipped, &error));
    EXPECT_EQ(read(DataFilePath(target, kNameDayFileName)), QByteArray("name days"));
    EXPECT_EQ(read(DataFilePath(target, kDiaryFileName)), QByteArray("records"));
}

// An empty diary is moved aside, never deleted, and the shipped table takes its place;
// the notice names both files. A second empty one finds the first aside and goes beside it.
TEST_F(FirstTablesTest, EmptyDiaryIsMovedAsideAndReplaced)
{
    ASSERT_TRUE(QDir().mkpath(target));
    const QString diary = DataFilePath(target, kDiaryFileName);
    // Two rounds. The first empty diary goes aside under the plain aside name; the second finds
    // that name taken and gets the .2 suffix.
    for (const char* aside : {"Deník.dbf.prázdný", "Deník.dbf.prázdný.2"}) {
        SCOPED_TRACE(aside);
        write(diary, "");
        QString error;
        QString notice;
        ASSERT_TRUE(SupplyFirstTables(shipped, &error, &notice)) << error.toStdString();
        EXPECT_EQ(read(diary), QByteArray("empty diary"));
        const QString asidePath = DataFilePath(target, QString::fromUtf8(aside));
        EXPECT_TRUE(QFileInfo(asidePath).isFile());
        // The file set aside is the empty diary itself, size zero, not the shipped table.
        EXPECT_EQ(QFileInfo(asidePath).size(), 0);
        EXPECT_TRUE(notice.contains(QStringLiteral("byl prázdný"))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QString::fromUtf8(aside))) << notice.toStdString();
    }
}

TEST_F(FirstTablesTest, MissingShippedTablesAreAnErrorAndNothingIsCreated)
{
    QString error;
    // The shipped folder does not exist: the call fails with a message and creates no diary.
    EXPECT_FALSE(SupplyFirstTables(m_dir.filePath(QStringLiteral("nowhere")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DataFilePath(target, kDiaryFileName)));
}

TEST_F(FirstTablesTest, FileInThePlaceOfTheDataFolderIsNamed)
{
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("share"))));
    // The data folder's place is taken by a plain file; or a folder above it is.
    const struct
    {
        QString blocker;
        QString blocked;
    } cases[] = {{target, target}, {m_dir.filePath(QStringLiteral("share")), target}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocker.toStdString());
        // Each case starts from a cleared share, so the previous case's blocker is gone.
        QDir(m_dir.filePath(QStringLiteral("share"))).removeRecursively();
        // In the first case share must exist as a folder so that the file can take the data
        // folder's own place.
        if (c.blocker == target) {
            ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("share"))));
        }
        write(c.blocker, "not a folder");
        QString error;
        EXPECT_FALSE(SupplyFirstTables(shipped, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("v cestě je soubor"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(c.blocked))) << error.toStdString();
        // The blocking file is neither removed nor overwritten.
        EXPECT_EQ(read(c.blocker), QByteArray("not a folder"));
    }
}
#endif

TEST(ShippedDataFolder, FindsTheSourceTreesTablesInABuildRunInPlace)
{
    const QString source = QStringLiteral(ALMARIN_SOURCE_DIR "/data");
    // Runs only where the source tree has a shipped diary, so a tree without data skips the test
    // and does not fail.
    if (!QFileInfo::exists(DataFilePath(source, kDiaryFileName)))
        GTEST_SKIP() << "no shipped tables in the source tree";
    const QString found = ShippedDataFolder();
    ASSERT_FALSE(found.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(DataFilePath(found, kDiaryFileName)));
    EXPECT_TRUE(QFileInfo::exists(DataFilePath(found, kNameDayFileName)));
}

#ifndef Q_OS_WIN
TEST_F(FirstTablesTest, TheShippedGuideComesAlongAndIsNotNeeded)
{
    // The guide is added to the shipped folder only in this test; it must be copied along with the
    // tables.
    write(DataFilePath(shipped, kHelpFileName), "<html>nápověda</html>");
    QString error;
    ASSERT_TRUE(SupplyFirstTables(shipped, &error)) << error.toStdString();
    EXPECT_EQ(read(DataFilePath(target, kHelpFileName)), QByteArray("<html>nápověda</html>"));
    EXPECT_EQ(filesInTarget(),
              (QStringList{kDiaryFileName, kSearchClipFileName, kNameDayFileName, kHelpFileName}));
}

TEST_F(FirstTablesTest, WithoutAShippedGuideTheTablesAreStillCopied)
{
    QString error;
    ASSERT_TRUE(SupplyFirstTables(shipped, &error)) << error.toStdString();
    // No guide in the shipped folder is no error; it is simply not there afterwards.
    EXPECT_FALSE(QFileInfo::exists(DataFilePath(target, kHelpFileName)));
}

TEST(ShippedGuide, TheSourceTreeShipsTheCzechGuide)
{
    QFile guide(QStringLiteral(ALMARIN_SOURCE_DIR "/data/") + kHelpFileName);
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(guide.readAll());
    // Pieces the guide must contain: its language tag, the diary's file name, the backup folder's
    // name, key names from the interface, the encoding, and the data path used on this platform.
    for (const char* part : {"<html lang=\"cs\">", "Deník.dbf", "Zálohy", "Panel nástrojů", "F1", "Excel...",
                             "Windows-1250", "~/.local/share/Almarin"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
}
#endif
