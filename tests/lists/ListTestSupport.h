#pragma once
// What the list tests share: a new catalog made by CreateDB for each test (categories 0 to 6,
// locations 0 to 4, contacts 0 and 1), helpers that add nodes, disks, folders and entries,
// and a main window with a real tree model and disk list that records what it is asked.

#include "base/ErrorHandling.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ClassificationTree.h"
#include "catalog/Program.h"
#include "core/Common.h"
#include "core/UserSettings.h"
#include "lists/CatTreeModel.h"
#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/FileListWindow.h"
#include "lists/ListPanes.h"
#include "lists/ListRoles.h"
#include "lists/Lists.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/ViewState.h"
#include "support/ContentsPane.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedPrompts.h"
#include "support/StubMainForm.h"
#include "trees/Trees.h"

#include <QAbstractItemModelTester>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// The main window's frame: its commands' check marks and visibility.
class CommandFrame : public StubMainFormFrame {
public:
    QMap<qint32, bool> checked;
    QMap<qint32, bool> visible;
    QMap<qint32, bool> enabled;

    void setCommandChecked(qint32 id, bool on) override { checked[id] = on; }
    bool commandChecked(qint32 id) const override { return checked.value(id, false); }
    void setCommandVisible(qint32 id, bool on) override { visible[id] = on; }
    void setCommandEnabled(qint32 id, bool on) override { enabled[id] = on; }

    // The ids among these whose check mark is on.
    QList<qint32> checkedOf(const QList<qint32>& ids) const
    {
        QList<qint32> out;
        for (qint32 id : ids)
            if (checked.value(id, false))
                out << id;
        return out;
    }
};

// The main window as the list procedures see it: its tree, its disk list and its contents
// pane. Calls that are not the lists' own are recorded in order ("CheckTab ALL ID5 1 0").
// CheckTab does what the main window does: it takes the filter and the node and, when one
// of them changed or the refill is forced, refills the disk list and sorts it again.
class ListsWindow : public MainFormDisks, public ListPanes {
public:
    CatTreeModel tree{CatTreeModel::Kind::Main};
    Lists::DiskListModel disks;
    ContentsPane pane{true};
    QStringList calls;
    bool showsFolder = false;

    QString selectedDiskKey() const override { return disks.selectedKey(); }
    QString rememberedKey() const override { return QString(); }
    void clearDiskSelection() override { disks.clearSelection(); }
    void MenuNoBorrow() override { calls << QStringLiteral("MenuNoBorrow"); }
    void removeDiskRow(const QString& key) override { disks.removeRow(key); }
    void clearDiskContents() override { calls << QStringLiteral("clearDiskContents"); }
    void UpdateCounters() override
    {
        calls << QStringLiteral("UpdateCounters");
        Trees::UpdateCounters(tree);
    }
    CatTreeModel* catTree() override { return &tree; }
    Lists::DiskListModel* diskList() override { return &disks; }
    Lists::FileListWindow* contentsPane() override { return &pane; }
    int diskRowCount() const override { return disks.rowCount(); }
    bool contentsShowFolder() const override { return showsFolder; }
    void AddDriveRecord(const Snapshot& rs) override { Lists::AddDriveRecord(disks, rs); }
    void CategoryCaption(qint16 mode) override { calls << QStringLiteral("CategoryCaption %1").arg(mode); }
    void CategoryFill(qint16 mode) override { Trees::CategoryFill(tree, mode); }
    void PreFillTree(const QString& key) override { calls << QStringLiteral("PreFillTree ") + key; }
    void CheckTab(const QString& Key, const QString& CKey, bool ForceUpdate, bool IsSelected) override
    {
        calls << QStringLiteral("CheckTab %1 %2 %3 %4").arg(Key, CKey).arg(int(ForceUpdate)).arg(int(IsSelected));
        if (Key == ViewState::CurrentDType && CKey == ViewState::CurrentNodeKey && !ForceUpdate)
            return;
        ViewState::CurrentDType = Key;
        ViewState::CurrentNodeKey = CKey;
        Lists::FillDriveList(Key, CKey);
    }

    // The keys of the list's rows in order, as one text.
    QString keys() const
    {
        QStringList out;
        for (int r = 0; r < disks.rowCount(); ++r)
            out << disks.keyOf(r);
        return out.join(u' ');
    }
    // One cell's display text.
    QString cell(const QString& key, Lists::DiskColumn column) const
    {
        const int r = disks.rowOf(key);
        return r < 0 ? QStringLiteral("<no row>") : disks.index(r, int(column)).data().toString();
    }
};

class ListCatalog : public ::testing::Test {
protected:
    static constexpr qint16 Categories = CatalogMaintenance::CategoryTree;
    static constexpr qint16 Locations = CatalogMaintenance::LocationTree;
    static constexpr qint16 Contacts = CatalogMaintenance::ContactTree;

    void SetUp() override
    {
        ErrorHandling::resetState();
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ASSERT_EQ(CatalogMaintenance::CreateDB(dir.filePath(QStringLiteral("lists.tnwc")), false), 1);
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
        ArchivesSupported = true;
        ViewState::CurrentTreeMode = QStringLiteral("Categories");
        ViewState::CurrentDType = QStringLiteral("ALL");
        ViewState::CurrentNodeKey = QStringLiteral("ID0");
        Lists::SubtreeMode = false;
        window.disks.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        MainFormDisks::install(&window);
        ListPanes::install(&window);
        MainFormFrame::install(&frame);
        tester = std::make_unique<QAbstractItemModelTester>(&window.disks,
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        tester.reset();
        MainFormFrame::uninstall(&frame);
        ListPanes::uninstall(&window);
        MainFormDisks::uninstall(&window);
        Program::Closing();
        CatalogPath.clear();
        FileReadOnly = AccessReadOnly = ReadOnlyMode = false;
        ArchivesSupported = false;
        ViewState::CurrentTreeMode.clear();
        ViewState::CurrentDType.clear();
        ViewState::CurrentNodeKey.clear();
        Lists::SubtreeMode = false;
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    static void exec(const QString& sql, const QVariantList& params = {}) { CatalogDatabase.execute(sql, params); }

    // A node under parent, with the Pedigree and Catpath that the parent's stored ones give.
    static void addNode(qint16 mode, int id, const QString& name, int parent, const QVariant& comment = {})
    {
        const QString t = ClassificationTree::table(mode);
        exec(QStringLiteral("INSERT INTO %1 (ID, Name, IDPARENT, Pedigree, Catpath, Comment) SELECT ?, ?, ?, "
                            "Pedigree || 'ID' || ? || 'E', "
                            "CASE WHEN IDPARENT = -1 THEN ? ELSE Catpath || '/' || ? END, ? FROM %1 WHERE ID = ?")
                 .arg(t),
             {id, name, parent, id, name, name, comment, parent});
    }

    // A disk filed under category idc and location idx, lent to contact idb (-1: not on loan).
    static void addDisk(int IDCD, int idc, int idx = 1, int idb = -1,
                        const QString& driveType = QStringLiteral("CDROM"), bool isFolder = false)
    {
        exec(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX, IDB, DriveType, IsFolder, IsLend, "
                            "Drive_Folder, DriveRoot, TotalSize, ContainsOfFiles, ContainsOfFolders, Label, "
                            "FileSystem, ComputerName) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '/media/cd/', '/media/cd/', 0, 0, 0, 'LBL', 'iso9660', "
                            "'host')"),
             {IDCD, QStringLiteral("Disk %1").arg(IDCD), idc, idx, idb, driveType, isFolder ? -1 : 0,
              idb >= 0 ? -1 : 0});
    }
    static void setDisk(int IDCD, const QString& field, const QVariant& value)
    {
        exec(QStringLiteral("UPDATE CDs SET %1 = ? WHERE IDCD = ?").arg(field), {value, IDCD});
    }

    // Fills the tree of a mode, selects a node and lists it, as the main window does.
    void show(qint16 mode, const QString& node = QStringLiteral("ID0"), const QString& dtype = QStringLiteral("ALL"))
    {
        ViewState::CurrentTreeMode = mode == Categories  ? QStringLiteral("Categories")
                                     : mode == Locations ? QStringLiteral("Boxes")
                                                         : QStringLiteral("Borrows");
        Trees::CategoryFill(window.tree, mode);
        window.tree.select(node);
        ViewState::CurrentNodeKey = node;
        ViewState::CurrentDType = dtype;
        Lists::FillDriveList(dtype, node);
    }

    QTemporaryDir dir;
    ListsWindow window;
    CommandFrame frame;
    std::unique_ptr<QAbstractItemModelTester> tester;
};
