// The settings store under faults: a full disk, a read-only disk, a writer holding the
// lock, locks and copies left by a writer that died.

#include "core/settingsfile.h"
#include "core/settingsstore.h"
#include "platform/filesync.h"
#include "storefixture.h"
#include "tinyfilesystem.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>

using namespace almarin;
using almarin::testing::TinyFileSystem;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A store of about 600 bytes: the data folder's path, the window's place and a few more.
void fillStore()
{
    const char* values[][3] = {
        {"Path", "Zaznamy", "/home/jiří/Dokumenty/Almarin deník"},
        {"Path", "MeTop", "1200"},
        {"Path", "MeLeft", "3400"},
        {"Path", "User", "Jiří Šťastný"},
        {"Path", "Datum", "dddd - d.mmmm yyyy"},
        {"Path", "StatusTime", "h.mm.ss"},
        {"Kalendář", "PrvníDen", "2"},
        {"Kalendář", "Font", "DejaVu Sans"},
        {"Kalendář", "BackColor", "-2147483633"},
        {"Color", "EditText", "-2147483630"},
        {"ToolBar", "Show", "True"},
        {"ToolBar", "Hight", "1200,5"},
        {"Find", "Velka/mala", "1"},
    };
    for (const auto& v : values)
        ASSERT_TRUE(
            SaveSetting(kAppName, QString::fromUtf8(v[0]), QString::fromUtf8(v[1]), QString::fromUtf8(v[2])));
}

// The files in a folder that are neither the store, its lock nor the filler.
QStringList strayFiles(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("settings.ini"));
    names.removeAll(QStringLiteral("settings.ini.lck"));
    names.removeAll(QStringLiteral("filler"));
    return names;
}

struct Change
{
    const char* what;
    std::function<bool()> run;
};

const Change kChanges[] = {
    {"a new key", [] { return SaveSetting(kAppName, "Path", "Nahoře", "True"); }},
    {"a longer value",
     [] { return SaveSetting(kAppName, "Path", "Zaznamy", QString(300, QLatin1Char('d'))); }},
    {"a deleted key", [] { return DeleteSetting(kAppName, "Path", "MeTop"); }},
    {"a key in another case", [] { return SaveSetting(kAppName, "Path", "METOP", "5"); }},
};

} // namespace

class SettingsFaultTest : public almarin::testing::StoreTest
{
  protected:
    void useTinyStore() { useSettingsFile(m_fs.filePath(QStringLiteral("settings.ini"))); }
    QString storePath() const { return m_fs.filePath(QStringLiteral("settings.ini")); }
    TinyFileSystem m_fs;
};

// With no room or one page left (room for a lock file, none for a new file), every
// change is refused and the file stays byte for byte as it was; nothing is left behind.
TEST_F(SettingsFaultTest, FullDiskLeavesTheFileAsItWasAndSaysSo)
{
    ALMARIN_MOUNT_TINY_FS(m_fs, 48);
    useTinyStore();
    fillStore();
    const QByteArray before = contentOf(storePath());
    ASSERT_GT(before.size(), 250);
    for (int freePages : {0, 1}) {
        ASSERT_TRUE(m_fs.fillLeaving(freePages));
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(change.what) + ", free pages: " + std::to_string(freePages));
            EXPECT_FALSE(change.run());
            EXPECT_EQ(contentOf(storePath()), before);
            EXPECT_EQ(strayFiles(m_fs.path()), QStringList());
            EXPECT_EQ(GetSetting(kAppName, "Path", "Zaznamy"),
                      QStringLiteral("/home/jiří/Dokumenty/Almarin deník"));
            EXPECT_EQ(GetSetting(kAppName, "Path", "MeTop"), QStringLiteral("1200"));
        }
    }
    // With room again every change goes in.
    ASSERT_TRUE(QFile::remove(m_fs.filePath(QStringLiteral("filler"))));
    for (const Change& change : kChanges)
        EXPECT_TRUE(change.run()) << change.what;
    EXPECT_EQ(GetSetting(kAppName, "Path", "MeTop"), QStringLiteral("5"));
    EXPECT_EQ(GetSetting(kAppName, "Path", "Nahoře"), QStringLiteral("True"));
    EXPECT_EQ(GetSetting(kAppName, "Path", "Zaznamy"), QString(300, QLatin1Char('d')));
}

TEST_F(SettingsFaultTest, ReadOnlyDiskRefusesTheChange)
{
    ALMARIN_MOUNT_TINY_FS(m_fs, 64);
    useTinyStore();
    fillStore();
    const QByteArray before = contentOf(storePath());
    ASSERT_TRUE(m_fs.makeReadOnly());
    for (const Change& change : kChanges) {
        EXPECT_FALSE(change.run()) << change.what;
        EXPECT_EQ(contentOf(storePath()), before);
    }
}

// A writer killed in the middle leaves its lock file and maybe a copy; neither holds
// up the next writer, and the copy is cleared away.
TEST_F(SettingsFaultTest, LeftoversOfAKilledWriterAreNoObstacle)
{
    ASSERT_TRUE(SaveSetting(kAppName, "Path", "MeTop", "100"));
    for (const char* name : {"settings.ini.lck", "settings.ini.lock", "settings.ini.kopie-Ab12Cd"}) {
        QFile left(m_dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    const int previous = platform::lockWaitLimitMs();
    platform::setLockWaitLimitMs(0); // a lock that is still held would fail at once
    EXPECT_TRUE(SaveSetting(kAppName, "Path", "MeTop", "200"));
    platform::setLockWaitLimitMs(previous);
    EXPECT_EQ(GetSetting(kAppName, "Path", "MeTop"), QStringLiteral("200"));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("settings.ini.kopie-Ab12Cd"))));
}

#ifndef Q_OS_WIN
// Another process holding the lock: the write waits its time and then gives up, the
// file untouched.
TEST_F(SettingsFaultTest, WriterHoldingTheLockMakesTheWriteFailAfterItsWait)
{
    ASSERT_TRUE(SaveSetting(kAppName, "Path", "MeTop", "100"));
    const QByteArray before = contentOf(iniPath());
    QProcess holder;
    holder.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import fcntl,sys,time\nf=open(sys.argv[1],'a')\nfcntl.lockf(f,fcntl.LOCK_EX)\n"
                        "print('held',flush=True)\ntime.sleep(30)"),
         iniPath() + QStringLiteral(".lck")});
    if (!holder.waitForReadyRead(10000))
        GTEST_SKIP() << "python3 could not hold the lock";
    const int previous = platform::lockWaitLimitMs();
    platform::setLockWaitLimitMs(300);
    EXPECT_FALSE(SaveSetting(kAppName, "Path", "MeTop", "200"));
    platform::setLockWaitLimitMs(previous);
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(contentOf(iniPath()), before);
    EXPECT_TRUE(SaveSetting(kAppName, "Path", "MeTop", "300"));
    EXPECT_EQ(GetSetting(kAppName, "Path", "MeTop"), QStringLiteral("300"));
}
#endif

// Files written by Qt itself keep every value when this writer changes one of them:
// lists made of unquoted commas, quoted texts, keys with odd letters, other sections.
TEST_F(SettingsFaultTest, FileOfQtsOwnWriterKeepsEveryValue)
{
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nloose=1\n\n[Path]\nZaznamy=D:\\\\Data, z\xc3\xa1lohy\\\\\nList=a, b, c\n"
                   "Quoted=\"x; y = z\"\n\n[Kalend%C3%A1%U0159]\nPrvn%EDDen=3\n");
    }
    QSettings original(iniPath(), QSettings::IniFormat);
    QVariantMap expected;
    for (const QString& key : original.allKeys())
        expected.insert(key, original.value(key));
    ASSERT_GE(expected.size(), 5);

    ASSERT_TRUE(SaveSetting(kAppName, "Path", "MeTop", "100"));
    expected.insert(QStringLiteral("Path/MeTop"), QStringLiteral("100"));
    // Read from a copy, so that nothing this process keeps of the file can answer.
    ASSERT_TRUE(QFile::copy(iniPath(), m_dir.filePath(QStringLiteral("check.ini"))));
    QSettings disk(m_dir.filePath(QStringLiteral("check.ini")), QSettings::IniFormat);
    QVariantMap stored;
    for (const QString& key : disk.allKeys())
        stored.insert(key, disk.value(key));
    EXPECT_EQ(stored, expected);
}
