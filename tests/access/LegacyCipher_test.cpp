// The cipher of earlier catalogs' passwords: its blocks against values worked out apart from
// this implementation, its key schedule, and reading a stored cipher text back.

#include "access/CipherHex.h"
#include "access/LegacyCipher.h"
#include "access/LegacyCipherText.h"
#include "base/ErrorHandling.h"

#include <gtest/gtest.h>

namespace {

const QString BlowfishKey = QStringLiteral("kep-zo wax bid-QY");

struct Block {
    quint32 L;
    quint32 R;
    bool operator==(const Block&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Block& b)
{
    return os << std::hex << b.L << ' ' << b.R;
}

Block encipher(const LegacyCipher& cipher, Block b)
{
    cipher.EncipherBlock(b.L, b.R);
    return b;
}

Block decipher(const LegacyCipher& cipher, Block b)
{
    cipher.DecipherBlock(b.L, b.R);
    return b;
}

LegacyCipher keyed(const QString& key)
{
    LegacyCipher c;
    c.Key(key);
    return c;
}

} // namespace

TEST(LegacyCipher, EnciphersBlocksWithItsOwnTablesAndKeySchedule)
{
    // Standard Blowfish under the stored key gives 93623224 9F8E3FD2 for the zero block.
    struct Case {
        const char* key; // nullptr: never keyed
        Block plain;
        Block cipher;
    };
    const Case cases[] = {
        {nullptr, {0, 0}, {0xF155B7CF, 0xC1E56C7B}},
        {"kep-zo wax bid-QY", {0, 0}, {0x078641EC, 0x17E6E8ED}},
        {"kep-zo wax bid-QY", {0x01234567, 0x89ABCDEF}, {0xC785FF56, 0xF9334A98}},
        {"A", {0, 0}, {0x983D3060, 0xC06FDE3A}},
    };
    for (const Case& c : cases) {
        const LegacyCipher cipher = c.key ? keyed(QString::fromLatin1(c.key)) : LegacyCipher();
        EXPECT_EQ(encipher(cipher, c.plain), c.cipher) << (c.key ? c.key : "(no key)");
        EXPECT_EQ(decipher(cipher, c.cipher), c.plain) << (c.key ? c.key : "(no key)");
    }
}

TEST(LegacyCipher, DecipheringUndoesEncipheringForEveryKey)
{
    const Block blocks[] = {{0, 0}, {0xFFFFFFFF, 0xFFFFFFFF}, {0x80000000, 1}, {0xDEADBEEF, 0x01020304}};
    for (const char* key : {"x", "A", "kep-zo wax bid-QY", "Pässwörd ✓", "a fairly long key of many words"}) {
        const LegacyCipher cipher = keyed(QString::fromUtf8(key));
        for (const Block& b : blocks) {
            EXPECT_NE(encipher(cipher, b), b) << key;
            EXPECT_EQ(decipher(cipher, encipher(cipher, b)), b) << key;
        }
    }
}

TEST(LegacyCipher, TheKeyScheduleWorksOnTheTablesAsTheyStand)
{
    const Block zero{0, 0};
    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");

    LegacyCipher twice = keyed(a);
    twice.Key(a);
    EXPECT_EQ(encipher(twice, zero), encipher(keyed(a), zero));

    LegacyCipher again = keyed(a);
    again.Key(b);
    again.Key(a);
    EXPECT_NE(encipher(again, zero), encipher(keyed(a), zero));

    // The empty text changes nothing.
    LegacyCipher empty = keyed(a);
    empty.Key(QString());
    EXPECT_EQ(encipher(empty, zero), encipher(keyed(a), zero));
    LegacyCipher fresh;
    fresh.Key(QString());
    EXPECT_EQ(encipher(fresh, zero), (Block{0xF155B7CF, 0xC1E56C7B}));

    // Only the first 72 key bytes reach the tables.
    const QString key72 = QString(72, u'k');
    EXPECT_EQ(encipher(keyed(key72 + u'z'), zero), encipher(keyed(key72), zero));
    EXPECT_NE(encipher(keyed(QString(71, u'k') + u'z'), zero), encipher(keyed(key72), zero));
}

TEST(LegacyCipher, ReadsTheMessageOfAStoredCipherText)
{
    struct Case {
        const char* text;
        QByteArray data;
    };
    const Case cases[] = {
        {"07 86 41 EC 17 E6 E8 ED 16 4E 39 51 83 03 EC 72 4D 73 F4 3C AC 14 5C 46", "secret"},
        {"07 86 41 EC 17 E6 E8 ED 45 E3 98 0A DD 9A F9 7D", "00"},
        {"07 86 41 EC 17 E6 E8 ED 58 E8 59 2F 89 1C D2 6A", ""},
    };
    for (const Case& c : cases) {
        QByteArray bytes = CipherHex::HexToText(QString::fromLatin1(c.text));
        LegacyCipher().DecryptByte(bytes, BlowfishKey);
        EXPECT_EQ(bytes, c.data) << c.text;
    }
    // The texts that the tests make are of the same kind.
    EXPECT_EQ(LegacyCipherText::hex(LegacyCipherText::encipher(LegacyCipherText::message("secret"), BlowfishKey)),
              QString::fromLatin1(cases[0].text));
}

TEST(LegacyCipher, ALengthThatDoesNotFitItsMessageIsTheSizeDescriptorError)
{
    // A message of 16 bytes holds 0 to 4 bytes of data.
    for (qint32 length : {-1, 0, 4, 5, 16}) {
        QByteArray bytes = LegacyCipherText::encipher(LegacyCipherText::message("abcd", 1, 2, length), BlowfishKey);
        ASSERT_EQ(bytes.size(), 16);
        LegacyCipher cipher;
        if (length >= 0 && length <= 4) {
            cipher.DecryptByte(bytes, BlowfishKey);
            EXPECT_EQ(bytes, QByteArray("abcd").left(length));
            continue;
        }
        try {
            cipher.DecryptByte(bytes, BlowfishKey);
            ADD_FAILURE() << "length " << length << " was taken";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), -2147221504);
            EXPECT_EQ(e.description(), QStringLiteral("Incorrect size descriptor in Blowfish decryption"));
            // The whole message stays, deciphered.
            EXPECT_EQ(bytes.size(), 16);
            EXPECT_EQ(bytes.mid(12), QByteArray("abcd"));
        }
        ErrClear();
    }
    // Under another key the length does not fit.
    QByteArray other =
        CipherHex::HexToText(QStringLiteral("07 86 41 EC 17 E6 E8 ED 16 4E 39 51 83 03 EC 72 4D 73 F4 3C "
                                            "AC 14 5C 46"));
    EXPECT_THROW(LegacyCipher().DecryptByte(other, QStringLiteral("another key")), AppError);
    ErrClear();
    ErrorHandling::resetState();
}

TEST(LegacyCipher, AMessageOfAnOddLengthIsReadAndWrittenOnlyInsideItsArray)
{
    for (int size : {0, 5, 11}) {
        QByteArray bytes(size, 'x');
        LegacyCipher().DecryptByte(bytes, BlowfishKey);
        EXPECT_EQ(bytes.size(), size);
    }
    // A block cut short is read as far as whole words reach, and the length is taken as usual.
    QByteArray cut = LegacyCipherText::encipher(LegacyCipherText::message("abcdefgh"), BlowfishKey).left(21);
    LegacyCipher().DecryptByte(cut, BlowfishKey);
    EXPECT_EQ(cut.size(), 8);
    EXPECT_EQ(cut.left(4), QByteArray("abcd"));
}

TEST(CipherHex, HexTextIsReadPairByPair)
{
    struct Case {
        const char* text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"07 86 FF", QByteArray("\x07\x86\xFF", 3)},
        {"07-86", QByteArray("\x07\x86", 2)}, // the separator is not looked at
        {"0A 1", QByteArray("\x0A", 1)},      // nor a character after the last pair
        {"0a 1B", QByteArray()},              // a lower-case digit ends the reading
        {"G0", QByteArray()},
        {"9: 0A", QByteArray("\x00\x0A", 2)}, // a character between "9" and "A" reads 0
        {"7", QByteArray()},
        {"", QByteArray()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CipherHex::HexToText(QString::fromLatin1(c.text)), c.bytes) << c.text;
}
