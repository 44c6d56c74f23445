#include "core/CommandBarThemes.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"

#include <cmath>

namespace {

qint32 RGBColor(qint32 red, qint32 green, qint32 blue)
{
    if (red < 0 || green < 0 || blue < 0)
        RunTimeError::raise(RunTimeError::InvalidCall, QStringLiteral("a colour part below 0"));
    return qMin(red, 255) + 256 * qMin(green, 255) + 65536 * qMin(blue, 255);
}

// One entry of the black theme: a blend of the bars' colours 5 and 2 with the light share
// nDelta, colour 2 itself, or a fixed colour.
struct BlackEntry {
    enum Kind { Blend, Colour2, Fixed } kind;
    qint32 entry;
    qint32 value; // nDelta of a blend, the colour of a fixed entry
};

constexpr BlackEntry BlackEntries[] = {
    {BlackEntry::Blend, 30, 62},       {BlackEntry::Blend, 15, 62},  {BlackEntry::Blend, 55, 62},
    {BlackEntry::Blend, 16, 2},        {BlackEntry::Blend, 38, 2},   {BlackEntry::Blend, 39, 50},
    {BlackEntry::Colour2, 32, 0},      {BlackEntry::Colour2, 50, 0}, {BlackEntry::Colour2, 37, 0},
    {BlackEntry::Fixed, 31, 0xC2EEFF}, // red 255, green 238, blue 194
    {BlackEntry::Fixed, 33, 0x3E80FE}, // red 254, green 128, blue 62
    {BlackEntry::Fixed, 36, 0x6FC0FF}, // red 255, green 192, blue 111
};

} // namespace

namespace CommandBarThemes {

void BlackTheme(CommandBarColors& bars)
{
    ErrScope err("CommandBarThemes.BlackTheme");
    ERR_LINE;
    bars.setVisualTheme(2);
    for (const BlackEntry& e : BlackEntries) {
        ERR_LINE;
        switch (e.kind) {
        case BlackEntry::Blend: {
            const qint32 light = bars.color(5);
            const qint32 dark = bars.color(2);
            bars.setColor(e.entry, LightColor(light, dark, e.value));
            break;
        }
        case BlackEntry::Colour2:
            bars.setColor(e.entry, bars.color(2));
            break;
        case BlackEntry::Fixed:
            bars.setColor(e.entry, e.value);
            break;
        }
    }
    ERR_LINE;
    bars.useColorTable(true);
    ERR_LINE;
    bars.recalcLayout();
}

qint32 LightColor(qint32 clrLight, qint32 clrDark, qint32 nDelta)
{
    ErrScope err("CommandBarThemes.LightColor(clrLight,clrDark,nDelta)", clrLight, clrDark, nDelta);
    const double scale = nDelta < 100 ? 100.0 : 1000.0;
    // Half a unit is added before rounding to even, so a blend of two equal colours can come
    // out one higher: 101 gives 102, 100 stays 100.
    // A part far out of range stays out of range without overflowing (RGBColor refuses it or
    // counts it as 255).
    const auto channel = [&](qint32 light, qint32 dark) {
        const double part = std::nearbyint((scale / 2 + dark * (scale - nDelta) + double(light) * nDelta) / scale);
        return qint32(qBound(-1.0, part, 256.0));
    };
    ERR_LINE;
    return RGBColor(channel(GetRValue(clrLight), GetRValue(clrDark)), channel(GetGValue(clrLight), GetGValue(clrDark)),
                    channel(GetBValue(clrLight), GetBValue(clrDark)));
}

qint32 GetRValue(qint32 clr)
{
    return clr % 256;
}

qint32 GetGValue(qint32 clr)
{
    const qint32 withoutRed = clr & ~qint32(0xFF);
    return qint32(std::nearbyint(withoutRed / 256.0)) % 256;
}

qint32 GetBValue(qint32 clr)
{
    return ((clr & 0xFF0000) / 65536) % 256;
}

} // namespace CommandBarThemes
