#pragma once
// The openers of a disk's properties window for the main window's disk list and for the scan
// dialog's list of similar disks. They carry out the pending request Lists::PropertiesRequest:
// 1 the properties window, 3 the same on its Loan page. The window is PropertiesWindows's.

#include <QString>

class QObject;

namespace PropertiesOpeners {

// DiskProperties: nothing while no request is pending; otherwise the request is cleared, and
// the selected disk's window is shown, owned by owner, unless the main window's disk list has
// no rows or no selected row.
void DiskProperties(const QObject* owner);
// DiskPropertiesScan: the same for the disk key of the scan dialog's selected row (a
// DiskKey, "ID7"); an empty key clears the request and shows nothing.
void DiskPropertiesScan(const QObject* owner, const QString& selectedKey);

} // namespace PropertiesOpeners
