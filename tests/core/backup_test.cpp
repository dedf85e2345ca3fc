// The diary's daily copies in the data folder's "Zálohy": one a day, none that repeats the
// newest, the newest thirty kept, and a copy that cannot be written changes nothing.

#include "core/backup.h"
#include "core/datafolder.h"
#include "withoutrootpassover.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace almarin;
using Outcome = almarin::BackupResult::Outcome;

namespace {

// Fixed day handed to BackUpDiary in place of the clock, so copy names and the day-by-day
// sequences below come out the same on every run; later days are derived with addDays.
const QDate kFirstDay(2026, 12, 1);

// Each test gets a fresh temporary data folder. diary and backups are the paths BackUpDiary is
// expected to use inside it, built from the same DataFilePath and name constants, so the tests
// follow any change of those names.
class BackupTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // If the temporary folder is invalid, every path below would point nowhere, so the test
        // stops here and does not fail later with a misleading message.
        ASSERT_TRUE(m_dir.isValid());
        folder = m_dir.path();
        diary = DataFilePath(folder, kDiaryFileName);
        backups = DataFilePath(folder, kBackupFolderName);
    }

    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        // An ASSERT in a void helper returns only from the helper; the calling test carries on but
        // is already marked failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        // A missing or unreadable file reads as an empty array, so a copy that is not there never
        // equals written content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads the copy that BackUpDiary names for the given day; gives an empty array if that day
    // has no copy.
    QByteArray backupOf(QDate day) const { return read(DataFilePath(backups, BackupFileName(day))); }

    // Every file in the backup folder with its content.
    std::map<QString, QByteArray> backupFolderContent() const
    {
        std::map<QString, QByteArray> files;
        // Hidden files are listed too, so a leftover temporary file with a leading dot would show
        // up in the counts and comparisons.
        for (const QString& name : QDir(backups).entryList(QDir::Files | QDir::Hidden))
            files[name] = read(DataFilePath(backups, name));
        return files;
    }

    QTemporaryDir m_dir;
    QString folder;
    QString diary;
    QString backups;
};

TEST_F(BackupTest, TheDaysFirstBackupIsAnExactCopyAndLaterOnesThatDayAreNotTaken)
{
    write(diary, "first state");
    // Kept to show that the backup only reads the diary: moving or rewriting it would change this
    // time.
    const QDateTime diaryWritten = QFileInfo(diary).lastModified();

    const BackupResult first = BackUpDiary(folder, kFirstDay);
    ASSERT_EQ(first.outcome, Outcome::Written) << first.error.toStdString();
    // The expected name shows the pattern: the diary's base name, a space, the day as
    // year-month-day, then the diary's extension.
    EXPECT_EQ(first.path, DataFilePath(backups, QStringLiteral("Deník 2026-12-01.dbf")));
    EXPECT_EQ(read(first.path), QByteArray("first state"));
    EXPECT_EQ(backupFolderContent().size(), 1u); // no temporary file left behind
    EXPECT_EQ(read(diary), QByteArray("first state"));
    EXPECT_EQ(QFileInfo(diary).lastModified(), diaryWritten);

    write(diary, "changed later that day");
    // Same day with changed content: the day already has its copy, so the change waits for the
    // next day.
    EXPECT_EQ(BackUpDiary(folder, kFirstDay).outcome, Outcome::NotNeeded);
    EXPECT_EQ(backupOf(kFirstDay), QByteArray("first state"));

    // The next day copies the content as it stands now, not as it stood at the first copy.
    const BackupResult nextDay = BackUpDiary(folder, kFirstDay.addDays(1));
    ASSERT_EQ(nextDay.outcome, Outcome::Written) << nextDay.error.toStdString();
    EXPECT_EQ(backupOf(kFirstDay.addDays(1)), QByteArray("changed later that day"));
}

TEST_F(BackupTest, ACopyIdenticalToTheNewestIsNotWrittenAgain)
{
    write(diary, "unchanged");
    ASSERT_EQ(BackUpDiary(folder, kFirstDay).outcome, Outcome::Written);

    // Skipped days make no difference; only a comparison of the content with the newest copy
    // decides.
    EXPECT_EQ(BackUpDiary(folder, kFirstDay.addDays(1)).outcome, Outcome::NotNeeded);
    EXPECT_EQ(BackUpDiary(folder, kFirstDay.addDays(5)).outcome, Outcome::NotNeeded);
    EXPECT_EQ(BackupFiles(backups), QStringList{QStringLiteral("Deník 2026-12-01.dbf")});

    // Only the newest counts: going back to an older state is a change.
    write(diary, "changed");
    ASSERT_EQ(BackUpDiary(folder, kFirstDay.addDays(6)).outcome, Outcome::Written);
    write(diary, "unchanged");
    ASSERT_EQ(BackUpDiary(folder, kFirstDay.addDays(7)).outcome, Outcome::Written);
    // Three copies: the first day, day six with the change, and day seven, whose content equals
    // the first copy but not the newest.
    EXPECT_EQ(BackupFiles(backups).size(), 3);
}

TEST_F(BackupTest, ThirtyOneDaysKeepTheNewestThirtyAndLeaveOtherFilesAlone)
{
    // The folder is created by hand so that the unrelated files are there before the first backup.
    ASSERT_TRUE(QDir().mkpath(backups));
    // Names that only look like copies: another base name, an impossible date, an extra extension.
    // None may count toward the kept copies or be pruned.
    const QStringList others = {QStringLiteral("poznámky.txt"), QStringLiteral("Deník 2026-13-45.dbf"),
                                QStringLiteral("Deník 2020-01-01.dbf.bak"),
                                QStringLiteral("Svákty 2020-01-01.dbf")};
    for (const QString& name : others)
        write(DataFilePath(backups, name), "not a copy");

    // Thirty-one days with different content, so every day is Written and the oldest copy drops
    // out when the thirty-first is added.
    for (int day = 0; day < 31; ++day) {
        write(diary, "state of day " + QByteArray::number(day));
        const BackupResult result = BackUpDiary(folder, kFirstDay.addDays(day));
        ASSERT_EQ(result.outcome, Outcome::Written) << day << ": " << result.error.toStdString();
    }

    const QStringList kept = BackupFiles(backups);
    ASSERT_EQ(kept.size(), kBackupsKept);
    // Day 0 was pruned. The kept list runs oldest first, from day 1 to day 30.
    EXPECT_EQ(kept.first(), BackupFileName(kFirstDay.addDays(1)));
    EXPECT_EQ(kept.last(), BackupFileName(kFirstDay.addDays(30)));
    EXPECT_FALSE(QFileInfo::exists(DataFilePath(backups, BackupFileName(kFirstDay))));
    EXPECT_EQ(backupOf(kFirstDay.addDays(30)), QByteArray("state of day 30"));
    for (const QString& name : others)
        EXPECT_EQ(read(DataFilePath(backups, name)), QByteArray("not a copy")) << name.toStdString();
}

TEST_F(BackupTest, WithoutADiaryNothingIsWritten)
{
    EXPECT_EQ(BackUpDiary(folder, kFirstDay).outcome, Outcome::NotNeeded);
    EXPECT_FALSE(QFileInfo::exists(backups));
}

#ifndef Q_OS_WIN
// A copy that cannot be written leaves the diary and the older copies as they were, and
// leaves no piece of itself behind.
TEST_F(BackupTest, AFailedBackupLeavesTheDiaryAndOlderBackupsUntouched)
{
    struct Case
    {
        const char* what;
        QFile::Permissions backupFolder;
        QFile::Permissions diaryFile;
        const char* reason;
    };
    // Owner bits only: the test runs as the owner of these files, so these are the bits that
    // count.
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto readWrite = QFile::ReadOwner | QFile::WriteOwner;
    // First case: the folder can be entered and listed but not written, so no new copy can be
    // created. Second case: the diary is write-only, so it cannot be read to copy it. reason is a
    // fragment the error text must contain.
    const Case cases[] = {
        {"read-only backup folder", QFile::ReadOwner | QFile::ExeOwner, readWrite, "nelze vytvořit"},
        {"diary that may not be read", all, QFile::WriteOwner, "nelze číst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so the permissions set in one case cannot reach the next;
        // the fixture's paths are pointed at it.
        QTemporaryDir dir;
        folder = dir.path();
        diary = DataFilePath(folder, kDiaryFileName);
        backups = DataFilePath(folder, kBackupFolderName);
        write(diary, "older state");
        ASSERT_EQ(BackUpDiary(folder, kFirstDay).outcome, Outcome::Written);
        write(diary, "newer state");
        const QDateTime diaryWritten = QFileInfo(diary).lastModified();
        // Snapshot taken after the first copy and before permissions change; the failed attempt
        // must leave the folder exactly like this.
        const auto before = backupFolderContent();

        ASSERT_TRUE(QFile::setPermissions(backups, c.backupFolder));
        ASSERT_TRUE(QFile::setPermissions(diary, c.diaryFile));
        BackupResult result;
        {
            // Root would pass over the permission bits. The call runs inside this guard's scope,
            // after the test asserts that the guard holds.
            almarin::testing::WithoutRootPassOver asAnyUser;
            ASSERT_TRUE(asAnyUser.holds());
            result = BackUpDiary(folder, kFirstDay.addDays(1));
        }
        // Restored right after the call, so the checks below can read the files and QTemporaryDir
        // can remove them.
        QFile::setPermissions(backups, all);
        QFile::setPermissions(diary, readWrite);

        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.reason))) << result.error.toStdString();
        EXPECT_EQ(read(diary), QByteArray("newer state"));
        EXPECT_EQ(QFileInfo(diary).lastModified(), diaryWritten);
        EXPECT_EQ(backupFolderContent(), before);
    }
}

TEST_F(BackupTest, ABackupFolderThatCannotBeCreatedFails)
{
    write(diary, "state");
    // A plain file takes the backup folder's name, so the folder cannot be created; the error must
    // name that path in native separators.
    write(backups, "a plain file where the folder belongs");

    const BackupResult result = BackUpDiary(folder, kFirstDay);

    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(backups))) << result.error.toStdString();
    EXPECT_EQ(read(diary), QByteArray("state"));
}
#endif

} // namespace
