#include "optical/CddbReplyText.h"

#include "base/ErrorHandling.h"

namespace {

// 0x80 to 0x9F of Windows-1252; the five unassigned bytes keep their Latin-1 code points.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

namespace CddbReplyText {

QString fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(HighControls[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

QString DecodeUTF8(const QByteArray& sInput)
{
    ErrScope err("CddbReplyText.DecodeUTF8(sInput)", sInput);
    ERR_LINE;
    if (sInput.isEmpty())
        return {};
    const QString converted = QString::fromUtf8(sInput);
    if (converted.size() < sInput.size())
        return converted;
    return fromWindows1252(sInput);
}

} // namespace CddbReplyText
