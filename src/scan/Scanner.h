#pragma once
// The scanning engine: one drive or folder becomes one new disk of the catalog, a CDs row
// with a Paths row per folder and an Elements row per file and folder. The walker gathers
// every folder and entry into the buffers below, and Scan writes the disk row, the folder
// rows and the element rows in one transaction. The writing overlaps the walk: every few
// thousand entries the walk hands what it gathered to a writer thread, which adds the rows
// in buffer order inside the scan's transaction (begun then, or after the walk for a small
// disk); after the walk the disk row is added and the progress bar follows the writer to the
// end. A cancel or a failure rolls everything back.
//
// The walk and everything that shows runs on the user-interface thread. The walk and the
// write let pending events run now and then (never more often than every few milliseconds),
// so the scan dialog stays live and its Cancel button can set ScanCancel, which both phases
// poll.
//
// (The existence tests of this module, and whether a disk holds anything, are in
// core/FileChecks.h.)

#include "lists/SimilarDiskList.h"
#include "scan/ScanHost.h"
#include "scan/ScanRecords.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <vector>

namespace Scanner {

// --- the state of the scan that runs ---

// The folders and the entries found by the current walk, in ID order.
inline std::vector<ScanPathRecord> ScanPathBuffer;
inline ScanElementStore ScanElementBuffer;

// The last IDs used. IDCDCounter also tells the dialogs and lists which disk was added last
// (0: none); after a scan it holds the new disk's IDCD.
inline qint32 IDCDCounter = 0;
inline qint32 IDPATHCounter = 0;
inline qint32 ElementIDCounter = 0;

// Files recorded since the last progress text.
inline qint16 ScanStatusTick = 0;
// The cancel request of a running scan: set by the scan dialog's Cancel button (and the
// audio lookup), cleared by Scan when it acts on it.
inline bool ScanCancel = false;
// The folders of the last walk that could not be read, or not completely (no permission,
// removed meanwhile, too many open folders): recorded with what could be read, and counted
// here so that the summary can say so.
inline qint32 ScanUnreadableFolders = 0;

// An audio CD: its description, as the track lister leaves it for the disk row, and whether
// the lister found audio tracks at the scanned root (whether their titles came from CDDB is
// Cddb::CDDBOk).
inline QString CDDBDiscDescription;
inline bool AudioCDFound = false;

// --- buffers and ID counters ---

// Sets the three counters from the catalog's largest IDs (0 for an empty table), empties
// both buffers and clears CDDBDiscDescription.
void iniCounters();
// Sets IDCDCounter alone from the catalog.
void iniIDCDCounter();
// Makes room for one more record in the element buffer (element True) or the path buffer.
// Out of memory raises error 7; the buffer keeps its records.
void CheckArrayLimits(bool element);
// Empties both buffers and gives back their memory.
void ClearBuffers();

// --- the scan ---

// Scans the drive root or folder Drive into a new disk. Drive becomes its normalised form:
// the path with its links resolved, closed by "/". Returns false when the disk was added
// (IDCDCounter holds its IDCD); true when the scan was cancelled, or when the write failed
// with one of the fixed messages (not a catalog, access denied, not enough space), which it
// shows, or with a trouble of the catalog that its handlers told (a change that the catalog
// refused, in the writer thread's rows too); nothing of the disk is in the catalog then. Any
// other error is raised. beforeCommit, when given, runs inside the scan's transaction once the
// disk is written (IDCDCounter holds its IDCD): what it writes is stored with the disk, and
// its failure stores neither. A catalog must be open, without a transaction, and ScanCancel
// False.
bool Scan(QString& Drive, const ScanOptions& options, ScanHost& host, const std::function<void()>& beforeCommit = {});

// --- the walker ---

// Takes the records of a walk while it goes on: the walker tells it after each entry that
// records may have been appended to the buffers (it runs on the walker's thread).
class ScanRecordSink {
public:
    virtual ~ScanRecordSink() = default;
    virtual void recordsAppended() = 0;
};

// Walks the folder sParentPath (closed by "/") into the buffers and returns its totals.
// IDPATH -1 stands for the scanned root: its path record is appended first and IDPATH
// receives its ID. Folders whose names begin with "." are skipped with their subtrees;
// symbolic links are recorded as entries and never followed; folders on another file system
// are recorded but not entered; a folder that cannot be read is recorded with what could be
// read and counted in ScanUnreadableFolders. A cancel returns zero totals at once. A sink,
// when given, hears of the records as they are appended.
ScanTotals ShowDir3_API(const QString& sParentPath, qint32 IDCD, qint32& IDPATH, const ScanOptions& options,
                        ScanHost& host, ScanRecordSink* sink = nullptr);
// The audio-CD track lister, called by the walker for the scanned root before its entries:
// when sParentPath lies on an optical drive whose disc has audio tracks (and the scan does
// not take folders only), it measures the tracks, looks their titles up when options.cddb
// asks for it (with the questions after a failed lookup, which may cancel the scan), appends
// one element per audio track to the root folder IDPATH and returns their totals. Sets
// AudioCDFound True for a disc whose table of contents shows audio tracks, also when none
// could be listed; CDDBDiscDescription and the host's description field (and, with CDDB
// titles, its name field) get the disc's description and name.
ScanTotals ShowDir3_AUDIO(const QString& sParentPath, qint32 IDPATH, const ScanOptions& options, ScanHost& host);

// A file time (seconds since 1970, UTC) as a stored local date in whole seconds; a year
// beyond 9999 becomes 1970. 0 (30 December 1899) when the time cannot be converted.
double SysToVBTime(qint64 seconds);
// sPath closed by "/".
QString NormalizePath(const QString& sPath);
// The path under which a scan of Drive stores the disk: closed by "/", with its symbolic
// links resolved when it exists, so that the volume layer finds the volume's root in it.
QString ScanRootPath(const QString& Drive);
// The times and attributes of the folder folderPath (given without its closing "/"); zero
// times and False flags when it cannot be found.
FolderData GetFolderData(const QString& folderPath);

// "12 Files, 3 Folders", in the words of the interface texts.
QString LanguageConvertedScanResults(double cntFiles, double cntFolders, const QLocale& locale = QLocale::system());

// --- before a scan: similar disks and free disk numbers ---

// Where a disk lies on its volume: the part of its Drive_Folder below its root. Empty for a
// whole volume (isFolder False); for a folder the path below driveRoot ("Photos/2004/"), or
// below DriveInfo::NoDriveRoot; a folder whose path begins with neither gives its whole path. The drive
// root is compared exactly; the same rule decides the duplicate check in SQL.
QString FolderPart(const QString& driveFolder, const QString& driveRoot, bool isFolder);

// CheckDouble: looks for catalogued disks like the medium about to be scanned and appends
// each to the scan dialog's list of similar disks; then leaves the list without a selected
// row. Drive: the drive or folder to scan; medium: its drive-type code, label and serial
// number (the other texts are not read). A disk is like the medium when its drive type,
// label and folder part (FolderPart, so a folder is found wherever its volume is mounted)
// are equal to the medium's, compared without regard to case, and so is its serial number,
// except for a data CD (drive type CDROM, label other than "Audio CD"). Returns whether any
// disk was found. Reads the catalog only; rows appended before an error stay in the list.
bool CheckDouble(const QString& Drive, const ScanDiskTexts& medium, Lists::SimilarDiskList& list);

// Whether no disk has the number typed in pNumber: True for a blank text, without a look at
// the catalog; otherwise the leading digits of the text are its number ("0012" is 12, a text
// without digits is 0, which every disk without a number holds).
bool DiskNumberIsFree(const QString& pNumber);

// --- after a scan: the texts the user edited ---

// Stores the edited texts of one disk (IsRoot True: pIDCD is its IDCD) or of one folder or
// file (IsRoot False: pIDCD is its Elements ID) in one write, inside the caller's
// transaction if it has one; the arguments of the other kind of row are not read.
// - Both: an empty comment or description is stored as Null.
// - A disk: the name without leading and trailing blanks (the empty text when nothing is
//   left), the number (digits; 0 when empty; raises 13 for a text that is no number and 6
//   for one beyond the field), the case (Null when empty). pDiskLetter, when not empty, is
//   the root the disk's path is to carry now: a mount point, or NoDriveRoot ("?:") for no
//   particular volume. The disk's Drive_Folder moves onto it with its FolderPart, and
//   DriveRoot becomes it (Null for NoDriveRoot); a folder disk whose path lies under no
//   known root keeps both. Its Paths rows are DriveInfo::UpdateDriveDiskInPath's.
// - An entry: with pIsRenamed and an alias other than pRealName (letter case counts) the
//   alias is shown and pRealName kept as the name on the medium (IsRenamed True); otherwise
//   the entry shows pAlias (pIsRenamed) or pRealName, and keeps no other name.
// Names and the case are cut to their fields. A key without a row raises NoCurrentRecord;
// on any error nothing of the row is stored.
void UpdateComment(qint32 pIDCD, const QString& pDescription, const QString& pComment, const QString& pUserDiskName,
                   const QString& pDiskNumber, const QString& pDiskCase, bool IsRoot, const QString& pDiskLetter,
                   const QString& pRealName, const QString& pAlias, bool pIsRenamed);

// --- the commands that add a disk ---

// Opens a new scan-options dialog modally over the main window and returns when it has
// closed (ScanDialogs). Neither opens anything while the catalog is read-only (ReadOnlyMode).
void AddNewDisk();
// The same with the manual-entry dialog.
void AddNewDiskManually();
// The main toolbar's add button: AddNewDisk when the button's add mode is AddModeScan,
// AddNewDiskManually for any other.
void AddNewDiskMain();

} // namespace Scanner

namespace Scanner {

// --- a rescan that takes the place of a catalogued disk ---

// After a rescan wrote the disk newIDCD: gives it what the user attached to the disk
// oldIDCD and deletes oldIDCD, in one transaction, or inside the one running (the scan's, as
// the scan dialog's update runs it before the scan's commit, so that the rescan and the
// replacement are stored together or not at all); a failure leaves both disks as they were.
// - The new disk's row takes the old row's Comment, Description, FolderName, IDC, IDB, IDX,
//   IsLend, LoanStart, LoanComment, DiskNumber and DiskCase; what was read from the medium
//   stays the new scan's.
// - A new entry takes the Comment, IsRenamed, RealName and ElementName of an old entry that
//   has a comment or a catalog name of its own, when both lie in folders with the same path
//   below their disk's root and the old entry's name on the medium (its RealName when
//   renamed) equals the new entry's name (for an audio disk, the new track's RealName, which
//   holds the track's file name when CDDB titles were stored). Names compare exactly.
// - The old disk's loan history and its disk scopes of the search history move to the new
//   disk; a scope's path moves from the old root to the new one.
// Then the old disk goes with its folders and entries. The windows are not touched.
void ReplaceDisk(qint32 oldIDCD, qint32 newIDCD);

// --- a disk entered by hand ---

struct ManualDisk {
    QString driveType = QStringLiteral("CDROM"); // a DriveTypeCode
    QString diskNumber;                          // as typed: digits, or empty for none (0)
    QString diskCase;
    QString userDiskName;
    QString comment;
    qint32 categoryId = 1;
    qint32 boxId = 1;
};

// Adds one disk without folders or entries, filed under its category and location, in one
// transaction, and returns its IDCD (the largest one plus one), which IDCDCounter then holds
// too. Its root is NoDriveRoot, with no DriveRoot; label, file system and sizes are empty.
// The texts are stored as UpdateComment stores them; a number that is no number or too big
// raises before anything is written.
qint32 AddDiskManually(const ManualDisk& disk);

} // namespace Scanner
