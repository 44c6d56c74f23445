#include "access/CipherHex.h"

#include <array>

namespace {

// The byte written by the pair of digit characters (first, second), both from "0" (48) to
// "F" (70). Pairs with a character between "9" and "A" have no entry and read 0.
using ByteTable = std::array<std::array<quint8, 23>, 23>;

constexpr ByteTable makeByteTable()
{
    ByteTable t{};
    constexpr char Digits[] = "0123456789ABCDEF";
    for (int v = 0; v < 256; ++v)
        t[size_t(Digits[v >> 4] - 48)][size_t(Digits[v & 15] - 48)] = quint8(v);
    return t;
}

constexpr ByteTable Bytes = makeByteTable();

} // namespace

namespace CipherHex {

void ReadWordBE(quint32& target, const QByteArray& ByteArray, qsizetype offset)
{
    if (offset < 0 || offset + 4 > ByteArray.size())
        return;
    const auto b = [&](qsizetype i) { return quint32(quint8(ByteArray[offset + i])); };
    target = b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

void WriteWordBE(quint32 value, QByteArray& ByteArray, qsizetype offset)
{
    for (qsizetype i = 0; i < 4; ++i) {
        const qsizetype at = offset + i;
        if (at < 0 || at >= ByteArray.size())
            return;
        ByteArray[at] = char(quint8(value >> (24 - 8 * i)));
    }
}

QByteArray HexToText(const QString& text)
{
    const qsizetype count = (text.size() + 1) / 3;
    QByteArray out(count, '\0');
    for (qsizetype i = 0; i < count; ++i) {
        const int first = text[3 * i].unicode() - 48;
        const int second = text[3 * i + 1].unicode() - 48;
        if (first < 0 || first > 22 || second < 0 || second > 22)
            return {};
        out[i] = char(Bytes[size_t(first)][size_t(second)]);
    }
    return out;
}

} // namespace CipherHex
