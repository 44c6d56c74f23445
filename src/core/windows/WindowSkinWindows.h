#pragma once
// The window half of the window skin: drawing one window with the loaded skin, or as the
// desktop style does.

class QWidget;

namespace WindowSkin {

// The window and its controls take the loaded skin's style sheet.
void applySkin(QWidget* frm);
// The window is drawn by the desktop style again.
void removeSkin(QWidget* frm);

} // namespace WindowSkin
