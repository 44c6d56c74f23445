#pragma once
// The properties window as the program shows it (PropertiesDialog). install() makes it the program's
// PropertiesWindows.

#include "state/PropertiesWindows.h"

class QtPropertiesWindows : public PropertiesWindows {
public:
    void showEntries(const QObject* owner, const QList<qint32>& ids) override;
    void showDisk(const QObject* owner, qint32 IDCD) override;
    void showDiskLoan(const QObject* owner, qint32 IDCD) override;
    void showSummary(const QObject* owner, double disks, double folders, double files, double totalSize) override;

    static void install();
};
