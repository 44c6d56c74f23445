#pragma once
// The list procedures of module Lists: the main window's disk list (filling it for a tree node
// and a drive type, group rows, the category mode, one disk put into it), the rows of the
// scan dialog's list of similar disks, and icons and type names of catalogued entries. The
// tree procedures of the module (Catpath upkeep, moving subtrees) live in trees/NodePaths.h.
//
// The procedures reach the main window's lists and tree through ListPanes, the window itself
// through MainFormDisks and its commands through MainFormFrame; without a main window (or one
// without lists) they do nothing.
// Every query binds its values. Everything runs on the user-interface thread, on the
// program's open catalog.

#include "catalog/ElementPaths.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

class MainFormDisks;
class Snapshot;
class QObject;

namespace Lists {

class DiskListModel;
class FileListModel;
class FileListWindow;

// Advanced category mode: the node selected in the main window's tree lists the disks of its
// whole subtree, and the icons of its subtree are marked. In normal mode (False) it lists the
// disks filed directly under it, after one group row per child node. Written by the switch
// between the two modes; False until a catalog is opened.
inline bool SubtreeMode = false;

// --- the disk list ---
// The tree whose nodes list their disks is ViewState::CurrentTreeMode ("Categories",
// "Boxes", anything else the contacts); its node is the main window's selected tree node.
// At the root ("ID0") every disk of the drive type is listed (for contacts every such disk
// on loan); a disk is listed only while its category and its location exist.

// Replaces the whole disk list: in normal mode the group rows of the selected node's
// children (FillDriveListCat), then one row per disk of the drive type DType ("ALL" or a
// DriveTypeCode, FOLDER for scanned folders) filed under the node CType (a NodeKey, "ID0" for
// the root): directly under it in normal mode, anywhere in its subtree in advanced mode.
// One query; no row is left selected; the loan commands follow (MenuNoBorrow). The list is
// not sorted: the caller sorts it again.
void FillDriveList(const QString& DType, const QString& CType);
// In normal mode, for a selected node other than the root: empties the disk list and adds
// one group row per child node of the selected node (its name, its comment's first line).
void FillDriveListCat();
// In normal mode, for a selected node other than the root: appends the group row of the
// child node pKey, named by its tree text pName without the count (the text up to its last
// blank, "Games (0)" gives "Games"). A group row of that node already in the list raises the
// list's KeyNotUnique. A first row is left unselected.
void AddCatRecord(const QString& pKey, const QString& pName);
// Appends a group row for every child of the selected node that has none yet. Nothing here
// fails: a child that cannot be added is left out.
void AddChildCatRecords();
// Sets the category mode: normal (group rows, the node's own disks) or advanced (the whole
// subtree). Checks the mode's command, stores the preference CategoryNormalMode, and unless
// the root is selected marks or unmarks the selected subtree's pictures and refills the
// disk list (CheckTab, forced).
void SwitchCategoryMode(bool NormalMode);
// The query of disk rows as the list shows them, for a WHERE clause of the caller's: every
// column of CDs, the derived kind DType and the Catpaths Cat, Bor and Box (empty for a disk
// without that row).
QString DiskRowQuery();

// After the node pKey got a new name or place: the classification column of the tree shown
// (Category, Location or Loan) of every listed disk of that node (normal mode) or of its
// subtree (advanced mode) shows the stored Catpath again. pCatName is not needed. Disks of
// the node that the list does not show are left out.
void UpdateCatInList(const QString& pKey, const QString& pCatName);
// After the node pKey moved to another parent: the classification column of the tree shown of
// every listed disk filed anywhere in its subtree shows the stored Catpath again, whatever node
// is listed and whatever the mode (the root lists every disk; a listed node below pKey got a
// new path as well).
void UpdateMovedSubtreeInList(const QString& pKey);

// Adds the row of the disk on which rstWork stands (every column of CDs, and the Catpaths
// Cat, Box and Bor) to a disk list: the main window's list or the scan dialog's list of
// similar disks. A key the list holds already raises its KeyNotUnique and adds nothing.
void AddDriveRecord(DiskListModel& list, const Snapshot& rstWork);
void AddDriveRecordScanForm(DiskListModel& list, const Snapshot& rstWork);

// After a scan, a rescan or a disk entered by hand (the disk IDCD, the scan's last one): unless
// IsUpdate, files the disk under the category NewDiskCat and, when given, the contact
// NewDiskBor and the location NewDiskBox (one write). Then the main window shows it: in
// place when the list shown holds it (categories tree, its drive type or "ALL", the root or
// its category; for a rescan the old row OldKey goes), otherwise by moving the view to the
// categories tree, the disk's drive type and its category and refilling. The first disk of a
// drive type makes that type's button visible. The row is scrolled into view and, with
// SelectDisk, selected and its folders shown. For a rescan NewDiskCat receives the disk's
// category key. A disk no longer catalogued leaves the view as it was.
void AddDriveList(qint32 IDCD, QString& NewDiskCat, const QString& NewDiskBor, const QString& NewDiskBox,
                  bool SelectDisk, bool IsUpdate, const QString& OldKey);
// Adds the row of disk IDCD, which the list does not hold, after its filing changed so that
// it belongs to the list shown; a disk no longer catalogued adds nothing. Without a folder
// shown in the contents pane no row is left selected; the loan commands follow.
void AddDriveListPassive(qint32 IDCD);

// A row of the disk list is dragged onto the main window's tree (TreeDrag takes the drop): a
// drag starts, carrying the list's selected row; the tree accepts drops unless the catalog is
// read-only.
void startDiskDrag();
// The drag from the disk list ended: the row selected when the button went down is selected
// again when it is still listed; otherwise no row stays selected.
void diskDragEnded();
// After a right-click menu or a drag borrowed the disk list's selection: the row remembered at
// the press (RememberedKey) is selected again and forgotten, or, with none remembered, no row
// stays selected; the loan commands follow the selection (MenuNoBorrow).
void RestoreSelectionBeforePress(MainFormDisks& window);

// --- the file list ---

// Lists the entries of the folder IDPATH in the file list of frm (one query; the list is
// replaced only once the query is open) and writes its object count and total size into
// the status bar. The rows are not sorted: the caller sorts them again.
void FillList(qint32 IDPATH, FileListWindow& frm);
// The object count of a status bar: "1 object", "0 objects", "12 objects".
QString LanguageConvertedObjects(double cnt);
// Writes the status bar of frm for a list of count rows of total bytes, in the words the
// list's fill uses: "0 objects" and "Total size: 0 bytes" for an emptied list.
void ShowListTotals(FileListWindow& frm, double count, double total);
// Opens the disk browser frm at the entry IDItem: its folder tree expanded down to the
// entry's folder, that folder listed and the entry's row selected; with BrowseFolder (the
// entry is a folder) the folder itself is expanded, selected and listed, with no row
// selected. An entry that is not catalogued raises the no-current-record error (3021).
void BrowseCatalog(FileListWindow& frm, qint32 IDItem, bool BrowseFolder);

// --- sorting ---
// Every sort follows one contract: a column other than the list's sort column sorts
// ascending, the sort column again sorts in the other order. To sort a refilled list as
// before, a caller sets the sort column and the opposite of the order and sorts once by that
// column (the models' resort). The engines never fail: an error inside is dropped and the
// list keeps whatever order it reached.

// The file list of frm (the main window's contents pane or the disk browser).
void SortFileList(qint32 Sort, FileListWindow& frm);
// The report wizard's copy of a file list.
void SortReportFileList(FileListModel& lvReport, qint32 Sort);
// The main window's disk list; with EnsVis its selected row is scrolled into view.
void SortDiskList(qint32 Sort, bool EnsVis);
// The report wizard's copy of the disk list.
void SortReportDiskList(DiskListModel& lvReport, qint32 Sort, bool EnsVis);

// The sort switches: the main window's sort commands of the list get their check marks (only
// the command of the sort column is checked), then the list is sorted. The disk browser's
// file list changes no check mark of the main window.
void SwitchSort(qint32 Sort, FileListWindow& frm);
void SwitchSortDisk(qint32 Sort, bool EnsVis);
// The view of the main window's file list (0 large icons, 1 small icons, 2 list, 3 details),
// with the check marks of the view commands; not kept across runs.
void SwitchView(qint32 dwNewView);

// The file list's sort commands, shared by the main window and the disk browser.
void sortFilesByName(FileListWindow& frm);
void sortFilesBySize(FileListWindow& frm);
void sortFilesByType(FileListWindow& frm);
void sortFilesByDate(FileListWindow& frm);
void sortFilesByComment(FileListWindow& frm);
void sortFilesByDescription(FileListWindow& frm);
void sortFilesByTrackNumber(FileListWindow& frm);

// --- the file list's and the folder tree's commands ---
// Shared by the main window's contents pane and the disk browser (frm). The paths handed to
// the desktop are the real paths of the entries, found through the catalog; an entry inside
// a scanned archive has none, and its commands do nothing. The desktop's checks of drive,
// medium and path are Common's (ExecuteFile and its siblings).

// The pending request of the folder tree's Properties command, carried out by the tree's
// mouse-up handler once its menu has closed: 0 none, 1 the properties window.
inline qint32 PropertiesRequest = 0;

// Opens the selected row's entry with its program; a program or a script is opened only
// after the user agreed, with its real path shown.
void openEntry(FileListWindow& frm);
// Opens a catalogued entry with its program once its volume has been found (checks and
// messages of DriveInfo::FileManager); a program or a script only after the user agreed.
void ExecuteEntry(const QObject* frm, const ElementPaths::ElementPath& entry);
// Opens the file manager on the selected row's folder.
void showEntryInFileManager(FileListWindow& frm);
void showEntryProperties(FileListWindow& frm);
// The properties window for the selected rows, their element IDs in display order.
void ListView1Properties(FileListWindow& frm);
void selectAllEntries(FileListWindow& frm);
void invertEntrySelection(FileListWindow& frm);
// Opens the archive of the selected folder-tree node with its program; a folder does nothing.
void openFolder(FileListWindow& frm);
// Opens the file manager on the selected node: the disk's root for the tree's root, the
// folder itself for a folder, the archive's folder for an archive.
void showFolderInFileManager(FileListWindow& frm);
// Records PropertiesRequest 1.
void showFolderProperties();
// Start editing the name of the selected row, or of the selected folder node, unless the
// catalog is read-only.
void RenameItemInLV(FileListWindow& frm);
void RenameItemInTV(FileListWindow& frm);
// The number of selected rows of a file list.
qint32 ListView_GetSelectedCount(const FileListModel& hwndLV);
// Whether the main window's file list holds a row with exactly that key; never fails.
bool IsKeyInFileList(const QString& key);

// --- the lists' look ---

// The background of the sort column's cells, from the window's background colour: black
// gives the grey (128, 128, 128); a colour whose three channels are all above 240 is darkened
// by 8 in each; otherwise each channel c becomes 255 above 231, else c + c / 10 (truncated).
QColor TintColor(const QColor& color);

// --- icons and type names of entries (FileIconCache) ---

// The type name of an entry and, unless IndImage is negative on entry, the index of its
// picture in FileIconCache. A folder (IsFolder > 0) is lngFileFolder with the folder picture
// (index 1), its name unused. Anything else is typed by the extension of ElementName, the
// part after its last point ("" when it has none): FileIconCache::typeName of it, and the
// picture of the key "." followed by that extension with its point. Callers pass "w.cda"
// for an audio track, so that every track has the picture and type of ".cda".
void GetFileIconType(const QString& ElementName, qint32 IsFolder, qint32& IndImage, QString& sTypeName);
// The index of the picture of the key "." followed by FName, added when it is new; FName
// becomes the key.
qint32 AddGetIconToImageList(QString& FName);
// The desktop's type name of the files named like sFile (by its extension only); the empty
// text when the desktop knows none.
QString GetFileTypeName(const QString& sFile);

} // namespace Lists
