// The file list: rows of folders, files and audio tracks with their display texts, the status
// bar's texts, and opening the disk browser at an entry.

#include "ListTestSupport.h"

#include "core/Common.h"
#include "lists/FileIconCache.h"
#include "lists/FileListModel.h"
#include "lists/FileListWindow.h"
#include "platform/DbError.h"
#include "support/TestCatalog.h"

#include <QDateTime>
#include <QItemSelectionModel>
#include <QSignalSpy>

namespace {

using Lists::FileColumn;

// Builds a small catalog through SQL, fills a ContentsPane from it with FillList or BrowseCatalog,
// and checks the rows, status texts and tree calls that the pane holds afterwards. A folder takes
// part with two path numbers: IDPATH is the folder it lies in and IDPATHSELF is its own, under
// which its contents are filed. A row key joins the entry's ID with that own path, so folder 10 is
// "ID10P2" and a file ends in "P0". The folder size preference and the icon cache outlive a test,
// so SetUp and TearDown both put them into a known state.
class FileListTest : public ListCatalog {
protected:
    void SetUp() override
    {
        ListCatalog::SetUp();
        ShowFolderSizePref = true;
        // The expected texts, such as "4,883 KB" and "6/15/2009 3:45 PM", are American ones, so
        // the locale is fixed instead of taken from the machine.
        browser.list.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        FileIconCache::instance().reset();
        addDisk(1, 1);
        // Disk 1: root folder 1 with folder "Music" (own folder 2), which holds "Jazz" (3).
        addPath(1, QStringLiteral("/media/cd/"));
        addPath(2, QStringLiteral("/media/cd/Music/"));
        addPath(3, QStringLiteral("/media/cd/Music/Jazz/"));
        // Element 10 lies in path 1 and owns path 2; element 11 lies in path 2 and owns path 3.
        // BrowseCatalog climbs this chain to find the folders to expand.
        addFolder(10, 1, QStringLiteral("Music"), 2);
        addFolder(11, 2, QStringLiteral("Jazz"), 3);
    }
    void TearDown() override
    {
        ShowFolderSizePref = false;
        FileIconCache::instance().reset();
        ListCatalog::TearDown();
    }

    static void addPath(int IDPATH, const QString& path)
    {
        exec(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (?, 1, ?)"), {IDPATH, path});
    }
    static void addFolder(int id, int IDPATH, const QString& name, int self, double size = 0)
    {
        exec(QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IDPATHSELF, IsFolder, "
                            "LastWriteTime) VALUES (?, ?, ?, ?, ?, -1, ?)"),
             {id, IDPATH, name, size, self, QDateTime(QDate(2009, 6, 15), QTime(15, 45))});
    }
    // IDPATHSELF is left out, which is why the keys of files end in "P0". The 30 seconds in the
    // time must not appear in the date cell, which stops at the minute.
    static void addFile(int id, int IDPATH, const QString& name, double size)
    {
        exec(QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IsFolder, LastWriteTime) "
                            "VALUES (?, ?, ?, ?, 0, ?)"),
             {id, IDPATH, name, size, QDateTime(QDate(2010, 1, 2), QTime(9, 5, 30))});
    }
    // The column name goes into the SQL text because a placeholder can stand only for a value; the
    // value and the ID are bound.
    static void setEntry(int id, const QString& field, const QVariant& value)
    {
        exec(QStringLiteral("UPDATE Elements SET %1 = ? WHERE ID = ?").arg(field), {value, id});
    }

    ContentsPane browser;
};

TEST_F(FileListTest, RowsShowTheirEntriesInTheListFormats)
{
    // Sizes show in whole kilobytes rounded up: 1025 bytes is just over 1 KB and shows as "2 KB",
    // and 5,000,000 / 1024 = 4882.8 shows as "4,883 KB".
    addFile(20, 2, QStringLiteral("a.txt"), 1025);
    // A text with a line break shows its first line and " ...". The three entries with breaks
    // cover a line feed, a carriage return with line feed and a lone carriage return.
    setEntry(20, QStringLiteral("Comment"), QStringLiteral("first\nsecond"));
    setEntry(20, QStringLiteral("Description"), QStringLiteral("plain"));
    addFile(21, 2, QStringLiteral("Holiday"), 5000000);
    setEntry(21, QStringLiteral("IsRenamed"), true);
    // "Holiday" has no extension, so its type "Matroska video" can come only from the .mkv of
    // RealName.
    setEntry(21, QStringLiteral("RealName"), QStringLiteral("clip0001.mkv"));
    setEntry(21, QStringLiteral("Description"), QStringLiteral("older\r\ncatalog"));
    setEntry(21, QStringLiteral("Comment"), QStringLiteral("carriage\rreturn"));
    addFile(22, 2, QStringLiteral("So What"), 0);
    setEntry(22, QStringLiteral("IsAudio"), true);
    setEntry(22, QStringLiteral("TrackN"), 4);
    // Just the time part of the stored date counts as the length: 0:04:05 takes the place of the
    // size in the track's Size cell.
    setEntry(22, QStringLiteral("Duration"), QDateTime(QDate(1899, 12, 30), QTime(0, 4, 5)));
    addFile(23, 2, QStringLiteral("Untimed"), 0);
    setEntry(23, QStringLiteral("IsAudio"), true);
    addFolder(24, 2, QStringLiteral("Empty"), 4, 1048576);
    // Attached before the first fill, so that both calls of FillList run under the tester, which
    // aborts on a broken model rule.
    QAbstractItemModelTester check(&browser.list, QAbstractItemModelTester::FailureReportingMode::Fatal);

    Lists::FillList(2, browser);
    EXPECT_EQ(browser.keys(), QStringLiteral("ID11P3 ID20P0 ID21P0 ID22P0 ID23P0 ID24P4"));
    // Joins a row's cells with bars, so one comparison covers all columns and tells an empty cell
    // from one that holds a single space, as in the Track column of entries without a number.
    const auto row = [&](const QString& key) {
        QStringList out;
        for (int c = 0; c < Lists::FileListColumnCount; ++c)
            out << browser.cell(key, FileColumn(c));
        return out.join(u'|');
    };
    EXPECT_EQ(row(QStringLiteral("ID20P0")),
              QStringLiteral("a.txt|2 KB|plain text document|1/2/2010 9:05 AM|first ...|plain| "));
    EXPECT_EQ(row(QStringLiteral("ID21P0")),
              QStringLiteral("Holiday|4,883 KB|Matroska video|1/2/2010 9:05 AM|carriage ...|older ...| "));
    EXPECT_EQ(row(QStringLiteral("ID22P0")), QStringLiteral("So What|0:04:05|CDA File|1/2/2010 9:05 AM|||4"));
    // A track without a stored length shows none.
    EXPECT_EQ(browser.cell(QStringLiteral("ID23P0"), FileColumn::Size), QStringLiteral(" "));
    EXPECT_EQ(row(QStringLiteral("ID24P4")), QStringLiteral("Empty|1,024 KB|File Folder|6/15/2009 3:45 PM||| "));

    // Looks the row up by key at every call, so it stays right after the list is filled a second
    // time.
    const auto at = [&](const QString& key, FileColumn c) {
        return browser.list.index(browser.list.rowOf(key), int(c));
    };
    // The row tag is "1" for a folder and "2" for a file; sort texts begin with it, which keeps
    // the two kinds apart.
    EXPECT_EQ(at(QStringLiteral("ID24P4"), FileColumn::Name).data(ListRoles::RowTagRole).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(at(QStringLiteral("ID20P0"), FileColumn::Name).data(ListRoles::RowTagRole).toString(),
              QStringLiteral("2"));
    // The tag of a size cell keeps the exact bytes behind the rounded text, while a track has "a"
    // there to mark its text as a duration.
    EXPECT_EQ(at(QStringLiteral("ID20P0"), FileColumn::Size).data(ListRoles::CellTagRole).toDouble(), 1025.0);
    EXPECT_EQ(at(QStringLiteral("ID22P0"), FileColumn::Size).data(ListRoles::CellTagRole).toString(),
              QStringLiteral("a"));
    // The picture of an entry with a catalog name comes from its name on disk.
    EXPECT_EQ(at(QStringLiteral("ID21P0"), FileColumn::Name).data(ListRoles::ImageKeyRole).toString(),
              QStringLiteral("..mkv"));
    EXPECT_EQ(at(QStringLiteral("ID22P0"), FileColumn::Name).data(ListRoles::ImageKeyRole).toString(),
              QStringLiteral("..cda"));
    EXPECT_EQ(at(QStringLiteral("ID24P4"), FileColumn::Name).data(ListRoles::ImageKeyRole).toString(),
              QStringLiteral(".folder."));
    // The role may carry a vertical flag too, so only the right-aligned bit is compared.
    EXPECT_EQ(at(QStringLiteral("ID20P0"), FileColumn::Size).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignRight,
              Qt::AlignRight);

    // With folder sizes hidden a folder shows a blank and keeps its size as its tag.
    ShowFolderSizePref = false;
    Lists::FillList(2, browser);
    EXPECT_EQ(browser.cell(QStringLiteral("ID24P4"), FileColumn::Size), QStringLiteral(" "));
    EXPECT_EQ(at(QStringLiteral("ID24P4"), FileColumn::Size).data(ListRoles::CellTagRole).toDouble(), 1048576.0);
}

// From 1000 bytes on, the total is given in kilobytes with the exact bytes after it. The two
// decimals are cut off, not rounded: 1000 / 1024 = 0.976 shows as 0.97.
TEST_F(FileListTest, TheStatusBarCountsTheRowsAndTheirSizes)
{
    const struct {
        std::vector<double> sizes;
        const char* objects;
        const char* total;
    } cases[] = {
        {{}, "0 objects", "Total size: 0 bytes"},
        {{10}, "1 object", "Total size: 10 bytes"},
        {{500, 499}, "2 objects", "Total size: 999 bytes"},
        {{1000}, "1 object", "Total size: 0.97 KB (1,000 bytes)"},
        {{1024, 512}, "2 objects", "Total size: 1.50 KB (1,536 bytes)"},
    };
    int id = 100;
    for (const auto& c : cases) {
        // Empties folder 3 so that a case counts only its own files. The IDs run on from 100,
        // clear of the fixture's 10 and 11.
        exec(QStringLiteral("DELETE FROM Elements WHERE IDPATH = 3"));
        for (double size : c.sizes) {
            addFile(id, 3, QStringLiteral("f%1").arg(id), size);
            ++id;
        }
        Lists::FillList(3, browser);
        EXPECT_EQ(browser.status1, QString::fromLatin1(c.objects));
        EXPECT_EQ(browser.status2, QString::fromLatin1(c.total));
    }
    EXPECT_EQ(Lists::LanguageConvertedObjects(12), QStringLiteral("12 objects"));
}

TEST_F(FileListTest, AListThatCannotBeReadKeepsWhatItShowed)
{
    addFile(20, 2, QStringLiteral("a.txt"), 10);
    Lists::FillList(2, browser);
    ASSERT_EQ(browser.list.rowCount(), 2);
    // With the table renamed, the query of FillList fails. Folder 3 is asked for because it is
    // empty: had the list been cleared or refilled, the count of 2 would be gone.
    exec(QStringLiteral("ALTER TABLE Elements RENAME TO Gone"));
    EXPECT_NE(TestCatalog::errorNumber([&] { Lists::FillList(3, browser); }), 0);
    EXPECT_EQ(browser.list.rowCount(), 2);
    EXPECT_EQ(browser.status1, QStringLiteral("2 objects"));
    // The table gets its name back and the error state is reset, so that the failure does not
    // reach into the teardown or a later test.
    exec(QStringLiteral("ALTER TABLE Gone RENAME TO Elements"));
    ErrorHandling::resetState();
}

TEST_F(FileListTest, BrowsingToAFileInTheRootListsTheRootAndSelectsTheFile)
{
    addFile(20, 1, QStringLiteral("readme.txt"), 10);
    QSignalSpy scrolled(&browser.list, &Lists::FileListModel::scrollRequested);
    // With false as the last argument the entry is selected in its parent's list, here the root's,
    // and the list asks once to be scrolled.
    Lists::BrowseCatalog(browser, 20, false);
    EXPECT_EQ(browser.tree, (QStringList{"expand ID1", "select ID1", "list ID1"}));
    EXPECT_EQ(browser.keys(), QStringLiteral("ID10P2 ID20P0"));
    EXPECT_EQ(browser.list.selectedRows(), QList<int>{browser.list.rowOf(QStringLiteral("ID20P0"))});
    EXPECT_EQ(scrolled.count(), 1);
}

TEST_F(FileListTest, BrowsingToAFolderOpensIt)
{
    addFile(20, 3, QStringLiteral("blue.flac"), 10);
    // With true the folder itself is opened: its own path 3 is listed after its ancestors are
    // expanded from the root down, and no row is selected.
    Lists::BrowseCatalog(browser, 11, true);
    EXPECT_EQ(browser.tree, (QStringList{"expand ID1", "expand ID2", "expand ID3", "select ID3", "list ID3"}));
    EXPECT_EQ(browser.keys(), QStringLiteral("ID20P0"));
    EXPECT_TRUE(browser.list.selectedRows().isEmpty());

    // The same folder as an entry to select: its parent is listed and its row selected.
    browser.tree.clear();
    Lists::BrowseCatalog(browser, 11, false);
    EXPECT_EQ(browser.tree, (QStringList{"expand ID1", "expand ID2", "select ID2", "list ID2"}));
    EXPECT_EQ(browser.list.selectedRows(), QList<int>{browser.list.rowOf(QStringLiteral("ID11P3"))});

    // An ID that no entry has ends in an error instead of an empty list.
    EXPECT_EQ(TestCatalog::errorNumber([&] { Lists::BrowseCatalog(browser, 999, false); }), DbError::NoCurrentRecord);
    ErrorHandling::resetState();
}

// The climb from folder 3 goes to 2 and back to 3 without meeting the root, so it has to stop by
// itself. The file's own folder must still be listed once with the file selected; which folders
// get expanded on the way is not checked.
TEST_F(FileListTest, AFolderLoopInADamagedCatalogStillEnds)
{
    // Folder 2's entry says it lies in folder 3, and folder 3's in folder 2.
    exec(QStringLiteral("UPDATE Elements SET IDPATH = 3 WHERE ID = 10"));
    addFile(20, 3, QStringLiteral("x.txt"), 1);
    Lists::BrowseCatalog(browser, 20, false);
    EXPECT_EQ(browser.tree.filter(QStringLiteral("list")), QStringList{"list ID3"});
    EXPECT_EQ(browser.list.selectedRows(), QList<int>{browser.list.rowOf(QStringLiteral("ID20P0"))});
}

} // namespace
