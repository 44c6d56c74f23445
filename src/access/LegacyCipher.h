#pragma once
// The cipher under which earlier catalogs kept their access passwords: a Blowfish variant
// (64-bit blocks, 16 rounds) whose S-boxes take the published initial words in another
// arrangement and whose key schedule packs the key bytes with an OR, so only this cipher reads
// those texts. The program keeps it to read such a password once and then store its hash in
// its place; it never writes cipher text. One instance per use, on the UI thread.

#include <QByteArray>
#include <QString>

#include <array>

class LegacyCipher {
public:
    // The initial tables; no key.
    LegacyCipher();

    // Runs the key schedule over the tables as they stand, when New_Value differs from the key
    // set last (case counting). The key's UTF-8 bytes are taken in a cycle; only the first 72
    // can reach the tables. The empty text changes nothing.
    void Key(const QString& New_Value);

    // Replaces an enciphered message (cipher-block chaining from a zero block) by its data:
    // the bytes 12 .. 12 + n - 1, where n is the little-endian length at bytes 8 .. 11. A
    // message shorter than 12 bytes stays deciphered whole. A length that does not fit the
    // message (another key, a damaged text) raises the size-descriptor error, with the whole
    // message left deciphered in the array. Key, when not empty, is set first.
    void DecryptByte(QByteArray& ByteArray, const QString& Key);

    // One block: L the left half (its first four bytes, big-endian), R the right half.
    void EncipherBlock(quint32& L, quint32& R) const;
    void DecipherBlock(quint32& L, quint32& R) const;

    // The error of a length field that does not fit its message.
    static constexpr qint32 SizeDescriptorError = qint32(0x80040000u);

private:
    quint32 RoundFunction(quint32 x) const;

    std::array<quint32, 18> m_P;
    std::array<std::array<quint32, 256>, 4> m_S;
    QString m_key;
};
