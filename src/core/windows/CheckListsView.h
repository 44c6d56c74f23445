#pragma once
// Which row of a list view, and which part of it, lies under a point: the check lists
// toggle a row's box when a click lands on it.

#include <QPoint>

class QAbstractItemView;

namespace CheckLists {

// Where a point lies on a row.
constexpr qint32 LVHT_NOWHERE = 1;
constexpr qint32 LVHT_ONITEMICON = 2;
constexpr qint32 LVHT_ONITEMLABEL = 4;
constexpr qint32 LVHT_ONITEMSTATEICON = 8;

struct LVHITTESTINFO {
    QPoint pt; // in the view's viewport, in pixels
    qint32 flags = 0;
    qint32 iItem = -1;
};

// The row under pinfo.pt, or -1 when there is none; fills pinfo.flags and pinfo.iItem.
qint32 ListView_HitTest(const QAbstractItemView* hwndLV, LVHITTESTINFO& pinfo);

} // namespace CheckLists
