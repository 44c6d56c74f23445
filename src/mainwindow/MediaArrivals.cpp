#include "mainwindow/MediaArrivals.h"

#include "base/ErrorHandling.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "scan/ScanSession.h"

#include <QSet>

namespace MediaArrivals {

Change Compare(const QList<Volume>& before, const QList<Volume>& after)
{
    QSet<QString> old;
    for (const Volume& v : before)
        old.insert(v.root);
    QSet<QString> now;
    Change change;
    for (const Volume& v : after) {
        now.insert(v.root);
        if (v.mounted && !old.contains(v.root))
            change.arrived << v;
    }
    for (const Volume& v : before) {
        if (!now.contains(v.root))
            change.removed << v.root;
    }
    return change;
}

bool IsMedium(const Volume& v)
{
    return v.mounted && (v.kind == DriveKind::CdRom || v.kind == DriveKind::Remote);
}

bool OnDeviceChange(const Change& change, bool scanOptionsOpen, bool driveChooserOpen)
{
    ErrScope err("MediaArrivals.OnDeviceChange");
    for (const QString& root : change.removed)
        Scanner::RemoveQueuedMedium(root);
    for (const Volume& v : change.arrived) {
        if (IsMedium(v))
            Scanner::QueueNewMedium(v.root);
    }
    ERR_LINE;
    return !change.arrived.isEmpty() && !scanOptionsOpen && !Program::MainFormVisible && !driveChooserOpen &&
           AutoScanPref;
}

} // namespace MediaArrivals
