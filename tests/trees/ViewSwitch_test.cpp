// Switching the main window's tree mode and drive-type filter: one check mark per group, the
// tree rebuilt for a new mode, the disk list filtered for a drive type, and Refresh.

#include "TreeTestSupport.h"

#include "trees/TreeCommands.h"
#include "trees/ViewSwitch.h"

using namespace TreeCommands;

namespace {

class ViewSwitchTest : public TreeCatalog {
protected:
    void SetUp() override
    {
        TreeCatalog::SetUp();
        MainFormFrame::install(&frame);
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        // The first view after opening a catalog.
        frame.checked[ToolCategories] = true;
        frame.checked[ToolAll] = true;
        ViewState::CurrentTreeMode = QStringLiteral("Categories");
        Trees::CategoryFill(window.tree, Categories);
        window.calls.clear();
    }
    void TearDown() override
    {
        ErrorHandling::setReportPresenter({});
        MainFormFrame::uninstall(&frame);
        ViewState::CurrentTreeMode.clear();
        TreeCatalog::TearDown();
    }
    QString treeMarks() const { return frame.marks({ToolCategories, ToolBoxes, ToolBorrows}); }
    QString typeMarks() const { return frame.marks({10402, 10403, 10404, 10405, 10406, 10407, 10408, 10409, 10410}); }

    RecordingFrame frame;
    QStringList reports;
};

TEST_F(ViewSwitchTest, KeyWordsNameTheirToolbarButtons)
{
    const std::pair<const char*, qint32> cases[] = {
        {"Categories", 10499}, {"Boxes", 10425},  {"Borrows", 10401}, {"ALL", 10402},     {"FLOPPY", 10403},
        {"CDROM", 10406},      {"FOLDER", 10409}, {"UNKNOWN", 10410}, {"Options", 10419}, {"Help", 10420},
        {"categories", 0},     {"", 0},           {"Folder", 0},
    };
    for (const auto& [word, id] : cases)
        EXPECT_EQ(ViewSwitch::GetNewTabKey(QString::fromLatin1(word)), id) << word;
}

TEST_F(ViewSwitchTest, EachGroupKeepsExactlyOneMark)
{
    ViewSwitch::GroupChange(ToolBoxes);
    EXPECT_EQ(treeMarks() + u'|' + typeMarks(), QStringLiteral("10425|10402"));
    EXPECT_EQ(ViewSwitch::WhatCATIsChecked(), 1);
    ViewSwitch::GroupChange(10406);
    EXPECT_EQ(treeMarks() + u'|' + typeMarks(), QStringLiteral("10425|10406"));
    ViewSwitch::GroupChange(ToolBorrows);
    EXPECT_EQ(ViewSwitch::WhatCATIsChecked(), 2);
    ViewSwitch::GroupChange(ToolCategories);
    EXPECT_EQ(ViewSwitch::WhatCATIsChecked(), 0);
    // An identifier outside both groups takes the mark from every drive type.
    ViewSwitch::GroupChange(0);
    EXPECT_EQ(treeMarks() + u'|' + typeMarks(), QStringLiteral("10499|"));
}

TEST_F(ViewSwitchTest, AnotherTreeModeRebuildsTheTreeAndListsItsRoot)
{
    window.tree.select(QStringLiteral("ID2"));
    ViewState::CurrentNodeKey = QStringLiteral("ID2");
    ViewSwitch::showLocationTree();
    EXPECT_EQ(treeMarks() + u'|' + typeMarks(), QStringLiteral("10425|10402"));
    EXPECT_EQ(window.tree.mode(), Locations);
    EXPECT_EQ(window.tree.selectedKey(), QStringLiteral("ID0"));
    EXPECT_EQ(ViewState::CurrentNodeKey, QStringLiteral("ID0"));
    EXPECT_EQ(window.calls, QStringList({"CheckCBTab Boxes"}));
    EXPECT_EQ(frame.calls, QStringList({"MenuUpdate"}));

    // The toolbar button does the same through the dispatcher.
    window.calls.clear();
    ViewSwitch::toolbarTreeMode(ToolBorrows);
    EXPECT_EQ(treeMarks(), QStringLiteral("10401"));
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
    EXPECT_EQ(window.calls, QStringList({"CheckCBTab Categories", "CheckTab ALL ID0 1 1"}));
}

TEST_F(ViewSwitchTest, ADriveTypeFiltersTheListedNodeAndRefreshForcesARefill)
{
    ViewState::CurrentNodeKey = QStringLiteral("ID3");
    ViewSwitch::showOpticalDisks();
    EXPECT_EQ(treeMarks() + u'|' + typeMarks(), QStringLiteral("10499|10406"));
    EXPECT_EQ(window.calls, QStringList({"CheckTab CDROM ID3 0 1"}));
    EXPECT_EQ(window.tree.mode(), Categories);

    window.calls.clear();
    ViewSwitch::toolbarDriveType(10409);
    EXPECT_EQ(typeMarks(), QStringLiteral("10409"));
    EXPECT_EQ(window.calls, QStringList({"CheckTab FOLDER ID3 0 1"}));

    window.calls.clear();
    ViewState::CurrentDType = QStringLiteral("FOLDER");
    ViewSwitch::refreshView();
    EXPECT_EQ(window.calls, QStringList({"CheckTab FOLDER ID3 1 1"}));
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
