#pragma once
// The choices of the report wizard's options page and their place in the settings store
// (section ReportOptions): the row kinds, the disk and entry columns with their order, the sort
// keys, the size format and the file format. The wizard fills its page from GetReportOptions
// when it opens and stores the page with SaveReportOptions when it closes with "Save settings"
// ticked. Also the fixed tables of the column keys and sort codes that the wizard, the report
// queries and the writers share. User-interface thread.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace Reports {

// --- column lists ---

// One entry of a column list: the column key (the item's tag) and its tick. The caption
// shown is the key's caption (DiskColumnCaption, FileColumnCaption).
struct ColumnItem {
    QString key;
    bool checked = false;
    bool operator==(const ColumnItem&) const = default;
};
using ColumnList = std::vector<ColumnItem>;

enum class ColumnKind { Disk, File };

// The twenty disk column keys and the fifteen entry column keys, in the order of their tables.
const QStringList& DiskColumnKeys();
const QStringList& FileColumnKeys();
// The caption of a column key from the interface texts; the empty text for an unknown key.
QString DiskColumnCaption(const QString& key);
QString FileColumnCaption(const QString& key);
QString ColumnCaption(ColumnKind kind, const QString& key);

// The stored texts of a column list that has never been saved.
QString DefaultDiskColumns();
QString DefaultFileColumns();
// A stored list of an earlier version gets the keys it lacks: disk lists the ticked Box,
// DiskCase, Description, Capacity and FreeSpace at the end; entry lists the unticked Category,
// Label, DiskName, DiskNumber and DiskCase in front, then a ticked Description and an unticked
// TrackN at the end. A key counts as present when its name occurs anywhere in the text.
QString CompleteDiskColumns(const QString& text);
QString CompleteFileColumns(const QString& text);
// The entries of a stored text: pieces separated by "|", ticked when the piece begins with
// "+", the key being the piece without any "+". A piece that is not one of the list's keys
// (case counts) adds nothing; a key given twice adds two entries.
ColumnList FillColumnList(ColumnKind kind, const QString& text);
// The stored text of a list: its entries in order, each "+" and its key when ticked, else
// its key alone, joined by "|".
QString ColumnListText(const ColumnList& list);
// The keys of the ticked entries, in list order.
QStringList CheckedKeys(const ColumnList& list);

// --- sort codes ---

struct SortEntry {
    QString caption;
    qint32 code;
};
// The entries of the two disk sort boxes (twenty) and of the entry sort box (ten), in the
// order the boxes show them, each with its sort code.
std::vector<SortEntry> DiskSortEntries();
std::vector<SortEntry> FileSortEntries();
// The sort code of a sort name stored by an earlier version; 0 for any other text.
qint32 GetOldReportSortDisksOptions(const QString& str);
qint32 GetOldReportSortFilesOptions(const QString& str);

// --- the options ---

// The size boxes: 0 bytes, 1 KB, 2 automatic unit; digit grouping 0 without, 1 with.
enum SizeType : qint32 { SizeBytes = 0, SizeKB = 1, SizeAuto = 2 };

struct ReportOptions {
    qint32 sizeTypeDisk = SizeKB;
    qint32 sizeFormatDisk = 1;
    qint32 sizeTypeFile = SizeKB;
    qint32 sizeFormatFile = 1;
    bool disks = true;
    bool folders = true;
    bool files = true;
    bool shortLocation = false;
    bool shortCategory = false;
    bool subfolders = true;
    bool summary = false;
    bool open = true;
    qint32 sortDisks = 5;
    qint32 sortDisks2 = 0;
    qint32 sortFiles = 4;
    qint32 format = 0; // 0 HTML, 1 CSV
    QString separator;
    ColumnList diskColumns;
    ColumnList fileColumns;
};

// The CSV separator the wizard proposes: the list separator of the system's locale, ";"
// where numbers are written with a decimal comma, else ",".
QString DefaultListSeparator(const QLocale& locale = QLocale::system());

// Reads the section: a default for every key that is missing or does not fit its box, stored
// sort names of earlier versions turned into codes (a code that no box entry carries gives
// the box's default), the column lists completed, and always the locale's list separator.
ReportOptions GetReportOptions(const QLocale& locale = QLocale::system());
// Writes every key of the section in one batch; the separator is stored as typed.
void SaveReportOptions(const ReportOptions& options);

} // namespace Reports
