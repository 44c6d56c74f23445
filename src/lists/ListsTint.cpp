// The tint of a list's sort column.

#include "lists/Lists.h"

namespace Lists {

QColor TintColor(const QColor& color)
{
    const int r = color.red();
    const int g = color.green();
    const int b = color.blue();
    // Black has no tenth to add and would stay black, so it gets a grey.
    if (r == 0 && g == 0 && b == 0)
        return QColor(128, 128, 128);
    if (r > 240 && g > 240 && b > 240)
        return QColor(r - 8, g - 8, b - 8);
    // 231 gives 254; from 232 on the result is 255, QColor's limit.
    const auto lighter = [](int c) { return c > 231 ? 255 : c + c / 10; };
    return QColor(lighter(r), lighter(g), lighter(b));
}

} // namespace Lists
