#pragma once
// The scanning engine: one drive or folder becomes one new disk of the catalog, a CDs row
// with a Paths row per folder and an Elements row per file and folder. A scan runs in two
// phases: the walker gathers every folder and entry into the buffers below without touching
// the catalog, then Scan writes the disk row, the folder rows and the element rows in one
// transaction. A cancel or a failure during the write rolls everything back.
//
// Everything runs on the user-interface thread. The walk and the write let pending events
// run now and then (never more often than every few milliseconds), so the scan dialog stays
// live and its Cancel button can set ScanCancel, which both phases poll.
//
// (The existence tests of this module are in core/mScanCD.h.)

#include "scan/ScanHost.h"
#include "scan/ScanRecords.h"

#include <QLocale>
#include <QString>

#include <vector>

namespace mScanCD {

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
// mCDDB::CDDBOk).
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
// shows; nothing of the disk is in the catalog then. Any other error is raised.
// A catalog must be open, without a transaction, and ScanCancel False.
bool Scan(QString& Drive, const ScanOptions& options, ScanHost& host);

// --- the walker ---

// Walks the folder sParentPath (closed by "/") into the buffers and returns its totals.
// IDPATH -1 stands for the scanned root: its path record is appended first and IDPATH
// receives its ID. Folders whose names begin with "." are skipped with their subtrees;
// symbolic links are recorded as entries and never followed; folders on another file system
// are recorded but not entered; a folder that cannot be read is recorded with what could be
// read and counted in ScanUnreadableFolders. A cancel returns zero totals at once.
ScanTotals ShowDir3_API(const QString& sParentPath, qint32 IDCD, qint32& IDPATH, const ScanOptions& options,
                        ScanHost& host);
// Appends the tracks of an audio CD at the scanned root and returns their totals, and sets
// AudioCDFound. The track listing needs the optical drives' table of contents, which is not
// read yet: for now no tracks are found and nothing is appended.
ScanTotals ShowDir3_AUDIO(const QString& sParentPath, qint32 IDPATH, const ScanOptions& options, ScanHost& host);

// A file time (seconds since 1970, UTC) as a stored local date in whole seconds; a year
// beyond 9999 becomes 1970. 0 (30 December 1899) when the time cannot be converted.
double SysToVBTime(qint64 seconds);
// sPath closed by "/".
QString NormalizePath(const QString& sPath);
// Whether the drive or folder holds nothing to scan: no file and no folder whose name does
// not begin with "." (masks are not applied). A path that cannot be listed is empty.
// sParentPath is left closed by "/".
bool DiskIsEmpty(QString& sParentPath);
// The times and attributes of the folder folderPath (given without its closing "/"); zero
// times and False flags when it cannot be found.
FolderData GetFolderData(const QString& folderPath);

// "12 Files, 3 Folders", in the words of the interface texts.
QString LanguageConvertedScanResults(double cntFiles, double cntFolders, const QLocale& locale = QLocale::system());

} // namespace mScanCD
