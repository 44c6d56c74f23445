#pragma once
// The properties window (PropertiesDialog) as the list commands open it for catalogued entries. The
// window layer installs the real window while the program runs; tests install a stand-in
// that records what was asked. Without one no window is shown.

#include "base/Installable.h"

#include <QList>
#include <QtGlobal>

class QObject;

class PropertiesWindows : public Installable<PropertiesWindows> {
public:
    virtual ~PropertiesWindows() = default;

    // A new properties window for the entries with these element IDs (Elements.ID), in the
    // order given (none: nothing selected), shown modally with owner as its owner and released
    // when it has closed; returns then.
    virtual void showEntries(const QObject* owner, const QList<qint32>& ids) = 0;
    // A new properties window for the disk IDCD, shown modally in the same way.
    virtual void showDisk(const QObject* owner, qint32 IDCD)
    {
        Q_UNUSED(owner);
        Q_UNUSED(IDCD);
    }
    // The same, opened on its Loan page.
    virtual void showDiskLoan(const QObject* owner, qint32 IDCD) { showDisk(owner, IDCD); }
    // A new properties window with the summary of several items: the counts of disks,
    // folders and files and their total size in bytes, shown and released in the same way.
    virtual void showSummary(const QObject* owner, double disks, double folders, double files, double totalSize)
    {
        Q_UNUSED(owner);
        Q_UNUSED(disks);
        Q_UNUSED(folders);
        Q_UNUSED(files);
        Q_UNUSED(totalSize);
    }
};
