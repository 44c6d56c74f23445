#pragma once
// The saved sort of the main window's disk list and file list, which start-up restores: the
// column number (SortKey) and the order (SortOrder: 0 ascending, any other number descending)
// in the "Other" section of each list's saved column layout. The lists' column sets
// (lists/ListColumns.h) keep them, and the search list keeps its own the same way.

#include "base/SettingsStore.h"

#include <QString>
#include <QtGlobal>

namespace MainListSorts {

// The columns of the two lists.
constexpr qint16 DiskListColumns = 20;
constexpr qint16 FileListColumns = 7;

// The sort column when none is saved: the disk list by name, the file list by track number.
constexpr qint16 DiskListDefaultSort = 0;
constexpr qint16 FileListDefaultSort = 6;

// The section of a saved column layout that holds its sort: "ColumnHeaders12\Other" for the
// layout "ColumnHeaders12".
inline QString otherSection(const QString& layout)
{
    return layout + QStringLiteral("\\Other");
}
// The two settings of a sort, in that section.
inline SettingsStore::Setting<qint16> sortKeySetting(const QString& section, qint16 defaultColumn)
{
    return {section, QStringLiteral("SortKey"), defaultColumn};
}
inline SettingsStore::Setting<bool> sortOrderSetting(const QString& section)
{
    return {section, QStringLiteral("SortOrder"), false};
}

inline const QString DiskListSortSection = otherSection(SettingsStore::Section::ColumnHeaders12);
inline const QString FileListSortSection = otherSection(SettingsStore::Section::ColumnHeaders11new);
inline const SettingsStore::Setting<qint16> DiskListSortKey = sortKeySetting(DiskListSortSection, DiskListDefaultSort);
inline const SettingsStore::Setting<bool> DiskListSortOrder = sortOrderSetting(DiskListSortSection);
inline const SettingsStore::Setting<qint16> FileListSortKey = sortKeySetting(FileListSortSection, FileListDefaultSort);
inline const SettingsStore::Setting<bool> FileListSortOrder = sortOrderSetting(FileListSortSection);

} // namespace MainListSorts
