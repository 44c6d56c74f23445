#include "mainwindow/MainView.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ClassificationTree.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "core/UserSettings.h"
#include "core/WaitCursor.h"
#include "lists/CatTreeModel.h"
#include "lists/DiskListModel.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "lists/SubtreeMarks.h"
#include "mainwindow/CommandIds.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"
#include "state/ViewState.h"
#include "trees/Trees.h"
#include "trees/ViewSwitch.h"

namespace MainView {

using ViewState::CurrentDType;
using ViewState::CurrentNodeKey;
using ViewState::CurrentTreeMode;

namespace {

const QString AllTypes = QStringLiteral("ALL");
const QString RootKey = ClassificationTree::RootKey;

qint16 modeOf(const QString& treeMode)
{
    if (treeMode == QLatin1String("Categories"))
        return CatalogMaintenance::CategoryTree;
    if (treeMode == QLatin1String("Boxes"))
        return CatalogMaintenance::LocationTree;
    return CatalogMaintenance::ContactTree;
}

bool exists(const QString& sql, const QVariantList& params)
{
    Snapshot rs(CatalogDatabase, sql, params);
    return !rs.eof();
}

// The disk id of a selected disk row; 0 for a group row, which names no disk.
qint32 diskIdOf(const QString& key)
{
    return key.contains(QLatin1Char('E')) ? 0 : Common::GetID1(key);
}

// Whether the selected row stays in the list when the filter and the node change from the
// old values to Key and CKey.
bool keepRuleHolds(const QString& selected, const QString& Key, const QString& CKey)
{
    const bool group = selected.contains(QLatin1Char('E'));
    const qint32 id = diskIdOf(selected);
    const QString oldType = CurrentDType;
    const QString oldNode = CurrentNodeKey;
    const qint16 mode = modeOf(CurrentTreeMode);
    if (Key != oldType) {
        if (oldType == AllTypes) {
            if (group)
                return true;
            return exists(
                QStringLiteral("SELECT IDCD FROM CDs WHERE IDCD = ? AND %1 = ?").arg(ClassificationTree::diskKindSql()),
                QVariantList{id, Key});
        }
        if (Key == AllTypes)
            return true;
        return group;
    }
    if (CKey == oldNode)
        return false;
    if (group)
        return false;
    if (CKey == RootKey)
        return true;
    const QString table = ClassificationTree::table(mode);
    const QString link = ClassificationTree::linkColumn(mode);
    if (Lists::SubtreeMode) {
        return exists(QStringLiteral("SELECT CDs.IDCD FROM CDs INNER JOIN %1 ON CDs.%2 = %1.ID "
                                     "WHERE CDs.IDCD = ? AND %1.Pedigree Like ?")
                          .arg(table, link),
                      QVariantList{id, QString(QStringLiteral("*") + CKey + QStringLiteral("E*"))});
    }
    if (oldNode != RootKey)
        return false;
    return exists(QStringLiteral("SELECT IDCD FROM CDs WHERE %1 = ? AND IDCD = ?").arg(link),
                  QVariantList{Common::GetID1(CKey), id});
}

// Sorts the refilled list as it was sorted and shows the selected row.
void resortDiskList(Lists::DiskListModel& list)
{
    list.setSortState(list.sortKey(), list.sortOrder() == 0 ? 1 : 0);
    if (MainFormDisks* window = MainFormDisks::current())
        window->SwitchSortDisk(qint16(list.sortKey()), true);
}

void keepOrReset(Lists::DiskListModel* list, const QString& key, bool keep)
{
    if (keep && list && list->contains(key)) {
        list->select(key);
        return;
    }
    if (MainFormDisks* window = MainFormDisks::current()) {
        window->clearDiskContents();
    }
}

} // namespace

void IniToolBar2()
{
    ErrScope err("MainView.IniToolBar2");
    const WaitCursor busy;
    CurrentDType = AllTypes;
    CurrentNodeKey = RootKey;
    CurrentTreeMode = QStringLiteral("Categories");
    MainFormFrame* frame = MainFormFrame::current();
    if (frame)
        frame->setCommandChecked(cmd(CommandId::TbCategories), true);
    ERR_LINE;
    ViewSwitch::GroupChange(cmd(CommandId::TbCategories));
    ERR_LINE;
    MainView::CategoryCaption(ViewSwitch::WhatCATIsChecked());
    if (frame)
        frame->setCommandChecked(cmd(CommandId::TbAllTypes), true);
    ERR_LINE;
    ViewSwitch::GroupChange(cmd(CommandId::TbAllTypes));
    if (CatTreeModel* const tree = ListPanes::currentTree()) {
        ERR_LINE;
        Trees::CategoryFill(*tree, ViewSwitch::WhatCATIsChecked());
    }
    ERR_LINE;
    Lists::SwitchCategoryMode(CategoryNormalModePref);
    ERR_LINE;
    ShowDiskKindButtons();
    ERR_LINE;
    Lists::FillDriveList(AllTypes, RootKey);
}

void ShowDiskKindButtons()
{
    ErrScope err("MainView.ShowDiskKindButtons");
    MainFormFrame* frame = MainFormFrame::current();
    if (!frame)
        return;
    for (qint32 id = cmd(CommandId::TbFloppy); id <= cmd(CommandId::TbUnknown); ++id)
        frame->setCommandVisible(id, false);
    ERR_LINE;
    Snapshot rs(CatalogDatabase,
                QStringLiteral("SELECT %1 AS DType FROM CDs GROUP BY %1").arg(ClassificationTree::diskKindSql()));
    for (; !rs.eof(); rs.moveNext()) {
        const QString dtype = rs.field(u"DType").toString();
        frame->setCommandVisible(DriveInfo::TB_GetDriveIcon(dtype == QLatin1String("FOLDER"), dtype), true);
    }
}

void CheckTab(const QString& Key, const QString& CKey, bool ForceUpdate, bool IsSelected)
{
    ErrScope err("MainView.CheckTab(Key,CKey,ForceUpdate,IsSelected)", Key, CKey, ForceUpdate, IsSelected);
    if (Key == CurrentDType && CKey == CurrentNodeKey && !ForceUpdate)
        return;
    MainFormDisks* window = MainFormDisks::current();
    CatTreeModel* tree = ListPanes::currentTree();
    if (Lists::SubtreeMode && tree) {
        // Every node below the root loses its marking, then the listed subtree is marked.
        ERR_LINE;
        SubtreeMarks::CatTreeRestoreNonSelectedIcon(*tree, RootKey, CKey);
        if (tree->contains(CKey)) {
            ERR_LINE;
            SubtreeMarks::CatTreeChangeNonSelectedIcon(*tree, CKey, true);
        }
    }
    Lists::DiskListModel* list = ListPanes::currentDiskList();
    const QString selected = list ? list->selectedKey() : QString();
    bool keep = false;
    if (!selected.isEmpty() && IsSelected) {
        ERR_LINE;
        keep = ForceUpdate || keepRuleHolds(selected, Key, CKey);
    }
    CurrentDType = Key;
    CurrentNodeKey = CKey;
    ERR_LINE;
    Lists::FillDriveList(CurrentDType, CurrentNodeKey);
    if (list) {
        ERR_LINE;
        resortDiskList(*list);
    }
    keepOrReset(list, selected, keep && !selected.isEmpty());
    if (window) {
        ERR_LINE;
        window->MenuNoBorrow();
        ERR_LINE;
        window->UpdateCounters();
    }
}

void CheckCBTab(const QString& Key)
{
    ErrScope err("MainView.CheckCBTab(Key)", Key);
    if (Key == CurrentTreeMode)
        return;
    ERR_LINE;
    MainView::CategoryCaption(ViewSwitch::WhatCATIsChecked());
    MainFormDisks* window = MainFormDisks::current();
    Lists::DiskListModel* list = ListPanes::currentDiskList();
    const QString selected = list ? list->selectedKey() : QString();
    bool keep = false;
    if (!selected.isEmpty()) {
        const qint32 id = diskIdOf(selected);
        if (id != 0) {
            if (Key == QLatin1String("Borrows")) {
                ERR_LINE;
                keep = exists(QStringLiteral("SELECT IDCD FROM CDs WHERE IDCD = ? AND IDB >= 0"), QVariantList{id});
            } else {
                keep = true;
            }
        }
        CurrentNodeKey = RootKey;
    }
    CurrentTreeMode = Key;
    ERR_LINE;
    Lists::FillDriveList(CurrentDType, CurrentNodeKey);
    if (list) {
        ERR_LINE;
        resortDiskList(*list);
    }
    keepOrReset(list, keep ? Common::DiskKey(diskIdOf(selected)) : QString(), keep);
    if (window) {
        ERR_LINE;
        window->MenuNoBorrow();
    }
}

void CategoryCaption(qint16 mode)
{
    ErrScope err("MainView.CategoryCaption(mode)", mode);
    const QString& title = mode == 0 ? lngCategories : mode == 1 ? lngLocations : lngContacts;
    const QString& search = mode == 0   ? lngSearchThisCategory
                            : mode == 1 ? lngSearchThisLocation
                                        : lngSearchThisContact;
    if (MainFormFrame* frame = MainFormFrame::current()) {
        ERR_LINE;
        frame->setCommandCaption(cmd(CommandId::CategoriesMenu), title);
        frame->setCommandCaption(cmd(CommandId::CategorySearch), search);
    }
    if (MainFormDisks* window = MainFormDisks::current()) {
        ERR_LINE;
        window->CategoryCaption(mode);
    }
}

} // namespace MainView
