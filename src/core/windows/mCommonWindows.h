#pragma once
// The window operations of mCommon: whether a window is open, and the fonts of a window's
// controls.

#include <QString>

class QWidget;

namespace mCommon {

// True when a window of that name (its object name, "Form1") exists; case matters.
bool isLoad(const QString& sFormName);

// Gives every control of frm the application font, except the date pickers of the search
// and properties windows, which keep their own.
void ApplyFontToForm(QWidget* frm);
// Gives every control of frm the window's own font.
void ApplyFormFontToControls(QWidget* frm);

} // namespace mCommon
