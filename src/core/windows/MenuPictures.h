#pragma once
// Pictures for the menus that a window builds as they open: an item that offers one of the main
// window's commands (its data is the command's number) shows the picture that the command shows
// in the main window's menus and toolbars.

class QMenu;

namespace MenuPictures {

// Gives the items of the menu and of its submenus their commands' pictures; call it once the
// menu holds its items, before it opens. Without a main window nothing changes.
void give(QMenu& menu);

} // namespace MenuPictures
