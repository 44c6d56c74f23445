#pragma once
// The black colour theme of the main window's command bars, and the colour arithmetic it
// uses: blending two colours and taking a colour apart.
//
// Colours are 32-bit whole numbers with red in the lowest byte, green in the second and blue
// in the third; the highest byte is 0. A negative value is a reference to a system colour.

#include <QtGlobal>

// What the black theme needs of a window's command bars (menu bar, toolbars and their
// menus). The command bars keep a table of colours by whole-number entries and answer the
// query for a colour by its number.
class CommandBarColors {
public:
    virtual ~CommandBarColors() = default;
    // The look of menus, toolbars and popups: 2 or 3.
    virtual void setVisualTheme(qint32 theme) = 0;
    virtual qint32 color(qint32 number) const = 0;
    virtual void setColor(qint32 entry, qint32 color) = 0;
    // Draws the bars with the entries set in the colour table rather than with the
    // visual theme's own colours.
    virtual void useColorTable(bool on) = 0;
    // Lays the bars out again, so that they take their new state.
    virtual void recalcLayout() = 0;
};

namespace CommandBarThemes {

// Sets the black theme on the command bars: visual theme 2, twelve entries of the colour
// table, the colour table switched on, the bars laid out again. Colours 5 and 2 of the
// bars are asked for again for each entry that is made from them. An entry that fails
// leaves the entries before it set.
void BlackTheme(CommandBarColors& bars);

// The blend of two colours in which clrLight has the share nDelta: in percent when nDelta
// is below 100, in per mille from 100 on (0 to 1000). Each channel is rounded to the
// nearest whole number, a half to the even one, after half a unit is added; a channel above
// 255 counts as 255. A blend that gives a channel below 0 (nDelta above 1000 or below 0,
// or a system colour) is an invalid argument (error 5).
qint32 LightColor(qint32 clrLight, qint32 clrDark, qint32 nDelta);

// The red, green and blue parts of a colour: its lowest, second and third byte. For a
// negative value (a system colour) red and green are 0 or below and blue is the third byte.
qint32 GetRValue(qint32 clr);
qint32 GetGValue(qint32 clr);
qint32 GetBValue(qint32 clr);

} // namespace CommandBarThemes
