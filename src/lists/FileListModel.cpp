#include "lists/FileListModel.h"

#include "base/ErrorHandling.h"
#include "core/Common.h"
#include "lists/FileIconCache.h"
#include "lists/ListCells.h"
#include "lists/ListImages.h"
#include "lists/ListRoles.h"
#include "lists/ListSort.h"
#include "lists/Lists.h"
#include "lists/RowSelection.h"
#include "lists/SortableCellText.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace Lists {

namespace {

using ListCells::AudioMark;
using ListCells::AudioName;
using ListCells::Blank;
using ListCells::durationText;

} // namespace

// --- FileRow ---

QString FileRow::key() const
{
    return Common::FileKey(id, idPathSelf);
}

QString FileRow::iconName() const
{
    if (isAudio)
        return AudioName;
    return isRenamed ? realName : name;
}

// --- FileListModel ---

FileListModel::FileListModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_selection(new QItemSelectionModel(this, this))
    , m_locale(QLocale::system())
{
}

FileListModel::~FileListModel() = default;

void FileListModel::setLocale(const QLocale& locale)
{
    m_locale = locale;
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FileListColumnCount;
}

qint32 FileListModel::iconIndex(int r) const
{
    qint32& index = m_iconIndex[size_t(r)];
    if (index == 0) {
        const FileRow& row = m_rows[size_t(r)];
        FileIconCache& cache = FileIconCache::instance();
        index = row.isFolder ? FileIconCache::FolderIndex
                             : cache.indexOf(u'.' + Common::Spliting(row.iconName(), QStringLiteral(".")));
    }
    return index;
}

QString FileListModel::typeName(int r) const
{
    const FileRow& row = m_rows[size_t(r)];
    qint32 index = -1;
    QString type;
    Lists::GetFileIconType(row.iconName(), row.isFolder ? 1 : 0, index, type);
    return type;
}

QString FileListModel::cellText(int r, FileColumn column) const
{
    const FileRow& row = m_rows[size_t(r)];
    switch (column) {
    case FileColumn::Name:
        return row.name;
    case FileColumn::Size:
        if (row.isFolder && !m_showFolderSize)
            return Blank;
        if (row.showsDuration())
            return durationText(row.duration);
        return Common::StoredSizeView(row.size, 2, false, m_locale);
    case FileColumn::Type:
        return typeName(r);
    case FileColumn::Date:
        return row.lastWrite.text(m_locale);
    case FileColumn::Comment:
        return row.comment;
    case FileColumn::Description:
        return row.description;
    case FileColumn::Track:
        return row.track ? QString::number(*row.track) : Blank;
    }
    return QString();
}

QVariant FileListModel::sizeTag(int r) const
{
    const FileRow& row = m_rows[size_t(r)];
    return row.showsDuration() ? QVariant(AudioMark) : QVariant(row.size);
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    const int indexRow = index.row(), indexColumn = index.column();
    ErrScope err("FileListModel.data(indexRow,indexColumn,role)", indexRow, indexColumn, role);
    try {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= FileListColumnCount)
            return QVariant();
        const int r = index.row();
        const FileRow& row = m_rows[size_t(r)];
        const auto column = FileColumn(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return cellText(r, column);
        case Qt::EditRole:
            return column == FileColumn::Name ? QVariant(row.name) : QVariant();
        case Qt::DecorationRole:
            if (column != FileColumn::Name)
                return QVariant();
            return FileIconCache::instance().icon(iconIndex(r));
        case ListRoles::ImageKeyRole:
            return column == FileColumn::Name ? FileIconCache::instance().key(iconIndex(r)) : QString();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(
                (FileListColumns()[index.column()].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        case ListRoles::KeyRole:
            return row.key();
        case ListRoles::RowTagRole:
            return row.rowTag();
        case ListRoles::CellTagRole:
            return column == FileColumn::Size ? sizeTag(r) : QVariant();
        case ListRoles::RawValueRole:
            switch (column) {
            case FileColumn::Size:
                return row.showsDuration() ? (row.duration ? QVariant(*row.duration) : QVariant()) : QVariant(row.size);
            case FileColumn::Date:
                return row.lastWrite.isValid() ? QVariant(row.lastWrite.toDateTime()) : QVariant();
            case FileColumn::Track:
                return row.track ? QVariant(*row.track) : QVariant();
            default:
                return cellText(r, column);
            }
        default:
            return QVariant();
        }
    } catch (...) {
        err.handleLater();
        return QVariant();
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    ErrScope err("FileListModel.headerData(section,orientation,role)", section, orientation, role);
    try {
        if (orientation != Qt::Horizontal || section < 0 || section >= FileListColumnCount)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (role) {
        case Qt::DisplayRole:
            return FileListColumns().caption(section);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(
                (FileListColumns()[section].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        case ListRoles::SortPictureRole:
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

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const
{
    const int indexRow = index.row(), indexColumn = index.column();
    ErrScope err("FileListModel.flags(indexRow,indexColumn)", indexRow, indexColumn);
    try {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.isValid() && index.column() == 0 && index.row() == m_editRow)
            f |= Qt::ItemIsEditable;
        return f;
    } catch (...) {
        err.handleLater();
        return Qt::ItemFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int indexRow = index.row(), indexColumn = index.column();
    ErrScope err("FileListModel.setData(indexRow,indexColumn,value,role)", indexRow, indexColumn, value, role);
    try {
        if (role != Qt::EditRole || !index.isValid() || index.column() != 0 || index.row() != m_editRow)
            return false;
        m_editRow = -1;
        Q_EMIT nameEdited(keyOf(index.row()), value.toString());
        return false;
    } catch (...) {
        err.handleLater();
        return false;
    }
}

void FileListModel::requestEdit(int r)
{
    if (r < 0 || r >= rowCount())
        return;
    m_editRow = r;
    Q_EMIT editRequested(index(r, 0));
}

int FileListModel::rowOf(const QString& key) const
{
    return m_byKey.value(key, -1);
}

QString FileListModel::keyOf(int r) const
{
    return m_rows[size_t(r)].key();
}

void FileListModel::rebuildIndex()
{
    m_byKey.clear();
    m_byKey.reserve(qsizetype(m_rows.size()));
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_byKey.insert(m_rows[i].key(), int(i));
}

void FileListModel::setRows(std::vector<FileRow> rows, bool showFolderSize)
{
    beginResetModel();
    m_selection->clear();
    m_editRow = -1;
    m_rows = std::move(rows);
    m_iconIndex.assign(m_rows.size(), 0);
    m_showFolderSize = showFolderSize;
    rebuildIndex();
    endResetModel();
}

void FileListModel::setShowFolderSize(bool showFolderSize)
{
    if (showFolderSize == m_showFolderSize)
        return;
    m_showFolderSize = showFolderSize;
    if (!m_rows.empty()) {
        const int size = int(FileColumn::Size);
        Q_EMIT dataChanged(index(0, size), index(rowCount() - 1, size));
    }
}

void FileListModel::clear()
{
    setRows({}, m_showFolderSize);
}

void FileListModel::setName(int r, const QString& name)
{
    if (r < 0 || r >= rowCount())
        return;
    m_rows[size_t(r)].name = name;
    const QModelIndex cell = index(r, 0);
    Q_EMIT dataChanged(cell, cell);
    keepSortOrder(r);
}

void FileListModel::setTexts(int r, const QString& name, bool isRenamed, const QString& realName,
                             const QString& comment, const QString& description)
{
    if (r < 0 || r >= rowCount())
        return;
    // The row shows the texts as far as a listing of the folder shows them.
    FileRow& row = m_rows[size_t(r)];
    row.name = Common::shownText(name);
    row.isRenamed = isRenamed;
    row.realName = Common::shownText(realName);
    row.comment = Common::shownText(comment);
    row.description = Common::shownText(description);
    Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
    keepSortOrder(r);
}

void FileListModel::keepSortOrder(int changed)
{
    // Once the header shows a sort, a row whose texts changed takes its place in it, and the
    // views follow it there.
    if (!m_sorted)
        return;
    const QString key = keyOf(changed);
    orderRows();
    Q_EMIT scrollRequested(index(rowOf(key), 0));
}

QList<int> FileListModel::selectedRows() const
{
    QList<int> out;
    for (const QModelIndex& i : m_selection->selectedRows())
        out << i.row();
    std::sort(out.begin(), out.end());
    return out;
}

int FileListModel::selectedRow() const
{
    const QModelIndex current = m_selection->currentIndex();
    if (current.isValid() && m_selection->isRowSelected(current.row()))
        return current.row();
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.front();
}

void FileListModel::selectAll()
{
    Lists::RowSelection::allRows(*m_selection, QItemSelectionModel::Select);
}

void FileListModel::invertSelection()
{
    Lists::RowSelection::allRows(*m_selection, QItemSelectionModel::Toggle);
}

void FileListModel::clearSelection()
{
    m_selection->clear();
}

void FileListModel::selectRow(int r)
{
    Lists::RowSelection::onlyRow(*m_selection, r);
}

void FileListModel::setSortState(int column, int order)
{
    m_sortKey = column;
    m_sortOrder = order;
}

void FileListModel::resort()
{
    setSortState(m_sortKey, ListSort::opposite(m_sortOrder));
    sortBy(m_sortKey);
}

void FileListModel::sortBy(int column)
{
    using namespace SortableCellText;
    const ListSort::State state = ListSort::next({m_sortKey, m_sortOrder}, column);
    m_sortKey = state.column;
    m_sortOrder = state.order;
    m_sorted = true;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, FileListColumnCount - 1);
    orderRows();
}

void FileListModel::orderRows()
{
    using namespace SortableCellText;
    const int column = m_sortKey;
    if (column < 0 || column >= FileListColumnCount || m_rows.empty())
        return;

    const auto c = FileColumn(column);
    const Rule rule = fileListRule(FileListColumns()[column].key);
    const int n = rowCount();
    std::vector<QString> cells;
    int longest = 0;
    if (rule == Rule::Text) {
        cells.reserve(size_t(n));
        for (int r = 0; r < n; ++r) {
            cells.push_back(cellText(r, c));
            longest = std::max(longest, int(cells.back().size()));
        }
    }
    std::vector<QString> texts;
    texts.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
        const FileRow& row = m_rows[size_t(r)];
        const QString tag = row.rowTag();
        switch (rule) {
        case Rule::Name:
            texts.push_back(nameRule(tag, row.name));
            break;
        case Rule::Size: {
            Value v = Value::blank();
            if (row.showsDuration())
                v = row.duration ? Value::part(AudioMark + durationText(row.duration)) : Value::blank();
            else if (!row.isFolder || m_showFolderSize)
                v = kilobyteValue(row.size, m_locale);
            texts.push_back(assemble(tag, v, row.name));
            break;
        }
        case Rule::Date:
            texts.push_back(assemble(tag,
                                     row.lastWrite.isValid()
                                         ? dateValue(row.lastWrite.date, row.lastWrite.time, m_locale)
                                         : Value::raw(QString()),
                                     row.name));
            break;
        case Rule::Number:
            texts.push_back(
                assemble(tag, row.track ? numberValue(double(*row.track), m_locale) : Value::blank(), row.name));
            break;
        case Rule::Text:
        case Rule::None:
            texts.push_back(textRule(tag, cells[size_t(r)], longest, row.name));
            break;
        }
    }
    applyOrder(ListSort::order(texts, m_sortOrder != 0, m_locale));
}

void FileListModel::applyOrder(const std::vector<int>& order)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        newRowOf[size_t(order[i])] = int(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to << index(newRowOf[size_t(i.row())], i.column());
    std::vector<FileRow> sorted;
    std::vector<qint32> icons;
    sorted.reserve(m_rows.size());
    icons.reserve(m_rows.size());
    for (int r : order) {
        sorted.push_back(std::move(m_rows[size_t(r)]));
        icons.push_back(m_iconIndex[size_t(r)]);
    }
    m_rows = std::move(sorted);
    m_iconIndex = std::move(icons);
    if (m_editRow >= 0)
        m_editRow = newRowOf[size_t(m_editRow)];
    rebuildIndex();
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace Lists
