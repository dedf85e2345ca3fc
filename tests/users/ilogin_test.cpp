/*
 * Tests of the new-user window. Each test starts the program with the main window shown and the
 * recorded message boxes emptied. It opens the window, types a name, a password and a
 * confirmation, presses OK and waits until the password hash running off the window's thread has
 * ended. It then checks the scripted message boxes, the settings store and the main window's Uhu
 * item. Each refusal is checked with expectNothingStored.
 */
#include "usersfixture.h"

#include "core/settingkeys.h"
#include "settings/iconset.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QStyle>

namespace almarin::testing {
namespace {

class ILoginTest : public UsersTest
{
  protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        // Main() must leave the main window up, because several tests read or trigger its Uhu and
        // Novuz items.
        ASSERT_TRUE(Main());
        ASSERT_TRUE(mainWindowShown());
        // Anything recorded before the test is dropped, so the counts of messages below cover only
        // what the test itself causes.
        messages().clear();
    }

    Form7& main() { return registry().get<Form7>(); }

    ILogin& open()
    {
        ILogin& window = registry().get<ILogin>();
        window.show();
        return window;
    }

    void fill(ILogin& window, const QString& name, const QString& password, const QString& confirmation)
    {
        window.txtUserName->setText(name);
        window.txtPassword->setText(password);
        window.Text1->setText(confirmation);
    }

    void pressOk(ILogin& window)
    {
        // OK only starts the hash, and its outcome arrives later; waitForCheck fails the test if
        // hashing() is still true after 20 seconds.
        window.cmdOK->click();
        waitForCheck(window);
    }

    // What OK must leave untouched when it refuses.
    void expectNothingStored()
    {
        for (const char* key : {"Showlog", "Uhu", "User"})
            EXPECT_EQ(setting(QString::fromUtf8(key)), QStringLiteral("<none>")) << key;
        EXPECT_FALSE(AnyUserStored());
        EXPECT_FALSE(main().Uhu->isChecked());
    }
};

TEST_F(ILoginTest, WindowTextsMasksAndFont)
{
    ILogin& window = open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Almarin  -  Nový uživatel"));
    EXPECT_EQ(window.lblLabels[0]->text(), QStringLiteral("Jméno:"));
    EXPECT_EQ(window.lblLabels[1]->text(), QStringLiteral("Hesko:"));
    EXPECT_EQ(window.lblLabels[2]->text(), QStringLiteral("Potvrzení hesla:"));
    EXPECT_EQ(window.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(window.cmdCancel->text(), QStringLiteral("Storno"));
    EXPECT_EQ(window.font().family(), QStringLiteral("Comic Sans MS"));
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.txtUserName->echoMode(), QLineEdit::Normal);
    for (QLineEdit* box : {window.txtPassword, window.Text1}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        // The mask character comes from the style hint, so the test asks the box's own style
        // rather than a global one.
        EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), '*');
    }
    for (QLineEdit* box : {window.txtUserName, window.txtPassword, window.Text1}) {
        // "Šárka" has five characters, so with the cursor at its end a FocusIn with the tab reason
        // must select the whole text, from 0 for a length of 5, in every box.
        box->setText(QStringLiteral("Šárka"));
        box->setCursorPosition(5);
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &focus);
        EXPECT_EQ(box->selectionStart(), 0) << box->objectName().toStdString();
        EXPECT_EQ(box->selectionLength(), 5) << box->objectName().toStdString();
    }
}

TEST_F(ILoginTest, IconIsTheSettingsDialogsChoice)
{
    const auto iconImage = [](const QWidget& window) {
        // Both icons are rendered at the size of IconImage(1), so images of equal size are
        // compared.
        return window.windowIcon().pixmap(IconImage(1).size()).toImage();
    };
    ASSERT_TRUE(keys::SettingsIcon.write(QStringLiteral("3")));
    {
        ILogin& window = open();
        EXPECT_EQ(iconImage(window), IconImage(3).toImage());
        // This guards the comparison: if icons 3 and 8 were equal, the first check would prove
        // nothing about the setting.
        EXPECT_NE(iconImage(window), IconImage(8).toImage());
        window.close();
    }
    // Unloading makes the next open() build a fresh window, which reads the icon setting again.
    registry().unload<ILogin>();
    ASSERT_TRUE(keys::SettingsIcon.write(QStringLiteral("abc"))); // the default, number 8
    EXPECT_EQ(iconImage(open()), IconImage(8).toImage());
}

TEST_F(ILoginTest, MatchingPasswordsStoreTheUserHashedAndSwitchTheModeOn)
{
    ILogin& window = open();
    // The password holds ';', '#', '[', ']' and '=', all characters the INI format treats
    // specially.
    fill(window, QStringLiteral("Řehoř"), QStringLiteral("Můj;#[klíč]="), QStringLiteral("Můj;#[klíč]="));

    pressOk(window);

    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The key is read as "řEHOŘ", which also checks that user lookups ignore letter case.
    const QString stored = setting(QStringLiteral("řEHOŘ"));
    EXPECT_TRUE(VerifyPassword(stored, SecretBytes(QStringLiteral("Můj;#[klíč]="))));
    EXPECT_EQ(setting(QStringLiteral("Showlog")), QStringLiteral("True"));
    EXPECT_EQ(setting(QStringLiteral("Uhu")), QStringLiteral("True"));
    EXPECT_EQ(setting(QStringLiteral("User")), QStringLiteral("Řehoř"));
    EXPECT_TRUE(main().Uhu->isChecked());
    // The password is nowhere in the clear: not in the file, not in the boxes.
    const QByteArray file = settingsFile();
    // The file is checked both as raw bytes and as decoded UTF-8 text.
    EXPECT_FALSE(file.contains("klíč")) << file.toStdString();
    EXPECT_FALSE(file.contains("Můj")) << file.toStdString();
    EXPECT_FALSE(QString::fromUtf8(file).contains(QStringLiteral("klíč")));
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
    // No group or others read or write bit may be set on the settings file.
    EXPECT_EQ(QFile::permissions(platform().folder() + QStringLiteral("/settings.ini")) & others, 0);
    EXPECT_TRUE(window.txtPassword->text().isEmpty());
    EXPECT_TRUE(window.Text1->text().isEmpty());
    // And the new user can sign in at the next start.
    EXPECT_TRUE(SignInRequired());
}

TEST_F(ILoginTest, MismatchShowsTheMessageAndStoresNothing)
{
    ILogin& window = open();
    // The two passwords differ only in the case of their last letter, so the comparison must be
    // case-sensitive.
    fill(window, QStringLiteral("Jana"), QStringLiteral("abc"), QStringLiteral("abC"));

    pressOk(window);

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("Hesla se neschodují"));
    EXPECT_EQ(messages()[0].title, QStringLiteral("Almarin - Nový uživatel!"));
    EXPECT_EQ(messages()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(messages()[0].buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(window.isVisible());
    // All three boxes keep what was typed, so the user can correct it.
    EXPECT_EQ(window.txtUserName->text(), QStringLiteral("Jana"));
    EXPECT_EQ(window.txtPassword->text(), QStringLiteral("abc"));
    EXPECT_EQ(window.Text1->text(), QStringLiteral("abC"));
    expectNothingStored();
}

TEST_F(ILoginTest, ProgramKeysAndUnusableNamesAreRefused)
{
    ILogin& window = open();
    QStringList names;
    // Each reserved key is tried as listed, upper-cased and lower-cased; the empty, blank and
    // slash names are added after these.
    for (const QString& key : ReservedUserNames())
        names << key << key.toUpper() << key.toLower();
    names << QString() << QStringLiteral("   ") << QStringLiteral("a/b") << QStringLiteral("a\\b");
    for (const QString& name : names) {
        // The list is emptied on every pass, so a size of 1 refers to this name alone.
        messages().clear();
        fill(window, name, QStringLiteral("pw"), QStringLiteral("pw"));
        pressOk(window);
        ASSERT_EQ(messages().size(), 1u) << name.toStdString();
        EXPECT_EQ(messages()[0].text, QStringLiteral("Toto jméno nelze použít."));
        EXPECT_EQ(messages()[0].title, QStringLiteral("Almarin  -  Nový uživatel"));
        EXPECT_TRUE(window.isVisible());
    }
    expectNothingStored();
    // The program's own values are untouched.
    EXPECT_EQ(setting(QStringLiteral("DValue")), QStringLiteral("False"));
}

TEST_F(ILoginTest, ExistingUserGetsTheNewPassword)
{
    storeUser(QStringLiteral("Jana"), QStringLiteral("staré"));
    ILogin& window = open();
    // "JANA" must overwrite the entry stored as "Jana". The case-insensitive filter below then
    // finds one name, spelled as it was first stored.
    fill(window, QStringLiteral("JANA"), QStringLiteral("nové"), QStringLiteral("nové"));

    pressOk(window);

    const QString stored = setting(QStringLiteral("Jana"));
    EXPECT_TRUE(VerifyPassword(stored, SecretBytes(QStringLiteral("nové"))));
    EXPECT_FALSE(VerifyPassword(stored, SecretBytes(QStringLiteral("staré"))));
    EXPECT_EQ(
        SettingNames(kAppName, QStringLiteral("Path")).filter(QStringLiteral("jana"), Qt::CaseInsensitive),
        QStringList{QStringLiteral("Jana")});
}

TEST_F(ILoginTest, CancelStoresNothingAlsoDuringTheHash)
{
    ILogin& window = open();
    fill(window, QStringLiteral("Jana"), QStringLiteral("pw"), QStringLiteral("pw"));
    window.cmdCancel->click();
    EXPECT_FALSE(window.isVisible());
    expectNothingStored();

    ILogin& again = open();
    fill(again, QStringLiteral("Jana"), QStringLiteral("pw"), QStringLiteral("pw"));
    again.cmdOK->click();
    // The cancel below therefore lands while the hash is still running.
    EXPECT_TRUE(again.hashing());
    again.cmdCancel->click();
    waitForCheck(again);
    // The hash's result may be delivered as a queued event, so events are processed before
    // checking that it stored nothing.
    QCoreApplication::processEvents();
    expectNothingStored();
}

TEST_F(ILoginTest, FailedStoreIsShownAndTheWindowStaysWithTheModeAsItWas)
{
    ILogin& window = open();
    fill(window, QStringLiteral("Jana"), QStringLiteral("pw"), QStringLiteral("pw"));
    breakTheStore();

    pressOk(window);

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("Vyskytla se chyba.\r\n'Nastavení nelze uložit.'"));
    EXPECT_EQ(messages()[0].title, QStringLiteral("Almarin - Chyba!"));
    EXPECT_EQ(messages()[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(window.isVisible());
    // The password stays in its box, so OK can be pressed again once the store works.
    EXPECT_EQ(window.txtPassword->text(), QStringLiteral("pw"));
    // The store is pointed back at the real file before expectNothingStored reads from it.
    repairTheStore();
    expectNothingStored();
}

// The menu item opens the window modal and unloads it afterwards.
TEST_F(ILoginTest, NewUserItemOpensTheWindowModal)
{
    bool shownModal = false;
    // trigger() below does not return until the modal window closes, so this lambda does the
    // typing and clicking from inside the window's event loop.
    atNextEvents([&] {
        ILogin* window = registry().find<ILogin>();
        ASSERT_NE(window, nullptr);
        shownModal = window->isVisible() && QApplication::activeModalWidget() == window;
        fill(*window, QStringLiteral("Jana"), QStringLiteral("pw"), QStringLiteral("pw"));
        window->cmdOK->click();
    });

    main().Novuz->trigger();

    EXPECT_TRUE(shownModal);
    // Once the menu item's handler returns, the registry no longer holds a new-user window.
    EXPECT_EQ(registry().find<ILogin>(), nullptr);
    EXPECT_TRUE(VerifyPassword(setting(QStringLiteral("Jana")), SecretBytes(QStringLiteral("pw"))));
    EXPECT_TRUE(main().Uhu->isChecked());
}

} // namespace
} // namespace almarin::testing
