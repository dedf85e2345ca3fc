/*
 * Lets the user create a new user account and password from a modal dialog. The constructor builds
 * three text boxes with the shared sign-in helpers and routes each box's focus-in through
 * eventFilter to a select-all handler. OK checks the name and that the password matches its
 * confirmation, then hashes the password on a pool thread with RunOffThread. storeUser receives
 * the hash back on the window's thread and writes the user and the sign-in keys, putting the mode
 * back if any write fails. m_hashing blocks a second OK while a hash is running, and done clears
 * both password boxes however the window closes.
 */
#include "users/ilogin.h"

#include "app/windowregistry.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "mainwindow/form7.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "settings/iconset.h"
#include "settings/storedvalues.h"
#include "users/offthread.h"
#include "users/signinparts.h"
#include "users/userstore.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace almarin {

namespace {

const QString kCaption = QStringLiteral("Almarin  -  Nový uživatel");

} // namespace

ILogin::ILogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ILogin"));
    setWindowTitle(kCaption);
    setModal(true);

    auto* grid = new QGridLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // AddTextRow puts each box in the grid's next row, so these three calls fix the order on
    // screen; lblLabels[0..2] receive the labels.
    txtUserName = AddTextRow(grid, lblLabels[0], "txtUserName", QStringLiteral("Jméno:"));
    txtPassword = AddTextRow(grid, lblLabels[1], "txtPassword", QStringLiteral("Hesko:"));
    Text1 = AddTextRow(grid, lblLabels[2], "Text1", QStringLiteral("Potvrzení hesla:"));
    // Only the two password boxes are masked; the name stays readable.
    for (QLineEdit* box : {txtPassword, Text1})
        MaskPassword(box);
    // The filter turns each FocusIn on these boxes into the matching _GotFocus call.
    for (QLineEdit* box : {txtUserName, txtPassword, Text1})
        box->installEventFilter(this);

    AddButtonRow(layout, cmdOK, cmdCancel, QStringLiteral("Storno"));
    setFixedWidth(320);

    connect(cmdOK, &QPushButton::clicked, this, &ILogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ILogin::cmdCancel_Click);
    // Form_Load runs after the boxes and buttons exist.
    Form_Load();
}

void ILogin::ShowModal()
{
    auto& registry = WindowRegistry::instance();
    // get hands back the registered instance, and exec blocks until done() closes it.
    registry.get<ILogin>().exec();
    registry.unload<ILogin>();
}

void ILogin::Form_Load()
{
    // ApplySignInLook sets the application icon, so the next line has to follow it or the settings
    // icon would be overwritten.
    ApplySignInLook(this);
    // The settings dialog's own icon, chosen on its icon page, marks this window too.
    setWindowIcon(QIcon(IconImage(stored::iconNumber(keys::SettingsIcon))));
}

void ILogin::txtUserName_GotFocus()
{
    SelectWholeText(txtUserName);
}

void ILogin::txtPassword_GotFocus()
{
    SelectWholeText(txtPassword);
}

void ILogin::Text1_GotFocus()
{
    SelectWholeText(Text1);
}

void ILogin::cmdOK_Click()
{
    // The button is disabled while hashing, but anything that still calls this method is turned
    // away here.
    if (m_hashing)
        return;
    const QString userName = txtUserName->text();
    if (!IsUsableUserName(userName)) {
        warn(QStringLiteral("Toto jméno nelze použít."), kCaption);
        txtUserName->setFocus(Qt::OtherFocusReason);
        // If the box already had the focus, setFocus sends no FocusIn, so the select-all is called
        // directly.
        txtUserName_GotFocus();
        return;
    }
    // Nothing is stored on a mismatch: a mistyped confirmation must not switch the
    // sign-in mode on without a user who can sign in.
    if (Text1->text() != txtPassword->text()) {
        warn(QStringLiteral("Hesla se neschodují"), MessageTitle(QStringLiteral("Nový uživatel!")));
        return;
    }
    // The shared pointer keeps the password alive for the pool thread even if the dialog closes
    // first. The SecretBytes destructor wipes it when the last reference goes.
    auto password = std::make_shared<const SecretBytes>(txtPassword->text());
    setHashing(true);
    // The completion lambda runs on the window's thread and is skipped if the dialog is destroyed
    // before the hash is done.
    RunOffThread<std::optional<QString>>(
        this, [password] { return HashPassword(*password); },
        [this, userName](const std::optional<QString>& hash) {
            // The flag is cleared before storing, so a failed store leaves OK enabled for another
            // try.
            setHashing(false);
            storeUser(userName, hash);
        });
}

void ILogin::storeUser(const QString& userName, const std::optional<QString>& hash)
{
    // Storno during hashing hides the window through done(). The late hash is then dropped and
    // nothing is written.
    if (!isVisible())
        return; // Storno came first
    // The mode is switched on only once the user is stored; should a later write fail,
    // the mode is put back as it was.
    const QString modeBefore = keys::ShowSignIn.readOr(QString());
    // The && chain stops at a missing hash or at the first failing write, and the later writes are
    // skipped. Only ShowSignIn is put back; anything written before the failure stays.
    const bool stored =
        hash && StoreUserPassword(userName, *hash) && keys::ShowSignIn.write(QStringLiteral("True")) &&
        keys::SignInMenuChecked.write(QStringLiteral("True")) && keys::LastUserInSignIn.write(userName);
    if (!stored) {
        if (modeBefore.isEmpty())
            keys::ShowSignIn.remove();
        else
            keys::ShowSignIn.write(modeBefore);
        ShowStoreFailure();
        return;
    }
    // The main window's menu item is checked only if that window exists.
    if (Form7* main = WindowRegistry::instance().find<Form7>())
        main->Uhu->setChecked(true);
    accept();
}

void ILogin::cmdCancel_Click()
{
    reject();
}

void ILogin::done(int result)
{
    // Runs on every close path (OK, Storno, Esc, the close box), so no typed password stays in the
    // widgets.
    for (QLineEdit* box : {txtPassword, Text1})
        box->clear();
    QDialog::done(result);
}

void ILogin::warn(const QString& text, const QString& title)
{
    platform::MessageRequest request;
    request.text = text;
    request.title = title;
    request.buttons = platform::MessageButtons::Ok;
    request.icon = platform::MessageIcon::Exclamation;
    platform::dialogs().message(request);
}

void ILogin::setHashing(bool hashing)
{
    m_hashing = hashing;
    cmdOK->setEnabled(!hashing);
    if (hashing)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

bool ILogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtUserName)
            txtUserName_GotFocus();
        else if (watched == txtPassword)
            txtPassword_GotFocus();
        else if (watched == Text1)
            Text1_GotFocus();
    }
    // The base result is returned, so the focus event still reaches the box.
    return QDialog::eventFilter(watched, event);
}

} // namespace almarin
