// The search run: its phases, yields, Stop, sorting and counts, and the cells of the rows.

#include "search/SearchRun.h"

#include "SearchTestSupport.h"
#include "base/InterfaceTexts.h"
#include "lists/ListColumns.h"
#include "lists/ListRoles.h"
#include "lists/ListSort.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "support/TestCatalog.h"

#include <algorithm>
#include <vector>

using Lists::SearchColumn;

// Pure formatting checks that need no catalog. Each noun takes its singular at exactly 1 and its
// plural at 0 and from 2 upwards, separately for every count in the text.
TEST(SearchRunTexts, StatusTextsAndYieldIntervals)
{
    // The locale is fixed to US English because the expected texts hold its digit grouping and
    // decimal point ("1,234", "1.46"), which must not vary with the machine's settings.
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(CatalogSearch::LanguageConvertedSearchStatusbar(1234, 1, 0, en), "1,234 Files, 1 Folder, 0 Disks");
    EXPECT_EQ(CatalogSearch::LanguageConvertedSearchStatusbar(1, 2, 1, en), "1 File, 2 Folders, 1 Disk");
    EXPECT_EQ(CatalogSearch::LanguageConvertedSearchStatusbar(0, 0, 0, en), "0 Files, 0 Folders, 0 Disks");

    // The unit changes at 1000 while the division is by 1024: 999 stays in bytes, but 1000 becomes
    // 1000 / 1024 = 0.9765..., shown as "0.97 KB", so the decimals are cut off and not rounded.
    // Likewise 1536000 bytes are 1500 KB, already past the limit, and 1500 / 1024 = 1.4648...
    // gives "1.46 MB".
    EXPECT_EQ(CatalogSearch::SelectionStatusText(3, 1536000, en), "3 objects selected (Size: 1.46 MB)");
    EXPECT_EQ(CatalogSearch::SelectionStatusText(1, 999, en), "1 object selected (Size: 999 bytes)");
    EXPECT_EQ(CatalogSearch::SelectionStatusText(2, 1000, en), "2 objects selected (Size: 0.97 KB)");
    EXPECT_EQ(CatalogSearch::SelectionStatusText(0, 0, en), "0 objects selected (Size: 0 bytes)");

    // The interval is the count divided by 1000, rounded up, so a run yields at most 1000 times
    // however long it is. 1000 entries still yield at each one, 1001 at every second, and 2500 /
    // 1000 = 2.5 gives every third.
    const std::pair<qint64, qint64> intervals[] = {{1, 1}, {999, 1}, {1000, 1}, {1001, 2}, {2000, 2}, {2500, 3}};
    for (const auto& [count, interval] : intervals)
        EXPECT_EQ(CatalogSearch::YieldInterval(count), interval) << count;
}

// The two words are alternatives: the disk matches by one of them, and the entries need not hold
// both. The disk row is listed ahead of the entries although the sort column is Name.
TEST_F(SearchCatalog, ARunListsDisksThenEntriesSortedByItemAndCountsThem)
{
    CatalogSearch::SearchCriteria c = allTypes(QStringLiteral("red holiday"));
    c.disks = true;
    c.inComment = true;
    RecordingProgress progress;
    // The sort state is set before the run because StartSearch itself leaves the rows sorted by
    // it; order 0 is ascending and 1 is descending.
    results.setSortState(int(SearchColumn::Name), 0);
    counts = CatalogSearch::StartSearch(c, results, progress, en);
    EXPECT_EQ(keys(), "CD1 ID100 ID110");
    EXPECT_EQ(counts.disks, 1);
    EXPECT_EQ(counts.folders, 0);
    EXPECT_EQ(counts.files, 2);
    // Progress covers the entries only. Two entries match, so the total shown is 2 and the disk
    // row is not part of it; the interval for 2 is 1, which gives a yield at positions 1 and 2.
    EXPECT_EQ(progress.shown, 2);
    EXPECT_EQ(progress.yields, (QList<qint64>{1, 2}));
    EXPECT_TRUE(progress.hidden);
    // A finished run leaves no selection and no current row, so nothing can point at a row of an
    // earlier result.
    EXPECT_TRUE(results.selectedRows().isEmpty());
    EXPECT_EQ(results.currentRow(), -1);

    // A second run replaces the rows; descending order is kept.
    results.setSortState(int(SearchColumn::Name), 1);
    c.disks = false;
    run(c);
    EXPECT_EQ(keys(), "ID110 ID100");
}

// Both halves rely on progress.shown staying at -1 as long as a run never shows its progress,
// which tells a skipped phase apart from one that ran and found nothing.
TEST_F(SearchCatalog, PhasesThatHaveNothingToDoAreSkipped)
{
    // Disks only: no element phase, no progress.
    CatalogSearch::SearchCriteria c = allTypes();
    c.disks = true;
    c.files = c.folders = false;
    RecordingProgress progress;
    counts = CatalogSearch::StartSearch(c, results, progress, en);
    EXPECT_EQ(results.rowCount(), 2);
    EXPECT_EQ(progress.shown, -1);

    // Entries that count 0: the element query is not opened.
    c = allTypes(QStringLiteral("nothing-like-this"));
    // A fresh recorder is used so that the -1 checked below belongs to this run alone.
    RecordingProgress none;
    counts = CatalogSearch::StartSearch(c, results, none, en);
    EXPECT_EQ(results.rowCount(), 0);
    EXPECT_EQ(none.shown, -1);
    EXPECT_EQ(CatalogSearch::LanguageConvertedSearchStatusbar(counts.files, counts.folders, counts.disks, en),
              "0 Files, 0 Folders, 0 Disks");
}

// Checks that Stop ends the run early but in good order: the rows read so far are kept, sorted and
// counted, the progress is hidden, and no error is raised.
TEST_F(SearchCatalog, StopKeepsTheRowsFoundSoFarSortedAndCounted)
{
    // 2,500 more entries: a yield every third entry.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                        "INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IsFolder) "
                        "SELECT 1000 + i, 1, 'many ' || i, i, 0 FROM n"));
    CatalogSearch::SearchCriteria c = allTypes(QStringLiteral("many"));
    RecordingProgress progress;
    // 30 is a multiple of the interval 3, so a yield falls exactly on it: the yields come at 3, 6,
    // ... 30, and the tenth one stops the run with 30 rows listed.
    progress.stopAt = 30;
    results.setSortState(int(SearchColumn::Size), 0);
    counts = CatalogSearch::StartSearch(c, results, progress, en);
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
    counts = CatalogSearch::StartSearch(c, results, whole, en);
    // 2500 / 3 leaves a remainder of 1: the last of the 833 yields is at entry 2499, and the final
    // entry is listed without a yield of its own. The count of 2500 also shows that the stop of
    // the earlier run does not carry over into this one.
    EXPECT_EQ(whole.yields.size(), 833);
    EXPECT_EQ(counts.files, 2500);
}

// The disk phase runs before the element phase, so the disk row is already in the list when the
// second phase fails. The caller gets the error and the list keeps that row.
TEST_F(SearchCatalog, AFailedRunKeepsTheRowsItReadAndPassesTheErrorOn)
{
    CatalogSearch::SearchCriteria c = allTypes(QStringLiteral("red"));
    c.disks = true;
    c.text = QStringLiteral("holiday");
    // The element phase fails: its table is gone.
    exec(QStringLiteral("ALTER TABLE Elements RENAME TO ElementsGone"));
    RecordingProgress progress;
    EXPECT_NE(TestCatalog::errorNumber([&] { CatalogSearch::StartSearch(c, results, progress, en); }), 0);
    EXPECT_EQ(keys(), "CD1");
    ErrorHandling::resetState();
}

// The pattern is invalid because its range runs backwards, from z to b. The error must reach the
// caller with its own number even when several readers meet it.
TEST_F(SearchCatalog, AnInvalidPatternFailsTheRunWithItsError)
{
    // 2,500 more entries, so that the catalog is read in several ranges of keys at once.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                        "INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IsFolder) "
                        "SELECT 1000 + i, 1, 'many ' || i, i, 0 FROM n"));
    RecordingProgress progress;
    EXPECT_EQ(TestCatalog::errorNumber(
                  [&] { CatalogSearch::StartSearch(allTypes(QStringLiteral("a[z-b]")), results, progress, en); }),
              DbError::InvalidPattern);
    EXPECT_EQ(results.rowCount(), 0);
    // The progress was never shown, so the run fails before it starts to list entries, and no
    // partial result is left.
    EXPECT_EQ(progress.shown, -1);
    ErrorHandling::resetState();
}

// Checks the text of the cells, and then the tags and image keys behind them, for disks, folders,
// files and tracks. Rows are looked up by key, so the checks do not depend on the sort order.
TEST_F(SearchCatalog, RowsShowTheirCells)
{
    // With this preference off a folder's Size cell is blank, as ID101 shows below, while its tag
    // still carries the number of bytes.
    ShowFolderSizePref = false;
    // Texts of several lines, whatever breaks them, show their first line.
    exec(QStringLiteral("UPDATE CDs SET Description = ? WHERE IDCD = 1"), {QStringLiteral("disc\r\nnotes")});
    // Together with the disk's description these texts cover the three kinds of line break: CR LF,
    // LF and a lone CR. Each must be cut at the break and marked, so "old\rcatalog" becomes "old
    // ...".
    exec(QStringLiteral("UPDATE Elements SET Comment = ?, Description = ? WHERE ID = 100"),
         {QStringLiteral("typed\nhere"), QStringLiteral("old\rcatalog")});
    CatalogSearch::SearchCriteria c = allTypes();
    c.disks = true;
    run(c);
    // The key names the row: "CD" with the disk's number for a disk, "ID" with the element's
    // number for an entry.
    struct Cell {
        const char* key;
        SearchColumn column;
        const char* text;
    };
    // Sizes are in whole kilobytes rounded up, grouped and not turned into megabytes ("1,024 KB");
    // a track shows its playing time instead. An unset number or a hidden size is a single space,
    // whereas an absent text is empty, and the comparison is exact, so the two must not be
    // swapped.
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
    // This expected text is made with the same formatting function, because the function decides
    // how a stored time is presented; a literal here would fix that choice as well.
    EXPECT_EQ(cell(QStringLiteral("CD2"), SearchColumn::Date),
              Common::TimeCorrectView(QDateTime(QDate(2010, 6, 1), QTime(10, 30)), en));
    for (const Cell& c : cells)
        EXPECT_EQ(cell(QLatin1String(c.key), c.column), QLatin1String(c.text)) << c.key << " " << int(c.column);

    // Reads a role other than the displayed text, through the model's index as a view would.
    const auto data = [this](const char* key, SearchColumn column, int role) {
        return results.index(results.rowOf(QLatin1String(key)), int(column)).data(role);
    };
    EXPECT_EQ(data("ID111", SearchColumn::Size, ListRoles::CellTagRole).toString(), "a");
    EXPECT_EQ(data("ID111", SearchColumn::Name, ListRoles::RowTagRole).toString(), "2");
    // The tag is the plain number behind the cell: 2561 for the folder whose cell is blank, and
    // 4096 for the disk that shows "4 KB".
    EXPECT_EQ(data("ID101", SearchColumn::Size, ListRoles::CellTagRole).toDouble(), 2561);
    EXPECT_EQ(data("CD1", SearchColumn::Size, ListRoles::CellTagRole).toDouble(), 4096);
    // The Loan cell holds a name whether a disk is lent or borrowed, so only the image key tells
    // the two apart. Entries take over the key of their disk, as the checks at the end of this
    // test confirm.
    EXPECT_EQ(data("CD1", SearchColumn::Loan, ListRoles::ImageKeyRole).toString(), "LEND");
    EXPECT_EQ(data("CD2", SearchColumn::Loan, ListRoles::ImageKeyRole).toString(), "BORROW");
    EXPECT_EQ(data("CD2", SearchColumn::Name, ListRoles::ImageKeyRole).toString(), "FOLDER");
    EXPECT_EQ(data("CD2", SearchColumn::Disk, ListRoles::ImageKeyRole).toString(), "FOLDER");
    EXPECT_EQ(data("CD1", SearchColumn::Disk, ListRoles::ImageKeyRole).toString(), "CDROM");
    EXPECT_EQ(data("CD1", SearchColumn::Name, ListRoles::ImageKeyRole).toString(), "");
    // A name given in the catalog keeps the type of the name on disk.
    EXPECT_EQ(results.index(results.rowOf(QStringLiteral("ID150")), int(SearchColumn::Type)).data().toString(),
              results.index(results.rowOf(QStringLiteral("ID100")), int(SearchColumn::Type)).data().toString());

    // Without the disks' own rows, entries show their disk's fields all the same.
    c.disks = false;
    run(c);
    // The two entries lie on different disks, one with a number, a comment and a loan to someone,
    // the other borrowed and without number or comment, so a field taken from the wrong disk would
    // show.
    const Cell entryCells[] = {
        {"ID100", SearchColumn::Disk, "Holiday CD"},    {"ID100", SearchColumn::Number, "7"},
        {"ID100", SearchColumn::Comment2, "first ..."}, {"ID100", SearchColumn::DiskDescription, "disc ..."},
        {"ID100", SearchColumn::DiskCase, "B12"},       {"ID100", SearchColumn::Category, "Music/Audio/Live"},
        {"ID100", SearchColumn::Loan, "Quilleran"},     {"ID150", SearchColumn::Disk, "Photos 2010"},
        {"ID150", SearchColumn::Number, " "},           {"ID150", SearchColumn::Comment2, ""},
        {"ID150", SearchColumn::Loan, "Quilleran"},
    };
    for (const Cell& c : entryCells)
        EXPECT_EQ(cell(QLatin1String(c.key), c.column), QLatin1String(c.text)) << c.key << " " << int(c.column);
    EXPECT_EQ(data("ID100", SearchColumn::Loan, ListRoles::ImageKeyRole).toString(), "LEND");
    EXPECT_EQ(data("ID150", SearchColumn::Loan, ListRoles::ImageKeyRole).toString(), "BORROW");
    EXPECT_EQ(data("ID150", SearchColumn::Disk, ListRoles::ImageKeyRole).toString(), "FOLDER");
}

// By Size, the rows are grouped by kind first (disks, folders, files) and the size counts only
// within a kind: the folder ID101 precedes the files ID100 (2 KB) and ID150 (1,024 KB).
TEST_F(SearchCatalog, SortingKeepsKindsTogetherAndDisksWithTheirRows)
{
    CatalogSearch::SearchCriteria c = allTypes(QStringLiteral("red beach music holiday 2010"));
    c.disks = true;
    run(c);
    results.setSortState(int(SearchColumn::Size), 0);
    results.resort();
    EXPECT_EQ(keys(), "CD2 CD1 ID101 ID100 ID150");
    // By Disk, each disk row is followed by its own entries, folders before files: "Holiday CD"
    // with ID101 and ID100, then the other disk with ID150. Choosing the same column a second time
    // reverses the order, while changing to a new column started ascending.
    results.sortBy(int(SearchColumn::Disk));
    EXPECT_EQ(keys(), "CD1 ID101 ID100 CD2 ID150");
    results.sortBy(int(SearchColumn::Disk));
    EXPECT_EQ(results.sortOrder(), 1);
}

// A track counts as a file, but its size is left out of the total: three rows are selected, yet
// the sum has only the two terms 1536 and 1025, that is 2561 bytes.
TEST_F(SearchCatalog, TheSelectionSummaryCountsTracksWithoutTheirSize)
{
    run(allTypes(QStringLiteral("song Track red")));
    results.selectAll();
    CatalogSearch::SelectionSummary s = results.selectionSummary();
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.files, 3);
    EXPECT_EQ(s.totalSize, 1536 + 1025);
    // Inverting a full selection must empty it, and inverting again must bring all three rows
    // back.
    results.invertSelection();
    EXPECT_EQ(results.selectionSummary().count, 0);
    results.invertSelection();
    EXPECT_EQ(results.selectionSummary().count, 3);
}

// A long result stays where the reading threads put it, is sorted with its sort texts made on
// several threads, and is freed apart when the next search replaces it: whatever the search
// before it (long, short, stopped halfway), a search lists its own rows, with their own cells,
// in the order of their sort texts (kind, then name; equal texts in key order).
TEST_F(SearchCatalog, ASearchAfterALongOneListsItsOwnRowsInOrder)
{
    // 110,000 entries in 600 folders of the first disk, a tenth of them folders, most names
    // shared by several entries, one in nine holding "report".
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
                        "INSERT INTO Paths (IDPATH, IDCD, Path, IsArchive) "
                        "SELECT 1000 + i, 1, '/media/cd/bulk' || i || '/', 0 FROM n"));
    // 7919 shares no factor with 110000, so (i * 7919) % 110000 takes each value from 0 to 109999
    // once: the IDs are unique, run from 10000 to 119999 and are scattered over the insertion
    // order. For example, i = 1 gives ID 17919 in folder 1001. Changing either number needs this
    // checked again, or IDs may collide.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 109999) "
                        "INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IsFolder, LastWriteTime, Archive, "
                        "ReadOnly, Hidden, System, Compressed) "
                        "SELECT 10000 + (i * 7919) % 110000, 1000 + i % 600, "
                        "CASE WHEN i % 9 = 0 THEN 'report ' ELSE 'n' END || (i * 31) % 4999 || '.txt', i, "
                        "CASE WHEN i % 10 = 0 THEN -1 ELSE 0 END, 40000 + i % 500, 0, 0, 0, 0, 0 FROM n"));

    // What a search finds, from a plain reading: the entries of the disks with a category and
    // a location, outside archives, whose names hold the word; in the order of their sort texts.
    const auto expected = [this](const QString& word) {
        Statement s = CatalogDatabase.prepare(
            QStringLiteral("SELECT E.ID, E.ElementName, E.IsFolder, P.Path FROM Elements E "
                           "JOIN Paths P ON P.IDPATH = E.IDPATH JOIN CDs C ON C.IDCD = P.IDCD "
                           "JOIN Categories ON Categories.ID = C.IDC JOIN Boxes ON Boxes.ID = C.IDX "
                           "WHERE IFNULL(P.IsArchive, 0) = 0 AND instr(lower(E.ElementName), ?) > 0 ORDER BY E.ID"));
        s.bind(1, word.toLower());
        // Three parallel lists: the same index means the same entry in each, in ID order as the
        // query delivers them.
        std::vector<QString> keys, cells, texts;
        while (s.step()) {
            keys.push_back(QStringLiteral("ID") + QString::number(s.columnInt(0)));
            const QString path = s.columnText(3);
            // Stored paths end in a slash and the Path cell shows them without it:
            // "/media/cd/bulk0/" becomes "/media/cd/bulk0". A path of one character is kept whole,
            // since cutting it would leave nothing.
            cells.push_back(s.columnText(1) + u'|' + (path.size() > 1 ? path.chopped(1) : path));
            // The leading digit puts folders ("1") before files ("2") whatever their names are.
            texts.push_back((s.columnBool(2) ? QStringLiteral("1") : QStringLiteral("2")) + s.columnText(1));
        }
        QStringList rows;
        // The order is a list of indexes into the texts, which picks the key and the cells of each
        // row. Reading by ID beforehand is what settles the order of equal texts.
        for (int r : ListSort::order(texts, false, en))
            rows << keys[size_t(r)] + u'|' + cells[size_t(r)];
        return rows;
    };
    const auto listed = [](const CatalogSearch::SearchResultModel& list) {
        QStringList rows;
        for (int r = 0; r < list.rowCount(); ++r)
            rows << list.keyOf(r) + u'|' + list.cell(r, SearchColumn::Name) + u'|' + list.cell(r, SearchColumn::Path);
        return rows;
    };

    struct Search {
        const char* text;
        qint64 stopAt; // Stop at the yield of this position; -1 for none
    };
    struct Sequence {
        const char* what;
        Search before;
        const char* text;
    };
    // All sequences share one results model, so each search also follows the rows left by the
    // sequence before it. Together they cover a long list replaced by a shorter, an equally long
    // and an empty one, and a long list that follows a partial one.
    const Sequence sequences[] = {
        {"everything, then a word", {"", -1}, "report"},
        {"a word, then everything", {"report", -1}, ""},
        {"everything twice", {"", -1}, ""},
        {"everything stopped past half, then everything", {"", 70000}, ""},
        {"everything, then a word found nowhere", {"", -1}, "no-such-name"},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        RecordingProgress before;
        before.stopAt = s.before.stopAt;
        CatalogSearch::StartSearch(allTypes(QLatin1String(s.before.text)), results, before, en);
        if (s.before.stopAt >= 0) {
            // Only bounds are checked, because the run can stop only at a yield, and for a list of
            // this length those lie some 110 entries apart. The upper bound proves that the run
            // really was cut short.
            ASSERT_GE(results.rowCount(), s.before.stopAt);
            ASSERT_LT(results.rowCount(), 110000);
        }
        RecordingProgress progress;
        const CatalogSearch::SearchCounts counts =
            CatalogSearch::StartSearch(allTypes(QLatin1String(s.text)), results, progress, en);
        const QStringList want = expected(QLatin1String(s.text));
        const QStringList got = listed(results);
        EXPECT_EQ(got.size(), want.size());
        EXPECT_EQ(counts.files + counts.folders, double(want.size()));
        // The loop ends at the shorter list, so a wrong length, already reported above, cannot
        // lead to reading past an end. ASSERT leaves at the first differing row instead of
        // reporting up to 110,000 of them.
        for (qsizetype r = 0; r < std::min(got.size(), want.size()); ++r)
            ASSERT_EQ(got[r], want[r]) << "row " << r;
    }
}
