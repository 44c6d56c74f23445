#pragma once
// The disk browser (DiskBrowserWindow) as the search window opens it. The window layer installs the
// real window while the program runs; tests install a stand-in that records what was asked.
// Without one nothing is shown.

#include "base/Installable.h"

#include <QtGlobal>

class QObject;

class BrowseWindows : public Installable<BrowseWindows> {
public:
    virtual ~BrowseWindows() = default;

    // A new disk browser on disk pIDCD, shown modally with owner as its owner and released when
    // it has closed; returns then. With pIsDisk it opens on the disk's root; otherwise on the
    // entry pIDElement: with pBrowseFolder the folder's own contents are listed, without it
    // the entry's row is selected in the folder that holds it.
    virtual void browseDisk(const QObject* owner, qint32 pIDCD, bool pIsDisk, qint32 pIDElement,
                            bool pBrowseFolder) = 0;
};
