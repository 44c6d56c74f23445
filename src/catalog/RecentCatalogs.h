#pragma once
// The recent-catalog list of the main window's File menu: at most twenty catalog paths, the
// most recent first, kept in section Recent (keys "1" to "20" without a gap) and shown as
// the captions of the recent-catalog commands 1 to 20. UI thread only.

#include "base/SettingsStore.h"

#include <QStringList>

namespace RecentCatalogs {

constexpr int MaxEntries = 20;

// The list, position 1 (index 0) the most recent; no two entries are the same text (case
// matters).
inline QStringList MRUList;

// Key "1": the most recently used catalog, which start-up opens when the command line names
// none.
inline const SettingsStore::Setting<QString> MostRecentCatalog{SettingsStore::Section::Recent, QStringLiteral("1"),
                                                               QString()};

// The list as stored: keys "1", "2", ... up to the first missing or empty one.
void LoadMRUList();
// Recent-catalog command n shows entry n: visible, with the caption "&", n, a blank and the
// path. Commands beyond the list are hidden with the caption "-".
void ShowMRUList();
// Puts file_name at position 1 (with ReplaceFirst in the place of the present entry 1),
// removes its older copy and the entry beyond the twentieth, then shows and saves the list.
void AddToMRUList(const QString& file_name, bool ReplaceFirst);
// Stores the list under keys "1" to its length and deletes the keys above it.
void SaveMRUList();
// Empties the list: its keys are deleted, and its commands get the caption "-" and are
// hidden.
void ClearMRUList();

} // namespace RecentCatalogs
