#include "access/AccessPasswords.h"

#include "access/CipherHex.h"
#include "access/LegacyCipher.h"
#include "base/ErrorHandling.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"

#include <sodium.h>

#include <QByteArray>
#include <QRegularExpression>

namespace {

const QString PasswordsSource = QStringLiteral("AccessPasswords");

void requireSodium()
{
    static const int ready = sodium_init();
    if (ready < 0)
        ErrRaise(ErrorHandling::ERRMAP_APP_FIRST, PasswordsSource,
                 QStringLiteral("The password library cannot be started"));
}

// The UTF-8 bytes of a password, wiped when they go.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text)
        : m_bytes(text.toUtf8())
    {
    }
    explicit SecretBytes(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    SecretBytes(SecretBytes&&) = default;

    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }
    bool operator==(const SecretBytes& other) const
    {
        return m_bytes.size() == other.m_bytes.size() &&
               sodium_memcmp(m_bytes.constData(), other.m_bytes.constData(), size_t(m_bytes.size())) == 0;
    }

private:
    QByteArray m_bytes;
};

// The cipher-text form: two upper-case hex digits per byte, single blanks between the pairs.
const QRegularExpression& cipherTextForm()
{
    static const QRegularExpression form(QStringLiteral("^[0-9A-F]{2}( [0-9A-F]{2})*$"));
    return form;
}

// The password that a cipher text of an earlier catalog holds, as its bytes; nothing when the
// text does not decipher to a whole message under the password cipher key. Only a message
// (a multiple of 8 bytes, at least 16) whose length field fits counts: anything else is
// unreadable and must not stand for a password, empty or not.
std::optional<SecretBytes> decipheredPassword(const QString& text)
{
    if (!cipherTextForm().match(text).hasMatch())
        return std::nullopt;
    QByteArray message = CipherHex::HexToText(text);
    if (message.size() < 16 || message.size() % 8 != 0)
        return std::nullopt;
    try {
        LegacyCipher cipher;
        cipher.DecryptByte(message, AccessPasswords::PasswordCipherKey());
    } catch (const AppError&) {
        sodium_memzero(message.data(), size_t(message.size()));
        ErrClear();
        return std::nullopt;
    }
    return SecretBytes(std::move(message));
}

// The cost of the hashes this program writes. A stored hash names its own cost, and the
// catalog is a file anyone may have written: a hash that asks for more memory, passes or
// lanes than these is never computed (the login would hold the program for minutes and take
// gigabytes), it only fails to match.
constexpr unsigned long long HashOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t HashMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool costWithinLimits(const QByteArray& hash)
{
    static const QRegularExpression form(
        QStringLiteral("^\\$argon2id?\\$v=19\\$m=([0-9]{1,10}),t=([0-9]{1,10}),p=([0-9]{1,3})\\$[A-Za-z0-9+/]+\\$"
                       "[A-Za-z0-9+/]+$"));
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(hash));
    if (!m.hasMatch())
        return false;
    const quint64 memoryKiB = m.captured(1).toULongLong();
    const quint64 passes = m.captured(2).toULongLong();
    const quint64 lanes = m.captured(3).toULongLong();
    return memoryKiB <= HashMemLimit / 1024 && passes <= HashOpsLimit && lanes == 1;
}

// The first row of AccessMode, which every reader and writer works on.
const QString FirstAccessRow = QStringLiteral(" WHERE rowid = (SELECT min(rowid) FROM AccessMode)");

QVariant storedForm(const QString& password)
{
    const QString hash = AccessPasswords::HashPassword(password);
    return hash.isNull() ? QVariant() : QVariant(hash);
}

// Puts the hash of Password in the place of the cipher text that it matched, at a login of
// either kind: also while the read-only mode is in force (a switch to full access from it),
// which keeps the catalog from every other write, since the reversible text is the one thing
// the login must not leave. A catalog file that cannot be written (write-protected, opened
// read-only) is left as it is; a failure leaves the cipher text. Either way a later login
// replaces it.
void replaceCipherText(bool FullMode, const QVariant& cipherText, const QString& Password)
{
    if (FileReadOnly || CatalogDatabase.isReadOnly() || CatalogDatabase.inTransaction())
        return;
    const QString field = FullMode ? QStringLiteral("FullPW") : QStringLiteral("ReadOnlyPW");
    const bool queryOnly = CatalogDatabase.isQueryOnly();
    if (queryOnly)
        CatalogDatabase.setQueryOnly(false);
    try {
        CatalogDatabase.execute(QStringLiteral("UPDATE AccessMode SET ") + field + QStringLiteral(" = ?") +
                                    FirstAccessRow + QStringLiteral(" AND ") + field + QStringLiteral(" = ?"),
                                {storedForm(Password), cipherText});
    } catch (const AppError&) {
        ErrClear();
    }
    // Outside the failure's handling: the read-only mode that cannot be put back is an error of
    // the login, not one to pass over.
    if (queryOnly)
        CatalogDatabase.setQueryOnly(true);
}

} // namespace

namespace AccessPasswords {

AccessModeRow ReadAccessMode()
{
    ErrScope err("AccessPasswords.ReadAccessMode");
    ERR_LINE;
    const Snapshot row(CatalogDatabase, QStringLiteral("Select * From AccessMode"));
    ERR_LINE;
    AccessModeRow r;
    r.FullPW = row.field(u"FullPW");
    r.ReadOnlyPW = row.field(u"ReadOnlyPW");
    const QVariant defaultIsFull = row.field(u"DefaultIsFull");
    r.DefaultIsFull = !defaultIsFull.isNull() && defaultIsFull.toLongLong() != 0;
    return r;
}

QString HashPassword(const QString& password)
{
    ErrScope err("AccessPasswords.HashPassword(password)", redacted(password));
    if (password.isEmpty())
        return QString();
    ERR_LINE;
    requireSodium();
    const SecretBytes bytes(password);
    char hash[crypto_pwhash_STRBYTES];
    ERR_LINE;
    if (crypto_pwhash_str_alg(hash, bytes.data(), bytes.size(), HashOpsLimit, HashMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        ErrRaise(ErrorHandling::ERRMAP_APP_FIRST, PasswordsSource,
                 QStringLiteral("Not enough memory to protect the password"));
    return QString::fromLatin1(hash);
}

bool PasswordMatches(const QVariant& stored, const QString& Password)
{
    ErrScope err("AccessPasswords.PasswordMatches(stored,Password)", redacted(stored), redacted(Password));
    if (stored.isNull())
        return Password.isEmpty();
    if (IsCipherText(stored)) {
        ERR_LINE;
        const std::optional<SecretBytes> password = decipheredPassword(stored.toString());
        return password && *password == SecretBytes(Password);
    }
    const QByteArray hash = stored.toString().toLatin1();
    // A hash never holds a NUL, and the library reads the text up to one.
    if (hash.size() >= qsizetype(crypto_pwhash_STRBYTES) || hash.contains('\0') || !costWithinLimits(hash))
        return false;
    ERR_LINE;
    requireSodium();
    const SecretBytes bytes(Password);
    return crypto_pwhash_str_verify(hash.constData(), bytes.data(), bytes.size()) == 0;
}

bool IsCipherText(const QVariant& stored)
{
    return !stored.isNull() && cipherTextForm().match(stored.toString()).hasMatch();
}

QString PasswordCipherKey()
{
    return PasswordCipherKeySetting.read();
}

bool AcceptLogin(bool FullMode, const QString& Password)
{
    ErrScope err("AccessPasswords.AcceptLogin(FullMode,Password)", FullMode, redacted(Password));
    ERR_LINE;
    const AccessModeRow row = ReadAccessMode();
    const QVariant& stored = FullMode ? row.FullPW : row.ReadOnlyPW;
    ERR_LINE;
    if (!PasswordMatches(stored, Password))
        return false;
    if (IsCipherText(stored)) {
        ERR_LINE;
        replaceCipherText(FullMode, stored, Password);
    }
    AccessReadOnly = !FullMode;
    LoginAccepted = true;
    return true;
}

void StoreAccessOptions(bool DefaultIsFull, const std::optional<QString>& FullPW,
                        const std::optional<QString>& ReadOnlyPW)
{
    ErrScope err("AccessPasswords.StoreAccessOptions(DefaultIsFull,FullPW,ReadOnlyPW)", DefaultIsFull, redacted(FullPW),
                 redacted(ReadOnlyPW));
    QString sql = QStringLiteral("UPDATE AccessMode SET DefaultIsFull = ?");
    QVariantList params{DefaultIsFull};
    if (FullPW) {
        ERR_LINE;
        sql += QStringLiteral(", FullPW = ?");
        params << storedForm(*FullPW);
    }
    if (ReadOnlyPW) {
        ERR_LINE;
        sql += QStringLiteral(", ReadOnlyPW = ?");
        params << storedForm(*ReadOnlyPW);
    }
    ERR_LINE;
    if (CatalogDatabase.execute(sql + FirstAccessRow, params) == 0)
        ErrRaise(DbError::NoCurrentRecord, PasswordsSource, QStringLiteral("The catalog has no access row"));
}

} // namespace AccessPasswords
