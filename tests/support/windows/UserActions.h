#pragma once
// What a user does on the running main window, with real mouse events: choosing a command
// through the menu bar and its submenus, clicking a disk's row or a node of the tree.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <vector>

class MainWindow;
class ManualEntryDialog;
class PropertiesDialog;
class QComboBox;
class QDateEdit;
class QHeaderView;
class QLineEdit;
class QMenu;

namespace UserActions {

// The menu bar's title of path[0], then each item of the rest, opening the submenus on the
// way (path[0] is a popup's command id, 199 File, 399 Disks, ...). Fails the test when a menu
// does not open or an item is disabled.
void chooseFromMenus(MainWindow* w, const std::vector<qint32>& path);
// Clicks the disk's row in the disk list; the list's release has been handled on return.
void clickDiskRow(MainWindow* w, qint32 IDCD);
// Clicks the tree mode's toolbar button (TbCategories, TbLocations, TbContacts),
// then the node of the tree pane (its key, "ID3").
void showNode(MainWindow* w, qint32 modeButton, const QString& nodeKey);
// A right click on the header's first visible column, as its column menu opens.
void rightClickHeader(QHeaderView* header);
// Runs opener, which makes a context menu pop up (a right click); the menu's items of the path
// are then clicked in turn, opening the submenus on the way. An item is named by its command id
// (the action's data, or its "commandId" for the column menus). Fails the test when no menu
// pops up or an item is missing or disabled.
void choosePopupItems(const std::function<void()>& opener, const std::vector<qint32>& path);
// Runs opener, which makes a context menu pop up, hands the menu to look while it shows, and
// closes it again. Fails the test when no menu pops up.
void lookAtPopup(const std::function<void()>& opener, const std::function<void(QMenu*)>& look);
// Runs opener, which makes a context menu pop up, and closes the menu again: the paths of its
// usable items (a submenu's number, then its item's), in order.
std::vector<std::vector<qint32>> popupItems(const std::function<void()>& opener);
// Moves the combo box to the item whose text, without the blanks that indent it, is text,
// with the arrow keys.
void chooseInComboBox(QComboBox* box, const QString& text);
// Text typed over what a single-line field holds, as a user who selects it first: the field
// takes the keys, its text is selected, and the text is typed into it.
void typeOver(QLineEdit* field, const QString& text);
// Disks > Properties on the selected disk, its name typed over and OK, as a user renames a
// disk. A window that OK left open (a change that was not stored) is left with Esc, and leftOpen
// says so. The windows that showed, in order.
QStringList renameInProperties(MainWindow* w, const QString& name, bool& leftOpen);
// In the manual-entry dialog: the name typed into its name field, then a click on Add.
void addDiskNamed(ManualEntryDialog* dialog, const QString& name);
// New loan on the loan page of the properties window: the contact chooser opens, its first
// contact is clicked and OK hands it back. The windows that the chooser's opening showed.
QStringList lendToFirstContact(PropertiesDialog* dialog);
// A click of the pointer on the part of the date field that shows section (a
// QDateTimeEdit::Section: its day, month or year), as a user points at it before typing.
void clickDatePart(QDateEdit* field, int section);
// A date typed over the field's text, as a user replaces it: a click on the field, Ctrl+A, the
// text and Tab, each key to the widget that has the focus. Fails the test when the click does
// not give the field the keys.
void typeDate(QDateEdit* field, const QString& text);

} // namespace UserActions
