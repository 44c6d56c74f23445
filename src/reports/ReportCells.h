#pragma once
// The texts inside the cells of every report: the caption and the cell text of each disk
// column (for a row of the disk query or of the element query) and of each entry column (for
// a row of the element query, or the placeholder of a disk without entries). The HTML and
// the CSV reports take the same texts; only a disk number of 0 reads differently (empty in
// HTML disk cells, one blank in CSV and in entry cells).
//
// The readers look the columns of a query up once, so a cell costs no name lookup per row.
// A value that the catalog always holds (a size, a count, a date, a drive type, a name) that
// is Null raises "Invalid use of Null": the report of a damaged catalog fails with an error
// report rather than show a wrong value.

#include "reports/ReportOptions.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <vector>

class Statement;

namespace Reports {

enum class ReportForm { Html, Csv };

// The error of a Null where a value is required.
constexpr qint32 InvalidUseOfNull = 94;

// A size as every report writes it, by the wizard's size type (0 bytes, 1 KB, 2 automatic
// unit; any other: the empty text) and digit grouping (0 without, else with).
QString SizeCorrectView2(double size, qint32 sizeType, qint32 sizeFormat, const QLocale& locale = QLocale::system());

// The index of a disk column key in DiskColumnKeys(), of an entry column key in
// FileColumnKeys(); -1 for any other text.
int DiskColumnIndex(const QString& key);
int FileColumnIndex(const QString& key);

// Whether the cells of the disk or entry column with index key hold texts of the catalog
// (names, labels, comments, places, loans) rather than the program's own texts of numbers,
// sizes, counts, dates and kinds; PlaceholderHoldsText the same for PlaceholderCellText.
bool DiskColumnHoldsText(int key);
bool FileColumnHoldsText(int key);
bool PlaceholderHoldsText(int key);

// The disk columns of a row of the disk query or of the element query.
class DiskCells {
public:
    explicit DiskCells(const Statement& row);
    // The cell text of the disk column with index key (DiskColumnIndex) for the current row.
    QString text(int key, const Statement& row, ReportForm form, qint32 sizeType, qint32 sizeFormat,
                 const QLocale& locale) const;
    // The derived kind of the row's disk ("FOLDER" for a scanned folder) and its id.
    QString kind(const Statement& row) const;
    qint32 idcd(const Statement& row) const;

private:
    int m_dtype, m_driveType, m_isLend, m_idcd, m_fileSystem, m_computer, m_label, m_driveFolder, m_driveRoot,
        m_totalSize, m_comment, m_name, m_files, m_folders, m_dateScan, m_sn, m_number, m_case, m_borrow, m_category,
        m_box, m_description, m_capacity, m_freeSpace;
};

// The entry columns of a row of the element query.
class FileCells {
public:
    explicit FileCells(const Statement& row);
    // The cell text of the entry column with index key (FileColumnIndex) for the current row.
    QString text(int key, const Statement& row, qint32 sizeType, qint32 sizeFormat, const QLocale& locale) const;
    bool isFolder(const Statement& row) const;

private:
    int m_category, m_label, m_diskName, m_number, m_case, m_name, m_isFolder, m_isAudio, m_duration, m_size,
        m_isRenamed, m_realName, m_lastWrite, m_path, m_files, m_folders, m_comment, m_description, m_track;
};

// The text a disk without entries shows in the entry column with index key: its category,
// label, name, number and case in those five columns, "-" in every other. row is a row of
// the disk query.
QString PlaceholderCellText(int key, const Statement& row);

} // namespace Reports
