#pragma once

#include "users/passwordhash.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace almarin {

// Users live in the settings section "Path" beside the program's own values: the value
// under a user's name is the hash string of that user's password. Names match without
// regard to letter case, as every key of the store does.

// The program's own keys of that section; no user may carry one of these names.
QStringList ReservedUserNames();

// A name that can be stored as a user: not empty or blank, no level separator of the
// store ("/" or "\"), and none of the program's own keys in any letter case.
bool IsUsableUserName(const QString& name);

// Whether at least one user is stored (a usable name with a value under it).
bool AnyUserStored();

// Whether start-up asks for a sign-in: the mode is on and someone can sign in. With no
// user stored nobody could, so the diary opens as if the mode were off.
bool SignInRequired();

// What is stored under a user name: nothing, a hash of ours, or an older installation's
// password as typed.
struct StoredPassword
{
    enum class Kind { Missing, Hash, ClearText };
    Kind kind = Kind::Missing;
    QString value;
};
StoredPassword ReadStoredPassword(const QString& userName);

// The outcome of a sign-in check. A password that was stored as typed and matched comes
// back hashed, to be stored in its place.
struct PasswordCheck
{
    bool matches = false;
    std::optional<QString> hashToStore;
};

// Compares a typed password with what is stored. Takes about as long as one hash
// (a tenth of a second and more), so the windows run it off their thread; it touches no
// settings and no window.
PasswordCheck CheckPassword(const StoredPassword& stored, const SecretBytes& typed);

// Stores a hash string under a user name; false when the store could not be written.
bool StoreUserPassword(const QString& userName, const QString& hash);

} // namespace almarin
