/*
 * Keeps users as keys in the settings section they share with the program's own values, with each
 * user's value a password hash. IsUsableUserName rejects blank names, names with the store's
 * separators and any reserved key, so user lookups never read or overwrite the program's settings.
 * ReadStoredPassword classifies a stored value as missing, a hash or clear text. CheckPassword
 * compares a typed password against it and returns a fresh hash whenever a clear-text password
 * matches, for the caller to store.
 */
#include "users/userstore.h"

#include "core/settingkeys.h"
#include "core/settingsstore.h"

namespace almarin {

namespace {

const QString kSection = QString::fromUtf8(sections::Path);

} // namespace

QStringList ReservedUserNames()
{
    // Every key that the program keeps in the section of the users.
    const SettingKey* const own[] = {
        &keys::DataFolder,
        &keys::Picture,
        &keys::CyferonPath,
        &keys::VelunkaPath,
        &keys::LhutomerPath,
        &keys::MerinkaPath,
        &keys::ListaraPath,
        &keys::SmenarPath,
        &keys::ExcelPath,
        &keys::FirstStart,
        &keys::MainTop,
        &keys::MainLeft,
        &keys::StartMinimized,
        &keys::AlwaysOnTop,
        &keys::AskBeforeExit,
        &keys::DontAskCorner,
        &keys::Corner,
        &keys::StatusBarShown,
        &keys::StatusTime,
        &keys::DateFormat,
        &keys::ToolBarStyle,
        &keys::LastUser,
        &keys::ShowSignIn,
        &keys::SignInMenuChecked,
        &keys::BackupFailureReported,
    };
    QStringList names;
    // Duplicates are dropped without regard to case, so two keys differing only in letter case
    // give one entry.
    for (const SettingKey* key : own) {
        const QString name = QString::fromUtf8(key->key);
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

bool IsUsableUserName(const QString& name)
{
    // trimmed() only serves the blank test: "  " is rejected, but " ana" passes and is stored with
    // its space.
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    // The list is rebuilt on every call, and the comparison ignores case, so any own key typed in
    // other letters is refused too.
    return !ReservedUserNames().contains(name, Qt::CaseInsensitive);
}

bool AnyUserStored()
{
    for (const QString& name : SettingNames(kAppName, kSection)) {
        // Own keys fail the name test, and names with empty values are not counted.
        if (IsUsableUserName(name) && !GetSetting(kAppName, kSection, name).isEmpty())
            return true;
    }
    return false;
}

bool SignInRequired()
{
    // A missing or unparseable mode setting counts as off.
    return settingToBool(keys::ShowSignIn.read()).value_or(false) && AnyUserStored();
}

StoredPassword ReadStoredPassword(const QString& userName)
{
    StoredPassword stored;
    // An unusable name returns Missing with an empty value, so the store is never read under a
    // reserved key.
    if (!IsUsableUserName(userName))
        return stored;
    stored.value = GetSetting(kAppName, kSection, userName);
    // An empty value is no password: it cannot be told apart from a missing one.
    if (stored.value.isEmpty())
        stored.kind = StoredPassword::Kind::Missing;
    else if (IsPasswordHash(stored.value))
        stored.kind = StoredPassword::Kind::Hash;
    else
        stored.kind = StoredPassword::Kind::ClearText;
    return stored;
}

PasswordCheck CheckPassword(const StoredPassword& stored, const SecretBytes& typed)
{
    PasswordCheck check;
    switch (stored.kind) {
    case StoredPassword::Kind::Missing:
        break;
    case StoredPassword::Kind::Hash:
        // A hash that verifies needs no replacement, so hashToStore stays empty.
        check.matches = VerifyPassword(stored.value, typed);
        break;
    case StoredPassword::Kind::ClearText:
        // The stored clear text is turned into bytes the same way the typed one was, then
        // compared. If hashing fails after a match, matches is still true and hashToStore stays
        // empty.
        check.matches = SecretBytes(stored.value).equals(typed);
        if (check.matches)
            check.hashToStore = HashPassword(typed);
        break;
    }
    return check;
}

bool StoreUserPassword(const QString& userName, const QString& hash)
{
    // The hash check comes before the write, so clear text is never saved through this function.
    return IsUsableUserName(userName) && IsPasswordHash(hash) &&
           SaveSetting(kAppName, kSection, userName, hash);
}

} // namespace almarin
