#pragma once
// The scanning engine's view of the window that runs a scan: the options it was started
// with, the disk's texts as the window's fields hold them when the disk row is written, and
// the progress it shows, and, for an audio CD, what its CDDB lookup shows (CDDBHost). The
// scan dialogs implement ScanHost; tests give one of their own.
// Everything is called on the user-interface thread, between two event pumps of the scan.

#include "optical/CDDBHost.h"

#include <QString>

// What to scan, as the scan-options dialog says it.
struct ScanOptions {
    bool subfolders = true;   // walk into the folders below the scanned root
    bool foldersOnly = false; // record no files and no audio tracks
    QString includeMasks;     // only files that match one of these masks; blank for every file
    QString excludeMasks;     // no file that matches one of these; blank for none
    bool cddb = false;        // look up the titles of an audio CD
};

// The disk row's texts. The engine reads them at the moment it writes the row, so whatever
// the user typed into the name, comment and case while the folders were walked is taken.
struct ScanDiskTexts {
    QString fileSystem;
    QString driveType; // the drive-type code of the drive that holds the scanned path
    QString computerName;
    QString label;
    QString sn;
    QString comment;
    QString diskCase;
    QString userDiskName;
    QString description; // an audio disc's description
    qint32 diskNumber = 0;
};

class ScanHost : public CDDBHost {
public:
    // The fields that show a scan's figures.
    enum class Field {
        Capacity,  // the drive's size, shown before the walk
        FreeSpace, // the drive's free space, shown before the walk
        DataSize,  // the bytes of the files taken, shown after the write
        Contains,  // the number of files and folders taken, shown after the write
    };

    ~ScanHost() override = default;

    // The disk's texts now.
    virtual ScanDiskTexts diskTexts() = 0;
    // The texts the disk row received (name untrimmed), to compare with the fields when
    // the user confirms; for an audio disc also its description, which becomes editable.
    virtual void diskTextsTaken(const QString& comment, const QString& userDiskName) = 0;
    virtual void audioDescriptionTaken(const QString& description) = 0;

    virtual void setField(Field field, const QString& text) = 0;
    // The walker's progress: a folder or file path; the empty text clears it.
    virtual void setStatusText(const QString& text) = 0;
    // The progress bar of the write: shown with its range, then moved.
    virtual void setProgressRange(int minimum, int maximum) = 0;
    virtual void setProgressValue(int value) = 0;

    // An audio CD's description (its CDDB entry's, or its duration) for the description
    // field, and the disc name of its CDDB entry for the name field, whose whole text is
    // then selected: shown while the scan runs, so the user can still edit them.
    virtual void showDiskDescription(const QString& text) = 0;
    virtual void showDiskName(const QString& text) = 0;
};
