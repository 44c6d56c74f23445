#pragma once
// The access passwords of the open catalog and the check of a typed password. A catalog keeps
// each mode's password only as a salted, slow one-way hash (Argon2id, in libsodium's
// crypto_pwhash_str form), never in a form that could be turned back into the password;
// Null means the mode has no password. Catalogs of earlier versions kept a password as cipher
// text (upper-case hex pairs of LegacyCipher under the password cipher key): such a text is
// deciphered only to check a typed password, and the login that matches it replaces it by
// the hash. Runs on the UI thread, on the program's open catalog.

#include "base/SettingsStore.h"

#include <QString>
#include <QVariant>

#include <optional>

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
// matches exactly the text it was made from (letter case and blanks count), and so does a
// cipher text of an earlier catalog that deciphers under the password cipher key. Any other
// stored text (a cipher text that does not decipher, another key's, a damaged one) matches
// nothing, so a protected mode never opens by mistake. Nor does a hash that asks for more
// memory, passes or lanes than HashPassword uses: it is refused without being computed.
bool PasswordMatches(const QVariant& stored, const QString& Password);

// Whether a stored password is in the cipher-text form of earlier catalogs.
bool IsCipherText(const QVariant& stored);

// The key text under which earlier catalogs enciphered their passwords: an installation
// setting whose default is the key those catalogs were written under. It serves only to read
// such a password once.
inline const SettingsStore::Setting<QString> PasswordCipherKeySetting{
    SettingsStore::Section::Catalog, QStringLiteral("PasswordCipherKey"), QStringLiteral("kep-zo wax bid-QY")};
QString PasswordCipherKey();

// The login's check: when Password is the password of the chosen mode (FullMode True for full
// access), that mode is granted (AccessReadOnly) and LoginAccepted becomes True; a cipher
// text that it matched is replaced by the password's hash, whichever mode is in force, as
// long as the catalog file can be written (otherwise a later login does it, and nothing is
// written). Otherwise nothing changes and the result is false.
bool AcceptLogin(bool FullMode, const QString& Password);

// What the access-options window stores, in one update of the access row: the default mode,
// and for each mode its new password: none keeps the one stored, an empty text removes it
// (Null), any other text is stored as its hash. Raises NoCurrentRecord when the catalog has
// no access row; a failure leaves the row as it was.
void StoreAccessOptions(bool DefaultIsFull, const std::optional<QString>& FullPW,
                        const std::optional<QString>& ReadOnlyPW);

} // namespace AccessPasswords
