#pragma once
// What the tree tests share: a new catalog made by CreateDB for each test (categories 0 to 6,
// locations 0 to 4, contacts 0 and 1), helpers that add nodes and disks, and a main window
// that owns a tree model and records what it is asked to do.

#include "base/ErrorHandling.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ClassificationTree.h"
#include "catalog/Program.h"
#include "lists/CatTreeModel.h"
#include "lists/DiskListModel.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/ViewState.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedPrompts.h"
#include "support/StubMainForm.h"
#include "support/TestCatalog.h"
#include "trees/Trees.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// The main window as the tree procedures see it: its tree, its disk list and its contents
// pane. Every call is recorded in order ("CheckTab ALL ID5 0 1"), and whether the catalog was
// still in a transaction at that moment.
class RecordingWindow : public MainFormDisks, public ListPanes {
public:
    CatTreeModel tree{CatTreeModel::Kind::Main};
    QString selected;
    QString remembered;
    int rows = 0;
    bool showsFolder = false;
    QStringList calls;
    bool changedInTransaction = false;

    // The disk list, when a test gives one.
    Lists::DiskListModel* list = nullptr;

    QString selectedDiskKey() const override { return selected; }
    QString rememberedKey() const override { return remembered; }
    void setRememberedKey(const QString& key) override
    {
        record(QStringLiteral("setRememberedKey ") + key);
        remembered = key;
    }
    void selectDiskRow(const QString& key) override
    {
        record(QStringLiteral("selectDiskRow ") + key);
        selected = key;
    }
    void setDiskListMouseDown(bool down) override { record(QStringLiteral("setDiskListMouseDown %1").arg(int(down))); }
    void CheckCBTab(const QString& Key) override { record(QStringLiteral("CheckCBTab ") + Key); }
    Lists::DiskListModel* diskList() override { return list; }
    void clearDiskSelection() override
    {
        record(QStringLiteral("clearDiskSelection"));
        selected.clear();
    }
    void MenuNoBorrow() override { record(QStringLiteral("MenuNoBorrow")); }
    void removeDiskRow(const QString& key) override
    {
        record(QStringLiteral("removeDiskRow ") + key);
        if (list && list->contains(key))
            list->removeRow(key);
        --rows;
    }
    void clearDiskContents() override { record(QStringLiteral("clearDiskContents")); }
    void UpdateCounters() override
    {
        record(QStringLiteral("UpdateCounters"));
        Trees::UpdateCounters(tree);
    }
    CatTreeModel* catTree() override { return &tree; }
    void CheckTab(const QString& Key, const QString& CKey, bool ForceUpdate, bool IsSelected) override
    {
        record(QStringLiteral("CheckTab %1 %2 %3 %4").arg(Key, CKey).arg(int(ForceUpdate)).arg(int(IsSelected)));
    }
    int diskRowCount() const override { return rows; }
    bool contentsShowFolder() const override { return showsFolder; }
    void AddDriveRecord(const Snapshot& rs) override
    {
        record(QStringLiteral("AddDriveRecord ID%1 %2 %3|%4|%5")
                   .arg(rs.field(u"IDCD").toString(), rs.field(u"DType").toString(), rs.field(u"Cat").toString(),
                        rs.field(u"Box").toString(), rs.field(u"Bor").toString()));
        ++rows;
    }

private:
    void record(const QString& call)
    {
        calls << call;
        changedInTransaction = changedInTransaction || CatalogDatabase.inTransaction();
    }
};

// The main window's frame as the tree procedures see it: the check marks, visibility and
// enabling of its commands, and the calls of MenuUpdate.
class RecordingFrame : public StubMainFormFrame {
public:
    QHash<qint32, bool> checked;
    QHash<qint32, bool> visible;
    QHash<qint32, bool> enabled;
    QStringList calls;

    void setCommandChecked(qint32 id, bool c) override { checked[id] = c; }
    bool commandChecked(qint32 id) const override { return checked.value(id); }
    void setCommandVisible(qint32 id, bool v) override
    {
        visible[id] = v;
        calls << QStringLiteral("visible %1 %2").arg(id).arg(int(v));
    }
    void setCommandEnabled(qint32 id, bool e) override { enabled[id] = e; }
    void MenuUpdate() override { calls << QStringLiteral("MenuUpdate"); }
    // The checked commands among ids, in order, as numbers joined by spaces.
    QString marks(std::initializer_list<qint32> ids) const
    {
        QStringList out;
        for (const qint32 id : ids) {
            if (checked.value(id))
                out << QString::number(id);
        }
        return out.join(u' ');
    }
};

// Answers questions like ScriptedPrompts and notes whether a transaction was open meanwhile.
class PromptsWatchingTheTransaction : public ScriptedPrompts {
public:
    bool askedInTransaction = false;
    Prompts::Answer show(const Prompts::Message& message) override
    {
        askedInTransaction = askedInTransaction || CatalogDatabase.inTransaction();
        return ScriptedPrompts::show(message);
    }
};

class TreeCatalog : public ::testing::Test {
protected:
    static constexpr qint16 Categories = CatalogMaintenance::CategoryTree;
    static constexpr qint16 Locations = CatalogMaintenance::LocationTree;
    static constexpr qint16 Contacts = CatalogMaintenance::ContactTree;

    void SetUp() override
    {
        ErrorHandling::resetState();
        ASSERT_EQ(CatalogMaintenance::CreateDB(dir.filePath(QStringLiteral("trees.tnwc")), false), 1);
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
        ViewState::CurrentDType = QStringLiteral("ALL");
        ViewState::CurrentNodeKey.clear();
        Lists::SubtreeMode = false;
        Trees::CatTreeResort = false;
        MainFormDisks::install(&window);
        ListPanes::install(&window);
        tester = std::make_unique<QAbstractItemModelTester>(&window.tree,
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        tester.reset();
        ListPanes::uninstall(&window);
        MainFormDisks::uninstall(&window);
        Program::Closing();
        CatalogPath.clear();
        FileReadOnly = AccessReadOnly = ReadOnlyMode = false;
        ViewState::CurrentDType.clear();
        ViewState::CurrentNodeKey.clear();
        Lists::SubtreeMode = false;
        Trees::CatTreeResort = false;
        ErrorHandling::resetState();
    }

    static void exec(const QString& sql, const QVariantList& params = {}) { CatalogDatabase.execute(sql, params); }

    // A node under parent, with the Pedigree and Catpath that the parent's stored ones give.
    static void addNode(qint16 mode, int id, const QString& name, int parent)
    {
        const QString t = ClassificationTree::table(mode);
        exec(QStringLiteral("INSERT INTO %1 (ID, Name, IDPARENT, Pedigree, Catpath) SELECT ?, ?, ?, "
                            "Pedigree || 'ID' || ? || 'E', "
                            "CASE WHEN IDPARENT = -1 THEN ? ELSE Catpath || '/' || ? END FROM %1 WHERE ID = ?")
                 .arg(t),
             {id, name, parent, id, name, name, parent});
    }

    // A disk filed under category idc and location idx, lent to contact idb (-1: not lent).
    static void addDisk(int IDCD, QVariant idc, QVariant idx, int idb = -1,
                        const QString& driveType = QStringLiteral("CDROM"), bool isFolder = false)
    {
        exec(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX, IDB, DriveType, IsFolder, IsLend) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {IDCD, QStringLiteral("Disk %1").arg(IDCD), idc, idx, idb,
              driveType.isNull() ? QVariant() : QVariant(driveType), isFolder ? -1 : 0, idb >= 0 ? -1 : 0});
    }

    // The values of a query's first column, in order, as one text ("1 2 5"; Null as "-").
    static QString column(const QString& sql, const QVariantList& params = {})
    {
        Statement s = CatalogDatabase.prepare(sql);
        s.bindAll(params);
        QStringList out;
        while (s.step())
            out << (s.columnIsNull(0) ? QStringLiteral("-") : s.columnText(0));
        return out.join(u' ');
    }
    // One field of a tree row as text (Null as "-").
    static QString field(qint16 mode, int id, const char* name)
    {
        return column(
            QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(QLatin1String(name), ClassificationTree::table(mode)),
            {id});
    }
    // Every row of a tree table with its parent, Pedigree and Catpath.
    static QString treeRows(qint16 mode)
    {
        return column(QStringLiteral("SELECT ID || ':' || IDPARENT || ':' || Pedigree || ':' || IFNULL(Catpath, '-') "
                                     "FROM %1 ORDER BY ID")
                          .arg(ClassificationTree::table(mode)));
    }

    // The display texts of the children of a node of a tree (top level for an empty key).
    static QString texts(const CatTreeModel& tree, const QString& key = QString())
    {
        QStringList out;
        for (const QString& k : tree.childKeys(key))
            out << tree.indexOf(k).data().toString();
        return out.join(QStringLiteral(", "));
    }

    QTemporaryDir dir;
    RecordingWindow window;
    std::unique_ptr<QAbstractItemModelTester> tester;
};
