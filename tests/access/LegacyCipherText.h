#pragma once
// Cipher texts as earlier catalogs wrote their access passwords, made in the tests from the
// cipher's block operation: the message (two random words, the length, the data, zero bytes
// to a multiple of 8) enciphered block by block in cipher-block chaining from a zero block,
// written as upper-case hex pairs with single blanks.

#include "access/LegacyCipher.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace LegacyCipherText {

inline quint32 wordAt(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 |
           quint32(quint8(b[at + 3]));
}

inline void putWord(QByteArray& b, qsizetype at, quint32 w)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(quint8(w >> (24 - 8 * i)));
}

inline void putLittleEndian(QByteArray& b, qsizetype at, quint32 w)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(quint8(w >> (8 * i)));
}

// The plain message of data: r1, r2 and the length (or lengthField where given) little-endian.
inline QByteArray message(const QByteArray& data, quint32 r1 = 0, quint32 r2 = 0,
                          std::optional<qint32> lengthField = std::nullopt)
{
    QByteArray m(12, '\0');
    putLittleEndian(m, 0, r1);
    putLittleEndian(m, 4, r2);
    putLittleEndian(m, 8, quint32(lengthField.value_or(qint32(data.size()))));
    m += data;
    while (m.size() % 8 != 0)
        m += '\0';
    return m;
}

// A whole plain message enciphered under key, in cipher-block chaining from a zero block.
inline QByteArray encipher(QByteArray plain, const QString& key)
{
    LegacyCipher cipher;
    cipher.Key(key);
    quint32 previousL = 0;
    quint32 previousR = 0;
    for (qsizetype at = 0; at + 8 <= plain.size(); at += 8) {
        quint32 L = wordAt(plain, at) ^ previousL;
        quint32 R = wordAt(plain, at + 4) ^ previousR;
        cipher.EncipherBlock(L, R);
        putWord(plain, at, L);
        putWord(plain, at + 4, R);
        previousL = L;
        previousR = R;
    }
    return plain;
}

inline QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// The stored form of password under key.
inline QString of(const QString& password, const QString& key, quint32 r1 = 12345, quint32 r2 = 67890)
{
    return hex(encipher(message(password.toUtf8(), r1, r2), key));
}

} // namespace LegacyCipherText
