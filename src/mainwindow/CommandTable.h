#pragma once
// The main window's command table: every menu item, toolbar button and context-menu item with
// its identifier, kind, caption, group separator, picture and parameter word, in display
// order. The window builds its menu bar, toolbars and context menus from it; tests read it
// without a window.

#include "mainwindow/CommandIds.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// The kind of a command control.
enum class ControlType : qint32 {
    Button = 1,      // a plain command (some buttons show a check mark the program sets)
    Popup = 2,       // a submenu; never dispatched
    SplitButton = 4, // a toolbar button with a drop-down of its own commands
    RadioItem = 11,  // a menu item with a radio mark, checked only by the program
};

// Where a control sits. The context menus of the folder tree, the tray and the two list
// headers are put together each time they open; their items are listed here so that each
// identifier has its one action.
enum class CommandBar {
    MenuBar,
    Toolbar1, // "Categories/Locations": the tree-mode buttons
    ToolBar2, // "Disk types": the drive-type buttons
    ToolBar3, // "Main"
    FolderTreeMenu,
    TrayMenu,
    FileHeaderMenu,
    DiskHeaderMenu,
};

struct CommandRow {
    qint32 id;
    ControlType type;
    CommandBar bar;
    // The popup or split button that holds the control; 0 at the top of its bar.
    qint32 parent;
    // The interface text of the caption; nullptr when the caption is the literal.
    const QString* text;
    const char* literal;
    bool beginGroup;
    // The parameter word of a toolbar button; empty for the others.
    const char* parameter;
    // The picture, as a name of the desktop's icon theme; empty for none.
    const char* icon;

    QString caption() const { return text ? *text : QString::fromLatin1(literal); }
};

// Every command of the main window, parents before their children, each bar in display order.
const std::vector<CommandRow>& MainCommandTable();
// The row of an identifier; nullptr for an identifier the window does not have.
const CommandRow* FindCommand(qint32 id);

// The actions made invisible when the bars are built: the recent catalogs, the two hidden
// context popups and the drive-type buttons other than "All disk types".
bool HiddenWhenBuilt(qint32 id);

// The identifiers whose commands end with a MenuUpdate in the dispatcher: the buttons of the
// three toolbars and the two items of the add button's drop-down.
bool IsToolbarCommand(qint32 id);
