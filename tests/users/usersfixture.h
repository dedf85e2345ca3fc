#pragma once

// Window tests of the users: the start-up fixture (scripted dialogs, a store of its own,
// a recorded end of the program) with the main window created and shown, and helpers to
// store users and wait for a password check.

#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "mainwindow/form7.h"
#include "startupfixture.h"
#include "users/flogin.h"
#include "users/ilogin.h"
#include "users/passwordhash.h"
#include "users/userstore.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace almarin::testing {

class UsersTest : public StartupTest
{
  protected:
    void SetUp() override
    {
        keys::FirstStart.write(QStringLiteral("False"));
        keys::ShowSplash.write(QStringLiteral("0"));
    }

    std::vector<platform::MessageRequest>& messages() { return platform().dialogs().messages; }

    // A user stored as this program stores one: the hash of the password.
    void storeUser(const QString& name, const QString& password)
    {
        const std::optional<QString> hash = HashPassword(SecretBytes(password));
        ASSERT_TRUE(hash.has_value());
        ASSERT_TRUE(StoreUserPassword(name, *hash));
    }

    QString setting(const QString& key, const QString& fallback = QStringLiteral("<none>"))
    {
        return GetSetting(kAppName, QStringLiteral("Path"), key, fallback);
    }

    // The settings file as it lies on the disk.
    QByteArray settingsFile() const
    {
        QFile file(const_cast<UsersTest*>(this)->platform().folder() + QStringLiteral("/settings.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Points the store at a file that cannot be written (its folder would have to stand
    // where a plain file stands); the fixture puts the store back afterwards.
    void breakTheStore()
    {
        const QString blocker = platform().folder() + QStringLiteral("/blocker");
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        useSettingsFile(blocker + QStringLiteral("/settings.ini"));
    }
    void repairTheStore() { useSettingsFile(platform().folder() + QStringLiteral("/settings.ini")); }

    // Waits for a check or a hash running off the window's thread.
    static void waitForCheck(const FLogin& window)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.checking(); }, 20000));
    }
    static void waitForCheck(const ILogin& window)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.hashing(); }, 20000));
    }

    bool mainWindowShown()
    {
        const Form7* main = registry().find<Form7>();
        return main && main->isVisible();
    }
};

} // namespace almarin::testing
