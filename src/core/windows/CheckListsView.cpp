#include "core/windows/CheckListsView.h"

#include "base/ErrorHandling.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Fills an item option from the model's data as the views' own delegate does, so the
// check box and icon rectangles are the ones that are drawn.
class OptionFiller : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

} // namespace

namespace CheckLists {

qint32 ListView_HitTest(const QAbstractItemView* hwndLV, LVHITTESTINFO& pinfo)
{
    ErrScope err("CheckLists.ListView_HitTest(hwndLV,pinfo)", hwndLV, pinfo);
    ERR_LINE;
    pinfo.flags = LVHT_NOWHERE;
    pinfo.iItem = -1;
    if (!hwndLV || !hwndLV->model())
        return -1;
    const QModelIndex at = hwndLV->indexAt(pinfo.pt);
    if (!at.isValid())
        return -1;
    ERR_LINE;
    const QModelIndex index = at.siblingAtColumn(0);
    QStyleOptionViewItem option;
    option.initFrom(hwndLV->viewport());
    option.widget = hwndLV;
    option.rect = hwndLV->visualRect(index);
    option.decorationSize = hwndLV->iconSize().isValid()
                                ? hwndLV->iconSize()
                                : QSize(hwndLV->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, hwndLV),
                                        hwndLV->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, hwndLV));
    OptionFiller filler;
    filler.initStyleOption(&option, index);
    const QStyle* style = hwndLV->style();
    ERR_LINE;
    if (at.column() == 0 && (option.features & QStyleOptionViewItem::HasCheckIndicator) &&
        style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, hwndLV).contains(pinfo.pt))
        pinfo.flags = LVHT_ONITEMSTATEICON;
    else if (at.column() == 0 && (option.features & QStyleOptionViewItem::HasDecoration) &&
             style->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, hwndLV).contains(pinfo.pt))
        pinfo.flags = LVHT_ONITEMICON;
    else
        pinfo.flags = LVHT_ONITEMLABEL;
    pinfo.iItem = index.row();
    return pinfo.iItem;
}

} // namespace CheckLists
