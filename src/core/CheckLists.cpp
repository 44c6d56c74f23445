#include "core/CheckLists.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr qint32 StateImageUnit = 4096;

// The state image index of a check state, and back; the lists have images 1 to 3 only.
qint32 indexOfCheckState(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    switch (Qt::CheckState(v.toInt())) {
    case Qt::Unchecked:
        return 1;
    case Qt::Checked:
        return 2;
    case Qt::PartiallyChecked:
        return 3;
    }
    return 0;
}

std::optional<QVariant> checkStateOfIndex(qint32 index)
{
    switch (index) {
    case 0:
        return QVariant();
    case 1:
        return QVariant(int(Qt::Unchecked));
    case 2:
        return QVariant(int(Qt::Checked));
    case 3:
        return QVariant(int(Qt::PartiallyChecked));
    default:
        return std::nullopt;
    }
}

QModelIndex rowIndex(const QAbstractItemModel* model, qint32 row)
{
    if (!model || row < 0 || row >= model->rowCount())
        return {};
    return model->index(row, 0);
}

} // namespace

namespace CheckLists {

qint32 INDEXTOSTATEIMAGEMASK(qint32 iIndex)
{
    ErrScope err("CheckLists.INDEXTOSTATEIMAGEMASK(iIndex)", iIndex);
    ERR_LINE;
    const qint64 bits = qint64(iIndex) * StateImageUnit;
    if (bits > std::numeric_limits<qint32>::max() || bits < std::numeric_limits<qint32>::min())
        RunTimeError::raise(RunTimeError::Overflow);
    return qint32(bits);
}

qint32 STATEIMAGEMASKTOINDEX(qint32 iState)
{
    ErrScope err("CheckLists.STATEIMAGEMASKTOINDEX(iState)", iState);
    ERR_LINE;
    return qint32(std::nearbyint(double(iState) / StateImageUnit));
}

bool ListView_GetItem(const QAbstractItemModel* hwnd, LVITEM& pitem)
{
    ErrScope err("CheckLists.ListView_GetItem(hwnd,pitem)", hwnd, pitem);
    ERR_LINE;
    const QModelIndex index = rowIndex(hwnd, pitem.iItem);
    if (!index.isValid())
        return false;
    if (pitem.mask & LVIF_STATE) {
        ERR_LINE;
        const qint32 image = indexOfCheckState(index.data(Qt::CheckStateRole));
        pitem.state = INDEXTOSTATEIMAGEMASK(image) & pitem.stateMask;
    }
    if (pitem.mask & LVIF_INDENT) {
        ERR_LINE;
        pitem.iIndent = index.data(IndentRole).toInt();
    }
    return true;
}

bool ListView_SetItem(QAbstractItemModel* hwnd, const LVITEM& pitem)
{
    ErrScope err("CheckLists.ListView_SetItem(hwnd,pitem)", hwnd, pitem);
    ERR_LINE;
    const QModelIndex index = rowIndex(hwnd, pitem.iItem);
    if (!index.isValid())
        return false;
    bool accepted = true;
    if ((pitem.mask & LVIF_STATE) && (pitem.stateMask & LVIS_STATEIMAGEMASK) == LVIS_STATEIMAGEMASK) {
        ERR_LINE;
        const std::optional<QVariant> check =
            checkStateOfIndex(STATEIMAGEMASKTOINDEX(pitem.state & LVIS_STATEIMAGEMASK));
        accepted = check && hwnd->setData(index, *check, Qt::CheckStateRole);
    }
    if (accepted && (pitem.mask & LVIF_INDENT)) {
        ERR_LINE;
        accepted = hwnd->setData(index, pitem.iIndent, IndentRole);
    }
    return accepted;
}

qint32 Listview_GetItemStateEx(const QAbstractItemModel* hwndLV, qint32 iItem, qint32& iIndent)
{
    ErrScope err("CheckLists.Listview_GetItemStateEx(hwndLV,iItem,iIndent)", hwndLV, iItem, iIndent);
    ERR_LINE;
    LVITEM item;
    item.mask = LVIF_STATE | LVIF_INDENT;
    item.iItem = iItem;
    item.stateMask = LVIS_STATEIMAGEMASK;
    if (!ListView_GetItem(hwndLV, item))
        return 0;
    ERR_LINE;
    iIndent = item.iIndent;
    return STATEIMAGEMASKTOINDEX(item.state & LVIS_STATEIMAGEMASK);
}

bool Listview_SetItemStateEx(QAbstractItemModel* hwndLV, qint32 iItem, qint32 iIndent, qint32 dwState)
{
    ErrScope err("CheckLists.Listview_SetItemStateEx(hwndLV,iItem,iIndent,dwState)", hwndLV, iItem, iIndent, dwState);
    ERR_LINE;
    LVITEM item;
    item.mask = LVIF_STATE | LVIF_INDENT;
    item.iItem = iItem;
    item.state = INDEXTOSTATEIMAGEMASK(dwState);
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.iIndent = iIndent;
    ERR_LINE;
    return ListView_SetItem(hwndLV, item);
}

} // namespace CheckLists
