#pragma once
// The access passwords of the open catalog and the check of a typed password. A catalog keeps
// each mode's password only as a salted, slow one-way hash (Argon2id, in libsodium's
// crypto_pwhash_str form), never in a form that could be turned back into the password;
// Null means the mode has no password. Runs on the UI thread, on the program's open catalog.

#include <QString>
#include <QVariant>

namespace AccessPasswords {

// The catalog's access row (the first row of AccessMode).
struct AccessModeRow {
    QVariant FullPW;            // the hash of the full-access password; Null: no password
    QVariant ReadOnlyPW;        // the same for the read-only mode
    bool DefaultIsFull = false; // Null counts as read-only
};
AccessModeRow ReadAccessMode();

// The stored form of a password: its hash, different at every call. The empty password is
// no password: a null text, stored as Null.
QString HashPassword(const QString& password);

// Whether Password is the one stored: a Null field matches only the empty password; a hash
// matches exactly the text it was made from (letter case and blanks count). A stored text
// that is not a hash of this form matches nothing.
bool PasswordMatches(const QVariant& stored, const QString& Password);

// The login's check: when Password is the password of the chosen mode (FullMode True for full
// access), that mode is granted (AccessReadOnly) and LoginAccepted becomes True. Otherwise
// nothing changes and the result is false.
bool AcceptLogin(bool FullMode, const QString& Password);

} // namespace AccessPasswords
