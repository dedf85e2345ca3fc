/*
 * Tests the FLogin sign-in window through the UsersTest fixture. Each test stores one user with a
 * password, turns the sign-in window on, starts the program through Main and then works the
 * window's boxes and buttons. The password check runs off the window's thread, so signIn clicks OK
 * and then blocks in waitForCheck. signedIn pumps events before looking, so that queued results
 * are delivered. Results are read from the fixture's recorded messages, the programEnds counter,
 * the stored settings and registry lookups.
 */
#include "usersfixture.h"

#include "settings/ftool.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QStyle>

namespace almarin::testing {
namespace {

class FLoginTest : public UsersTest
{
  protected:
    // Jana with the password "Tajné 1", the sign-in mode on, and the program started.
    void SetUp() override
    {
        UsersTest::SetUp();
        storeUser(QStringLiteral("Jana"), QStringLiteral("Tajné 1"));
        keys::ShowSignIn.write(QStringLiteral("True"));
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions that
    // return void. It returns the window that Main left in the registry.
    FLogin& start()
    {
        EXPECT_TRUE(Main());
        FLogin* login = registry().find<FLogin>();
        EXPECT_NE(login, nullptr);
        return *login;
    }

    // Types a name and a password, presses OK and waits for the answer.
    void signIn(FLogin& login, const QString& name, const QString& password)
    {
        login.txtUserName->setText(name);
        login.txtPassword->setText(password);
        login.cmdOK->click();
        // Without this wait the test would read the window before the check finishes. At that
        // point OK is still disabled and nothing has been decided.
        waitForCheck(login);
    }

    bool signedIn()
    {
        // Delivers any queued results of the finished check, so that the main window and the
        // removal of FLogin from the registry are both visible.
        QCoreApplication::processEvents();
        return mainWindowShown() && registry().find<FLogin>() == nullptr;
    }
};

TEST_F(FLoginTest, WindowTextsMaskAndFont)
{
    FLogin& login = start();
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Almarin  -  Login"));
    EXPECT_EQ(login.lblLabels[0]->text(), QStringLiteral("Jméno:"));
    EXPECT_EQ(login.lblLabels[1]->text(), QStringLiteral("Heslo:"));
    EXPECT_EQ(login.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(login.cmdCancel->text(), QStringLiteral("Stormo"));
    EXPECT_EQ(login.font().family(), QStringLiteral("Comic Sans MS"));
    EXPECT_EQ(login.txtUserName->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(login.txtPassword->echoMode(), QLineEdit::Password);
    // Text is set first so that the box has something to mask when the style's password character
    // is read.
    login.txtPassword->setText(QStringLiteral("abc"));
    EXPECT_EQ(login.txtPassword->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                    login.txtPassword),
              '*');
    // Matching cache keys mean the window uses the same icon as the application.
    EXPECT_EQ(login.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

TEST_F(FLoginTest, NameBoxShowsTheLastUserAndActivationFocusesThePassword)
{
    // Each row sets the last-user key and gives the expected name box and focus. With no key the
    // box shows the default "User". An empty stored name leaves the box empty, and activation then
    // does not move focus to the password.
    const struct
    {
        const char* stored; // nullptr: not stored
        const char* shown;
        bool passwordFocused;
    } cases[] = {{nullptr, "User", true}, {"Jana", "Jana", true}, {"", "", false}};
    for (const auto& c : cases) {
        if (c.stored)
            keys::LastUserInSignIn.write(QString::fromUtf8(c.stored));
        else
            keys::LastUserInSignIn.remove();
        // get builds a new window each pass and unload removes it at the end, so every row reads
        // the key afresh.
        FLogin& login = registry().get<FLogin>();
        EXPECT_EQ(login.txtUserName->text(), QString::fromUtf8(c.shown));
        login.show();
        // Sends the activation directly instead of waiting for a window manager to activate the
        // window.
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(&login, &activation);
        EXPECT_EQ(login.focusWidget() == login.txtPassword, c.passwordFocused) << c.shown;
        registry().unload<FLogin>();
    }
}

TEST_F(FLoginTest, BoxesSelectTheirWholeTextWhenFocused)
{
    FLogin& login = start();
    for (QLineEdit* box : {login.txtUserName, login.txtPassword}) {
        box->setText(QStringLiteral("Řehoř"));
        // The cursor sits inside the text, so a full selection can only come from the focus
        // handling. "Řehoř" is five characters, hence start 0 and length 5.
        box->setCursorPosition(2);
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(box, &focus);
        EXPECT_EQ(box->selectionStart(), 0) << box->objectName().toStdString();
        EXPECT_EQ(box->selectionLength(), 5) << box->objectName().toStdString();
    }
}

TEST_F(FLoginTest, RightPairOpensTheDiaryStoresTheUserAndShowsTheCheckedToolbar)
{
    FLogin& login = start();
    // Ticks the toolbar item and removes any existing toolbar. A visible toolbar afterwards must
    // therefore come from the sign-in.
    registry().get<Form7>().Zobtool->setChecked(true);
    registry().unload<FTool>();

    // The name in another letter case finds the same user.
    signIn(login, QStringLiteral("JANA"), QStringLiteral("Tajné 1"));

    EXPECT_TRUE(signedIn());
    // The stored user name keeps the letter case as typed, not as it was stored.
    EXPECT_EQ(setting(QStringLiteral("User")), QStringLiteral("JANA"));
    const FTool* toolbar = registry().find<FTool>();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(programEnds, 0);
}

TEST_F(FLoginTest, RightPairWithoutTheToolbarItemLeavesTheToolbarAway)
{
    FLogin& login = start();
    registry().get<Form7>().Zobtool->setChecked(false);
    registry().unload<FTool>();

    signIn(login, QStringLiteral("Jana"), QStringLiteral("Tajné 1"));

    EXPECT_TRUE(signedIn());
    const FTool* toolbar = registry().find<FTool>();
    // Passes whether the toolbar was never created or exists but stays hidden.
    EXPECT_TRUE(toolbar == nullptr || !toolbar->isVisible());
}

// Every wrong pair: the message, the window stays with the password selected, and neither
// the diary nor the toolbar appears. Unlimited attempts.
TEST_F(FLoginTest, WrongPairsAreRefusedWithTheMessage)
{
    keys::LastUserInSignIn.write(QStringLiteral("Jana"));
    keys::ShowSignIn.write(QStringLiteral("True"));
    FLogin& login = start();
    registry().get<Form7>().Zobtool->setChecked(true);
    registry().unload<FTool>();
    const struct
    {
        const char* name;
        const char* password;
    } cases[] = {
        {"Jana", "tajné 1"},   // the password's letter case counts
        {"Jana", "Tajné"},     // the whole password
        {"Jana", ""},          //
        {"Petr", "Tajné 1"},   // an unknown name
        {"Neznámý", "~~~"},    // nothing stored is no password
        {"User", "Jana"},      // the program's own values are no passwords
        {"Showlog", "True"},   //
        {"", ""},              //
        {"Jana/x", "Tajné 1"}, //
    };
    for (const auto& c : cases) {
        // Cleared on each pass so that the count below covers only this attempt.
        messages().clear();
        signIn(login, QString::fromUtf8(c.name), QString::fromUtf8(c.password));

        // ASSERT stops the row if the count differs, so indexing the first message below can't go
        // out of range.
        ASSERT_EQ(messages().size(), 1u) << c.name << " / " << c.password;
        const auto& shown = messages()[0];
        EXPECT_EQ(shown.text, QStringLiteral("Heslo nebo jméno se neschoduje"));
        EXPECT_EQ(shown.title, QStringLiteral("Almarin - Login!"));
        EXPECT_EQ(shown.icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(shown.buttons, platform::MessageButtons::Ok);
        EXPECT_TRUE(login.isVisible());
        EXPECT_FALSE(mainWindowShown());
        // The whole typed password is selected after a refusal. For the empty password the
        // selection is empty.
        EXPECT_EQ(login.txtPassword->selectedText(), QString::fromUtf8(c.password));
        // OK is enabled again once a failed check has ended.
        EXPECT_TRUE(login.cmdOK->isEnabled());
    }
    const FTool* toolbar = registry().find<FTool>();
    EXPECT_TRUE(toolbar == nullptr || !toolbar->isVisible());
    // None of the refused attempts changed the User setting.
    EXPECT_EQ(setting(QStringLiteral("User")), QStringLiteral("Jana"));

    // After all that the right pair still opens the diary.
    signIn(login, QStringLiteral("Jana"), QStringLiteral("Tajné 1"));
    EXPECT_TRUE(signedIn());
}

// The check runs off the window's thread: OK returns at once and the window waits.
TEST_F(FLoginTest, CheckRunsWhileTheWindowKeepsResponding)
{
    FLogin& login = start();
    login.txtUserName->setText(QStringLiteral("Jana"));
    login.txtPassword->setText(QStringLiteral("Tajné 1"));

    login.cmdOK->click();
    // checking() is true as soon as OK is clicked, and the button is disabled while the check
    // runs.
    EXPECT_TRUE(login.checking());
    EXPECT_FALSE(login.cmdOK->isEnabled());
    EXPECT_FALSE(mainWindowShown());
    // A second OK meanwhile starts no second check.
    login.cmdOK_Click();

    waitForCheck(login);
    EXPECT_TRUE(signedIn());
}

TEST_F(FLoginTest, CancelDuringTheCheckEndsTheProgramAndNothingFollows)
{
    FLogin& login = start();
    login.txtUserName->setText(QStringLiteral("Jana"));
    login.txtPassword->setText(QStringLiteral("Tajné 1"));
    login.cmdOK->click();
    login.cmdCancel->click();
    waitForCheck(login);
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(mainWindowShown());
    EXPECT_EQ(setting(QStringLiteral("User")), QStringLiteral("<none>"));
}

TEST_F(FLoginTest, CancelAndTheCloseBoxEndTheProgramWithoutTheMainWindow)
{
    // Cancel alone ends the program once. The fresh window below then shows that closing it counts
    // a second end.
    start().cmdCancel->click();
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(mainWindowShown());

    registry().unload<FLogin>();
    FLogin& again = registry().get<FLogin>();
    again.show();
    again.close();
    EXPECT_EQ(programEnds, 2);
    EXPECT_FALSE(mainWindowShown());
}

// An older installation stored the password as typed: it is compared as it stands, once,
// and replaced by its hash at that sign-in.
TEST_F(FLoginTest, PasswordAsTypedIsReplacedByItsHashAtTheSignIn)
{
    // Stores the password as plain text under the name key in the Path section, the way an older
    // installation would.
    SaveSetting(kAppName, QStringLiteral("Path"), QStringLiteral("Petr"), QStringLiteral("Staré=heslo"));
    FLogin& login = start();

    // A password in the wrong letter case is refused and leaves the plain stored value untouched.
    signIn(login, QStringLiteral("Petr"), QStringLiteral("staré=heslo"));
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(setting(QStringLiteral("Petr")), QStringLiteral("Staré=heslo"));

    // The name matches without regard to case, while the password must match exactly.
    signIn(login, QStringLiteral("petr"), QStringLiteral("Staré=heslo"));
    EXPECT_TRUE(signedIn());
    const QString stored = setting(QStringLiteral("Petr"));
    EXPECT_TRUE(IsPasswordHash(stored)) << stored.toStdString();
    EXPECT_TRUE(VerifyPassword(stored, SecretBytes(QStringLiteral("Staré=heslo"))));
    // The plain password no longer appears anywhere in the settings file.
    EXPECT_FALSE(settingsFile().contains("heslo")) << settingsFile().toStdString();
    // Still one key for Petr.
    EXPECT_EQ(
        SettingNames(kAppName, QStringLiteral("Path")).filter(QStringLiteral("petr"), Qt::CaseInsensitive),
        QStringList{QStringLiteral("Petr")});
}

} // namespace
} // namespace almarin::testing
