/*
 * Turns the rows of report queries into cell texts, for disks, for files and for placeholder
 * cells. A column's key is first changed into its position in the key list, and that number then
 * selects the field and its formatting. DiskCells and FileCells look up the result columns by name
 * when they are built and read by position afterwards, so every row given to them must have the
 * column layout of the row they were built from. Null gives an empty cell in optional fields and
 * raises an error in required ones.
 */
#include "reports/ReportCells.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "lists/Lists.h"
#include "platform/Database.h"
#include "platform/JetValues.h"

#include <cmath>

namespace Reports {

namespace {

// Positions in DiskColumnKeys(), because DiskColumnIndex() returns an index into that list and the
// switches below compare it with these names. Both orders must stay the same: a key inserted in
// only one of them shifts all later columns to the wrong field.
enum DiskKeyIndex {
    DName,
    DSize,
    DHaveFiles,
    DHaveFolders,
    DComment,
    DCategory,
    DLoan,
    DDiskNumber,
    DDateScan,
    DLetter,
    DLabel,
    DDiskType,
    DFileSystem,
    DSN,
    DComputerName,
    DBox,
    DDiskCase,
    DDescription,
    DCapacity,
    DFreeSpace
};
// Positions in FileColumnKeys(), under the same rule. The two sets are not interchangeable: the
// disk number is 7 among the disk keys and 3 here, so a number from one list must not go to the
// functions of the other.
enum FileKeyIndex {
    FCategory,
    FLabel,
    FDiskName,
    FDiskNumber,
    FName,
    FSize,
    FType,
    FModified,
    FLocation,
    FHaveFiles,
    FHaveFolders,
    FComment,
    FDiskCase,
    FDescription,
    FTrackN
};

// Being noreturn, it lets the callers read the column straight after their Null test. A negative
// column puts an empty name in the message, as there is no column to ask for one.
[[noreturn]] void nullValue(const Statement& row, int column)
{
    ErrRaise(InvalidUseOfNull, QStringLiteral("Reports"),
             QStringLiteral("Invalid use of Null (%1)").arg(column >= 0 ? row.columnName(column) : QString()));
}

QString textOf(const Statement& row, int column)
{
    return row.columnIsNull(column) ? QString() : row.columnText(column);
}

// Null raises an error here, so a missing size or count cannot pass for a real number in the
// report.
double requiredDouble(const Statement& row, int column)
{
    if (row.columnIsNull(column))
        nullValue(row, column);
    return row.columnDouble(column);
}

// A date field's number, as the lists read it: a value that is no number gives NaN (no date).
double requiredDate(const Statement& row, int column)
{
    if (row.columnIsNull(column))
        nullValue(row, column);
    return row.columnStoredDate(column);
}

QString requiredText(const Statement& row, int column)
{
    if (row.columnIsNull(column))
        nullValue(row, column);
    return row.columnText(column);
}

// Uses the same 0 as the SizeBytes case of SizeCorrectView2, but formatting stays on whatever size
// format the report has. A Null count raises an error.
QString countText(const Statement& row, int column, const QLocale& locale)
{
    return Common::SizeCorrectView(requiredDouble(row, column), 0, false, locale);
}

// A date the catalog holds as a value that is no date gives an empty cell.
QString dateText(const Statement& row, int column, const QLocale& locale)
{
    // Null never gets as far as the validity test, since requiredDate raises an error for it; only
    // a stored value that is no date ends as an empty cell.
    const Jet::DateAndTime t = Jet::toDateAndTime(requiredDate(row, column));
    return t.date.isValid() ? Common::TimeCorrectView(t.date, t.time, locale) : QString();
}

// A disk number: decimal digits; 0 gives zeroText; Null the empty text.
QString numberText(const Statement& row, int column, const QString& zeroText)
{
    // Tested before the number is read, which keeps a disk without a number apart from one whose
    // number is 0.
    if (row.columnIsNull(column))
        return QString();
    const qint64 n = row.columnInt64(column);
    return n == 0 ? zeroText : QString::number(n);
}

// The root a disk was scanned from, as the disk list's Letter column shows it: the mount
// point without its closing "/"; for a disk entered by hand, the first two characters of its
// place ("?:").
QString letterText(const QString& driveRoot, const QString& driveFolder)
{
    if (driveRoot.isEmpty())
        return driveFolder.left(2);
    // The length test keeps a root that is just "/", which would otherwise become empty.
    // "/media/cd/" gives "/media/cd".
    if (driveRoot.size() > 1 && driveRoot.endsWith(u'/'))
        return driveRoot.chopped(1);
    return driveRoot;
}

// "h:mm:ss" of a stored track length (a date holding the length as a fraction of a day); empty
// for a value that is no date.
QString durationText(double stored)
{
    // Must come before the rounding, because llround has no defined result for NaN.
    if (!Jet::isDate(stored))
        return QString();
    // Rounding to whole seconds before the split lets a carry reach the minutes and hours. 0.0025
    // gives 216 seconds and so "0:03:36"; hours do not wrap at a day, so 1.5 gives "36:00:00".
    const qint64 seconds = qint64(std::llround(stored * 86400.0));
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The match is exact and case-sensitive. An unknown key gives -1, which the text() methods answer
// with an empty cell and the HoldsText functions with false.
int indexIn(const QStringList& keys, const QString& key)
{
    return int(keys.indexOf(key));
}

} // namespace

QString SizeCorrectView2(double size, qint32 sizeType, qint32 sizeFormat, const QLocale& locale)
{
    ErrScope err("ReportWizard.SizeCorrectView2(size)", size);
    // A stored size that is no number (Infinity) gives an empty cell.
    if (!std::isfinite(size))
        return QString();
    // A sizeFormat of 0 turns formatting off for bytes and KB. It has no effect on SizeAuto, where
    // RoundEx gets only the size and the locale.
    const bool noFormat = sizeFormat == 0;
    ERR_LINE;
    switch (sizeType) {
    case SizeBytes:
        return Common::SizeCorrectView(size, 0, noFormat, locale);
    case SizeKB:
        return Common::SizeCorrectView(size, 2, noFormat, locale);
    case SizeAuto:
        return Common::RoundEx(size, false, locale);
    default:
        return QString();
    }
}

int DiskColumnIndex(const QString& key)
{
    return indexIn(DiskColumnKeys(), key);
}

int FileColumnIndex(const QString& key)
{
    return indexIn(FileColumnKeys(), key);
}

// Lists the columns that are not text, so a new key counts as text until it is added here. The
// disk type is listed although its cell is made from a text field, while the loan column counts as
// text. The test in the default case keeps the -1 of an unknown key from counting as text.
bool DiskColumnHoldsText(int key)
{
    switch (key) {
    case DSize:
    case DHaveFiles:
    case DHaveFolders:
    case DDiskNumber:
    case DDateScan:
    case DDiskType:
    case DCapacity:
    case DFreeSpace:
        return false;
    default:
        return key >= 0;
    }
}

// Works like DiskColumnHoldsText, with the file keys. FSize stays listed although audio tracks
// show a playing time there.
bool FileColumnHoldsText(int key)
{
    switch (key) {
    case FDiskNumber:
    case FSize:
    case FModified:
    case FHaveFiles:
    case FHaveFolders:
    case FTrackN:
        return false;
    default:
        return key >= 0;
    }
}

// Covers the text columns that PlaceholderCellText fills from the row. The disk number is filled
// too but is no text, and the remaining columns hold only "-", so FName gives false here and true
// in FileColumnHoldsText.
bool PlaceholderHoldsText(int key)
{
    return key == FCategory || key == FLabel || key == FDiskName || key == FDiskCase;
}

// Keeps only column positions, not the row, so one object serves a whole result without searching
// names for each cell. The disk's own name comes from FolderName.
DiskCells::DiskCells(const Statement& row)
    : m_dtype(row.columnIndex(u"DType"))
    , m_driveType(row.columnIndex(u"DriveType"))
    , m_isLend(row.columnIndex(u"IsLend"))
    , m_idcd(row.columnIndex(u"IDCD"))
    , m_fileSystem(row.columnIndex(u"FileSystem"))
    , m_computer(row.columnIndex(u"ComputerName"))
    , m_label(row.columnIndex(u"Label"))
    , m_driveFolder(row.columnIndex(u"Drive_Folder"))
    , m_driveRoot(row.columnIndex(u"DriveRoot"))
    , m_totalSize(row.columnIndex(u"TotalSize"))
    , m_comment(row.columnIndex(u"DiskComment"))
    , m_name(row.columnIndex(u"FolderName"))
    , m_files(row.columnIndex(u"DiskContainsOfFiles"))
    , m_folders(row.columnIndex(u"DiskContainsOfFolders"))
    , m_dateScan(row.columnIndex(u"DateScan"))
    , m_sn(row.columnIndex(u"SN"))
    , m_number(row.columnIndex(u"DiskNumber"))
    , m_case(row.columnIndex(u"DiskCase"))
    , m_borrow(row.columnIndex(u"Borrow"))
    , m_category(row.columnIndex(u"Category"))
    , m_box(row.columnIndex(u"Box"))
    , m_description(row.columnIndex(u"DiskDescription"))
    , m_capacity(row.columnIndex(u"Capacity"))
    , m_freeSpace(row.columnIndex(u"FreeSpace"))
{
}

QString DiskCells::kind(const Statement& row) const
{
    return textOf(row, m_dtype);
}

qint32 DiskCells::idcd(const Statement& row) const
{
    return row.columnInt(m_idcd);
}

// Null is treated by field: plain texts become empty, capacity and free space show lngNA, and
// total size, both counts, scan date and drive type raise an error.
QString DiskCells::text(int key, const Statement& row, ReportForm form, qint32 sizeType, qint32 sizeFormat,
                        const QLocale& locale) const
{
    switch (key) {
    case DName:
        return textOf(row, m_name);
    case DSize:
        return SizeCorrectView2(requiredDouble(row, m_totalSize), sizeType, sizeFormat, locale);
    case DHaveFiles:
        return countText(row, m_files, locale);
    case DHaveFolders:
        return countText(row, m_folders, locale);
    case DComment:
        return textOf(row, m_comment);
    case DCategory:
        return textOf(row, m_category);
    case DLoan:
        // No borrower means no loan, so IsLend is read only when there is a name to go with it.
        if (row.columnIsNull(m_borrow))
            return QString();
        // The parentheses are needed because + binds tighter than ?:, and without them a lent disk
        // would show the words but not the borrower.
        return (row.columnBool(m_isLend) ? lngLentTo : lngBorrowedFrom) + u' ' + row.columnText(m_borrow);
    case DDiskNumber:
        // The form matters only in this case: a number of 0 is an empty cell in HTML and a single
        // space elsewhere.
        return numberText(row, m_number, form == ReportForm::Html ? QString() : QStringLiteral(" "));
    case DDateScan:
        return dateText(row, m_dateScan, locale);
    case DLetter:
        return letterText(textOf(row, m_driveRoot), textOf(row, m_driveFolder));
    case DLabel:
        return textOf(row, m_label);
    case DDiskType:
        return DriveInfo::strGetDriveType(requiredText(row, m_driveType));
    case DFileSystem:
        return textOf(row, m_fileSystem);
    case DSN:
        return textOf(row, m_sn);
    case DComputerName:
        return textOf(row, m_computer);
    case DBox:
        return textOf(row, m_box);
    case DDiskCase:
        return textOf(row, m_case);
    case DDescription:
        return textOf(row, m_description);
    case DCapacity:
        return row.columnIsNull(m_capacity)
                   ? lngNA
                   : SizeCorrectView2(row.columnDouble(m_capacity), sizeType, sizeFormat, locale);
    case DFreeSpace:
        return row.columnIsNull(m_freeSpace)
                   ? lngNA
                   : SizeCorrectView2(row.columnDouble(m_freeSpace), sizeType, sizeFormat, locale);
    default:
        return QString();
    }
}

// Positions are fixed once, as in DiskCells. FolderName is again the disk's name; the entry's own
// name is ElementName.
FileCells::FileCells(const Statement& row)
    : m_category(row.columnIndex(u"Category"))
    , m_label(row.columnIndex(u"Label"))
    , m_diskName(row.columnIndex(u"FolderName"))
    , m_number(row.columnIndex(u"DiskNumber"))
    , m_case(row.columnIndex(u"DiskCase"))
    , m_name(row.columnIndex(u"ElementName"))
    , m_isFolder(row.columnIndex(u"IsFolder"))
    , m_isAudio(row.columnIndex(u"IsAudio"))
    , m_duration(row.columnIndex(u"Duration"))
    , m_size(row.columnIndex(u"ElementSize"))
    , m_isRenamed(row.columnIndex(u"IsRenamed"))
    , m_realName(row.columnIndex(u"RealName"))
    , m_lastWrite(row.columnIndex(u"ElementLastWriteTime"))
    , m_path(row.columnIndex(u"Path"))
    , m_files(row.columnIndex(u"ElementContainsOfFiles"))
    , m_folders(row.columnIndex(u"ElementContainsOfFolders"))
    , m_comment(row.columnIndex(u"ElementComment"))
    , m_description(row.columnIndex(u"ElementDescription"))
    , m_track(row.columnIndex(u"TrackN"))
{
}

// A Null flag counts as no folder.
bool FileCells::isFolder(const Statement& row) const
{
    return !row.columnIsNull(m_isFolder) && row.columnBool(m_isFolder);
}

QString FileCells::text(int key, const Statement& row, qint32 sizeType, qint32 sizeFormat, const QLocale& locale) const
{
    const auto flag = [&row](int column) { return !row.columnIsNull(column) && row.columnBool(column); };
    switch (key) {
    case FCategory:
        return textOf(row, m_category);
    case FLabel:
        return textOf(row, m_label);
    case FDiskName:
        return textOf(row, m_diskName);
    case FDiskNumber:
        return numberText(row, m_number, QStringLiteral(" "));
    case FName:
        return requiredText(row, m_name);
    case FSize:
        // A track shows its length instead of a size, so ElementSize is not read for it, but its
        // Duration must not be Null.
        if (flag(m_isAudio))
            return durationText(requiredDate(row, m_duration));
        return SizeCorrectView2(requiredDouble(row, m_size), sizeType, sizeFormat, locale);
    // The type is looked up from a name, so the choice of name matters. Every track uses one fixed
    // name, even a renamed one, because IsAudio is tested first. Another renamed entry uses
    // RealName: "img1.jpg" shown as "Holiday" is still looked up as "img1.jpg".
    case FType: {
        QString name;
        if (flag(m_isAudio))
            name = QStringLiteral("w.cda");
        else if (flag(m_isRenamed))
            name = requiredText(row, m_realName);
        else
            name = requiredText(row, m_name);
        qint32 noIcon = -1;
        QString type;
        Lists::GetFileIconType(name, isFolder(row) ? 1 : 0, noIcon, type);
        return type;
    }
    case FModified:
        return dateText(row, m_lastWrite, locale);
    case FLocation:
        return textOf(row, m_path);
    case FHaveFiles: {
        // Read before the folder test, so the count must not be Null even for a file, whose cell
        // stays empty.
        const QString count = countText(row, m_files, locale);
        return isFolder(row) ? count : QString();
    }
    case FHaveFolders: {
        const QString count = countText(row, m_folders, locale);
        return isFolder(row) ? count : QString();
    }
    case FComment:
        return textOf(row, m_comment);
    case FDiskCase:
        return textOf(row, m_case);
    case FDescription:
        return textOf(row, m_description);
    case FTrackN:
        // Does not go through numberText, so a track number of 0 is shown as "0".
        return row.columnIsNull(m_track) ? QString() : QString::number(row.columnInt64(m_track));
    default:
        return QString();
    }
}

// Takes the file keys and finds its columns by name on each call, so it needs no FileCells. A key
// without a case of its own, -1 included, gives "-".
QString PlaceholderCellText(int key, const Statement& row)
{
    switch (key) {
    case FCategory:
        return textOf(row, row.columnIndex(u"Category"));
    case FLabel:
        return textOf(row, row.columnIndex(u"Label"));
    case FDiskName:
        return textOf(row, row.columnIndex(u"FolderName"));
    case FDiskNumber:
        return numberText(row, row.columnIndex(u"DiskNumber"), QStringLiteral(" "));
    case FDiskCase:
        return textOf(row, row.columnIndex(u"DiskCase"));
    default:
        return QStringLiteral("-");
    }
}

} // namespace Reports
