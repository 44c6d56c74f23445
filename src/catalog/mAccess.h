#pragma once
// Creating a catalog, the schema probes and the silent upgrade chain that every connection
// runs, the fixed messages of database failures on the catalog, and deleting disks. Runs on
// the UI thread, on the program's one open catalog (CatalogState.h).

#include <QString>
#include <QtGlobal>

#include <span>

namespace mAccess {

// The catalog that start-up may create: "catalog.tnwc" in the application's folder inside the
// user's documents folder.
QString DefaultCatalogPath();

// A file beside a catalog, named after it with tag before its real suffix: "films.tnwc" and
// "_Temp" give "films_Temp.tnwc"; "my.films.tnwc" gives "my.films_Temp.tnwc"; a name without
// a suffix gets the tag at its end. The folder stays the catalog's.
QString CatalogSiblingPath(const QString& catalogPath, const QString& tag);

// The fixed message of a database failure with error number Number: not a catalog, access
// denied, or spacePlace (what could not be done) followed by a carriage return and the free
// space of the catalog's drive. Empty for every other number, which goes to the error report.
QString DatabaseErrorMessage(qint32 Number, const QString& spacePlace);

// Creates a new, empty catalog at sBaseName with the whole schema and the rows of a new
// catalog (the roots of the three trees and their first nodes, and the access row with no
// password and full access by default), in one transaction, and leaves it open as the
// program's catalog.
//   1: created and open (FileReadOnly False).
//   0: a file already exists at sBaseName; nothing was done and the file is left as it is.
//  -1: no catalog: the folder does not exist, or FromStart (a call of start-up) and sBaseName
//      is not DefaultCatalogPath() (compared exactly), or the creation failed; nothing is
//      left at sBaseName and no catalog is open.
// Replacing (a new catalog in the place of a file the user agreed to give up): a file at
// sBaseName does not count; it is replaced by the new catalog, and only once that is complete,
// so a failed creation keeps it.
// A failure that has a fixed message (not a catalog, access denied, not enough space) shows
// it, except when start-up creates the default catalog; any other failure is passed on after
// the same clean-up. The catalog is made under a name of its own beside sBaseName and moved
// into place only when it is complete, so no half-made catalog is ever found at sBaseName.
qint16 CreateDB(const QString& sBaseName, bool FromStart, bool Replacing = false);

// Whether the open catalog's table strTableName has a field named exactly strFieldName
// (false when the table or the field is missing).
bool CheckTableField(const QString& strTableName, const QString& strFieldName);

// One step of the silent upgrade chain: it first tests whether its change is already in the
// open catalog and does nothing then. A step shows the fixed message of a database failure
// itself and returns; any other error it passes on, which ends the chain.
using SilentStep = void (*)();
// The steps that every connection runs, in their order, before and after it reads whether the
// catalog keeps archive folders (ArchivesSupported). The catalog upgrade adds its steps here.
std::span<const SilentStep> SilentStepsBeforeArchives();
std::span<const SilentStep> SilentStepsAfterArchives();

// The upgrades that change a catalog only after the user agreed: the question comes at most
// once per run of the chain (UpgradeConfirmed), and a step that committed its change sets
// UpgradeDone. Both are False whenever no chain runs.
inline bool UpgradeConfirmed = false;
inline bool UpgradeDone = false;
// One asking step: True when its change is in the catalog (it was there already, or the user
// agreed and it was made); False when the user refused, when the catalog is read-only (the
// step explained that with lngOpenedReadOnly) or when the step failed with its own message.
// Any other error it passes on.
using AskingStep = bool (*)();
std::span<const AskingStep> AskingSteps();
// Tests: the steps AddTableCombo runs instead of the catalog upgrade's; an empty span
// restores them.
void setAskingSteps(std::span<const AskingStep> steps);

// Runs the asking steps in their order, with the busy pointer, after a catalog was opened
// and shown (start-up, Open, a recent catalog). False as soon as a step returns False: the
// caller then gives the catalog up. Otherwise tells that the format was updated when a step
// changed it, warns when the file itself could only be opened read-only while full access
// was wanted, applies the read-only restrictions to the main window and returns True.
bool AddTableCombo();

// --- deleting disks ---
// A disk goes with its elements, its folders, its saved search scopes and its loan history.
// The delete commands of the main window, clearing the catalog and deleting a category or
// location node all remove disks through DeleteCD, inside the caller's transaction.

// The modes of DeleteCD. DiskMode (True): the disk IDCD, or every disk when IDCD is AllDisks.
// CategoryTree and LocationTree: every disk filed under the node IDCD of that tree or under a
// node below it. ContactTree names the third tree for SearchWhereCat.
constexpr qint16 DiskMode = -1;
constexpr qint32 AllDisks = -1;
constexpr qint16 CategoryTree = 0;
constexpr qint16 LocationTree = 1;
constexpr qint16 ContactTree = 2;

// The command that deletes the disk selected in the main window's disk list. Nothing happens
// without a selected row. While DeleteDiskWarningPref is on it first asks lngConfirmDeleteDisk
// (Yes and No, No the default); then it deletes the disk in one transaction, and only after the
// commit removes the disk from the window: the row goes, the selection is cleared and the tree
// counts are recomputed. The contents pane is emptied when the disk is the remembered one or
// fromTab is True (the Disks menu and the focused control's delete command). A failure rolls
// the transaction back, leaves the window as it was and is passed on.
void PreDeleteCD(bool fromTab);

// Deletes disks with everything that hangs on them (elements, folders, disk scopes of the
// search history, loan history), in the caller's transaction, which rolls back on error:
//   DiskMode with AllDisks: every disk, and every saved search scope (node scopes too);
//   DiskMode with n: the disk n;
//   CategoryTree or LocationTree with n: the disks whose category or location is node n or a
//   node below it.
// The trees themselves are never touched. Any other mode is an invalid argument (5).
void DeleteCD(qint32 IDCD, qint16 mode);

// Deletes the saved search scopes of the nodes of the subtree of node IDCD in the tree mode
// (CategoryTree, LocationTree or ContactTree), in the caller's transaction. Scopes of the other
// trees and disk scopes stay, also when their IDCD equals a deleted node's ID.
void SearchWhereCat(qint32 IDCD, qint16 mode);

// --- clearing and compacting ---

// The command that clears the catalog, from the File menu and the options dialog; expects an
// open catalog that is not read-only. It asks lngConfirmClearCatalog (Yes and No, No the
// default) and on Yes deletes every disk (ClearDB), empties the main window's disk list and
// disk contents (the trees keep their nodes), tells that the catalog was cleared, closes,
// compacts and reopens it, and recomputes the tree counts. A failed deletion changes nothing
// and is passed on. When the catalog cannot be reopened the main window is unloaded, which
// ends the program; an unexpected error after the catalog was closed leaves the program
// without a catalog (never with a closed one that looks open) and is passed on.
void ClearAndCompactDB();

// Deletes every disk with everything that hangs on it, and every saved search scope, in one
// transaction. True once committed; a failure rolls back and is passed on.
bool ClearDB();

// Compacts the closed catalog file at CompactingDBPathAndName: a compacted copy is written
// under the "_Temp" name beside it and then takes the catalog's place in one step, so a
// failure at any point leaves the old catalog (or the compacted one) at the path. With
// BackupBeforeCompactDB the file is first copied to its "_Backup" name: with EraseOld over
// an older backup there, otherwise to the first of "_Backup", "_Backup(1)", "_Backup(2)", ...
// that is free. A "_Temp" file left by an interrupted compaction is replaced.
// True when the compacted file has replaced the catalog. False after a failure that was told
// with a message: not a catalog, access denied, not enough space (with the free space of the
// catalog's drive), or no compacted copy found. Any other error is passed on.
bool CompactDB(const QString& CompactingDBPathAndName, bool BackupBeforeCompactDB, bool EraseOld);

} // namespace mAccess
