#include "access/AccessPasswords.h"

#include "catalog/CatalogState.h"
#include "core/HuntERR31.h"
#include "platform/Recordset.h"

#include <sodium.h>

#include <QByteArray>

namespace {

const QString Source = QStringLiteral("AccessPasswords");

void requireSodium()
{
    static const int ready = sodium_init();
    if (ready < 0)
        ErrRaise(HuntERR31::ERRMAP_APP_FIRST, Source, QStringLiteral("The password library cannot be started"));
}

// The UTF-8 bytes of a password, wiped when they go.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text)
        : m_bytes(text.toUtf8())
    {
    }
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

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
    if (crypto_pwhash_str_alg(hash, bytes.data(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        ErrRaise(HuntERR31::ERRMAP_APP_FIRST, Source, QStringLiteral("Not enough memory to protect the password"));
    return QString::fromLatin1(hash);
}

bool PasswordMatches(const QVariant& stored, const QString& Password)
{
    ErrScope err("AccessPasswords.PasswordMatches(stored,Password)", redacted(stored), redacted(Password));
    if (stored.isNull())
        return Password.isEmpty();
    const QByteArray hash = stored.toString().toLatin1();
    // A hash never holds a NUL, and the library reads the text up to one.
    if (hash.size() >= qsizetype(crypto_pwhash_STRBYTES) || hash.contains('\0'))
        return false;
    ERR_LINE;
    requireSodium();
    const SecretBytes bytes(Password);
    return crypto_pwhash_str_verify(hash.constData(), bytes.data(), bytes.size()) == 0;
}

bool AcceptLogin(bool FullMode, const QString& Password)
{
    ErrScope err("AccessPasswords.AcceptLogin(FullMode,Password)", FullMode, redacted(Password));
    ERR_LINE;
    const AccessModeRow row = ReadAccessMode();
    ERR_LINE;
    if (!PasswordMatches(FullMode ? row.FullPW : row.ReadOnlyPW, Password))
        return false;
    AccessReadOnly = !FullMode;
    LoginAccepted = true;
    return true;
}

} // namespace AccessPasswords
