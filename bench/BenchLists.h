#pragma once
// What the benchmarks of the disk list share: the nodes a listed disk needs (the roots of the
// three trees, a category and a location, each ID 1), and the main window as the list
// procedures see it, with its disk list alone.

#include "lists/DiskListModel.h"
#include "lists/ListPanes.h"
#include "platform/Database.h"
#include "state/MainFormDisks.h"

namespace bench {

inline void addTreeRoots(Database& db)
{
    db.execute(QStringLiteral("INSERT INTO Categories (ID, Name, IDPARENT, Pedigree, Catpath) VALUES "
                              "(0, 'All', -1, 'ID0E', NULL), (1, 'Others', 0, 'ID0EID1E', 'Others')"));
    db.execute(QStringLiteral("INSERT INTO Boxes (ID, Name, IDPARENT, Pedigree, Catpath) VALUES "
                              "(0, 'All', -1, 'ID0E', NULL), (1, 'Shelf', 0, 'ID0EID1E', 'Shelf')"));
    db.execute(QStringLiteral("INSERT INTO Borrows (ID, Name, IDPARENT, Pedigree, Catpath) VALUES "
                              "(0, 'All', -1, 'ID0E', NULL)"));
}

class DiskListWindow : public MainFormDisks, public ListPanes {
public:
    Lists::DiskListModel disks;
    QString selectedDiskKey() const override { return {}; }
    QString rememberedKey() const override { return {}; }
    void clearDiskSelection() override { }
    void MenuNoBorrow() override { }
    void removeDiskRow(const QString&) override { }
    void clearDiskContents() override { }
    void UpdateCounters() override { }
    Lists::DiskListModel* diskList() override { return &disks; }
};

} // namespace bench
