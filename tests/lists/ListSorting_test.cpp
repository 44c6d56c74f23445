// Sorting the file lists, the disk list, the report wizard's copies and the search results:
// the orders the users see, and that each model's sort, which works from the values behind
// the cells, orders the rows exactly as the sort texts made from the display texts do.

#include "lists/DiskListModel.h"
#include "lists/FileIconCache.h"
#include "lists/FileListModel.h"
#include "lists/ListRoles.h"
#include "lists/ListSort.h"
#include "lists/SearchListSort.h"
#include "lists/SortableCellText.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QItemSelectionModel>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

using namespace Lists;
using namespace SortableCellText;

// Checks the list sorts in two ways: against short orders written out by hand, and against slow
// reference engines that build a sort text for each row from what the list shows. In the random
// tests the keys are read, the reference texts are put in order by ListSort::order, and the
// model's own sort must then give the same keys. Sorting by the column already in force flips the
// order, so tests that want a given order first set the opposite state. The search results are
// sorted through an interface that hands out texts, and the last test checks ListSort::order
// itself against QCollator. Fixed locales keep the results independent of the machine.
const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale de(QLocale::German, QLocale::Germany);

// --- reference engines: the sort texts made from what the list shows ---

QStringList column(const QAbstractItemModel& m, int c, int role = Qt::DisplayRole)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.index(r, c).data(role).toString();
    return out;
}

// Makes one sort text per row, in the model's present row order, so the result fits only keys read
// in that same state. The text starts with the row tag, which separates folders from files, then
// the value in a form that compares as text, then the name to settle ties.
std::vector<QString> fileReference(const FileListModel& m, int c, const QLocale& locale)
{
    const QStringList t = column(m, c);
    const QStringList tags = column(m, 0, ListRoles::RowTagRole);
    const QStringList names = column(m, 0);
    const QStringList sizeTags = column(m, int(FileColumn::Size), ListRoles::CellTagRole);
    // The longest text has to be known before the first sort text is made, since textRule takes it
    // as the width for the whole column.
    int longest = 0;
    for (const QString& s : t)
        longest = std::max(longest, int(s.size()));
    std::vector<QString> out;
    for (int r = 0; r < t.size(); ++r) {
        switch (fileListRule(FileListColumns()[c].key)) {
        case Rule::Name:
            out.push_back(nameRule(tags[r], t[r]));
            break;
        case Rule::Size:
            // The tag "a" tells sizeValue that the cell holds a track's duration and not a number
            // of kilobytes.
            out.push_back(assemble(tags[r], sizeValue(t[r], sizeTags[r] == "a", true, locale), names[r]));
            break;
        case Rule::Date:
            out.push_back(assemble(tags[r], dateValue(t[r], false, locale), names[r]));
            break;
        case Rule::Number:
            out.push_back(assemble(tags[r], numberValue(t[r], true, locale), names[r]));
            break;
        default:
            out.push_back(textRule(tags[r], t[r], longest, names[r]));
        }
    }
    return out;
}

// Works like fileReference, but some rows have fewer cells: those tagged "a" have none from the
// DiskCase column on. They get an empty sort text there and are left out of the longest length, so
// they do not affect how the other rows are padded.
std::vector<QString> diskReference(const DiskListModel& m, int c, const QLocale& locale)
{
    const QStringList t = column(m, c);
    const QStringList tags = column(m, 0, ListRoles::RowTagRole);
    const QStringList names = column(m, 0);
    const auto hasCell = [&](int r) { return tags[r] != "a" || c < int(DiskColumn::DiskCase); };
    int longest = 0;
    for (int r = 0; r < t.size(); ++r)
        if (hasCell(r))
            longest = std::max(longest, int(t[r].size()));
    std::vector<QString> out;
    for (int r = 0; r < t.size(); ++r) {
        if (!hasCell(r)) {
            // An empty text still has to be added, because position r in the result must stand for
            // row r.
            out.emplace_back();
            continue;
        }
        switch (diskListRule(DiskListColumns()[c].key, false)) {
        case Rule::Name:
            out.push_back(nameRule(tags[r], t[r]));
            break;
        case Rule::Size:
            out.push_back(assemble(tags[r], sizeValue(t[r], false, true, locale), names[r]));
            break;
        case Rule::Date:
            out.push_back(assemble(tags[r], dateValue(t[r], true, locale), names[r]));
            break;
        case Rule::Number:
            out.push_back(assemble(tags[r], numberValue(t[r], true, locale), names[r]));
            break;
        default:
            // A blank cell goes in as an empty text, with the width cut by the blank's own length:
            // if the longest text has 5 characters, a cell of one space is passed as "" with width
            // 4.
            out.push_back(isBlank(t[r]) ? textRule(tags[r], QString(), longest - int(t[r].size()), names[r])
                                        : textRule(tags[r], t[r], longest, names[r]));
        }
    }
    return out;
}

// The keys in an order.
QStringList keysOf(const QAbstractItemModel& m)
{
    // Keys stay with their rows when these move, unlike row numbers, and unlike names they are
    // unique in the random rows, so two orders can be compared by them.
    return column(m, 0, ListRoles::KeyRole);
}
// order[i] is the old index of the row that belongs at place i, the form in which ListSort::order
// gives its result.
QStringList keysInOrder(const QStringList& keys, const std::vector<int>& order)
{
    QStringList out;
    for (int i : order)
        out << keys[i];
    return out;
}

// --- rows ---

FileRow file(qint32 id, const QString& name, double size, bool folder = false)
{
    FileRow r;
    r.id = id;
    r.idPathSelf = folder ? id + 1000 : 0;
    r.name = name;
    r.size = size;
    r.isFolder = folder;
    r.lastWrite = QDateTime(QDate(2010, 1, 2), QTime(9, 5));
    return r;
}

// The size stays 0 because the Size column shows a track's duration in its place.
FileRow track(qint32 id, const QString& name, QTime duration, qint32 number)
{
    FileRow r = file(id, name, 0);
    r.isAudio = true;
    r.duration = duration;
    r.track = number;
    return r;
}

// Number 0 counts as having no number, and capacity and free space stay unset, so a test gives
// values just to the disks that need them.
DiskRow disk(qint32 id, const QString& name)
{
    DiskRow d;
    d.key = QStringLiteral("ID%1").arg(id);
    d.name = name;
    d.image = QStringLiteral("CDROM");
    d.number = 0;
    d.dateScan = QDateTime(QDate(2009, 6, 15), QTime(15, 45));
    return d;
}

// The "E" at the end of the key keeps a group apart from a disk with the same ID: "ID7E" and
// "ID7".
DiskRow group(qint32 id, const QString& name)
{
    DiskRow d;
    d.key = QStringLiteral("ID%1E").arg(id);
    d.group = true;
    d.name = name;
    d.image = QStringLiteral("CAT");
    return d;
}

QStringList names(const QAbstractItemModel& m)
{
    return column(m, 0);
}

// The tester is declared after the list so that it is built after it and destroyed before it. It
// watches the signals of every sort and aborts if the model breaks the rules of Qt's item models.
class FileSortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setLocale(us);
        FileIconCache::instance().reset();
    }
    void TearDown() override { FileIconCache::instance().reset(); }

    FileListModel list;
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// The tag at the front of the sort text puts folders before files, and tracks follow the files
// because their Size cell holds a duration, not a size.
TEST_F(FileSortTest, BySizeFoldersStayApartAndTracksComeLast)
{
    std::vector<FileRow> rows{
        file(1, "b.txt", 2048),
        file(2, "a.txt", 1025),
        file(3, "Zeta", 10, true),
        file(4, "Alpha", 9999, true),
        file(5, "c.txt", 10 * 1024),
        file(6, "d.txt", 9 * 1024),
        track(7, "Second", QTime(0, 3, 0), 2),
        track(8, "First", QTime(0, 10, 0), 1),
    };
    // With false the folders show no size, so Alpha comes before Zeta although its 9999 bytes are
    // more than Zeta's 10.
    list.setRows(rows, false);
    list.sortBy(int(FileColumn::Size));
    // Folder sizes hidden: folders by name, then files by the kilobytes shown (1025 and 2048
    // bytes both show 2 KB, so by name), then the tracks by their duration text.
    EXPECT_EQ(names(list), (QStringList{"Alpha", "Zeta", "a.txt", "b.txt", "d.txt", "c.txt", "Second", "First"}));
    // The second sort by the same column turns everything round, ties and the places of folders
    // and tracks included, since kind, value and name are all part of one text.
    list.sortBy(int(FileColumn::Size));
    EXPECT_EQ(names(list), (QStringList{"First", "Second", "c.txt", "d.txt", "b.txt", "a.txt", "Zeta", "Alpha"}));
    // The header picture is 1 for descending, 2 for ascending and 0 for a column that is not
    // sorted by.
    EXPECT_EQ(list.headerData(int(FileColumn::Size), Qt::Horizontal, ListRoles::SortPictureRole).toInt(), 1);
    EXPECT_EQ(list.headerData(int(FileColumn::Name), Qt::Horizontal, ListRoles::SortPictureRole).toInt(), 0);

    // With folder sizes shown, Zeta's 10 bytes count as 1 KB and Alpha's 9999 as 10 KB, so the two
    // change places. The state is set to descending first, so that sortBy flips to ascending.
    list.setRows(rows, true);
    list.setSortState(int(FileColumn::Size), 1);
    list.sortBy(int(FileColumn::Size));
    EXPECT_EQ(names(list), (QStringList{"Zeta", "Alpha", "a.txt", "b.txt", "d.txt", "c.txt", "Second", "First"}));
    EXPECT_EQ(list.headerData(int(FileColumn::Size), Qt::Horizontal, ListRoles::SortPictureRole).toInt(), 2);
}

TEST_F(FileSortTest, TracksByNumberDatesByTheMinuteShownTextsPaddedThenByName)
{
    // Nine comes before Ten because 9 and 10 are padded with zeros; as bare texts, "10" would come
    // first.
    std::vector<FileRow> rows{track(1, "Ten", QTime(0, 1, 0), 10), track(2, "Nine", QTime(0, 1, 0), 9),
                              file(3, "beta", 1), file(4, "alpha", 1)};
    list.setRows(rows, true);
    // The list starts out sorted by Track: sorting by it again would flip the order.
    list.setSortState(int(FileColumn::Name), 0);
    list.sortBy(int(FileColumn::Track));
    // Entries without a track sort by their names against the zero-padded numbers.
    EXPECT_EQ(names(list), (QStringList{"Nine", "Ten", "alpha", "beta"}));

    rows = {file(1, "late", 1), file(2, "b-same", 1), file(3, "a-same", 1)};
    // Two rows share the shown minute 10:31, and the one with the later seconds has the earlier
    // name. Were the seconds compared, b-same (10:31:05) would come before a-same (10:31:59).
    rows[0].lastWrite = QDateTime(QDate(2010, 1, 2), QTime(10, 32, 0));
    rows[1].lastWrite = QDateTime(QDate(2010, 1, 2), QTime(10, 31, 5));
    rows[2].lastWrite = QDateTime(QDate(2010, 1, 2), QTime(10, 31, 59));
    list.setRows(rows, true);
    list.sortBy(int(FileColumn::Date));
    EXPECT_EQ(names(list), (QStringList{"a-same", "b-same", "late"}));

    rows = {file(1, "x", 1), file(2, "y", 1), file(3, "z", 1), file(4, "w", 1)};
    // The shorter "ab" comes before "abc", and "Abd" comes last because case does not count. The
    // rows y and z share "ab" and fall back to their names.
    rows[0].comment = "abc";
    rows[1].comment = "ab";
    rows[2].comment = "ab";
    rows[3].comment = "Abd";
    list.setRows(rows, true);
    list.sortBy(int(FileColumn::Comment));
    EXPECT_EQ(names(list), (QStringList{"y", "z", "x", "w"}));
}

TEST_F(FileSortTest, ASortLeavesEveryCellAsItWasAndTheSelectionOnItsRows)
{
    std::vector<FileRow> rows{file(1, "b.txt", 2048), track(2, "Song", QTime(0, 4, 5), 1), file(3, "Dir", 5, true)};
    list.setRows(rows, true);
    // Each cell is recorded with its row's key and the lines are then sorted, so the snapshot
    // ignores row order and changes only if a cell's text or tag does.
    const auto snapshot = [&] {
        QStringList out;
        for (int r = 0; r < list.rowCount(); ++r)
            for (int c = 0; c < list.columnCount(); ++c)
                out << list.keyOf(r) + ':' + list.index(r, c).data().toString() + ':' +
                           list.index(r, c).data(ListRoles::CellTagRole).toString();
        out.sort();
        return out;
    };
    const QStringList before = snapshot();
    list.selectRow(list.rowOf("ID2P0"));
    // The column differs from the last one at every step, so the first call sorts ascending and
    // the second descending. After the pair the folder must be in the last row, and the selection
    // must have moved along with its row.
    for (int c = 0; c < Lists::FileListColumnCount; ++c) {
        list.sortBy(c);
        list.sortBy(c);
        EXPECT_EQ(snapshot(), before) << c;
        EXPECT_EQ(list.selectedRows(), QList<int>{list.rowOf("ID2P0")});
        EXPECT_EQ(list.rowOf("ID3P1003"), 2) << "files come before folders descending, column " << c;
    }
    // An empty list only takes the column, the order and the header pictures.
    list.clear();
    // The loop ended with Track in descending order; a new column starts ascending again, even
    // with no rows to sort.
    list.sortBy(int(FileColumn::Type));
    EXPECT_EQ(list.sortKey(), int(FileColumn::Type));
    EXPECT_EQ(list.sortOrder(), 0);
    EXPECT_EQ(list.headerData(int(FileColumn::Type), Qt::Horizontal, ListRoles::SortPictureRole).toInt(), 2);
}

// Random rows of every kind, with names and texts that test the comparison.
std::vector<FileRow> randomFiles(QRandomGenerator& random, int n)
{
    const QStringList words{"a", "A", "b", "ab", "a b", "10", "9", "Zeta", "éclair", "Eclair", "x-y", "x y", "_"};
    // The sizes lie around the rounding steps: 1023 and 1024 both show as 1 KB, 1025 and 2048 both
    // as 2 KB.
    const double sizes[] = {0, 1, 1023, 1024, 1025, 2048, 1e6, 5e9};
    std::vector<FileRow> rows;
    for (int i = 0; i < n; ++i) {
        const auto word = [&] { return words[random.bounded(int(words.size()))]; };
        FileRow r = file(i + 1, word() + word(), sizes[random.bounded(8)], random.bounded(4) == 0);
        // A folder is not made a track, and about a third of the tracks are left without a
        // duration, so blank Size cells occur among them.
        r.isAudio = !r.isFolder && random.bounded(5) == 0;
        if (r.isAudio && random.bounded(3) > 0)
            r.duration = QTime(0, random.bounded(3), random.bounded(60));
        if (random.bounded(3) == 0)
            r.track = random.bounded(12);
        // Minutes are 0 or 1 while seconds run over the full range, so rows often show the same
        // minute with different seconds behind it. About one row in ten then loses its date
        // altogether.
        r.lastWrite = QDateTime(QDate(2000 + random.bounded(3), 1 + random.bounded(2), 1 + random.bounded(2)),
                                QTime(random.bounded(24), random.bounded(2), random.bounded(60)));
        if (random.bounded(10) == 0)
            r.lastWrite = QDateTime();
        r.comment = random.bounded(2) ? word() : QString();
        r.description = word() + ' ' + word();
        r.realName = word() + (random.bounded(2) ? ".txt" : ".JPG");
        r.isRenamed = random.bounded(3) == 0;
        rows.push_back(r);
    }
    return rows;
}

TEST_F(FileSortTest, EveryColumnSortsAsTheDisplayTextsSay)
{
    // The fixed seed gives the same numbers in every run, so a failure can be repeated. The
    // generator runs on from one locale to the next, which gives each its own rows.
    QRandomGenerator random(20240607);
    for (const QLocale& locale : {us, de, QLocale::c()}) {
        list.setLocale(locale);
        const std::vector<FileRow> rows = randomFiles(random, 300);
        for (bool showFolderSize : {true, false}) {
            for (int c = 0; c < Lists::FileListColumnCount; ++c) {
                for (int order : {0, 1}) {
                    // The rows are set afresh for every combination, so no case starts from the
                    // order left by the one before. The keys must be read after this and before
                    // the sort, because the expected indexes refer to this state.
                    list.setRows(rows, showFolderSize);
                    const QStringList keys = keysOf(list);
                    const QStringList expected =
                        keysInOrder(keys, ListSort::order(fileReference(list, c, locale), order == 1, locale));
                    // sortBy takes an order only by flipping the present one, so the opposite of
                    // the wanted order is set first.
                    list.setSortState(c, ListSort::opposite(order));
                    list.sortBy(c);
                    ASSERT_EQ(keysOf(list), expected) << locale.name().toStdString() << " column " << c << " order "
                                                      << order << " folder sizes " << showFolderSize;
                }
            }
        }
    }
}

class DiskSortTest : public ::testing::Test {
protected:
    void SetUp() override { list.setLocale(us); }

    DiskListModel list;
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Groups are mixed in between disks on purpose: whatever the column, ascending puts the two groups
// on top and descending puts them at the bottom.
TEST_F(DiskSortTest, GroupRowsStayApartInEveryColumn)
{
    std::vector<DiskRow> rows{disk(1, "Zeta"), group(7, "Jazz"), disk(2, "alpha"), group(8, "Blues")};
    rows[0].number = 3;
    rows[2].number = 12;
    list.appendRows(rows);
    for (int c = 0; c < Lists::DiskListColumnCount; ++c) {
        // No column has the number -1, so the first sortBy is always a change of column and sorts
        // ascending.
        list.setSortState(-1, 0);
        list.sortBy(c);
        EXPECT_TRUE(list.row(0).group && list.row(1).group) << c;
        list.sortBy(c);
        EXPECT_TRUE(list.row(2).group && list.row(3).group) << c;
    }
    list.setSortState(0, 1);
    list.sortBy(0);
    EXPECT_EQ(names(list), (QStringList{"Blues", "Jazz", "alpha", "Zeta"}));
    // Rows added after a sort take their places in the order, one by one or together.
    list.appendRow(disk(3, "Aardvark"));
    EXPECT_EQ(names(list), (QStringList{"Blues", "Jazz", "Aardvark", "alpha", "Zeta"}));
    {
        // While this object lives, added rows stay at the end: after five rows, Beta is at 5 and
        // Soul at 6. When the scope closes they move to their places, Soul among the groups and
        // Beta between alpha and Zeta.
        DiskListModel::AddingRows adding(list);
        list.appendRow(disk(4, "Beta"));
        list.appendRow(group(9, "Soul"));
        EXPECT_EQ(list.keyOf(6), QStringLiteral("ID9E"));
    }
    EXPECT_EQ(names(list), (QStringList{"Blues", "Jazz", "Soul", "Aardvark", "alpha", "Beta", "Zeta"}));
}

TEST_F(DiskSortTest, DisksWithoutANumberOrSpaceSortByTheirTexts)
{
    // Mike and 0day keep the number 0 and so show none; Nine and 0day have no capacity.
    std::vector<DiskRow> rows{disk(1, "Mike"), disk(2, "Nine"), disk(3, "Ten"), disk(4, "0day")};
    rows[1].number = 9;
    rows[2].number = 10;
    rows[0].capacity = 2048;
    rows[2].capacity = 1024;
    list.appendRows(rows);
    list.sortBy(int(DiskColumn::Number));
    // A disk without a number sorts by its name against the zero-padded numbers.
    EXPECT_EQ(names(list), (QStringList{"Nine", "Ten", "0day", "Mike"}));
    list.sortBy(int(DiskColumn::Capacity));
    // "N/A" sorts as itself: after every size.
    EXPECT_EQ(names(list).mid(0, 2), (QStringList{"Ten", "Mike"}));
}

// A scroll request needs both the second argument and a selected row. Without a selection, or with
// false, the sort emits nothing.
TEST_F(DiskSortTest, EnsVisScrollsToTheSelectedRow)
{
    list.appendRows({disk(1, "b"), disk(2, "a")});
    QSignalSpy scrolled(&list, &DiskListModel::scrollRequested);
    list.sortBy(0, true);
    EXPECT_EQ(scrolled.count(), 0);
    list.select("ID1");
    list.sortBy(0, false);
    EXPECT_EQ(scrolled.count(), 0);
    list.sortBy(0, true);
    ASSERT_EQ(scrolled.count(), 1);
    // The index in the signal must point to the selected row at its new place, so its key is read
    // through the index after the sort.
    EXPECT_EQ(scrolled.at(0).at(0).toModelIndex().data(ListRoles::KeyRole).toString(), QStringLiteral("ID1"));
    EXPECT_EQ(list.selectedKey(), QStringLiteral("ID1"));
}

// The words include the empty text and a single space, which lead diskReference into its branch
// for blank cells.
std::vector<DiskRow> randomDisks(QRandomGenerator& random, int n)
{
    const QStringList words{"a", "A", "b", "ab", "a b", "10", "9", "Zeta", "éclair", "Eclair", "", " "};
    std::vector<DiskRow> rows;
    for (int i = 0; i < n; ++i) {
        const auto word = [&] { return words[random.bounded(int(words.size()))]; };
        // About one row in six is a group with just a name and a comment; the rest of the loop
        // body fills cells that belong to disks.
        if (random.bounded(6) == 0) {
            DiskRow g = group(i + 1, word() + word());
            g.comment = word();
            rows.push_back(g);
            continue;
        }
        DiskRow d = disk(i + 1, word() + word());
        d.totalSize = double(random.bounded(3000));
        d.files = random.bounded(3);
        d.folders = random.bounded(20000);
        // A number may be 0 or, after the reset below, not set at all; both occur so that the two
        // kinds of missing number are compared with real ones.
        d.number = random.bounded(3) == 0 ? 0 : random.bounded(12);
        if (random.bounded(8) == 0)
            d.number.reset();
        // The minute is fixed at 0 and the seconds vary, so dates that look the same in the list
        // have different values behind them.
        d.dateScan = QDateTime(QDate(2009, 1, 1 + random.bounded(2)), QTime(random.bounded(24), 0, random.bounded(60)));
        if (random.bounded(8) == 0)
            d.dateScan = QDateTime();
        if (random.bounded(3) > 0)
            d.capacity = double(random.bounded(5000));
        if (random.bounded(3) > 0)
            d.freeSpace = double(random.bounded(5000));
        d.comment = word();
        d.category = word() + "/" + word();
        d.label = word();
        d.driveType = random.bounded(2) ? QStringLiteral("CDROM") : QStringLiteral("FIXED");
        d.diskCase = word();
        rows.push_back(d);
    }
    return rows;
}

TEST_F(DiskSortTest, EveryColumnSortsAsTheDisplayTextsSay)
{
    QRandomGenerator random(19991231);
    for (const QLocale& locale : {us, de, QLocale::c()}) {
        list.setLocale(locale);
        const std::vector<DiskRow> rows = randomDisks(random, 300);
        for (int c = 0; c < Lists::DiskListColumnCount; ++c) {
            for (int order : {0, 1}) {
                // appendRows adds to what is there, so the list is emptied first. Appended rows
                // may be placed by the sort order in force, which is why the keys are read after
                // this step.
                list.clear();
                list.appendRows(rows);
                const QStringList keys = keysOf(list);
                const QStringList expected =
                    keysInOrder(keys, ListSort::order(diskReference(list, c, locale), order == 1, locale));
                list.setSortState(c, ListSort::opposite(order));
                list.sortBy(c);
                ASSERT_EQ(keysOf(list), expected)
                    << locale.name().toStdString() << " column " << c << " order " << order;
            }
        }
    }
}

// Rows in the report copy have an empty tag, and missing values go by other rules than in the disk
// list: Mike, without a number, comes first here, while there it comes after the numbered disks.
TEST(ReportCopySort, SizesCountsAndDatesByValueEverythingElseByText)
{
    DiskListModel copy(DiskListModel::Variant::ReportCopy);
    copy.setLocale(us);
    std::vector<DiskRow> rows{disk(1, "Mike"), disk(2, "Nine"), disk(3, "Ten")};
    rows[1].number = 9;
    rows[2].number = 10;
    rows[0].capacity = 2048;
    rows[2].capacity = 1024;
    rows[0].label = "b";
    rows[1].label = "A";
    rows[2].label = "c";
    copy.appendRows(rows);
    EXPECT_EQ(copy.index(0, 0).data(ListRoles::RowTagRole).toString(), QString());
    copy.sortBy(int(DiskColumn::Number));
    EXPECT_EQ(names(copy), (QStringList{"Mike", "Nine", "Ten"}));
    copy.sortBy(int(DiskColumn::Capacity));
    // Nine has no capacity and comes after both sizes, as in the disk list.
    EXPECT_EQ(names(copy), (QStringList{"Ten", "Mike", "Nine"}));
    copy.sortBy(int(DiskColumn::Label));
    // Case does not count in texts: "A", "b", "c" give Nine, Mike, Ten, and the second sort
    // reverses them.
    EXPECT_EQ(names(copy), (QStringList{"Nine", "Mike", "Ten"}));
    copy.sortBy(int(DiskColumn::Label));
    EXPECT_EQ(names(copy), (QStringList{"Ten", "Mike", "Nine"}));
}

TEST(ReportCopySort, AFileListCopyKeepsItsTracksApart)
{
    // The copy carries the rows themselves, tracks included, so it sorts as the list does.
    FileListModel source;
    source.setLocale(us);
    source.setRows({file(1, "b.txt", 2048), track(2, "Song", QTime(0, 4, 5), 1), file(3, "Dir", 5, true)}, true);
    source.sortBy(int(FileColumn::Size));
    FileListModel copy;
    copy.setLocale(us);
    copy.setRows(source.rows(), true);
    // The copy is given the opposite of the source's order, so that the one call of sortBy flips
    // it to the order the source has.
    copy.setSortState(source.sortKey(), ListSort::opposite(source.sortOrder()));
    copy.sortBy(source.sortKey());
    EXPECT_EQ(keysOf(copy), keysOf(source));
    EXPECT_EQ(names(copy), (QStringList{"Dir", "b.txt", "Song"}));
}

// --- search results ---

struct SearchRow {
    int kind = 0;
    QString disk;
    QString name;
    QString size;
    bool audio = false;
    QString date = {};
    QString number = {};
    QString path = {};
};

// Feeds the search sort from plain structs. The sort sees row kinds, the audio mark and display
// texts, so sizes and dates must be read back from their texts. Columns without a member here give
// an empty text.
class SearchRows : public SearchSortSource {
public:
    std::vector<SearchRow> rows;
    int rowCount() const override { return int(rows.size()); }
    int rowKind(int r) const override { return rows[size_t(r)].kind; }
    bool isAudio(int r) const override { return rows[size_t(r)].audio; }
    QString cellText(int r, int c) const override
    {
        const SearchRow& row = rows[size_t(r)];
        switch (SearchColumn(c)) {
        case SearchColumn::Disk:
            return row.disk;
        case SearchColumn::Name:
            return row.name;
        case SearchColumn::Size:
            return row.size;
        case SearchColumn::Date:
            return row.date;
        case SearchColumn::Number:
            return row.number;
        case SearchColumn::Path:
            return row.path;
        default:
            return QString();
        }
    }
};

// The sort returns row indexes and leaves the rows where they are. It also updates the state, so a
// second call with the same column and state gives the reverse order.
QStringList sortedNames(const SearchRows& rows, int column, ListSort::State& state)
{
    QStringList out;
    for (int r : SortSearchList(column, state, rows, us))
        out << rows.rows[size_t(r)].name;
    return out;
}

TEST(SearchSort, ByDiskEachDisksRowsStayTogether)
{
    SearchRows rows;
    rows.rows = {{2, "CD2", "z.txt", "1 KB"}, {1, "CD", "Music", "1 KB"}, {0, "CD2", "CD2", "1 KB"},
                 {2, "CD", "a.txt", "1 KB"},  {0, "CD", "CD", "1 KB"},    {1, "CD2", "Docs", "1 KB"},
                 {2, "CD", "b.txt", "1 KB"}};
    // The state names another column, so sorting by Disk starts ascending and leaves {0, 0}.
    // Within each disk the disk row comes first, then its folders, then its files; the second sort
    // reverses the whole, which puts the disk row last in its block.
    ListSort::State state{1, 0};
    EXPECT_EQ(sortedNames(rows, int(SearchColumn::Disk), state),
              (QStringList{"CD", "Music", "a.txt", "b.txt", "CD2", "Docs", "z.txt"}));
    EXPECT_EQ(state, (ListSort::State{0, 0}));
    EXPECT_EQ(sortedNames(rows, int(SearchColumn::Disk), state),
              (QStringList{"z.txt", "Docs", "CD2", "b.txt", "a.txt", "Music", "CD"}));
    // Any other column: disks, then folders, then files.
    EXPECT_EQ(sortedNames(rows, int(SearchColumn::Name), state),
              (QStringList{"CD", "CD2", "Docs", "Music", "a.txt", "b.txt", "z.txt"}));
    // No row has a path here, so within each kind the names decide.
    EXPECT_EQ(sortedNames(rows, int(SearchColumn::Path), state),
              (QStringList{"CD", "CD2", "Docs", "Music", "a.txt", "b.txt", "z.txt"}));
}

TEST(SearchSort, SizesNumbersAndDatesByValue)
{
    SearchRows rows;
    // The folder comes first because of its kind, 9 KB before 10 KB by value, and the two rows of
    // 9 KB by name. The track follows the sizes although "0:03:00" would come first as a text.
    rows.rows = {{2, "D", "ten", "10 KB"},
                 {2, "D", "nine", "9 KB"},
                 {2, "D", "same-b", "9 KB"},
                 {2, "D", "track", "0:03:00", true},
                 {1, "D", "folder", " "}};
    ListSort::State state;
    EXPECT_EQ(sortedNames(rows, int(SearchColumn::Size), state),
              (QStringList{"folder", "nine", "same-b", "ten", "track"}));

    rows.rows = {{0, "A", "a", "", false, "", "10"},
                 {0, "B", "b", "", false, "", " "},
                 {0, "C", "c", "", false, "", "9"},
                 {0, "D", "d", "", false, "", "1"}};
    // The blank number comes before 1, 9 and 10, unlike in the disk list, where a disk without a
    // number comes after them.
    EXPECT_EQ(sortedNames(rows, int(SearchColumn::Number), state), (QStringList{"b", "d", "c", "a"}));

    // The rows of 3:45 PM are equal and go by name, a before b, although b comes first in the
    // input.
    rows.rows = {{2, "D", "b", "", false, "6/15/2009 3:45 PM"},
                 {2, "D", "a", "", false, "6/15/2009 3:45 PM"},
                 {2, "D", "c", "", false, "6/15/2009 3:44 PM"}};
    EXPECT_EQ(sortedNames(rows, int(SearchColumn::Date), state), (QStringList{"c", "a", "b"}));
}

} // namespace

TEST(LongListSort, TheOrderIsThatOfQCollatorsKeysInEveryLanguage)
{
    // Enough texts for the keys to be made in parts; many equal ones, which keep their
    // order; texts that agree on their first characters (the sort reads keys eight bytes at
    // a time), that differ only in case or accents, punctuation, blanks, digits, the empty
    // text and characters beyond the basic plane.
    const char* const words[] = {"report",
                                 "Report",
                                 "résumé",
                                 "resume",
                                 "Ärger",
                                 "zebra",
                                 "café",
                                 "#1",
                                 "a b",
                                 "ab",
                                 "東京",
                                 "",
                                 "file0000000001",
                                 "file00000000010",
                                 "FILE000",
                                 "𝄞clef",
                                 "Ørsted",
                                 "straße",
                                 "strasse",
                                 "-x",
                                 "x-",
                                 "10",
                                 "9"};
    const int kinds = int(std::size(words));
    std::vector<QString> texts;
    // The digit in front and the number behind spread the words over many texts: i = 1 gives "1",
    // "#1" and "1", so "1#11". Every fifth text has no number behind it, which leaves 18,000
    // entries sharing at most 3 * 23 = 69 texts, so the order among equals is tested heavily.
    for (int i = 0; i < 90000; ++i)
        texts.push_back(QString::number(i % 3) + QString::fromUtf8(words[(i * 7) % kinds]) +
                        (i % 5 == 0 ? QString() : QString::number(i % 500)));
    // The languages disagree on purpose: Swedish, for instance, puts Ä after z, while German sorts
    // it with a.
    for (const QLocale& locale : {de, us, QLocale(QLocale::Swedish, QLocale::Sweden), QLocale(QLocale::Japanese)}) {
        QCollator collator(locale);
        // These settings state the order expected from ListSort: case does not count, digits
        // compare as characters, so "10" comes before "9", and punctuation is not skipped.
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(false);
        collator.setIgnorePunctuation(false);
        // The keys are made once per language and are used by both directions, the short list and
        // the pairwise check.
        std::vector<QCollatorSortKey> keys;
        for (const QString& t : texts)
            keys.push_back(collator.sortKey(t));
        for (const bool descending : {false, true}) {
            std::vector<int> want(texts.size());
            std::iota(want.begin(), want.end(), 0);
            // Descending swaps the two keys instead of reversing an ascending result, so equal
            // texts keep their input order in both directions. A reversed list would turn them
            // round.
            std::stable_sort(want.begin(), want.end(), [&](int a, int b) {
                return descending ? keys[size_t(b)].compare(keys[size_t(a)]) < 0
                                  : keys[size_t(a)].compare(keys[size_t(b)]) < 0;
            });
            EXPECT_EQ(ListSort::order(texts, descending, locale), want)
                << locale.name().toStdString() << " " << descending;
            // A short list has its keys made on one thread.
            const std::vector<QString> few(texts.begin(), texts.begin() + 200);
            std::vector<int> wantFew(few.size());
            std::iota(wantFew.begin(), wantFew.end(), 0);
            std::stable_sort(wantFew.begin(), wantFew.end(), [&](int a, int b) {
                return descending ? keys[size_t(b)].compare(keys[size_t(a)]) < 0
                                  : keys[size_t(a)].compare(keys[size_t(b)]) < 0;
            });
            EXPECT_EQ(ListSort::order(few, descending, locale), wantFew)
                << locale.name().toStdString() << " " << descending;
        }
        // Neighbouring texts are compared one pair at a time. Just the sign and equality are
        // checked, since the size of a comparison result has no meaning.
        for (int i = 0; i + 1 < 200; ++i) {
            const int c = ListSort::compare(texts[size_t(i)], texts[size_t(i + 1)], locale);
            const int want = keys[size_t(i)].compare(keys[size_t(i + 1)]);
            EXPECT_EQ(c < 0, want < 0) << i;
            EXPECT_EQ(c == 0, want == 0) << i;
        }
    }
}
