#include "trees/ViewSwitch.h"

#include "base/ErrorHandling.h"
#include "catalog/ClassificationTree.h"
#include "lists/CatTreeModel.h"
#include "lists/ListPanes.h"
#include "state/CommandNumbers.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"
#include "state/ViewState.h"
#include "trees/Trees.h"

#include <array>
#include <utility>

namespace {

// The key words of the toolbar buttons, by command.
const std::array<std::pair<const char*, qint32>, 22> kButtons{{
    {"Categories", cmd(CommandId::TbCategories)},
    {"Boxes", cmd(CommandId::TbLocations)},
    {"Borrows", cmd(CommandId::TbContacts)},
    {"ALL", cmd(CommandId::TbAllTypes)},
    {"FLOPPY", cmd(CommandId::TbFloppy)},
    {"FIXED", cmd(CommandId::TbFixed)},
    {"REMOTE", cmd(CommandId::TbRemote)},
    {"CDROM", cmd(CommandId::TbCdRom)},
    {"REMOVABLE", cmd(CommandId::TbRemovable)},
    {"RAMDISK", cmd(CommandId::TbRamDisk)},
    {"FOLDER", cmd(CommandId::TbFolder)},
    {"UNKNOWN", cmd(CommandId::TbUnknown)},
    {"New", cmd(CommandId::TbAdd)},
    {"Delete", cmd(CommandId::TbDelete)},
    {"Prop", cmd(CommandId::TbProperties)},
    {"Search", cmd(CommandId::TbSearch)},
    {"Stat", cmd(CommandId::TbStatistics)},
    {"Report", cmd(CommandId::TbReport)},
    {"EjectCD", cmd(CommandId::TbEject)},
    {"CloseCD", cmd(CommandId::TbClose)},
    {"Options", cmd(CommandId::TbOptions)},
    {"Help", cmd(CommandId::TbHelp)},
}};

bool isTreeModeButton(qint32 id)
{
    return id == cmd(CommandId::TbCategories) || id == cmd(CommandId::TbLocations) || id == cmd(CommandId::TbContacts);
}

qint16 modeOfButton(qint32 id)
{
    return id == cmd(CommandId::TbCategories) ? 0 : id == cmd(CommandId::TbLocations) ? 1 : 2;
}

// Rebuilds the main window's tree for mode and lists its root. Choosing the tree that is
// shown already rebuilds it too, which selects the root: the disk list then follows the root
// as well, rather than keep listing a node that is no longer selected.
void switchTree(qint16 mode, const QString& key)
{
    MainFormDisks* const window = MainFormDisks::current();
    if (!window)
        return;
    const bool sameTree = key == ViewState::CurrentTreeMode;
    if (CatTreeModel* const tree = ListPanes::currentTree()) {
        Trees::CategoryFill(*tree, mode);
    }
    window->CheckCBTab(key);
    if (sameTree)
        window->CheckTab(ViewState::CurrentDType, ClassificationTree::RootKey, true, true);
}

void menuUpdate()
{
    if (MainFormFrame* const frame = MainFormFrame::current())
        frame->MenuUpdate();
}

void viewHandler(const char* reportName, const char* key)
{
    ErrScope err(reportName);
    try {
        ERR_LINE;
        ViewSwitch::ViewMainSwich(QString::fromLatin1(key));
    } catch (...) {
        err.handle();
    }
}

} // namespace

namespace ViewSwitch {

qint16 WhatCATIsChecked()
{
    MainFormFrame* const frame = MainFormFrame::current();
    if (frame && frame->commandChecked(cmd(CommandId::TbCategories)))
        return 0;
    if (frame && frame->commandChecked(cmd(CommandId::TbLocations)))
        return 1;
    return 2;
}

qint32 GetNewTabKey(const QString& pOldKey)
{
    for (const auto& [word, id] : kButtons) {
        if (pOldKey == QLatin1String(word))
            return id;
    }
    return 0;
}

QString treeModeKey(qint16 mode)
{
    return QString::fromLatin1(mode == 0 ? "Categories" : mode == 1 ? "Boxes" : "Borrows");
}

void GroupChange(qint32 ButtonID)
{
    ErrScope err("MainWindow.GroupChange(ButtonID)", ButtonID);
    MainFormFrame* const frame = MainFormFrame::current();
    if (!frame)
        return;
    ERR_LINE;
    if (isTreeModeButton(ButtonID)) {
        for (const qint32 id : {cmd(CommandId::TbCategories), cmd(CommandId::TbLocations), cmd(CommandId::TbContacts)})
            frame->setCommandChecked(id, id == ButtonID);
        return;
    }
    for (qint32 id = cmd(CommandId::TbAllTypes); id <= cmd(CommandId::TbUnknown); ++id)
        frame->setCommandChecked(id, id == ButtonID);
}

void ViewMainSwich(const QString& Key)
{
    ErrScope err("MainWindow.ViewMainSwich(Key)", Key);
    const qint32 id = GetNewTabKey(Key);
    if (MainFormFrame* const frame = MainFormFrame::current()) {
        ERR_LINE;
        frame->setCommandChecked(id, true);
    }
    // The marks come first: what follows reads the tree mode from them.
    ERR_LINE;
    GroupChange(id);
    if (isTreeModeButton(id)) {
        ERR_LINE;
        switchTree(modeOfButton(id), Key);
    } else if (MainFormDisks* const window = MainFormDisks::current()) {
        ERR_LINE;
        window->CheckTab(Key, ViewState::CurrentNodeKey, false, true);
    }
    ERR_LINE;
    menuUpdate();
}

void toolbarTreeMode(qint32 ButtonID)
{
    ErrScope err("MainWindow.toolbarTreeMode(ButtonID)", ButtonID);
    if (!isTreeModeButton(ButtonID))
        return;
    ERR_LINE;
    GroupChange(ButtonID);
    ERR_LINE;
    switchTree(modeOfButton(ButtonID), treeModeKey(modeOfButton(ButtonID)));
    ERR_LINE;
    menuUpdate();
}

void toolbarDriveType(qint32 ButtonID)
{
    ErrScope err("MainWindow.toolbarDriveType(ButtonID)", ButtonID);
    if (ButtonID < cmd(CommandId::TbAllTypes) || ButtonID > cmd(CommandId::TbUnknown))
        return;
    ERR_LINE;
    GroupChange(ButtonID);
    QString key;
    for (const auto& [word, id] : kButtons) {
        if (id == ButtonID)
            key = QString::fromLatin1(word);
    }
    if (MainFormDisks* const window = MainFormDisks::current()) {
        ERR_LINE;
        window->CheckTab(key, ViewState::CurrentNodeKey, false, true);
    }
    ERR_LINE;
    menuUpdate();
}

void showCategoryTree()
{
    viewHandler("MainWindow.showCategoryTree", "Categories");
}
void showLocationTree()
{
    viewHandler("MainWindow.showLocationTree", "Boxes");
}
void showLoanTree()
{
    viewHandler("MainWindow.showLoanTree", "Borrows");
}
void showAllDrives()
{
    viewHandler("MainWindow.showAllDrives", "ALL");
}
void showFloppyDisks()
{
    viewHandler("MainWindow.showFloppyDisks", "FLOPPY");
}
void showFixedDisks()
{
    viewHandler("MainWindow.showFixedDisks", "FIXED");
}
void showNetworkDrives()
{
    viewHandler("MainWindow.showNetworkDrives", "REMOTE");
}
void showOpticalDisks()
{
    viewHandler("MainWindow.showOpticalDisks", "CDROM");
}
void showRemovableDisks()
{
    viewHandler("MainWindow.showRemovableDisks", "REMOVABLE");
}
void showRamDisks()
{
    viewHandler("MainWindow.showRamDisks", "RAMDISK");
}
void showFolders()
{
    viewHandler("MainWindow.showFolders", "FOLDER");
}
void showUnknownDrives()
{
    viewHandler("MainWindow.showUnknownDrives", "UNKNOWN");
}

void refreshView()
{
    ErrScope err("MainWindow.refreshView");
    try {
        if (MainFormDisks* const window = MainFormDisks::current()) {
            ERR_LINE;
            window->CheckTab(ViewState::CurrentDType, ViewState::CurrentNodeKey, true, true);
        }
    } catch (...) {
        err.handle();
    }
}

} // namespace ViewSwitch
