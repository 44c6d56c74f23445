#include "lists/ListColumns.h"

#include "base/InterfaceTexts.h"
#include "catalog/MainListSorts.h"

namespace Lists {

static_assert(MainListSorts::FileListColumns == FileListColumnCount);
static_assert(MainListSorts::DiskListColumns == DiskListColumnCount);
static_assert(MainListSorts::FileListDefaultSort == qint16(FileColumn::Track));
static_assert(MainListSorts::DiskListDefaultSort == qint16(DiskColumn::Disk));

namespace {

constexpr bool L = false;
constexpr bool R = true;

const ColumnDef fileColumns[] = {
    {QStringLiteral("Name"), &lngName, L, 2500, 2},       {QStringLiteral("Size"), &lngSize, R, 1500, 3},
    {QStringLiteral("Type"), &lngType, L, 2500, 4},       {QStringLiteral("Date"), &lngModified, L, 1850, 5},
    {QStringLiteral("Comment"), &lngComment, L, 1850, 6}, {QStringLiteral("Description"), &lngDescription, L, 1850, 7},
    {QStringLiteral("Track"), &lngNumberSign, R, 450, 1},
};

const ColumnDef diskColumns[] = {
    {QStringLiteral("Disk"), &lngName, L, 2000, 1},
    {QStringLiteral("TotalSize"), &lngDataSize, R, 1500, 9},
    {QStringLiteral("Files"), &lngFilesColumn, R, 800, 8},
    {QStringLiteral("Folders"), &lngFoldersColumn, R, 800, 7},
    {QStringLiteral("Comment"), &lngComment, L, 1800, 6},
    {QStringLiteral("Category"), &lngCategory, L, 1600, 4},
    {QStringLiteral("Borrow"), &lngLoan, L, 1600, 20},
    {QStringLiteral("Number"), &lngDiskID, R, 800, 2},
    {QStringLiteral("DateScan"), &lngScanDate, L, 1850, 18},
    {QStringLiteral("Letter"), &lngDriveLetter, L, 1000, 12},
    {QStringLiteral("Label"), &lngLabel, L, 1500, 13},
    {QStringLiteral("DriveType"), &lngDiskType, L, 1500, 14},
    {QStringLiteral("FileSystem"), &lngFileSystem, L, 1500, 15},
    {QStringLiteral("SN"), &lngSerialNumber, L, 1500, 16},
    {QStringLiteral("ComputerName"), &lngComputer, L, 1500, 17},
    {QStringLiteral("Box"), &lngLocation, L, 1600, 5},
    {QStringLiteral("DiskCase"), &lngDiskNo, L, 1500, 3},
    {QStringLiteral("Description"), &lngDescription, L, 1850, 19},
    {QStringLiteral("Capacity"), &lngCapacity, R, 1500, 11},
    {QStringLiteral("FreeSpace"), &lngFreeSpace, R, 1500, 10},
};

const ColumnDef searchColumns[] = {
    {QStringLiteral("Disk"), &lngDisk, L, 2000, 1},
    {QStringLiteral("Name"), &lngItem, L, 2500, 2},
    {QStringLiteral("Path"), &lngPath, L, 2500, 3},
    {QStringLiteral("Size"), &lngSize, R, 1500, 4},
    {QStringLiteral("Type"), &lngType, L, 2500, 5},
    {QStringLiteral("Date"), &lngModified, L, 1850, 6},
    {QStringLiteral("Comment1"), &lngItemComment, L, 1800, 7},
    {QStringLiteral("Number"), &lngDiskID, R, 800, 9},
    {QStringLiteral("Comment2"), &lngDiskComment, L, 1800, 11},
    {QStringLiteral("DiskCase"), &lngDiskNo, L, 1500, 10},
    {QStringLiteral("DiskDescription"), &lngDiskDescription, L, 1850, 12},
    {QStringLiteral("ItemDescription"), &lngItemDescription, L, 1850, 8},
    {QStringLiteral("Category"), &lngCategory, L, 1600, 13},
    {QStringLiteral("Location"), &lngLocation, L, 1600, 14},
    {QStringLiteral("Loan"), &lngLoan, L, 1600, 15},
};

// The scan dialog's list: the disk list's captions and order, its widths fixed, only the two
// space columns with keys and the list's own width.
const ColumnDef similarColumns[] = {
    {QString(), &lngName, L, 2000, 1},
    {QString(), &lngDataSize, R, 1500, 9},
    {QString(), &lngFilesColumn, R, 800, 8},
    {QString(), &lngFoldersColumn, R, 800, 7},
    {QString(), &lngComment, L, 1800, 6},
    {QString(), &lngCategory, L, 1600, 4},
    {QString(), &lngLoan, L, 1600, 20},
    {QString(), &lngDiskID, R, 800, 2},
    {QString(), &lngScanDate, L, 1850, 18},
    {QString(), &lngDriveLetter, L, 1000, 12},
    {QString(), &lngLabel, L, 1500, 13},
    {QString(), &lngDiskType, L, 1500, 14},
    {QString(), &lngFileSystem, L, 1500, 15},
    {QString(), &lngSerialNumber, L, 1500, 16},
    {QString(), &lngComputer, L, 1500, 17},
    {QString(), &lngLocation, L, 1600, 5},
    {QString(), &lngDiskNo, L, 1500, 3},
    {QString(), &lngDescription, L, 1850, 19},
    {QStringLiteral("Capacity"), &lngCapacity, R, 0, 11},
    {QStringLiteral("FreeSpace"), &lngFreeSpace, R, 0, 10},
};

ColumnSet makeSet(ListKind kind, std::span<const ColumnDef> columns, const QString& prefix, qint16 defaultSortKey)
{
    const QString other = prefix.isEmpty() ? QStringLiteral("-") : MainListSorts::otherSection(prefix);
    return ColumnSet{kind, columns, prefix, MainListSorts::sortKeySetting(other, defaultSortKey),
                     MainListSorts::sortOrderSetting(other)};
}

template <size_t N> std::array<qint16, N> defaultPositions(const ColumnDef (&columns)[N])
{
    std::array<qint16, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = columns[i].defaultPosition;
    return out;
}

} // namespace

const std::array<qint16, FileListColumnCount> FileListDefaultPos = defaultPositions(fileColumns);
const std::array<qint16, DiskListColumnCount> DiskListDefaultPos = defaultPositions(diskColumns);
const std::array<qint16, SearchListColumnCount> SearchListDefaultPos = defaultPositions(searchColumns);

int ColumnSet::columnOfKey(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    for (int c = 0; c < count(); ++c)
        if (columns[size_t(c)].key == key)
            return c;
    return -1;
}

QString ColumnSet::columnSection(int column) const
{
    return settingsPrefix + u'\\' + QString::number(column + 1);
}

const ColumnSet& FileListColumns()
{
    static const ColumnSet set{ListKind::FileList, fileColumns, SettingsStore::Section::ColumnHeaders11new,
                               MainListSorts::FileListSortKey, MainListSorts::FileListSortOrder};
    return set;
}

const ColumnSet& DiskListColumns()
{
    static const ColumnSet set{ListKind::DiskList, diskColumns, SettingsStore::Section::ColumnHeaders12,
                               MainListSorts::DiskListSortKey, MainListSorts::DiskListSortOrder};
    return set;
}

const ColumnSet& SearchListColumns()
{
    static const ColumnSet set = makeSet(ListKind::SearchList, searchColumns, SettingsStore::Section::ColumnHeaders81,
                                         qint16(SearchColumn::Name));
    return set;
}

const ColumnSet& SimilarDiskColumns()
{
    static const ColumnSet set = makeSet(ListKind::SimilarDisks, similarColumns, QString(), 0);
    return set;
}

const ColumnSet& columnSet(ListKind kind)
{
    switch (kind) {
    case ListKind::FileList:
        return FileListColumns();
    case ListKind::DiskList:
        return DiskListColumns();
    case ListKind::SearchList:
        return SearchListColumns();
    case ListKind::SimilarDisks:
        break;
    }
    return SimilarDiskColumns();
}

} // namespace Lists
