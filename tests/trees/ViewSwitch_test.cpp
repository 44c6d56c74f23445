// Switching the main window's tree mode and drive-type filter: one check mark per group, the
// tree rebuilt for a new mode, the disk list filtered for a drive type, and Refresh.

#include "TreeTestSupport.h"

#include "mainwindow/CommandIds.h"
#include "trees/ViewSwitch.h"

namespace {

// The numbers of commands as RecordingFrame::marks gives them.
QString viewSwitchMarks(std::initializer_list<CommandId> ids)
{
    // The numbers are joined in the order given, and the tests compare them as text. A list of
    // several commands must therefore follow the order in which treeMarks or typeMarks asks for
    // them. An empty list gives an empty text, meaning no button is checked.
    QStringList out;
    for (const CommandId id : ids)
        out << QString::number(cmd(id));
    return out.join(u' ');
}

// Puts the main window into the state it has just after a catalog is opened, with a recording
// frame in place of the real one. The frame and the error presenter are registered globally but
// refer to this fixture, so TearDown has to remove them before the fixture is destroyed.
class ViewSwitchTest : public TreeCatalog {
protected:
    void SetUp() override
    {
        // The base goes first, because filling the tree below needs the open catalog.
        TreeCatalog::SetUp();
        MainFormFrame::install(&frame);
        // Errors are collected as text instead of being shown, so a test can prove that none was
        // reported.
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        // The first view after opening a catalog.
        frame.checked[cmd(CommandId::TbCategories)] = true;
        frame.checked[cmd(CommandId::TbAllTypes)] = true;
        ViewState::CurrentTreeMode = QStringLiteral("Categories");
        Trees::CategoryFill(window.tree, Categories);
        // Drops whatever the first fill recorded, so that a test compares only the calls it causes
        // itself.
        window.calls.clear();
    }
    void TearDown() override
    {
        ErrorHandling::setReportPresenter({});
        MainFormFrame::uninstall(&frame);
        // The tree mode is global state and would otherwise carry over into the next test.
        ViewState::CurrentTreeMode.clear();
        TreeCatalog::TearDown();
    }
    // Returns each checked button of the group, not just the first, so a leftover second mark
    // makes the comparison fail.
    QString treeMarks() const
    {
        return frame.marks({cmd(CommandId::TbCategories), cmd(CommandId::TbLocations), cmd(CommandId::TbContacts)});
    }
    QString typeMarks() const
    {
        return frame.marks({cmd(CommandId::TbAllTypes), cmd(CommandId::TbFloppy), cmd(CommandId::TbFixed),
                            cmd(CommandId::TbRemote), cmd(CommandId::TbCdRom), cmd(CommandId::TbRemovable),
                            cmd(CommandId::TbRamDisk), cmd(CommandId::TbFolder), cmd(CommandId::TbUnknown)});
    }

    RecordingFrame frame;
    QStringList reports;
};

TEST_F(ViewSwitchTest, KeyWordsNameTheirToolbarButtons)
{
    // The words are matched exactly, including case: "categories" and "Folder" give 0, the answer
    // for an unknown word. Locations and contacts go by their table names, Boxes and Borrows.
    const std::pair<const char*, qint32> cases[] = {
        {"Categories", cmd(CommandId::TbCategories)},
        {"Boxes", cmd(CommandId::TbLocations)},
        {"Borrows", cmd(CommandId::TbContacts)},
        {"ALL", cmd(CommandId::TbAllTypes)},
        {"FLOPPY", cmd(CommandId::TbFloppy)},
        {"CDROM", cmd(CommandId::TbCdRom)},
        {"FOLDER", cmd(CommandId::TbFolder)},
        {"UNKNOWN", cmd(CommandId::TbUnknown)},
        {"Options", cmd(CommandId::TbOptions)},
        {"Help", cmd(CommandId::TbHelp)},
        {"categories", 0},
        {"", 0},
        {"Folder", 0},
    };
    for (const auto& [word, id] : cases)
        EXPECT_EQ(ViewSwitch::GetNewTabKey(QString::fromLatin1(word)), id) << word;
}

TEST_F(ViewSwitchTest, EachGroupKeepsExactlyOneMark)
{
    // The steps build on each other: each call starts from the marks left by the one before, so a
    // mark that is not taken away shows up in the next check.
    ViewSwitch::GroupChange(cmd(CommandId::TbLocations));
    EXPECT_EQ(treeMarks() + u'|' + typeMarks(),
              viewSwitchMarks({CommandId::TbLocations}) + u'|' + viewSwitchMarks({CommandId::TbAllTypes}));
    EXPECT_EQ(ViewSwitch::WhatCATIsChecked(), 1);
    // A drive type moves the mark within its own group and leaves the tree button alone.
    ViewSwitch::GroupChange(cmd(CommandId::TbCdRom));
    EXPECT_EQ(treeMarks() + u'|' + typeMarks(),
              viewSwitchMarks({CommandId::TbLocations}) + u'|' + viewSwitchMarks({CommandId::TbCdRom}));
    ViewSwitch::GroupChange(cmd(CommandId::TbContacts));
    EXPECT_EQ(ViewSwitch::WhatCATIsChecked(), 2);
    ViewSwitch::GroupChange(cmd(CommandId::TbCategories));
    EXPECT_EQ(ViewSwitch::WhatCATIsChecked(), 0);
    // An identifier outside both groups takes the mark from every drive type.
    ViewSwitch::GroupChange(0);
    // The tree group keeps its mark, because 0 is handled as a change of drive type that matches
    // no button.
    EXPECT_EQ(treeMarks() + u'|' + typeMarks(), viewSwitchMarks({CommandId::TbCategories}) + u'|' + QString());
}

TEST_F(ViewSwitchTest, AnotherTreeModeRebuildsTheTreeAndListsItsRoot)
{
    // Starting away from the root makes the return to ID0 visible, both in the tree and in
    // CurrentNodeKey.
    window.tree.select(QStringLiteral("ID2"));
    ViewState::CurrentNodeKey = QStringLiteral("ID2");
    ViewSwitch::showLocationTree();
    EXPECT_EQ(treeMarks() + u'|' + typeMarks(),
              viewSwitchMarks({CommandId::TbLocations}) + u'|' + viewSwitchMarks({CommandId::TbAllTypes}));
    EXPECT_EQ(window.tree.mode(), Locations);
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID0"));
    EXPECT_EQ(ViewState::CurrentNodeKey, QStringLiteral("ID0"));
    // For a new mode CheckCBTab is the single call to the window. When the mode stays the same, as
    // in the next test, a CheckTab for the root has to follow it.
    EXPECT_EQ(window.calls, QStringList({"CheckCBTab Boxes"}));
    EXPECT_EQ(frame.calls, QStringList({"MenuUpdate"}));

    // The toolbar button does the same through the dispatcher.
    window.calls.clear();
    ViewSwitch::toolbarTreeMode(cmd(CommandId::TbContacts));
    EXPECT_EQ(treeMarks(), viewSwitchMarks({CommandId::TbContacts}));
    EXPECT_EQ(window.tree.mode(), Contacts);
    EXPECT_EQ(window.calls, QStringList({"CheckCBTab Borrows"}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ViewSwitchTest, TheTreeShownAlreadyIsRebuiltAndTheListFollowsItsRoot)
{
    window.tree.select(QStringLiteral("ID2"));
    ViewState::CurrentNodeKey = QStringLiteral("ID2");
    ViewSwitch::showCategoryTree();
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID0"));
    // The root replaces ID2 in the list as well, so the list never shows a node that the rebuilt
    // tree no longer selects.
    EXPECT_EQ(window.calls, QStringList({"CheckCBTab Categories", "CheckTab ALL ID0 1 1"}));
}

TEST_F(ViewSwitchTest, ADriveTypeFiltersTheListedNodeAndRefreshForcesARefill)
{
    // Only the state is set and the tree's selection is not touched, so the ID3 in the recorded
    // call comes from CurrentNodeKey.
    ViewState::CurrentNodeKey = QStringLiteral("ID3");
    ViewSwitch::showOpticalDisks();
    EXPECT_EQ(treeMarks() + u'|' + typeMarks(),
              viewSwitchMarks({CommandId::TbCategories}) + u'|' + viewSwitchMarks({CommandId::TbCdRom}));
    EXPECT_EQ(window.calls, QStringList({"CheckTab CDROM ID3 0 1"}));
    // Filtering by drive type must not switch or rebuild the tree for another mode.
    EXPECT_EQ(window.tree.mode(), Categories);

    window.calls.clear();
    ViewSwitch::toolbarDriveType(cmd(CommandId::TbFolder));
    EXPECT_EQ(typeMarks(), viewSwitchMarks({CommandId::TbFolder}));
    EXPECT_EQ(window.calls, QStringList({"CheckTab FOLDER ID3 0 1"}));

    window.calls.clear();
    // refreshView takes the drive type from CurrentDType, which the test sets here itself.
    ViewState::CurrentDType = QStringLiteral("FOLDER");
    ViewSwitch::refreshView();
    // The first flag is 1 here and 0 in the filter calls above: it forces the list to be filled
    // again although neither type nor node changed.
    EXPECT_EQ(window.calls, QStringList({"CheckTab FOLDER ID3 1 1"}));
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
