#pragma once
// Everything a report is made of, taken from the report wizard when the user presses Create:
// the source rows (the wizard's copy of the main window's disk list or file list, in its
// order, with its selection), the row kinds, columns, sort keys, size format, title, comment
// and file format. The queries and the writers read only this, so a report never reads a
// window that may close while it is written, and its header and rows always have the same
// columns.

#include "reports/ReportOptions.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace Reports {

// One row of the wizard's source list: its key (a DiskKey in disk-list mode, a FileKey in
// file-list mode), whether it is selected and, in file-list mode, its tag ("1" a folder).
struct SourceRow {
    QString key;
    bool selected = false;
    QString tag;
};

struct ReportPlan {
    // --- page 1 ---
    bool diskMode = true; // the source is the disk list (else the file list)
    bool allRows = true;  // "All" (else "Selected")
    std::vector<SourceRow> rows;
    // File-list mode: the key of the folder whose entries the main window's file list shows.
    QString currentFolderKey;

    // --- page 2 ---
    bool disks = true;
    bool folders = true;
    bool files = true;
    bool subfolders = true;
    bool shortCategory = false;
    bool shortLocation = false;
    qint32 sortDisks = 5;
    qint32 sortDisks2 = 0;
    qint32 sortFiles = 4;
    ColumnList diskColumns;
    ColumnList fileColumns;
    qint32 sizeType = SizeKB; // the size boxes of "Disk, file and folder size"
    qint32 sizeFormat = 1;
    QString title;
    QString comment;
    bool html = true; // else CSV
    QString separator;
    bool open = true;

    QLocale locale = QLocale::system();

    // The report has disk rows: Disks ticked and a disk column ticked.
    bool AnyDisk() const;
    // The report has entry rows: Folders or Files ticked and an entry column ticked.
    bool AnyFile() const;
    // The number of ticked disk columns (0 without Disks) and of ticked entry columns (0
    // without Folders and Files).
    qint32 DiskSpan() const;
    qint32 FileSpan() const;
};

inline bool ReportPlan::AnyDisk() const
{
    return DiskSpan() > 0;
}

inline bool ReportPlan::AnyFile() const
{
    return FileSpan() > 0;
}

inline qint32 ReportPlan::DiskSpan() const
{
    return disks ? qint32(CheckedKeys(diskColumns).size()) : 0;
}

inline qint32 ReportPlan::FileSpan() const
{
    return folders || files ? qint32(CheckedKeys(fileColumns).size()) : 0;
}

} // namespace Reports
