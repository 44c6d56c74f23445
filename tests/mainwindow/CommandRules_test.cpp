// The command table and the enable and check rules of the main window, on the command state
// alone: the disk list's contents and current row, the focus, the read-only state and loans.

#include "catalog/ConnectionState.h"
#include "mainwindow/CommandActions.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/CommandRules.h"
#include "mainwindow/CommandTable.h"
#include "state/CatalogState.h"
#include "support/TestCatalog.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The enabled state of the rules' commands, in the order below, as "1"/"0".
QString diskCommands(const CommandActions& a)
{
    QString out;
    // The position in the string is the meaning: "110001111" is DiskDelete and DiskProperties on,
    // DiskLoan, DiskListLoan and DiskListSearch off, TbDelete and TbProperties on, both Returned
    // commands on. Changing this order means rewriting the expected strings of both tests that use
    // it.
    for (const qint32 id :
         {cmd(CommandId::DiskDelete), cmd(CommandId::DiskProperties), cmd(CommandId::DiskLoan),
          cmd(CommandId::DiskListLoan), cmd(CommandId::DiskListSearch), cmd(CommandId::TbDelete),
          cmd(CommandId::TbProperties), cmd(CommandId::DiskReturned), cmd(CommandId::DiskListReturned)})
        out += a.enabled(id) ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

} // namespace

TEST(CommandTable, EveryIdentifierOnceWithItsParentBeforeItAndTheHiddenOnesHidden)
{
    // Holds the identifiers of the rows already passed, so a single walk checks both that none
    // repeats and that a parent stands before its children.
    QSet<qint32> seen;
    for (const CommandRow& row : MainCommandTable()) {
        EXPECT_FALSE(seen.contains(row.id)) << row.id;
        // A parent of 0 marks a row at the top level of its bar, which has nothing to look up.
        if (row.parent != 0) {
            EXPECT_TRUE(seen.contains(row.parent)) << row.id;
            const CommandRow* parent = FindCommand(row.parent);
            // An ASSERT, not an EXPECT, because the next line dereferences the pointer.
            ASSERT_NE(parent, nullptr);
            EXPECT_TRUE(parent->type == ControlType::Popup || parent->type == ControlType::SplitButton);
        }
        // Inserted after the checks: earlier, each row would count as its own duplicate, and a row
        // naming itself as parent would pass.
        seen.insert(row.id);
    }
    // An identifier without a row gives a null pointer, so callers have to test the result.
    EXPECT_EQ(FindCommand(12345), nullptr);

    CommandActions a;
    a.buildFromTable();
    for (const qint32 id : {cmd(CommandId::RecentFirst), cmd(CommandId::RecentLast), cmd(CommandId::DiskListMenu),
                            cmd(CommandId::FileListMenu), cmd(CommandId::TbFloppy), cmd(CommandId::TbUnknown)})
        EXPECT_FALSE(a.visible(id)) << id;
    for (const qint32 id : {cmd(CommandId::FileClearList), cmd(CommandId::TbAllTypes), cmd(CommandId::TbAdd),
                            cmd(CommandId::FileMenu), cmd(CommandId::HelpMenu), cmd(CommandId::ToolbarList)})
        EXPECT_TRUE(a.visible(id)) << id;
    EXPECT_FALSE(a.checked(cmd(CommandId::ViewRefresh)));

    // The top of the menu bar, in order: six menus and the two hidden context popups.
    QList<qint32> top;
    for (const CommandRow& row : MainCommandTable()) {
        if (row.bar == CommandBar::MenuBar && row.parent == 0)
            top << row.id;
    }
    // The lists are compared whole, so a changed order or an additional top-level entry fails as
    // well as a lost one.
    EXPECT_EQ(top, (QList<qint32>{cmd(CommandId::FileMenu), cmd(CommandId::CategoriesMenu), cmd(CommandId::DisksMenu),
                                  cmd(CommandId::ViewMenu), cmd(CommandId::ToolsMenu), cmd(CommandId::HelpMenu),
                                  cmd(CommandId::DiskListMenu), cmd(CommandId::FileListMenu)}));
    // The toolbar buttons carry their key words.
    EXPECT_EQ(a.parameter(cmd(CommandId::TbLocations)), QStringLiteral("Boxes"));
    EXPECT_EQ(a.parameter(cmd(CommandId::TbFolder)), QStringLiteral("FOLDER"));
    EXPECT_EQ(a.parameter(cmd(CommandId::TbClose)), QStringLiteral("CloseCD"));
    // A command without a key word gives an empty parameter.
    EXPECT_TRUE(a.parameter(cmd(CommandId::CategorySortByName)).isEmpty());
}

TEST(CommandRules, TheDiskCommandsFollowTheListTheCurrentRowAndTheFocus)
{
    struct Case {
        const char* what;
        DiskListState disks;
        const char* expected; // diskCommands(); the two Returned commands are left as they were
    };
    // The key tells the kinds of row apart: "ID3E" is a group, "ID7" a disk. A group turns off the
    // two loan commands and the search, which stay on for a disk. Focus in the tree matters only
    // while no row is current: it turns "000110011" into "000111111", adding TbDelete and
    // TbProperties.
    const Case cases[] = {
        {"empty list", {0, QString(), false}, "000110011"},
        {"empty list, focus in the tree", {0, QString(), true}, "000111111"},
        {"rows, none selected", {5, QString(), false}, "000110011"},
        {"group row", {5, QStringLiteral("ID3E"), false}, "110001111"},
        {"group row, focus in the tree", {5, QStringLiteral("ID3E"), true}, "110001111"},
        {"disk row", {5, QStringLiteral("ID7"), false}, "111111111"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that no state carries over from the case before.
        CommandActions a;
        a.buildFromTable();
        // Everything the rules set starts disabled, so that "left alone" is visible.
        for (const qint32 id : {cmd(CommandId::DiskDelete), cmd(CommandId::DiskProperties), cmd(CommandId::DiskLoan),
                                cmd(CommandId::DiskListLoan), cmd(CommandId::DiskListSearch), cmd(CommandId::TbDelete),
                                cmd(CommandId::TbProperties)})
            a.setEnabled(id, false);
        // The two Returned commands were not disabled above, so their closing "11" shows that this
        // call does not turn them off.
        CommandRules::SelectionRules(a, c.disks);
        EXPECT_EQ(diskCommands(a), QString::fromLatin1(c.expected)) << c.what;
    }
}

TEST(CommandRules, TheViewMenuMirrorsTheToolbarButtons)
{
    CommandActions a;
    a.buildFromTable();
    a.setVisible(cmd(CommandId::TbCdRom), true);
    a.setChecked(cmd(CommandId::TbCdRom), true);
    a.setChecked(cmd(CommandId::TbLocations), true);
    a.setVisible(cmd(CommandId::TbLocations), false); // the visibility of the tree-mode items is not copied
    // Set against its unchecked toolbar button, to show that the rules also clear a check in the
    // menu and don't only add one.
    a.setChecked(cmd(CommandId::ViewAllTypes), true);
    CommandRules::SelectionRules(a, {});
    EXPECT_TRUE(a.visible(cmd(CommandId::ViewCdRom)));
    EXPECT_TRUE(a.checked(cmd(CommandId::ViewCdRom)));
    EXPECT_FALSE(a.checked(cmd(CommandId::ViewAllTypes)));
    // TbFloppy is still hidden, as the table made it, and its menu item follows.
    EXPECT_FALSE(a.visible(cmd(CommandId::ViewFloppy)));
    EXPECT_TRUE(a.checked(cmd(CommandId::ViewLocations)));
    EXPECT_FALSE(a.checked(cmd(CommandId::ViewCategories)));
    EXPECT_TRUE(a.visible(cmd(CommandId::ViewLocations)));
}

TEST(CommandRules, ReadOnlyDisablesTheEditingCommandsAndReturnedFollowsTheLoan)
{
    struct Case {
        const char* what;
        DiskListState disks;
        bool readOnly;
        bool onLoan;
        const char* expected; // diskCommands()
    };
    // With "ID7" the selection rules give "111111111"; read-only then clears both deletes and both
    // Returned commands, leaving "011110100". The group row passes onLoan as true and still ends
    // in "00": Returned needs a disk row as well as a loan.
    const Case cases[] = {
        {"full, disk not on loan", {5, QStringLiteral("ID7"), false}, false, false, "111111100"},
        {"full, disk on loan", {5, QStringLiteral("ID7"), false}, false, true, "111111111"},
        {"read-only, disk on loan", {5, QStringLiteral("ID7"), false}, true, true, "011110100"},
        {"full, group row", {5, QStringLiteral("ID2E"), false}, false, true, "110001100"},
        {"read-only, nothing selected", {5, QString(), false}, true, false, "000110000"},
    };
    for (const Case& c : cases) {
        CommandActions a;
        a.buildFromTable();
        // This order matters: the selection rules enable the delete commands for a current row, so
        // run second they would undo the read-only restriction.
        CommandRules::SelectionRules(a, c.disks);
        CommandRules::ReadOnlyRules(a, c.disks, c.readOnly, c.onLoan);
        EXPECT_EQ(diskCommands(a), QString::fromLatin1(c.expected)) << c.what;
        // These depend on the access mode alone, whatever row is current, and are checked in both
        // directions: on with full access, off when read-only.
        for (const qint32 id :
             {cmd(CommandId::AccessOptions), cmd(CommandId::FileClearDB), cmd(CommandId::FileCompactDB),
              cmd(CommandId::CategoryQuickAdd), cmd(CommandId::CategoryAdd), cmd(CommandId::CategoryRename),
              cmd(CommandId::CategoryDelete), cmd(CommandId::DiskScan), cmd(CommandId::DiskAddManually),
              cmd(CommandId::DiskListScan), cmd(CommandId::DiskListAddManually), cmd(CommandId::DiskListDelete),
              cmd(CommandId::TbAdd), cmd(CommandId::TbAddScan), cmd(CommandId::TbAddManually)})
            EXPECT_EQ(a.enabled(id), !c.readOnly) << c.what << " " << id;
    }
}

TEST(CommandRules, NotConnectedThenConnectedLeavesTheRulesToRunAgain)
{
    // What the frame's commands are when no catalog is usable: the commands that need none
    // stay as they were.
    CommandActions a;
    a.buildFromTable();
    for (const qint32 id : a.ids()) {
        // The loop only disables. A command expected to be enabled below must therefore have been
        // built enabled and be exempted here.
        if (!ConnectionState::StaysWhenNotConnected(id))
            a.setEnabled(id, false);
    }
    for (const qint32 id :
         {cmd(CommandId::FileNew), cmd(CommandId::FileOpen), cmd(CommandId::FileExit), cmd(CommandId::FileClearList),
          cmd(CommandId::ToolsOptions), cmd(CommandId::HelpContents), cmd(CommandId::FileHeaderFirst),
          cmd(CommandId::DiskHeaderCustomize), cmd(CommandId::TrayRestore), cmd(CommandId::TbEject),
          cmd(CommandId::TbHelp), cmd(CommandId::ViewToolTips), cmd(CommandId::ViewRestorePanes)})
        EXPECT_TRUE(a.enabled(id)) << id;
    for (const qint32 id :
         {cmd(CommandId::AccessModeMenu), cmd(CommandId::FullAccess), cmd(CommandId::FileInfo),
          cmd(CommandId::DiskScan), cmd(CommandId::TbAdd), cmd(CommandId::TbDelete), cmd(CommandId::ToolsSearch),
          cmd(CommandId::HelpCDCode), cmd(CommandId::ViewRefresh), cmd(CommandId::ViewCategories)})
        EXPECT_FALSE(a.enabled(id)) << id;
}

TEST(CommandRules, ADiskIsOnLoanWhileItsContactIsSet)
{
    QTemporaryDir dir;
    // DiskOnLoan takes just a key and looks the disk up in the global catalog, so the test catalog
    // has to be put there.
    CatalogDatabase = TestCatalog::create(dir.filePath(QStringLiteral("c.tnwc")));
    TestCatalog::addDisks(CatalogDatabase, 1, 3, 0);
    // The three disks cover the kinds of contact value: -1 and NULL both mean no loan, and 4 means
    // a loan.
    CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDB = -1 WHERE IDCD = 1"));
    CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDB = 4 WHERE IDCD = 2"));
    CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDB = NULL WHERE IDCD = 3"));
    EXPECT_FALSE(CommandRules::DiskOnLoan(QStringLiteral("ID1")));
    EXPECT_TRUE(CommandRules::DiskOnLoan(QStringLiteral("ID2")));
    EXPECT_FALSE(CommandRules::DiskOnLoan(QStringLiteral("ID3")));
    // A key without a disk counts as not on loan.
    EXPECT_FALSE(CommandRules::DiskOnLoan(QStringLiteral("ID99")));
    // The global connection would outlive the temporary directory, which removes the catalog file
    // when the test ends, so it is closed first.
    CatalogDatabase.close();
}
