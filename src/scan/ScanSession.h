#pragma once
// The state and the rules the scan dialogs share, without their windows: what is scanned
// (ScanPath), the queue of newly inserted media, whether a scan runs, the checks a source
// must pass before it is scanned, how the scan dialog describes the source, and its disk
// number box. User-interface thread only.

#include <QString>
#include <QStringList>

namespace Scanner {

// The drive or folder chosen in the scan-options dialog: a volume's root or a folder path,
// closed by "/" once it has passed CheckScanSource. Kept between openings of the dialog.
inline QString ScanPath;
// The roots of newly inserted media, oldest first, each once. The main window puts an arrived
// root at the end and removes a removed one; the scan-options dialog takes them for automatic
// scans; the scan dialog removes its own root when it closes; the scan-options and manual
// entry dialogs empty the queue when they close.
inline QStringList NewMediaDrives;
// A scan runs (the engine walks or writes); the automatic scan waits while it is set.
inline bool ScanRunning = false;
// A scan dialog (or the scan-options dialog's scan steps) is under way, from the checks of
// a scan to the end of its dialog; the automatic scan never starts a second one meanwhile.
inline bool ScanSequenceBusy = false;
// A scan, a rescan or a manual entry has just added a disk; the disk list's right click clears
// it before its menu and reads it afterwards, so that only an add from that menu counts.
inline bool DiskAdded = false;
// The scan-options dialog is being opened by the main window's start-scan timer.
inline bool AutoScanFromTimer = false;

// Puts root at the end of NewMediaDrives (a root already queued keeps its place), and removes
// a root.
void QueueNewMedium(const QString& root);
void RemoveQueuedMedium(const QString& root);
// Takes the oldest queued root out of the queue; "" when it is empty.
QString TakeQueuedMedium();

// Why a source cannot be scanned.
enum class SourceRefusal {
    None,
    NoPath,      // lngSelectFolderOrDisk, a warning
    NoDisk,      // lngNoDiskInDriveScan: the volume cannot be read
    FolderEmpty, // lngFolderIsEmpty
    DiskEmpty,   // lngDiskIsEmpty
};
// The checks before a scan of path: an absolute path, on a volume that can be read, holding
// at least one entry (an audio CD always does). A path that passes the first check is closed
// by "/" in place, also when a later check refuses it.
SourceRefusal CheckScanSource(QString& path);
// Shows the refusal's message (with its icon); nothing for None.
void ShowRefusal(SourceRefusal refusal);

// How the scan dialog describes its source (AnalysePath).
struct SourceDescription {
    bool isDisk = false;     // a volume's root, not a folder
    QString caption;         // lngScanningDisk or lngScanningFolder
    QString updateCaption;   // lngUpdateDisk or lngUpdateFolder
    QString sizeLabel;       // lngDataSizeLabel or lngSizePrefix
    QString computerName;    // fdComputerName
    QString label;           // fdLabel; empty when the volume cannot be read
    QString fileSystem;      // fdFileSystem
    QString sn;              // fdSN
    QString driveType;       // fdDriveType: the DriveTypeCode of the volume (FLOPPY test on)
    QString driveTypeShow;   // fdDriveTypeShow: its display name
    QString iconKey;         // FOLDER for a folder, else the drive type
    QString driveShow;       // fdDriveShow: "LABEL (/media/x)", "/media/x" or the folder path
    QString drive;           // fdDrive: the path unchanged
    QString proposedName;    // fdUserDiskName's proposal
    bool sourceIsCD = false; // ScanSourceIsCD
};
// Describes the source path (closed by "/"); an empty path describes nothing.
SourceDescription AnalysePath(const QString& sBrowse);

// The number box of the add dialogs: whether a typed character is kept (digits and control
// characters), and the text the box holds when the focus leaves it: the decimal value of the
// digits at its start (blanks skipped), or empty for none or 0 ("0042" gives "42", "12abc"
// gives "12", "000" and "abc" give "").
bool NumberBoxAccepts(QChar c);
QString NumberBoxValidate(const QString& text);

} // namespace Scanner
