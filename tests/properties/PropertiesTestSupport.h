#pragma once
// What the properties tests share: the tree tests' catalog and recording main window, with
// the tree mode's check marks, a disk list model, a fixed clock and helpers that add disks,
// folders, entries and loans.

#include "base/Clock.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "lists/DiskListModel.h"
#include "platform/JetValues.h"
#include "state/CommandNumbers.h"
#include "trees/TreeTestSupport.h"

#include <QDate>

class PropertiesCatalog : public TreeCatalog {
protected:
    static constexpr qint32 CategoriesButton = cmd(CommandId::TbCategories);
    static constexpr qint32 LocationsButton = cmd(CommandId::TbLocations);

    void SetUp() override
    {
        TreeCatalog::SetUp();
        Clock::setFixed(QDateTime(QDate(2024, 5, 17), QTime(10, 30)));
        MainFormFrame::install(&frame);
        showTree(Categories);
        window.list = &list;
        // Contacts 1 (from the new catalog) and 2; categories 1 and 2 exist already.
        addNode(Contacts, 2, QStringLiteral("Bob"), 0);
    }
    void TearDown() override
    {
        MainFormFrame::uninstall(&frame);
        Clock::setFixed(QDateTime());
        Lists::PropertiesRequest = 0;
        TreeCatalog::TearDown();
    }

    // The main window shows the tree of mode with the node selected (the root when empty).
    void showTree(qint16 mode, const QString& selected = QString())
    {
        frame.checked[CategoriesButton] = mode == Categories;
        frame.checked[LocationsButton] = mode == Locations;
        Trees::CategoryFill(window.tree, mode);
        window.tree.select(selected.isEmpty() ? window.tree.childKeys().first() : selected);
    }
    // Puts disk IDCD's row into the recording window's disk list, as the window lists it.
    void listDisk(int IDCD)
    {
        Snapshot rs(CatalogDatabase,
                    QStringLiteral("SELECT CDs.*, Categories.Catpath AS Cat, Boxes.Catpath AS Box, "
                                   "Borrows.Catpath AS Bor FROM CDs "
                                   "LEFT JOIN Categories ON CDs.IDC = Categories.ID "
                                   "LEFT JOIN Boxes ON CDs.IDX = Boxes.ID "
                                   "LEFT JOIN Borrows ON CDs.IDB = Borrows.ID WHERE IDCD = ?"),
                    {IDCD});
        Lists::AddDriveRecord(list, rs);
        ++window.rows;
    }
    // A loan of disk IDCD to contact idb since the day.
    static void lend(int IDCD, int idb, bool isLend, const QDate& start, const QVariant& comment = {})
    {
        exec(QStringLiteral("UPDATE CDs SET IDB = ?, IsLend = ?, LoanStart = ?, LoanComment = ? WHERE IDCD = ?"),
             {idb, isLend ? -1 : 0, Jet::fromDate(start), comment, IDCD});
    }
    // A folder of disk IDCD with its path, and an entry in it.
    static void addFolder(int IDPATH, int IDCD, const QString& path)
    {
        exec(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (?, ?, ?)"), {IDPATH, IDCD, path});
    }
    static void addEntry(int ID, int IDPATH, const QString& name, bool isFolder, double size,
                         const QString& extra = QString())
    {
        exec(QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, IsFolder, ElementSize, ContainsOfFiles, "
                            "ContainsOfFolders, Hidden) VALUES (?, ?, ?, ?, ?, 0, 0, 0)"),
             {ID, IDPATH, name, isFolder ? -1 : 0, size});
        if (!extra.isEmpty())
            exec(QStringLiteral("UPDATE Elements SET %1 WHERE ID = ?").arg(extra), {ID});
    }
    static QDate today() { return QDate(2024, 5, 17); }
    // A whole day as the catalog stores it and column() reads it back ("45429.0").
    static QString day(const QDate& d) { return QString::number(Jet::fromDate(d), 'f', 1); }

    RecordingFrame frame;
    Lists::DiskListModel list;
};
