#pragma once
// The check boxes and indent levels of list rows, for the check lists of the search window,
// the report wizard and the column dialog. A row's box is its state image: 0 none, 1 a
// cleared box, 2 a ticked one (3 a partly ticked one); it is kept in the model as the
// row's check state, and the indent under IndentRole, so the views draw the boxes
// themselves and the selection of a row is never touched.

#include <QAbstractItemModel>

namespace CheckLists {

// The role under which a row keeps its indent level.
constexpr int IndentRole = Qt::UserRole + 900;

// Which parts of a row an item record carries, and the state bits of the state image.
constexpr qint32 LVIF_STATE = 8;
constexpr qint32 LVIF_INDENT = 16;
constexpr qint32 LVIS_STATEIMAGEMASK = qint32(0xFFFFF000u);

// The item record of a list row, as far as the helpers use it.
struct LVITEM {
    qint32 mask = 0;
    qint32 iItem = 0; // the row, from 0
    qint32 state = 0;
    qint32 stateMask = 0;
    qint32 iIndent = 0;
};

// The row's state image index; 0 when the list has no such row (iIndent is then left as
// it was), else iIndent receives the row's indent.
qint32 Listview_GetItemStateEx(const QAbstractItemModel* hwndLV, qint32 iItem, qint32& iIndent);
// Sets the row's state image index and indent; true when the list took both.
bool Listview_SetItemStateEx(QAbstractItemModel* hwndLV, qint32 iItem, qint32 iIndent, qint32 dwState);

// Reads, or writes, the parts of a row that pitem.mask names; false when the list has no
// such row or refuses the change.
bool ListView_GetItem(const QAbstractItemModel* hwnd, LVITEM& pitem);
bool ListView_SetItem(QAbstractItemModel* hwnd, const LVITEM& pitem);

// The state bits of a state image index (index × 4096), and back. An index whose bits do
// not fit 32 bits raises the overflow error.
qint32 INDEXTOSTATEIMAGEMASK(qint32 iIndex);
qint32 STATEIMAGEMASKTOINDEX(qint32 iState);

} // namespace CheckLists
