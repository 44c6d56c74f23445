// The search run: its phases, yields, Stop, sorting and counts, and the cells of the rows.

#include "search/SearchRun.h"

#include "SearchTestSupport.h"
#include "core/mLanguageGobals.h"
#include "lists/ListColumns.h"
#include "lists/ListRoles.h"
#include "platform/DbError.h"
#include "support/TestCatalog.h"

using mLV::SearchColumn;

TEST(SearchRunTexts, StatusTextsAndYieldIntervals)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(mSearch::LanguageConvertedSearchStatusbar(1234, 1, 0, en), "1,234 Files, 1 Folder, 0 Disks");
    EXPECT_EQ(mSearch::LanguageConvertedSearchStatusbar(1, 2, 1, en), "1 File, 2 Folders, 1 Disk");
    EXPECT_EQ(mSearch::LanguageConvertedSearchStatusbar(0, 0, 0, en), "0 Files, 0 Folders, 0 Disks");

    EXPECT_EQ(mSearch::SelectionStatusText(3, 1536000, en), "3 objects selected (Size: 1.46 MB)");
    EXPECT_EQ(mSearch::SelectionStatusText(1, 999, en), "1 object selected (Size: 999 bytes)");
    EXPECT_EQ(mSearch::SelectionStatusText(2, 1000, en), "2 objects selected (Size: 0.97 KB)");
    EXPECT_EQ(mSearch::SelectionStatusText(0, 0, en), "0 objects selected (Size: 0 bytes)");

    const std::pair<qint64, qint64> intervals[] = {{1, 1}, {999, 1}, {1000, 1}, {1001, 2}, {2000, 2}, {2500, 3}};
    for (const auto& [count, interval] : intervals)
        EXPECT_EQ(mSearch::YieldInterval(count), interval) << count;
}

TEST_F(SearchCatalog, ARunListsDisksThenEntriesSortedByItemAndCountsThem)
{
    mSearch::SearchCriteria c = allTypes(QStringLiteral("red holiday"));
    c.disks = true;
    c.inComment = true;
    RecordingProgress progress;
    results.setSortState(int(SearchColumn::Name), 0);
    counts = mSearch::StartSearch(c, results, progress, en);
    EXPECT_EQ(keys(), "CD1 ID100 ID110");
    EXPECT_EQ(counts.disks, 1);
    EXPECT_EQ(counts.folders, 0);
    EXPECT_EQ(counts.files, 2);
    EXPECT_EQ(progress.shown, 2);
    EXPECT_EQ(progress.yields, (QList<qint64>{1, 2}));
    EXPECT_TRUE(progress.hidden);
    EXPECT_TRUE(results.selectedRows().isEmpty());
    EXPECT_EQ(results.currentRow(), -1);

    // A second run replaces the rows; descending order is kept.
    results.setSortState(int(SearchColumn::Name), 1);
    c.disks = false;
    run(c);
    EXPECT_EQ(keys(), "ID110 ID100");
}

TEST_F(SearchCatalog, PhasesThatHaveNothingToDoAreSkipped)
{
    // Disks only: no element phase, no progress.
    mSearch::SearchCriteria c = allTypes();
    c.disks = true;
    c.files = c.folders = false;
    RecordingProgress progress;
    counts = mSearch::StartSearch(c, results, progress, en);
    EXPECT_EQ(results.rowCount(), 2);
    EXPECT_EQ(progress.shown, -1);

    // Entries that count 0: the element query is not opened.
    c = allTypes(QStringLiteral("nothing-like-this"));
    RecordingProgress none;
    counts = mSearch::StartSearch(c, results, none, en);
    EXPECT_EQ(results.rowCount(), 0);
    EXPECT_EQ(none.shown, -1);
    EXPECT_EQ(mSearch::LanguageConvertedSearchStatusbar(counts.files, counts.folders, counts.disks, en),
              "0 Files, 0 Folders, 0 Disks");
}

TEST_F(SearchCatalog, StopKeepsTheRowsFoundSoFarSortedAndCounted)
{
    // 2,500 more entries: a yield every third entry.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                        "INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IsFolder) "
                        "SELECT 1000 + i, 1, 'many ' || i, i, 0 FROM n"));
    mSearch::SearchCriteria c = allTypes(QStringLiteral("many"));
    RecordingProgress progress;
    progress.stopAt = 30;
    results.setSortState(int(SearchColumn::Size), 0);
    counts = mSearch::StartSearch(c, results, progress, en);
    EXPECT_EQ(progress.shown, 2500);
    EXPECT_EQ(progress.yields.front(), 3);
    EXPECT_EQ(progress.yields.back(), 30);
    // The entry in hand at the yield is still listed.
    EXPECT_EQ(results.rowCount(), 30);
    EXPECT_EQ(counts.files, 30);
    EXPECT_TRUE(progress.hidden);
    EXPECT_EQ(results.sortKey(), int(SearchColumn::Size));
    EXPECT_EQ(results.sortOrder(), 0);

    RecordingProgress whole;
    counts = mSearch::StartSearch(c, results, whole, en);
    EXPECT_EQ(whole.yields.size(), 833);
    EXPECT_EQ(counts.files, 2500);
}

TEST_F(SearchCatalog, AFailedRunKeepsTheRowsItReadAndPassesTheErrorOn)
{
    mSearch::SearchCriteria c = allTypes(QStringLiteral("red"));
    c.disks = true;
    c.text = QStringLiteral("holiday");
    // The element phase fails: its table is gone.
    exec(QStringLiteral("ALTER TABLE Elements RENAME TO ElementsGone"));
    RecordingProgress progress;
    EXPECT_NE(TestCatalog::errorNumber([&] { mSearch::StartSearch(c, results, progress, en); }), 0);
    EXPECT_EQ(keys(), "CD1");
    HuntERR31::resetState();
}

TEST_F(SearchCatalog, AnInvalidPatternFailsTheRunWithItsError)
{
    // 2,500 more entries, so that the catalog is read in several ranges of keys at once.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                        "INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IsFolder) "
                        "SELECT 1000 + i, 1, 'many ' || i, i, 0 FROM n"));
    RecordingProgress progress;
    EXPECT_EQ(TestCatalog::errorNumber(
                  [&] { mSearch::StartSearch(allTypes(QStringLiteral("a[z-b]")), results, progress, en); }),
              DbError::InvalidPattern);
    EXPECT_EQ(results.rowCount(), 0);
    EXPECT_EQ(progress.shown, -1);
    HuntERR31::resetState();
}

TEST_F(SearchCatalog, RowsShowTheirCells)
{
    ShowFolderSizePref = false;
    // Texts of several lines, whatever breaks them, show their first line.
    exec(QStringLiteral("UPDATE CDs SET Description = ? WHERE IDCD = 1"), {QStringLiteral("disc\r\nnotes")});
    exec(QStringLiteral("UPDATE Elements SET Comment = ?, Description = ? WHERE ID = 100"),
         {QStringLiteral("typed\nhere"), QStringLiteral("old\rcatalog")});
    mSearch::SearchCriteria c = allTypes();
    c.disks = true;
    run(c);
    struct Cell {
        const char* key;
        SearchColumn column;
        const char* text;
    };
    const Cell cells[] = {
        // A drive: no name, path or date; its kind's name as type.
        {"CD1", SearchColumn::Disk, "Holiday CD"},
        {"CD1", SearchColumn::Name, ""},
        {"CD1", SearchColumn::Path, ""},
        {"CD1", SearchColumn::Type, "CD/DVD"},
        {"CD1", SearchColumn::Date, ""},
        {"CD1", SearchColumn::Size, "4 KB"},
        {"CD1", SearchColumn::Number, "7"},
        {"CD1", SearchColumn::Comment2, "first ..."},
        {"CD1", SearchColumn::DiskDescription, "disc ..."},
        {"CD1", SearchColumn::ItemDescription, ""},
        {"CD1", SearchColumn::DiskCase, "B12"},
        {"CD1", SearchColumn::Category, "Music/Audio/Live"},
        {"CD1", SearchColumn::Loan, "Quilleran"},
        // A scanned folder: its name, the folder above it, a folder's type, its date.
        {"CD2", SearchColumn::Name, "2010"},
        {"CD2", SearchColumn::Path, "/data/Photos"},
        {"CD2", SearchColumn::Type, "File Folder"},
        {"CD2", SearchColumn::Number, " "},
        {"CD2", SearchColumn::Comment2, ""},
        // Entries.
        {"ID100", SearchColumn::Disk, "Holiday CD"},
        {"ID100", SearchColumn::Path, "/media/cd"},
        {"ID100", SearchColumn::Size, "2 KB"},
        {"ID100", SearchColumn::Comment1, "typed ..."},
        {"ID100", SearchColumn::Comment2, "first ..."},
        {"ID100", SearchColumn::DiskDescription, "disc ..."},
        {"ID100", SearchColumn::ItemDescription, "old ..."},
        {"ID110", SearchColumn::Size, "2 KB"},
        {"ID110", SearchColumn::Path, "/media/cd/Music"},
        {"ID110", SearchColumn::Comment1, "red line"},
        {"ID111", SearchColumn::Size, "0:04:05"},
        {"ID101", SearchColumn::Size, " "},
        {"ID101", SearchColumn::Type, "File Folder"},
        {"ID150", SearchColumn::Name, "Beach"},
        {"ID150", SearchColumn::Size, "1,024 KB"},
        {"ID150", SearchColumn::Loan, "Quilleran"},
        {"ID150", SearchColumn::Comment1, ""},
        {"ID102", SearchColumn::Size, " "},
    };
    EXPECT_EQ(cell(QStringLiteral("CD2"), SearchColumn::Date),
              mCommon::TimeCorrectView(QDateTime(QDate(2010, 6, 1), QTime(10, 30)), en));
    for (const Cell& c : cells)
        EXPECT_EQ(cell(QLatin1String(c.key), c.column), QLatin1String(c.text)) << c.key << " " << int(c.column);

    const auto data = [this](const char* key, SearchColumn column, int role) {
        return results.index(results.rowOf(QLatin1String(key)), int(column)).data(role);
    };
    EXPECT_EQ(data("ID111", SearchColumn::Size, ListRoles::CellTagRole).toString(), "a");
    EXPECT_EQ(data("ID111", SearchColumn::Name, ListRoles::RowTagRole).toString(), "2");
    EXPECT_EQ(data("ID101", SearchColumn::Size, ListRoles::CellTagRole).toDouble(), 2561);
    EXPECT_EQ(data("CD1", SearchColumn::Size, ListRoles::CellTagRole).toDouble(), 4096);
    EXPECT_EQ(data("CD1", SearchColumn::Loan, ListRoles::ImageKeyRole).toString(), "LEND");
    EXPECT_EQ(data("CD2", SearchColumn::Loan, ListRoles::ImageKeyRole).toString(), "BORROW");
    EXPECT_EQ(data("CD2", SearchColumn::Name, ListRoles::ImageKeyRole).toString(), "FOLDER");
    EXPECT_EQ(data("CD2", SearchColumn::Disk, ListRoles::ImageKeyRole).toString(), "FOLDER");
    EXPECT_EQ(data("CD1", SearchColumn::Disk, ListRoles::ImageKeyRole).toString(), "CDROM");
    EXPECT_EQ(data("CD1", SearchColumn::Name, ListRoles::ImageKeyRole).toString(), "");
    // A name given in the catalog keeps the type of the name on disk.
    EXPECT_EQ(results.index(results.rowOf(QStringLiteral("ID150")), int(SearchColumn::Type)).data().toString(),
              results.index(results.rowOf(QStringLiteral("ID100")), int(SearchColumn::Type)).data().toString());
}

TEST_F(SearchCatalog, SortingKeepsKindsTogetherAndDisksWithTheirRows)
{
    mSearch::SearchCriteria c = allTypes(QStringLiteral("red beach music holiday 2010"));
    c.disks = true;
    run(c);
    results.setSortState(int(SearchColumn::Size), 0);
    results.resort();
    EXPECT_EQ(keys(), "CD2 CD1 ID101 ID100 ID150");
    results.sortBy(int(SearchColumn::Disk));
    EXPECT_EQ(keys(), "CD1 ID101 ID100 CD2 ID150");
    results.sortBy(int(SearchColumn::Disk));
    EXPECT_EQ(results.sortOrder(), 1);
}

TEST_F(SearchCatalog, TheSelectionSummaryCountsTracksWithoutTheirSize)
{
    run(allTypes(QStringLiteral("song Track red")));
    results.selectAll();
    mSearch::SelectionSummary s = results.selectionSummary();
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.files, 3);
    EXPECT_EQ(s.totalSize, 1536 + 1025);
    results.invertSelection();
    EXPECT_EQ(results.selectionSummary().count, 0);
    results.invertSelection();
    EXPECT_EQ(results.selectionSummary().count, 3);
}
