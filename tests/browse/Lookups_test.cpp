// The lookups from tree and list keys to catalog rows and real paths.

#include "BrowseTestSupport.h"

#include "browse/KeyLookups.h"
#include "support/TestCatalog.h"

namespace {

using Lookups = BrowseCatalog;

TEST_F(Lookups, KeysOfRowsAndNodes)
{
    bool isFile = false;
    EXPECT_EQ(KeyLookups::GetKeyInLV1(14, isFile), "ID14P0");
    EXPECT_TRUE(isFile);
    isFile = false;
    EXPECT_EQ(KeyLookups::GetKeyInLV1(11, isFile), "ID11P3");
    EXPECT_FALSE(isFile);
    isFile = true;
    EXPECT_EQ(KeyLookups::GetKeyInLV1(999, isFile), "");
    EXPECT_TRUE(isFile);

    struct Case {
        const char* key;
        qint32 idTree;
        qint32 disk;
        const char* path;
    };
    const Case cases[] = {
        {"ID1", 0, 1, "/media/cd/"},             // the root stands for the disk
        {"ID3", 11, 1, "/media/cd/a/"},          // a folder
        {"ID4", 12, 1, "/media/cd/z.zip/"},      // an archive
        {"ID7", 22, 1, "/media/cd/a/it's [x]/"}, // stored as it is, quote and brackets included
        {"ID50", 0, 2, "/dev/sr0/"},
        {"ID999", 0, 0, ""}, // a folder no longer catalogued
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyLookups::GetIDTree(c.key), c.idTree) << c.key;
        EXPECT_EQ(KeyLookups::GetIDTreeRoot(c.key), c.disk) << c.key;
        EXPECT_EQ(KeyLookups::GetTreePath(c.key), c.path) << c.key;
    }
}

TEST_F(Lookups, DisksOfKeys)
{
    EXPECT_EQ(KeyLookups::GetDiskPath("ID1"), "/media/cd/");
    EXPECT_EQ(KeyLookups::GetDiskPath("CD1"), "/media/cd/");
    EXPECT_EQ(KeyLookups::GetDiskPath("ID77"), "");
    EXPECT_EQ(KeyLookups::GetCDIDbyElementID("ID21"), 1);
    EXPECT_EQ(KeyLookups::GetCDIDbyElementID("ID61"), 2);
    EXPECT_EQ(KeyLookups::GetCDIDbyElementID("ID9999"), 0);
}

TEST_F(Lookups, RealPathsUseTheNameOnTheMedium)
{
    bool inside = true;
    EXPECT_EQ(KeyLookups::GetElementPath("15", inside), "/media/cd/IMG_001.jpg");
    EXPECT_FALSE(inside);
    EXPECT_EQ(KeyLookups::GetElementPath("60", inside), "/dev/sr0/Track01.cda");
    EXPECT_EQ(KeyLookups::GetElementPath("61", inside), "/dev/sr0/Track02.cda");
    // Inside a scanned archive: the row's path, never the archive's, and the flag.
    EXPECT_EQ(KeyLookups::GetElementPath("30", inside), "/media/cd/z.zip/inside.txt");
    EXPECT_TRUE(inside);
    inside = true;
    EXPECT_EQ(KeyLookups::GetElementPath("4242", inside), "");
    EXPECT_TRUE(inside);

    bool folder = false;
    inside = true;
    EXPECT_EQ(KeyLookups::GetElementPathByPathSelf("3", inside, folder), "/media/cd/a");
    EXPECT_FALSE(inside);
    EXPECT_TRUE(folder);
    EXPECT_EQ(KeyLookups::GetElementPathByPathSelf("4", inside, folder), "/media/cd/z.zip");
    EXPECT_FALSE(folder);
    // The root folder belongs to no entry.
    inside = folder = true;
    EXPECT_EQ(KeyLookups::GetElementPathByPathSelf("1", inside, folder), "");
    EXPECT_TRUE(inside);
    EXPECT_TRUE(folder);
}

// A name on the medium gives a path only when it names one entry of its folder: the folder
// itself, its parent, a path below it or a name cut by a NUL character gives none, for a file
// and for a folder alike, so no command acts on another entry.
TEST_F(Lookups, OnlyAPlainNameOnTheMediumGivesARealPath)
{
    const QString plain = QStringLiteral("plain");
    const QStringList names = namesOfNoOneEntry() << plain;
    qint32 id = 100;
    for (const QString& name : names) {
        SCOPED_TRACE(traced(name));
        const QString path = name == plain ? QStringLiteral("/media/cd/a/plain") : QString();
        // A file and a folder of that name in folder "a"; the folder's own path is id.
        addEntry(id, 3, name, 0, false);
        addEntry(id + 1, 3, name, id, true);
        bool inside = true;
        EXPECT_EQ(KeyLookups::GetElementPath(QString::number(id), inside), path);
        bool folder = false;
        EXPECT_EQ(KeyLookups::GetElementPathByPathSelf(QString::number(id), inside, folder), path);
        EXPECT_FALSE(inside);
        EXPECT_TRUE(folder);
        id += 2;
    }
}

TEST_F(Lookups, KeysThatAreNoKeysAreErrors)
{
    bool inside = false;
    bool folder = false;
    EXPECT_NE(TestCatalog::errorNumber([] { KeyLookups::GetIDTree(QString()); }), 0);
    EXPECT_NE(TestCatalog::errorNumber([] { KeyLookups::GetTreePath("IDx"); }), 0);
    EXPECT_EQ(TestCatalog::errorNumber([&] { KeyLookups::GetElementPath("1 OR 1=1", inside); }), 13);
    EXPECT_EQ(TestCatalog::errorNumber([&] { KeyLookups::GetElementPathByPathSelf("", inside, folder); }), 13);
}

} // namespace
