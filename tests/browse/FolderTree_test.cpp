// The folder tree of one disk: the root, the lazy reading of each folder's children, listing
// a folder with the sort kept, and the main window's choice of a disk.

#include "BrowseTestSupport.h"

#include "base/InterfaceTexts.h"
#include "lists/ListRoles.h"

#include <QSignalSpy>

namespace {

class FolderTreeTest : public BrowseCatalog {
protected:
    void SetUp() override
    {
        BrowseCatalog::SetUp();
        window.pane = &pane;
    }
    QString listed() const
    {
        QStringList out;
        for (int r = 0; r < list.rowCount(); ++r)
            out << list.row(r).name;
        return out.join(u' ');
    }
    QString childTexts(const QString& key) const
    {
        QStringList out;
        for (const QString& c : pane.tree().childKeys(key))
            out << pane.tree().textOf(c) + u'=' + c + u'/' + pane.tree().tagOf(c);
        return out.join(u' ');
    }

    Lists::FileListModel list;
    QObject owner;
    DiskFolders::DiskContents pane{list, &owner, true};
};

TEST_F(FolderTreeTest, BuildsTheRootListsItAndReadsItsChildrenFoldersFirst)
{
    pane.FillTree(1);
    DiskFolders::FolderTreeModel& tree = pane.tree();
    EXPECT_EQ(tree.rootKey(), "ID1");
    EXPECT_EQ(tree.textOf("ID1"), "Backup");
    EXPECT_EQ(tree.index(0, 0).data(ListRoles::ImageKeyRole).toString(), "CDROM");
    EXPECT_EQ(tree.tagOf("ID1"), "1|1");
    EXPECT_EQ(tree.selectedKey(), "ID1");
    EXPECT_EQ(pane.shownFolder(), "ID1");
    EXPECT_EQ(pane.title(), lngDiskContents);
    EXPECT_FALSE(pane.hideTree());
    // Folders first, then archives, each by name; plain files never reach the tree.
    EXPECT_EQ(childTexts("ID1"), "a=ID3/1|0 b=ID2/1|0 c.zip=ID5/2|0 z.zip=ID4/2|0");
    EXPECT_TRUE(tree.hasChildren(tree.indexOf("ID3")));  // "a" has subfolders
    EXPECT_FALSE(tree.hasChildren(tree.indexOf("ID2"))); // "b" has none: no expander
    EXPECT_EQ(list.rowCount(), 6);
    EXPECT_EQ(pane.statusText(1), "6 objects");
    EXPECT_EQ(list.selectedRow(), -1);
}

TEST_F(FolderTreeTest, AFolderIsReadOnceWhenFirstExpanded)
{
    pane.FillTree(1);
    DiskFolders::FolderTreeModel& tree = pane.tree();
    const int before = tree.loads();
    EXPECT_TRUE(tree.canFetchMore(tree.indexOf("ID3")));
    tree.expand("ID3");
    EXPECT_EQ(childTexts("ID3"), "deep=ID6/1|0 it's [x]=ID7/1|0");
    EXPECT_EQ(tree.tagOf("ID3"), "1|1");
    tree.expand("ID3");
    tree.fetchMore(tree.indexOf("ID3"));
    EXPECT_EQ(tree.loads(), before + 1);
    EXPECT_FALSE(tree.canFetchMore(tree.indexOf("ID3")));
    // A folder without children loses its expander once read.
    tree.expand("ID6");
    EXPECT_FALSE(tree.hasChildren(tree.indexOf("ID6")));
    EXPECT_EQ(tree.tagOf("ID6"), "1|1");
}

TEST_F(FolderTreeTest, AFolderShowsItsCatalogName)
{
    exec(QStringLiteral("UPDATE Elements SET ElementName = 'Letters', RealName = 'b', IsRenamed = -1 WHERE ID = 10"));
    pane.FillTree(1);
    EXPECT_EQ(pane.tree().textOf("ID2"), "Letters");
}

TEST_F(FolderTreeTest, AnAudioCdWithoutFoldersHidesTheTreeUnderTheDisksName)
{
    QSignalSpy hide(&pane, &DiskFolders::DiskContents::hideTreeChanged);
    pane.FillTree(2);
    EXPECT_TRUE(pane.hideTree());
    EXPECT_EQ(pane.title(), "Album");
    EXPECT_EQ(pane.tree().rootKey(), "ID50");
    EXPECT_FALSE(pane.tree().hasChildren(pane.tree().indexOf("ID50")));
    EXPECT_EQ(listed(), "Overture Track02.cda");
    ASSERT_EQ(hide.size(), 1);
    EXPECT_TRUE(hide[0][0].toBool());
}

TEST_F(FolderTreeTest, ADiskWithoutFilesOrFoldersGetsNoRoot)
{
    for (int disk : {3, 99}) {
        pane.FillTree(1);
        pane.FillTree(disk);
        EXPECT_EQ(pane.tree().rowCount(), 0) << disk;
        EXPECT_TRUE(pane.shownFolder().isEmpty()) << disk;
    }
}

TEST_F(FolderTreeTest, ListingAFolderKeepsTheSortAndSelectsNoRow)
{
    list.setSortState(int(Lists::FileColumn::Size), 1);
    pane.FillTree(1);
    EXPECT_EQ(listed(), "photo.jpg readme.txt c.zip z.zip b a");
    list.selectRow(0);
    pane.tree().expand("ID3");
    pane.treeNodeClick("ID3");
    EXPECT_EQ(listed(), "x.txt it's [x] deep");
    EXPECT_EQ(list.sortKey(), int(Lists::FileColumn::Size));
    EXPECT_EQ(list.sortOrder(), 1);
    EXPECT_EQ(list.selectedRow(), -1);
    // The folder already listed is not read again.
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    pane.treeNodeClick("ID3");
    EXPECT_EQ(reset.size(), 0);
}

TEST_F(FolderTreeTest, ChoosingDiskRowsInTheMainWindow)
{
    pane.PreFillTree("ID0");
    EXPECT_EQ(pane.shownDisk(), 0);
    EXPECT_EQ(pane.tree().rowCount(), 0);

    pane.PreFillTree("ID1");
    EXPECT_EQ(pane.shownDisk(), 1);
    pane.tree().expand("ID3");
    pane.tree().select("ID3");
    pane.SelectNode("ID3");
    // The same disk again leaves the tree as the user left it.
    pane.PreFillTree("ID1");
    EXPECT_TRUE(pane.tree().isLoaded("ID3"));
    EXPECT_EQ(pane.shownFolder(), "ID3");

    // A group row empties the pane; the disk then is built again.
    pane.PreFillTree("ID5E");
    EXPECT_EQ(pane.tree().rowCount(), 0);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(pane.shownDisk(), 0);
    EXPECT_TRUE(pane.shownFolder().isEmpty());
    EXPECT_EQ(pane.title(), lngDiskContents);
    // The status bar says so in the list's own words.
    EXPECT_EQ(pane.statusText(1), "0 objects");
    EXPECT_EQ(pane.statusText(2), lngTotalSizePrefix + QStringLiteral("0 bytes"));
    pane.PreFillTree("ID1");
    EXPECT_FALSE(pane.tree().isLoaded("ID3"));
    EXPECT_EQ(pane.shownFolder(), "ID1");
}

TEST_F(FolderTreeTest, TheMainWindowsTreeAnswersWhetherItHoldsANode)
{
    pane.FillTree(1);
    EXPECT_TRUE(DiskFolders::IsNodeExist2("ID3"));
    EXPECT_FALSE(DiskFolders::IsNodeExist2("ID6")); // not read yet
    EXPECT_FALSE(DiskFolders::IsNodeExist2("ID50"));
    window.pane = nullptr;
    EXPECT_FALSE(DiskFolders::IsNodeExist2("ID3"));
}

// The disk's own tree decides which folders are read, whatever the disk list selects.
TEST_F(FolderTreeTest, ExpandingReadsTheFoldersOfTheDiskShown)
{
    pane.PreFillTree("ID1");
    pane.PreFillTree("ID2");
    pane.PreFillTree("ID1");
    pane.tree().expand("ID3");
    EXPECT_EQ(pane.tree().childKeys("ID3"), QStringList({"ID6", "ID7"}));
}

} // namespace
