#pragma once
// Where a search window was opened for (its preset scope), the scope history that the
// catalog keeps in table SearchWhere (the last 15 scopes a window was opened for), the rows
// of the window's two check lists, and the search-text history of the settings.
// User-interface thread, on the program's open catalog.

#include "search/SearchCriteria.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace CatalogSearch {

// The public members an opener sets before it shows the search window.
struct SearchPreset {
    qint32 pIDCD = 0;    // a disk's IDCD, a node's ID; 0: no preset
    QString pPath;       // a disk's Drive_Folder or a folder's stored path; "-" for a node
    qint16 pCatMode = 0; // TreeMode of a node
    bool pInCat = false; // the preset is a category, location or contact node
};

// The most scopes SearchWhere keeps.
constexpr int ScopeHistorySize = 15;

// SavePath: records the opening scope (a new row, or the newer time of the row it has),
// dropping the scope opened longest ago when 15 are kept. Nothing without a scope or in
// read-only mode. Single-row writes, no transaction.
void SavePath(const SearchPreset& preset);

// IniSearchList: the drive-type rows (one per kind of disk in the catalog, all ticked when
// the window has no preset) and the scope rows (the opening scope first and ticked, then the
// saved scopes, newest first; in read-only mode the opening scope is listed from the catalog
// since nothing was saved). A scope whose disk or node no longer exists is left out.
QList<DriveTypeRow> DriveTypeRows(const SearchPreset& preset);
QList<ScopeRow> ScopeRows(const SearchPreset& preset);

// --- the search-text history (settings section SearchName, keys 0 to 14) ---
constexpr int SearchTextHistorySize = 15;

// UpdateCombo: puts text at the top of list; a text found in the list moves up, a new one
// pushes the oldest of 15 out. A blank text changes nothing. Texts compare exactly.
void UpdateCombo(QStringList& list, const QString& text);
// GetMRUFileList: the saved texts, up to the first empty key.
QStringList GetMRUFileList();
// SaveMRUFileList: every text under its position.
void SaveMRUFileList(const QStringList& list);

} // namespace CatalogSearch
