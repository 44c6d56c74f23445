// Access passwords are kept only as one-way hashes, and a typed password is checked against
// them exactly; the login's check against a real catalog's access row.

#include "access/AccessPasswords.h"
#include "access/LegacyCipherText.h"
#include "base/ErrorHandling.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/Program.h"
#include "platform/DbError.h"
#include "state/CatalogState.h"
#include "support/ScriptedAccessWindows.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using AccessPasswords::HashPassword;
using AccessPasswords::PasswordMatches;

// Two hashes of one password differ, so stored texts cannot be compared with each other to check a
// password. PasswordMatches has to work from the salt inside the stored hash.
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
    // Null and empty QString must both give a null result, which is the stored value that an empty
    // typed password matches in the next test.
    EXPECT_TRUE(HashPassword(QStringLiteral("")).isNull());
}

TEST(AccessPasswordHash, ATypedPasswordMatchesExactlyTheOneStored)
{
    const QVariant secret = HashPassword(QStringLiteral("Secret 1"));
    // Blanks count as a password of their own: three blanks match, and the empty text does not.
    const QVariant blanks = HashPassword(QStringLiteral("   "));
    const QVariant accents = HashPassword(QStringLiteral("Pässwörd ✓"));
    const QVariant none;
    // A text of the old cipher, or anything else that is not such a hash, matches nothing.
    const QVariant cipher = QStringLiteral("3F 0A 91 B2 4C 77 E0 12 9D 5A 33 08 C1 6E F4 20");
    struct Case {
        // A reference, so the rows share the variants above. The temporary made for the last row
        // lives as long as the array, because brace initialization of an aggregate extends its
        // lifetime.
        const QVariant& stored;
        QString typed;
        bool matches;
    };
    // Null and the empty text are different stored values. Null means no password and accepts an
    // empty input, while a stored empty text accepts not even that.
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

// Gives each test a new catalog whose full mode has the password "Full" and whose read-only mode
// has none. The catalog and the mode flags are globals, so TearDown has to reset them for the
// tests that follow.
class Login : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp, and the test body is not run; TearDown still is.
        ASSERT_EQ(CatalogMaintenance::CreateDB(dir.filePath(QStringLiteral("cat.tnwc")), false), 1);
        writeAccessRow(CatalogDatabase, QStringLiteral("Full"), QString(), true);
        // Both flags start opposite to what a full login sets, so the tests can see a login change
        // them and a refused one leave them alone.
        AccessReadOnly = true;
        LoginAccepted = false;
    }
    void TearDown() override
    {
        // Closes the catalog before the fixture's QTemporaryDir is destroyed and removes the file.
        Program::Closing();
        AccessReadOnly = LoginAccepted = FileReadOnly = false;
        ErrorHandling::resetState();
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(Login, GrantsTheChosenModeOnlyWithItsPassword)
{
    EXPECT_FALSE(AccessPasswords::AcceptLogin(true, QStringLiteral("full")));
    EXPECT_FALSE(AccessPasswords::AcceptLogin(true, QString()));
    EXPECT_FALSE(AccessPasswords::AcceptLogin(false, QStringLiteral("Full"))); // read-only has none
    // Checked after three refusals: a wrong password must change neither the mode nor
    // LoginAccepted.
    EXPECT_TRUE(AccessReadOnly);
    EXPECT_FALSE(LoginAccepted);

    EXPECT_TRUE(AccessPasswords::AcceptLogin(true, QStringLiteral("Full")));
    EXPECT_FALSE(AccessReadOnly);
    EXPECT_TRUE(LoginAccepted);
    // The read-only mode has no password in this catalog, so the empty text is accepted and the
    // mode goes back from full to read-only.
    EXPECT_TRUE(AccessPasswords::AcceptLogin(false, QString()));
    EXPECT_TRUE(AccessReadOnly);
}

TEST_F(Login, ATypedPasswordNeverReachesTheErrorReport)
{
    // With the catalog closed, AcceptLogin cannot read the access row and throws, which makes it
    // write its arguments to the error report.
    Program::Closing();
    const QString typed = QStringLiteral("my secret words");
    EXPECT_THROW(AccessPasswords::AcceptLogin(true, typed), AppError);
    const QString report = ErrorHandling::ErrReportText();
    EXPECT_TRUE(report.contains(QStringLiteral("AccessPasswords.AcceptLogin(FullMode=True, Password={redacted})")))
        << report.toStdString();
    EXPECT_FALSE(report.contains(typed));
}

// --- passwords of earlier catalogs ---

namespace {

// The key that PasswordCipherKey() is expected to return as long as no test has written the
// setting.
const QString StoredKey = QStringLiteral("kep-zo wax bid-QY");

// Sets the password cipher key for the length of a test.
class CipherKey {
public:
    // The destructor removes the setting even when an assertion leaves the test early. Copying is
    // deleted because the copy's destructor would remove the setting while the original still
    // needs it.
    explicit CipherKey(const QString& key) { AccessPasswords::PasswordCipherKeySetting.write(key); }
    ~CipherKey() { AccessPasswords::PasswordCipherKeySetting.remove(); }
    CipherKey(const CipherKey&) = delete;
    CipherKey& operator=(const CipherKey&) = delete;
};

} // namespace

// PasswordMatches also takes cipher texts, deciphering them under the key setting. A text that
// cannot be read must match nothing, whatever is typed.
TEST(AccessPasswordCipherText, IsReadUnderTheKeySettingAndNeverOpensAModeByMistake)
{
    EXPECT_EQ(AccessPasswords::PasswordCipherKey(), StoredKey);
    const QVariant secret = LegacyCipherText::of(QStringLiteral("secret"), StoredKey);
    const QVariant blanks = LegacyCipherText::of(QStringLiteral("  "), StoredKey);
    const QVariant accents = LegacyCipherText::of(QStringLiteral("Pässwörd"), StoredKey);
    // A genuine "00", and the texts that an earlier version read as "00" or as the empty text.
    const QVariant zeros = QStringLiteral("07 86 41 EC 17 E6 E8 ED 45 E3 98 0A DD 9A F9 7D");
    const QVariant otherKey = LegacyCipherText::of(QStringLiteral("secret"), QStringLiteral("another key"));
    QString lower = secret.toString();
    // Turns one hex letter into lower case. The hex reader stops at a lower-case digit, so such a
    // text would be read only in part. The assertion below guards the index, which is -1 if the
    // text has no letter.
    const qsizetype letter = lower.lastIndexOf(QRegularExpression(QStringLiteral("[A-F]")));
    ASSERT_GE(letter, 0);
    lower[letter] = lower[letter].toLower();
    const QVariant damaged = lower;
    // 23 characters are 8 hex pairs and 7 blanks. A message starts with 12 bytes, two random words
    // and the length, so 8 bytes do not even reach the length.
    const QVariant cut = secret.toString().left(23); // 8 bytes: no message
    struct Case {
        QVariant stored;
        QString typed;
        bool matches;
    };
    // The zeros rows show that a real "00" is still a password. The otherKey, damaged and cut rows
    // all expect false, including for the empty text or "00", so that a failed reading is not
    // taken for either of them.
    const Case cases[] = {
        {secret, QStringLiteral("secret"), true},
        {secret, QStringLiteral("Secret"), false},
        {secret, QStringLiteral("secret "), false},
        {secret, QString(), false},
        {blanks, QStringLiteral("  "), true},
        {blanks, QStringLiteral(" "), false},
        {accents, QStringLiteral("Pässwörd"), true},
        {zeros, QStringLiteral("00"), true},
        {zeros, QString(), false},
        {otherKey, QStringLiteral("secret"), false},
        {otherKey, QStringLiteral("00"), false},
        {otherKey, QString(), false},
        {damaged, QString(), false},
        {damaged, QStringLiteral("secret"), false},
        {cut, QString(), false},
        {cut, QStringLiteral("00"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PasswordMatches(c.stored, c.typed), c.matches)
            << c.stored.toString().toStdString() << " / " << c.typed.toStdString();
    }
    // IsCipherText judges the form only: the cut text passes although it holds no message, and the
    // damaged one fails because of its lower-case digit.
    EXPECT_TRUE(AccessPasswords::IsCipherText(secret) && AccessPasswords::IsCipherText(cut));
    EXPECT_FALSE(AccessPasswords::IsCipherText(damaged));
    EXPECT_FALSE(AccessPasswords::IsCipherText(HashPassword(QStringLiteral("secret"))));
    EXPECT_FALSE(AccessPasswords::IsCipherText(QVariant()));

    // Under another key setting, only that key's texts are read.
    const CipherKey key(QStringLiteral("another key"));
    // The same text was refused above under the default key, so the setting is looked up at the
    // time of the call and not kept from an earlier one.
    EXPECT_TRUE(PasswordMatches(otherKey, QStringLiteral("secret")));
    EXPECT_FALSE(PasswordMatches(secret, QStringLiteral("secret")));
    EXPECT_FALSE(PasswordMatches(secret, QStringLiteral("00")));
}

// Walks one catalog through three states: a refused login, a login on a file opened read-only, and
// a login that may write. Only the last replaces the cipher text, and only for the mode logged in
// to.
TEST_F(Login, APasswordOfAnEarlierCatalogIsReplacedByItsHashWhenItMatches)
{
    const QString cipher = LegacyCipherText::of(QStringLiteral("Full"), StoredKey);
    const QString readOnly = LegacyCipherText::of(QStringLiteral("Reader"), StoredKey);
    CatalogDatabase.execute(QStringLiteral("UPDATE AccessMode SET FullPW = ?, ReadOnlyPW = ?"), {cipher, readOnly});
    // Reads the row afresh at each call, so every comparison sees what the catalog holds at that
    // moment.
    const auto stored = [] {
        const AccessPasswords::AccessModeRow row = AccessPasswords::ReadAccessMode();
        return std::pair(row.FullPW.toString(), row.ReadOnlyPW.toString());
    };

    // A wrong password changes nothing.
    EXPECT_FALSE(AccessPasswords::AcceptLogin(true, QStringLiteral("full")));
    EXPECT_EQ(stored(), std::pair(cipher, readOnly));

    // A catalog file opened read-only keeps the cipher text, and the login still succeeds.
    const QString file = CatalogDatabase.path();
    // The path is taken before closing. Reopening through Database::open bypasses Program, so the
    // test sets DatabaseOpen and FileReadOnly itself to agree with the open mode.
    Program::Closing();
    CatalogDatabase = Database::open(file, OpenMode::ReadOnly);
    DatabaseOpen = true;
    FileReadOnly = true;
    EXPECT_TRUE(AccessPasswords::AcceptLogin(true, QStringLiteral("Full")));
    EXPECT_TRUE(LoginAccepted);
    EXPECT_EQ(stored(), std::pair(cipher, readOnly));
    Program::Closing();
    CatalogDatabase = Database::open(file, OpenMode::ReadWrite);
    DatabaseOpen = true;
    FileReadOnly = false;

    // The read-only mode in force keeps the catalog from every other write, not from this one.
    CatalogDatabase.setQueryOnly(true);
    // The login on the read-only file left this true; without the reset, the check after the next
    // login would prove nothing.
    LoginAccepted = false;
    EXPECT_TRUE(AccessPasswords::AcceptLogin(true, QStringLiteral("Full")));
    EXPECT_TRUE(LoginAccepted);
    EXPECT_FALSE(AccessReadOnly);
    // The replacing write must leave the query-only state as it found it.
    EXPECT_TRUE(CatalogDatabase.isQueryOnly());
    const auto [full, reader] = stored();
    EXPECT_TRUE(full.startsWith(QStringLiteral("$argon2id$"))) << full.toStdString();
    EXPECT_TRUE(PasswordMatches(full, QStringLiteral("Full")));
    EXPECT_EQ(reader, readOnly); // the other mode's at its own login
    // This login is checked against the new hash, as the cipher text is gone by now.
    EXPECT_TRUE(AccessPasswords::AcceptLogin(true, QStringLiteral("Full")));
    EXPECT_TRUE(AccessPasswords::AcceptLogin(false, QStringLiteral("Reader")));
    EXPECT_TRUE(AccessReadOnly);
    EXPECT_TRUE(PasswordMatches(stored().second, QStringLiteral("Reader")));
    // The match alone would not show the replacement, since the old cipher text matches "Reader"
    // too.
    EXPECT_FALSE(AccessPasswords::IsCipherText(stored().second));
    CatalogDatabase.setQueryOnly(false);
}

// --- storing the access options ---

TEST_F(Login, TheAccessOptionsKeepRemoveOrSetEachPasswordInOneUpdate)
{
    using AccessPasswords::StoreAccessOptions;
    const QString longPassword(100, u'p'); // longer than the earlier versions could store
    // For each password, nullopt keeps what is stored, an empty text removes it, and any other
    // text sets it.
    struct Case {
        bool defaultIsFull;
        std::optional<QString> full;
        std::optional<QString> readOnly;
        QString fullMatches;     // a password that matches afterwards; a null text: Null
        QString readOnlyMatches; // the same for read-only
        qint64 defaultStored;
    };
    // The rows build on each other, as all of them update the same access row. The second sets the
    // read-only password to three blanks, the third keeps it while removing the full one, and the
    // fourth sets a long full password and removes the blanks. True is stored as -1 and false as
    // 0.
    const Case cases[] = {
        {false, std::nullopt, std::nullopt, QStringLiteral("Full"), QString(), 0},
        {true, std::nullopt, QStringLiteral("   "), QStringLiteral("Full"), QStringLiteral("   "), -1},
        {true, QString(), std::nullopt, QString(), QStringLiteral("   "), -1},
        {false, longPassword, QString(), longPassword, QString(), 0},
        {true, QString(), QString(), QString(), QString(), -1},
    };
    for (const Case& c : cases) {
        StoreAccessOptions(c.defaultIsFull, c.full, c.readOnly);
        // Still one row: the options update the existing row and add none.
        EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM AccessMode")).toInt(), 1);
        EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT DefaultIsFull FROM AccessMode")).toLongLong(),
                  c.defaultStored);
        const AccessPasswords::AccessModeRow row = AccessPasswords::ReadAccessMode();
        for (const auto& [stored, expected] :
             {std::pair(row.FullPW, c.fullMatches), std::pair(row.ReadOnlyPW, c.readOnlyMatches)}) {
            // A removed password must be stored as Null, not as a hash or an empty text.
            EXPECT_EQ(stored.isNull(), expected.isNull()) << stored.toString().toStdString();
            if (!expected.isNull()) {
                EXPECT_TRUE(PasswordMatches(stored, expected));
                // A wrong password made from the right one: "Full" gives "Fullx", and three blanks
                // give "x".
                EXPECT_FALSE(PasswordMatches(stored, expected.trimmed() + u'x'));
            }
        }
    }

    // Without an access row nothing is stored, and a typed password never reaches the report.
    CatalogDatabase.execute(QStringLiteral("DELETE FROM AccessMode"));
    const QString typed = QStringLiteral("my secret words");
    EXPECT_EQ(TestCatalog::errorNumber([&] { StoreAccessOptions(true, typed, std::nullopt); }),
              DbError::NoCurrentRecord);
    // The failed update must not have created a row.
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM AccessMode")).toInt(), 0);
    // Both passwords appear as {redacted}, even the one passed as nullopt, so the report does not
    // tell which of them was typed.
    const QString report = ErrorHandling::ErrReportText();
    EXPECT_TRUE(report.contains(QStringLiteral(
        "AccessPasswords.StoreAccessOptions(DefaultIsFull=True, FullPW={redacted}, ReadOnlyPW={redacted})")))
        << report.toStdString();
    EXPECT_FALSE(report.contains(typed));
}
