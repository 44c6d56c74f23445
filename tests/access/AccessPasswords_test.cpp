// Access passwords are kept only as one-way hashes, and a typed password is checked against
// them exactly; the login's check against a real catalog's access row.

#include "access/AccessPasswords.h"
#include "catalog/CatalogState.h"
#include "catalog/mAccess.h"
#include "catalog/mMain.h"
#include "core/HuntERR31.h"
#include "support/ScriptedAccessWindows.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using AccessPasswords::HashPassword;
using AccessPasswords::PasswordMatches;

TEST(AccessPasswordHash, IsASaltedArgon2idHashThatFitsItsFieldAndNeverThePassword)
{
    const QString password = QStringLiteral("Open sesame");
    const QString first = HashPassword(password);
    const QString second = HashPassword(password);
    EXPECT_TRUE(first.startsWith(QStringLiteral("$argon2id$"))) << first.toStdString();
    EXPECT_NE(first, second); // a new salt every time
    EXPECT_FALSE(first.contains(password));
    // The field holds 255 characters, whatever the length of the password.
    const QString longPassword(1000, u'p');
    EXPECT_LE(HashPassword(longPassword).size(), 255);
    EXPECT_TRUE(PasswordMatches(HashPassword(longPassword), longPassword));
    // The empty password is no password.
    EXPECT_TRUE(HashPassword(QString()).isNull());
    EXPECT_TRUE(HashPassword(QStringLiteral("")).isNull());
}

TEST(AccessPasswordHash, ATypedPasswordMatchesExactlyTheOneStored)
{
    const QVariant secret = HashPassword(QStringLiteral("Secret 1"));
    const QVariant blanks = HashPassword(QStringLiteral("   "));
    const QVariant accents = HashPassword(QStringLiteral("Pässwörd ✓"));
    const QVariant none;
    // A text of the old cipher, or anything else that is not such a hash, matches nothing.
    const QVariant cipher = QStringLiteral("3F 0A 91 B2 4C 77 E0 12 9D 5A 33 08 C1 6E F4 20");
    struct Case {
        const QVariant& stored;
        QString typed;
        bool matches;
    };
    const Case cases[] = {
        {secret, QStringLiteral("Secret 1"), true},
        {secret, QStringLiteral("secret 1"), false},
        {secret, QStringLiteral("Secret 1 "), false},
        {secret, QStringLiteral(" Secret 1"), false},
        {secret, QString(), false},
        {blanks, QStringLiteral("   "), true},
        {blanks, QString(), false},
        {accents, QStringLiteral("Pässwörd ✓"), true},
        {accents, QStringLiteral("Passwort ✓"), false},
        {none, QString(), true},
        {none, QStringLiteral("x"), false},
        {cipher, QString(), false},
        {cipher, QStringLiteral("3F"), false},
        {QStringLiteral(""), QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasswordMatches(c.stored, c.typed), c.matches)
            << c.stored.toString().toStdString() << " / " << c.typed.toStdString();
}

namespace {

class Login : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(mAccess::CreateDB(dir.filePath(QStringLiteral("cat.tnwc")), false), 1);
        writeAccessRow(CatalogDatabase, QStringLiteral("Full"), QString(), true);
        AccessReadOnly = true;
        LoginAccepted = false;
    }
    void TearDown() override
    {
        mMain::Closing();
        AccessReadOnly = LoginAccepted = false;
        HuntERR31::resetState();
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(Login, GrantsTheChosenModeOnlyWithItsPassword)
{
    EXPECT_FALSE(AccessPasswords::AcceptLogin(true, QStringLiteral("full")));
    EXPECT_FALSE(AccessPasswords::AcceptLogin(true, QString()));
    EXPECT_FALSE(AccessPasswords::AcceptLogin(false, QStringLiteral("Full"))); // read-only has none
    EXPECT_TRUE(AccessReadOnly);
    EXPECT_FALSE(LoginAccepted);

    EXPECT_TRUE(AccessPasswords::AcceptLogin(true, QStringLiteral("Full")));
    EXPECT_FALSE(AccessReadOnly);
    EXPECT_TRUE(LoginAccepted);
    EXPECT_TRUE(AccessPasswords::AcceptLogin(false, QString()));
    EXPECT_TRUE(AccessReadOnly);
}

TEST_F(Login, ATypedPasswordNeverReachesTheErrorReport)
{
    mMain::Closing();
    const QString typed = QStringLiteral("my secret words");
    EXPECT_THROW(AccessPasswords::AcceptLogin(true, typed), AppError);
    const QString report = HuntERR31::ErrReportText();
    EXPECT_TRUE(report.contains(QStringLiteral("AccessPasswords.AcceptLogin(FullMode=True, Password={redacted})")))
        << report.toStdString();
    EXPECT_FALSE(report.contains(typed));
}
