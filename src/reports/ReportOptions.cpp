/*
 * Turns the stored texts and numbers of the report options into a ReportOptions and back. Reading
 * checks each number against its box, maps the sort texts to codes, and completes the column texts
 * before they are split into lists; saving writes the codes and lists as texts that the same
 * reading code accepts. Two tables tie the column keys to their captions, and the key lists, the
 * caption lookups and the parsing of column texts all draw on them. Their order matters, because
 * the disk sort codes depend on it.
 */
#include "reports/ReportOptions.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"

namespace Reports {

namespace {

const QString& ReportSection = SettingsStore::Section::ReportOptions;
using Flag = SettingsStore::Setting<bool>;
using Whole = SettingsStore::Setting<qint32>;
using Text = SettingsStore::Setting<QString>;

// The last argument is the default, which boxIndex also gives back for a stored number outside its
// box.
const Whole SizeTypeDisk(ReportSection, QStringLiteral("SizeTypeDisk"), SizeKB);
const Whole SizeFormatDisk(ReportSection, QStringLiteral("SizeFormatDisk"), 1);
const Whole SizeTypeFile(ReportSection, QStringLiteral("SizeTypeFile"), SizeKB);
const Whole SizeFormatFile(ReportSection, QStringLiteral("SizeFormatFile"), 1);
const Flag Disks(ReportSection, QStringLiteral("Disks"), true);
const Flag Folders(ReportSection, QStringLiteral("Folders"), true);
const Flag Files(ReportSection, QStringLiteral("Files"), true);
const Flag ShortLocation(ReportSection, QStringLiteral("ShortLocation"), false);
const Flag ShortCategory(ReportSection, QStringLiteral("ShortCategory"), false);
const Flag Subfolders(ReportSection, QStringLiteral("Subfolders"), true);
const Flag Summary(ReportSection, QStringLiteral("Summary"), false);
const Flag Open(ReportSection, QStringLiteral("Open"), true);
// Sort choices are kept as text because a stored value may be a code or an old name. The defaults
// here match the fallbacks that GetReportOptions passes to sortCode: 5 (category), 0 (name) and,
// for entries, 4 (path).
const Text SortDisks(ReportSection, QStringLiteral("SortDisks"), QStringLiteral("5"));
const Text SortDisks2(ReportSection, QStringLiteral("SortDisks2"), QStringLiteral("0"));
const Text SortFiles(ReportSection, QStringLiteral("SortFiles"), QStringLiteral("4"));
const Whole Format(ReportSection, QStringLiteral("Format"), 0);
const Text Separator(ReportSection, QStringLiteral("Separator"), QString());
const Text DiskColumns(ReportSection, QStringLiteral("DiskColumns"), DefaultDiskColumns());
const Text FileColumns(ReportSection, QStringLiteral("FileColumns"), DefaultFileColumns());

struct KeyRow {
    const char* key;
    // A pointer, not a copy: the table is built once, but captionIn reads the interface text anew
    // at each call.
    const QString* caption;
};

// Disk sort codes are the positions in this table.
const std::vector<KeyRow>& diskTable()
{
    // Category is the sixth row, so its code is 5, as in DiskSortEntries and in the old names. A
    // new row belongs at the end; put in between, it would shift the later positions away from the
    // codes already stored.
    static const std::vector<KeyRow> t{
        {"Name", &lngName},
        {"Size", &lngDataSize},
        {"HaveFiles", &lngFilesColumn},
        {"HaveFolders", &lngFoldersColumn},
        {"Comment", &lngComment},
        {"Category", &lngCategory},
        {"Loan", &lngLoan},
        {"DiskNumber", &lngDiskID},
        {"DateScan", &lngScanDate},
        {"Letter", &lngDriveLetter},
        {"Label", &lngLabel},
        {"DiskType", &lngDiskType},
        {"FileSystem", &lngFileSystem},
        {"SN", &lngSerialNumber},
        {"ComputerName", &lngComputer},
        {"Box", &lngLocation},
        {"DiskCase", &lngDiskNo},
        {"Description", &lngDescription},
        {"Capacity", &lngCapacity},
        {"FreeSpace", &lngFreeSpace},
    };
    return t;
}

const std::vector<KeyRow>& fileTable()
{
    // Positions here are not sort codes: Name is at position 4 but sorts by code 0, and TrackN is
    // at position 14 but sorts by code 9. The entry codes stand in FileSortEntries.
    static const std::vector<KeyRow> t{
        {"Category", &lngCategory},
        {"Label", &lngLabel},
        {"DiskName", &lngDiskName},
        {"DiskNumber", &lngDiskID},
        {"Name", &lngName},
        {"Size", &lngSize},
        {"Type", &lngType},
        {"Modified", &lngModified},
        {"Location", &lngPath},
        {"HaveFiles", &lngFilesColumn},
        {"HaveFolders", &lngFoldersColumn},
        {"Comment", &lngComment},
        {"DiskCase", &lngDiskNo},
        {"Description", &lngDescription},
        {"TrackN", &lngTrackNo},
    };
    return t;
}

QStringList keysOf(const std::vector<KeyRow>& table)
{
    QStringList keys;
    for (const KeyRow& r : table)
        keys << QLatin1String(r.key);
    return keys;
}

QString captionIn(const std::vector<KeyRow>& table, const QString& key)
{
    for (const KeyRow& r : table)
        if (key == QLatin1String(r.key))
            return *r.caption;
    return QString();
}

// The sort code a stored sort text names: a number as it stands, any other text through the
// names of earlier versions. A code that no entry carries gives the box's default, so that
// the box always has a selection to sort and to save by.
qint32 sortCode(const QString& stored, const std::vector<SortEntry>& entries, qint32 (*legacy)(const QString&),
                qint32 fallback)
{
    qint32 code = 0;
    // The bounds are those of qint32, so the cast below loses nothing. With the disk entries "7"
    // stays 7, "Scan date" becomes 8 through the old names, and "42" is a number that no entry
    // carries and ends as the fallback.
    if (const auto n = SettingsStore::wholeFromText(stored, -2147483647 - 1, 2147483647); n && !stored.isEmpty())
        code = qint32(*n);
    else
        code = legacy(stored);
    for (const SortEntry& e : entries)
        if (e.code == code)
            return code;
    return fallback;
}

qint32 boxIndex(const Whole& setting, qint32 count)
{
    // A count of 3 lets 0 to 2 through; -1 or 3 gives the default.
    const qint32 v = setting.read();
    return v >= 0 && v < count ? v : setting.defaultValue();
}

} // namespace

const QStringList& DiskColumnKeys()
{
    // Built at the first call and kept, so the reference handed out stays valid and the order is
    // that of the table.
    static const QStringList keys = keysOf(diskTable());
    return keys;
}

const QStringList& FileColumnKeys()
{
    static const QStringList keys = keysOf(fileTable());
    return keys;
}

QString DiskColumnCaption(const QString& key)
{
    return captionIn(diskTable(), key);
}

QString FileColumnCaption(const QString& key)
{
    return captionIn(fileTable(), key);
}

QString ColumnCaption(ColumnKind kind, const QString& key)
{
    return kind == ColumnKind::Disk ? DiskColumnCaption(key) : FileColumnCaption(key);
}

QString DefaultDiskColumns()
{
    // The order is the one in which DiskSortEntries lists its captions, not that of diskTable.
    return QStringLiteral("+Category|+Name|+Label|+DiskNumber|+DiskCase|+DiskType|+HaveFolders|+HaveFiles|+Size|"
                          "FreeSpace|Capacity|Letter|DateScan|FileSystem|SN|ComputerName|Box|Loan|Comment|Description");
}

QString DefaultFileColumns()
{
    return QStringLiteral("Category|DiskName|Label|DiskNumber|DiskCase|TrackN|+Name|+Size|+Type|+Modified|+Location|"
                          "HaveFiles|HaveFolders|Comment|Description");
}

QString CompleteDiskColumns(const QString& text)
{
    QString s = text;
    // "+Name|+Box" becomes "+Name|+Box|+DiskCase|+Description|+Capacity|+FreeSpace": Box is found
    // and left where it is, the rest are appended in this order.
    for (const char* key : {"Box", "DiskCase", "Description", "Capacity", "FreeSpace"})
        if (!s.contains(QLatin1String(key)))
            s += QStringLiteral("|+") + QLatin1String(key);
    return s;
}

QString CompleteFileColumns(const QString& text)
{
    QString s = text;
    // Each missing key goes in front of the ones added before it, so they end up in reverse:
    // "+Name" becomes "DiskCase|DiskNumber|DiskName|Label|Category|+Name" after this loop.
    for (const char* key : {"Category", "Label", "DiskName", "DiskNumber", "DiskCase"})
        if (!s.contains(QLatin1String(key)))
            s = QLatin1String(key) + u'|' + s;
    if (!s.contains(QLatin1String("Description")))
        s += QStringLiteral("|+Description");
    if (!s.contains(QLatin1String("TrackN")))
        s += QStringLiteral("|TrackN");
    return s;
}

ColumnList FillColumnList(ColumnKind kind, const QString& text)
{
    const QStringList& keys = kind == ColumnKind::Disk ? DiskColumnKeys() : FileColumnKeys();
    ColumnList list;
    for (const QString& piece : text.split(u'|')) {
        QString key = piece;
        key.remove(u'+');
        // The tick is read from the piece, since the key has already lost its "+". Pieces that are
        // no key, such as an empty one between two bars, are dropped here.
        if (keys.contains(key))
            list.push_back({key, piece.startsWith(u'+')});
    }
    return list;
}

QString ColumnListText(const ColumnList& list)
{
    QStringList pieces;
    // Unticked entries are written too, so that their place in the order survives saving. No key
    // contains "+" or "|", so FillColumnList restores the same list.
    for (const ColumnItem& item : list)
        pieces << (item.checked ? u'+' + item.key : item.key);
    return pieces.join(u'|');
}

QStringList CheckedKeys(const ColumnList& list)
{
    // ReportPlan counts its columns by the size of this result, so a ticked key that is listed
    // twice counts as two columns.
    QStringList keys;
    for (const ColumnItem& item : list)
        if (item.checked)
            keys << item.key;
    return keys;
}

std::vector<SortEntry> DiskSortEntries()
{
    // The numbers are positions in diskTable and must change together with it; the order of the
    // entries is free, as sortCode searches by code. The captions are copied, so each call gives
    // the interface texts of that moment.
    return {{lngCategory, 5},  {lngName, 0},          {lngLabel, 10},      {lngDiskID, 7},      {lngDiskNo, 16},
            {lngDiskType, 11}, {lngFoldersColumn, 3}, {lngFilesColumn, 2}, {lngDataSize, 1},    {lngFreeSpace, 19},
            {lngCapacity, 18}, {lngDriveLetter, 9},   {lngScanDate, 8},    {lngFileSystem, 12}, {lngSerialNumber, 13},
            {lngComputer, 14}, {lngLocation, 15},     {lngLoan, 6},        {lngComment, 4},     {lngDescription, 17}};
}

std::vector<SortEntry> FileSortEntries()
{
    return {{lngTrackNo, 9},  {lngName, 0},       {lngSize, 1},        {lngTypeFileExtension, 2},
            {lngModified, 3}, {lngPath, 4},       {lngFilesColumn, 5}, {lngFoldersColumn, 6},
            {lngComment, 7},  {lngDescription, 8}};
}

qint32 GetOldReportSortDisksOptions(const QString& str)
{
    // The position is the code, in step with diskTable: "Case" is at 16, where the table has
    // DiskCase. These are stored values, compared exactly, and must not follow the interface
    // language.
    static const char* const names[] = {"Name",     "Size",      "Files",       "Folders",       "Comment",
                                        "Category", "Loan",      "Disk #",      "Scan date",     "Disk letter",
                                        "Label",    "Disk type", "File system", "Serial number", "Computer",
                                        "Location", "Case",      "Description", "Capacity",      "Free space"};
    for (qint32 code = 0; code < qint32(std::size(names)); ++code)
        if (str == QLatin1String(names[code]))
            return code;
    return 0;
}

qint32 GetOldReportSortFilesOptions(const QString& str)
{
    // The codes are written out because three path names share code 4, so positions would not do.
    static const std::pair<const char*, qint32> names[] = {{"Name", 0},
                                                           {"Size", 1},
                                                           {"Type", 2},
                                                           {"Modified", 3},
                                                           {"Path", 4},
                                                           {"Path (variant 1)", 4},
                                                           {"Path (variant 2)", 4},
                                                           {"Files", 5},
                                                           {"Folders", 6},
                                                           {"Comment", 7},
                                                           {"Description", 8}};
    for (const auto& [name, code] : names)
        if (str == QLatin1String(name))
            return code;
    return 0;
}

QString DefaultListSeparator(const QLocale& locale)
{
    // With a decimal comma, a comma as separator would cut a number like 1,5 into two cells.
    return locale.decimalPoint() == QStringLiteral(",") ? QStringLiteral(";") : QStringLiteral(",");
}

ReportOptions GetReportOptions(const QLocale& locale)
{
    ErrScope err("ReportWizard.GetReportOptions");
    ReportOptions o;
    ERR_LINE;
    // The second argument is the number of choices in the box: three size types, two kinds of
    // digit grouping.
    o.sizeTypeDisk = boxIndex(SizeTypeDisk, 3);
    o.sizeFormatDisk = boxIndex(SizeFormatDisk, 2);
    o.sizeTypeFile = boxIndex(SizeTypeFile, 3);
    o.sizeFormatFile = boxIndex(SizeFormatFile, 2);
    ERR_LINE;
    o.disks = Disks.read();
    o.folders = Folders.read();
    o.files = Files.read();
    o.shortLocation = ShortLocation.read();
    o.shortCategory = ShortCategory.read();
    o.subfolders = Subfolders.read();
    o.summary = Summary.read();
    o.open = Open.read();
    ERR_LINE;
    // Both disk boxes share the entries and old names and differ only in the fallback: category
    // for the first key, name for the second.
    o.sortDisks = sortCode(SortDisks.read(), DiskSortEntries(), GetOldReportSortDisksOptions, 5);
    o.sortDisks2 = sortCode(SortDisks2.read(), DiskSortEntries(), GetOldReportSortDisksOptions, 0);
    o.sortFiles = sortCode(SortFiles.read(), FileSortEntries(), GetOldReportSortFilesOptions, 4);
    ERR_LINE;
    o.format = boxIndex(Format, 2);
    o.separator = DefaultListSeparator(locale);
    ERR_LINE;
    // Completing has to come before the split: FillColumnList makes entries only for keys found in
    // the text, so a key missing there would have no entry to tick.
    o.diskColumns = FillColumnList(ColumnKind::Disk, CompleteDiskColumns(DiskColumns.read()));
    o.fileColumns = FillColumnList(ColumnKind::File, CompleteFileColumns(FileColumns.read()));
    return o;
}

void SaveReportOptions(const ReportOptions& o)
{
    ErrScope err("ReportWizard.SaveReportOptions");
    SettingsStore::Batch batch;
    ERR_LINE;
    SizeTypeDisk.write(o.sizeTypeDisk);
    SizeFormatDisk.write(o.sizeFormatDisk);
    SizeTypeFile.write(o.sizeTypeFile);
    SizeFormatFile.write(o.sizeFormatFile);
    Disks.write(o.disks);
    Folders.write(o.folders);
    Files.write(o.files);
    ShortLocation.write(o.shortLocation);
    ShortCategory.write(o.shortCategory);
    Subfolders.write(o.subfolders);
    Summary.write(o.summary);
    Open.write(o.open);
    // Written as digits, which sortCode reads back as a number; an old sort name is thus replaced
    // by its code at the first save.
    SortDisks.write(QString::number(o.sortDisks));
    SortDisks2.write(QString::number(o.sortDisks2));
    SortFiles.write(QString::number(o.sortFiles));
    Format.write(o.format);
    Separator.write(o.separator);
    DiskColumns.write(ColumnListText(o.diskColumns));
    FileColumns.write(ColumnListText(o.fileColumns));
    ERR_LINE;
    // Comes after the last write, so that the batch covers the whole section.
    batch.commit();
}

} // namespace Reports
