#pragma once
// The column sets of the program's lists: the main window's file list (7 columns) and disk
// list (20), the search window's result list (15) and the scan dialog's list of similar
// disks (the disk list's 20 columns with fixed widths). A column is named by its column
// number, the 0-based creation order, which never changes: the fillers write their cells by
// it, the sort engines and the sort commands name columns by it, and the saved layout counts
// its sections from it plus one. Where a column stands on the screen (its display position)
// is independent of it.

#include "base/SettingsStore.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <span>

namespace Lists {

enum class FileColumn : int { Name, Size, Type, Date, Comment, Description, Track };
enum class DiskColumn : int {
    Disk,
    TotalSize,
    Files,
    Folders,
    Comment,
    Category,
    Borrow,
    Number,
    DateScan,
    Letter,
    Label,
    DriveType,
    FileSystem,
    SN,
    ComputerName,
    Box,
    DiskCase,
    Description,
    Capacity,
    FreeSpace
};
enum class SearchColumn : int {
    Disk,
    Name,
    Path,
    Size,
    Type,
    Date,
    Comment1,
    Number,
    Comment2,
    DiskCase,
    DiskDescription,
    ItemDescription,
    Category,
    Location,
    Loan
};

constexpr int FileListColumnCount = 7;
constexpr int DiskListColumnCount = 20;
constexpr int SearchListColumnCount = 15;

enum class ListKind { FileList, DiskList, SearchList, SimilarDisks };

// One column of a set.
struct ColumnDef {
    QString key;            // unique within the list; empty for a column without a key
    const QString* caption; // the interface text, read when the column is created
    bool rightAligned;      // numbers and sizes; the first column is always left-aligned
    int defaultWidth;       // twips (1/1440 inch); 0: the list's own default width
    qint16 defaultPosition; // 1-based display position
};

// A list's column set, with the settings of its saved layout.
struct ColumnSet {
    ListKind kind;
    std::span<const ColumnDef> columns;
    // "ColumnHeaders12": the sections "ColumnHeaders12\1" ... and "ColumnHeaders12\Other";
    // empty for a list that keeps no layout.
    QString settingsPrefix;
    // The saved sort: the column number and the order (0 ascending, any other number
    // descending). Meaningless for a list that keeps no layout.
    SettingsStore::Setting<qint16> sortKey;
    SettingsStore::Setting<bool> sortOrder;

    int count() const { return int(columns.size()); }
    const ColumnDef& operator[](int column) const { return columns[size_t(column)]; }
    QString caption(int column) const { return *columns[size_t(column)].caption; }
    // The column number with that key (compared exactly); -1 when none has it.
    int columnOfKey(const QString& key) const;
    // The section of column number c: the prefix, "\" and c + 1.
    QString columnSection(int column) const;
    bool keepsLayout() const { return !settingsPrefix.isEmpty(); }
};

const ColumnSet& FileListColumns();
const ColumnSet& DiskListColumns();
const ColumnSet& SearchListColumns();
const ColumnSet& SimilarDiskColumns();
const ColumnSet& columnSet(ListKind kind);

// The default display positions of the columns, indexed by column number (the column set's
// defaultPosition, as fixed tables that hold from the start of the program).
extern const std::array<qint16, FileListColumnCount> FileListDefaultPos;
extern const std::array<qint16, DiskListColumnCount> DiskListDefaultPos;
extern const std::array<qint16, SearchListColumnCount> SearchListDefaultPos;

} // namespace Lists
