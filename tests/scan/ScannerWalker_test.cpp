// The walker, the buffers and the small routines of the scanning engine.

#include "scan/ScanTestSupport.h"

#include "catalog/CatalogFields.h"
#include "core/FileChecks.h"
#include "platform/JetValues.h"

#include <QDateTime>
#include <QFileInfo>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The names of a folder in the order in which the system lists them.
QStringList listingOrder(const QString& path)
{
    QStringList names;
    // A folder that cannot be opened leaves d null, so the loop condition gives nullptr at once
    // and the list stays empty. The names are not sorted: the tests need the raw readdir order,
    // because the walker hands out its IDs in that order.
    DIR* d = ::opendir(QFile::encodeName(path).constData());
    while (const dirent* e = d ? ::readdir(d) : nullptr)
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names << QFile::decodeName(e->d_name);
    if (d)
        ::closedir(d);
    return names;
}

using ScanWalker = ScanTest;

TEST_F(ScanWalker, IdsContinueFromTheCatalogInWalkOrder)
{
    CatalogDatabase.execute(u"INSERT INTO CDs (IDCD) VALUES (3)"_s);
    CatalogDatabase.execute(u"INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (40, 3, '/old/')"_s);
    CatalogDatabase.execute(u"INSERT INTO Elements (ID, IDPATH, ElementName) VALUES (700, 40, 'old')"_s);
    file(u"a"_s, 1);
    file(u"B/c"_s, 2);
    file(u"d"_s, 4);
    // Scan takes the path by reference and rewrites it to the form it stores, with the closing
    // slash. That is why path itself can be compared with the stored root further down.
    QString path = tree();
    ASSERT_FALSE(Scanner::Scan(path, {}, host));
    EXPECT_EQ(Scanner::IDCDCounter, 4);

    // Files take the next ID as they are met; a folder's own row follows its subtree.
    QStringList expected;
    for (const QString& name : listingOrder(tree())) {
        if (name == u"B"_s)
            expected << u"c"_s;
        expected << name;
    }
    QStringList stored;
    for (const QVariantList& r : rows(u"SELECT ElementName, ID FROM Elements WHERE ID > 700 ORDER BY ID"_s)) {
        stored << r[0].toString();
        // The size is read after the name was added, so the first row must be 701 and a gap or a
        // repeated ID fails. With a listing of a, B, d the rows are a 701, c 702, B 703, d 704.
        EXPECT_EQ(r[1].toInt(), 700 + stored.size());
    }
    EXPECT_EQ(stored, expected);
    // Path IDs run the other way round from entry IDs: a folder takes its path ID on the way in,
    // so the root has 41 and B has 42, while B's entry row waits for c.
    EXPECT_EQ(rows(u"SELECT IDPATH, Path FROM Paths WHERE IDCD = 4 ORDER BY IDPATH"_s),
              (QList<QVariantList>{{41, path}, {42, QString(path + u"B/"_s)}}));
    EXPECT_EQ(rows(u"SELECT IDPATHSELF, ElementSize, ContainsOfFiles FROM Elements WHERE ElementName = 'B'"_s),
              (QList<QVariantList>{{42, 2.0, 1}}));
}

TEST_F(ScanWalker, ProgressTextEveryTenthFileOrEveryFolder)
{
    for (int i = 0; i < 11; ++i)
        file(u"f%1"_s.arg(i, 2, 10, QChar(u'0')));
    folder(u"sub"_s);
    Scanner::iniCounters();
    const QString root = tree() + u'/';
    // An in-out argument: -1 goes in and the walker writes the folder's new path ID into it.
    qint32 id = -1;
    Scanner::ShowDir3_API(root, 1, id, {}, host);
    QStringList files = listingOrder(tree());
    // The subfolder does not count towards the ten. Of eleven files the tenth in listing order
    // gives the text, and the eleventh leaves the tick at 1, wherever the system lists sub.
    files.removeAll(u"sub"_s);
    EXPECT_EQ(host.statusTexts, QStringList{root + files.at(9)});
    EXPECT_EQ(Scanner::ScanStatusTick, 1);

    Scanner::iniCounters();
    host.statusTexts.clear();
    ScanOptions foldersOnly;
    foldersOnly.foldersOnly = true;
    id = -1;
    const ScanTotals t = Scanner::ShowDir3_API(root, 1, id, foldersOnly, host);
    EXPECT_EQ(host.statusTexts, QStringList{root + u"sub"_s});
    EXPECT_EQ(std::tuple(t.TotalSize, t.ContainsOfFiles, t.ContainsOfFolders), std::tuple(0.0, 0.0, 1.0));
}

TEST_F(ScanWalker, AFolderThatCannotBeListedKeepsItsPathRecordOnly)
{
    Scanner::iniCounters();
    qint32 id = -1;
    // The path record is buffered before the listing is tried, so a folder that is not there still
    // uses up path ID 1. It is counted as unreadable and adds nothing to the totals.
    const ScanTotals t = Scanner::ShowDir3_API(tree(u"missing/"_s), 5, id, {}, host);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(Scanner::ScanPathBuffer.size(), 1u);
    EXPECT_EQ(Scanner::ScanPathBuffer.at(0).Path, tree(u"missing/"_s));
    EXPECT_EQ(Scanner::ScanPathBuffer.at(0).IDCD, 5);
    EXPECT_EQ(Scanner::ScanElementBuffer.size(), 0);
    EXPECT_EQ(t.ContainsOfFiles + t.ContainsOfFolders + t.TotalSize, 0);
    EXPECT_EQ(Scanner::ScanUnreadableFolders, 1);
}

TEST_F(ScanWalker, FileTimesBecomeLocalStoredDates)
{
    const auto stored = [](const QDateTime& t) { return Jet::fromDateTime(t); };
    const QDateTime june(QDate(2010, 6, 15), QTime(12, 34, 56));
    const QDateTime y30000(QDate(30000, 3, 4), QTime(5, 6, 7));
    // This date lies before 1970, so its count of seconds is negative and the conversion has to
    // keep the sign.
    const QDateTime old(QDate(1850, 1, 2), QTime(18, 0, 0));
    EXPECT_DOUBLE_EQ(Scanner::SysToVBTime(june.toSecsSinceEpoch()), stored(june));
    EXPECT_DOUBLE_EQ(Scanner::SysToVBTime(0), stored(QDateTime::fromSecsSinceEpoch(0)));
    EXPECT_DOUBLE_EQ(Scanner::SysToVBTime(old.toSecsSinceEpoch()), stored(old));
    // A year beyond 9999 is taken as 1970, the rest of the date and time kept.
    EXPECT_DOUBLE_EQ(Scanner::SysToVBTime(y30000.toSecsSinceEpoch()),
                     stored(QDateTime(QDate(1970, 3, 4), QTime(5, 6, 7))));
}

TEST_F(ScanWalker, NormalizePathAndDiskIsEmpty)
{
    EXPECT_EQ(Scanner::NormalizePath(u"/media/usb"_s), u"/media/usb/"_s);
    EXPECT_EQ(Scanner::NormalizePath(u"/media/usb/"_s), u"/media/usb/"_s);
    EXPECT_EQ(Scanner::NormalizePath(QString()), u"/"_s);

    folder(u"dots/.svn"_s);
    file(u"hidden/.profile"_s);
    folder(u"plain/sub"_s);
    file(u"masked/only.tmp"_s);
    struct Case {
        QString path;
        bool empty;
    };
    // A folder whose sole content is a dot folder counts as empty, but a dot file is content. A
    // missing folder is reported as empty too, not as an error.
    for (const Case& c : {Case{tree(u"dots"_s), true}, Case{tree(u"hidden"_s), false}, Case{tree(u"plain"_s), false},
                          Case{tree(u"masked"_s), false}, Case{tree(u"nowhere"_s), true}}) {
        QString path = c.path;
        EXPECT_EQ(FileChecks::DiskIsEmpty(path), c.empty) << c.path.toStdString();
        // The argument is changed in place: it comes back with its closing slash, even for the
        // folder that does not exist.
        EXPECT_EQ(path, c.path + u'/');
    }
}

TEST_F(ScanWalker, FolderDataOfTheScannedFolder)
{
    folder(u".kept"_s);
    const QString path = tree(u".kept"_s);
    setTimes(path, 1276605296, 1276608896);
    // Taking the write permission away is what makes ReadOnly true, and the leading dot of the
    // name makes Hidden true. A dot folder that is itself the scanned folder still gives its data,
    // though the walk skips dot folders below it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0555), 0);
    const FolderData d = Scanner::GetFolderData(path);
    EXPECT_DOUBLE_EQ(d.LastWriteTime, Jet::fromDateTime(QDateTime::fromSecsSinceEpoch(1276605296)));
    EXPECT_DOUBLE_EQ(d.LastAccessTime, Jet::fromDateTime(QDateTime::fromSecsSinceEpoch(1276608896)));
    EXPECT_GT(d.CreationTime, 0);
    EXPECT_EQ(std::tuple(d.ReadOnly, d.Hidden, d.System, d.Archive, d.Compressed),
              std::tuple(true, true, false, false, false));

    const FolderData none = Scanner::GetFolderData(tree(u"nowhere"_s));
    EXPECT_EQ(std::tuple(none.CreationTime, none.LastWriteTime, none.ReadOnly, none.Hidden),
              std::tuple(0.0, 0.0, false, false));
}

TEST_F(ScanWalker, CountersFromAnEmptyCatalogAndTheDiskCounterAlone)
{
    // A stale value from an earlier scan, which iniCounters must replace with the catalog's
    // highest ID, 0 when the table is empty.
    Scanner::IDPATHCounter = 9;
    Scanner::iniCounters();
    EXPECT_EQ(std::tuple(Scanner::IDCDCounter, Scanner::IDPATHCounter, Scanner::ElementIDCounter), std::tuple(0, 0, 0));

    CatalogDatabase.execute(u"INSERT INTO CDs (IDCD) VALUES (12)"_s);
    Scanner::IDPATHCounter = 40;
    Scanner::ElementIDCounter = 700;
    // A buffered row and the two other counters must outlive iniIDCDCounter, which reads the disk
    // counter alone from the catalog.
    Scanner::ScanPathBuffer.push_back({41, 13, u"/x/"_s, false});
    Scanner::iniIDCDCounter();
    EXPECT_EQ(std::tuple(Scanner::IDCDCounter, Scanner::IDPATHCounter, Scanner::ElementIDCounter),
              std::tuple(12, 40, 700));
    EXPECT_EQ(Scanner::ScanPathBuffer.size(), 1u);
}

TEST(ScanElementStore, GrowsByBlocksAndKeepsEveryRecordAndName)
{
    ScanElementStore store;
    EXPECT_EQ(store.capacity(), 0);
    const qsizetype n = 3 * ScanElementStore::BlockRecords + 5;
    for (qsizetype i = 0; i < n; ++i) {
        // grow comes before each append and adds a block just when the last one is full. For three
        // blocks and five records that makes four blocks, not one per call.
        store.grow();
        ASSERT_GT(store.capacity(), store.size());
        ScanElementRecord& r = store.append();
        r.ID = qint32(i + 1);
        // The length is i % 300 plus the digits of i. At i = 252 the name has 255 characters and
        // fits; from i = 253 it has 256 and is cut.
        store.setName(r, QString(QString(int(i % 300), u'x') + QString::number(i)), 255);
    }
    EXPECT_EQ(store.capacity(), 4 * ScanElementStore::BlockRecords);
    // The second pass runs after the last block was added, so it shows that growing neither moved
    // nor overwrote earlier records and their names.
    for (qsizetype i = 0; i < n; ++i) {
        ASSERT_EQ(store[i].ID, i + 1);
        const QString name = QString(int(i % 300), u'x') + QString::number(i);
        ASSERT_EQ(store[i].ElementName(), CatalogFields::fitToField(name, 255)) << i;
    }
    store.clear();
    EXPECT_EQ(std::tuple(store.size(), store.capacity()), std::tuple(0, 0));
}

TEST(ScanElementStore, TextsAreCutToTheirFieldWithoutSplittingACharacter)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    EXPECT_EQ(CatalogFields::fitToField(u"abc"_s, 5), u"abc"_s);
    EXPECT_EQ(CatalogFields::fitToField(u"abcdef"_s, 4), u"abcd"_s);
    const QString abcEmoji = u"abc"_s + emoji;
    const QString abEmoji = u"ab"_s + emoji;
    // The emoji is a surrogate pair, so the text has 5 units. A cut at 4 would leave half the
    // pair, and the result is therefore 3 units long. With two letters before it the pair ends
    // exactly at 4 and stays.
    EXPECT_EQ(CatalogFields::fitToField(abcEmoji, 4), u"abc"_s);
    EXPECT_EQ(CatalogFields::fitToField(abEmoji, 4), abEmoji);

    ScanElementStore store;
    store.grow();
    ScanElementRecord& r = store.append();
    store.setAudio(r, {0.5, u"Live"_s, u"Track01.cda"_s, 1});
    // The comma makes room first and then appends. r is read again afterwards, so the reference
    // must stay valid across another grow and append.
    ScanElementRecord& plain = (store.grow(), store.append());
    ASSERT_NE(store.audio(r), nullptr);
    EXPECT_EQ(store.audio(r)->RealName, u"Track01.cda"_s);
    EXPECT_EQ(store.audio(plain), nullptr);
}

} // namespace
