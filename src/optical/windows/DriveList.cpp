#include "optical/windows/DriveList.h"

#include "base/InterfaceTexts.h"
#include "optical/OpticalTrays.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QStyle>
#include <QTreeWidget>

namespace DriveList {

void fill(QTreeWidget* list)
{
    list->setColumnCount(1);
    list->setHeaderLabels({lngDrive});
    list->headerItem()->setData(0, Qt::UserRole, QStringLiteral("Name"));
    list->setColumnWidth(0, 167);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);

    list->clear();
    const QIcon icon =
        QIcon::fromTheme(QStringLiteral("drive-optical"), QApplication::style()->standardIcon(QStyle::SP_DriveCDIcon));
    for (const OpticalTrays::DriveRow& row : OpticalTrays::IniDiskToEject()) {
        auto* item = new QTreeWidgetItem(list, {row.text});
        item->setData(0, KeyRole, row.key);
        item->setIcon(0, icon);
    }
    list->clearSelection();
    list->setCurrentItem(nullptr);
}

QString keyOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, KeyRole).toString() : QString();
}

} // namespace DriveList
