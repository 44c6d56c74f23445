#pragma once
// What the main window does when volumes come and go: the roots of newly inserted media go
// to the front of the scan queue (Scanner::NewMediaDrives), removed ones leave it, and an
// arrival while the window sits in the notification area arms the automatic scan.
//
// A disc in an optical drive and a network share count as media and are queued; any other
// mounted volume (a stick, a disk) is an arrival that queues nothing. An optical drive that
// lost its disc is no arrival.

#include "platform/VolumeLayer.h"

#include <QList>
#include <QStringList>

namespace MediaArrivals {

struct Change {
    QList<Volume> arrived; // mounted volumes whose root was not listed before
    QStringList removed;   // roots listed before and not any more
};
Change Compare(const QList<Volume>& before, const QList<Volume>& after);

// Whether an arrived volume goes into the scan queue.
bool IsMedium(const Volume& v);

// OnDeviceChange: queues the arrived media and drops the removed roots; true when the
// automatic scan is to be armed: something arrived, neither the scan-options dialog nor the
// drive chooser is open, the main window is hidden in the notification area and AutoScanPref
// is on.
bool OnDeviceChange(const Change& change, bool scanOptionsOpen, bool driveChooserOpen);

} // namespace MediaArrivals
