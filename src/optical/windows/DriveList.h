#pragma once
// The list of optical drives that the drive chooser and the disc-code window show: one
// column "Drive", one row per drive with its icon, the drive's root kept as the row's key,
// and no row selected.

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace DriveList {

// The role under which a row keeps its drive's root.
constexpr int KeyRole = Qt::UserRole + 1;

// Sets up the list's column and fills it with OpticalTrays::IniDiskToEject's rows, leaving no row
// selected.
void fill(QTreeWidget* list);
// The root of a row's drive.
QString keyOf(const QTreeWidgetItem* item);

} // namespace DriveList
