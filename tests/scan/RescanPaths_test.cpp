// A rescan that takes the place of a disk scanned from the shared table of path cases, from
// the volume mounted elsewhere: every entry keeps its own comment, the twin folders that
// differ only in letter case and the names outside the Basic Multilingual Plane or full of
// wildcards included, and every folder's search scope moves to the new mount point.

#include "ScanTestSupport.h"
#include "base/Clock.h"
#include "search/SearchScopes.h"
#include "support/FakeVolumes.h"
#include "support/PathCases.h"

namespace {

class RescanPaths : public ScanTest {
protected:
    void TearDown() override
    {
        Clock::setFixed(QDateTime());
        ScanTest::TearDown();
    }

    // The entries of a disk below its root, each with its comment ("" for none), sorted.
    static QStringList commentedEntries(qint32 IDCD, const QString& root)
    {
        QStringList out;
        for (const QVariantList& r :
             rows(QStringLiteral("SELECT Paths.Path, Elements.ElementName, Elements.IsFolder, Elements.Comment "
                                 "FROM Elements INNER JOIN Paths ON Paths.IDPATH = Elements.IDPATH "
                                 "WHERE Paths.IDCD = ?"),
                  {IDCD}))
            out << PathCases::entryOf(root, r[0].toString(), r[1].toString(), r[2].toInt() != 0) + u'|' +
                       r[3].toString();
        out.sort();
        return out;
    }

    FakeVolumes fake;
};

} // namespace

TEST_F(RescanPaths, EveryEntryKeepsItsOwnCommentAndEveryScopeMoves)
{
    const QString first = PathCases::mount(fake, QStringLiteral("My Disk"), 0);
    ASSERT_FALSE(scan(first));
    const qint32 oldId = Scanner::IDCDCounter;
    // Each entry's comment names the entry; each case's folder was searched once.
    QStringList expected;
    for (const QVariantList& r :
         rows(QStringLiteral("SELECT Elements.ID, Paths.Path, Elements.ElementName, Elements.IsFolder FROM Elements "
                             "INNER JOIN Paths ON Paths.IDPATH = Elements.IDPATH"))) {
        const QString entry = PathCases::entryOf(first, r[1].toString(), r[2].toString(), r[3].toInt() != 0);
        CatalogDatabase.execute(QStringLiteral("UPDATE Elements SET Comment = ? WHERE ID = ?"),
                                {QString(QStringLiteral("on ") + entry), r[0]});
        expected << entry + QStringLiteral("|on ") + entry;
    }
    expected.sort();
    QDateTime now(QDate(2024, 5, 1), QTime(12, 0));
    for (const PathCases::Case& c : PathCases::cases()) {
        Clock::setFixed(now = now.addSecs(60));
        CatalogSearch::SearchPreset preset;
        preset.pIDCD = oldId;
        preset.pPath = first + c.folder;
        CatalogSearch::SavePath(preset);
    }

    const QString second = PathCases::mount(fake, QStringLiteral("My Disk (2)"), 1);
    ASSERT_FALSE(scan(second));
    const qint32 newId = Scanner::IDCDCounter;
    ASSERT_NE(newId, oldId);
    Scanner::ReplaceDisk(oldId, newId);

    EXPECT_EQ(commentedEntries(newId, second), expected);
    QStringList scopes;
    for (const QVariantList& r : rows(QStringLiteral("SELECT IDCD, Path FROM SearchWhere")))
        scopes << QString::number(r[0].toInt()) + u' ' + r[1].toString();
    scopes.sort();
    QStringList moved;
    for (const PathCases::Case& c : PathCases::cases())
        moved << QString::number(newId) + u' ' + second + c.folder;
    moved.sort();
    EXPECT_EQ(scopes, moved);
}
