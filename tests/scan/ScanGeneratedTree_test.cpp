// A scan of a generated tree of a few thousand entries stores, row for row, what a plain walk
// of the same tree sees, and shows the same progress texts and bar, whatever the options.

#include "scan/ScanTestSupport.h"

#include "core/Common.h"
#include "platform/JetValues.h"
#include "support/GeneratedTree.h"

#include <QDateTime>

#include <cmath>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// A stored date in whole seconds, so that two ways of computing it compare exactly.
qint64 storedSeconds(const QVariant& date)
{
    // Dates are stored as days with a fraction, so 1.5 becomes 129600 seconds. Rounding matters
    // because a fraction may lie just below the whole second. Null becomes -1.
    return date.isNull() ? -1 : qint64(std::llround(date.toDouble() * 86400));
}

qint64 secondsOf(qint64 unixTime)
{
    // The time takes the same conversion to a stored date and back, so both sides of a comparison
    // lose precision in the same way.
    return storedSeconds(Jet::fromDateTime(QDateTime::fromSecsSinceEpoch(unixTime)));
}

// What the catalog is expected to hold after a scan of an empty catalog: the rules of a scan
// applied by a plain recursive walk of the tree, in the order the system lists each folder.
class ReferenceWalk {
public:
    // files and folders count everything below a folder, while filesSelf and foldersSelf count
    // only what lies directly in it.
    struct Totals {
        double bytes = 0;
        qint64 files = 0, folders = 0, filesSelf = 0, foldersSelf = 0;
    };

    QList<QVariantList> paths;    // IDPATH, IDCD, Path, IsArchive
    QList<QVariantList> elements; // in the column order of elementsSql(), dates in seconds
    QStringList statusTexts;
    Totals totals;

    ReferenceWalk(const QString& root, const ScanOptions& options)
        : m_options(options)
        , m_include(options.includeMasks)
        , m_exclude(options.excludeMasks)
    {
        // The descriptor passes to walk(), where fdopendir takes it over and closedir closes it.
        const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The root is added before the walk so that it gets path ID 1.
        const qint64 rootPath = addPath(root);
        totals = walk(fd, root, rootPath);
    }

    static QString elementsSql()
    {
        // The columns must keep the order of addElement(), and storedElements() relies on the
        // three dates being at 14, 15 and 16.
        return u"SELECT ID, IDPATH, ElementName, ElementSize, IDPATHSELF, ReadOnly, Archive, Hidden, System, "
               "Compressed, ContainsOfFiles, ContainsOfFolders, ContainsOfFilesSelf, ContainsOfFoldersSelf, "
               "CreationTime, LastAccessTime, LastWriteTime, IsFolder, Ext, UnpackedSize, ScannedArchives, Duration, "
               "Description, IsAudio, TrackN, RealName, IsRenamed, Comment FROM Elements ORDER BY ID"_s;
    }

private:
    qint64 addPath(const QString& path)
    {
        // IDs are the position in the list counted from 1, and the disk ID is fixed at 1. Both
        // hold only for a scan into an empty catalog.
        paths << QVariantList{qint64(paths.size() + 1), 1, path, 0};
        return paths.size();
    }

    void addElement(qint64 idpath, const QString& name, const struct statx& s, double size, const QVariant& self,
                    const Totals& sub)
    {
        // Only folders have a path row of their own, so a null self marks a file.
        const bool folder = !self.isNull();
        // The extension follows the last dot: "a.tar.gz" gives "gz", ".profile" gives "profile",
        // and a name without a dot gives an empty text, not Null. Folder names are treated alike.
        const qsizetype dot = name.lastIndexOf(u'.');
        // Not every file system reports a creation time, and then the time of the last change
        // stands in.
        const qint64 birth = (s.stx_mask & STATX_BTIME) ? s.stx_btime.tv_sec : s.stx_mtime.tv_sec;
        // Flags are stored as -1 for true. ReadOnly looks at the owner's write permission alone.
        elements << QVariantList{qint64(elements.size() + 1),
                                 idpath,
                                 name,
                                 size,
                                 self,
                                 (s.stx_mode & S_IWUSR) ? 0 : -1,
                                 0,
                                 name.startsWith(u'.') ? -1 : 0,
                                 0,
                                 0,
                                 sub.files,
                                 sub.folders,
                                 sub.filesSelf,
                                 sub.foldersSelf,
                                 secondsOf(birth),
                                 secondsOf(s.stx_atime.tv_sec),
                                 secondsOf(s.stx_mtime.tv_sec),
                                 folder ? -1 : 0,
                                 dot < 0 ? QString(u""_s) : name.mid(dot + 1),
                                 0.0,
                                 0,
                                 QVariant(),
                                 QVariant(),
                                 0,
                                 QVariant(),
                                 QVariant(),
                                 0,
                                 QVariant()};
    }

    bool wanted(const QString& name) const
    {
        // A blank include list lets everything in and a blank exclude list keeps nothing out.
        // Where both match, exclude wins: report1.txt passes *.txt but fails report*.
        const bool included = m_options.includeMasks.trimmed().isEmpty() || m_include.matches(name);
        const bool excluded = !m_options.excludeMasks.trimmed().isEmpty() && m_exclude.matches(name);
        return included && !excluded;
    }

    Totals walk(int fd, const QString& path, qint64 idpath)
    {
        // A folder gets its path ID before its contents and its element row after them. If the
        // root holds only folder A with x.txt, A has path 2, x.txt is element 1 and A is element
        // 2.
        Totals t;
        DIR* d = ::fdopendir(fd);
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        for (const std::string& raw : names) {
            // The decoded name is for the catalog and the masks; system calls below use the raw
            // bytes.
            const QString name = QString::fromUtf8(raw);
            struct statx s { };
            // Links are not followed, so a link to a folder counts as a file and cannot lead the
            // walk out of the tree or round in a circle.
            EXPECT_EQ(::statx(fd, raw.c_str(), AT_SYMLINK_NOFOLLOW,
                              STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME, &s),
                      0);
            if (S_ISDIR(s.stx_mode)) {
                // This concerns folders only: a file starting with a dot is stored, with its
                // hidden flag set.
                if (name.startsWith(u'.'))
                    continue; // with everything below it
                const qint64 own = addPath(path + name + u'/');
                Totals sub;
                // Without subfolders the folder itself is still stored, with all its totals at
                // zero.
                if (m_options.subfolders) {
                    const int child = ::openat(fd, raw.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    sub = walk(child, path + name + u'/', own);
                }
                addElement(idpath, name, s, sub.bytes, own, sub);
                t.bytes += sub.bytes;
                t.files += sub.files;
                // The folder counts itself besides those below it: two folders inside add three
                // here.
                t.folders += sub.folders + 1;
                t.foldersSelf += 1;
                // Reported after the descent, so the texts of inner folders come before that of
                // the outer one.
                if (m_options.foldersOnly)
                    statusTexts << path + name;
                continue;
            }
            if (m_options.foldersOnly || !wanted(name))
                continue;
            addElement(idpath, name, s, double(s.stx_size), QVariant(), Totals());
            // The counter runs on across folders, so a text appears at the tenth, twentieth and so
            // on of all stored files, wherever they lie.
            if (++m_tick >= 10) {
                statusTexts << path + name;
                m_tick = 0;
            }
            t.bytes += double(s.stx_size);
            t.files += 1;
            t.filesSelf += 1;
        }
        ::closedir(d);
        return t;
    }

    const ScanOptions m_options;
    const Common::LikeMasks m_include;
    const Common::LikeMasks m_exclude;
    int m_tick = 0;
};

class ScanGeneratedTree : public ScanTest {
protected:
    void SetUp() override
    {
        ScanTest::SetUp();
        ASSERT_TRUE(GeneratedTree::make(tree(), {3000, 300, 11}));
        // Listing every folder once lets the system set their access times now, so that
        // the walk below and the scan see the same times.
        ReferenceWalk warm(root(), {});
    }
    // Links in the temporary path are resolved, as the paths are compared as text with those the
    // scan stores.
    QString root() const { return QFileInfo(tree()).canonicalFilePath() + u'/'; }

    static QList<QVariantList> storedElements()
    {
        QList<QVariantList> out = rows(ReferenceWalk::elementsSql());
        for (QVariantList& r : out)
            for (int c : {14, 15, 16})
                r[c] = storedSeconds(r[c]);
        return out;
    }
};

TEST_F(ScanGeneratedTree, EveryEntryIsStoredAsAPlainWalkSeesIt)
{
    struct Case {
        const char* what;
        ScanOptions options;
    };
    // The first two flags are subfolders and foldersOnly. The quotes in the include masks hold
    // "old copy*" together despite its blank.
    const Case cases[] = {
        {"every file and folder", {}},
        {"include and exclude masks", {true, false, u"*.txt *.JPG \"old copy*\""_s, u"report* *[draft]*"_s, false}},
        {"folders only", {true, true, u""_s, u""_s, false}},
        {"the top folder only", {false, false, u""_s, u""_s, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The catalog is emptied for each case because the expected IDs start at 1 again.
        CatalogDatabase.execute(u"DELETE FROM Elements"_s);
        CatalogDatabase.execute(u"DELETE FROM Paths"_s);
        CatalogDatabase.execute(u"DELETE FROM CDs"_s);
        const ReferenceWalk expected(root(), c.options);
        // Guards against a case that passes only because hardly anything was found.
        ASSERT_GT(expected.elements.size(), 20);
        host.statusTexts.clear();
        host.values.clear();
        // The scan's own counter outlives a scan and must start at 0 like m_tick, or the texts
        // would fall on other files.
        Scanner::ScanStatusTick = 0;

        ASSERT_FALSE(scan(tree(), c.options));

        EXPECT_EQ(rows(u"SELECT IDPATH, IDCD, Path, IsArchive FROM Paths ORDER BY IDPATH"_s), expected.paths);
        const QList<QVariantList> stored = storedElements();
        // The sizes must agree before the loop uses one index for both lists, and the loop stops
        // at the first differing row, as one missing entry would shift all later ones.
        ASSERT_EQ(stored.size(), expected.elements.size());
        for (qsizetype i = 0; i < stored.size(); ++i)
            ASSERT_EQ(stored[i], expected.elements[i]) << "row " << i;
        const ReferenceWalk::Totals& t = expected.totals;
        EXPECT_EQ(rows(u"SELECT TotalSize, ContainsOfFiles, ContainsOfFolders, ContainsOfFilesSelf, "
                       "ContainsOfFoldersSelf FROM CDs"_s),
                  (QList<QVariantList>{{t.bytes, t.files, t.folders, t.filesSelf, t.foldersSelf}}));

        // The walk's progress texts, then the write's bar: a hundred steps at most, to the end.
        EXPECT_EQ(host.statusTexts, expected.statusTexts);
        const qint64 total = expected.paths.size() + expected.elements.size();
        EXPECT_EQ(std::pair(host.rangeMin, host.rangeMax), std::pair(1, int(total)));
        // Rounded up, so 250 rows give steps of 3: 3, 6 and so on to 249, then 250. With 200 rows
        // the loop itself ends at 200, and the line after it adds 200 once more.
        const qint64 step = (total + 99) / 100;
        QList<int> values;
        for (qint64 n = step; n <= total; n += step)
            values << int(n);
        values << int(total);
        EXPECT_EQ(host.values, values);
    }
}

} // namespace
