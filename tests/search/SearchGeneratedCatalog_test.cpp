// Searches of a catalog scanned from a generated tree of a few thousand entries, checked
// against a plain reading of the same catalog: every row of a table of searches (words,
// masks, sizes, dates, attributes, scopes) is found with its folder, size and date, nothing
// else is, the counts and the progress agree, and a run stopped halfway keeps the first rows
// in key order.

#include "SearchTestSupport.h"
#include "browse/DiskFolders.h"
#include "catalog/ClassificationTree.h"
#include "platform/JetLike.h"
#include "scan/ScanTestSupport.h"
#include "support/GeneratedTree.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <string_view>

using CatalogSearch::ScopeRow;
using CatalogSearch::SearchCriteria;
using namespace Qt::Literals::StringLiterals;

namespace {

// One entry as the catalog holds it, with its folder and disk.
struct Entry {
    // The entries are read in ascending order of this key, and entry() relies on that.
    qint32 id = 0;
    // Needed for the order of reading: searches limited to folder scopes go through the entries
    // folder by folder.
    qint32 idpath = 0;
    QString name;
    // A QVariant keeps Null apart from an empty text; a Null comment matches no words at all.
    QVariant comment;
    double size = 0;
    // The stored day number, or Null, which fails every date limit.
    QVariant date;
    bool folder = false;
    bool flags[5] = {}; // Archive, ReadOnly, Hidden, System, Compressed
    QString path;
    // Taken from the folder's row, so all entries of one folder share it.
    bool inArchive = false;
    qint32 idcd = 0;
    QString kind; // the disk's drive type, FOLDER for a scanned folder
    // Compared with the entry's path to tell whether it lies directly in the disk's top folder.
    QString diskRoot;
    // The index is the mode of a group scope: 0, 1 or 2.
    QVariant pedigree[3]; // of the disk's category, location and contact
};

// One disk, for the searches that take disks.
struct Disk {
    qint32 idcd = 0;
    QString name;
    QVariant comment;
    double size = 0;
    QVariant date;
    bool flags[5] = {};
    QString kind;
    QVariant pedigree[3];
};

// The catalog is scanned once for the whole suite. Each test opens its own connection and reads
// all rows into plain lists, from which expectedEntries and expectedDisks work out the right
// answer in C++. The tests then compare that with what StartSearch puts into the result model.
class SearchGeneratedCatalog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const QString tree = s_dir->filePath(u"tree"_s);
        // The same three numbers go to make() and folders(), so the folder list describes the tree
        // on disk.
        ASSERT_TRUE(GeneratedTree::make(tree, {4000, 400, 5}));
        const QStringList folders = GeneratedTree::folders({4000, 400, 5});
        s_catalog = s_dir->filePath(u"generated.tnwc"_s);
        SettingsStore::setFilePath(s_dir->filePath(u"settings.ini"_s));
        ASSERT_EQ(CatalogMaintenance::CreateDB(s_catalog, false), 1);
        TestHost host;
        host.texts.driveType = u"FIXED"_s;
        host.texts.userDiskName = u"Whole tree"_s;
        QString path = tree;
        // Scan has to return false for the suite to go on.
        ASSERT_FALSE(Scanner::Scan(path, {}, host));
        // Two more disks of parts of the tree: the same names under other disks, other
        // kinds, categories, locations and a contact.
        host.texts.userDiskName = u"Report disk"_s;
        path = tree + u'/' + folders.at(1);
        ASSERT_FALSE(Scanner::Scan(path, {}, host));
        host.texts.userDiskName = u"Third"_s;
        path = tree + u'/' + folders.at(2);
        ASSERT_FALSE(Scanner::Scan(path, {}, host));
        const auto exec = [](const QString& sql) { CatalogDatabase.execute(sql); };
        // These values are what the scope cases ask for: category 4 and location 3 lead to this
        // disk, contact 1 to disk 3. IsFolder is cleared because a scanned folder counts as kind
        // FOLDER whatever its DriveType says. Disk 1 keeps the flag, so all three kinds occur.
        exec(u"UPDATE CDs SET IsFolder = 0, DriveType = 'CDROM', IDC = 4, IDX = 3, Comment = 'red disk' "
             "WHERE IDCD = 2"_s);
        exec(u"UPDATE CDs SET IsFolder = 0, DriveType = 'FIXED', IDC = 5, IDB = 1, IsLend = -1 WHERE IDCD = 3"_s);
        // Gives entry 97 the comment "red note 97", entry 194 "red note 194", and so on. The other
        // entries keep the comment they were scanned with.
        exec(u"UPDATE Elements SET Comment = 'red note ' || ID WHERE ID % 97 = 0"_s);
        // Archive falls on multiples of 7 and System on multiples of 11, so both are set on
        // multiples of 77. The case that wants all the selected attributes needs such entries.
        exec(u"UPDATE Elements SET Archive = -1 WHERE ID % 7 = 0"_s);
        exec(u"UPDATE Elements SET System = -1 WHERE ID % 11 = 0"_s);
        // Every fiftieth folder is treated as an archive, which hides its entries from searches
        // that leave archives out.
        exec(u"UPDATE Paths SET IsArchive = -1 WHERE IDPATH % 50 = 0"_s);
        // Closes the connection used for scanning; each test opens the catalog anew in SetUp.
        Program::Closing();
        Scanner::ClearBuffers();
    }
    static void TearDownTestSuite()
    {
        // The settings path is reset first, as it points into the folder about to be deleted along
        // with the QTemporaryDir.
        SettingsStore::setFilePath(QString());
        delete s_dir;
        s_dir = nullptr;
    }

    void SetUp() override
    {
        ErrorHandling::resetState();
        SettingsStore::setFilePath(s_dir->filePath(u"settings.ini"_s));
        // The rows are compared with the stored sizes for folders too, so folder sizes have to be
        // shown.
        ShowFolderSizePref = true;
        CatalogPath = s_catalog;
        CatalogDatabase = Database::open(CatalogPath, OpenMode::ReadWrite);
        // Uses the locale that is also given to StartSearch and sizeLimitBytes.
        results.setLocale(en);
        readEverything();
    }
    void TearDown() override
    {
        Program::Closing();
        CatalogPath.clear();
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    // Reads the catalog with plain joins and no search conditions. The inner joins drop disks
    // whose category or location row is missing, which a search does not find either, while the
    // LEFT JOIN keeps disks that are not lent, with a Null pedigree for the contact.
    void readEverything()
    {
        Statement s = CatalogDatabase.prepare(
            u"SELECT E.ID, E.IDPATH, E.ElementName, E.Comment, E.ElementSize, E.LastWriteTime, E.IsFolder, E.Archive, "
            "E.ReadOnly, E.Hidden, E.System, E.Compressed, P.Path, P.IsArchive, C.IDCD, "
            "CASE WHEN C.IsFolder <> 0 THEN 'FOLDER' ELSE C.DriveType END, C.Drive_Folder, Cat.Pedigree, "
            "Box.Pedigree, Bor.Pedigree "
            "FROM Elements E JOIN Paths P ON P.IDPATH = E.IDPATH JOIN CDs C ON C.IDCD = P.IDCD "
            "JOIN Categories Cat ON Cat.ID = C.IDC JOIN Boxes Box ON Box.ID = C.IDX "
            "LEFT JOIN Borrows Bor ON Bor.ID = C.IDB ORDER BY E.ID"_s);
        while (s.step()) {
            Entry e;
            // The counter walks along the SELECT list, so the assignments below must stay in
            // exactly the order of its columns.
            int col = 0;
            e.id = s.columnInt(col++);
            e.idpath = s.columnInt(col++);
            e.name = s.columnText(col++);
            e.comment = s.columnValue(col++);
            e.size = s.columnDouble(col++);
            e.date = s.columnValue(col++);
            e.folder = s.columnBool(col++);
            // Fills Archive, ReadOnly, Hidden, System and Compressed in this order, which
            // attributesMatch repeats for the ticks.
            for (bool& f : e.flags)
                f = s.columnBool(col++);
            e.path = s.columnText(col++);
            e.inArchive = s.columnBool(col++);
            e.idcd = s.columnInt(col++);
            e.kind = s.columnText(col++);
            e.diskRoot = s.columnText(col++);
            for (QVariant& p : e.pedigree)
                p = s.columnValue(col++);
            entries.push_back(e);
        }
        Statement d = CatalogDatabase.prepare(
            u"SELECT C.IDCD, C.FolderName, C.Comment, C.TotalSize, C.LastWriteTime, C.Archive, C.ReadOnly, "
            "C.Hidden, C.System, C.Compressed, CASE WHEN C.IsFolder <> 0 THEN 'FOLDER' ELSE C.DriveType END, "
            "Cat.Pedigree, Box.Pedigree, Bor.Pedigree FROM CDs C JOIN Categories Cat ON Cat.ID = C.IDC "
            "JOIN Boxes Box ON Box.ID = C.IDX LEFT JOIN Borrows Bor ON Bor.ID = C.IDB"_s);
        while (d.step()) {
            Disk k;
            k.idcd = d.columnInt(0);
            k.name = d.columnText(1);
            k.comment = d.columnValue(2);
            k.size = d.columnDouble(3);
            k.date = d.columnValue(4);
            // Columns 5 to 9 hold the flags, column 10 the kind and columns 11 to 13 the
            // pedigrees.
            for (int f = 0; f < 5; ++f)
                k.flags[f] = d.columnBool(5 + f);
            k.kind = d.columnText(10);
            for (int t = 0; t < 3; ++t)
                k.pedigree[t] = d.columnValue(11 + t);
            disks.push_back(k);
        }
    }

    // --- the meaning of each criterion, applied to one row ---

    // Whether a text matches the words; a Null text matches none.
    static bool wordsMatch(const SearchCriteria& c, const QVariant& text)
    {
        if (text.isNull())
            return false;
        const QStringList words = Common::SplitWords(c.text);
        const bool all = c.wordsMode == Common::WordsMode::AllTheseWords;
        // One loop serves both modes. When all words are required, the first miss returns false;
        // when one is enough, the first hit returns true. If no word decides, the answer is that
        // of the mode itself: true for all, false for one.
        for (const QString& w : words) {
            // A word is looked for anywhere in the text unless it is exact or brings its own
            // asterisk: "report" becomes "*report*", while "*.pdf" stays and so must match to the
            // end. A word with only ? or # still gets the asterisks.
            const bool hit = JetLike(c.exact || w.contains(u'*') ? w : u'*' + w + u'*').matches(text.toString());
            if (hit != all)
                return hit;
        }
        return all;
    }
    static bool textMatches(const SearchCriteria& c, const QString& name, const QVariant& comment)
    {
        // Without words every row passes, including those with a Null comment, so this comes
        // before the two fields are looked at.
        if (Common::SplitWords(c.text).isEmpty())
            return true;
        // Name and comment are tested separately. When all words are required, one word in the
        // name and the other in the comment is not a match.
        return (c.inName && wordsMatch(c, name)) || (c.inComment && wordsMatch(c, comment));
    }
    static bool dateMatches(const SearchCriteria& c, const QVariant& date)
    {
        // An entry without a date passes only while neither limit is set.
        if (!c.dateMin && !c.dateMax)
            return true;
        if (date.isNull())
            return false;
        const double d = date.toDouble();
        if (c.dateMin && d < Jet::fromDateTime(QDateTime(*c.dateMin, QTime(0, 0))))
            return false;
        // The upper limit is midnight of the following day, exclusive, so a latest date of 31 July
        // 2014 admits everything before 1 August 00:00.
        return !c.dateMax || d < Jet::fromDateTime(QDateTime(c.dateMax->addDays(1), QTime(0, 0)));
    }
    bool sizeMatches(const SearchCriteria& c, double size) const
    {
        const std::optional<double> min = CatalogSearch::sizeLimitBytes(c.sizeMin, en);
        const std::optional<double> max = CatalogSearch::sizeLimitBytes(c.sizeMax, en);
        // Both limits are inclusive, and one that is unticked or unreadable is simply skipped.
        return (!min || size >= *min) && (!max || size <= *max);
    }
    static bool attributesMatch(const SearchCriteria& c, const bool (&flags)[5])
    {
        if (!c.attrOn)
            return true;
        // The order must match the flags array, because the two are compared index by index.
        const bool ticked[5] = {c.archive, c.readOnly, c.hidden, c.system, c.compressed};
        bool any = false, all = true, only = true, tickedAny = false;
        // Works out the three modes in one pass. With archive and hidden set on the row and only
        // archive ticked, any and all are true, but only is false because hidden differs.
        for (int f = 0; f < 5; ++f) {
            tickedAny = tickedAny || ticked[f];
            if (ticked[f]) {
                any = any || flags[f];
                all = all && flags[f];
            }
            only = only && flags[f] == ticked[f];
        }
        switch (CatalogSearch::AttrMode(c.attrMode)) {
        case CatalogSearch::AttrMode::AnyOfTheSelected:
            // With nothing ticked the first two modes let each row pass. The third has no such
            // exception and then wants all five flags off.
            return !tickedAny || any;
        case CatalogSearch::AttrMode::AllOfTheSelected:
            return !tickedAny || all;
        case CatalogSearch::AttrMode::SelectedOnly:
            return only;
        }
        return true;
    }
    // The ticked drive types and scopes; a disk or folder scope holds entries only.
    static bool inScope(const SearchCriteria& c, const QString& kind, const QVariant (&pedigree)[3], const Entry* e)
    {
        // The limit to the top folder applies to entries of a ticked drive type; a disk, passed
        // with a null entry, is not affected by it.
        for (const CatalogSearch::DriveTypeRow& t : c.driveTypes)
            if (t.checked && t.dtype == kind && (!e || c.subFolders || e->path == e->diskRoot))
                return true;
        for (const ScopeRow& s : c.scopes) {
            if (!s.checked)
                continue;
            if (s.group) {
                // A pedigree lists the node with those above it, so containing the scope's segment
                // means the disk sits at that node or below. It is Null for a disk without a
                // contact, which then matches no contact scope.
                const QVariant& p = pedigree[s.mode];
                if (!p.isNull() && p.toString().contains(s.segment()))
                    return true;
            } else if (e && e->idcd == s.id && (c.subFolders ? e->path.startsWith(s.path) : e->path == s.path)) {
                return true;
            }
        }
        return false;
    }

    // The ids come out in ascending order because the entries were read that way. The results are
    // sorted to be compared with this list, and the check of a stopped run takes its first rows
    // from it.
    QList<qint32> expectedEntries(const SearchCriteria& c) const
    {
        QList<qint32> out;
        // With neither kind wanted, or neither names nor comments, nothing is found, even when
        // there are no words to look for.
        if ((!c.folders && !c.files) || (!c.inName && !c.inComment))
            return out;
        for (const Entry& e : entries) {
            if (!inScope(c, e.kind, e.pedigree, &e) || (e.inArchive && !c.archives) ||
                (e.folder ? !c.folders : !c.files))
                continue;
            if (textMatches(c, e.name, e.comment) && dateMatches(c, e.date) && sizeMatches(c, e.size) &&
                attributesMatch(c, e.flags))
                out << e.id;
        }
        return out;
    }
    QList<qint32> expectedDisks(const SearchCriteria& c) const
    {
        QList<qint32> out;
        // The file and folder ticks play no part here, but the two name boxes do.
        if (!c.disks || (!c.inName && !c.inComment))
            return out;
        for (const Disk& d : disks)
            if (inScope(c, d.kind, d.pedigree, nullptr) && textMatches(c, d.name, d.comment) &&
                dateMatches(c, d.date) && sizeMatches(c, d.size) && attributesMatch(c, d.flags))
                out << d.idcd;
        return out;
    }

    const Entry& entry(qint32 id) const
    {
        // A binary search, so the entries must be sorted by id. The id has to be one that was
        // read, since whatever lower_bound points at is returned unchecked.
        return *std::lower_bound(entries.begin(), entries.end(), id,
                                 [](const Entry& e, qint32 key) { return e.id < key; });
    }

    // Drops the closing slash as the list does: "/a/b/" is shown as "/a/b", but a lone "/" stays.
    static QString pathShown(const QString& path) { return path.size() > 1 ? path.chopped(1) : path; }

    // A pointer, so the suite decides when the folder is created and when it is deleted.
    static QTemporaryDir* s_dir;
    static QString s_catalog;
    QLocale en{QLocale::English, QLocale::UnitedStates};
    std::vector<Entry> entries;
    std::vector<Disk> disks;
    CatalogSearch::SearchResultModel results;
};

QTemporaryDir* SearchGeneratedCatalog::s_dir = nullptr;
QString SearchGeneratedCatalog::s_catalog;

SearchCriteria everyKind(const QString& text)
{
    SearchCriteria c;
    // The order matters: the cases untick kinds by index, with 0 for CDROM, 1 for FIXED and 2 for
    // FOLDER.
    for (const char* t : {"CDROM", "FIXED", "FOLDER"})
        c.driveTypes << CatalogSearch::DriveTypeRow{QLatin1String(t), true};
    c.text = text;
    return c;
}

// For a group the mode and id name a tree node. Otherwise the id is a disk and the path one of its
// folders, and the mode goes unused.
ScopeRow scope(bool group, qint16 mode, qint32 id, const QString& path = {})
{
    ScopeRow s;
    s.group = group;
    s.mode = mode;
    s.id = id;
    s.path = path;
    s.checked = true;
    return s;
}

TEST_F(SearchGeneratedCatalog, EverySearchFindsWhatThePlainReadingFinds)
{
    // The tree alone provides about 4000 entries, and the two extra disks repeat parts of it under
    // ids of their own.
    ASSERT_GT(entries.size(), size_t(4000));
    // The first entry belongs to disk 1 only if that disk was read first; otherwise the text stays
    // empty and the next line stops the test.
    const QString disk1 = disks.at(0).idcd == 1 ? entries.front().diskRoot : QString();
    ASSERT_FALSE(disk1.isEmpty());
    const QStringList folders = GeneratedTree::folders({4000, 400, 5});
    // A folder with a few folders below it.
    QString deepFolder;
    for (const QString& f : folders.mid(1)) {
        const qsizetype below =
            std::count_if(folders.begin(), folders.end(), [&](const QString& g) { return g.startsWith(f); });
        // The count includes the folder itself, so four means at least three more below it. Paths
        // with a part that starts with a dot are passed over.
        if (below >= 4 && !f.contains(u"/."_s) && !f.startsWith(u'.')) {
            deepFolder = disk1 + f;
            break;
        }
    }
    ASSERT_FALSE(deepFolder.isEmpty());

    struct Case {
        const char* what;
        std::function<void(SearchCriteria&)> set;
    };
    using W = Common::WordsMode;
    const Case cases[] = {
        {"one word", [](SearchCriteria& c) { c.text = u"report"_s; }},
        {"any of two words", [](SearchCriteria& c) { c.text = u"holiday café"_s; }},
        {"all of two words",
         [](SearchCriteria& c) {
             // Both words must be in the name, in contrast to the case before.
             c.text = u"report txt"_s;
             c.wordsMode = W::AllTheseWords;
         }},
        {"a phrase with a blank", [](SearchCriteria& c) { c.text = u"\"old copy\""_s; }},
        {"exact names",
         [](SearchCriteria& c) {
             c.text = u"notes.txt Thumbs.db"_s;
             c.exact = true;
         }},
        {"an exact word matches no longer name",
         [](SearchCriteria& c) {
             c.text = u"report"_s;
             c.exact = true;
         }},
        {"a mask", [](SearchCriteria& c) { c.text = u"*.pdf"_s; }},
        {"masks with ? # and a set", [](SearchCriteria& c) { c.text = u"file0#####.??? [ab]*.h"_s; }},
        {"letters in other cases and accents", [](SearchCriteria& c) { c.text = u"ÄRGER RÉSUMÉ 東京"_s; }},
        {"wildcards stand for themselves in brackets", [](SearchCriteria& c) { c.text = u"*[[]draft]* *100[%]*"_s; }},
        {"found nowhere", [](SearchCriteria& c) { c.text = u"no-such-name"_s; }},
        {"everything", [](SearchCriteria&) {}},
        {"folders only",
         [](SearchCriteria& c) {
             // The word has its own asterisk, so names must begin with "dir0" and not just contain
             // it.
             c.text = u"dir0*"_s;
             c.files = false;
         }},
        {"files only",
         [](SearchCriteria& c) {
             c.text = u"report"_s;
             c.folders = false;
         }},
        {"in comments too",
         [](SearchCriteria& c) {
             c.text = u"red"_s;
             c.inComment = true;
         }},
        {"in comments only",
         [](SearchCriteria& c) {
             c.text = u"note"_s;
             c.inName = false;
             c.inComment = true;
         }},
        {"disks as well",
         [](SearchCriteria& c) {
             // Disk 2 matches twice, by its name "Report disk" and its comment "red disk", but may
             // appear only once.
             c.text = u"red report"_s;
             c.inComment = true;
             c.disks = true;
         }},
        {"sizes between two limits",
         [](SearchCriteria& c) {
             c.text = u"*.jpg"_s;
             c.sizeMin = {true, u"1"_s, int(CatalogSearch::SizeUnit::KB)};
             c.sizeMax = {true, u"1"_s, int(CatalogSearch::SizeUnit::MB)};
         }},
        {"files beyond 4 GB",
         [](SearchCriteria& c) {
             // 4 GB is 4294967296 bytes, more than 32 bits can hold, so a size cut to 32 bits
             // would show up here.
             c.sizeMin = {true, u"4"_s, int(CatalogSearch::SizeUnit::GB)};
         }},
        {"dates between two days",
         [](SearchCriteria& c) {
             c.text = u"*.txt"_s;
             c.dateMin = QDate(2010, 3, 1);
             c.dateMax = QDate(2014, 7, 31);
         }},
        {"a latest date only",
         [](SearchCriteria& c) {
             c.text = u"track"_s;
             c.dateMax = QDate(2008, 12, 31);
         }},
        {"any of the selected attributes",
         [](SearchCriteria& c) {
             c.text = u"*.mp3"_s;
             c.attrOn = true;
             c.archive = c.readOnly = true;
         }},
        {"all of the selected attributes",
         [](SearchCriteria& c) {
             c.attrOn = true;
             c.attrMode = int(CatalogSearch::AttrMode::AllOfTheSelected);
             c.archive = c.system = true;
         }},
        {"the selected attributes only",
         [](SearchCriteria& c) {
             c.text = u"file"_s;
             c.attrOn = true;
             c.attrMode = int(CatalogSearch::AttrMode::SelectedOnly);
             // The row must have hidden set and the other four flags off.
             c.hidden = true;
         }},
        {"entries inside archives",
         [](SearchCriteria& c) {
             c.text = u"file"_s;
             c.archives = true;
         }},
        {"one drive type",
         [](SearchCriteria& c) {
             c.text = u"report"_s;
             // Leaves only FIXED, which is disk 3.
             c.driveTypes[0].checked = c.driveTypes[2].checked = false;
         }},
        {"the disks' top folders only",
         [](SearchCriteria& c) {
             c.text = u"*"_s;
             c.subFolders = false;
         }},
        {"a category",
         [](SearchCriteria& c) {
             // Without drive types the scopes alone decide. The other scope cases clear them for
             // the same reason, except the last.
             c.driveTypes.clear();
             c.text = u"report"_s;
             c.scopes << scope(true, 0, 4);
         }},
        {"a location and a contact",
         [](SearchCriteria& c) {
             c.driveTypes.clear();
             c.text = u"*.jpg"_s;
             // The scopes add up: location 3 brings in disk 2 and contact 1 brings in disk 3.
             c.scopes << scope(true, 1, 3) << scope(true, 2, 1);
         }},
        {"a folder with its subfolders",
         [&](SearchCriteria& c) {
             c.driveTypes.clear();
             c.text = u"*"_s;
             c.scopes << scope(false, 0, 1, deepFolder);
         }},
        {"a folder alone",
         [&](SearchCriteria& c) {
             c.driveTypes.clear();
             c.subFolders = false;
             c.scopes << scope(false, 0, 1, deepFolder);
         }},
        {"a whole disk and a drive type",
         [&](SearchCriteria& c) {
             // Only CDROM stays ticked, so disk 2 comes in by its kind and disk 1 by its root
             // path. A scope and a drive type together also mean that the run reads in key order,
             // not folder by folder.
             c.driveTypes[1].checked = c.driveTypes[2].checked = false;
             c.text = u"holiday"_s;
             c.scopes << scope(false, 0, 1, disk1);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SearchCriteria c = everyKind(QString());
        k.set(c);
        const QList<qint32> wantEntries = expectedEntries(c);
        const QList<qint32> wantDisks = expectedDisks(c);

        RecordingProgress progress;
        // The same model serves all cases, so each run also has to replace the rows of the one
        // before.
        const CatalogSearch::SearchCounts counts = CatalogSearch::StartSearch(c, results, progress, en);

        QList<qint32> gotEntries;
        QList<qint32> gotDisks;
        double folders = 0;
        double files = 0;
        for (int r = 0; r < results.rowCount(); ++r) {
            const CatalogSearch::SearchRow& row = results.row(r);
            if (row.kind == CatalogSearch::SearchRow::Disk) {
                gotDisks << row.id;
                // Disks have no Entry to be compared with; their ids are checked against wantDisks
                // further down.
                continue;
            }
            gotEntries << row.id;
            (row.kind == CatalogSearch::SearchRow::Folder ? folders : files) += 1;
            // The lookup works only for entries that exist in the catalog, which holds for each id
            // that came from it.
            const Entry& e = entry(row.id);
            ASSERT_EQ(row.name, e.name);
            ASSERT_EQ(row.path, pathShown(e.path));
            ASSERT_EQ(row.size, e.size);
            ASSERT_EQ(row.kind == CatalogSearch::SearchRow::Folder, e.folder);
            ASSERT_EQ(results.diskOf(r).idcd, e.idcd);
            const Lists::ListDate date = Lists::ListDate::fromStored(e.date.toDouble());
            ASSERT_EQ(std::pair(row.date.date, row.date.time), std::pair(date.date, date.time));
        }
        // The list is in display order, while the expected entries are in key order, so the ids
        // are sorted before comparing.
        std::sort(gotEntries.begin(), gotEntries.end());
        std::sort(gotDisks.begin(), gotDisks.end());
        EXPECT_EQ(gotEntries, wantEntries);
        EXPECT_EQ(gotDisks, wantDisks);
        EXPECT_EQ(counts.files, files);
        EXPECT_EQ(counts.folders, folders);
        EXPECT_EQ(counts.disks, double(wantDisks.size()));

        // The bar runs over the entries found, with a yield every thousandth of them.
        const qint64 n = wantEntries.size();
        // The bar's range counts entries and leaves disks out. It stays at -1, never shown, when
        // no entry is found.
        EXPECT_EQ(progress.shown, n > 0 ? n : -1);
        QList<qint64> yields;
        // An interval of 5 with 12 entries would give yields at 5 and 10; the end itself is
        // included only when it falls on a multiple.
        for (qint64 p = CatalogSearch::YieldInterval(n); n > 0 && p <= n; p += CatalogSearch::YieldInterval(n))
            yields << p;
        EXPECT_EQ(progress.yields, yields);
        // A bar that was never shown must not be hidden either.
        EXPECT_EQ(progress.hidden, n > 0);

        // Entries are read in key order, or folder by folder when only disk or folder scopes
        // are ticked; the sort by name keeps that order among entries of the same name.
        const bool byFolder = !c.scopes.isEmpty() && !c.scopes.front().group && c.driveTypes.isEmpty();
        const auto readBefore = [&](qint32 a, qint32 b) {
            const qint32 folderA = entry(a).idpath;
            const qint32 folderB = entry(b).idpath;
            return byFolder && folderA != folderB ? folderA < folderB : a < b;
        };
        // Counts the pairs that were really compared, so the order check cannot pass merely
        // because there were no equal names.
        qsizetype ties = 0;
        for (int r = 1; r < results.rowCount(); ++r) {
            const CatalogSearch::SearchRow& before = results.row(r - 1);
            const CatalogSearch::SearchRow& row = results.row(r);
            if (row.kind == CatalogSearch::SearchRow::Disk || row.kind != before.kind || row.name != before.name)
                continue;
            ++ties;
            EXPECT_TRUE(readBefore(before.id, row.id)) << row.name.toStdString() << " " << before.id << " " << row.id;
        }
        // A string_view compares the characters; comparing two char pointers would compare
        // addresses.
        if (std::string_view(k.what) == "everything") {
            EXPECT_GT(ties, 100);
        }

        // Stopped at a yield halfway, the run keeps the entries met so far: the first in
        // key order, or folder by folder when only disk or folder scopes are ticked.
        if (yields.size() >= 2) {
            RecordingProgress stopped;
            // With yields at 5, 10 and 15 the run is stopped at the middle one, 10, and should
            // keep ten entries.
            stopped.stopAt = yields.at(yields.size() / 2);
            CatalogSearch::StartSearch(c, results, stopped, en);
            QList<qint32> kept;
            for (int r = 0; r < results.rowCount(); ++r)
                if (results.row(r).kind != CatalogSearch::SearchRow::Disk)
                    kept << results.row(r).id;
            std::sort(kept.begin(), kept.end());
            QList<qint32> first = wantEntries;
            // The ids arrive in ascending order and a stable sort preserves that within each
            // folder, which gives the order of reading.
            if (!c.scopes.isEmpty() && !c.scopes.front().group && c.driveTypes.isEmpty())
                std::stable_sort(first.begin(), first.end(),
                                 [this](qint32 a, qint32 b) { return entry(a).idpath < entry(b).idpath; });
            first = first.mid(0, stopped.stopAt);
            // The cut has to be made in reading order; only then are both lists put in key order
            // for comparison.
            std::sort(first.begin(), first.end());
            EXPECT_EQ(kept, first);
        }
    }
}

// A search by name keeps the names it read for the next one: whatever renamed an entry in
// between, while the catalog was closed (first, when the connection opened after it is in
// the state of the one before), in the program or through another connection, the next
// search finds it under its new name and no longer under its old one.
TEST_F(SearchGeneratedCatalog, ASearchAfterARenameFindsTheNewName)
{
    // Opens and closes a connection of its own, so the program's connection takes no part in the
    // change.
    const auto renameElsewhere = [](qint32 id, const QString& name) {
        Database other = Database::open(s_catalog, OpenMode::ReadWrite);
        other.execute(u"UPDATE Elements SET ElementName = ? WHERE ID = ?"_s, {name, id});
    };
    struct Change {
        const char* what;
        std::function<void(qint32 id, const QString& name)> rename;
    };
    const Change changes[] = {
        {"renamed while the catalog was closed",
         [&](qint32 id, const QString& name) {
             // Closes the program's connection before the other one writes, then opens a new one,
             // so the change falls between two connections.
             Program::Closing();
             renameElsewhere(id, name);
             CatalogPath = s_catalog;
             CatalogDatabase = Database::open(CatalogPath, OpenMode::ReadWrite);
         }},
        {"renamed in the program",
         [](qint32 id, const QString& name) { ASSERT_TRUE(DiskFolders::RenameElement(id, name)); }},
        {"renamed through another connection", renameElsewhere},
    };
    // Entries of plain names, to be searched for by their whole name.
    std::vector<const Entry*> plain;
    // Keeps out names with blanks, quotes, brackets or wildcards, which would be split or read as
    // a mask when used as search text.
    const QRegularExpression plainName(u"^[A-Za-z0-9_.-]+$"_s);
    // Takes one entry per change, from the middle of the catalog on. The pointers stay valid
    // because the list is not read again during the test.
    for (size_t i = entries.size() / 2; i < entries.size() && plain.size() < std::size(changes); ++i)
        if (plainName.match(entries[i].name).hasMatch())
            plain.push_back(&entries[i]);
    ASSERT_EQ(plain.size(), std::size(changes));
    int n = 0;
    for (const Change& change : changes) {
        // The entry keeps its old name here after the rename, which is what the last search needs.
        const Entry& e = *plain.at(size_t(n));
        // Each change gets its own word, zq0x, zq1x and zq2x, so an earlier rename cannot satisfy
        // a later search.
        const QString word = u"zq%1x"_s.arg(n++);
        RecordingProgress progress;
        CatalogSearch::StartSearch(everyKind(word), results, progress, en);
        // Proves that the new word is found nowhere beforehand, and makes sure a search by name
        // has already run before the rename.
        ASSERT_EQ(results.rowCount(), 0) << change.what;
        CatalogSearch::StartSearch(everyKind(e.name), results, progress, en);
        // At least one and not exactly one, since other entries may have this name or contain it.
        ASSERT_GE(results.rowCount(), 1) << change.what;

        change.rename(e.id, u"renamed "_s + word + u".txt"_s);
        CatalogSearch::StartSearch(everyKind(word), results, progress, en);
        // The word is unique in the catalog, so one row means that the new name was read and
        // nothing else matched.
        ASSERT_EQ(results.rowCount(), 1) << change.what;
        EXPECT_EQ(results.row(0).id, e.id) << change.what;
        CatalogSearch::StartSearch(everyKind(e.name), results, progress, en);
        // Others may still match the old name, so only the renamed entry's absence is checked.
        for (int r = 0; r < results.rowCount(); ++r)
            EXPECT_NE(results.row(r).id, e.id) << change.what;
    }
}

} // namespace
