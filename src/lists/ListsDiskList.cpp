// The main window's disk list: filling it for a tree node and a drive type, its group rows,
// the category mode, and one disk put into it.

#include "base/ErrorHandling.h"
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
#include "platform/Recordset.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"
#include "state/ViewState.h"

namespace {

using ClassificationTree::table;

const QString RootKey = ClassificationTree::RootKey;
const QString AllTypes = DriveTypeCode::ALL;
const QString CategoriesMode = QStringLiteral("Categories");

// The given columns of CDs with the Catpaths of the disk's category, contact and location.
// A disk without a category or location row (Null, or a node that is gone, as another program
// may leave it) is listed as well, with an empty cell: the root's count, and a node's count of
// the other tree, count it, so the list shows it. A disk not on loan has no contact (Bor is
// Null).
QString diskRowsSql(const QString& diskColumns)
{
    return QStringLiteral("SELECT %1, %2 AS DType, Categories.Catpath AS Cat, Borrows.Catpath AS Bor, "
                          "Boxes.Catpath AS Box "
                          "FROM ((CDs LEFT JOIN Categories ON CDs.IDC = Categories.ID) "
                          "LEFT JOIN Borrows ON CDs.IDB = Borrows.ID) "
                          "LEFT JOIN Boxes ON CDs.IDX = Boxes.ID")
        .arg(diskColumns, ClassificationTree::diskKindSql());
}

const QString DiskRowsSql = diskRowsSql(QStringLiteral("CDs.*"));

// The rows of DiskRowsSql without the disk's name, which a whole list reads through
// TextBeginnings by the row's NameRow: a name can be megabytes long, and the list shows its
// beginning only.
QString diskRowsWithoutNameSql()
{
    QStringList columns{QStringLiteral("CDs.rowid AS NameRow")};
    Statement names = CatalogDatabase.prepare(QStringLiteral("SELECT name FROM pragma_table_info('CDs') ORDER BY cid"));
    while (names.step()) {
        const QString name = names.columnText(0);
        if (name.compare(QLatin1String("FolderName"), Qt::CaseInsensitive) != 0)
            columns << QStringLiteral("CDs.[%1]").arg(name);
    }
    return diskRowsSql(columns.join(QStringLiteral(", ")));
}

// The TreeMode of the tree the main window shows.
qint16 shownTree()
{
    if (ViewState::CurrentTreeMode == CategoriesMode)
        return CatalogMaintenance::CategoryTree;
    if (ViewState::CurrentTreeMode == QLatin1String("Boxes"))
        return CatalogMaintenance::LocationTree;
    return CatalogMaintenance::ContactTree;
}

// The disk-list column that shows the Catpath of a tree.
Lists::DiskColumn classificationColumn(qint16 mode)
{
    switch (mode) {
    case CatalogMaintenance::CategoryTree:
        return Lists::DiskColumn::Category;
    case CatalogMaintenance::LocationTree:
        return Lists::DiskColumn::Box;
    default:
        return Lists::DiskColumn::Borrow;
    }
}

// The key of the node selected in the main window's tree; empty when there is none.
QString selectedNode()
{
    CatTreeModel* const tree = ListPanes::currentTree();
    return tree ? tree->selectedKey() : QString();
}

// A group row of the tree shown for the child node id.
Lists::DiskRow groupRow(qint32 id, const QString& name, const QString& comment)
{
    Lists::DiskRow row;
    row.key = Common::GroupRowKey(id);
    row.group = true;
    row.name = name;
    row.image = ClassificationTree::image(shownTree(), false);
    row.comment = comment;
    return row;
}

// The condition and values that select the disks of a node: directly under it in normal
// mode, in its subtree in advanced mode.
void nodeCondition(qint16 mode, const QString& nodeKey, QStringList& conditions, QVariantList& params)
{
    const qint32 n = Common::GetID1(nodeKey);
    if (Lists::SubtreeMode) {
        conditions << QStringLiteral("%1.Pedigree Like ?").arg(table(mode));
        params << ClassificationTree::subtreePattern(ClassificationTree::segment(Common::NodeKey(n)));
    } else {
        conditions << QStringLiteral("%1.ID = ?").arg(table(mode));
        params << n;
    }
}

// The disk kind's condition of a drive-type filter; nothing for "ALL".
void kindCondition(const QString& DType, QStringList& conditions, QVariantList& params)
{
    if (DType == AllTypes)
        return;
    conditions << QStringLiteral("%1 = ? COLLATE NOCASE").arg(ClassificationTree::diskKindSql());
    params << DType;
}

QString whereClause(const QStringList& conditions)
{
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// Reads the rows of a disk query into a list, in one insertion.
void appendDisks(Lists::DiskListModel& list, Statement& rows, bool withNumber)
{
    std::vector<Lists::DiskRow> read;
    std::optional<Lists::DiskRowReader> reader;
    TextBeginnings names(CatalogDatabase, QStringLiteral("CDs"), QStringLiteral("FolderName"));
    while (rows.step()) {
        if (!reader)
            reader.emplace(rows, withNumber, &names);
        read.push_back(reader->read(rows));
    }
    list.appendRows(std::move(read));
}

void setRadio(MainFormFrame* frame, std::initializer_list<qint32> group, qint32 checked)
{
    if (!frame)
        return;
    for (qint32 id : group)
        frame->setCommandChecked(id, id == checked);
}

// The classification column of the tree shown (mode) of every listed disk that the node
// conditions select, with the drive-type filter, shows the Catpath stored now. Disks the list
// does not show are left out; the rows take their places in the sort once, at the end.
void rewriteClassification(qint16 mode, QStringList conditions, QVariantList params)
{
    Lists::DiskListModel* const list = ListPanes::currentDiskList();
    if (!list)
        return;
    kindCondition(ViewState::CurrentDType, conditions, params);
    const QString t = table(mode);
    const QString sql = QStringLiteral("SELECT CDs.IDCD, %1.Catpath FROM CDs INNER JOIN %1 ON CDs.%2 = %1.ID")
                            .arg(t, ClassificationTree::linkColumn(mode)) +
                        whereClause(conditions);
    const Lists::DiskColumn column = classificationColumn(mode);
    Snapshot rs(CatalogDatabase, sql, params);
    const Lists::DiskListModel::AddingRows changing(*list);
    for (; !rs.eof(); rs.moveNext()) {
        const Statement& r = rs.row();
        const QString key = Common::DiskKey(r.columnInt(0));
        // A disk that the list does not show (its node lies outside the listed one) has nothing
        // to rewrite.
        if (!list->contains(key))
            continue;
        list->setClassification(key, column, Common::shownColumnText(r, 1));
    }
}

} // namespace

namespace Lists {

QString DiskRowQuery()
{
    return DiskRowsSql;
}

void FillDriveList(const QString& DType, const QString& CType)
{
    ErrScope err("Lists.FillDriveList(DType,CType)", DType, CType);
    DiskListModel* const list = ListPanes::currentDiskList();
    if (!list)
        return;
    ERR_LINE;
    list->clear();
    ERR_LINE;
    FillDriveListCat();

    const qint16 mode = shownTree();
    QStringList conditions;
    QVariantList params;
    if (mode == CatalogMaintenance::ContactTree)
        conditions << QStringLiteral("CDs.IDB >= 0");
    if (CType != RootKey) {
        ERR_LINE;
        nodeCondition(mode, CType, conditions, params);
    }
    kindCondition(DType, conditions, params);
    const QString sql = diskRowsWithoutNameSql() + whereClause(conditions) + QStringLiteral(" ORDER BY CDs.IDCD");

    {
        const WaitCursor busy;
        ERR_LINE;
        Statement rows = CatalogDatabase.prepare(sql);
        rows.bindAll(params);
        ERR_LINE;
        appendDisks(*list, rows, ArchivesSupported);
    }
    if (list->rowCount() > 0)
        list->clearSelection();
    ERR_LINE;
    MainFormDisks::current()->MenuNoBorrow();
}

void FillDriveListCat()
{
    ErrScope err("Lists.FillDriveListCat");
    DiskListModel* const list = ListPanes::currentDiskList();
    if (!list || SubtreeMode)
        return;
    const QString selected = selectedNode();
    if (selected.isEmpty() || selected == RootKey)
        return;
    ERR_LINE;
    const qint32 parent = Common::GetID1(selected);
    ERR_LINE;
    Snapshot rs(
        CatalogDatabase,
        QStringLiteral("SELECT ID, Name, Comment FROM %1 WHERE IDPARENT = ? ORDER BY ID").arg(table(shownTree())),
        {parent});
    ERR_LINE;
    list->clear();
    std::vector<DiskRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        const Statement& r = rs.row();
        rows.push_back(groupRow(r.columnInt(0), Common::shownColumnText(r, 1), Common::shownFirstLine(r, 2)));
    }
    rs.close();
    ERR_LINE;
    list->appendRows(std::move(rows));
}

void AddCatRecord(const QString& pKey, const QString& pName)
{
    ErrScope err("Lists.AddCatRecord(pKey,pName)", pKey, pName);
    DiskListModel* const list = ListPanes::currentDiskList();
    if (!list || SubtreeMode)
        return;
    const QString selected = selectedNode();
    if (selected.isEmpty() || selected == RootKey)
        return;
    const qsizetype blank = pName.lastIndexOf(u' ');
    const QString name = blank >= 0 ? pName.left(blank) : pName;
    ERR_LINE;
    list->appendRow(groupRow(Common::GetID1(pKey), name, QString()));
    if (list->rowCount() == 1)
        list->clearSelection();
}

void AddChildCatRecords()
{
    ErrScope err("Lists.AddChildCatRecords");
    DiskListModel* const list = ListPanes::currentDiskList();
    CatTreeModel* const tree = ListPanes::currentTree();
    if (!list || !tree)
        return;
    const QString selected = tree->selectedKey();
    if (selected.isEmpty())
        return;
    for (const QString& child : tree->childKeys(selected)) {
        if (list->contains(ClassificationTree::segment(child)))
            continue;
        try {
            AddCatRecord(child, tree->indexOf(child).data().toString());
        } catch (const AppError&) {
            // A child that cannot have its row is left out; the others still get theirs.
            ErrClear();
        }
    }
}

void SwitchCategoryMode(bool NormalMode)
{
    ErrScope err("Lists.SwitchCategoryMode(NormalMode)", NormalMode);
    if (MainFormFrame* const frame = MainFormFrame::current()) {
        ERR_LINE;
        frame->setCommandChecked(cmd(CommandId::CategoryNormalMode), NormalMode);
        frame->setCommandChecked(cmd(CommandId::CategoryAdvancedMode), !NormalMode);
    }
    ERR_LINE;
    UserSettings::SavePreference(CategoryNormalModePref, UserSettings::Pref::CategoryNormalMode, NormalMode);
    SubtreeMode = !NormalMode;
    MainFormDisks* const window = MainFormDisks::current();
    CatTreeModel* const tree = ListPanes::currentTree();
    const QString selected = tree ? tree->selectedKey() : QString();
    if (!window || selected.isEmpty() || selected == RootKey)
        return;
    ERR_LINE;
    SubtreeMarks::CatTreeChangeNonSelectedIcon(*tree, selected, !NormalMode);
    ERR_LINE;
    window->CheckTab(ViewState::CurrentDType, ViewState::CurrentNodeKey, true, false);
}

void UpdateCatInList(const QString& pKey, const QString& pCatName)
{
    ErrScope err("Lists.UpdateCatInList(pKey,pCatName)", pKey, pCatName);
    const qint16 mode = shownTree();
    QStringList conditions;
    QVariantList params;
    ERR_LINE;
    nodeCondition(mode, pKey, conditions, params);
    ERR_LINE;
    rewriteClassification(mode, conditions, params);
}

void UpdateMovedSubtreeInList(const QString& pKey)
{
    ErrScope err("Lists.UpdateMovedSubtreeInList(pKey)", pKey);
    const qint16 mode = shownTree();
    ERR_LINE;
    QStringList conditions{QStringLiteral("%1.Pedigree Like ?").arg(table(mode))};
    QVariantList params{ClassificationTree::subtreePattern(ClassificationTree::segment(pKey))};
    ERR_LINE;
    rewriteClassification(mode, conditions, params);
}

void AddDriveRecord(DiskListModel& list, const Snapshot& rstWork)
{
    ErrScope err("Lists.AddDriveRecord(rstWork)", rstWork);
    ERR_LINE;
    const DiskRowReader reader(rstWork.row(), ArchivesSupported);
    ERR_LINE;
    list.appendRow(reader.read(rstWork.row()));
}

void AddDriveRecordScanForm(DiskListModel& list, const Snapshot& rstWork)
{
    ErrScope err("Lists.AddDriveRecordScanForm(rstWork)", rstWork);
    // The number is shown whenever the row has it, whatever the catalog's version.
    const bool withNumber = rstWork.row().columnIndex(u"DiskNumber") >= 0;
    const DiskRowReader reader(rstWork.row(), withNumber);
    ERR_LINE;
    list.appendRow(reader.read(rstWork.row()));
}

void AddDriveList(qint32 IDCD, QString& NewDiskCat, const QString& NewDiskBor, const QString& NewDiskBox,
                  bool SelectDisk, bool IsUpdate, const QString& OldKey)
{
    ErrScope err("Lists.AddDriveList(IDCD,NewDiskCat,NewDiskBor,NewDiskBox,SelectDisk,IsUpdate,OldKey)", IDCD,
                 NewDiskCat, NewDiskBor, NewDiskBox, SelectDisk, IsUpdate, OldKey);
    if (!IsUpdate) {
        QString set = QStringLiteral("IDC = ?");
        ERR_LINE;
        QVariantList params{Common::GetID1(NewDiskCat)};
        if (!NewDiskBor.isEmpty()) {
            set += QStringLiteral(", IDB = ?");
            ERR_LINE;
            params << Common::GetID1(NewDiskBor);
        }
        if (!NewDiskBox.isEmpty()) {
            set += QStringLiteral(", IDX = ?");
            ERR_LINE;
            params << Common::GetID1(NewDiskBox);
        }
        params << IDCD;
        ERR_LINE;
        CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET %1 WHERE IDCD = ?").arg(set), params);
    }

    MainFormDisks* const window = MainFormDisks::current();
    MainFormFrame* const frame = MainFormFrame::current();
    DiskListModel* const list = ListPanes::currentDiskList();
    if (!window || !list)
        return;
    const QString key = Common::DiskKey(IDCD);
    {
        const WaitCursor busy;
        ERR_LINE;
        Snapshot rs(CatalogDatabase, DiskRowsSql + QStringLiteral(" WHERE CDs.IDCD = ?"), {IDCD});
        if (rs.eof())
            return;
        ERR_LINE;
        if (IsUpdate)
            NewDiskCat = Common::NodeKey(rs.field(u"IDC").toInt());
        const QString dtype = rs.field(u"DType").toString();
        const qint32 typeButton = DriveInfo::TB_GetDriveIcon(dtype == DriveTypeCode::FOLDER, dtype);
        if (dtype != ViewState::CurrentDType && frame) {
            ERR_LINE;
            frame->setCommandVisible(typeButton, true);
        }
        const bool categoriesShown = shownTree() == CatalogMaintenance::CategoryTree;
        const bool belongs = (ViewState::CurrentDType == AllTypes || ViewState::CurrentDType == dtype) &&
                             (ViewState::CurrentNodeKey == RootKey || ViewState::CurrentNodeKey == NewDiskCat) &&
                             categoriesShown;
        if (belongs) {
            if (IsUpdate) {
                // The old disk may be missing from the list (its kind was another filter's).
                if (list->contains(OldKey)) {
                    ERR_LINE;
                    list->removeRow(OldKey);
                }
            } else {
                ERR_LINE;
                AddChildCatRecords();
            }
            ERR_LINE;
            AddDriveRecord(*list, rs);
            ERR_LINE;
            window->UpdateCounters();
        } else {
            bool forced = false;
            if (!categoriesShown) {
                setRadio(frame, {cmd(CommandId::TbCategories), cmd(CommandId::TbLocations), cmd(CommandId::TbContacts)},
                         cmd(CommandId::TbCategories));
                ERR_LINE;
                window->CategoryCaption(CatalogMaintenance::CategoryTree);
                ViewState::CurrentTreeMode = CategoriesMode;
                ERR_LINE;
                window->CategoryFill(CatalogMaintenance::CategoryTree);
                ViewState::CurrentNodeKey = RootKey;
                forced = true;
            }
            QString filter = ViewState::CurrentDType;
            if (filter != AllTypes && filter != dtype) {
                setRadio(frame,
                         {cmd(CommandId::TbAllTypes), cmd(CommandId::TbFloppy), cmd(CommandId::TbFixed),
                          cmd(CommandId::TbRemote), cmd(CommandId::TbCdRom), cmd(CommandId::TbRemovable),
                          cmd(CommandId::TbRamDisk), cmd(CommandId::TbFolder), cmd(CommandId::TbUnknown)},
                         typeButton);
                filter = dtype;
            }
            QString node = ViewState::CurrentNodeKey;
            if (node != RootKey && node != NewDiskCat) {
                if (CatTreeModel* const tree = ListPanes::currentTree()) {
                    ERR_LINE;
                    tree->select(NewDiskCat);
                }
                node = NewDiskCat;
            }
            ERR_LINE;
            window->CheckTab(filter, node, forced, false);
        }
    }

    // The refill may have left the disk out (a view that cannot hold it).
    if (!list->contains(key))
        return;
    ERR_LINE;
    Q_EMIT list->scrollRequested(list->index(list->rowOf(key), 0));
    if (!SelectDisk)
        return;
    ERR_LINE;
    list->select(key);
    // The commands on a disk act on the new row at once, not on the control that had the keys
    // before the dialog opened.
    window->focusDiskList();
    ERR_LINE;
    window->MenuNoBorrow();
    ERR_LINE;
    window->PreFillTree(key);
}

void AddDriveListPassive(qint32 IDCD)
{
    ErrScope err("Lists.AddDriveListPassive(IDCD)", IDCD);
    MainFormDisks* const window = MainFormDisks::current();
    DiskListModel* const list = ListPanes::currentDiskList();
    if (!window || !list)
        return;
    {
        const WaitCursor busy;
        ERR_LINE;
        Snapshot rs(CatalogDatabase, DiskRowsSql + QStringLiteral(" WHERE CDs.IDCD = ?"), {IDCD});
        for (; !rs.eof(); rs.moveNext()) {
            ERR_LINE;
            AddDriveRecord(*list, rs);
        }
    }
    if (list->rowCount() > 0 && !window->contentsShowFolder())
        list->clearSelection();
    ERR_LINE;
    window->MenuNoBorrow();
}

} // namespace Lists
