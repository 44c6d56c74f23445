/*
 * Turns the rows of a disk query into the cells, icons, raw values and sort order of a disk list.
 * A DiskRowReader resolves the query's columns once and then makes a DiskRow from each record; the
 * model takes these rows, answers the views from them and finds them again by key. m_rows holds
 * the rows in display order and m_byKey maps each key to its place there, so whatever moves, adds
 * or removes rows must update both. Once sortBy has run, later additions and text changes put the
 * rows back in order through keepSortOrder, unless an AddingRows object is holding that off until
 * it is destroyed. The similar-disks variant is never sorted.
 */
#include "lists/DiskListModel.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "lists/ListCells.h"
#include "lists/ListImages.h"
#include "lists/ListRoles.h"
#include "lists/ListSort.h"
#include "lists/SortableCellText.h"
#include "platform/Database.h"
#include "platform/DbError.h"

#include <QItemSelectionModel>
#include <QSet>

#include <algorithm>

namespace Lists {

namespace {

using ListCells::Blank;

QString sizeText(double bytes, const QLocale& locale)
{
    return Common::StoredSizeView(bytes, 2, false, locale);
}

QString countText(double count, const QLocale& locale)
{
    return Common::SizeCorrectView(count, 0, false, locale);
}

// The root a disk was scanned from, as the Letter column shows it: the mount point without
// its closing "/" (the root itself stays "/"); for a disk entered by hand, which has no
// root, the first two characters of its place ("?:").
QString letterOf(const QString& driveRoot, const QString& driveFolder)
{
    if (driveRoot.isEmpty())
        return driveFolder.left(2);
    if (driveRoot.size() > 1 && driveRoot.endsWith(u'/'))
        return driveRoot.chopped(1);
    return driveRoot;
}

QString firstLine(const Statement& row, int column)
{
    return column < 0 ? QString() : Common::shownFirstLine(row, column);
}

// A negative column stands for one that the query does not have and reads as empty text; DriveRoot
// may be such a column.
QString textOf(const Statement& row, int column)
{
    return column < 0 ? QString() : Common::shownColumnText(row, column);
}

// Keeps NULL apart from 0: cellText shows lngNA for a capacity or free space without a value, but
// a size text for a stored 0.
std::optional<double> optionalNumber(const Statement& row, int column)
{
    if (column < 0 || row.columnIsNull(column))
        return std::nullopt;
    return row.columnDouble(column);
}

// A column the row must have: a missing one is the record set's item-not-found error.
int required(const Statement& row, const char* name)
{
    const int c = row.columnIndex(QString::fromLatin1(name));
    if (c < 0)
        ErrRaise(DbError::ItemNotFound, QStringLiteral("Lists"),
                 QStringLiteral("Item not found in this collection: ") + QString::fromLatin1(name));
    return c;
}

} // namespace

// --- DiskRow ---

QString DiskRow::cellText(DiskColumn column, const QLocale& locale) const
{
    if (!hasCell(column))
        return QString();
    // A group row takes its texts from name and comment alone. The size and count columns show
    // Blank, and the remaining columns are empty.
    if (group) {
        switch (column) {
        case DiskColumn::Disk:
            return name;
        case DiskColumn::TotalSize:
        case DiskColumn::Files:
        case DiskColumn::Folders:
        case DiskColumn::Number:
            return Blank;
        case DiskColumn::Comment:
            return comment;
        default:
            return QString();
        }
    }
    switch (column) {
    case DiskColumn::Disk:
        return name;
    case DiskColumn::TotalSize:
        return sizeText(totalSize, locale);
    case DiskColumn::Files:
        return countText(double(files), locale);
    case DiskColumn::Folders:
        return countText(double(folders), locale);
    case DiskColumn::Comment:
        return comment;
    case DiskColumn::Category:
        return category;
    case DiskColumn::Borrow:
        return borrow;
    case DiskColumn::Number:
        // The number has three states: none at all (the query had no number column) gives an empty
        // cell, 0 gives Blank, and any other number gives its digits.
        if (!number)
            return QString();
        return *number == 0 ? Blank : QString::number(*number);
    case DiskColumn::DateScan:
        return dateScan.text(locale);
    case DiskColumn::Letter:
        return letter;
    case DiskColumn::Label:
        return label;
    case DiskColumn::DriveType:
        return DriveInfo::strGetDriveType(driveType);
    case DiskColumn::FileSystem:
        return fileSystem;
    case DiskColumn::SN:
        return sn;
    case DiskColumn::ComputerName:
        return computer;
    case DiskColumn::Box:
        return box;
    case DiskColumn::DiskCase:
        return diskCase;
    case DiskColumn::Description:
        return description;
    case DiskColumn::Capacity:
        return capacity ? sizeText(*capacity, locale) : lngNA;
    case DiskColumn::FreeSpace:
        return freeSpace ? sizeText(*freeSpace, locale) : lngNA;
    }
    return QString();
}

// Gives numbers and dates in their own types, so that a caller need not parse the display text. A
// value that is absent or an unreadable date is an invalid QVariant, and text columns fall back to
// cellText. A group row has raw values only for its name and comment.
QVariant DiskRow::rawValue(DiskColumn column) const
{
    if (!hasCell(column))
        return QVariant();
    if (group)
        return column == DiskColumn::Disk || column == DiskColumn::Comment ? QVariant(cellText(column)) : QVariant();
    switch (column) {
    case DiskColumn::TotalSize:
        return totalSize;
    case DiskColumn::Files:
        return files;
    case DiskColumn::Folders:
        return folders;
    case DiskColumn::Number:
        return number ? QVariant(*number) : QVariant();
    case DiskColumn::DateScan:
        return dateScan.isValid() ? QVariant(dateScan.toDateTime()) : QVariant();
    case DiskColumn::DriveType:
        return driveType;
    case DiskColumn::Capacity:
        return capacity ? QVariant(*capacity) : QVariant();
    case DiskColumn::FreeSpace:
        return freeSpace ? QVariant(*freeSpace) : QVariant();
    default:
        return cellText(column);
    }
}

// --- DiskRowReader ---

DiskRowReader::DiskRowReader(const Statement& row, bool withNumber, TextBeginnings* names)
    : m_names(names)
{
    // The column indexes are looked up here once and reused for each record, so read() must be
    // given rows with the same column order as this one. DriveRoot and IsFolder are looked up
    // without the check in required() and may be absent (-1); the other columns raise an error
    // here, before any row is read.
    m_idcd = required(row, "IDCD");
    // With a names reader the query supplies NameRow, a row number through which read() fetches
    // the beginning of the name; without one it supplies the name itself as FolderName. The reader
    // is kept as a plain pointer and must outlive this object.
    m_name = required(row, names ? "NameRow" : "FolderName");
    m_driveFolder = required(row, "Drive_Folder");
    m_driveRoot = row.columnIndex(u"DriveRoot");
    m_driveType = required(row, "DriveType");
    m_isFolder = row.columnIndex(u"IsFolder");
    m_totalSize = required(row, "TotalSize");
    m_files = required(row, "ContainsOfFiles");
    m_folders = required(row, "ContainsOfFolders");
    m_comment = required(row, "Comment");
    m_isLend = required(row, "IsLend");
    m_number = withNumber ? required(row, "DiskNumber") : -1;
    m_dateScan = required(row, "DateScan");
    m_label = required(row, "Label");
    m_fileSystem = required(row, "FileSystem");
    m_sn = required(row, "SN");
    m_computer = required(row, "ComputerName");
    m_diskCase = required(row, "DiskCase");
    m_description = required(row, "Description");
    m_capacity = required(row, "Capacity");
    m_freeSpace = required(row, "FreeSpace");
    m_cat = required(row, "Cat");
    m_box = required(row, "Box");
    m_bor = required(row, "Bor");
}

DiskRow DiskRowReader::read(const Statement& row) const
{
    DiskRow d;
    const qint32 idcd = row.columnInt(m_idcd);
    d.key = Common::DiskKey(idcd);
    d.name = m_names ? m_names->read(row.columnInt64(m_name), Common::ShownTextLength) : textOf(row, m_name);
    const QString driveFolder = textOf(row, m_driveFolder);
    d.driveType = textOf(row, m_driveType);
    // A missing column and a NULL both count as "not a folder", which matters only for the choice
    // of the icon.
    const bool isFolder = m_isFolder >= 0 && !row.columnIsNull(m_isFolder) && row.columnBool(m_isFolder);
    d.image = DriveInfo::strGetDriveIcon(isFolder, d.driveType);
    // Here NULL becomes 0, unlike capacity and free space below, which stay without a value.
    d.totalSize = row.columnIsNull(m_totalSize) ? 0 : row.columnDouble(m_totalSize);
    d.files = row.columnIsNull(m_files) ? 0 : row.columnInt64(m_files);
    d.folders = row.columnIsNull(m_folders) ? 0 : row.columnInt64(m_folders);
    d.comment = firstLine(row, m_comment);
    d.category = textOf(row, m_cat);
    // Without a Bor value both the loan text and its image stay empty, whatever IsLend holds. With
    // one, IsLend picks between the two images, and a NULL there counts as not lent.
    if (!row.columnIsNull(m_bor)) {
        d.borrow = Common::shownColumnText(row, m_bor);
        const bool lent = !row.columnIsNull(m_isLend) && row.columnBool(m_isLend);
        d.loanImage = lent ? QStringLiteral("LEND") : QStringLiteral("BORROW");
    }
    // A NULL number is stored as 0 and so shows as Blank. When the query has no number column the
    // field stays unset and the cell is empty.
    if (m_number >= 0)
        d.number = row.columnIsNull(m_number) ? 0 : row.columnInt(m_number);
    d.dateScan = ListDate::fromStored(row.columnStoredDate(m_dateScan));
    d.letter = letterOf(textOf(row, m_driveRoot), driveFolder);
    d.label = textOf(row, m_label);
    d.fileSystem = textOf(row, m_fileSystem);
    d.sn = textOf(row, m_sn);
    d.computer = textOf(row, m_computer);
    d.box = textOf(row, m_box);
    d.diskCase = textOf(row, m_diskCase);
    d.description = firstLine(row, m_description);
    d.capacity = optionalNumber(row, m_capacity);
    d.freeSpace = optionalNumber(row, m_freeSpace);
    return d;
}

// --- DiskListModel ---

DiskListModel::DiskListModel(Variant variant, QObject* parent)
    : QAbstractTableModel(parent)
    , m_variant(variant)
    , m_selection(new QItemSelectionModel(this, this))
    , m_locale(QLocale::system())
    , m_sortKey(columnSet().sortKey.defaultValue())
{
}

DiskListModel::~DiskListModel() = default;

// The constructor calls this while it is still initialising m_sortKey, so it may rely on nothing
// but m_variant.
const ColumnSet& DiskListModel::columnSet() const
{
    return m_variant == Variant::SimilarDisks ? SimilarDiskColumns() : DiskListColumns();
}

void DiskListModel::setLocale(const QLocale& locale)
{
    m_locale = locale;
    // With no rows there is no valid index to name as the first or last changed cell, so nothing
    // is announced.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

int DiskListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DiskListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : DiskListColumnCount;
}

QVariant DiskListModel::data(const QModelIndex& index, int role) const
{
    const int indexRow = index.row(), indexColumn = index.column();
    ErrScope err("DiskListModel.data(indexRow,indexColumn,role)", indexRow, indexColumn, role);
    // Views call this while painting, and an exception must not pass through Qt's event handling.
    // An error is therefore handed to handleLater and the cell comes back empty.
    try {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= DiskListColumnCount)
            return QVariant();
        const DiskRow& r = m_rows[size_t(index.row())];
        const auto column = DiskColumn(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return r.cellText(column, m_locale);
        case Qt::ToolTipRole:
            return column == DiskColumn::Disk ? QVariant(r.name) : QVariant();
        case Qt::DecorationRole: {
            // The icon is found through this method's own ImageKeyRole, so the key and the picture
            // cannot disagree. Columns other than Disk and Borrow have an empty key and therefore
            // no icon.
            const QString image = data(index, ListRoles::ImageKeyRole).toString();
            return image.isEmpty() ? QVariant() : QVariant(ListImages::icon(image));
        }
        case ListRoles::ImageKeyRole:
            if (column == DiskColumn::Disk)
                return r.image;
            if (column == DiskColumn::Borrow)
                return r.loanImage;
            return QString();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(
                (columnSet()[index.column()].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        case ListRoles::KeyRole:
            return r.key;
        case ListRoles::RowTagRole:
            return m_variant == Variant::Main ? r.rowTag() : QString();
        case ListRoles::RawValueRole:
            return r.rawValue(column);
        default:
            return QVariant();
        }
    } catch (...) {
        err.handleLater();
        return QVariant();
    }
}

Qt::ItemFlags DiskListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A row of the main window's list can be dragged onto the tree.
    if (index.isValid() && m_variant == Variant::Main)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QVariant DiskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    ErrScope err("DiskListModel.headerData(section,orientation,role)", section, orientation, role);
    try {
        // Vertical headers and sections outside the list go to the base class, because the column
        // set may only be indexed with a column it has.
        if (orientation != Qt::Horizontal || section < 0 || section >= DiskListColumnCount)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (role) {
        case Qt::DisplayRole:
            return columnSet().caption(section);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                Qt::Alignment((columnSet()[section].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        case ListRoles::SortPictureRole:
            // There is no picture until sortBy has run, even though m_sortKey already names the
            // default column. After that only the sort column has one: 2 for ascending (order 0),
            // which the decoration turns into "SortUp", and 1 for descending, "SortDown".
            if (!m_sorted || section != m_sortKey)
                return 0;
            return m_sortOrder == 0 ? 2 : 1;
        case Qt::DecorationRole: {
            const int picture = headerData(section, orientation, ListRoles::SortPictureRole).toInt();
            if (picture == 0)
                return QVariant();
            return ListImages::icon(picture == 2 ? QStringLiteral("SortUp") : QStringLiteral("SortDown"));
        }
        default:
            return QVariant();
        }
    } catch (...) {
        err.handleLater();
        return QVariant();
    }
}

int DiskListModel::rowOf(const QString& key) const
{
    // -1 stands for an unknown key; the methods that change or select a row turn it into the
    // ElementNotFound error.
    return m_byKey.value(key, -1);
}

void DiskListModel::rebuildIndex(size_t from)
{
    // A start above 0 is for rows appended at the end: the entries before it are still right and
    // are kept. With 3 rows present and 2 appended, only places 3 and 4 are entered.
    if (from == 0)
        m_byKey.clear();
    for (size_t i = from; i < m_rows.size(); ++i)
        m_byKey.insert(m_rows[i].key, int(i));
}

void DiskListModel::clear()
{
    beginResetModel();
    // The selection goes while its rows still exist. The sort state is left alone, so rows filled
    // in afterwards are sorted as the header shows.
    m_selection->clear();
    m_rows.clear();
    m_byKey.clear();
    endResetModel();
}

void DiskListModel::appendRow(DiskRow row)
{
    ErrScope err("Lists.DiskListModel.appendRow(key)", row.key);
    // The key is tested before beginInsertRows, so a duplicate raises its error with the model
    // unchanged and no insertion left open.
    if (m_byKey.contains(row.key))
        ErrRaise(KeyNotUnique, QStringLiteral("Lists"), QStringLiteral("Key is not unique in collection: ") + row.key);
    const int r = rowCount();
    beginInsertRows(QModelIndex(), r, r);
    // The key is entered before the row is moved into m_rows, since the move may leave row.key
    // empty.
    m_byKey.insert(row.key, r);
    m_rows.push_back(std::move(row));
    endInsertRows();
    // Sorting is a layout change of its own and must wait until the insertion has been closed.
    keepSortOrder();
}

void DiskListModel::appendRows(std::vector<DiskRow> rows)
{
    ErrScope err("Lists.DiskListModel.appendRows(rows)");
    // An empty batch has to stop here: the range announced below would end one row before it
    // begins.
    if (rows.empty())
        return;
    // The batch is checked against the list and against itself before anything is added, so one
    // duplicate refuses the whole batch. The sort at the end then runs once for all the new rows.
    QSet<QString> keys;
    keys.reserve(qsizetype(rows.size()));
    for (const DiskRow& r : rows) {
        if (m_byKey.contains(r.key) || keys.contains(r.key))
            ErrRaise(KeyNotUnique, QStringLiteral("Lists"),
                     QStringLiteral("Key is not unique in collection: ") + r.key);
        keys.insert(r.key);
    }
    const size_t first = m_rows.size();
    beginInsertRows(QModelIndex(), int(first), int(first + rows.size() - 1));
    m_rows.reserve(first + rows.size());
    std::move(rows.begin(), rows.end(), std::back_inserter(m_rows));
    rebuildIndex(first);
    endInsertRows();
    keepSortOrder();
}

void DiskListModel::removeRow(const QString& key)
{
    ErrScope err("Lists.DiskListModel.removeRow(key)", key);
    const int r = rowOf(key);
    if (r < 0)
        ErrRaise(ElementNotFound, QStringLiteral("Lists"), QStringLiteral("Element not found: ") + key);
    beginRemoveRows(QModelIndex(), r, r);
    m_rows.erase(m_rows.begin() + r);
    m_byKey.remove(key);
    // The rows below the removed one move up by one, and their places must follow: after removing
    // row 2 of five, places 3 and 4 become 2 and 3. The remaining rows keep their relative order,
    // so no sort is needed.
    for (auto it = m_byKey.begin(); it != m_byKey.end(); ++it)
        if (*it > r)
            --*it;
    endRemoveRows();
}

void DiskListModel::setClassification(const QString& key, DiskColumn column, const QString& path)
{
    ErrScope err("Lists.DiskListModel.setClassification(key,column,path)", key, column, path);
    const int r = rowOf(key);
    if (r < 0)
        ErrRaise(ElementNotFound, QStringLiteral("Lists"), QStringLiteral("Element not found: ") + key);
    DiskRow& row = m_rows[size_t(r)];
    // Only the three classification paths can be set here. Any other column raises an error before
    // the row is changed or a change is announced.
    switch (column) {
    case DiskColumn::Category:
        row.category = path;
        break;
    case DiskColumn::Borrow:
        row.borrow = path;
        break;
    case DiskColumn::Box:
        row.box = path;
        break;
    default:
        RunTimeError::raise(RunTimeError::InvalidCall);
    }
    const QModelIndex cell = index(r, int(column));
    Q_EMIT dataChanged(cell, cell);
    followCellChange(key);
}

// Changes the loan's text and its image together, so the views hear of a single change and never
// draw a new path beside an old image.
void DiskListModel::setLoan(const QString& key, const QString& path, const QString& image)
{
    ErrScope err("Lists.DiskListModel.setLoan(key,path,image)", key, path, image);
    const int r = rowOf(key);
    if (r < 0)
        ErrRaise(ElementNotFound, QStringLiteral("Lists"), QStringLiteral("Element not found: ") + key);
    DiskRow& row = m_rows[size_t(r)];
    row.borrow = path;
    row.loanImage = image;
    const QModelIndex cell = index(r, int(DiskColumn::Borrow));
    Q_EMIT dataChanged(cell, cell);
    followCellChange(key);
}

void DiskListModel::setLoanImage(const QString& key, const QString& image)
{
    ErrScope err("Lists.DiskListModel.setLoanImage(key,image)", key, image);
    const int r = rowOf(key);
    if (r < 0)
        ErrRaise(ElementNotFound, QStringLiteral("Lists"), QStringLiteral("Element not found: ") + key);
    // The image takes no part in the sort texts, so the row keeps its place and neither sorting
    // nor scrolling follows.
    m_rows[size_t(r)].loanImage = image;
    const QModelIndex cell = index(r, int(DiskColumn::Borrow));
    Q_EMIT dataChanged(cell, cell);
}

void DiskListModel::setDiskTexts(const QString& key, const QString& name, const QString& comment, qint32 number,
                                 const QString& letter, const QString& diskCase)
{
    ErrScope err("Lists.DiskListModel.setDiskTexts(key,name,comment,number,letter,diskCase)", key, name, comment,
                 number, letter, diskCase);
    const int r = rowOf(key);
    if (r < 0)
        ErrRaise(ElementNotFound, QStringLiteral("Lists"), QStringLiteral("Element not found: ") + key);
    DiskRow& row = m_rows[size_t(r)];
    row.name = Common::shownText(name);
    row.comment = Common::shownText(comment);
    // A row without a number stays without one when 0 is passed, so its cell remains empty instead
    // of turning to Blank. A row that has a number takes the 0: 7 followed by 0 ends as 0.
    if (row.number || number != 0)
        row.number = number;
    row.letter = Common::shownText(letter);
    row.diskCase = Common::shownText(diskCase);
    Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
    // Sorting replaces the contents of m_rows, so neither r nor the reference row may be used
    // after this call; the scroll target is looked up again by key.
    keepSortOrder();
    Q_EMIT scrollRequested(index(rowOf(key), 0));
}

void DiskListModel::setGroupTexts(const QString& key, const std::optional<QString>& name,
                                  const std::optional<QString>& comment)
{
    ErrScope err("Lists.DiskListModel.setGroupTexts(key,name,comment)", key);
    const int r = rowOf(key);
    if (r < 0)
        ErrRaise(ElementNotFound, QStringLiteral("Lists"), QStringLiteral("Element not found: ") + key);
    DiskRow& row = m_rows[size_t(r)];
    // An absent value leaves the text as it is, while an empty string that is present clears it.
    if (name)
        row.name = *name;
    if (comment)
        row.comment = *comment;
    // The range runs from the Disk column to the Comment column, so Disk must not come after
    // Comment in DiskColumn.
    Q_EMIT dataChanged(index(r, int(DiskColumn::Disk)), index(r, int(DiskColumn::Comment)));
    keepSortOrder();
}

// Prefers the current row, but only while it is selected, because a row can be current without
// being selected. Otherwise the topmost selected row counts; selectedRows promises no order, hence
// the search for the smallest row number.
QString DiskListModel::selectedKey() const
{
    const QModelIndex current = m_selection->currentIndex();
    if (current.isValid() && m_selection->isRowSelected(current.row()))
        return keyOf(current.row());
    const QModelIndexList rows = m_selection->selectedRows();
    if (rows.isEmpty())
        return QString();
    const auto first = std::min_element(rows.begin(), rows.end(),
                                        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return keyOf(first->row());
}

void DiskListModel::select(const QString& key)
{
    ErrScope err("Lists.DiskListModel.select(key)", key);
    const int r = rowOf(key);
    if (r < 0)
        ErrRaise(ElementNotFound, QStringLiteral("Lists"), QStringLiteral("Element not found: ") + key);
    // Replaces any earlier selection with the whole row and makes it current, which is the first
    // thing selectedKey looks at.
    m_selection->setCurrentIndex(index(r, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DiskListModel::clearSelection()
{
    m_selection->clear();
}

// Only records the column and order. Nothing moves and no header picture appears until sortBy
// runs.
void DiskListModel::setSortState(int column, int order)
{
    m_sortKey = column;
    m_sortOrder = order;
}

// Sorts again as before. The order is turned round first because sortBy passes it through
// ListSort::next with the same column; this relies on next turning it back, so that order 0 goes
// in as 1 and comes out as 0.
void DiskListModel::resort(bool ensureVisible)
{
    setSortState(m_sortKey, ListSort::opposite(m_sortOrder));
    sortBy(m_sortKey, ensureVisible);
}

void DiskListModel::sortBy(int column, bool ensureVisible)
{
    if (m_variant == Variant::SimilarDisks)
        return;
    const ListSort::State state = ListSort::next({m_sortKey, m_sortOrder}, column);
    m_sortKey = state.column;
    m_sortOrder = state.order;
    // From here on the header shows its sort picture and keepSortOrder becomes active.
    m_sorted = true;
    // All headers are announced, because the column sorted by before loses its picture as the new
    // one gains it.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, DiskListColumnCount - 1);
    orderRows();
    if (ensureVisible) {
        // The selection moves with its row, so the row number is looked up only after the rows are
        // in their new order.
        const QString selected = selectedKey();
        if (!selected.isEmpty())
            Q_EMIT scrollRequested(index(rowOf(selected), 0));
    }
}

// Applies the recorded column and order without changing them, so it can be repeated after every
// change. ListSort works on one text per row, and the result lists the old row numbers in their
// new order.
void DiskListModel::orderRows()
{
    if (m_sortKey < 0 || m_sortKey >= DiskListColumnCount || m_rows.empty())
        return;
    const std::vector<QString> texts = m_variant == Variant::Main ? sortTexts(m_sortKey) : reportSortTexts(m_sortKey);
    applyOrder(ListSort::order(texts, m_sortOrder != 0, m_locale));
}

void DiskListModel::keepSortOrder()
{
    // Once the header shows a sort, rows that come later take their places in it.
    if (m_sorted && m_adding == 0 && m_variant != Variant::SimilarDisks)
        orderRows();
}

// For a change in one cell that may move its row. While rows are being added it does nothing, as
// the sort at the end of the adding covers it; otherwise the view scrolls only if the changed row
// is the selected one.
void DiskListModel::followCellChange(const QString& key)
{
    if (m_adding > 0)
        return;
    keepSortOrder();
    if (selectedKey() == key)
        Q_EMIT scrollRequested(index(rowOf(key), 0));
}

// Holds back sorting for as long as the object lives, so that adding 100 rows one by one sorts
// once and not 100 times. It keeps a reference, so the list must outlive it.
DiskListModel::AddingRows::AddingRows(DiskListModel& list)
    : m_list(list)
{
    ++m_list.m_adding;
}

DiskListModel::AddingRows::~AddingRows()
{
    // The count allows nesting: an inner object only lowers it from 2 to 1, keepSortOrder then
    // does nothing, and the outermost object does the sorting.
    --m_list.m_adding;
    m_list.keepSortOrder();
}

// The sort texts of the main list: the row tag first ("a" group rows, "b" disks), the
// disk's or node's name last; a group row has no text in the columns where it has no cell.
std::vector<QString> DiskListModel::sortTexts(int column) const
{
    using namespace SortableCellText;
    const auto c = DiskColumn(column);
    const Rule rule = diskListRule(columnSet()[column].key, false);
    std::vector<QString> texts;
    texts.reserve(m_rows.size());
    // Text columns need the length of the longest cell before the first sort text can be made, so
    // their cells are built in a pass of their own. Rows without a cell in this column do not
    // count towards it.
    int longest = 0;
    std::vector<QString> cells;
    if (rule == Rule::Text) {
        cells.reserve(m_rows.size());
        for (const DiskRow& r : m_rows) {
            cells.push_back(r.cellText(c, m_locale));
            if (r.hasCell(c))
                longest = std::max(longest, int(cells.back().size()));
        }
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const DiskRow& r = m_rows[i];
        if (!r.hasCell(c)) {
            // The empty entry must be there: texts[i] belongs to m_rows[i], and leaving one out
            // would shift the rows that follow.
            texts.emplace_back();
            continue;
        }
        const QString tag = r.rowTag();
        switch (rule) {
        case Rule::Name:
            texts.push_back(nameRule(tag, r.name));
            break;
        case Rule::Size: {
            // A group row keeps this blank value, so only its tag and name place it among the
            // others.
            Value v = Value::blank();
            if (!r.group) {
                const std::optional<double> bytes = c == DiskColumn::TotalSize  ? std::optional<double>(r.totalSize)
                                                    : c == DiskColumn::Capacity ? r.capacity
                                                                                : r.freeSpace;
                // A size that is not known sorts by the text lngNA, the same text its cell shows.
                v = bytes ? kilobyteValue(*bytes, m_locale) : Value::raw(lngNA);
            }
            texts.push_back(assemble(tag, v, r.name));
            break;
        }
        case Rule::Number: {
            Value v = Value::blank();
            if (!r.group) {
                if (c == DiskColumn::Files)
                    v = numberValue(double(r.files), m_locale);
                else if (c == DiskColumn::Folders)
                    v = numberValue(double(r.folders), m_locale);
                else if (r.number && *r.number != 0)
                    v = numberValue(double(*r.number), m_locale);
            }
            texts.push_back(assemble(tag, v, r.name));
            break;
        }
        case Rule::Date: {
            const Value v = !r.group && r.dateScan.isValid() ? dateValue(r.dateScan.date, r.dateScan.time, m_locale)
                                                             : Value::blank();
            texts.push_back(assemble(tag, v, r.name));
            break;
        }
        case Rule::Text:
        case Rule::None: {
            const QString& t = cells[i];
            // A blank cell passes an empty text and the longest length less its own: with a
            // longest cell of 12 and a blank of 1 character, 11. The result cannot be negative,
            // because this cell was itself counted in the search for the longest.
            texts.push_back(isBlank(t) ? textRule(tag, QString(), longest - int(t.size()), r.name)
                                       : textRule(tag, t, longest, r.name));
            break;
        }
        }
    }
    return texts;
}

// The sort texts of the report's copy: the value alone for sizes, counts and dates, the
// display text for every other column and for a value that cannot be read ("N/A", the
// blank of a disk without a number).
std::vector<QString> DiskListModel::reportSortTexts(int column) const
{
    using namespace SortableCellText;
    const auto c = DiskColumn(column);
    const Rule rule = diskListRule(columnSet()[column].key, true);
    std::vector<QString> texts;
    texts.reserve(m_rows.size());
    for (const DiskRow& r : m_rows) {
        // Starts from the display text and replaces it only where a disk has a readable value, so
        // group rows, unknown sizes and unreadable dates keep the text they show.
        Value v = Value::raw(r.cellText(c, m_locale));
        if (!r.group) {
            switch (rule) {
            case Rule::Size: {
                const std::optional<double> bytes = c == DiskColumn::TotalSize  ? std::optional<double>(r.totalSize)
                                                    : c == DiskColumn::Capacity ? r.capacity
                                                                                : r.freeSpace;
                if (bytes)
                    v = kilobyteValue(*bytes, m_locale);
                break;
            }
            case Rule::Number:
                if (c == DiskColumn::Files)
                    v = numberValue(double(r.files), m_locale);
                else if (c == DiskColumn::Folders)
                    v = numberValue(double(r.folders), m_locale);
                else if (r.number && *r.number != 0)
                    v = numberValue(double(*r.number), m_locale);
                break;
            case Rule::Date:
                if (r.dateScan.isValid())
                    v = dateValue(r.dateScan.date, r.dateScan.time, m_locale);
                break;
            default:
                break;
            }
        }
        // Tag and name stay empty here, so unlike in the main list group rows are not set apart by
        // a tag and equal values are not told apart by name.
        texts.push_back(assemble(QString(), v, QString()));
    }
    return texts;
}

// order[i] is the old row that goes to place i, and each old row must occur exactly once because
// the rows are moved out of m_rows.
void DiskListModel::applyOrder(const std::vector<int>& order)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The inverse of order, from old row to new: the order 2, 0, 1 sends row 2 to 0, row 0 to 1
    // and row 1 to 2.
    std::vector<int> newRowOf(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        newRowOf[size_t(order[i])] = int(i);
    // Taken after layoutAboutToBeChanged, since listeners such as the selection model may create
    // persistent indexes in answer to it. Mapping these to the new rows keeps the selection on the
    // same disks.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to << index(newRowOf[size_t(i.row())], i.column());
    std::vector<DiskRow> sorted;
    sorted.reserve(m_rows.size());
    for (int r : order)
        sorted.push_back(std::move(m_rows[size_t(r)]));
    m_rows = std::move(sorted);
    // m_byKey has to be right before layoutChanged goes out, as a listener may look up a row by
    // its key at once.
    rebuildIndex();
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace Lists
