#include "mainwindow/CommandRules.h"

#include "base/ErrorHandling.h"
#include "core/Common.h"
#include "mainwindow/CommandActions.h"
#include "mainwindow/CommandIds.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"

namespace CommandRules {

namespace {

// The View menu's items beside the toolbar buttons they mirror.
struct ViewPair {
    CommandId view;
    CommandId button;
};
constexpr ViewPair DriveTypePairs[] = {
    {CommandId::ViewAllTypes, CommandId::TbAllTypes}, {CommandId::ViewFloppy, CommandId::TbFloppy},
    {CommandId::ViewFixed, CommandId::TbFixed},       {CommandId::ViewRemote, CommandId::TbRemote},
    {CommandId::ViewCdRom, CommandId::TbCdRom},       {CommandId::ViewRemovable, CommandId::TbRemovable},
    {CommandId::ViewRamDisk, CommandId::TbRamDisk},   {CommandId::ViewFolder, CommandId::TbFolder},
    {CommandId::ViewUnknown, CommandId::TbUnknown},
};
constexpr ViewPair TreeModePairs[] = {
    {CommandId::ViewCategories, CommandId::TbCategories},
    {CommandId::ViewLocations, CommandId::TbLocations},
    {CommandId::ViewContacts, CommandId::TbContacts},
};

void enable(CommandActions& a, CommandId id, bool on)
{
    a.setEnabled(cmd(id), on);
}

} // namespace

void SelectionRules(CommandActions& a, const DiskListState& disks)
{
    enable(a, CommandId::DiskListLoan, true);
    enable(a, CommandId::DiskListSearch, true);

    const bool selected = disks.hasSelection();
    const bool group = disks.groupRowSelected();
    enable(a, CommandId::DiskDelete, selected);
    enable(a, CommandId::DiskProperties, selected);
    enable(a, CommandId::DiskLoan, selected && !group);
    if (group) {
        enable(a, CommandId::DiskListLoan, false);
        enable(a, CommandId::DiskListSearch, false);
    }
    // Without a selected disk the toolbar's Delete and Properties act on the tree's node.
    enable(a, CommandId::TbDelete, selected || disks.catTreeFocused);
    enable(a, CommandId::TbProperties, selected || disks.catTreeFocused);

    for (const ViewPair& p : DriveTypePairs)
        a.setVisible(cmd(p.view), a.visible(cmd(p.button)));
    for (const ViewPair& p : DriveTypePairs)
        a.setChecked(cmd(p.view), a.checked(cmd(p.button)));
    for (const ViewPair& p : TreeModePairs)
        a.setChecked(cmd(p.view), a.checked(cmd(p.button)));
}

void LoanRule(CommandActions& a, const DiskListState& disks, bool diskOnLoan)
{
    const bool on = disks.diskRowSelected() && diskOnLoan;
    enable(a, CommandId::DiskListReturned, on);
    enable(a, CommandId::DiskReturned, on);
}

void ReadOnlyRules(CommandActions& a, const DiskListState& disks, bool readOnly, bool diskOnLoan)
{
    const bool full = !readOnly;
    for (const CommandId id : {CommandId::AccessOptions, CommandId::FileClearDB, CommandId::FileCompactDB,
                               CommandId::CategoryQuickAdd, CommandId::CategoryAdd, CommandId::CategoryRename,
                               CommandId::CategoryDelete, CommandId::DiskScan, CommandId::DiskAddManually})
        enable(a, id, full);
    if (disks.hasSelection())
        enable(a, CommandId::DiskDelete, full);
    // The add button's two drop-down items add disks too; they follow the button.
    for (const CommandId id : {CommandId::DiskListScan, CommandId::DiskListAddManually, CommandId::DiskListDelete,
                               CommandId::TbAdd, CommandId::TbAddScan, CommandId::TbAddManually})
        enable(a, id, full);
    if (readOnly) {
        enable(a, CommandId::DiskReturned, false);
        enable(a, CommandId::DiskListReturned, false);
        enable(a, CommandId::TbDelete, false);
    } else {
        LoanRule(a, disks, diskOnLoan);
    }
}

bool DiskOnLoan(const QString& diskKey)
{
    ErrScope err("CommandRules.DiskOnLoan(diskKey)", diskKey);
    if (!CatalogDatabase.isOpen())
        return false;
    ERR_LINE;
    Snapshot rs(CatalogDatabase, QStringLiteral("SELECT IDB FROM CDs WHERE IDCD = ?"), {Common::GetID1(diskKey)});
    if (rs.eof())
        return false;
    const QVariant idb = rs.field(u"IDB");
    return !idb.isNull() && idb.toInt() != -1;
}

} // namespace CommandRules
