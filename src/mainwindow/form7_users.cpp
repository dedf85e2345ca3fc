// The main window's commands of the users: the new-user window and the switch of the
// sign-in mode.

#include "mainwindow/form7.h"

#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "users/ilogin.h"
#include "users/signinparts.h"
#include "users/userstore.h"

#include <QAction>

namespace almarin {

namespace {

const QString kUsersTitle = QStringLiteral("Almarin - Uživatelé?");

platform::MessageAnswer askAboutMode(const QString& text, platform::MessageButtons buttons, int defaultButton)
{
    platform::MessageRequest request;
    request.text = text;
    request.title = kUsersTitle;
    request.buttons = buttons;
    request.icon = platform::MessageIcon::Question;
    request.defaultButton = defaultButton;
    return platform::dialogs().message(request);
}

} // namespace

void Form7::Novuz_Click()
{
    ILogin::ShowModal();
}

void Form7::Uhu_Click()
{
    // The item's caption without its "&".
    const QString mode = Uhu->text().mid(1);
    std::optional<bool> modeOn; // what "Showlog" becomes, when the answer decides it here
    if (!Uhu->isChecked()) {
        const platform::MessageAnswer answer =
            askAboutMode(QStringLiteral("Po přepnutí do módu ") + mode + QLatin1Char('\n') +
                             QStringLiteral("budete při startu dotázán na heslo a uživatele.\n"
                                            "Je potřeba mít vytvořeného uživatele.\n"
                                            "Mám ho vytvořit?"),
                         platform::MessageButtons::YesNoCancel, 1);
        // Without a user nobody could sign in: the new-user window decides then.
        if (answer == platform::MessageAnswer::Yes ||
            (answer == platform::MessageAnswer::No && !AnyUserStored()))
            ILogin::ShowModal();
        else
            modeOn = answer == platform::MessageAnswer::No;
    } else {
        const platform::MessageAnswer answer =
            askAboutMode(QStringLiteral("Přepínám se z módu ") + mode + QStringLiteral(".\n") +
                             QStringLiteral("V případě kladné odpovědi už nebutete dotazováni na heslo."),
                         platform::MessageButtons::OkCancel, 0);
        modeOn = answer != platform::MessageAnswer::Ok;
    }
    // The check mark follows the mode only once the mode is stored.
    if (modeOn) {
        if (keys::ShowSignIn.write(boolToSetting(*modeOn)))
            Uhu->setChecked(*modeOn);
        else
            ShowStoreFailure();
    }
    keys::SignInMenuChecked.write(boolToSetting(Uhu->isChecked()));
}

} // namespace almarin
