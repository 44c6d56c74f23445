#include "trees/TreePane.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "base/RunTimeErrors.h"
#include "catalog/ClassificationTree.h"
#include "core/Common.h"
#include "lists/CatTreeModel.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "lists/SubtreeMarks.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"
#include "state/ViewState.h"
#include "trees/TreeWindows.h"
#include "trees/Trees.h"
#include "trees/ViewSwitch.h"

namespace {

const QList<qint32> kContextCommands{cmd(CommandId::CategoryRename), cmd(CommandId::CategoryDelete),
                                     cmd(CommandId::CategoryProperties), cmd(CommandId::CategorySearch)};

MainFormDisks* window()
{
    return MainFormDisks::current();
}

// The tree mode of the main window's tree: the mode it was filled for, which follows the
// check marks of the tree-mode commands.
qint16 shownMode()
{
    const CatTreeModel* const tree = ListPanes::currentTree();
    return tree && tree->mode() >= 0 ? tree->mode() : ViewSwitch::WhatCATIsChecked();
}

void refreshMenus()
{
    if (MainFormFrame* const frame = MainFormFrame::current())
        frame->MenuUpdate();
}

void listNode(const QString& key)
{
    if (MainFormDisks* const w = window())
        w->CheckTab(ViewState::CurrentDType, key, false, true);
}

// Runs a command handler: an error goes to the error window, and the program goes on.
void handler(const char* reportName, const std::function<void(ErrScope&)>& body)
{
    ErrScope err(reportName);
    try {
        body(err);
    } catch (...) {
        err.handle();
    }
}

} // namespace

namespace TreePane {

void listNodeDisks(const QString& key)
{
    ErrScope err("MainWindow.listNodeDisks(Node)", key);
    try {
        ERR_LINE;
        listNode(key);
    } catch (...) {
        err.handle();
    }
}

void nodeCollapsed(const QString& key)
{
    ErrScope err("MainWindow.nodeCollapsed(Node)", key);
    try {
        const CatTreeModel* const tree = ListPanes::currentTree();
        if (tree && tree->selectedKey() == key) {
            ERR_LINE;
            listNode(key);
        }
    } catch (...) {
        err.handle();
    }
}

void treePressed(Qt::MouseButton Button, const QString& keyAtPointer)
{
    const int button = Button;
    ErrScope err("MainWindow.treePressed(Button,Shift,x,y)", button, keyAtPointer);
    try {
        ERR_LINE;
        Trees::AfterNoLabelEdit();
        if (keyAtPointer.isEmpty())
            return;
        if (Button == Qt::LeftButton) {
            DragNodeKey = keyAtPointer;
            return;
        }
        // The context menu's commands act on the selected node: a right press selects the node
        // under the pointer first, so that Delete never reaches another node than the one the
        // user clicked.
        CatTreeModel* const tree = ListPanes::currentTree();
        if (Button == Qt::RightButton && tree && tree->selectedKey() != keyAtPointer && tree->contains(keyAtPointer)) {
            ERR_LINE;
            tree->select(keyAtPointer);
            ERR_LINE;
            listNode(keyAtPointer);
        }
    } catch (...) {
        err.handle();
    }
}

QList<qint32> contextHiddenCommands(const QString& keyAtPointer)
{
    if (keyAtPointer.isEmpty())
        return kContextCommands;
    if (keyAtPointer == ClassificationTree::RootKey)
        return {cmd(CommandId::CategorySearch)};
    return {};
}

void treeReleased(Qt::MouseButton Button, const QString& keyAtPointer, const std::function<void()>& showMenu)
{
    const int button = Button;
    ErrScope err("MainWindow.treeReleased(Button,Shift,x,y)", button, keyAtPointer);
    try {
        MainFormFrame* const frame = MainFormFrame::current();
        if (Button == Qt::RightButton) {
            if (frame) {
                ERR_LINE;
                for (const qint32 id : contextHiddenCommands(keyAtPointer))
                    frame->setCommandVisible(id, false);
            }
            if (showMenu) {
                ERR_LINE;
                showMenu();
            }
        }
        if (frame) {
            ERR_LINE;
            for (const qint32 id : kContextCommands)
                frame->setCommandVisible(id, true);
        }
        if (!IsNotConnected) {
            ERR_LINE;
            refreshMenus();
        }
    } catch (...) {
        err.handle();
    }
}

void treeKeyPressed(int key)
{
    if (key == Qt::Key_F2 && !ReadOnlyMode)
        renameNode();
}

void treeKeyReleased()
{
    handler("MainWindow.treeKeyReleased(KeyCode,Shift)", [](ErrScope& err) {
        ERR_LINE;
        Trees::AfterNoLabelEdit();
    });
}

void enableTreeCommands()
{
    handler("MainWindow.enableTreeCommands", [](ErrScope& err) {
        const CatTreeModel* const tree = ListPanes::currentTree();
        const bool hasNodes = tree && tree->rowCount() > 0;
        if (MainFormFrame* const frame = MainFormFrame::current()) {
            ERR_LINE;
            frame->setCommandEnabled(cmd(CommandId::TbProperties), hasNodes);
            frame->setCommandEnabled(cmd(CommandId::TbDelete), hasNodes && !ReadOnlyMode);
        }
        ERR_LINE;
        Trees::AfterNoLabelEdit();
    });
}

void treeFocusLost()
{
    handler("MainWindow.treeFocusLost", [](ErrScope& err) {
        ERR_LINE;
        Trees::AfterNoLabelEdit();
    });
}

void storeEditedNodeName(QString& NewString)
{
    ErrScope err("MainWindow.storeEditedNodeName(Cancel,NewString)", NewString);
    try {
        CatTreeModel* const tree = ListPanes::currentTree();
        if (!tree)
            return;
        const QString key = tree->editMarker();
        if (key.isEmpty())
            return;
        ERR_LINE;
        Trees::CategoryUpdate(*tree, shownMode(), NewString);
        ERR_LINE;
        Lists::UpdateCatInList(key, NewString);
        Trees::CatTreeResort = true;
    } catch (...) {
        err.handle();
    }
}

void quickAddNode()
{
    handler("MainWindow.quickAddNode", [](ErrScope& err) {
        if (CatTreeModel* const tree = ListPanes::currentTree()) {
            ERR_LINE;
            Trees::CatTreeAdd(*tree, shownMode());
        }
        ERR_LINE;
        refreshMenus();
    });
}

void addChildNode()
{
    handler("MainWindow.addChildNode", [](ErrScope& err) {
        if (TreeWindows* const windows = TreeWindows::current()) {
            TreeWindows::NodeRequest request;
            request.mode = shownMode();
            request.ID = -1;
            ERR_LINE;
            windows->showNodeProperties(nullptr, request);
        }
    });
}

void renameNode()
{
    handler("MainWindow.renameNode", [](ErrScope& err) {
        CatTreeModel* const tree = ListPanes::currentTree();
        if (!tree)
            return;
        if (tree->selectedKey() == ClassificationTree::RootKey) {
            ERR_LINE;
            Prompts::error(lngCannotRenameRootItem);
            return;
        }
        ERR_LINE;
        Trees::CatTreeRename(*tree);
    });
}

void deleteNode()
{
    handler("MainWindow.deleteNode", [](ErrScope& err) {
        ERR_LINE;
        Trees::CatTreeDelete(false, false);
        ERR_LINE;
        refreshMenus();
    });
}

void sortNodesByName()
{
    handler("MainWindow.sortNodesByName", [](ErrScope& err) {
        if (CatTreeModel* const tree = ListPanes::currentTree()) {
            ERR_LINE;
            Trees::SortTreeByName(*tree);
        }
    });
}

void sortNodesByCount()
{
    handler("MainWindow.sortNodesByCount", [](ErrScope& err) {
        if (CatTreeModel* const tree = ListPanes::currentTree()) {
            ERR_LINE;
            Trees::SortTreeByQuantity(*tree);
        }
    });
}

void switchToNormalMode()
{
    handler("MainWindow.switchToNormalMode", [](ErrScope& err) {
        ERR_LINE;
        Lists::SwitchCategoryMode(true);
    });
}

void switchToAdvancedMode()
{
    handler("MainWindow.switchToAdvancedMode", [](ErrScope& err) {
        ERR_LINE;
        Lists::SwitchCategoryMode(false);
    });
}

void openNodeProperties()
{
    handler("MainWindow.openNodeProperties", [](ErrScope& err) {
        const CatTreeModel* const tree = ListPanes::currentTree();
        if (!tree || tree->selectedKey().isEmpty())
            return;
        ERR_LINE;
        GetCatProperties(Common::GetID1(tree->selectedKey()), false);
    });
}

SearchScope categorySearchScope()
{
    ErrScope err("MainWindow.categorySearchScope");
    SearchScope scope;
    const QString key = ViewState::CurrentNodeKey;
    if (key.isEmpty() || key == ClassificationTree::RootKey)
        return scope;
    scope.pInCat = true;
    scope.pCatMode = shownMode();
    ERR_LINE;
    scope.pIDCD = Common::GetID1(key);
    scope.pPath = QStringLiteral("-");
    return scope;
}

void GetCatProperties(qint32 pID, bool pFromDiskList)
{
    ErrScope err("TreePane.GetCatProperties(pID,pFromDiskList)", pID, pFromDiskList);
    TreeWindows* const windows = TreeWindows::current();
    if (!windows)
        return;
    TreeWindows::NodeRequest request;
    request.mode = shownMode();
    request.ID = pID;
    request.FromDiskList = pFromDiskList;
    ERR_LINE;
    windows->showNodeProperties(nullptr, request);
}

void UpdateMainCatTree(bool AddCat, bool AddBor, bool AddBox)
{
    ErrScope err("TreePane.UpdateMainCatTree(AddCat,AddBor,AddBox)", AddCat, AddBor, AddBox);
    CatTreeModel* const tree = ListPanes::currentTree();
    if (!tree)
        return;
    const QString remembered = tree->selectedKey();
    const qint16 mode = shownMode();
    if (!((mode == 0 && AddCat) || (mode == 1 && AddBox) || (mode != 0 && mode != 1 && AddBor)))
        return;
    if (remembered.isEmpty())
        RunTimeError::raise(RunTimeError::InvalidCall, QStringLiteral("no node selected"));
    ERR_LINE;
    Trees::CategoryFill(*tree, mode);
    if (!tree->contains(remembered))
        ErrRaise(CatTreeModel::ElementNotFound, QStringLiteral("Common"), QStringLiteral("Element not found"));
    ERR_LINE;
    tree->select(remembered);
    ViewState::CurrentNodeKey = remembered;
    if (Lists::SubtreeMode) {
        ERR_LINE;
        SubtreeMarks::CatTreeChangeNonSelectedIcon(*tree, remembered, true);
    }
}

} // namespace TreePane
