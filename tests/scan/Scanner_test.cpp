// A scan from the walk to the committed rows, on real trees and real catalog files.

#include "scan/ScanTestSupport.h"

#include "base/InterfaceTexts.h"
#include "platform/DbError.h"
#include "platform/JetValues.h"
#include "platform/VolumeLayer.h"
#include "support/FileAccess.h"
#include "support/ScriptedPrompts.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>

#include <QRegularExpression>

#include <sys/stat.h>

#include <chrono>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns seconds since 1970 into the stored local date, the same form that the scan writes.
double jet(qint64 secs)
{
    return Jet::fromDateTime(QDateTime::fromSecsSinceEpoch(secs));
}

// One Elements row. The fields that may be Null are kept as QVariant, so a test can tell Null from
// 0 or from the empty text.
struct ElementRow {
    qint64 id = 0;
    qint64 idpath = 0;
    QVariant idpathself;
    QString name;
    double size = 0;
    bool readOnly = false, archive = false, hidden = false, system = false, compressed = false, isFolder = false;
    qint64 files = 0, folders = 0, filesSelf = 0, foldersSelf = 0;
    QVariant ext;
    double creation = 0, access = 0, write = 0;
    QVariant isAudio, realName, isRenamed, comment;
};

// The column numbers below follow the order of the SELECT list, so a column added in the middle
// shifts all that come after it.
QHash<QString, ElementRow> elementsByName()
{
    Statement s = CatalogDatabase.prepare(QStringLiteral(
        "SELECT ID, IDPATH, IDPATHSELF, ElementName, ElementSize, ReadOnly, Archive, Hidden, System, Compressed, "
        "IsFolder, ContainsOfFiles, ContainsOfFolders, ContainsOfFilesSelf, ContainsOfFoldersSelf, Ext, "
        "CreationTime, LastAccessTime, LastWriteTime, IsAudio, RealName, IsRenamed, Comment FROM Elements"));
    QHash<QString, ElementRow> out;
    while (s.step()) {
        ElementRow r;
        r.id = s.columnInt64(0);
        r.idpath = s.columnInt64(1);
        r.idpathself = s.columnValue(2);
        r.name = s.columnText(3);
        r.size = s.columnDouble(4);
        r.readOnly = s.columnBool(5);
        r.archive = s.columnBool(6);
        r.hidden = s.columnBool(7);
        r.system = s.columnBool(8);
        r.compressed = s.columnBool(9);
        r.isFolder = s.columnBool(10);
        r.files = s.columnInt64(11);
        r.folders = s.columnInt64(12);
        r.filesSelf = s.columnInt64(13);
        r.foldersSelf = s.columnInt64(14);
        r.ext = s.columnValue(15);
        r.creation = s.columnDouble(16);
        r.access = s.columnDouble(17);
        r.write = s.columnDouble(18);
        r.isAudio = s.columnValue(19);
        r.realName = s.columnValue(20);
        r.isRenamed = s.columnValue(21);
        r.comment = s.columnValue(22);
        // The name alone is the key, without its folder. Two entries with the same name in
        // different folders would replace each other, so a fixture read through this needs names
        // that are unique in the whole tree.
        EXPECT_FALSE(out.contains(r.name)) << r.name.toStdString();
        out.insert(r.name, r);
    }
    return out;
}

QHash<qint64, QString> pathsById()
{
    QHash<qint64, QString> out;
    Statement s = CatalogDatabase.prepare(QStringLiteral("SELECT IDPATH, Path, IDCD, IsArchive FROM Paths"));
    while (s.step()) {
        out.insert(s.columnInt64(0), s.columnText(1));
        // Each path must belong to the disk scanned last, so this helper fits a catalog that holds
        // that one disk.
        EXPECT_EQ(s.columnInt64(2), Scanner::IDCDCounter);
        EXPECT_EQ(s.columnInt64(3), 0);
    }
    return out;
}

// The byte that is not UTF-8 is kept as its escape, so the name still reaches its file.
const QString BadName = QStringLiteral("bad-") + QChar(0xDCFF) + QStringLiteral("-name.txt");
const QString QuoteName = QStringLiteral("back\\slash 'quote\".txt");

class ScanRun : public ScanTest {
protected:
    // Every oddity a tree can hold. Sizes are distinct, so a wrong sum shows.
    void makeFixture()
    {
        file(QStringLiteral("a.txt"), 100, WriteTime, AccessTime);
        file(QStringLiteral("archive.tar.gz"), 5);
        file(QStringLiteral("README"));
        file(QStringLiteral("trailing."), 1);
        file(QStringLiteral(".profile"), 3);
        file(QuoteName, 7);
        // The name is put together as raw bytes and the file made with open, because the byte 0xFF
        // cannot be part of valid UTF-8.
        const QByteArray bad = QFile::encodeName(tree()) + "/bad-\xff-name.txt";
        const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        // ftruncate sets the length to 8 without writing any data; the scan records the size, not
        // the content.
        ASSERT_EQ(::ftruncate(fd, 8), 0);
        ::close(fd);
        // Opening a pipe for reading waits until someone writes to it, so a walk that opened its
        // entries would hang here.
        ASSERT_EQ(::mkfifo(QFile::encodeName(tree(QStringLiteral("fifo"))).constData(), 0644), 0);
        ASSERT_TRUE(QFile::link(QStringLiteral("sub"), tree(QStringLiteral("link-to-dir"))));
        // A walk that followed links would leave the fixture here and run through the whole file
        // system. The other link would record the content of sub twice.
        ASSERT_TRUE(QFile::link(QStringLiteral("/"), tree(QStringLiteral("link-to-root"))));
        file(QStringLiteral("readonly.txt"), 9);
        ASSERT_EQ(::chmod(QFile::encodeName(tree(QStringLiteral("readonly.txt"))).constData(), 0444), 0);
        file(QStringLiteral("sub/c.dat"), 1000);
        file(QStringLiteral("sub/deeper/d.bin"), 2048);
        folder(QStringLiteral("empty"));
        file(QStringLiteral(".git/objects/x"), 10);
        file(QStringLiteral("locked/secret.txt"), 11);
        // The file is locked before its folder: once the folder has mode 0, nothing below it can
        // be reached by path any more.
        ASSERT_EQ(::chmod(QFile::encodeName(tree(QStringLiteral("locked/secret.txt"))).constData(), 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(tree(QStringLiteral("locked"))).constData(), 0), 0);
    }
    // The scan stores the resolved path with a closing slash, so the expected root is resolved as
    // well, in case the temporary folder lies behind a link.
    QString root() const { return QFileInfo(tree()).canonicalFilePath() + u'/'; }

    static constexpr qint64 WriteTime = 1276605296; // 15 June 2010
    // One hour after WriteTime, so that swapped access and write columns show.
    static constexpr qint64 AccessTime = 1276608896;
    // README, the pipe and the two links add 0 bytes, which leaves 133 for the root's own files.
    static constexpr double RootFileBytes = 100 + 5 + 1 + 3 + 7 + 8 + 9;
};

TEST_F(ScanRun, FixtureTreeGivesExactlyItsRows)
{
    makeFixture();
    // Mode 0 stops the walk at locked just when file modes bind this process, which they do not
    // for the superuser. Without that the unreadable count and the missing secret.txt below would
    // not hold.
    FileModesApply modes;
    ASSERT_TRUE(modes.ok());
    ASSERT_FALSE(scan(tree()));

    EXPECT_EQ(Scanner::IDCDCounter, 1);
    EXPECT_EQ(Scanner::ScanUnreadableFolders, 1); // locked
    // The scan must leave both buffers empty, or the next scan would write these rows again.
    EXPECT_TRUE(Scanner::ScanPathBuffer.empty());
    EXPECT_EQ(Scanner::ScanElementBuffer.size(), 0);

    // Folders: the root first, each with its whole path; .git is skipped with its subtree.
    const QHash<qint64, QString> paths = pathsById();
    const QSet<QString> pathSet(paths.begin(), paths.end());
    // locked has a path although it could not be listed. The link to sub has none, because it is
    // not treated as a folder.
    EXPECT_EQ(pathSet, QSet<QString>({root(), root() + QStringLiteral("sub/"), root() + QStringLiteral("sub/deeper/"),
                                      root() + QStringLiteral("empty/"), root() + QStringLiteral("locked/")}));
    EXPECT_EQ(paths.value(1), root());

    const QHash<QString, ElementRow> e = elementsByName();
    const QStringList names{QStringLiteral("a.txt"),
                            QStringLiteral("archive.tar.gz"),
                            QStringLiteral("README"),
                            QStringLiteral("trailing."),
                            QStringLiteral(".profile"),
                            QuoteName,
                            BadName,
                            QStringLiteral("fifo"),
                            QStringLiteral("link-to-dir"),
                            QStringLiteral("link-to-root"),
                            QStringLiteral("readonly.txt"),
                            QStringLiteral("sub"),
                            QStringLiteral("c.dat"),
                            QStringLiteral("deeper"),
                            QStringLiteral("d.bin"),
                            QStringLiteral("empty"),
                            QStringLiteral("locked")};
    EXPECT_EQ(QSet<QString>(e.keyBegin(), e.keyEnd()), QSet<QString>(names.begin(), names.end()));

    // IDs 1..n, each element in the folder that holds it; a folder's own row points to its
    // path and comes after everything below it.
    QSet<qint64> ids;
    for (const ElementRow& r : e) {
        ids.insert(r.id);
        EXPECT_TRUE(paths.contains(r.idpath)) << r.name.toStdString();
        // IDPATHSELF is set exactly for folder rows and Null for files. The whole path of a folder
        // must be its parent's path, its own name and a slash, which ties the two tables together.
        EXPECT_EQ(r.isFolder, !r.idpathself.isNull()) << r.name.toStdString();
        if (r.isFolder) {
            EXPECT_EQ(paths.value(r.idpathself.toLongLong()), paths.value(r.idpath) + r.name + u'/');
        }
        EXPECT_FALSE(r.archive);
        EXPECT_FALSE(r.compressed);
        EXPECT_EQ(r.hidden, r.name == QStringLiteral(".profile")) << r.name.toStdString();
        EXPECT_EQ(r.isAudio, QVariant(qint64(0)));
        EXPECT_TRUE(r.realName.isNull());
        EXPECT_TRUE(r.comment.isNull());
    }
    EXPECT_EQ(ids.size(), names.size());
    // 17 distinct IDs with 17 as the highest mean that no ID was skipped or used twice.
    EXPECT_EQ(*std::max_element(ids.begin(), ids.end()), names.size());
    // The walk finishes a subtree before it writes the folder's own row, since the row holds the
    // subtree's totals: d.bin comes before deeper, and deeper before sub.
    EXPECT_GT(e[u"sub"_s].id, e[u"c.dat"_s].id);
    EXPECT_GT(e[u"sub"_s].id, e[u"deeper"_s].id);
    EXPECT_GT(e[u"deeper"_s].id, e[u"d.bin"_s].id);
    EXPECT_EQ(e[u"c.dat"_s].idpath, e[u"sub"_s].idpathself.toLongLong());

    // Sizes and counts.
    EXPECT_EQ(e[u"a.txt"_s].size, 100);
    EXPECT_EQ(e[BadName].size, 8);
    // A name that is missing from the hash would also read as size 0. The comparison of the whole
    // name set above is what makes these zeros mean something.
    for (const char* n : {"fifo", "link-to-dir", "link-to-root", "README"})
        EXPECT_EQ(e[QString::fromLatin1(n)].size, 0) << n;
    const ElementRow& sub = e[u"sub"_s];
    EXPECT_EQ(sub.size, 1000 + 2048);
    // The totals reach through the subtree, with c.dat and d.bin as 2 files, while the Self counts
    // stop at the folder's own level, with c.dat and deeper.
    EXPECT_EQ(std::tuple(sub.files, sub.folders, sub.filesSelf, sub.foldersSelf), std::tuple(2, 1, 1, 1));
    for (const char* n : {"empty", "locked"}) {
        const ElementRow& f = e[QString::fromLatin1(n)];
        EXPECT_EQ(std::tuple(f.size, f.files, f.folders, f.filesSelf, f.foldersSelf), std::tuple(0.0, 0, 0, 0, 0)) << n;
    }

    // Attributes: links are plain entries, a pipe is a system entry.
    EXPECT_TRUE(e[u"fifo"_s].system);
    // The link is described as itself, not as its target: neither a folder nor a system entry.
    EXPECT_FALSE(e[u"link-to-dir"_s].system);
    EXPECT_FALSE(e[u"link-to-dir"_s].isFolder);
    EXPECT_TRUE(e[u"readonly.txt"_s].readOnly);
    // Mode 0 lacks the write permission too, so the locked folder is marked read-only.
    EXPECT_TRUE(e[u"locked"_s].readOnly);
    EXPECT_FALSE(e[u"a.txt"_s].readOnly);
    EXPECT_FALSE(e[u"a.txt"_s].system);

    // Extensions.
    const QList<std::pair<QString, QString>> exts{
        {u"a.txt"_s, u"txt"_s},        {u"archive.tar.gz"_s, u"gz"_s}, {u"README"_s, u""_s}, {u"trailing."_s, u""_s},
        {u".profile"_s, u"profile"_s}, {QuoteName, u"txt"_s},          {u"sub"_s, u""_s}};
    for (const auto& [name, ext] : exts)
        EXPECT_EQ(e[name].ext, QVariant(ext)) << name.toStdString();

    // Times: the stored local dates of the file's own times, the birth time where the file
    // system keeps one.
    const ElementRow& a = e[u"a.txt"_s];
    EXPECT_DOUBLE_EQ(a.write, jet(WriteTime));
    EXPECT_DOUBLE_EQ(a.access, jet(AccessTime));
    // Not every file system keeps a birth time. Where there is none the scan is expected to store
    // the write time instead.
    const QDateTime birth = QFileInfo(tree(QStringLiteral("a.txt"))).birthTime();
    EXPECT_DOUBLE_EQ(a.creation, jet(birth.isValid() ? birth.toSecsSinceEpoch() : WriteTime));

    // The disk row: the walk's totals, the host's texts, the volume layer's root.
    const QList<QVariantList> cd = rows(QStringLiteral(
        "SELECT IDCD, Drive_Folder, DriveRoot, IsFolder, TotalSize, ContainsOfFiles, ContainsOfFolders, "
        "ContainsOfFilesSelf, ContainsOfFoldersSelf, FileSystem, DriveType, ComputerName, Label, SN, FolderName, "
        "DiskNumber, IDC, IDX, IDB, Comment, DiskCase, IsAudio, Description, IsLend, LastWriteTime FROM CDs"));
    ASSERT_EQ(cd.size(), 1);
    const QVariantList& d = cd[0];
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(d[1], root());
    // The expected root is asked from the same volume layer, since the temporary folder may lie on
    // a different volume on each machine.
    EXPECT_EQ(d[2], VolumeLayer::current().volumeRootOf(tree()));
    EXPECT_EQ(d[3], -1);
    EXPECT_EQ(d[4].toDouble(), RootFileBytes + 1000 + 2048);
    // 11 files in the root plus c.dat and d.bin make 13, and sub, deeper, empty and locked make 4
    // folders, 3 of them directly in the root. The links and the pipe count as files.
    EXPECT_EQ((QVariantList{d[5], d[6], d[7], d[8]}), (QVariantList{13, 4, 11, 3}));
    EXPECT_EQ((QVariantList{d[9], d[10], d[11], d[12], d[13], d[14], d[15], d[16], d[17], d[18]}),
              (QVariantList{u"ext4"_s, u"FIXED"_s, u"bench"_s, u"DATA"_s, u"1234-ABCD"_s, u"My disk"_s, 7, 1, 1, -1}));
    EXPECT_TRUE(d[19].isNull());
    EXPECT_TRUE(d[20].isNull());
    EXPECT_EQ((QVariantList{d[21], d[23]}), (QVariantList{0, 0}));
    EXPECT_TRUE(d[22].isNull());
    EXPECT_FALSE(d[24].isNull()); // a folder keeps its own times

    EXPECT_EQ(host.field(ScanHost::Field::Contains), QStringLiteral("13 Files, 4 Folders"));
    // 133 bytes in the root and 3,048 below sub make 3,181. Divided by 1024 that is 3.106, which
    // the text cuts to 3.10 and does not round up to 3.11.
    EXPECT_EQ(host.field(ScanHost::Field::DataSize), QStringLiteral("3.10 KB (3,181 bytes)"));
}

TEST_F(ScanRun, OptionsDecideWhatIsRecorded)
{
    makeFixture();
    // The folder is opened up here so that secret.txt is met. The file itself keeps mode 0, which
    // does not matter, because its row needs no look into its content.
    ASSERT_EQ(::chmod(QFile::encodeName(tree(QStringLiteral("locked"))).constData(), 0755), 0);
    struct Case {
        const char* what;
        ScanOptions options;
        QStringList files;   // the file rows expected
        QStringList folders; // the folder rows expected
        // One path for the root and one for each folder row: 1 + 4 = 5, or 1 + 3 = 4 without
        // subfolders.
        int paths;
        QVariantList diskCounts; // ContainsOfFiles, ContainsOfFolders, FilesSelf, FoldersSelf
    };
    const QStringList allFolders{u"sub"_s, u"deeper"_s, u"empty"_s, u"locked"_s};
    // Eleven root entries; c.dat, d.bin and secret.txt bring the walk of the whole tree to 14.
    const QStringList rootFiles{u"a.txt"_s,       u"archive.tar.gz"_s, u"README"_s,      u"trailing."_s,
                                u".profile"_s,    QuoteName,           BadName,          u"fifo"_s,
                                u"link-to-dir"_s, u"link-to-root"_s,   u"readonly.txt"_s};
    // Masks are separated by blanks, ignore case and apply to files alone. In the first case *.TXT
    // and *.gz take six files, then a* drops a.txt and archive.tar.gz, which leaves 4, 3 of them
    // in the root. The quotes in the second case keep a mask with a blank in one piece. Folder
    // rows stay in each case, whatever the masks say.
    const QList<Case> cases{
        {"include and exclude masks",
         {true, false, u"*.TXT *.gz"_s, u"a*"_s, false},
         {QuoteName, BadName, u"readonly.txt"_s, u"secret.txt"_s},
         allFolders,
         5,
         {4, 4, 3, 3}},
        {"a quoted mask with a blank",
         {true, false, u"\"back\\slash 'quote*\""_s, u""_s, false},
         {QuoteName},
         allFolders,
         5,
         {1, 4, 1, 3}},
        {"an include text of blanks takes every file",
         {true, false, u"   "_s, u" "_s, false},
         rootFiles + QStringList{u"c.dat"_s, u"d.bin"_s, u"secret.txt"_s},
         allFolders,
         5,
         {14, 4, 11, 3}},
        {"folders only", {true, true, u""_s, u""_s, false}, {}, allFolders, 5, {0, 4, 0, 3}},
        {"no subfolders",
         {false, false, u""_s, u""_s, false},
         rootFiles,
         {u"sub"_s, u"empty"_s, u"locked"_s},
         4,
         {11, 3, 11, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tables are emptied between the cases, so that the counts and the one disk row read
        // below belong to the present case.
        CatalogDatabase.execute(QStringLiteral("DELETE FROM Elements"));
        CatalogDatabase.execute(QStringLiteral("DELETE FROM Paths"));
        CatalogDatabase.execute(QStringLiteral("DELETE FROM CDs"));
        ASSERT_FALSE(scan(tree(), c.options));
        QStringList files;
        QStringList folders;
        for (const ElementRow& r : elementsByName())
            (r.isFolder ? folders : files) << r.name;
        // The rows come out of a hash in no fixed order, so both sides are sorted before they are
        // compared.
        files.sort();
        folders.sort();
        QStringList wantFiles = c.files;
        QStringList wantFolders = c.folders;
        wantFiles.sort();
        wantFolders.sort();
        EXPECT_EQ(files, wantFiles);
        EXPECT_EQ(folders, wantFolders);
        EXPECT_EQ(count("Paths"), c.paths);
        const QVariantList d = rows(QStringLiteral("SELECT ContainsOfFiles, ContainsOfFolders, ContainsOfFilesSelf, "
                                                   "ContainsOfFoldersSelf FROM CDs"))
                                   .value(0);
        EXPECT_EQ(d, c.diskCounts);
        if (!c.options.subfolders) {
            // A folder that is not walked still gets its path, but no size and no counts.
            const ElementRow sub = elementsByName().value(u"sub"_s);
            EXPECT_FALSE(sub.idpathself.isNull());
            EXPECT_EQ(std::tuple(sub.size, sub.files, sub.folders), std::tuple(0.0, 0, 0));
        }
    }
}

TEST_F(ScanRun, CancelHalfwayThroughTheWriteLeavesTheCatalogAsItWas)
{
    for (int i = 0; i < 300; ++i)
        file(QStringLiteral("f%1.txt").arg(i), i);
    // A disk that is already there stays.
    ASSERT_FALSE(scan(tree()));
    // The catalog is closed before its bytes are read, so that the file holds all that was
    // committed and no connection changes it meanwhile.
    CatalogDatabase.close();
    const QByteArray before = TestCatalog::bytes(CatalogPath);
    CatalogDatabase = Database::open(CatalogPath, OpenMode::ReadWrite);

    host.onValue = [](int value) {
        // The bar moves in steps of 4 here, so the first value that meets this condition is 152,
        // not 150.
        if (value >= 150)
            Scanner::ScanCancel = true;
    };
    // True means that the scan did not store its disk. The cancel flag is taken back by the scan
    // itself, or the next scan would end at once.
    EXPECT_TRUE(scan(tree()));
    EXPECT_FALSE(Scanner::ScanCancel);
    EXPECT_FALSE(CatalogWorkspace.inTransaction());
    EXPECT_EQ(Scanner::ScanElementBuffer.size(), 0);
    EXPECT_EQ(count("CDs"), 1);
    EXPECT_EQ(count("Paths"), 1);
    EXPECT_EQ(count("Elements"), 300);
    // 301 rows, a yield every 4th: the cancel set at 152 is seen at 156, before that row.
    EXPECT_EQ(host.values.last(), 152);
    CatalogDatabase.close();
    // Equal row counts could hide changed pages, so the whole file is compared byte by byte.
    EXPECT_EQ(TestCatalog::bytes(CatalogPath), before);
}

TEST_F(ScanRun, CancelDuringTheWalkWritesNothing)
{
    for (int i = 0; i < 30; ++i)
        file(QStringLiteral("f%1").arg(i), i);
    host.onStatus = [](const QString& text) {
        // Empty status texts reach the host as well and do not stand for progress, so they must
        // not set the flag. Thirty files are enough for a first real text at the tenth.
        if (!text.isEmpty())
            Scanner::ScanCancel = true;
    };
    EXPECT_TRUE(scan(tree()));
    EXPECT_FALSE(Scanner::ScanCancel);
    EXPECT_EQ(count("CDs") + count("Paths") + count("Elements"), 0);
    EXPECT_FALSE(host.log.contains(u"texts"_s)); // the disk's texts were never asked for
    // The range was not set, so the scan ended before the progress bar of the write began.
    EXPECT_EQ(host.rangeMax, -1);
}

TEST_F(ScanRun, ProgressYieldsAtMostAHundredTimes)
{
    struct Case {
        int files;
        QList<int> firstValues;
        int yields;
    };
    // Rows are the files and the root folder.
    for (const Case& c : {Case{49, {1, 2, 3}, 50}, Case{199, {2, 4, 6}, 100}, Case{249, {3, 6, 9}, 83}}) {
        SCOPED_TRACE(c.files);
        QDir(tree()).removeRecursively();
        for (int i = 0; i < c.files; ++i)
            file(QStringLiteral("f%1").arg(i));
        host.values.clear();
        ASSERT_FALSE(scan(tree()));
        EXPECT_EQ(host.rangeMin, 1);
        EXPECT_EQ(host.rangeMax, c.files + 1);
        EXPECT_EQ(host.values.mid(0, 3), c.firstValues);
        EXPECT_EQ(host.values.size(), c.yields + 1); // and the full bar at the end
        EXPECT_EQ(host.values.last(), c.files + 1);
    }
}

TEST_F(ScanRun, ALargeDiskIsWrittenWhileItIsWalked)
{
    // 3,000 files in 30 folders: the walk hands the rows over in stretches while it goes on.
    for (int i = 0; i < 3000; ++i)
        file(QStringLiteral("d%1/f%2.txt").arg(i % 30).arg(i), i);
    // One entry for each progress text of the walk: whether the write transaction was already open
    // at that moment.
    QList<bool> writing;
    host.onStatus = [&](const QString& text) {
        if (!text.isEmpty())
            writing << CatalogWorkspace.inTransaction();
    };
    ASSERT_FALSE(scan(tree()));
    ASSERT_FALSE(writing.isEmpty());
    EXPECT_FALSE(writing.front()); // the first stretch is not full yet
    EXPECT_TRUE(writing.back());
    EXPECT_FALSE(CatalogWorkspace.inTransaction());
    // The root and 30 folders make 31 paths, and 3,000 files with 30 folder rows make 3,030
    // entries. Together they are the 3,061 rows of the bar.
    EXPECT_EQ(count("Paths"), 31);
    EXPECT_EQ(count("Elements"), 3030);
    // File number i is i bytes long, so the sum is that of 0 to 2999. A row lost or written twice
    // between two stretches would change it.
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT Sum(ElementSize) FROM Elements WHERE IsFolder = 0")),
              QVariant(2999.0 * 3000 / 2));
    // The same progress as ever: a value every 31st row, then the full bar.
    EXPECT_EQ(std::tuple(host.rangeMin, host.rangeMax), std::tuple(1, 3061));
    // 3,061 rows give a step of 31 and 98 full steps, the last at 3,038; the full bar is the 99th
    // value.
    EXPECT_EQ(host.values.size(), 99);
    EXPECT_EQ(host.values.front(), 31);
    EXPECT_EQ(host.values.at(97), 98 * 31);
    EXPECT_EQ(host.values.last(), 3061);
}

TEST_F(ScanRun, CancelAfterTheWriteBeganLeavesTheCatalogAsItWas)
{
    // This first scan leaves a disk in the catalog, so the rollback has something that it must not
    // touch.
    file(QStringLiteral("kept.txt"), 1);
    ASSERT_FALSE(scan(tree()));
    for (int i = 0; i < 3000; ++i)
        file(QStringLiteral("d%1/f%2.txt").arg(i % 30).arg(i), i);
    CatalogDatabase.close();
    const QByteArray before = TestCatalog::bytes(CatalogPath);
    CatalogDatabase = Database::open(CatalogPath, OpenMode::ReadWrite);

    // Cancelled late in the walk, when rows are being written.
    bool wrote = false;
    host.onStatus = [&](const QString& text) {
        // At one text for ten files, more than 250 texts mean that about 2,500 files were walked.
        // The open transaction is checked too, since a cancel before the write began is a
        // different case, and wrote proves that this one was reached.
        if (!text.isEmpty() && CatalogWorkspace.inTransaction() && host.statusTexts.size() > 250) {
            wrote = true;
            Scanner::ScanCancel = true;
        }
    };
    // The first scan has already set the range, so it is put back to see that the cancelled one
    // does not set it.
    host.rangeMax = -1;
    EXPECT_TRUE(scan(tree()));
    EXPECT_TRUE(wrote);
    EXPECT_FALSE(Scanner::ScanCancel);
    EXPECT_FALSE(CatalogWorkspace.inTransaction());
    EXPECT_EQ(Scanner::ScanElementBuffer.size(), 0);
    EXPECT_EQ(host.rangeMax, -1);
    EXPECT_EQ(count("CDs"), 1);
    EXPECT_EQ(count("Elements"), 1);
    CatalogDatabase.close();
    EXPECT_EQ(TestCatalog::bytes(CatalogPath), before);
}

// While the writer thread adds the rows, the window stores an edit in the scan's transaction
// (what the scan dialog's category picker does) and the edit fails: only the edit is undone,
// every row of the scan stays.
TEST_F(ScanRun, AnEditUndoneWhileTheScanWritesTakesNoRowOfTheScan)
{
    for (int i = 0; i < 6000; ++i)
        file(QStringLiteral("d%1/f%2.txt").arg(i % 30).arg(i), i);
    int edits = 0;
    host.onStatus = [&](const QString& text) {
        // The edit has to fall into the scan's open transaction, so texts before that are passed
        // over. Three edits are enough, and the limit keeps the pauses from slowing the rest of
        // the walk.
        if (text.isEmpty() || !CatalogWorkspace.inTransaction() || edits == 3)
            return;
        ++edits;
        // The unit ends with the lambda and without a commit, which undoes what was done inside
        // it. Rows that the writer thread added between its start and its end would be undone as
        // well, so the two must be kept apart. The pause below holds the unit open long enough for
        // the writer to get in its way.
        WriteUnit unit(CatalogWorkspace);
        CatalogDatabase.execute(QStringLiteral("INSERT INTO Categories (ID, Name, IDPARENT, Pedigree) "
                                               "VALUES (900 + ?, 'Undone', 0, 'ID0E')"),
                                {edits});
        // The edit takes a while, then fails: left without its commit.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    ASSERT_FALSE(scan(tree()));
    EXPECT_EQ(edits, 3);
    EXPECT_EQ(count("Paths"), 31);
    // 6,000 files and 30 folder rows. One row lost to an undone edit would show here.
    EXPECT_EQ(count("Elements"), 6030);
    EXPECT_EQ(count("Categories WHERE Name = 'Undone'"), 0);
}

TEST_F(ScanRun, AWriteThatFailsWhileTheDiskIsWalkedEndsTheScan)
{
    for (int i = 0; i < 3000; ++i)
        file(QStringLiteral("d%1/f%2.txt").arg(i % 30).arg(i), i);
    // The engine meets a text it cannot read in an entry's row.
    CatalogDatabase.execute(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON Elements BEGIN "
                                           "SELECT json('no JSON'); END"));
    QString path = tree();
    // Scan is called directly, so that the error it raises reaches errorNumber. The failure arises
    // while the walk is still going on, yet it must come out on this thread with the engine's own
    // words in the report.
    const qint32 n = TestCatalog::errorNumber([&] { Scanner::Scan(path, {}, host); });
    EXPECT_TRUE(DbError::isSqlite(n)) << n;
    EXPECT_TRUE(ErrorHandling::ErrReportText().contains(u"malformed JSON"_s));
    EXPECT_TRUE(ErrorHandling::ErrReportText().contains(u"Scanner.Scan"_s));
    EXPECT_FALSE(CatalogWorkspace.inTransaction());
    EXPECT_EQ(count("CDs") + count("Paths") + count("Elements"), 0);
    EXPECT_EQ(Scanner::ScanElementBuffer.size(), 0);
}

TEST_F(ScanRun, NothingToRecordStoresTheDiskRowAlone)
{
    file(QStringLiteral(".hidden-folder/x"), 1);
    file(QStringLiteral("notes.txt"), 1);
    ScanOptions options;
    // The dot folder is skipped with all it holds and the mask drops the one file, so the walk
    // ends without an entry.
    options.excludeMasks = QStringLiteral("*.txt");
    ASSERT_FALSE(scan(tree(), options));
    EXPECT_EQ(count("CDs"), 1);
    // Not even the path of the root is stored when there is no entry that would refer to it.
    EXPECT_EQ(count("Paths"), 0);
    EXPECT_EQ(count("Elements"), 0);
    // With no rows to count, the bar gets a range of 1 to 100 and is set straight to its end.
    EXPECT_EQ(std::tuple(host.rangeMin, host.rangeMax), std::tuple(1, 100));
    EXPECT_EQ(host.values, QList<int>{100});
}

TEST_F(ScanRun, DiskTextsAreReadWhenTheRowIsWrittenAndFitTheirFields)
{
    // 25 files give progress texts at the tenth and the twentieth, so the hook below runs while
    // the walk is under way.
    for (int i = 0; i < 25; ++i)
        file(QStringLiteral("f%1").arg(i));
    // The user types while the folders are walked.
    host.onStatus = [this](const QString& text) {
        if (!text.isEmpty())
            host.texts.userDiskName = QStringLiteral("  Typed meanwhile  ");
    };
    // Ten characters more than the 50 that the Label and DiskCase fields take, as the stored row
    // shows.
    host.texts.label = QString(60, u'L');
    host.texts.diskCase = QString(60, u'C');
    host.texts.comment = QStringLiteral("First line\r\nsecond line");
    ASSERT_FALSE(scan(tree()));

    const QVariantList d = rows(QStringLiteral("SELECT FolderName, Label, DiskCase, Comment FROM CDs")).value(0);
    EXPECT_EQ(
        d, (QVariantList{u"Typed meanwhile"_s, QString(50, u'L'), QString(50, u'C'), u"First line\r\nsecond line"_s}));
    // The texts were taken after the walk's last progress text and before the write's bar.
    const qsizetype taken = host.log.indexOf(u"texts"_s);
    // indexOf gives -1 when the entry is missing, and the comparisons below would then mean
    // nothing, so the test stops here.
    ASSERT_GE(taken, 0);
    // The pattern wants at least one character after the colon, which leaves out the empty status
    // texts.
    EXPECT_LT(host.log.lastIndexOf(QRegularExpression(u"status:.+"_s)), taken);
    EXPECT_GT(host.log.indexOf(QRegularExpression(u"range:.*"_s)), taken);
    // The host hands the name over with its blanks still around it. They are dropped on the way
    // into the row, where the name reads Typed meanwhile.
    EXPECT_EQ(host.log.at(taken + 1), u"taken:First line\r\nsecond line|  Typed meanwhile  "_s);
}

TEST_F(ScanRun, LongPathsAndNamesAreStoredWhole)
{
    // Deeper than any path the system calls accept whole: the walk goes folder by folder.
    const QString name255 = QString(251, u'n') + QStringLiteral(".dat");
    QByteArray at = QFile::encodeName(tree());
    // Each level is made relative to the handle of the one above, because a path over 4,096 bytes
    // is refused by the system calls when it is given whole.
    int fd = ::open(at.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The parts with their slashes take 10 × 9 + 90 × 10 + 500 × 11 = 6,490 characters, well
    // beyond 4,096, even before the temporary folder's own path is added.
    const int depth = 600;
    for (int i = 0; i < depth; ++i) {
        const QByteArray part = QByteArray("folder-") + QByteArray::number(i);
        ASSERT_EQ(::mkdirat(fd, part.constData(), 0755), 0);
        const int next = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        ASSERT_GE(next, 0);
        // The parent's handle is closed as soon as the child is open, so one handle is enough for
        // all 600 levels.
        fd = next;
    }
    const int f = ::openat(fd, QFile::encodeName(name255).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(f, 0);
    ::close(f);
    ::close(fd);

    ASSERT_FALSE(scan(tree()));
    EXPECT_EQ(Scanner::ScanUnreadableFolders, 0);
    EXPECT_EQ(count("Paths"), depth + 1);
    const QString longest =
        CatalogDatabase.lookup(QStringLiteral("SELECT Path FROM Paths ORDER BY length(Path) DESC LIMIT 1")).toString();
    EXPECT_GT(longest.size(), 4096);
    EXPECT_TRUE(longest.endsWith(u"/folder-599/"_s));
    // The tree holds a single file and its size is 0, so this condition finds just its row. The
    // full 255 characters fill the field without a cut.
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT ElementName FROM Elements WHERE ElementSize = 0 AND "
                                                    "IsFolder = 0")),
              QVariant(name255));
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT ContainsOfFiles FROM CDs")).toInt(), 1);
}

TEST_F(ScanRun, KeysAreTakenInsideTheWriteTransaction)
{
    file(QStringLiteral("a"), 1);
    file(QStringLiteral("B/c"), 2);
    // Another program adds a disk while this one walks.
    bool added = false;
    host.onStatus = [&](const QString&) {
        if (added)
            return;
        added = true;
        // A second connection can write here because the scan has not yet begun its own
        // transaction. It takes the key 1 in all three tables, the very keys that a walk over an
        // empty catalog would count from.
        Database other = Database::open(CatalogPath, OpenMode::ReadWrite);
        other.execute(QStringLiteral("INSERT INTO CDs (IDCD) VALUES (1)"));
        other.execute(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (1, 1, '/x/')"));
        other.execute(QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName) VALUES (1, 1, 'x')"));
    };
    ScanOptions options;
    options.foldersOnly = true; // a progress text per folder, during the walk
    ASSERT_FALSE(scan(tree(), options));
    ASSERT_TRUE(added);
    EXPECT_EQ(Scanner::IDCDCounter, 2);
    // The keys given out during the walk would clash with the other program's rows. They are moved
    // on when the write begins, so the disk gets 2 and the root and B get 2 and 3.
    EXPECT_EQ(rows(QStringLiteral("SELECT IDPATH, IDCD FROM Paths WHERE IDCD = 2 ORDER BY IDPATH")),
              (QList<QVariantList>{{2, 2}, {3, 2}}));
    // The references have to move with the keys: B is entry 2, lies in path 2 and points to itself
    // as path 3. Files have no rows in this mode, so B is the single entry.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, IDPATH, IDPATHSELF FROM Elements WHERE ID > 1")),
              (QList<QVariantList>{{2, 2, 3}}));
}

TEST_F(ScanRun, WriteFailuresShowTheirMessageAndLeaveNoRow)
{
    file(QStringLiteral("a"), 1);
    ScriptedPrompts prompts;
    // A catalog that refuses writes: the access-denied message.
    CatalogDatabase.setQueryOnly(true);
    // This failure is dealt with inside the scan: the user sees one message and the caller gets
    // true instead of an error.
    EXPECT_TRUE(scan(tree()));
    CatalogDatabase.setQueryOnly(false);
    EXPECT_EQ(prompts.texts(), QStringList{lngAccessDenied});
    EXPECT_EQ(prompts.shown().at(0).icon, Prompts::Icon::Critical);
    EXPECT_FALSE(CatalogWorkspace.inTransaction());
    EXPECT_EQ(count("CDs") + count("Paths") + count("Elements"), 0);

    // Any other failure is raised for the error report, after the rollback: here the engine
    // meets a text it cannot read in an entry's row.
    prompts.clear();
    // json() raises an error of the engine, not a refusal by the catalog, so it takes the way of
    // the error report and shows no message.
    CatalogDatabase.execute(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON Elements BEGIN "
                                           "SELECT json('no JSON'); END"));
    QString path = tree();
    const qint32 n = TestCatalog::errorNumber([&] { Scanner::Scan(path, {}, host); });
    EXPECT_TRUE(DbError::isSqlite(n)) << n;
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_TRUE(ErrorHandling::ErrReportText().contains(u"Scanner.Scan"_s));
    EXPECT_FALSE(CatalogWorkspace.inTransaction());
    EXPECT_EQ(count("CDs") + count("Paths") + count("Elements"), 0);
    EXPECT_EQ(Scanner::ScanElementBuffer.size(), 0);
}

// The entries' and folders' rows are written on a thread of their own. A change that the
// catalog refuses there is told on the scan's thread, once, in the catalog's words, and
// nothing is stored: also when the refusal ends the whole transaction (RAISE(ROLLBACK, ...))
// before the disk's row is written, which then is not written on its own either.
TEST_F(ScanRun, ARefusalOfTheWritersRowsIsToldAndStoresNothing)
{
    file(QStringLiteral("a"), 1);
    file(QStringLiteral("sub/b"), 2);
    ScriptedPrompts prompts;
    // The three kinds of RAISE differ in what they leave behind. ABORT undoes the one statement
    // and FAIL stops without undoing it, and both leave the transaction open for the scan to roll
    // back. ROLLBACK ends the transaction itself.
    struct Case {
        const char* what;
        const char* trigger;
        QString words;
        bool diskRowAfterTheEnd; // the disk's texts are given once the transaction has ended
    };
    const Case cases[] = {
        {"an entry refused",
         "CREATE TRIGGER refuse BEFORE INSERT ON Elements BEGIN SELECT RAISE(ABORT, 'no entry'); END", u"no entry"_s,
         false},
        {"a folder refused", "CREATE TRIGGER refuse BEFORE INSERT ON Paths BEGIN SELECT RAISE(FAIL, 'no folder'); END",
         u"no folder"_s, false},
        {"an entry refused with the transaction",
         "CREATE TRIGGER refuse BEFORE INSERT ON Elements BEGIN SELECT RAISE(ROLLBACK, 'not at all'); END",
         u"not at all"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        ErrorHandling::resetState();
        CatalogDatabase.execute(QString::fromLatin1(c.trigger));
        bool ended = false;
        // Runs when the scan asks for the disk's texts, just before it writes the disk row. In the
        // last case it waits for the writer thread to hit the trigger, so that the disk row is due
        // when no transaction is open any more. Written then, it would be committed on its own.
        host.onTexts = [&] {
            if (!c.diskRowAfterTheEnd)
                return;
            // The deadline keeps the test from hanging if the transaction does not end; ended then
            // stays false and the check below fails.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (CatalogWorkspace.inTransaction() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ended = !CatalogWorkspace.inTransaction();
        };
        EXPECT_TRUE(scan(tree()));
        EXPECT_EQ(ended, c.diskRowAfterTheEnd);
        EXPECT_EQ(prompts.texts(), QStringList{CatalogMaintenance::RefusedChangeMessage(c.words)});
        // A refusal is told as a message, and the error report must stay empty, or the user would
        // hear of it twice.
        EXPECT_EQ(ErrorHandling::ErrReportText(), QString());
        EXPECT_FALSE(CatalogWorkspace.inTransaction());
        EXPECT_EQ(count("CDs") + count("Paths") + count("Elements"), 0);
        EXPECT_EQ(Scanner::ScanElementBuffer.size(), 0);
        // The next case makes a trigger of the same name, so this one has to go first.
        CatalogDatabase.execute(QStringLiteral("DROP TRIGGER refuse"));
    }
    // The hook refers to variables of the loop that no longer exist, so it must not be left in
    // place.
    host.onTexts = nullptr;
}

TEST_F(ScanRun, AFullDiskShowsTheFreeSpaceAndLeavesNoRow)
{
    // The catalog on a small volume that the scan fills.
    const QString small = dir.filePath(QStringLiteral("small"));
    QDir().mkpath(small);
    // The names alone take more than 3,000 × 200 = 600,000 bytes, against the 524,288 that the
    // volume holds, so the write is bound to run out of space.
    ScratchMount mount(small, 512 * 1024);
    if (!mount.available())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    CatalogDatabase.close();
    CatalogPath = small + QStringLiteral("/cat.tnwc");
    ASSERT_EQ(CatalogMaintenance::CreateDB(CatalogPath, false), 1);
    for (int i = 0; i < 3000; ++i)
        file(QString(200, u'x') + QString::number(i));
    ScriptedPrompts prompts;
    EXPECT_TRUE(scan(tree()));
    ASSERT_EQ(prompts.texts().size(), 1);
    // Just the start is compared, because the amount of free space that follows depends on the
    // volume.
    EXPECT_TRUE(prompts.texts().at(0).startsWith(lngCannotSaveDataSpace + u'\r' + lngFreeSpacePrefix));
    EXPECT_EQ(count("CDs") + count("Paths") + count("Elements"), 0);
    // The catalog file lies on the small volume, and an open file would keep that volume busy when
    // the mount ends with this function.
    CatalogDatabase.close();
}

TEST_F(ScanRun, AVolumeRootIsADriveAndOtherVolumesAreNotEntered)
{
    const QString vol = tree(QStringLiteral("vol"));
    QDir().mkpath(vol);
    ScratchMount mount(vol, 1024 * 1024);
    if (!mount.available())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // Written after the mount, so the file lies on the volume and not in the folder beneath it.
    file(QStringLiteral("vol/inside.txt"), 3);
    file(QStringLiteral("outside.txt"), 4);

    // The tree holds the volume's mount point: it is recorded as an empty folder.
    ASSERT_FALSE(scan(tree()));
    const QHash<QString, ElementRow> e = elementsByName();
    EXPECT_EQ(QSet<QString>(e.keyBegin(), e.keyEnd()), (QSet<QString>{u"outside.txt"_s, u"vol"_s}));
    EXPECT_EQ(e[u"vol"_s].files, 0);
    // Staying out of another volume is a choice of the walk, not a failure to read, so it is not
    // counted here.
    EXPECT_EQ(Scanner::ScanUnreadableFolders, 0);

    // The volume itself: a drive, whose root is both its path and its drive root.
    QString path = vol;
    ASSERT_FALSE(Scanner::Scan(path, {}, host));
    EXPECT_EQ(path, QFileInfo(vol).canonicalFilePath() + u'/');
    const QVariantList d =
        rows(QStringLiteral("SELECT Drive_Folder, DriveRoot, IsFolder, ReadOnly, CreationTime, ContainsOfFiles "
                            "FROM CDs WHERE IDCD = 2"))
            .value(0);
    // A drive has IsFolder 0 and no creation time, while a scanned folder keeps its own times. The
    // one file shows that the same volume is walked when it is itself the root of the scan.
    EXPECT_EQ(d, (QVariantList{path, path, 0, 0, QVariant(), 1}));
}

TEST_F(ScanRun, SummaryText)
{
    // The locale is fixed, since the thousands separator comes from it and would otherwise follow
    // the machine.
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(Scanner::LanguageConvertedScanResults(1, 1, en), u"1 File, 1 Folder"_s);
    // Zero takes the plural, and each of the two numbers chooses its own form, as 2 Files, 1
    // Folder shows.
    EXPECT_EQ(Scanner::LanguageConvertedScanResults(0, 0, en), u"0 Files, 0 Folders"_s);
    EXPECT_EQ(Scanner::LanguageConvertedScanResults(1234, 56, en), u"1,234 Files, 56 Folders"_s);
    EXPECT_EQ(Scanner::LanguageConvertedScanResults(2, 1, en), u"2 Files, 1 Folder"_s);
}

} // namespace
