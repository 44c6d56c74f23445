#include "trees/TreePane.h"

#include "catalog/CatalogState.h"
#include "core/Common.h"
#include "core/ErrorHandling.h"
#include "core/InterfaceTexts.h"
#include "core/Prompts.h"
#include "core/RunTimeErrors.h"
#include "lists/mLV.h"
#include "mainwindow/CommonConnection.h"
#include "mainwindow/MainFormDisks.h"
#include "mainwindow/MainFormFrame.h"
#include "mainwindow/mToolBar.h"
#include "trees/CatTreeModel.h"
#include "trees/ClassificationTree.h"
#include "trees/TreeCommands.h"
#include "trees/TreeWindows.h"
#include "trees/ViewSwitch.h"
#include "trees/mTV.h"

using namespace TreeCommands;

namespace {

const QList<qint32> kContextCommands{CategoryRename, CategoryDelete, CategoryProperties, CategorySearch};

MainFormDisks* window()
{
    return MainFormDisks::current();
}

CatTreeModel* shownTree()
{
    MainFormDisks* const w = window();
    return w ? w->catTree() : nullptr;
}

// The tree mode of the main window's tree: the mode it was filled for, which follows the
// check marks of the tree-mode commands.
qint16 shownMode()
{
    const CatTreeModel* const tree = shownTree();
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
        w->CheckTab(mToolBar::CurrentDType, key, false, true);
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

void CatTree_NodeClick(const QString& key)
{
    ErrScope err("Form1.CatTree_NodeClick(Node)", key);
    try {
        ERR_LINE;
        listNode(key);
    } catch (...) {
        err.handle();
    }
}

void CatTree_Collapse(const QString& key)
{
    ErrScope err("Form1.CatTree_Collapse(Node)", key);
    try {
        const CatTreeModel* const tree = shownTree();
        if (tree && tree->selectedKey() == key) {
            ERR_LINE;
            listNode(key);
        }
    } catch (...) {
        err.handle();
    }
}

void CatTree_MouseDown(Qt::MouseButton Button, const QString& keyAtPointer)
{
    const int button = Button;
    ErrScope err("Form1.CatTree_MouseDown(Button,Shift,x,y)", button, keyAtPointer);
    try {
        ERR_LINE;
        mTV::AfterNoLabelEdit();
        if (keyAtPointer.isEmpty())
            return;
        if (Button == Qt::LeftButton) {
            DragNodeKey = keyAtPointer;
            return;
        }
        // The context menu's commands act on the selected node: a right press selects the node
        // under the pointer first, so that Delete never reaches another node than the one the
        // user clicked.
        CatTreeModel* const tree = shownTree();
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
        return {CategorySearch};
    return {};
}

void CatTree_MouseUp(Qt::MouseButton Button, const QString& keyAtPointer, const std::function<void()>& showMenu)
{
    const int button = Button;
    ErrScope err("Form1.CatTree_MouseUp(Button,Shift,x,y)", button, keyAtPointer);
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

void CatTree_KeyDown(int key)
{
    if (key == Qt::Key_F2 && !ReadOnlyMode)
        mnuCategoryRename_Click();
}

void CatTree_KeyUp()
{
    handler("Form1.CatTree_KeyUp(KeyCode,Shift)", [](ErrScope& err) {
        ERR_LINE;
        mTV::AfterNoLabelEdit();
    });
}

void CatTree_GotFocus()
{
    handler("Form1.CatTree_GotFocus", [](ErrScope& err) {
        const CatTreeModel* const tree = shownTree();
        const bool hasNodes = tree && tree->rowCount() > 0;
        if (MainFormFrame* const frame = MainFormFrame::current()) {
            ERR_LINE;
            frame->setCommandEnabled(ToolProperties, hasNodes);
            frame->setCommandEnabled(ToolDelete, hasNodes && !ReadOnlyMode);
        }
        ERR_LINE;
        mTV::AfterNoLabelEdit();
    });
}

void CatTree_LostFocus()
{
    handler("Form1.CatTree_LostFocus", [](ErrScope& err) {
        ERR_LINE;
        mTV::AfterNoLabelEdit();
    });
}

void CatTree_AfterLabelEdit(QString& NewString)
{
    ErrScope err("Form1.CatTree_AfterLabelEdit(Cancel,NewString)", NewString);
    try {
        CatTreeModel* const tree = shownTree();
        if (!tree)
            return;
        const QString key = tree->editMarker();
        if (key.isEmpty())
            return;
        ERR_LINE;
        mTV::CategoryUpdate(*tree, shownMode(), NewString);
        ERR_LINE;
        mLV::UpdateCatInList(key, NewString);
        mTV::CatTreeResort = true;
    } catch (...) {
        err.handle();
    }
}

void mnuCategoryQuickAdd_Click()
{
    handler("Form1.mnuCategoryQuickAdd_Click", [](ErrScope& err) {
        if (CatTreeModel* const tree = shownTree()) {
            ERR_LINE;
            mTV::CatTreeAdd(*tree, shownMode());
        }
        ERR_LINE;
        refreshMenus();
    });
}

void mnuCategoryAdd_Click()
{
    handler("Form1.mnuCategoryAdd_Click", [](ErrScope& err) {
        if (TreeWindows* const windows = TreeWindows::current()) {
            TreeWindows::NodeRequest request;
            request.mode = shownMode();
            request.ID = -1;
            ERR_LINE;
            windows->showNodeProperties(nullptr, request);
        }
    });
}

void mnuCategoryRename_Click()
{
    handler("Form1.mnuCategoryRename_Click", [](ErrScope& err) {
        CatTreeModel* const tree = shownTree();
        if (!tree)
            return;
        if (tree->selectedKey() == ClassificationTree::RootKey) {
            ERR_LINE;
            Prompts::error(lngCannotRenameRootItem);
            return;
        }
        ERR_LINE;
        mTV::CatTreeRename(*tree);
    });
}

void mnuCategoryDelete_Click()
{
    handler("Form1.mnuCategoryDelete_Click", [](ErrScope& err) {
        ERR_LINE;
        mTV::CatTreeDelete(false, false);
        ERR_LINE;
        refreshMenus();
    });
}

void mnuCategorySortByName_Click()
{
    handler("Form1.mnuCategorySortByName_Click", [](ErrScope& err) {
        if (CatTreeModel* const tree = shownTree()) {
            ERR_LINE;
            mTV::SortTreeByName(*tree);
        }
    });
}

void mnuCategorySortByQuantity_Click()
{
    handler("Form1.mnuCategorySortByQuantity_Click", [](ErrScope& err) {
        if (CatTreeModel* const tree = shownTree()) {
            ERR_LINE;
            mTV::SortTreeByQuantity(*tree);
        }
    });
}

void mnuCategoryNormalMode_Click()
{
    handler("Form1.mnuCategoryNormalMode_Click", [](ErrScope& err) {
        ERR_LINE;
        mLV::SwitchCategoryMode(true);
    });
}

void mnuCategoryAdvancedMode_Click()
{
    handler("Form1.mnuCategoryAdvancedMode_Click", [](ErrScope& err) {
        ERR_LINE;
        mLV::SwitchCategoryMode(false);
    });
}

void mnuCategoryProperties_Click()
{
    handler("Form1.mnuCategoryProperties_Click", [](ErrScope& err) {
        const CatTreeModel* const tree = shownTree();
        if (!tree || tree->selectedKey().isEmpty())
            return;
        ERR_LINE;
        GetCatProperties(Common::GetID1(tree->selectedKey()), false);
    });
}

SearchScope categorySearchScope()
{
    ErrScope err("Form1.mnuCategorySearch");
    SearchScope scope;
    const QString key = mToolBar::CurrentNodeKey;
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
    ErrScope err("Common.GetCatProperties(pID,pFromDiskList)", pID, pFromDiskList);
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
    ErrScope err("Common.UpdateMainCatTree(AddCat,AddBor,AddBox)", AddCat, AddBor, AddBox);
    CatTreeModel* const tree = shownTree();
    if (!tree)
        return;
    const QString remembered = tree->selectedKey();
    const qint16 mode = shownMode();
    if (!((mode == 0 && AddCat) || (mode == 1 && AddBox) || (mode != 0 && mode != 1 && AddBor)))
        return;
    if (remembered.isEmpty())
        RunTimeError::raise(RunTimeError::InvalidCall, QStringLiteral("no node selected"));
    ERR_LINE;
    mTV::CategoryFill(*tree, mode);
    if (!tree->contains(remembered))
        ErrRaise(CatTreeModel::ElementNotFound, QStringLiteral("Common"), QStringLiteral("Element not found"));
    ERR_LINE;
    tree->select(remembered);
    mToolBar::CurrentNodeKey = remembered;
    if (mLV::SubtreeMode) {
        ERR_LINE;
        mTV::CatTreeChangeNonSelectedIcon(*tree, remembered, true);
    }
}

} // namespace TreePane
