#pragma once
// Access keys for the menus that a window builds as they open: every item without one gets an
// underlined letter of its own within its menu, chosen as the menu bar's menus choose theirs;
// a key that an item brings along is kept.

class QMenu;

namespace MenuAccessKeys {

// Gives the shown items of the menu and of its submenus their keys; call it once the menu
// holds its items, before it opens.
void give(QMenu& menu);

} // namespace MenuAccessKeys
