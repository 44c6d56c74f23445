/*
 * Presents a finished search result to Qt views as a flat table and keeps its sorting and
 * selection together. The rows stay in the blocks that setRows takes over: m_rowAt points at them
 * in reading order and m_order maps a place in the list to an index of m_rowAt, so a sort permutes
 * integers and moves no row. Cell texts are made on demand by cell(), which serves both data() and
 * the sort engine through SortSource. Methods that take a row number expect a current list place
 * within rowCount(); apart from data(), they don't check it. A sort or a new result changes what
 * such a number refers to.
 */
#include "search/SearchResultModel.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "lists/FileIconCache.h"
#include "lists/ListCells.h"
#include "lists/ListColumns.h"
#include "lists/ListImages.h"
#include "lists/ListRoles.h"
#include "lists/Lists.h"
#include "lists/RowSelection.h"

#include <QItemSelectionModel>

#include <algorithm>
#include <numeric>
#include <system_error>

namespace CatalogSearch {

using Lists::SearchColumn;
using namespace SortableCellText;

namespace {

using ListCells::AudioMark;
using ListCells::AudioName;
using ListCells::Blank;
using ListCells::durationText;

bool isFolderDisk(const SearchDisk& d)
{
    return d.dtype == DriveTypeCode::FOLDER;
}

} // namespace

// The sort engine's view of the model. Row numbers are current list places, so the order the
// engine computes is relative to the order shown now, which is how applyOrder reads it. It keeps
// only a reference, so it can be built while the model itself is still being constructed.
class SearchResultModel::SortSource : public Lists::SearchSortSource {
public:
    explicit SortSource(const SearchResultModel& m)
        : model(m)
    {
    }
    int rowCount() const override { return int(model.m_rowAt.size()); }
    int rowKind(int row) const override { return model.row(row).kind; }
    QString cellText(int row, int column) const override { return model.cell(row, SearchColumn(column)); }
    bool isAudio(int row) const override
    {
        const SearchRow& r = model.row(row);
        return r.audio && r.kind == SearchRow::File;
    }
    Value sizeValue(int row, const QLocale& locale) const override
    {
        const SearchRow& r = model.row(row);
        if (isAudio(row))
            return SearchSortSource::sizeValue(row, locale);
        // The same test as in cell(): a folder size that is hidden must sort as the blank it
        // shows, not by its bytes.
        if (r.kind == SearchRow::Folder && !model.m_showFolderSize)
            return Value::blank();
        return kilobyteValue(r.size, locale);
    }
    Value dateValue(int row, const QLocale& locale) const override
    {
        const SearchRow& r = model.row(row);
        if (!r.date.isValid())
            return Value::raw(QString());
        return SortableCellText::dateValue(r.date.date, r.date.time, locale);
    }
    Value numberValue(int row, const QLocale& locale) const override
    {
        const SearchDisk& d = model.diskOf(row);
        // Number 0 stands for a disk without a number, which cell() shows as Blank, so it isn't
        // sorted as the number zero.
        if (d.number == 0)
            return SearchSortSource::numberValue(row, locale);
        return SortableCellText::numberValue(double(d.number), locale);
    }

    const SearchResultModel& model;
};

// The selection model is a QObject child of this model, which deletes it.
SearchResultModel::SearchResultModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_selection(new QItemSelectionModel(this, this))
    , m_locale(QLocale::system())
    , m_sortSource(std::make_unique<SortSource>(*this))
{
}

SearchResultModel::~SearchResultModel()
{
    // Destroying a std::thread that is still joinable ends the program, so closing may wait here
    // until a large earlier result is freed.
    if (m_freeing.joinable())
        m_freeing.join();
}

const Lists::SearchSortSource& SearchResultModel::sortSource() const
{
    return *m_sortSource;
}

void SearchResultModel::setLocale(const QLocale& locale)
{
    m_locale = locale;
    // With no rows the lower corner would be an invalid index. Only the display role is announced,
    // as the locale changes texts and not pictures or tags.
    if (!m_rowAt.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

int SearchResultModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rowAt.size());
}

int SearchResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Lists::SearchListColumnCount;
}

// What a model held of an earlier result.
struct SearchResultModel::Held {
    std::vector<SearchDisk> disks;
    std::vector<std::vector<SearchRow>> blocks;
    // These point into blocks. Moving a vector hands over its buffer, so the pointers stay good
    // while both travel together.
    std::vector<const SearchRow*> rowAt;
    std::vector<int> order;
    std::vector<qint32> iconIndex;
};

namespace {

// Results of fewer rows are freed at once: a thread would cost more.
constexpr size_t FreeApartRows = 50000;

} // namespace

void SearchResultModel::setRows(std::vector<SearchDisk> disks, std::vector<std::vector<SearchRow>> blocks,
                                bool showFolderSize)
{
    beginResetModel();
    // On a model reset the selection model drops its state without signals. Clearing it here tells
    // its listeners, at a moment when the old rows can still be read.
    m_selection->clear();
    Held held{std::move(m_disks), std::move(m_blocks), std::move(m_rowAt), std::move(m_order), std::move(m_iconIndex)};
    m_disks = std::move(disks);
    m_blocks = std::move(blocks);
    size_t count = 0;
    for (const std::vector<SearchRow>& block : m_blocks)
        count += block.size();
    // A moved-from vector is valid but its content is unspecified, hence the clear.
    m_rowAt.clear();
    m_rowAt.reserve(count);
    // The pointers are taken once the blocks have their final place in m_blocks. Adding to or
    // removing from a block later would leave them dangling.
    for (const std::vector<SearchRow>& block : m_blocks) {
        for (const SearchRow& row : block)
            m_rowAt.push_back(&row);
    }
    m_order.resize(count);
    // The list starts in reading order. With blocks of 2 and 3 rows the order is 0 to 4, and place
    // 2 is the first row of the second block.
    std::iota(m_order.begin(), m_order.end(), 0);
    m_iconIndex.assign(count, 0);
    m_showFolderSize = showFolderSize;
    endResetModel();
    // Done after the reset has ended, when the model no longer refers to the old rows.
    freeLater(std::move(held));
}

// Takes the old result by value, so each way out of this method frees it: 49999 rows go on the
// calling thread as the parameter dies, 50000 go to a thread.
void SearchResultModel::freeLater(Held held)
{
    if (held.rowAt.size() < FreeApartRows)
        return;
    // One result is freed at a time; its texts are shared with nothing else, or through
    // Qt's counted references, which any thread may drop.
    if (m_freeing.joinable())
        m_freeing.join();
    try {
        // Assigning to a joinable std::thread would end the program, hence the join before. The
        // closure is mutable so that its body can move the rows into a local, which frees them
        // before the thread's function returns.
        m_freeing = std::thread([gone = std::move(held)]() mutable { Held freed = std::move(gone); });
    } catch (const std::system_error&) {
        // No thread to be had: freed here, as the held rows go out of scope.
    }
}

void SearchResultModel::clear()
{
    // Passing the present setting on keeps the folder size choice across a clear.
    setRows({}, {}, m_showFolderSize);
}

QString SearchResultModel::keyOf(int r) const
{
    const SearchRow& row = this->row(r);
    return row.kind == SearchRow::Disk ? Common::SearchDiskRowKey(row.id) : Common::SearchElementRowKey(row.id);
}

// Makes a key text for each row until one matches, so avoid calling it per row on a large result.
// The place found holds only until the next sort.
int SearchResultModel::rowOf(const QString& key) const
{
    for (int r = 0; r < rowCount(); ++r)
        if (keyOf(r) == key)
            return r;
    return -1;
}

QString SearchResultModel::typeText(int r) const
{
    const SearchRow& row = this->row(r);
    if (row.kind == SearchRow::Disk)
        return isFolderDisk(diskOf(r)) ? lngFileFolder : DriveInfo::strGetDriveType(diskOf(r).dtype);
    qint32 image = -1;
    QString type;
    // The type comes from the name on disk, not the one shown: an entry shown as "Holiday" whose
    // real name is "img1.jpg" gets the type of "img1.jpg". Audio takes precedence over a real
    // name. iconIndex chooses the same way, so type and picture agree.
    const QString name = row.audio ? AudioName : row.renamed ? row.realName : row.name;
    Lists::GetFileIconType(name, row.kind == SearchRow::Folder ? 1 : 0, image, type);
    return type;
}

qint32 SearchResultModel::iconIndex(int r) const
{
    // The slot belongs to the row and not to its place, so a picture once looked up survives
    // sorting. The vector is mutable because data(), which is const, fills it.
    qint32& index = m_iconIndex[size_t(m_order[size_t(r)])];
    if (index == 0) {
        const SearchRow& row = this->row(r);
        FileIconCache& cache = FileIconCache::instance();
        const QString name = row.audio ? AudioName : row.renamed ? row.realName : row.name;
        index = row.kind == SearchRow::Folder ? FileIconCache::FolderIndex
                                              : cache.indexOf(u'.' + Common::Spliting(name, QStringLiteral(".")));
    }
    return index;
}

QString SearchResultModel::cell(int r, SearchColumn column) const
{
    const SearchRow& row = this->row(r);
    const SearchDisk& disk = m_disks[size_t(row.disk)];
    const bool diskRow = row.kind == SearchRow::Disk;
    switch (column) {
    case SearchColumn::Disk:
        return disk.name;
    case SearchColumn::Name:
        return row.name;
    case SearchColumn::Path:
        return row.path;
    case SearchColumn::Size:
        if (row.kind == SearchRow::Folder && !m_showFolderSize)
            return Blank;
        if (row.audio && row.kind == SearchRow::File)
            return durationText(row.duration);
        return Common::StoredSizeView(row.size, 2, false, m_locale);
    case SearchColumn::Type:
        return typeText(r);
    case SearchColumn::Date:
        return row.date.text(m_locale);
    case SearchColumn::Comment1:
        // An entry's own comment only; the disk's is in Comment2, which disk rows fill too.
        return diskRow ? QString() : row.comment;
    case SearchColumn::Number:
        return disk.number == 0 ? Blank : QString::number(disk.number);
    case SearchColumn::Comment2:
        return disk.comment;
    case SearchColumn::DiskCase:
        return disk.diskCase;
    case SearchColumn::DiskDescription:
        return disk.description;
    case SearchColumn::ItemDescription:
        return diskRow ? QString() : row.description;
    case SearchColumn::Category:
        return disk.cat;
    case SearchColumn::Location:
        return disk.box;
    case SearchColumn::Loan:
        return disk.onLoan ? disk.bor : QString();
    }
    // Reached only by a value without a case above, so a new column shows empty cells until it
    // gets one.
    return QString();
}

// Gives the size unrounded, even for a folder whose size cell is blank because folder sizes are
// hidden.
QVariant SearchResultModel::sizeTag(int r) const
{
    const SearchRow& row = this->row(r);
    if (row.audio && row.kind == SearchRow::File)
        return AudioMark;
    return row.size;
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const
{
    const int indexRow = index.row(), indexColumn = index.column();
    ErrScope err("SearchResultModel.data(indexRow,indexColumn,role)", indexRow, indexColumn, role);
    // Qt's views call this and don't support exceptions passing through them, so a failure is
    // handed to the error scope and the cell stays empty.
    try {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= Lists::SearchListColumnCount)
            return QVariant();
        const int r = index.row();
        const SearchRow& row = this->row(r);
        const SearchDisk& disk = m_disks[size_t(row.disk)];
        const auto column = SearchColumn(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return cell(r, column);
        case Qt::DecorationRole:
        // Both roles share one choice of key, so the picture and its key can't drift apart. For a
        // lent disk the Loan cell gives "LEND" or the icon of that key; without a loan it gives an
        // empty text or no icon.
        case ListRoles::ImageKeyRole: {
            QString key;
            if (column == SearchColumn::Disk) {
                key = DriveInfo::strGetDriveIcon(isFolderDisk(disk), disk.dtype);
            } else if (column == SearchColumn::Name) {
                // Entries leave early because their pictures come from the file icon cache, not
                // from ListImages.
                if (row.kind != SearchRow::Disk)
                    return role == Qt::DecorationRole ? QVariant(FileIconCache::instance().icon(iconIndex(r)))
                                                      : QVariant(FileIconCache::instance().key(iconIndex(r)));
                // Among disk rows, only those of scanned folders are given a name when they are
                // read, so only they get a picture beside it.
                if (isFolderDisk(disk))
                    key = DriveTypeCode::FOLDER;
            } else if (column == SearchColumn::Loan && disk.onLoan) {
                key = disk.isLend ? QStringLiteral("LEND") : QStringLiteral("BORROW");
            }
            if (role == ListRoles::ImageKeyRole)
                return key;
            return key.isEmpty() ? QVariant() : QVariant(ListImages::icon(key));
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(
                (Lists::SearchListColumns()[index.column()].rightAligned ? Qt::AlignRight : Qt::AlignLeft) |
                Qt::AlignVCenter));
        case ListRoles::KeyRole:
            return keyOf(r);
        case ListRoles::RowTagRole:
            return QString::number(row.kind);
        case ListRoles::CellTagRole:
            return column == SearchColumn::Size ? sizeTag(r) : QVariant();
        default:
            return QVariant();
        }
    } catch (...) {
        err.handleLater();
        return QVariant();
    }
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    ErrScope err("SearchResultModel.headerData(section,orientation,role)", section, orientation, role);
    try {
        if (orientation != Qt::Horizontal || section < 0 || section >= Lists::SearchListColumnCount)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (role) {
        case Qt::DisplayRole:
            return Lists::SearchListColumns().caption(section);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                Qt::Alignment((Lists::SearchListColumns()[section].rightAligned ? Qt::AlignRight : Qt::AlignLeft) |
                              Qt::AlignVCenter));
        case ListRoles::SortPictureRole:
            // Until the first sort no section has a picture, even if setSortState has already
            // chosen a column.
            if (!m_sorted || section != m_state.column)
                return 0;
            // Order 0 gives 2 and so "SortUp" below; another order gives 1 and "SortDown".
            return m_state.order == 0 ? 2 : 1;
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

QList<int> SearchResultModel::selectedRows() const
{
    QList<int> out;
    // Qt lists a row here only when all its columns are selected, and in no promised order, hence
    // the sort.
    for (const QModelIndex& i : m_selection->selectedRows())
        out << i.row();
    std::sort(out.begin(), out.end());
    return out;
}

int SearchResultModel::currentRow() const
{
    const QModelIndex current = m_selection->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void SearchResultModel::selectAll()
{
    Lists::RowSelection::allRows(*m_selection, QItemSelectionModel::Select);
}

void SearchResultModel::invertSelection()
{
    Lists::RowSelection::allRows(*m_selection, QItemSelectionModel::Toggle);
}

void SearchResultModel::clearSelection()
{
    // Keeps the current row, unlike clearCurrent, which drops both.
    m_selection->clearSelection();
}

void SearchResultModel::selectRow(int r)
{
    Lists::RowSelection::onlyRow(*m_selection, r);
}

void SearchResultModel::clearCurrent()
{
    m_selection->clear();
}

SelectionSummary SearchResultModel::selectionSummary() const
{
    SelectionSummary s;
    for (int r : selectedRows()) {
        const SearchRow& row = this->row(r);
        s.count += 1;
        if (row.kind == SearchRow::Disk) {
            s.diskSeen = true;
            s.disks += 1;
        } else {
            s.entrySeen = true;
            (row.kind == SearchRow::Folder ? s.folders : s.files) += 1;
        }
        s.ids << row.id;
        // Tracks count as files but add no bytes: a file of 1000, a folder of 500 and a track give
        // files 2, folders 1 and a total of 1500. Hidden folder sizes are added as well.
        if (!(row.audio && row.kind == SearchRow::File))
            s.totalSize += row.size;
    }
    return s;
}

void SearchResultModel::setSortState(int column, int order)
{
    // Only stores the state; neither the rows nor the header change until sortBy or resort runs.
    m_state = {column, order};
}

void SearchResultModel::resort()
{
    // Sorting by the present column again reverses its order, so the order is reversed beforehand
    // and sortBy turns it back: 0 becomes its opposite here and ends as 0.
    m_state.order = ListSort::opposite(m_state.order);
    sortBy(m_state.column);
}

void SearchResultModel::sortBy(int column)
{
    std::vector<int> order = Lists::SortSearchList(column, m_state, *m_sortSource, m_locale);
    m_sorted = true;
    // The whole header is announced, since the picture may leave one section and appear in
    // another. This happens for an empty list too.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, Lists::SearchListColumnCount - 1);
    // applyOrder indexes by these values, so it needs one entry per row.
    if (m_rowAt.empty() || order.size() != m_rowAt.size())
        return;
    applyOrder(order);
}

// order[i] is the present place of the row that moves to place i, and must hold each place once.
// With m_order {1, 0, 2} and order {2, 0, 1}, newRowOf becomes {1, 2, 0} and m_order becomes {2,
// 1, 0}.
void SearchResultModel::applyOrder(const std::vector<int>& order)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        newRowOf[size_t(order[i])] = int(i);
    // Read after the signal above, because views and selection models may save persistent indexes
    // in answer to it.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to << index(newRowOf[size_t(i.row())], i.column());
    // The rows stay where they are: only their places change.
    std::vector<int> places;
    places.reserve(order.size());
    for (int r : order)
        places.push_back(m_order[size_t(r)]);
    m_order = std::move(places);
    // The selection and the current row are held as persistent indexes, so this makes them follow
    // their rows. Entries of both lists must correspond one to one.
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace CatalogSearch
