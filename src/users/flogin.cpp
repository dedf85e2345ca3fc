/*
 * Sign-in dialog: it builds a name and password form, fills in the last signed-in user, and checks
 * the typed password against the stored one away from the window's thread. While the check runs,
 * m_checking ignores further OK presses; the result comes back to finishCheck. On a match it
 * remembers the user, shows Form7, hides this window and unloads it later; on a mismatch it warns
 * and selects the password again. Stormo, Esc and the close box all end the program. event() and
 * eventFilter() pass activation and focus-in events to the Form_Activate and GotFocus handlers.
 */
#include "users/flogin.h"

#include "app/startup.h"
#include "app/windowregistry.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "mainwindow/form7.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "users/offthread.h"
#include "users/signinparts.h"
#include "users/userstore.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace almarin {

FLogin::FLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("Almarin  -  Login"));

    auto* grid = new QGridLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    txtUserName = AddTextRow(grid, lblLabels[0], "txtUserName", QStringLiteral("Jméno:"));
    txtPassword = AddTextRow(grid, lblLabels[1], "txtPassword", QStringLiteral("Heslo:"));
    MaskPassword(txtPassword);
    // The filter sends focus-in on either box to eventFilter, which selects the whole text.
    for (QLineEdit* box : {txtUserName, txtPassword})
        box->installEventFilter(this);

    AddButtonRow(layout, cmdOK, cmdCancel, QStringLiteral("Stormo"));
    setFixedWidth(300);

    connect(cmdOK, &QPushButton::clicked, this, &FLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FLogin::cmdCancel_Click);
    // Runs last, once both boxes exist, because it fills in the name box.
    Form_Load();
}

void FLogin::Form_Load()
{
    ApplySignInLook(this);
    txtUserName->setText(keys::LastUserInSignIn.read());
}

void FLogin::Form_Activate()
{
    // With a name already filled in, focus goes straight to the password.
    if (!txtUserName->text().isEmpty())
        txtPassword->setFocus(Qt::ActiveWindowFocusReason);
}

void FLogin::txtUserName_GotFocus()
{
    SelectWholeText(txtUserName);
}

void FLogin::txtPassword_GotFocus()
{
    SelectWholeText(txtPassword);
}

void FLogin::cmdOK_Click()
{
    // Ignores OK while an earlier check is still running.
    if (m_checking)
        return;
    const QString userName = txtUserName->text();
    const StoredPassword stored = ReadStoredPassword(userName);
    // The typed password is held in a shared object that the worker captures, so the worker does
    // not depend on the edit box, which can be cleared before the check ends.
    auto typed = std::make_shared<const SecretBytes>(txtPassword->text());
    setChecking(true);
    // The hash takes a good part of a second: the window keeps painting meanwhile.
    RunOffThread<PasswordCheck>(
        this, [stored, typed] { return CheckPassword(stored, *typed); },
        [this, userName](const PasswordCheck& check) {
            // Checking is cleared before the result is handled, so OK works again after a
            // mismatch.
            setChecking(false);
            finishCheck(userName, check);
        });
}

void FLogin::finishCheck(const QString& userName, const PasswordCheck& check)
{
    // If the window was hidden while the hash was running, the result is dropped and nobody is
    // signed in.
    if (!isVisible())
        return; // Stormo came first
    if (check.matches) {
        // An older installation's password as typed is replaced by its hash now; should
        // that fail, it is tried again at the next sign-in.
        if (check.hashToStore)
            StoreUserPassword(userName, *check.hashToStore);
        signIn(userName);
        return;
    }
    platform::MessageRequest request;
    request.text = QStringLiteral("Heslo nebo jméno se neschoduje");
    request.title = MessageTitle(QStringLiteral("Login!"));
    request.buttons = platform::MessageButtons::Ok;
    request.icon = platform::MessageIcon::Exclamation;
    platform::dialogs().message(request);
    // Focus comes back to the password and its text is selected explicitly, so typing replaces the
    // wrong password.
    txtPassword->setFocus(Qt::OtherFocusReason);
    txtPassword_GotFocus();
}

void FLogin::signIn(const QString& userName)
{
    // The remembered name fills the name box at the next sign-in.
    keys::LastUserInSignIn.write(userName);
    txtPassword->clear();
    auto& registry = WindowRegistry::instance();
    // The main window is shown before this one hides, so there is always a window on screen.
    registry.get<Form7>().show();
    hide();
    ShowToolbarIfChecked();
    // The window cannot go away inside its own handler; it is unloaded right after.
    QTimer::singleShot(0, &registry.get<Form7>(), [] { WindowRegistry::instance().unload<FLogin>(); });
}

void FLogin::setChecking(bool checking)
{
    m_checking = checking;
    // OK stays disabled and the cursor shows waiting for as long as the check runs.
    cmdOK->setEnabled(!checking);
    if (checking)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void FLogin::cmdCancel_Click()
{
    // The typed password is cleared before the window hides and the program ends.
    txtPassword->clear();
    hide();
    EndProgram();
}

void FLogin::reject()
{
    cmdCancel_Click();
}

bool FLogin::event(QEvent* event)
{
    // The base class handles the event first; an activation then also runs Form_Activate.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

bool FLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtUserName)
            txtUserName_GotFocus();
        else if (watched == txtPassword)
            txtPassword_GotFocus();
    }
    // The base result is returned, so focus events still reach the boxes after selecting.
    return QDialog::eventFilter(watched, event);
}

} // namespace almarin
