#pragma once
// Creating a catalog, the catalog upgrade (the schema probes, the silent chain that every
// connection runs and the chain that asks first), the fixed messages of database failures on
// the catalog, deleting, clearing and compacting. Runs on the UI thread, on the program's one
// open catalog (CatalogState.h).

#include "base/SettingsStore.h"
#include "platform/Database.h"

#include <QString>
#include <QtGlobal>

#include <span>

namespace CatalogMaintenance {

// The catalog that start-up may create: "catalog.tnwc" in the application's folder inside the
// user's documents folder.
QString DefaultCatalogPath();

// A file beside a catalog, named after it with tag before its real suffix: "films.tnwc" and
// "_Temp" give "films_Temp.tnwc"; "my.films.tnwc" gives "my.films_Temp.tnwc"; a name without
// a suffix gets the tag at its end. The folder stays the catalog's.
QString CatalogSiblingPath(const QString& catalogPath, const QString& tag);

// Whether a failure with error number Number has a message of its own that the user can act
// on (not a catalog, access denied, out of space) rather than an error report.
bool HasFixedMessage(qint32 Number);

// The fixed message of a database failure with error number Number: not a catalog (naming
// the file, by default the catalog in use), access denied, in use by another program, the
// catalog file replaced, or spacePlace (what could not be done) followed by a carriage return
// and the free space of the catalog's drive. Empty for every other number, which goes to the
// error report (a lock the user gave up waiting for goes on silently).
QString DatabaseErrorMessage(qint32 Number, const QString& spacePlace);
QString DatabaseErrorMessage(qint32 Number, const QString& spacePlace, const QString& file);
// lngNotADatabaseFile followed by the file it is about, on a line of its own.
QString NotACatalogMessage(const QString& path);

// What the program's catalog asks when another program keeps it locked: lngCatalogInUse with
// Retry (the default) and Cancel; true for Retry.
bool AskRetryLockedCatalog(const QString& path);
// What the program does when a read or write finds its catalog damaged: lngNotADatabaseFile
// naming the file, and, once the operation under way has ended, the catalog at path is given up (the
// no-catalog state); the file is left as it is.
void TellDamagedCatalog(const QString& path);
// What the program does when a write finds that the file at its catalog's path is no longer
// the one it opened (another program, or another instance compacting, clearing or moving the
// catalog, replaced, moved or deleted it): lngCatalogFileReplaced, nothing is written, and the
// catalog is given up as above.
void TellReplacedCatalog(const QString& path);
// What the program does when a constraint or a trigger of its catalog (one that another tool
// may have written) refuses a change: lngCatalogRefusedChange with SQLite's words on the next
// line (RefusedChangeMessage). The statement changed nothing, and the operation under way ends
// and is undone as after any failure, without an error report; the catalog stays open.
void TellRefusedChange(const QString& sqliteMessage);
QString RefusedChangeMessage(const QString& sqliteMessage);
// The four, as every opening of the program's catalog gives them to its connection: a read
// or write waits for another program's lock while the user says so, and ends with
// DbError::LockGivenUp, DbError::DamageTold, DbError::MovedTold or DbError::RefusalTold
// without a further message.
TroubleHandlers CatalogTroubleHandlers();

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
// the same clean-up. The catalog is made under a name of its own beside sBaseName ("_New",
// "_New(1)", ...) and moved into place only when it is complete, so no half-made catalog is
// ever found at sBaseName. That work file is recorded before it is made: what a killed
// creation left goes at the next start or creation; a file there that the program did not
// make stays.
qint16 CreateDB(const QString& sBaseName, bool FromStart, bool Replacing = false);

// --- the catalog upgrade ---
// A catalog of an earlier version lacks tables, fields or stored queries of the current
// format. Each upgrade step first probes a marker (something the step itself creates) and does
// nothing when it is there, so every step can run at every connection and changes a catalog
// at most once. A step makes its changes in one transaction on the catalog's workspace, so
// they are all there or none. A database error that has a fixed message (not a catalog,
// access denied, not enough space) is shown by the step, after its rollback, and ends it with
// its handled result; any other error is passed on.

// The schema probes: whether the open catalog has a table strName, a field strFieldName of the
// table strTableName (false also when the table is missing), a stored query strQueryName.
// Names are compared exactly, letter case included.
bool CheckTable(const QString& strName);
bool CheckTableField(const QString& strTableName, const QString& strFieldName);
bool CheckQueryExist(const QString& strQueryName);

// The silent chain, which every connection runs without asking (SilentStepsBeforeArchives,
// SilentStepsAfterArchives). The steps that return a number give 1 when they changed the
// catalog, 0 when their marker was there or they showed a database error.
// Categories (marker): the category tree and the contact tree with their first nodes, the
// loan history, and the disks' category and loan fields; every disk goes to "Others" and is
// not lent.
qint32 CreateCategoryRoot();
// CDs.IsFolder (marker): the folder flag of the disks, and FolderName takes the empty text;
// a disk that is a whole volume gets its label as its name ("Disk " and its drive when the
// label is empty).
qint32 AddTableField();
// Categories.Comment (marker): node comments and the contact card.
qint32 AddTableField4();
// AccessMode (marker): the access row, without passwords, full access by default.
qint32 AddTableField5();
// NewDisk (marker): the stored queries NewDisk and OldDisk and the work table ElementUpdate
// of a rescan. Only NewDisk is probed: a catalog with OldDisk or ElementUpdate but no NewDisk
// is refused with an error that ends the chain.
qint32 AddQuery();
// Elements.Duration (marker): descriptions, the audio flag, capacity and free space, the
// entries' duration and rename fields, the rescan table's name fields and a search scope's
// mode. True when the marker was there or the fields were added; False after a database error
// it showed.
bool AddTableField6();
// Boxes (marker): the location tree with its first nodes, the readable paths (Catpath) of the
// three trees, and the disks' location and case; every disk goes to the location "Others".
qint32 CreateBoxes();
// The two repairs have no marker and no transaction: each counts the disks that need it, at
// every connection, changes only those with one statement, and passes every error on.
// A disk without a name gets the empty text.
void FixNullFolderName();
// A disk without a location goes to "Others", and then every Catpath of the three trees is
// written again.
void FixNullIDX();
// The defaults as they are now (marker: the stored definition of every field that has a
// default is its current one). Earlier catalogs filled CDs.DateScan by calling Now(), which
// only this program registers, so no other SQLite tool could add a disk; the field is given
// its current definition, the disks and everything else kept.
qint32 UseBuiltInDefaults();

// Whether the open catalog lacks anything that the silent chain adds (its repairs aside).
bool SilentUpgradeNeeded();

// Raises NotACatalog when the open catalog is not whole in the format of any version: a table
// or field that every version has is missing, or a silent step's additions are there only in
// part (a table dropped, a field dropped, a stored query dropped). A catalog of an earlier
// version lacks all that a step adds, and passes.
void CheckCatalogFormat();

// One step of the silent upgrade chain: it first tests whether its change is already in the
// open catalog and does nothing then. A step shows the fixed message of a database failure
// itself and returns; any other error it passes on, which ends the chain.
using SilentStep = void (*)();
// The steps that every connection runs, in their order, before and after it reads whether the
// catalog keeps archive folders (ArchivesSupported).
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
// Any other error it passes on. The first step that has work asks lngConfirmUpdateFormat.
using AskingStep = bool (*)();
// Elements.TrackN (marker): the track number of the audio entries, from the two characters
// after "Track" in their name (RealName, else ElementName); a name whose characters there are
// no number fails the step.
bool AddTableFieldTrack();
// Elements.IsFolder (marker): the folder flag and the extension of every entry.
bool AddTableField2();
// Paths.IsArchive (marker): the archive fields, the disk number (each disk's IDCD), the index
// of the folders by disk, and folder paths without a length limit. Afterwards the catalog
// counts as keeping archives (ArchivesSupported) and the main window's disk list is filled
// again.
bool AddTableField3();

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
// with the disk's name below it (Yes and No, No the default); then it deletes the disk in one transaction, and only
// after the commit removes the disk from the window: the row goes, the selection is cleared and the tree counts are
// recomputed. The contents pane is emptied when the disk is the remembered one or fromTab is True (the Disks menu and
// the focused control's delete command). A failure rolls the transaction back, leaves the window as it was and is
// passed on.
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
// that is free. The "_Temp" file is recorded before it is made: one left by an interrupted
// compaction goes (also at the next start); one that the program did not make stays, and the
// copy is then written under a work file name of its own (".<catalog's name>.XXXXXX").
// True when the compacted file has replaced the catalog. False after a failure that was told
// with a message: not a catalog, access denied, not enough space (with the free space of the
// catalog's drive), or no compacted copy found. Any other error is passed on.
bool CompactDB(const QString& CompactingDBPathAndName, bool BackupBeforeCompactDB, bool EraseOld);

// --- work files of interrupted work ---

// The target and the old path of a move of the catalog while it is under way (set before the
// file moves, removed when the move has ended), so that the next opening finds what a move
// that was killed left behind.
inline const SettingsStore::Setting<QString> MoveTargetSetting{SettingsStore::Section::Catalog,
                                                               QStringLiteral("MoveTarget"), QString()};
inline const SettingsStore::Setting<QString> MoveSourceSetting{SettingsStore::Section::Catalog,
                                                               QStringLiteral("MoveSource"), QString()};
// Which file the copy of a move onto another file system is (FileMove::identity), and the
// state of the file it was copied from (FileMove::state), both set just before the copy takes
// the target's name.
inline const SettingsStore::Setting<QString> MoveCopySetting{SettingsStore::Section::Catalog,
                                                             QStringLiteral("MoveCopy"), QString()};
inline const SettingsStore::Setting<QString> MoveCopiedFileSetting{SettingsStore::Section::Catalog,
                                                                   QStringLiteral("MoveCopiedFile"), QString()};
// The mark (FileMove::markText) that the move gives the file it moves, before it has a second
// name, and the copy it makes for another file system, before it takes the target's name; it
// goes from them before the record goes.
inline const SettingsStore::Setting<QString> MoveMarkSetting{SettingsStore::Section::Catalog,
                                                             QStringLiteral("MoveMark"), QString()};

// What an opening of a catalog does first. The work files that interrupted work left beside
// the catalog, and beside the target of a move that did not end (MoveTargetSetting), go as
// far as their records prove them the program's (WorkFiles::removeLeftoversIn). A name at the
// move's target counts as the move's only while it carries the record's mark (MoveMarkSetting):
// a record without one (an earlier version's, or one that came with the settings from another
// machine) or a target without it (a hard link, a copy or any file of the user's) proves
// nothing, and both names stay. A move killed while the file had both its names loses the one
// that is not being opened: the old one when the recent list had taken the new path, else the
// new one. A move onto another file system killed once its copy was in place ends with one
// catalog too, the one being opened, when the copy is still the very file the move placed, the
// old file is still the very file it copied (and, to go, carries the mark), and both hold the
// same bytes: the move is completed when the copy is opened, and undone when the old path is.
// Otherwise both stay and the user is told once where the other copy lies. Then the marks go,
// and the record; it waits while another catalog is opened. Raises nothing.
void RemoveLeftoversOfInterruptedWork(const QString& catalogPath);

} // namespace CatalogMaintenance
