#pragma once
// The word and text helpers of the old password cipher: 32-bit addition without overflow,
// big-endian words in a byte array, and the hex text form of a cipher text (two upper-case
// digits per byte, one separator between pairs).

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace CipherHex {

// (a + b) modulo 2^32.
constexpr quint32 AddMod32(quint32 a, quint32 b)
{
    return a + b;
}

// Sets target to the big-endian word in bytes offset .. offset + 3; when any of them lies
// outside the array the target keeps its value.
void ReadWordBE(quint32& target, const QByteArray& ByteArray, qsizetype offset);
// Writes value big-endian from offset on; bytes that would lie past the end are dropped.
void WriteWordBE(quint32 value, QByteArray& ByteArray, qsizetype offset);

// The bytes of a hex text with one-character separators: one byte per three characters
// (a last pair without its separator counts), read from the two digit characters; the
// separator is not looked at. A digit character outside "0" to "F" ends the reading with an
// empty result; one of the seven characters between "9" and "A" makes its byte 0.
QByteArray HexToText(const QString& text);

} // namespace CipherHex
