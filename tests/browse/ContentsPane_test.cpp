// The disk contents as the main window's pane and the disk browser use them: keys, double
// clicks, the context menus' modes and deferred requests, and renaming in the catalog.

#include "BrowseTestSupport.h"

#include "browse/DiskFolders.h"
#include "browse/KeyLookups.h"
#include "core/UserSettings.h"
#include "state/CommandNumbers.h"

#include <QItemSelectionModel>

namespace {

// Wires a real DiskContents to a real list model and replaces its menus and its folder search with
// recorders. Node keys are "ID" followed by the IDPATH, so "ID3" is folder "a", while list rows
// carry the entry's ID, 11 for the same folder.
class ContentsPaneTest : public BrowseCatalog {
protected:
    void SetUp() override
    {
        BrowseCatalog::SetUp();
        window.pane = &pane;
        // Stands for the open menu: menuCommand runs inside the call, as a chosen command would,
        // and the pane goes on once this returns. An empty menuCommand is a menu closed without a
        // choice.
        pane.popupFileList = [this](int mode) {
            menus << QStringLiteral("list %1").arg(mode);
            if (menuCommand)
                menuCommand();
        };
        pane.popupFolderTree = [this](const QString& kind, bool isRoot) {
            menus << QStringLiteral("tree %1%2").arg(kind, isRoot ? QStringLiteral(" root") : QString());
            if (menuCommand)
                menuCommand();
        };
        pane.searchFolder = [this](qint32 disk, const QString& path) {
            searches << QStringLiteral("%1 %2").arg(disk).arg(path);
        };
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        FileDoubleClickPref = 0;
        // Comes last, when the pane is registered and its callbacks are set. It leaves the root
        // "ID1" listed, where the tests start.
        pane.FillTree(1);
    }
    void TearDown() override
    {
        // The presenter captures this fixture, so it must be gone before the fixture is destroyed.
        ErrorHandling::setReportPresenter({});
        FileDoubleClickPref = 0;
        BrowseCatalog::TearDown();
    }
    // Makes ids the whole selection, and an empty list clears it. Rows are found by entry id, so
    // the sort order doesn't matter; an id that isn't listed is passed over silently.
    void selectRows(const QList<qint32>& ids)
    {
        list.clearSelection();
        for (qint32 id : ids)
            for (int r = 0; r < list.rowCount(); ++r)
                if (list.row(r).id == id)
                    list.selectionModel()->select(list.index(r, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    int rowOfId(qint32 id) const
    {
        for (int r = 0; r < list.rowCount(); ++r)
            if (list.row(r).id == id)
                return r;
        return -1;
    }

    // list and owner are declared before pane because its constructor takes them; in reverse
    // order, pane is destroyed first.
    Lists::FileListModel list;
    QObject owner;
    DiskFolders::DiskContents pane{list, &owner, true};
    QStringList menus;
    QStringList searches;
    QStringList reports;
    std::function<void()> menuCommand;
    ScriptedPrompts prompts;
};

TEST_F(ContentsPaneTest, BackspaceListsTheParentFolder)
{
    pane.listKeyPress(8); // on the root: nothing
    EXPECT_EQ(pane.shownFolder(), "ID1");
    // Folder 7 lies below folder 3, so its node is reached by expanding "ID3" first.
    pane.tree().expand("ID3");
    pane.selectFolder("ID7");
    pane.SelectNode("ID7");
    pane.listKeyPress(8);
    EXPECT_EQ(pane.tree().selectedKey(), "ID3");
    EXPECT_EQ(pane.shownFolder(), "ID3");
}

TEST_F(ContentsPaneTest, DoubleClickOrEnterOnAFolderRowOpensItsFolder)
{
    pane.listDoubleClick(); // no row: nothing
    EXPECT_EQ(pane.shownFolder(), "ID1");
    selectRows({11, 14});
    pane.listKeyPress(13); // two rows: nothing
    EXPECT_EQ(pane.shownFolder(), "ID1");
    // Row 11 opens "ID3", not "ID11": the node comes from the entry's IDPATHSELF. Likewise row 20
    // leads to "ID6" further down.
    selectRows({11});
    pane.listKeyPress(13);
    EXPECT_EQ(pane.tree().selectedKey(), "ID3");
    EXPECT_EQ(pane.shownFolder(), "ID3");
    EXPECT_TRUE(pane.tree().isLoaded("ID1"));
    // Deeper: the listed folder's node is read first, so the row's node exists.
    selectRows({20});
    pane.listDoubleClick();
    EXPECT_EQ(pane.tree().selectedKey(), "ID6");
    EXPECT_EQ(pane.shownFolder(), "ID6");
}

TEST_F(ContentsPaneTest, DoubleClickOnAFileInsideAnArchiveOnlyShowsItsProperties)
{
    pane.tree().expand("ID4");
    pane.SelectNode("ID4");
    selectRows({30});
    // With 0 and 1 the double click neither prompts nor shows properties for a file in an archive;
    // only the value 2 below does.
    for (qint16 pref : {0, 1}) {
        FileDoubleClickPref = pref;
        pane.listDoubleClick();
    }
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(properties.shown.isEmpty());
    FileDoubleClickPref = 2;
    pane.listDoubleClick();
    EXPECT_EQ(properties.shown, QStringList({"entries 30"}));
}

TEST_F(ContentsPaneTest, TheFileListMenuFollowsTheSelection)
{
    struct Case {
        QList<qint32> selected;
        bool rowUnderPointer;
        int mode;
        bool properties;
    };
    // Mode 0 is for empty space, 1 for several rows, 2 for a single folder and 3 for a single
    // file. Properties is enabled whenever a selection remains.
    const Case cases[] = {
        {{14}, false, 0, false}, // empty space: the selection goes
        {{11, 14}, true, 1, true},
        {{11}, true, 2, true},
        {{14}, true, 3, true},
    };
    for (const Case& c : cases) {
        selectRows(c.selected);
        menus.clear();
        EXPECT_EQ(pane.listMouseUp(c.rowUnderPointer, true), c.mode);
        EXPECT_EQ(menus, QStringList({QStringLiteral("list %1").arg(c.mode)}));
        EXPECT_EQ(frame.enabled.value(cmd(CommandId::TbProperties)), c.properties);
        if (!c.rowUnderPointer) {
            EXPECT_EQ(list.selectedRow(), -1);
        }
    }
    menus.clear();
    pane.listMouseUp(true, false);
    EXPECT_TRUE(menus.isEmpty());
}

TEST_F(ContentsPaneTest, SearchThisFolderRunsAfterTheMenuClosed)
{
    selectRows({11});
    menuCommand = [] { DiskFolders::SearchRequest = true; };
    pane.listMouseUp(true, true);
    EXPECT_EQ(searches, QStringList({"1 /media/cd/a/"}));
    EXPECT_FALSE(DiskFolders::SearchRequest);
    // With no command chosen the second menu must not search again, which shows that the request
    // was used up by the first.
    menuCommand = nullptr;
    pane.listMouseUp(true, true);
    EXPECT_EQ(searches.size(), 1);
}

TEST_F(ContentsPaneTest, TheTreeMenuActsOnTheSelectedNodeAndTheSelectionComesBack)
{
    pane.tree().expand("ID3");
    // Before the right click "a" was selected; the click selected "it's [x]".
    pane.tree().select("ID3");
    // The pane notes the selected node, "ID3", at this point, before the click moves the
    // selection. treeMouseUp needs it to put the selection back after the menu.
    pane.treeMouseDown(true);
    pane.tree().select("ID7");
    pane.treeNodeClick("ID7"); // raised for the right button: no listing
    EXPECT_EQ(pane.shownFolder(), "ID1");
    menuCommand = [] { DiskFolders::SearchRequest = true; };
    pane.treeMouseUp(true, true);
    EXPECT_EQ(menus, QStringList({"tree 1"}));
    EXPECT_EQ(searches, QStringList({"1 /media/cd/a/it's [x]/"}));
    EXPECT_EQ(DiskFolders::EditedNodeKey, "ID7");
    EXPECT_EQ(pane.tree().selectedKey(), "ID3");

    // Properties: the root's are the disk's, a node's are its entry's.
    menuCommand = [] { Lists::showFolderProperties(); };
    // "ID1" is the root and asks for disk 1. "ID4" is the archive "z.zip", whose entry in the root
    // folder is 12, so the request names 12 and not 4.
    for (const char* node : {"ID1", "ID4"}) {
        pane.tree().clearSelection();
        pane.treeMouseDown(true);
        pane.tree().select(node);
        pane.treeMouseUp(true, true);
        // Nothing was selected before: nothing is afterwards.
        EXPECT_TRUE(pane.tree().selectedKey().isEmpty()) << node;
    }
    EXPECT_EQ(properties.shown, QStringList({"disk 1", "entries 12"}));
    EXPECT_EQ(Lists::PropertiesRequest, 0);
    EXPECT_EQ(menus.mid(1), QStringList({"tree 1 root", "tree 2"}));
}

TEST_F(ContentsPaneTest, FocusSwitchesTheToolbarsDeleteAndProperties)
{
    pane.treeGotFocus();
    // The default of true makes the check fail if the command was never set at all, not just if it
    // was left enabled.
    EXPECT_FALSE(frame.enabled.value(cmd(CommandId::TbDelete), true));
    EXPECT_TRUE(frame.enabled.value(cmd(CommandId::TbProperties)));
    pane.listGotFocus();
    EXPECT_FALSE(frame.enabled.value(cmd(CommandId::TbProperties), true));
    selectRows({14});
    pane.listGotFocus();
    EXPECT_TRUE(frame.enabled.value(cmd(CommandId::TbProperties)));
}

TEST_F(ContentsPaneTest, RenamingFollowsTheNameOnTheMedium)
{
    exec(QStringLiteral("UPDATE Elements SET ElementName = 'IMG_001.jpg', RealName = NULL, IsRenamed = 0 "
                        "WHERE ID = 15"));
    struct Step {
        const char* typed;
        QVariantList stored; // ElementName, RealName, IsRenamed
    };
    // The steps run in order on the same row. RealName keeps the first name through several
    // renames: after "Beach.jpg" and "Sunset.jpg" it is still "IMG_001.jpg". Typing exactly that
    // name again clears both RealName and the flag.
    const Step steps[] = {
        {"IMG_001.jpg", {"IMG_001.jpg", QVariant(), false}}, // unchanged: nothing to do
        {"Beach.jpg", {"Beach.jpg", "IMG_001.jpg", true}},
        {"Sunset.jpg", {"Sunset.jpg", "IMG_001.jpg", true}},
        {"Sunset.jpg", {"Sunset.jpg", "IMG_001.jpg", true}},
        {"img_001.jpg", {"img_001.jpg", "IMG_001.jpg", true}}, // another case is a rename
        {"IMG_001.jpg", {"IMG_001.jpg", QVariant(), false}},   // back to the medium's name
        {"", {"", "IMG_001.jpg", true}},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(DiskFolders::RenameElement(15, s.typed));
        EXPECT_EQ(element(15), s.stored) << s.typed;
    }
    // No entry has this id, and the call reports that by returning false.
    EXPECT_FALSE(DiskFolders::RenameElement(4242, "x"));
}

TEST_F(ContentsPaneTest, ACdTrackTitleRenamedToItsFileNameIsNoLongerRenamed)
{
    // Entry 60 starts as "Overture" with the real name "Track01.cda", so this title equals the
    // name on the medium.
    ASSERT_TRUE(DiskFolders::RenameElement(60, "Track01.cda"));
    EXPECT_EQ(element(60), QVariantList({"Track01.cda", QVariant(), false}));
}

TEST_F(ContentsPaneTest, AFolderRenamedInTheListShowsTheNameOnItsNodeAndKeepsItsPaths)
{
    selectRows({11});
    pane.listRenameKey();
    EXPECT_EQ(list.editRow(), rowOfId(11));
    // Setting the data ends the edit as an editor's commit would. From there the new name has to
    // reach the row and the tree node.
    list.setData(list.index(rowOfId(11), 0), QStringLiteral("Archive"));
    EXPECT_EQ(list.row(rowOfId(11)).name, "Archive");
    EXPECT_EQ(pane.tree().textOf("ID3"), "Archive");
    // Both paths keep "a", the name on the medium; "Archive" is only the shown name. Only the tree
    // path ends with a slash.
    EXPECT_EQ(KeyLookups::GetTreePath("ID3"), "/media/cd/a/");
    bool inside = false;
    EXPECT_EQ(KeyLookups::GetElementPath("11", inside), "/media/cd/a");

    // A file touches no node.
    selectRows({14});
    pane.listRenameKey();
    // The file takes the folder's former name, so a node looked up by name instead of by id would
    // show up here.
    list.setData(list.index(rowOfId(14), 0), QStringLiteral("a"));
    EXPECT_EQ(pane.tree().textOf("ID3"), "Archive");
}

TEST_F(ContentsPaneTest, AFolderRenamedInTheTreeShowsTheNameOnItsRow)
{
    pane.tree().select("ID2");
    pane.treeRenameKey();
    EXPECT_EQ(DiskFolders::EditedNodeKey, "ID2");
    EXPECT_EQ(pane.tree().editKey(), "ID2");
    // The selection moved meanwhile: the edit still ends on the node it started on.
    pane.tree().select("ID3");
    // Commits on the node of "ID2" although "ID3" is selected. Row 10 and its catalog entry must
    // change, with "b" kept as the real name, and "ID3" must still read "a".
    pane.tree().setData(pane.tree().indexOf("ID2"), QStringLiteral("Letters"));
    EXPECT_EQ(pane.tree().textOf("ID2"), "Letters");
    EXPECT_EQ(list.row(rowOfId(10)).name, "Letters");
    EXPECT_EQ(element(10), QVariantList({"Letters", "b", true}));
    EXPECT_EQ(pane.tree().textOf("ID3"), "a");
}

TEST_F(ContentsPaneTest, RenameStartsOnlyWhereItMayAndNotWhileReadOnly)
{
    pane.tree().select("ID1");
    pane.treeRenameKey(); // the root is the disk
    pane.tree().clearSelection();
    pane.treeRenameKey();
    EXPECT_TRUE(pane.tree().editKey().isEmpty());
    selectRows({});
    pane.listRenameKey();
    selectRows({11, 14});
    pane.listRenameKey();
    EXPECT_EQ(list.editRow(), -1);

    // From here on the selections are ones that could be renamed, so only the read-only mode can
    // hold the edit back. The key handlers and the two Lists functions are both tried.
    ReadOnlyMode = true;
    selectRows({14});
    pane.listRenameKey();
    Lists::RenameItemInLV(pane);
    pane.tree().select("ID2");
    pane.treeRenameKey();
    Lists::RenameItemInTV(pane);
    EXPECT_EQ(list.editRow(), -1);
    EXPECT_TRUE(pane.tree().editKey().isEmpty());
}

} // namespace
