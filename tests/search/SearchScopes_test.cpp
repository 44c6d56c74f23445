// The scope history in the catalog and the rows of the two check lists.

#include "search/SearchScopes.h"

#include "SearchTestSupport.h"

using CatalogSearch::SearchPreset;

namespace {

SearchPreset diskPreset(qint32 IDCD, const QString& path)
{
    SearchPreset p;
    p.pIDCD = IDCD;
    p.pPath = path;
    return p;
}

SearchPreset nodePreset(qint16 mode, qint32 id)
{
    SearchPreset p;
    p.pIDCD = id;
    p.pPath = QStringLiteral("-");
    p.pCatMode = mode;
    p.pInCat = true;
    return p;
}

QString describe(const QList<CatalogSearch::ScopeRow>& rows)
{
    QStringList out;
    for (const CatalogSearch::ScopeRow& r : rows)
        out << QStringLiteral("%1%2:%3%4")
                   .arg(r.group ? QStringLiteral("node%1 ").arg(r.mode) : QString())
                   .arg(r.id)
                   .arg(r.group ? r.name : r.shownPath())
                   .arg(r.checked ? QStringLiteral("*") : QString());
    return out.join(QStringLiteral(" | "));
}

qint64 scopeCount()
{
    Statement q = CatalogDatabase.prepare(QStringLiteral("SELECT Count(*) FROM SearchWhere"));
    q.step();
    return q.columnInt64(0);
}

} // namespace

class SearchScopes : public SearchCatalog {
protected:
    void SetUp() override
    {
        SearchCatalog::SetUp();
        exec(QStringLiteral("DELETE FROM SearchWhere"));
    }
    void openedAt(const SearchPreset& p, int minute)
    {
        Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(12, minute)));
        CatalogSearch::SavePath(p);
    }
};

TEST_F(SearchScopes, TheHistoryKeepsTheLatestFifteenScopes)
{
    // Opening without a scope records nothing.
    CatalogSearch::SavePath({});
    EXPECT_EQ(scopeCount(), 0);

    openedAt(diskPreset(1, QStringLiteral("/media/cd/")), 1);
    openedAt(diskPreset(1, QStringLiteral("/media/cd/Bob's/")), 2);
    openedAt(nodePreset(0, 2), 3);
    openedAt(nodePreset(1, 2), 4);
    EXPECT_EQ(scopeCount(), 4);
    // The same scopes again: only their times change, a quote included.
    openedAt(diskPreset(1, QStringLiteral("/media/cd/Bob's/")), 5);
    openedAt(nodePreset(0, 2), 6);
    EXPECT_EQ(scopeCount(), 4);
    EXPECT_EQ(describe(CatalogSearch::ScopeRows({})),
              "node0 2:Music | 1:/media/cd/Bob's | node1 2:Cabinet A-D | 1:/media/cd");

    for (int i = 0; i < 11; ++i)
        openedAt(diskPreset(1, QStringLiteral("/media/cd/f%1/").arg(i)), 10 + i);
    EXPECT_EQ(scopeCount(), 15);
    // A sixteenth scope drops the one opened longest ago (the whole disk).
    openedAt(diskPreset(2, QStringLiteral("/data/Photos/2010/")), 30);
    EXPECT_EQ(scopeCount(), 15);
    const QList<CatalogSearch::ScopeRow> rows =
        CatalogSearch::ScopeRows(diskPreset(2, QStringLiteral("/data/Photos/2010/")));
    EXPECT_EQ(rows.size(), 15);
    EXPECT_EQ(describe({rows.front()}), "2:/data/Photos/2010*");
    EXPECT_FALSE(describe(rows).contains(QStringLiteral("1:/media/cd |")));
    EXPECT_FALSE(describe(rows).endsWith(QStringLiteral("1:/media/cd")));
}

TEST_F(SearchScopes, TheScopeListsShowTheOpeningScopeFirstAndTicked)
{
    openedAt(nodePreset(0, 2), 1);
    openedAt(nodePreset(2, 1), 2);
    openedAt(diskPreset(3, QStringLiteral("/mnt/x/")), 3);
    openedAt(diskPreset(1, QStringLiteral("/media/cd/Music/")), 4);
    // A node with the same ID as a disk, in another tree: only the opening one is ticked.
    openedAt(nodePreset(2, 1), 5);
    EXPECT_EQ(describe(CatalogSearch::ScopeRows(nodePreset(2, 1))),
              "node2 1:Quilleran* | 1:/media/cd/Music | 3:/mnt/x | node0 2:Music");

    // A deleted disk's scope is not listed.
    exec(QStringLiteral("DELETE FROM CDs WHERE IDCD = 3"));
    EXPECT_EQ(describe(CatalogSearch::ScopeRows({})), "node2 1:Quilleran | 1:/media/cd/Music | node0 2:Music");

    // Drive types: ticked only without a preset.
    QStringList types;
    for (const CatalogSearch::DriveTypeRow& r : CatalogSearch::DriveTypeRows({}))
        types << r.dtype + (r.checked ? QStringLiteral("*") : QString());
    types.sort();
    EXPECT_EQ(types.join(u' '), "CDROM* FOLDER*");
    for (const CatalogSearch::DriveTypeRow& r : CatalogSearch::DriveTypeRows(nodePreset(0, 2)))
        EXPECT_FALSE(r.checked);
}

TEST_F(SearchScopes, ReadOnlyRecordsNothingButListsTheOpeningScope)
{
    openedAt(nodePreset(0, 2), 1);
    openedAt(diskPreset(1, QStringLiteral("/media/cd/")), 2);
    ReadOnlyMode = true;
    openedAt(diskPreset(1, QStringLiteral("/media/cd/Music/")), 3);
    EXPECT_EQ(scopeCount(), 2);
    EXPECT_EQ(describe(CatalogSearch::ScopeRows(diskPreset(1, QStringLiteral("/media/cd/Music/")))),
              "1:/media/cd/Music* | 1:/media/cd | node0 2:Music");
    // A saved opening scope is not repeated.
    EXPECT_EQ(describe(CatalogSearch::ScopeRows(nodePreset(0, 2))), "node0 2:Music* | 1:/media/cd");
    // Nothing is listed for a node that does not exist.
    EXPECT_EQ(describe(CatalogSearch::ScopeRows(nodePreset(1, 77))), "1:/media/cd | node0 2:Music");
}

TEST_F(SearchScopes, ALongPathIsKept)
{
    const QString path = QStringLiteral("/media/cd/") + QString(600, u'x') + u'/';
    openedAt(diskPreset(1, path), 1);
    openedAt(diskPreset(1, path), 2);
    EXPECT_EQ(scopeCount(), 1);
    EXPECT_EQ(CatalogSearch::ScopeRows({}).front().path, path);
}
