#include "core/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace almarin;

// The user's own store: an INI file named after the program in the user's configuration
// folder, readable by the user alone.
TEST(NativeStore, LivesInTheUsersConfigurationFolder)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the registry holds the store";
#else
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Before the store's first use, so that it settles in the temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    useSettingsFile(QString());

    ASSERT_TRUE(
        SaveSetting(kAppName, QStringLiteral("Kalendář"), QStringLiteral("PrvníDen"), QStringLiteral("3")));
    const QString file = home.filePath(QStringLiteral("Almarin/Almarin.conf"));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(QFile::permissions(file),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(QFile::permissions(home.filePath(QStringLiteral("Almarin"))) &
                  (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());

    const QString copy = home.filePath(QStringLiteral("copy.ini"));
    ASSERT_TRUE(QFile::copy(file, copy));
    QSettings onDisk(copy, QSettings::IniFormat);
    EXPECT_EQ(onDisk.value(QStringLiteral("Kalendář/PrvníDen")).toString(), QStringLiteral("3"));
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Kalendář"), QStringLiteral("prvníden")),
              QStringLiteral("3"));
#endif
}
