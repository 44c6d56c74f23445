// A disk's category, location and loan: reading them, storing them and showing the change in
// the main window.

#include "properties/DiskAssignments.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "browse/KeyLookups.h"
#include "core/Common.h"
#include "lists/CatTreeModel.h"
#include "lists/DiskListModel.h"
#include "lists/FileListWindow.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "platform/JetValues.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/ViewState.h"
#include "trees/NodePaths.h"
#include "trees/Trees.h"
#include "trees/ViewSwitch.h"

namespace {

using DiskAssignments::DiskAssignment;

QString diskKey(const DiskAssignment& a)
{
    return QStringLiteral("ID") + a.ID;
}

// The window steps of UpdateGlobalInfo on one main window.
class WindowUpdate {
public:
    WindowUpdate(MainFormDisks& win, const DiskAssignment& a, bool isLend)
        : m_win(win)
        , m_a(a)
        , m_isLend(isLend)
        , m_key(diskKey(a))
        , m_idcd(a.ID.toInt())
    {
    }

    void addRow() { Lists::AddDriveListPassive(m_idcd); }
    void recount() { m_win.UpdateCounters(); }
    void returnedCommands() { m_win.MenuNoBorrow(); }

    // The cells of the disk's row. A row the list does not hold has nothing to show: the
    // stored change must not fail for it.
    void categoryCell()
    {
        if (Lists::DiskListModel* l = row())
            l->setClassification(m_key, Lists::DiskColumn::Category,
                                 Trees::GetCBName(Common::GetID1(m_a.NewDiskCat), 0));
    }
    void locationCell()
    {
        if (Lists::DiskListModel* l = row())
            l->setClassification(m_key, Lists::DiskColumn::Box, Trees::GetCBName(Common::GetID1(m_a.NewDiskBox), 1));
    }
    void loanCell()
    {
        if (Lists::DiskListModel* l = row())
            l->setLoan(m_key, Trees::GetCBName(Common::GetID1(m_a.NewDiskBor), 2), loanImage());
    }
    void loanIconOnly()
    {
        if (Lists::DiskListModel* l = row())
            l->setLoanImage(m_key, loanImage());
    }
    void clearLoanCell()
    {
        if (Lists::DiskListModel* l = row())
            l->setLoan(m_key, QString(), QString());
    }

    // Takes the disk out of the list: the remembered key, the contents pane when it shows
    // the disk, then the row.
    void takeOut()
    {
        const QString remembered = m_win.rememberedKey();
        if (!remembered.isEmpty() && !Common::IsGroupRowKey(remembered) && Common::GetID1(remembered) == m_idcd)
            m_win.setRememberedKey(QString());
        Lists::FileListWindow* pane = ListPanes::currentContentsPane();
        if (pane && !pane->selectedFolderKey().isEmpty() && !pane->folderRootKey().isEmpty() &&
            KeyLookups::GetIDTreeRoot(pane->folderRootKey()) == m_idcd) {
            m_win.clearDiskContents();
            if (!m_win.selectedDiskKey().isEmpty())
                m_win.clearDiskSelection();
            m_win.MenuNoBorrow();
        }
        if (row())
            m_win.removeDiskRow(m_key);
    }

private:
    Lists::DiskListModel* row()
    {
        Lists::DiskListModel* l = ListPanes::currentDiskList();
        return l && l->contains(m_key) ? l : nullptr;
    }
    QString loanImage() const { return m_isLend ? QStringLiteral("LEND") : QStringLiteral("BORROW"); }

    MainFormDisks& m_win;
    const DiskAssignment& m_a;
    bool m_isLend;
    QString m_key;
    qint32 m_idcd;
};

} // namespace

namespace DiskAssignments {

using namespace Common;

void IniDiskCatParams(DiskAssignment& a)
{
    ErrScope err(
        "DiskAssignments.IniDiskCatParams(DType,OldDiskCat,NewDiskCat,OldDiskBor,NewDiskBor,OldDiskBox,NewDiskBox,ID)",
        a.DType, a.OldDiskCat, a.NewDiskCat, a.OldDiskBor, a.NewDiskBor, a.OldDiskBox, a.NewDiskBox, a.ID);
    ERR_LINE;
    Snapshot rs(CatalogDatabase,
                QStringLiteral("SELECT IDB, IDC, IDX, "
                               "CASE WHEN IsFolder <> 0 THEN 'FOLDER' ELSE DriveType END AS DType "
                               "FROM CDs WHERE IDCD = ?"),
                {QVariant(a.ID.toLongLong())});
    while (!rs.eof()) {
        ERR_LINE;
        a.DType = rs.field(u"DType").toString();
        const QVariant idb = rs.field(u"IDB");
        if (!idb.isNull() && idb.toLongLong() != -1) {
            a.OldDiskBor = NodeKey(idb.toInt());
            a.NewDiskBor = a.OldDiskBor;
        }
        a.OldDiskCat = NodeKey(rs.field(u"IDC").toInt());
        a.NewDiskCat = a.OldDiskCat;
        a.OldDiskBox = NodeKey(rs.field(u"IDX").toInt());
        a.NewDiskBox = a.OldDiskBox;
        rs.moveNext();
    }
    rs.close();
}

void storeLoan(qint32 IDCD, const LoanUpdate& loan)
{
    ErrScope err("DiskAssignments.storeLoan(IDCD)", IDCD);
    ERR_LINE;
    CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDB = ?, IsLend = ?, LoanStart = ?, LoanComment = ? "
                                           "WHERE IDCD = ?"),
                            {QVariant(loan.contactId), QVariant(Jet::fromBool(loan.isLend)),
                             loan.storedStart ? *loan.storedStart : QVariant(Jet::fromDate(loan.loanStart)),
                             loan.comment.isEmpty() ? QVariant() : QVariant(loan.comment), QVariant(IDCD)});
}

void UpdateGlobalInfo(const DiskAssignment& a, bool IsLend, const std::optional<LoanUpdate>& newLoan)
{
    ErrScope err(
        "DiskAssignments.UpdateGlobalInfo(DType,OldDiskCat,NewDiskCat,OldDiskBor,NewDiskBor,OldDiskBox,NewDiskBox,ID,"
        "IsLend,strSQLBorProp)",
        a.DType, a.OldDiskCat, a.NewDiskCat, a.OldDiskBor, a.NewDiskBor, a.OldDiskBox, a.NewDiskBox, a.ID, IsLend);
    ERR_LINE;
    const qint16 TreeMode = ViewSwitch::WhatCATIsChecked();
    const qint32 IDCD = a.ID.toInt();
    const bool catChanged = a.OldDiskCat != a.NewDiskCat;
    const bool boxChanged = a.OldDiskBox != a.NewDiskBox;
    const bool borChanged = a.OldDiskBor != a.NewDiskBor;

    ERR_LINE;
    if (catChanged)
        CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDC = ? WHERE IDCD = ?"),
                                {QVariant(GetID1(a.NewDiskCat)), QVariant(IDCD)});
    ERR_LINE;
    if (boxChanged)
        CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDX = ? WHERE IDCD = ?"),
                                {QVariant(GetID1(a.NewDiskBox)), QVariant(IDCD)});
    ERR_LINE;
    if (borChanged && a.NewDiskBor.isEmpty()) {
        CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDB = -1, IsLend = Null, LoanStart = Null, "
                                               "LoanComment = Null WHERE IDCD = ?"),
                                {QVariant(IDCD)});
    } else if (borChanged) {
        if (!newLoan)
            RunTimeError::raise(RunTimeError::InvalidCall);
        storeLoan(IDCD, *newLoan);
    }

    ERR_LINE;
    const bool OldCatInView = NodePaths::IsWithinCategory2(a.OldDiskCat, 0);
    const bool NewCatInView = NodePaths::IsWithinCategory2(a.NewDiskCat, 0);
    const bool OldBorInView = NodePaths::IsWithinCategory2(a.OldDiskBor, 2);
    const bool NewBorInView = NodePaths::IsWithinCategory2(a.NewDiskBor, 2);
    const bool OldBoxInView = NodePaths::IsWithinCategory2(a.OldDiskBox, 1);
    const bool NewBoxInView = NodePaths::IsWithinCategory2(a.NewDiskBox, 1);
    const bool CatStaysInView = NodePaths::IsWithinCategory3(a.OldDiskCat, a.NewDiskCat, 0);
    const bool BorStaysInView = NodePaths::IsWithinCategory3(a.OldDiskBor, a.NewDiskBor, 2);
    const bool BoxStaysInView = NodePaths::IsWithinCategory3(a.OldDiskBox, a.NewDiskBox, 1);

    MainFormDisks* const win = MainFormDisks::current();
    if (!win)
        return;
    if (ViewState::CurrentDType != u"ALL" && ViewState::CurrentDType != a.DType)
        return;

    ERR_LINE;
    bool RootSelected = false;
    if (CatTreeModel* tree = ListPanes::currentTree()) {
        const QString selected = tree->selectedKey();
        RootSelected = !selected.isEmpty() && selected == tree->topLevelKey(selected);
    }
    const bool newBor = !a.NewDiskBor.isEmpty();
    WindowUpdate w(*win, a, IsLend);

    ERR_LINE;
    if (TreeMode == 0 || TreeMode == 1) {
        // The categories and the locations: the same steps with the roles of the two
        // exchanged.
        const bool byCat = TreeMode == 0;
        const bool ownChanged = byCat ? catChanged : boxChanged;
        const bool otherChanged = byCat ? boxChanged : catChanged;
        const bool oldInView = byCat ? OldCatInView : OldBoxInView;
        const bool newInView = byCat ? NewCatInView : NewBoxInView;
        const bool staysInView = byCat ? CatStaysInView : BoxStaysInView;
        const bool rowKept = RootSelected || !ownChanged || staysInView;
        if (!RootSelected && !oldInView) {
            if (newInView)
                w.addRow();
            w.recount();
            return;
        }
        if (ownChanged && !RootSelected && !staysInView) {
            w.takeOut();
            w.recount();
        } else if (ownChanged) {
            byCat ? w.categoryCell() : w.locationCell();
            w.recount();
        }
        if (otherChanged && rowKept)
            byCat ? w.locationCell() : w.categoryCell();
        if (rowKept) {
            if (borChanged && !newBor)
                w.clearLoanCell();
            else if (borChanged)
                w.loanCell();
            else if (newBor)
                w.loanIconOnly();
        }
        w.returnedCommands();
        return;
    }

    // The contacts.
    const bool BorRowKept = RootSelected || !borChanged || BorStaysInView;
    if (!RootSelected && !OldBorInView) {
        if (NewBorInView)
            w.addRow();
        w.recount();
        return;
    }
    if (RootSelected && a.OldDiskBor.isEmpty() && newBor) {
        w.addRow();
        w.recount();
        return;
    }
    if (borChanged && (!newBor || (!RootSelected && !BorStaysInView))) {
        w.takeOut();
        w.recount();
    } else if (borChanged) {
        w.loanCell();
        w.returnedCommands();
        w.recount();
    }
    if (!borChanged && newBor)
        w.loanIconOnly();
    if (catChanged && BorRowKept && newBor)
        w.categoryCell();
    if (boxChanged && BorRowKept && newBor)
        w.locationCell();
}

qint32 NextHistoryID()
{
    ErrScope err("DiskAssignments.NextHistoryID");
    ERR_LINE;
    const QVariant maxID = CatalogDatabase.lookup(QStringLiteral("SELECT Max(IDHistory) AS maxID FROM LoanHistory"));
    return maxID.isNull() ? 1 : maxID.toInt() + 1;
}

void NoBorrowByClick()
{
    ErrScope err("DiskAssignments.NoBorrowByClick");
    MainFormDisks* const win = MainFormDisks::current();
    if (!win)
        return;
    const QString key = win->selectedDiskKey();
    if (key.isEmpty() || IsGroupRowKey(key))
        return;
    ERR_LINE;
    DiskAssignment a;
    a.ID = QString::number(GetID1(key));
    Transaction trans(CatalogWorkspace);
    try {
        ERR_LINE;
        const qint32 id = NextHistoryID();
        ERR_LINE;
        CatalogDatabase.execute(
            QStringLiteral("INSERT INTO LoanHistory (IDHistory, IDCD, IDB, IsLend, LoanStart, LoanEnd, LoanComment) "
                           "SELECT ?, IDCD, IDB, IsLend, LoanStart, Date(), LoanComment FROM CDs "
                           "WHERE IDB > 0 AND IDCD = ?"),
            {QVariant(id), QVariant(a.ID.toInt())});
        ERR_LINE;
        IniDiskCatParams(a);
        a.NewDiskBor.clear();
        ERR_LINE;
        UpdateGlobalInfo(a, false, std::nullopt);
        ERR_LINE;
        trans.commit();
    } catch (...) {
        ErrorHandling::ErrPreserve();
        throw;
    }
}

} // namespace DiskAssignments
