// The properties window's contents by kind of item, its layout rows, and its save.

#include "properties/ItemProperties.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "browse/DiskContents.h"
#include "browse/KeyLookups.h"
#include "core/Common.h"
#include "core/DateTimeTexts.h"
#include "core/DriveInfo.h"
#include "lists/CatTreeModel.h"
#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/FileListWindow.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "platform/JetValues.h"
#include "platform/Recordset.h"
#include "scan/Scanner.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/ViewState.h"
#include "trees/NodePaths.h"
#include "trees/TreePane.h"
#include "trees/Trees.h"
#include "trees/ViewSwitch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

QString countText(double n)
{
    return Common::SizeCorrectView(n, 0, false);
}

// Below 1000 bytes the grouped number and the bytes word; from 1000 on the size with its
// unit, then the bytes in parentheses: "1.17 MB (1,234,567 bytes)".
QString sizeText(double n)
{
    // Comparisons with NaN are false, so without this test a NaN would pass the branch below and
    // reach the text with a unit.
    if (!std::isfinite(n))
        return QString();
    if (n < 1000)
        return Common::SizeCorrectView(n, 1, false);
    return Common::RoundEx(n, false) + QStringLiteral(" (") + Common::SizeCorrectView(n, 1, false) +
           QStringLiteral(")");
}

// The long date, ", " and the long time, from the stored calendar fields; empty for a date the
// catalog does not hold and for a stored value that is no date.
QString dateText(const QVariant& stored)
{
    // The value goes through two conversions, first to a stored date and then to calendar fields.
    // A Null or unreadable value is recognised only by the invalid date that comes out.
    const Jet::DateAndTime t = Jet::toDateAndTime(Jet::storedDate(stored));
    if (!t.date.isValid())
        return QString();
    const QLocale locale = QLocale::system();
    return DateTimeTexts::FormatDate(t.date) + QStringLiteral(", ") +
           locale.toString(t.time, DateTimeTexts::longTimeFormat(locale));
}

// Null reads as an empty text, so a field that was Null and one that was empty look the same to
// the comparisons with the Old copies in confirm.
QString textOf(const Snapshot& rs, QStringView field)
{
    return rs.field(field).toString();
}

// A flag read as the catalog's engine reads it; Null counts as given.
bool flagOf(const Snapshot& rs, QStringView field, bool null)
{
    // Null has to be tested first: toLongLong would turn it into 0, and the caller's default would
    // be lost.
    const QVariant v = rs.field(field);
    return v.isNull() ? null : Jet::toBool(v.toLongLong());
}

// Check box state of a stored flag: 0 clear, 1 set, Null as clear. loadSeveral adds 2 for entries
// that differ.
int boxOf(const Snapshot& rs, QStringView field)
{
    return flagOf(rs, field, false) ? 1 : 0;
}

// A folder's stored path as the window shows it: without its closing "/", the root kept.
QString shownFolder(const QString& path)
{
    const QString p = DriveInfo::GetPathWithNoSlash(path);
    return p.isEmpty() ? QStringLiteral("/") : p;
}

// Null counts as 0, so sums need no test of their own. Where Null must show as something other
// than zero, as with the capacity in loadDiskPages, the caller tests the field itself.
double numberOf(const Snapshot& rs, QStringView field)
{
    return rs.field(field).toDouble();
}

} // namespace

// IDs 3 and 7 give "in(3,7)", a single 7 gives "in(7)". elementId and loadEntries strip the same
// wrapping again, and the comma is what marks several entries, so the three must change together.
// An empty list gives "in()", which loadEntries reports as gone.
QString ItemProperties::ElementIdList(const QList<qint32>& ids)
{
    QStringList parts;
    for (const qint32 id : ids)
        parts << QString::number(id);
    return QStringLiteral("in(") + parts.join(u',') + u')';
}

// Shortens a root to the form used in the letter list: "D:/" becomes "D:", while a lone "/" stays,
// since cutting its slash would leave nothing. Without a root the first two characters of the
// folder serve, so "D:/Music" also gives "D:".
QString ItemProperties::letterOf(const QString& driveRoot, const QString& driveFolder)
{
    if (driveRoot.isEmpty())
        return driveFolder.left(2);
    if (driveRoot.size() > 1 && driveRoot.endsWith(u'/'))
        return driveRoot.chopped(1);
    return driveRoot;
}

// Starts from the defaults of Rows and lets each layout, in the order the load methods appended
// it, switch rows off or on. A folder disk carries 4 and then 6: the first hides the modified and
// accessed dates, the second also hides an empty description.
ItemProperties::Rows ItemProperties::rows() const
{
    Rows r;
    const bool noDescription = fdDescription.isEmpty();
    for (const int layout : layouts) {
        switch (layout) {
        case 1:
        case 11:
            // Layouts 1 and 11 are both for files and differ only here: loadOne picks 11 for a
            // file that has contents of its own to count.
            r.contains = layout == 11;
            r.categoryAndLocation = false;
            r.description = !noDescription;
            break;
        case 2:
        case 4:
            // A folder entry (2) and a folder disk (4) share the hidden dates. Only the entry also
            // loses category, location and description, because a disk has them as a catalogued
            // item.
            r.modified = r.accessed = false;
            if (layout == 2) {
                r.categoryAndLocation = false;
                r.description = false;
            }
            break;
        case 3:
            r.created = r.modified = r.accessed = false;
            r.contains = false;
            r.categoryAndLocation = false;
            r.description = false;
            r.comment = false; // the comment box lies below the window's edge
            break;
        case 5:
            r.created = r.modified = r.accessed = false;
            r.attributes = false;
            r.categoryAndLocation = false;
            r.description = false;
            r.comment = false;
            break;
        case 6:
            // This only switches the row off. A filled description leaves the row as the earlier
            // layouts set it.
            if (noDescription)
                r.description = false;
            break;
        default:
            break;
        }
    }
    return r;
}

// Gives 7 for "in(7)" and for a plain "7". A list such as "3,7" is no number and gives 0, so this
// is meaningful for a single entry only.
qint32 ItemProperties::elementId() const
{
    QString text = ID;
    text.remove(QStringLiteral("in("));
    text.remove(u')');
    return text.toInt();
}

// The disk's name is edited in a different field for each kind: the drive field for a whole disk
// (1), the name field for a folder disk (2). Entries have no disk name and give an empty text.
QString ItemProperties::diskName() const
{
    if (ItemKind == 1)
        return fdDriveShow;
    if (ItemKind == 2)
        return fdName;
    return QString();
}

// The summary is tested before the disk, so IsTrash wins when both flags are set. The ordinary
// captions are put in first because loadSummary replaces four of them. An item without a row sets
// gone and leaves its fields unfilled.
void ItemProperties::load()
{
    ErrScope err("PropertiesDialog.load");
    lbType = lngTypeLabel;
    lbLocation = lngPathLabel;
    lbSize = lngSizePrefix + u' ';
    lbContains = lngContainsLabel;
    ERR_LINE;
    if (IsTrash)
        loadSummary();
    else if (IsRoot)
        loadDisk();
    else
        loadEntries();
}

// Reuses the General page's fields for totals: type holds the disks, location the folders, size
// the files and contains the total size, each with a caption to match. The numbers come from the p
// members, so the catalog is not read here.
void ItemProperties::loadSummary()
{
    iconKey = QStringLiteral("AllItems");
    fdName = Lists::LanguageConvertedObjects(pDisks + pFolders + pFiles);
    OldName = fdName;
    fdType = countText(pDisks);
    fdLocation = countText(pFolders);
    fdSize = countText(pFiles);
    fdContains = sizeText(pTotalSize);
    lbType = lngDisksLabel;
    lbLocation = lngFoldersLabel;
    lbSize = lngFilesLabel;
    lbContains = lngTotalSizePrefix + u' ';
    layouts << 5;
}

// Loads the General page of a folder disk through loadOne, then the pages that belong to every
// disk. ItemKind must be settled before loadDiskPages, which chooses the pages and the editable
// name field by it.
void ItemProperties::loadDisk()
{
    ErrScope err("PropertiesDialog.loadDisk");
    ERR_LINE;
    // The aliases give the CDs row the field names of an Elements row, so that loadOne can read
    // either. Dropping one of them would break folder disks only.
    Snapshot rs(CatalogDatabase,
                QStringLiteral("SELECT CDs.*, Drive_Folder AS Path, Drive_Folder AS ElementName, "
                               "TotalSize AS ElementSize, "
                               "CASE WHEN IsFolder <> 0 THEN 'FOLDER' ELSE DriveType END AS DType "
                               "FROM CDs WHERE IDCD = ?"),
                {QVariant(ID.toLongLong())});
    if (rs.eof()) {
        gone = true;
        return;
    }
    ERR_LINE;
    fdComment = textOf(rs, u"Comment");
    fdDescription = textOf(rs, u"Description");
    OldComment = fdComment;
    OldDescription = fdDescription;
    descriptionEditable = true;
    // A disk of a folder shows its folder on the General page; the disk's kind is the stored
    // flag, not the length of its path.
    if (flagOf(rs, u"IsFolder", false)) {
        loadOne(rs, true);
        // Set after loadOne, which has just marked the item as a folder entry (3). With 3 left in
        // place, diskName would return an empty name and confirm would update the file list
        // instead of the disk list.
        ItemKind = 2;
    } else {
        ItemKind = 1;
    }
    loadDiskPages(rs);
    rs.close();
}

// Fills the loan and disk pages from the CDs row. For a folder disk loadOne must have run before,
// because OldDiskName is taken from fdName.
void ItemProperties::loadDiskPages(const Snapshot& rs)
{
    ErrScope err("PropertiesDialog.loadDiskPages");
    ERR_LINE;
    fillChooser(categories, 0);
    fillChooser(boxes, 1);
    // A fresh set is needed because IniDiskCatParams leaves the contacts untouched for a disk
    // without a loan; those of an earlier load would otherwise remain.
    disk = DiskAssignments::DiskAssignment();
    disk.ID = ID;
    ERR_LINE;
    DiskAssignments::IniDiskCatParams(disk);
    loan.ID = ID;
    // The loan part works on its own copy of the contacts, handed over before IniLoanParams runs.
    // confirm copies them back into disk before saving.
    loan.OldDiskBor = disk.OldDiskBor;
    loan.NewDiskBor = disk.NewDiskBor;
    ERR_LINE;
    loan.IniLoanParams();
    loan.FillLoanHistory();

    driveIconKey = DriveInfo::strGetDriveIcon(false, textOf(rs, u"DriveType"));
    // The volumes mounted now, the disk's own root, then no particular volume.
    cmbLetter = letterOf(textOf(rs, u"DriveRoot"), textOf(rs, u"Drive_Folder"));
    OldDiskLetter = cmbLetter;
    letters.clear();
    ERR_LINE;
    for (const QString& root : DriveInfo::GetDriveNames()) {
        const QString l = letterOf(root, QString());
        if (!letters.contains(l))
            letters << l;
    }
    std::sort(letters.begin(), letters.end());
    const QString none = QStringLiteral("?:");
    // The disk's own letter is appended after sorting, so a volume not mounted now stands behind
    // the mounted ones: C: and D: mounted and a disk from B: give C:, D:, B:, ?:. The test against
    // "?:" keeps that entry from appearing twice.
    if (!cmbLetter.isEmpty() && cmbLetter != none && !letters.contains(cmbLetter))
        letters << cmbLetter;
    letters << none;

    fdDiskLocation = textOf(rs, u"Label");
    fdFileSystem = textOf(rs, u"FileSystem");
    fdDriveType = DriveInfo::strGetDriveType(textOf(rs, u"DriveType"));
    fdSN = textOf(rs, u"SN");
    fdDateScan = dateText(rs.field(u"DateScan"));
    fdComputerName = textOf(rs, u"ComputerName");
    const qint64 number = rs.field(u"DiskNumber").toLongLong();
    // 0 and Null both show as an empty field. OldDiskNumber takes the shown text, so an untouched
    // field does not count as an edit.
    fdDiskNumber = number == 0 ? QString() : QString::number(number);
    OldDiskNumber = fdDiskNumber;
    fdDiskCase = textOf(rs, u"DiskCase");
    OldDiskCase = fdDiskCase;
    diskNumberEditable = true;
    diskCaseEditable = true;
    const QVariant capacity = rs.field(u"Capacity");
    const QVariant freeSpace = rs.field(u"FreeSpace");
    fdCapacity = capacity.isNull() ? lngNA : sizeText(capacity.toDouble());
    fdFreeSpace = freeSpace.isNull() ? lngNA : sizeText(freeSpace.toDouble());

    // A whole disk shows its details on the General page and its name can be edited there. A
    // folder disk needs that page for the folder, so the drive details move to DiskInfo and the
    // drive field shows only the volume's label.
    if (ItemKind == 1) {
        fdDriveShow = textOf(rs, u"FolderName");
        driveShowEditable = true;
        OldDiskName = fdDriveShow;
        generalShowsDisk = true;
        pages = {Page::General, Page::Loan};
        fdContains1 =
            Scanner::LanguageConvertedScanResults(numberOf(rs, u"ContainsOfFiles"), numberOf(rs, u"ContainsOfFolders"));
        fdTotalSize = sizeText(numberOf(rs, u"TotalSize"));
    } else {
        const QString label = textOf(rs, u"Label");
        // Without a label the word for disk and the letter stand in, so the field is not left
        // blank.
        fdDriveShow = label.isEmpty() ? lngDisk + u' ' + cmbLetter : label;
        driveShowEditable = false;
        OldDiskName = fdName;
        pages = {Page::General, Page::DiskInfo, Page::Loan};
        fdContains1 = lngNA;
        fdTotalSize = lngNA;
    }
    layouts << 6;
    // The Loan page has index 1 for a whole disk and 2 for a folder disk, so it is searched for
    // rather than fixed.
    if (IsCallBorrow)
        startPage = int(std::find(pages.begin(), pages.end(), Page::Loan) - pages.begin());
}

// Builds a temporary tree with CategoryFill, 0 for categories and 1 for locations, and flattens it
// into chooser rows whose indent records the depth. On an empty tree the chooser ends up empty.
void ItemProperties::fillChooser(std::vector<ChooserItem>& items, qint16 mode)
{
    ErrScope err(mode == 0 ? "PropertiesDialog.FillCatCombo" : "PropertiesDialog.FillBoxCombo");
    CatTreeModel tree(CatTreeModel::Kind::Plain);
    ERR_LINE;
    Trees::CategoryFill(tree, mode);
    items.clear();
    const QStringList top = tree.childKeys();
    if (top.isEmpty())
        return;
    // Depth first: a node before its children, its children before its next sibling.
    std::function<void(const QString&, int)> walk = [&](const QString& parent, int indent) {
        for (const QString& key : tree.childKeys(parent)) {
            items.push_back({key, tree.nameOf(key), indent});
            walk(key, indent + 1);
        }
    };
    // The top node itself is not offered. Its children start at indent 0, their children at 1, and
    // so on.
    walk(top.first(), 0);
}

// Reads one or several entries by their IDs and lets the comma in ID decide between loadOne and
// loadSeveral. Gone is set only when no row at all is found; if some of several entries are
// missing, the rest are shown.
void ItemProperties::loadEntries()
{
    ErrScope err("PropertiesDialog.loadEntries");
    m_ids.clear();
    QString list = ID;
    list.remove(QStringLiteral("in("));
    list.remove(u')');
    QJsonArray ids;
    for (const QString& part : list.split(u',', Qt::SkipEmptyParts)) {
        m_ids << part.trimmed().toInt();
        ids.append(m_ids.last());
    }
    ERR_LINE;
    // All IDs travel as one bound JSON text such as [3,7], which json_each turns back into rows.
    // The statement therefore stays the same for any number of entries.
    Snapshot rs(CatalogDatabase,
                QStringLiteral("SELECT Elements.*, Paths.Path FROM Elements "
                               "INNER JOIN Paths ON Elements.IDPATH = Paths.IDPATH "
                               "WHERE ID IN (SELECT value FROM json_each(?))"),
                {QVariant(QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)))});
    if (rs.eof()) {
        gone = true;
        return;
    }
    if (!ID.contains(u',')) {
        ERR_LINE;
        fdComment = textOf(rs, u"Comment");
        OldComment = fdComment;
        // The description (an audio track's title from the disc lookup) is shown as stored
        // and cannot be edited here.
        fdDescription = textOf(rs, u"Description");
        OldDescription = fdDescription;
        loadOne(rs, false);
    } else {
        loadSeveral(rs);
    }
    rs.close();
}

// Folds all rows into one set of fields in a single pass. Path, type and each attribute start
// unset, take the first row's value, and change to a "mixed" value at the first row that differs.
void ItemProperties::loadSeveral(const Snapshot& rs)
{
    ErrScope err("PropertiesDialog.loadSeveral");
    layouts << 3;
    iconKey = QStringLiteral("AllItems");
    double files = 0, folders = 0, total = 0;
    QString path, type;
    int marks[5] = {-1, -1, -1, -1, -1};
    const QStringView attrs[5] = {u"ReadOnly", u"Archive", u"Hidden", u"System", u"Compressed"};
    // The rows are walked on the caller's own cursor, which stands at the end afterwards.
    // loadEntries only closes it then; reading fields from it after this call would find no row.
    Snapshot& walk = const_cast<Snapshot&>(rs);
    while (!walk.eof()) {
        ERR_LINE;
        const bool isFolder = flagOf(walk, u"IsFolder", true);
        if (isFolder) {
            files += numberOf(walk, u"ContainsOfFiles");
            // The folder itself counts too: one holding 10 files and 2 folders adds 10 files and 3
            // folders.
            folders += numberOf(walk, u"ContainsOfFolders") + 1;
        } else {
            files += 1;
        }
        total += numberOf(walk, u"ElementSize");
        const QString rowPath = textOf(walk, u"Path");
        // The various-folders text, once set, also differs from the paths of later rows and so
        // stays. The type below works the same way.
        if (path.isEmpty())
            path = rowPath;
        else if (path != rowPath)
            path = lngVariousFolders;
        qint32 index = -1;
        QString typeName;
        Lists::GetFileIconType(textOf(walk, u"ElementName"), isFolder ? 1 : 0, index, typeName);
        if (type.isEmpty())
            type = typeName;
        else if (type != typeName)
            type = lngMultipleTypes;
        // A mark goes from -1 (no row yet) to 0 or 1 and to 2 once rows disagree. Rows with 1, 1,
        // 0 leave 1, 1, 2. As v is only 0 or 1, a 2 is not undone by later rows.
        for (int i = 0; i < 5; ++i) {
            const int v = boxOf(walk, attrs[i]);
            if (marks[i] < 0)
                marks[i] = v;
            else if (marks[i] != v)
                marks[i] = 2;
        }
        walk.moveNext();
    }
    // The prefix is added only when all entries share one folder. It has to wait until after the
    // loop, since a prefixed path would no longer match the rows.
    if (path != lngVariousFolders)
        path = lngAllInPrefix + u' ' + shownFolder(path);
    if (type != lngMultipleTypes)
        type = lngAllOfTypePrefix + u' ' + type;
    fdSize = sizeText(total);
    fdName = Scanner::LanguageConvertedScanResults(files, folders);
    OldName = fdName;
    fdType = type;
    fdLocation = path;
    // The indexes follow the order of attrs, where Hidden comes before System. A mark still at -1
    // becomes a clear box.
    chR = std::max(marks[0], 0);
    chA = std::max(marks[1], 0);
    chH = std::max(marks[2], 0);
    chS = std::max(marks[3], 0);
    chC = std::max(marks[4], 0);
}

// Fills the General page from one row, either an entry or, with isDisk, a CDs row under the
// aliases of loadDisk. The fields that only Elements has, such as IDPATHSELF and IsRenamed, are
// read on the entry paths.
void ItemProperties::loadOne(const Snapshot& rs, bool isDisk)
{
    ErrScope err("PropertiesDialog.loadOne(isDisk)", isDisk);
    const bool isFolder = isDisk || flagOf(rs, u"IsFolder", true);
    ERR_LINE;
    if (isFolder) {
        ItemKind = 3;
        layouts << (isDisk ? 4 : 2);
        fdContains =
            Scanner::LanguageConvertedScanResults(numberOf(rs, u"ContainsOfFiles"), numberOf(rs, u"ContainsOfFolders"));
    } else {
        ItemKind = 4;
        // A file with a folder path of its own has files and folders below it, so it gets the
        // layout that shows the contents row.
        if (!rs.field(u"IDPATHSELF").isNull()) {
            layouts << 11;
            fdContains = Scanner::LanguageConvertedScanResults(numberOf(rs, u"ContainsOfFiles"),
                                                               numberOf(rs, u"ContainsOfFolders"));
        } else {
            layouts << 1;
        }
    }
    ERR_LINE;
    // The type and picture are derived from a name, so it must be the one on the medium. An
    // IMG1.jpg shown as "Beach" has to be looked up by RealName, because the alias carries no
    // extension. Audio tracks use a fixed .cda name whatever their title is.
    QString typedName;
    if (flagOf(rs, u"IsAudio", false)) {
        typedName = QStringLiteral("w.cda");
        fdTrackN = lngTrack + u' ' + textOf(rs, u"TrackN");
    } else if (isDisk) {
        typedName = textOf(rs, u"ElementName");
    } else if (flagOf(rs, u"IsRenamed", false)) {
        typedName = textOf(rs, u"RealName");
    } else {
        typedName = textOf(rs, u"ElementName");
    }
    qint32 index = 0;
    QString typeName;
    Lists::GetFileIconType(typedName, isFolder ? 1 : 0, index, typeName);
    fdSize = sizeText(numberOf(rs, u"ElementSize"));
    if (isDisk) {
        iconKey = QStringLiteral("FOLDER");
        fdName = textOf(rs, u"FolderName");
        OldName = fdName;
        nameEditable = true;
        fdLocation = Common::SplitingParentFolder(DriveInfo::GetPathWithNoSlash(textOf(rs, u"Path")));
    } else {
        iconIndex = index;
        fdLocation = shownFolder(textOf(rs, u"Path"));
        fdName = textOf(rs, u"ElementName");
        OldName = fdName;
        // While the lock is set chooseNameOption returns at once, so a change of the name option
        // during loading cannot swap the two names before both are filled.
        NameOptionLock = true;
        nameOptionsVisible = true;
        if (flagOf(rs, u"IsRenamed", false)) {
            nameEditable = true;
            aliasSelected = true;
            ElementRealName = textOf(rs, u"RealName");
            ElementAlias = fdName;
        } else {
            nameEditable = false;
            aliasSelected = false;
            ElementRealName = fdName;
            // Without an alias the real name is the starting text, so choosing the alias option
            // begins with it instead of an empty field.
            ElementAlias = fdName;
        }
        NameOptionLock = false;
    }
    fdType = typeName;
    fdCreated = dateText(rs.field(u"CreationTime"));
    fdModified = dateText(rs.field(u"LastWriteTime"));
    fdAccessed = dateText(rs.field(u"LastAccessTime"));
    chR = boxOf(rs, u"ReadOnly");
    chA = boxOf(rs, u"Archive");
    chS = boxOf(rs, u"System");
    chH = boxOf(rs, u"Hidden");
    chC = boxOf(rs, u"Compressed");
}

// Switches the name field between the real name (0) and the alias. With the alias edited to
// "Beach", choosing 0 keeps "Beach" in ElementAlias and shows IMG1.jpg; choosing the alias again
// brings "Beach" back.
void ItemProperties::chooseNameOption(int index)
{
    if (NameOptionLock)
        return;
    if (index == 0) {
        nameEditable = false;
        aliasSelected = false;
        // The edited alias must be put aside before the next line overwrites the field, or the
        // user's text would be lost.
        ElementAlias = fdName;
        fdName = ElementRealName;
    } else {
        nameEditable = true;
        aliasSelected = true;
        fdName = ElementAlias;
    }
}

// Codes below 32 pass so that control keys such as Backspace still work. Of the printable
// characters only the digits 0 to 9 are let through.
bool ItemProperties::diskNumberKeyAllowed(QChar c)
{
    return c.unicode() < 32 || (c >= u'0' && c <= u'9');
}

// Keeps the leading digits without their zeros: "0042x" gives "42", while "0", "x1" and an empty
// text give an empty one, the same form loadDiskPages uses for no number.
QString ItemProperties::normalizedDiskNumber(const QString& text)
{
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        // Tested after every digit, so value stays far below the limit of qint64 however long the
        // text is.
        if (value > std::numeric_limits<qint32>::max())
            return text; // beyond the field: the save refuses it with its message
    }
    return value > 0 ? QString::number(value) : QString();
}

// Saves the edits in one transaction. False means that the disk number is taken and nothing was
// stored. True covers a finished save, an item with nothing to store, and one that has vanished,
// which gone tells apart. Other errors are thrown on.
bool ItemProperties::confirm()
{
    ErrScope err("PropertiesDialog.confirm");
    ERR_LINE;
    // Only a changed number is looked up. The check stands before the transaction, so none is open
    // while the message waits for the user.
    if (fdDiskNumber != OldDiskNumber && !Scanner::DiskNumberIsFree(fdDiskNumber)) {
        Prompts::Message m;
        m.text = lngDiskIDExists;
        m.icon = Prompts::Icon::Warning;
        Prompts::show(m);
        return false;
    }
    // Several entries and a summary have nothing of their own to store (their comment box
    // is not shown): OK only closes, also on a catalog that cannot be written.
    if (!IsRoot && ItemKind != 3 && ItemKind != 4)
        return true;
    ERR_LINE;
    const qint16 TreeMode = ViewSwitch::WhatCATIsChecked();
    const QString userDiskName = diskName();
    // The contact is edited in the loan part, so disk holds stale values until this copy. Both the
    // tests below and UpdateGlobalInfo read it from disk.
    disk.NewDiskBor = loan.NewDiskBor;
    disk.OldDiskBor = loan.OldDiskBor;
    ERR_LINE;
    // The second argument names the tree: 0 categories, 1 locations, 2 contacts. The old and the
    // new place are both tested because a disk's texts are refreshed in the list only if it
    // belongs there before and after the save.
    const bool OldCatIn = NodePaths::IsWithinCategory2(disk.OldDiskCat, 0);
    const bool NewCatIn = NodePaths::IsWithinCategory2(disk.NewDiskCat, 0);
    const bool OldBorIn = NodePaths::IsWithinCategory2(disk.OldDiskBor, 2);
    const bool NewBorIn = NodePaths::IsWithinCategory2(disk.NewDiskBor, 2);
    const bool OldBoxIn = NodePaths::IsWithinCategory2(disk.OldDiskBox, 1);
    const bool NewBoxIn = NodePaths::IsWithinCategory2(disk.NewDiskBox, 1);

    ERR_LINE;
    // The lists show the new texts only once the catalog holds them.
    std::function<void()> showTexts;
    // A description the user cannot edit is stored back exactly as it was read.
    const QString description = descriptionEditable ? fdDescription : OldDescription;
    std::optional<Transaction> trans(std::in_place, CatalogWorkspace);
    try {
        ERR_LINE;
        // The item may have been removed since it was loaded. The transaction is ended before
        // cancelDialog and itemGone, so the added categories are stored outside it and it is not
        // held open behind a message.
        if (!stillCatalogued()) {
            gone = true;
            trans.reset();
            cancelDialog();
            itemGone();
            return true;
        }
        const bool letterChanged = IsRoot && cmbLetter != OldDiskLetter;
        // An uneditable description equals its Old copy here and cannot trigger a save.
        // UpdateComment writes all the texts together, so one difference is enough.
        const bool edited = letterChanged || fdName != OldName || fdComment != OldComment ||
                            description != OldDescription || userDiskName != OldDiskName ||
                            fdDiskNumber != OldDiskNumber || fdDiskCase != OldDiskCase;
        if (edited) {
            // A disk's ID is a plain number, while an entry's is wrapped as "in(7)" and needs
            // elementId.
            const qint32 id = IsRoot ? ID.toInt() : elementId();
            if (letterChanged) {
                ERR_LINE;
                DriveInfo::UpdateDriveDiskInPath(id, cmbLetter);
            }
            ERR_LINE;
            Scanner::UpdateComment(id, description, fdComment, userDiskName, fdDiskNumber, fdDiskCase, IsRoot,
                                   letterChanged ? cmbLetter : QString(), ElementRealName, fdName, aliasSelected);
            if (ItemKind == 3 || ItemKind == 4) {
                // The texts from the window are read when the function runs, after the commit,
                // while id and description are copied because they are locals of this method.
                showTexts = [this, id, description] {
                    UpdateMainFileList(id, fdName, Common::NzMultiline(fdComment, QString()).toString(),
                                       Common::NzMultiline(description, QString()).toString());
                };
            } else if (ViewState::CurrentDType == u"ALL" || ViewState::CurrentDType == disk.DType) {
                bool RootSelected = false;
                if (CatTreeModel* tree = ListPanes::currentTree()) {
                    const QString selected = tree->selectedKey();
                    // A selected node that is its own top-level node means the whole tree is
                    // shown, so the place of the disk below it does not matter.
                    RootSelected = !selected.isEmpty() && selected == tree->topLevelKey(selected);
                }
                // In the category and location trees a selected root is enough. Under the root of
                // the contacts the disk must also have a contact before and after. A disk moved
                // from the selected category to another has OldCatIn true and NewCatIn false, so
                // its row is not touched here.
                bool listed = false;
                if (TreeMode == 0)
                    listed = RootSelected || (OldCatIn && NewCatIn);
                else if (TreeMode == 1)
                    listed = RootSelected || (OldBoxIn && NewBoxIn);
                else
                    listed = (RootSelected && !disk.OldDiskBor.isEmpty() && !disk.NewDiskBor.isEmpty()) ||
                             (OldBorIn && NewBorIn);
                if (listed) {
                    showTexts = [this, userDiskName] {
                        CommentAndNameUpdate(userDiskName, fdComment, fdDiskNumber, fdDiskCase, cmbLetter);
                    };
                }
            }
        }
        if (IsRoot) {
            ERR_LINE;
            // The same two calls as in cancelDialog, so nodes added from this window are kept
            // whether it is confirmed or cancelled. They come before the assignments, which may
            // refer to them.
            TreePane::UpdateMainCatTree(AddCat, loan.AddBor, AddBox);
            ERR_LINE;
            Lists::AddChildCatRecords();
            ERR_LINE;
            loan.storeQueue();
            std::optional<DiskAssignments::LoanUpdate> borProp;
            // A new contact is passed on in borProp and stored by UpdateGlobalInfo. For an
            // unchanged contact with edited loan details UpdateGlobalInfo has no changed
            // assignment to write, so storeLoan is called here. A removed contact leaves borProp
            // empty, which ends the loan.
            if (disk.NewDiskBor != disk.OldDiskBor && !disk.NewDiskBor.isEmpty()) {
                borProp = loan.loanUpdate();
                loan.DiskIsLend = borProp->isLend;
            } else if (disk.NewDiskBor == disk.OldDiskBor && !disk.NewDiskBor.isEmpty() && loan.LoanChanged) {
                borProp = loan.loanUpdate();
                loan.DiskIsLend = borProp->isLend;
                ERR_LINE;
                DiskAssignments::storeLoan(ID.toInt(), *borProp);
            }
            ERR_LINE;
            DiskAssignments::UpdateGlobalInfo(disk, loan.DiskIsLend, borProp);
        }
        ERR_LINE;
        // An error while the lists are refreshed afterwards still reaches the caller, but the
        // catalog already holds the save.
        trans->commit();
        ERR_LINE;
        if (showTexts)
            showTexts();
    } catch (...) {
        // trans is declared outside the try block, so the transaction still exists here and is
        // destroyed only as the exception leaves the method.
        ErrorHandling::ErrPreserve();
        throw;
    }
    return true;
}

// Selects a constant, so a valid result says only that the row exists. confirm asks inside its
// transaction, right before writing.
bool ItemProperties::stillCatalogued() const
{
    ErrScope err("PropertiesDialog.stillCatalogued");
    ERR_LINE;
    if (IsRoot)
        return CatalogDatabase.lookup(QStringLiteral("SELECT 1 FROM CDs WHERE IDCD = ?"), {ID.toLongLong()}).isValid();
    return CatalogDatabase.lookup(QStringLiteral("SELECT 1 FROM Elements WHERE ID = ?"), {elementId()}).isValid();
}

// Tells the user, then reads the disk list again for the current filter and node. Without a main
// window only the message appears.
void ItemProperties::itemGone()
{
    ErrScope err("PropertiesDialog.itemGone");
    Prompts::information(lngItemGone);
    MainFormDisks* const win = MainFormDisks::current();
    if (!win)
        return;
    ERR_LINE;
    win->CheckTab(ViewState::CurrentDType, ViewState::CurrentNodeKey, true, true);
    // The contents pane of a disk that is still listed shows its folder anew.
    Lists::FileListWindow* pane = ListPanes::currentContentsPane();
    // The pane is asked for after the list was reloaded, and it is filled again only if it has a
    // folder selected.
    if (!pane || pane->selectedFolderKey().isEmpty())
        return;
    ERR_LINE;
    Lists::FillList(Common::GetID1(pane->selectedFolderKey()), *pane);
}

// Keeps the categories, contacts and locations added from this window although its other edits are
// dropped. confirm also uses it for an item that has vanished.
void ItemProperties::cancelDialog()
{
    ErrScope err("PropertiesDialog.cancelDialog");
    ERR_LINE;
    TreePane::UpdateMainCatTree(AddCat, loan.AddBor, AddBox);
    ERR_LINE;
    Lists::AddChildCatRecords();
}

// Shows a saved disk's texts in the disk list and, if its contents are open, in the pane's root
// folder. The name is trimmed for both, and an empty disk number is passed on as 0.
void ItemProperties::CommentAndNameUpdate(const QString& pUserDiskName, const QString& pComment,
                                          const QString& pDiskNumber, const QString& pDiskCase,
                                          const QString& pDiskLetter)
{
    ErrScope err("PropertiesDialog.CommentAndNameUpdate(pUserDiskName,pComment,pDiskNumber,pDiskCase,pDiskLetter)",
                 pUserDiskName, pComment, pDiskNumber, pDiskCase, pDiskLetter);
    MainFormDisks* const win = MainFormDisks::current();
    if (!win)
        return;
    const QString key = Common::DiskKey(ID.toInt());
    ERR_LINE;
    // A row the list does not hold (another filter since it was read) has nothing to show.
    if (Lists::DiskListModel* list = ListPanes::currentDiskList(); list && list->contains(key))
        list->setDiskTexts(key, pUserDiskName.trimmed(), Common::NzMultiline(pComment, QString()).toString(),
                           pDiskNumber.toInt(), pDiskLetter, pDiskCase);
    ERR_LINE;
    Lists::FileListWindow* pane = ListPanes::currentContentsPane();
    // The pane may show another disk than the edited one, so the root's disk ID is compared before
    // its node is renamed.
    if (pane && !pane->selectedFolderKey().isEmpty() && !pane->folderRootKey().isEmpty() &&
        KeyLookups::GetIDTreeRoot(pane->folderRootKey()) == ID.toInt())
        pane->setFolderNodeText(pane->folderRootKey(), pUserDiskName.trimmed());
}

// Shows a saved entry's texts in the contents pane, where a folder can appear both as a row of the
// file list and as a node of the folder tree. An entry the pane does not know has an empty key and
// changes nothing.
void ItemProperties::UpdateMainFileList(qint32 pID, const QString& pName, const QString& pComment,
                                        const QString& pDescription)
{
    ErrScope err("PropertiesDialog.UpdateMainFileList(pID,pName,pComment,pDescription)", pID, pName, pComment,
                 pDescription);
    Lists::FileListWindow* pane = ListPanes::currentContentsPane();
    if (!pane)
        return;
    bool isFile = false;
    ERR_LINE;
    const QString key = KeyLookups::GetKeyInLV1(pID, isFile);
    if (key.isEmpty())
        return;
    Lists::FileListModel& list = pane->fileList();
    const int r = list.rowOf(key);
    // A missing row does not end the method, since a folder may still have a node in the tree.
    if (r >= 0) {
        // The row's type and picture follow the name on the medium, which an alias keeps apart
        // from the name shown: as stored now.
        ERR_LINE;
        Snapshot stored(CatalogDatabase, QStringLiteral("SELECT IsRenamed, RealName FROM Elements WHERE ID = ?"),
                        {pID});
        // An entry whose row is gone by now counts as not renamed and gets an empty real name.
        const bool renamed = !stored.eof() && flagOf(stored, u"IsRenamed", false);
        const QString realName = renamed ? textOf(stored, u"RealName") : QString();
        stored.close();
        list.setTexts(r, pName, renamed, realName, pComment, pDescription);
    }
    if (isFile)
        return;
    // Only folders get this far. The node is renamed only if the key yields a path ID and the tree
    // holds that node.
    const qint32 idPath = Common::GetIDPATH(key);
    if (idPath > 0 && DiskFolders::IsNodeExist2(Common::NodeKey(idPath)))
        pane->setFolderNodeText(Common::NodeKey(idPath), pName);
}
