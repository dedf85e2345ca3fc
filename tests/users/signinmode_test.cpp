/*
 * Parameterized tests of the sign-in mode. The first part drives the main window's Uhu item: each
 * ModeCase scripts the answer to the question and, if one is expected, what is done in the
 * new-user window. It then checks the question, the stored Showlog and Uhu values and the item's
 * mark. The second part writes Showlog and a value under "Jana" before Main() starts the program,
 * then checks whether the sign-in window or the main window comes up.
 */
#include "usersfixture.h"

#include <QAction>
#include <QApplication>

namespace almarin::testing {
namespace {

using platform::MessageAnswer;

// The question is compared with these texts exactly, line breaks included.
const QString kSwitchOnText = QStringLiteral("Po přepnutí do módu Užívat Heslo a Uživatele\n"
                                             "budete při startu dotázán na heslo a uživatele.\n"
                                             "Je potřeba mít vytvořeného uživatele.\n"
                                             "Mám ho vytvořit?");
const QString kSwitchOffText = QStringLiteral("Přepínám se z módu Užívat Heslo a Uživatele.\n"
                                              "V případě kladné odpovědi už nebutete dotazováni na heslo.");

// ---- the menu item -------------------------------------------------------------------

struct ModeCase
{
    const char* name;
    bool checked;         // the item before the click
    bool userStored;      // a user exists before the click
    MessageAnswer answer; // to the question
    const char* newUser;  // what the new-user window gets: nullptr = not shown, "" = Storno, else OK
    const char* showlog;  // stored afterwards (nullptr: not stored)
    bool checkedAfter;
};

// gtest prints only the case name in failure output, instead of the bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << c.name;
}

class SignInModeTest : public UsersTest, public ::testing::WithParamInterface<ModeCase>
{
  protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        ASSERT_TRUE(Main());
        ASSERT_TRUE(mainWindowShown());
        messages().clear();
    }
    Form7& main() { return registry().get<Form7>(); }
};

TEST_P(SignInModeTest, ItemAsksAndSwitches)
{
    const ModeCase& c = GetParam();
    if (c.userStored)
        storeUser(QStringLiteral("Jana"), QStringLiteral("pw"));
    main().Uhu->setChecked(c.checked);
    // This is the answer the scripted dialogs give to the item's question.
    platform().dialogs().messageAnswers.push_back(c.answer);
    bool newUserShown = false;
    if (c.newUser) {
        // The lambda runs while the item's handler is waiting on the new-user window. If no window
        // is found, newUserShown stays false.
        atNextEvents([&] {
            ILogin* window = registry().find<ILogin>();
            newUserShown = window && window->isVisible();
            if (!window)
                return;
            // An empty name stands for pressing Storno, as documented on ModeCase::newUser.
            if (QString::fromUtf8(c.newUser).isEmpty()) {
                window->cmdCancel->click();
                return;
            }
            window->txtUserName->setText(QString::fromUtf8(c.newUser));
            window->txtPassword->setText(QStringLiteral("nové"));
            window->Text1->setText(QStringLiteral("nové"));
            window->cmdOK->click();
        });
    }

    main().Uhu->trigger();

    // Only the question itself may be recorded; any error box would make the size check two lines
    // below fail.
    ASSERT_GE(messages().size(), 1u);
    const auto& asked = messages()[0];
    EXPECT_EQ(asked.title, QStringLiteral("Almarin - Uživatelé?"));
    EXPECT_EQ(asked.icon, platform::MessageIcon::Question);
    if (c.checked) {
        EXPECT_EQ(asked.text, kSwitchOffText);
        EXPECT_EQ(asked.buttons, platform::MessageButtons::OkCancel);
    } else {
        EXPECT_EQ(asked.text, kSwitchOnText);
        EXPECT_EQ(asked.buttons, platform::MessageButtons::YesNoCancel);
        // When the mode is off, the question defaults to No, which is button index 1.
        EXPECT_EQ(asked.defaultButton, 1); // No
    }
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(newUserShown, c.newUser != nullptr);
    // The new-user window is unloaded whenever the handler ends, whichever way it was closed.
    EXPECT_EQ(registry().find<ILogin>(), nullptr);
    EXPECT_EQ(setting(QStringLiteral("Showlog")),
              c.showlog ? QString::fromUtf8(c.showlog) : QStringLiteral("<none>"));
    EXPECT_EQ(main().Uhu->isChecked(), c.checkedAfter);
    // The stored Uhu value follows the mark: "True" when it ends checked, "False" otherwise.
    EXPECT_EQ(setting(QStringLiteral("Uhu")),
              c.checkedAfter ? QStringLiteral("True") : QStringLiteral("False"));
    // Whenever the mode ends up on, someone can sign in.
    if (c.showlog && QString::fromUtf8(c.showlog) == QStringLiteral("True")) {
        EXPECT_TRUE(AnyUserStored());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SignInModeTest,
    ::testing::Values(
        ModeCase{"OnYesCreatesAUser", false, false, MessageAnswer::Yes, "Jana", "True", true},
        ModeCase{"OnYesThenStornoLeavesItOff", false, true, MessageAnswer::Yes, "", nullptr, false},
        ModeCase{"OnNoWithAUser", false, true, MessageAnswer::No, nullptr, "True", true},
        ModeCase{"OnNoWithoutAUserAsksForOne", false, false, MessageAnswer::No, "Petr", "True", true},
        ModeCase{"OnNoWithoutAUserAndStornoLeavesItOff", false, false, MessageAnswer::No, "", nullptr, false},
        ModeCase{"OnCancelSwitchesOff", false, true, MessageAnswer::Cancel, nullptr, "False", false},
        ModeCase{"OffOk", true, true, MessageAnswer::Ok, nullptr, "False", false},
        ModeCase{"OffCancelKeepsItOn", true, true, MessageAnswer::Cancel, nullptr, "True", true}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(SignInModeTest, FailedStoreIsShownAndTheMarkStays)
{
    // The mode is on in both the setting and the mark, and the answer Ok asks to switch it off
    // while the store cannot be written.
    keys::ShowSignIn.write(QStringLiteral("True"));
    main().Uhu->setChecked(true);
    breakTheStore();
    platform().dialogs().messageAnswers.push_back(MessageAnswer::Ok);

    main().Uhu->trigger();

    // The first message is the question and the second is the error.
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].text, QStringLiteral("Vyskytla se chyba.\r\n'Nastavení nelze uložit.'"));
    EXPECT_EQ(messages()[1].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(main().Uhu->isChecked());
    repairTheStore();
    // The write went to the broken path, so the real file still holds "True".
    EXPECT_EQ(setting(QStringLiteral("Showlog")), QStringLiteral("True"));
}

// ---- start-up ------------------------------------------------------------------------

struct StartCase
{
    const char* name;
    const char* showlog; // nullptr: not stored
    const char* user;    // what is stored under "Jana": nullptr = nothing, "#hash" = a hash
    bool signIn;         // the sign-in window comes first
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

// No Main() is called in SetUp here, so each case can write its values before the program starts.
class StartBranchTest : public UsersTest, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(StartBranchTest, SignInWindowOnlyWhenSomeoneCanSignIn)
{
    const StartCase& c = GetParam();
    if (c.showlog)
        keys::ShowSignIn.write(QString::fromUtf8(c.showlog));
    // "#hash" stores a real hash of "pw"; any other string is written under "Jana" as given, the
    // way an older installation kept the password as typed.
    if (c.user && QByteArray(c.user) == "#hash")
        storeUser(QStringLiteral("Jana"), QStringLiteral("pw"));
    else if (c.user)
        SaveSetting(kAppName, QStringLiteral("Path"), QStringLiteral("Jana"), QString::fromUtf8(c.user));

    ASSERT_TRUE(Main());

    const FLogin* login = registry().find<FLogin>();
    // The sign-in window and the main window exclude each other at start-up.
    EXPECT_EQ(login && login->isVisible(), c.signIn);
    EXPECT_EQ(mainWindowShown(), !c.signIn);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, StartBranchTest,
    ::testing::Values(StartCase{"ModeOnWithAUser", "True", "#hash", true},
                      StartCase{"ModeOnWithAnOlderInstallationsUser", "True", "tajne", true},
                      StartCase{"ModeOnWithoutAUser", "True", nullptr, false},
                      StartCase{"ModeOnWithAnEmptyValue", "True", "", false},
                      StartCase{"ModeOff", "False", "#hash", false},
                      StartCase{"ModeMissing", nullptr, "#hash", false},
                      StartCase{"ModeUnreadable", "abc", "#hash", false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace almarin::testing
