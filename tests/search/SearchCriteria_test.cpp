// The criteria turned into SQL, tested by what the queries find in the fixture catalog.

#include "search/SearchCriteria.h"

#include "SearchTestSupport.h"

using CatalogSearch::ScopeRow;
using CatalogSearch::SearchCriteria;

namespace {

// Checks the SQL built from search criteria mainly by its results: each case fills in a
// SearchCriteria, runs it on the fixture catalog and compares the keys found, written as one
// string such as "ID100 ID150". The small builders make scope rows for a folder on a disk or for a
// tree node, so that a search can be limited to scopes without drive types. Other tests look at
// the SQL itself, to see that user text is passed as bound values, and at the reading of size
// limits in two locales.
ScopeRow diskScope(qint32 IDCD, const QString& path)
{
    ScopeRow row;
    row.id = IDCD;
    row.path = path;
    row.checked = true;
    return row;
}

// The mode picks the tree: 0 for categories, 1 for locations, 2 for contacts. The group flag is
// what makes the id a node's number instead of a disk's.
ScopeRow nodeScope(qint16 mode, qint32 id)
{
    ScopeRow row;
    row.group = true;
    row.mode = mode;
    row.id = id;
    row.checked = true;
    return row;
}

// Leaves the drive types empty, so the scopes alone decide where the search looks.
SearchCriteria onlyScopes(std::initializer_list<ScopeRow> scopes)
{
    SearchCriteria c;
    for (const ScopeRow& s : scopes)
        c.scopes << s;
    return c;
}

} // namespace

TEST_F(SearchCatalog, WhatTheCriteriaFind)
{
    struct Case {
        const char* what;
        std::function<void(SearchCriteria&)> set;
        const char* found;
    };
    // Each case changes only what it names, starting from allTypes(), where names are searched,
    // comments are not, and both files and folders are wanted.
    const std::vector<Case> cases = {
        {"words in names, any word; archives and a missing category stay out",
         [](SearchCriteria& c) { c.text = QStringLiteral("red beach"); }, "ID100 ID150"},
        {"all the words",
         [](SearchCriteria& c) {
             // Both words have to be in the name. ID150, found above through "beach" alone, shows
             // what the other mode would let in.
             c.text = QStringLiteral("red jpg");
             c.wordsMode = Common::WordsMode::AllTheseWords;
         },
         "ID100"},
        {"in comments only",
         [](SearchCriteria& c) {
             // Names are searched by default, so they must be switched off, or ID100 would be
             // found by its name as the next case shows.
             c.text = QStringLiteral("red");
             c.inName = false;
             c.inComment = true;
         },
         "ID110"},
        {"names or comments",
         [](SearchCriteria& c) {
             c.text = QStringLiteral("red");
             c.inComment = true;
         },
         "ID100 ID110"},
        {"exact match",
         [](SearchCriteria& c) {
             // An exact word gets no asterisks around it, so it has to match the whole name.
             c.text = QStringLiteral("A.TXT");
             c.exact = true;
         },
         "ID120"},
        {"a pattern with a digit", [](SearchCriteria& c) { c.text = QStringLiteral("Track##"); }, "ID111"},
        {"neither name box: nothing, even without words", [](SearchCriteria& c) { c.inName = false; }, ""},
        {"folders only", [](SearchCriteria& c) { c.files = false; }, "ID101 ID102 ID103 ID104"},
        {"no kind: nothing",
         [](SearchCriteria& c) {
             c.files = false;
             c.folders = false;
         },
         ""},
        {"top folders only without subfolders",
         [](SearchCriteria& c) {
             // Without subfolders only entries directly in a disk's root folder count, which drops
             // ID110, ID111, ID120 and ID130.
             c.subFolders = false;
             c.files = true;
         },
         "ID100 ID101 ID102 ID103 ID104 ID150"},
        {"smallest size 1.5 KB",
         [](SearchCriteria& c) {
             // Unit 1 is KB, so the limit is 1.5 * 1024 = 1536 bytes.
             c.sizeMin = {true, QStringLiteral("1.5"), 1};
         },
         "ID100 ID101 ID111 ID150"},
        {"largest size 1 KB",
         [](SearchCriteria& c) {
             // The limit is 1024 bytes. ID110 is found neither here nor by the 1536-byte minimum
             // above.
             c.sizeMax = {true, QStringLiteral("1"), 1};
         },
         "ID102 ID103 ID104 ID120 ID130"},
        {"a size limit that is no number is left out",
         [](SearchCriteria& c) {
             // Text that is no number removes the limit instead of making the search find nothing;
             // the word keeps the expected list short.
             c.sizeMin = {true, QStringLiteral("abc"), 1};
             c.text = QStringLiteral("beach");
         },
         "ID150"},
        {"a size limit that is not ticked is left out",
         [](SearchCriteria& c) {
             // Unit 3 is GB. Were the unticked limit applied, 5 GB would have to be reached by
             // ID150.
             c.sizeMin = {false, QStringLiteral("5"), 3};
             c.text = QStringLiteral("beach");
         },
         "ID150"},
        {"the latest date includes its last second", [](SearchCriteria& c) { c.dateMax = QDate(2019, 3, 15); },
         "ID150"},
        {"the earliest date",
         [](SearchCriteria& c) {
             // The counterpart of the case before: ID150 is dated no later than 15 March and falls
             // out, ID100 remains.
             c.dateMin = QDate(2019, 3, 16);
             c.text = QStringLiteral("beach car");
         },
         "ID100"},
        {"attributes, any of the selected",
         [](SearchCriteria& c) {
             c.attrOn = true;
             c.readOnly = true;
             c.hidden = true;
         },
         "ID100"},
        {"attributes, any of none selected: no test",
         [](SearchCriteria& c) {
             c.attrOn = true;
             c.text = QStringLiteral("car");
         },
         "ID100"},
        {"attributes, all of the selected",
         [](SearchCriteria& c) {
             // ID100 has one of the two flags, as the "any" case shows, but not both.
             c.attrOn = true;
             c.attrMode = 1;
             c.readOnly = true;
             c.hidden = true;
         },
         ""},
        {"attributes, selected only with none ticked: all five off",
         [](SearchCriteria& c) {
             // With nothing ticked this mode still tests, unlike "any of the selected": every flag
             // must be off. ID100 has archive and read-only set, so only ID150 stays.
             c.attrOn = true;
             c.attrMode = 2;
             c.text = QStringLiteral("beach car");
         },
         "ID150"},
        {"attributes, selected only",
         [](SearchCriteria& c) {
             c.attrOn = true;
             c.attrMode = 2;
             c.archive = true;
             c.readOnly = true;
         },
         "ID100"},
        {"disks by name with the entries",
         [](SearchCriteria& c) {
             c.disks = true;
             c.text = QStringLiteral("holiday");
         },
         "CD1"},
        {"disks by their comment",
         [](SearchCriteria& c) {
             // With files and folders off, only the disk stage can find anything, and only by the
             // comment.
             c.disks = true;
             c.files = c.folders = false;
             c.inName = false;
             c.inComment = true;
             c.text = QStringLiteral("first");
         },
         "CD1"},
        {"disks by their size",
         [](SearchCriteria& c) {
             // 4 KB is 4096 bytes, compared with the size of the whole disk.
             c.disks = true;
             c.files = c.folders = false;
             c.sizeMin = {true, QStringLiteral("4"), 1};
         },
         "CD1"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Fresh criteria for every case, so no setting carries over to the next.
        SearchCriteria c = allTypes();
        test.set(c);
        EXPECT_EQ(found(c), QLatin1String(test.found));
    }
}

TEST_F(SearchCatalog, ScopesFindTheirFoldersLiterallyAndNodesTheirSubtrees)
{
    struct Case {
        const char* what;
        SearchCriteria criteria;
        bool subFolders;
        const char* found;
    };
    // Read as a pattern, "Mix [#1]" would stand for "Mix #" or "Mix 1" and miss the folder itself,
    // so finding ID120 proves that paths are compared literally. The contact case runs without
    // subfolders and still finds ID110 and others in lower folders, because that limit does not
    // apply to tree nodes.
    const std::vector<Case> cases = {
        {"nothing ticked: no stage runs", onlyScopes({}), true, ""},
        {"a folder with wildcard characters matches itself only",
         onlyScopes({diskScope(1, QStringLiteral("/media/cd/Mix [#1]/"))}), true, "ID120"},
        {"a folder as the list shows it, without its closing slash",
         onlyScopes({diskScope(1, QStringLiteral("/media/cd/Music"))}), true, "ID110 ID111"},
        {"a disk's root with its subfolders", onlyScopes({diskScope(2, QStringLiteral("/data/Photos/2010/"))}), true,
         "ID150"},
        {"a disk's root alone", onlyScopes({diskScope(1, QStringLiteral("/media/cd/"))}), false,
         "ID100 ID101 ID102 ID103 ID104"},
        {"the same path on another disk finds nothing", onlyScopes({diskScope(2, QStringLiteral("/media/cd/"))}), true,
         ""},
        {"a category with its subtree", onlyScopes({nodeScope(0, 2)}), true,
         "ID100 ID101 ID102 ID103 ID104 ID110 ID111 ID120 ID130"},
        {"a location", onlyScopes({nodeScope(1, 2)}), true, "ID100 ID101 ID102 ID103 ID104 ID110 ID111 ID120 ID130"},
        {"a contact: both loans; the top-folder limit is the drive types' only", onlyScopes({nodeScope(2, 1)}), false,
         "ID100 ID101 ID102 ID103 ID104 ID110 ID111 ID120 ID130 ID150"},
        {"an unticked scope counts for nothing",
         [] {
             SearchCriteria c = onlyScopes({diskScope(1, QStringLiteral("/media/cd/Music/"))});
             // The builder ticks each scope, so the tick is removed afterwards.
             c.scopes[0].checked = false;
             return c;
         }(),
         true, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        SearchCriteria c = test.criteria;
        c.subFolders = test.subFolders;
        EXPECT_EQ(found(c), QLatin1String(test.found));
    }
}

TEST_F(SearchCatalog, TheDiskStageRunsOnlyForDriveTypesAndNodes)
{
    SearchCriteria c = onlyScopes({diskScope(1, QStringLiteral("/media/cd/"))});
    c.disks = true;
    // A folder scope has no disk condition to offer. The empty query means no disk is looked for,
    // even with disks switched on.
    EXPECT_TRUE(CatalogSearch::GetWhereDisk(c, en).isEmpty());
    EXPECT_EQ(found(c), "ID100 ID101 ID102 ID103 ID104 ID110 ID111 ID120 ID130");

    c = onlyScopes({nodeScope(0, 20)});
    c.disks = true;
    c.files = c.folders = false;
    EXPECT_EQ(found(c), "CD1");
    // Now disks, files and folders are all off, so the node has nothing left to find.
    c.disks = false;
    EXPECT_EQ(found(c), "");

    // A disk whose category row is missing is never found.
    c = allTypes(QStringLiteral("lost"));
    c.disks = true;
    EXPECT_EQ(found(c), "");
}

TEST_F(SearchCatalog, UserTextNeverBecomesSql)
{
    // If this text reached the SQL unquoted, the condition would be true for every row; as a bound
    // value it is just words that match no name.
    SearchCriteria c = allTypes(QStringLiteral("x' OR 1=1 --"));
    c.scopes << diskScope(1, QStringLiteral("/a'b/"));
    c.dateMin = QDate(2000, 1, 1);
    c.sizeMin = {true, QStringLiteral("1"), 0};
    CatalogSearch::SqlQuery count;
    const CatalogSearch::SqlQuery q = CatalogSearch::GetWhere(c, count, en);
    EXPECT_FALSE(q.sql.contains(QStringLiteral("x'")));
    EXPECT_FALSE(q.sql.contains(QStringLiteral("a'b")));
    // Even the drive types, which are not typed by the user, are bound as values.
    EXPECT_FALSE(q.sql.contains(QStringLiteral("CDROM")));
    // The counting query and the reading query take the same values in the same order, so one list
    // serves both.
    EXPECT_EQ(count.values, q.values);
    EXPECT_EQ(found(c), "");
}

TEST(SearchSizeLimits, NumbersOfTheLocaleTimesTheirUnit)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    EXPECT_EQ(CatalogSearch::sizeLimitBytes({true, QStringLiteral("1.5"), 1}, en), 1536.0);
    // The comma is the decimal sign in German, so "1,5" KB is also 1536 bytes.
    EXPECT_EQ(CatalogSearch::sizeLimitBytes({true, QStringLiteral("1,5"), 1}, de), 1536.0);
    // 2 * 1024 * 1024 * 1024 is one more than the largest signed 32-bit number, which the double
    // result holds exactly.
    EXPECT_EQ(CatalogSearch::sizeLimitBytes({true, QStringLiteral("2"), 3}, en), 2147483648.0);
    EXPECT_EQ(CatalogSearch::sizeLimitBytes({true, QStringLiteral("3"), 0}, en), 3.0);
    EXPECT_EQ(CatalogSearch::sizeLimitBytes({true, QStringLiteral("abc"), 1}, en), std::nullopt);
    // A blank field counts as no limit, not as zero.
    EXPECT_EQ(CatalogSearch::sizeLimitBytes({true, QStringLiteral(" "), 1}, en), std::nullopt);
    EXPECT_EQ(CatalogSearch::sizeLimitBytes({false, QStringLiteral("2"), 1}, en), std::nullopt);
}
