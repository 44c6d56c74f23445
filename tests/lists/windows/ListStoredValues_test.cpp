// The running main window's lists on values that another tool may have left in the catalog: a
// disk name of 100,000 characters, sizes and counts beyond any number, dates outside the
// calendar and texts in date fields. Each is listed, drawn, sorted and counted without a program
// error, a long text by its beginning and a value that is no number or date as an empty cell.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "browse/windows/DiskContentsPane.h"
#include "core/Common.h"
#include "core/windows/DateField.h"
#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/ListColumns.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"
#include "options/windows/StatisticsDialog.h"
#include "search/SearchResultModel.h"
#include "search/windows/SearchWindow.h"
#include "state/CommandNumbers.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Runs the assembled program on a catalog altered by SQL and checks what its lists, status bar,
// statistics and search make of the values. A test normally changes the catalog, calls start to
// open the main window, works it with clicks and menu choices, and reads the cells back through
// shown. The test of several names starts first and refills the list for each case instead.
// Program errors do not stop a run: the presenter set in SetUp collects them in reports, and each
// test ends by expecting that list to be empty.
class ListStoredValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every program error is recorded instead of shown.
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
    }
    // The presenter captures this fixture. It has to go before the members do, since reports is
    // destroyed ahead of program and an error raised while the program closes would otherwise be
    // written to a dead list.
    void TearDown() override { ErrorHandling::setReportPresenter({}); }

    // Separate from SetUp so that a test can change the catalog first and the window's first fill
    // already reads the changed values.
    void start()
    {
        w = program.startShown();
        ASSERT_NE(w, nullptr);
    }
    // The texts the cells of a column show, after the view was drawn.
    static QStringList shown(QAbstractItemView* view, int column, int role = Qt::DisplayRole)
    {
        // Grabbing paints the view at once, so the drawing code really meets the stored values.
        // The texts returned below come from the model, not from the picture.
        view->grab();
        QStringList out;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            out << view->model()->index(r, column).data(role).toString();
        // One text per row in row order, so a row number from rowOf also serves as an index into
        // this list.
        return out;
    }
    // A click on the header of a column, which sorts the list by it.
    static void sortBy(QTreeView* view, int column)
    {
        QHeaderView* header = view->header();
        // The section's position is taken in viewport coordinates, which allow for a header that
        // is scrolled sideways; the point lies just inside the section's left edge at half height.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        // Lets work that the click has queued finish before a test reads the cells.
        QApplication::processEvents();
    }
    // Needs the window, so it may be called only after start.
    Lists::MainLists& lists() const { return *w->lists(); }

    AssembledProgram program;
    MainWindow* w = nullptr;
    QStringList reports;
};

TEST_F(ListStoredValues, ALongDiskNameShowsItsBeginningInTheListTheTipAndTheFolderTree)
{
    program.changeCatalog(QStringLiteral("PRAGMA ignore_check_constraints = ON; "
                                         "UPDATE CDs SET FolderName = printf('%.*c', 100000, 'n') WHERE IDCD = %1")
                              .arg(AssembledProgram::StickDisk));
    start();
    const QString beginning(Common::ShownTextLength, u'n');
    UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
    Lists::DiskListModel& disks = lists().diskModel();
    const QModelIndex cell = disks.index(disks.rowOf(QStringLiteral("ID1")), int(Lists::DiskColumn::Disk));
    // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of thousands of
    // characters.
    EXPECT_TRUE(cell.data().toString() == beginning);
    EXPECT_TRUE(cell.data(Qt::ToolTipRole).toString() == beginning);
    QTreeView* tree = w->diskContentsPane()->treeView();
    tree->grab();
    // The single top row is the disk itself and carries its name; the assertion keeps index(0, 0)
    // from being read in an empty tree.
    ASSERT_EQ(tree->model()->rowCount(), 1);
    EXPECT_TRUE(tree->model()->index(0, 0).data().toString() == beginning);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(ListStoredValues, TheDiskListShowsEachNameByItsBeginningWithWholeCharacters)
{
    // The two disks' names as another tool may store them, and the beginning the Disk cells
    // show: at most the cell's characters, a character of four bytes (a surrogate pair) kept
    // whole or not at all.
    const QString n4095(Common::ShownTextLength - 1, u'n');
    const QString smile = QStringLiteral("\U0001F600");
    // In the second case the name is 4095 letters and then pairs of two UTF-16 units each. The
    // first pair would fill units 4096 and 4097, so a cut after 4096 would split it; the whole
    // pair is dropped and 4095 units remain. The 4095 in the SQL therefore has to stay equal to
    // ShownTextLength - 1.
    const struct {
        const char* what;
        // Where a character outside ASCII is to be repeated, printf repeats a plain letter and
        // replace then swaps each one for the wanted character.
        QString stickName, folderName; // SQL expressions
        QString stickShown, folderShown;
    } cases[] = {
        {"two-byte characters beyond the cell", QStringLiteral("printf('%.*c', 100000, 'x') || 'tail'"),
         QStringLiteral("replace(printf('%.*c', 100000, 'e'), 'e', char(233))"), QString(Common::ShownTextLength, u'x'),
         QString(Common::ShownTextLength, QChar(0xE9))},
        {"a pair across the cut, three-byte characters beyond the cell",
         QStringLiteral("printf('%.*c', 4095, 'n') || replace(printf('%.*c', 100, 's'), 's', char(128512))"),
         QStringLiteral("'n' || replace(printf('%.*c', 100000, 's'), 's', char(8364))"), n4095,
         QStringLiteral("n") + QString(Common::ShownTextLength - 1, QChar(0x20AC))},
        {"Null and the empty text", QStringLiteral("NULL"), QStringLiteral("''"), QString(), QString()},
        {"short names", QStringLiteral("'Stick'"), QStringLiteral("'Folder ' || char(128512)"), QStringLiteral("Stick"),
         QStringLiteral("Folder ") + smile},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The arguments go in one after another, so an expression inserted early must not contain
        // a percent sign followed by a digit, or a later arg would fill it; the %.*c in the names
        // passes unharmed.
        program.changeCatalog(QStringLiteral("PRAGMA ignore_check_constraints = ON; "
                                             "UPDATE CDs SET FolderName = %1 WHERE IDCD = %2; "
                                             "UPDATE CDs SET FolderName = %3 WHERE IDCD = %4")
                                  .arg(c.stickName)
                                  .arg(AssembledProgram::StickDisk)
                                  .arg(c.folderName)
                                  .arg(AssembledProgram::FolderDisk));
        // The list is filled again by a click on a tree's root.
        UserActions::showNode(w, cmd(CommandId::TbLocations), QStringLiteral("ID0"));
        // Ending on the categories means that the next case's move to the locations is again a
        // change of tree.
        UserActions::showNode(w, cmd(CommandId::TbCategories), QStringLiteral("ID0"));
        const QStringList names = shown(lists().diskView(), int(Lists::DiskColumn::Disk));
        // The row is looked up by key in each case, because a changed name can move the disk to
        // another place in the sorted list.
        const auto nameOf = [&](qint32 idcd) { return names.value(lists().diskModel().rowOf(Common::DiskKey(idcd))); };
        EXPECT_TRUE(nameOf(AssembledProgram::StickDisk) == c.stickShown)
            << nameOf(AssembledProgram::StickDisk).size() << " characters";
        EXPECT_TRUE(nameOf(AssembledProgram::FolderDisk) == c.folderShown)
            << nameOf(AssembledProgram::FolderDisk).size() << " characters";
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

// SQLite reads 9e999, which is too large for a double, as infinity. The first UPDATE has no WHERE,
// so both disks get the infinite sizes and the largest signed 64-bit count.
TEST_F(ListStoredValues, NumbersBeyondAnyNumberShowEmptyCellsAndAreCounted)
{
    // Infinity in the sizes of a disk and an entry, and file counts whose sum is beyond the
    // largest whole number.
    program.changeCatalog(QStringLiteral("UPDATE CDs SET TotalSize = 9e999, Capacity = -9e999, ContainsOfFiles = "
                                         "9223372036854775807; "
                                         "UPDATE Elements SET ElementSize = 9e999 WHERE ElementName = 'notes.txt'"));
    start();
    const int stick = lists().diskModel().rowOf(QStringLiteral("ID1"));
    ASSERT_GE(stick, 0);
    EXPECT_EQ(shown(lists().diskView(), int(Lists::DiskColumn::TotalSize)).value(stick), QString());
    // The comparison of cells without a number has to get through without an error; nothing is
    // expected of the resulting order, and a failure would appear in reports.
    sortBy(lists().diskView(), int(Lists::DiskColumn::TotalSize));

    UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
    QTreeView* files = lists().fileView()->details();
    const QStringList names = shown(files, int(Lists::FileColumn::Name));
    const QStringList sizes = shown(files, int(Lists::FileColumn::Size));
    ASSERT_TRUE(names.contains(QStringLiteral("notes.txt"))) << names.join(u'|').toStdString();
    EXPECT_EQ(sizes.value(int(names.indexOf(QStringLiteral("notes.txt")))), QString());
    // One infinite entry makes the sum of the sizes infinite as well, so the panel shows its
    // prefix with no number behind it.
    EXPECT_EQ(w->statusPanelText(2), lngTotalSizePrefix);
    sortBy(files, int(Lists::FileColumn::Size));

    QStringList statistics;
    // The menu choice does not return while the dialog is open. The second function is therefore
    // the place to read the dialog, and it must also close it.
    const QStringList opened = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::ToolsMenu), cmd(CommandId::ToolsStatistics)});
        },
        [&](QWidget* window) {
            if (auto* s = qobject_cast<StatisticsDialog*>(window)) {
                // The totals stand in the last row. If the list were empty, total would be null
                // and statistics would stay empty, which the check for five texts then reports.
                QTreeWidgetItem* total = s->ListView1->topLevelItem(s->ListView1->topLevelItemCount() - 1);
                for (int c = 0; total && c < 5; ++c)
                    statistics << total->text(c);
            }
            // Pressed for a window of any kind, so an unexpected message box is closed too and
            // shows up as an extra name in opened.
            ModalWindows::pressEscape(window);
        });
    EXPECT_EQ(opened, QStringList{QStringLiteral("StatisticsDialog")});
    // Two disks, their files summed beyond the largest whole number (as near as a floating-point
    // number comes), no total size.
    ASSERT_EQ(statistics.size(), 5) << statistics.join(u'|').toStdString();
    EXPECT_EQ(statistics[1], QStringLiteral("2"));
    // As a double, 9223372036854775807 becomes 2^63, and two of them make 2^64, the number shown
    // here. A sum in 64-bit integers could not hold it.
    EXPECT_EQ(statistics[3], QStringLiteral("18,446,744,073,709,551,616"));
    EXPECT_EQ(statistics[4], QString());
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(ListStoredValues, DatesOutsideTheCalendarShowEmptyCellsAndSort)
{
    // Dates are stored as numbers of days, so 1e20 and 1e15 lie far beyond any calendar year, and
    // -9e999 is minus infinity.
    program.changeCatalog(QStringLiteral("UPDATE CDs SET DateScan = 1e20 WHERE IDCD = %1; "
                                         "UPDATE Elements SET LastWriteTime = 1e15 WHERE ElementName = 'notes.txt'; "
                                         "UPDATE Elements SET LastWriteTime = -9e999 WHERE ElementName = 'one.mp3'")
                              .arg(AssembledProgram::StickDisk));
    start();
    const int stick = lists().diskModel().rowOf(QStringLiteral("ID1"));
    EXPECT_EQ(shown(lists().diskView(), int(Lists::DiskColumn::DateScan)).value(stick), QString());
    sortBy(lists().diskView(), int(Lists::DiskColumn::DateScan));

    UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
    QTreeView* files = lists().fileView()->details();
    // Sorting comes before both reads. Names and dates are matched by position, so a sort between
    // the two would pair a name with another entry's date.
    sortBy(files, int(Lists::FileColumn::Date));
    const QStringList names = shown(files, int(Lists::FileColumn::Name));
    const QStringList dates = shown(files, int(Lists::FileColumn::Date));
    ASSERT_TRUE(names.contains(QStringLiteral("notes.txt"))) << names.join(u'|').toStdString();
    EXPECT_EQ(dates.value(int(names.indexOf(QStringLiteral("notes.txt")))), QString());

    // The search finds both entries and shows no date for them.
    QStringList found, foundDates;
    const QStringList opened = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::ToolsMenu), cmd(CommandId::ToolsSearch)});
        },
        [&](QWidget* window) {
            if (auto* search = qobject_cast<SearchWindow*>(window)) {
                // The letter o occurs in both notes.txt and one.mp3, the two entries with
                // impossible dates.
                search->searchText()->setEditText(QStringLiteral("o"));
                QTest::mouseClick(search->bnSearch, Qt::LeftButton);
                sortBy(search->resultView(), int(Lists::SearchColumn::Date));
                // The results are copied while the search window is still open, since Escape ends
                // it right afterwards.
                found = shown(search->resultView(), int(Lists::SearchColumn::Name));
                foundDates = shown(search->resultView(), int(Lists::SearchColumn::Date));
            }
            ModalWindows::pressEscape(window);
        });
    EXPECT_EQ(opened, QStringList{QStringLiteral("SearchWindow")});
    for (const QString& name : {QStringLiteral("notes.txt"), QStringLiteral("one.mp3")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(found.contains(name)) << found.join(u'|').toStdString();
        // The name was asserted to be among the results, so the empty text is that row's own date
        // and not the default that value returns for a position outside the list.
        EXPECT_EQ(foundDates.value(int(found.indexOf(name))), QString());
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(ListStoredValues, TextInADateShowsNoDateAndLiesInNoRangeWhileTheCalendarsFirstDayShows)
{
    // Texts that another tool wrote into date fields, and the first day of the calendar (at
    // midnight for the folder disk, at six in the morning for the stick's Music folder).
    program.changeCatalog(QStringLiteral("UPDATE CDs SET DateScan = 'abc' WHERE IDCD = %1; "
                                         "UPDATE CDs SET DateScan = -657434.0 WHERE IDCD = %2; "
                                         "UPDATE Elements SET LastWriteTime = 'abc' WHERE ElementName = 'notes.txt'; "
                                         "UPDATE Elements SET LastWriteTime = '' WHERE ElementName = 'one.mp3'; "
                                         "UPDATE Elements SET LastWriteTime = 'NaN' WHERE ElementName = 'two.mp3'; "
                                         "UPDATE Elements SET LastWriteTime = -657434.25 WHERE ElementName = 'Music'")
                              .arg(AssembledProgram::StickDisk)
                              .arg(AssembledProgram::FolderDisk));
    start();
    // Day -657434 is 1 January of the year 100, the earliest date this day count can express.
    const QString firstMidnight = Common::TimeCorrectView(QDate(100, 1, 1), QTime(0, 0));
    // Before day zero the fraction still counts forward from midnight: -657434.25 is day -657434
    // plus a quarter of a day, six in the morning. Plain subtraction would give six in the evening
    // of the day before.
    const QString firstMorning = Common::TimeCorrectView(QDate(100, 1, 1), QTime(6, 0));
    // Guards the expectations below: if this text came out empty, finding it in the Music row
    // would prove nothing.
    ASSERT_TRUE(firstMorning.contains(QStringLiteral("100"))) << firstMorning.toStdString();

    const QStringList scanned = shown(lists().diskView(), int(Lists::DiskColumn::DateScan));
    EXPECT_EQ(scanned.value(lists().diskModel().rowOf(Common::DiskKey(AssembledProgram::StickDisk))), QString());
    // The lowest valid day must not be taken for a missing date, although its neighbour with a
    // text shows an empty cell.
    EXPECT_EQ(scanned.value(lists().diskModel().rowOf(Common::DiskKey(AssembledProgram::FolderDisk))), firstMidnight);

    UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
    QTreeView* files = lists().fileView()->details();
    const QStringList names = shown(files, int(Lists::FileColumn::Name));
    const QStringList dates = shown(files, int(Lists::FileColumn::Date));
    ASSERT_TRUE(names.contains(QStringLiteral("notes.txt"))) << names.join(u'|').toStdString();
    EXPECT_EQ(dates.value(int(names.indexOf(QStringLiteral("notes.txt")))), QString());
    EXPECT_EQ(dates.value(int(names.indexOf(QStringLiteral("Music")))), firstMorning);

    // Searching "m": without a date range every entry is found, with the dates it holds; from
    // today on only those of today, none whose date is a text.
    for (const bool fromToday : {false, true}) {
        SCOPED_TRACE(fromToday ? "modified from today" : "any date");
        QStringList found, foundDates;
        const QStringList opened = ModalWindows::whileRunning(
            [&] {
                UserActions::chooseFromMenus(w, {cmd(CommandId::ToolsMenu), cmd(CommandId::ToolsSearch)});
            },
            [&](QWidget* window) {
                if (auto* search = qobject_cast<SearchWindow*>(window)) {
                    search->searchText()->setEditText(QStringLiteral("m"));
                    // Set in both passes, so the second search does not depend on how the first
                    // left the box.
                    search->chDateMin->setChecked(fromToday);
                    // The date is filled in even when the box is off. The first pass still finds
                    // Music from the year 100, so it is the box that decides whether the limit
                    // applies.
                    search->fdDateMin->setDate(QDate::currentDate());
                    QTest::mouseClick(search->bnSearch, Qt::LeftButton);
                    found = shown(search->resultView(), int(Lists::SearchColumn::Name));
                    foundDates = shown(search->resultView(), int(Lists::SearchColumn::Date));
                }
                ModalWindows::pressEscape(window);
            });
        EXPECT_EQ(opened, QStringList{QStringLiteral("SearchWindow")});
        // Expected in both passes: it shows that the limit still lets entries of today through and
        // does not simply empty the results.
        EXPECT_TRUE(found.contains(QStringLiteral("main.cpp"))) << found.join(u'|').toStdString();
        const struct {
            const char* name;
            QString date;
        } dated[] = {{"one.mp3", QString()}, {"two.mp3", QString()}, {"Music", firstMorning}};
        for (const auto& d : dated) {
            SCOPED_TRACE(d.name);
            const QString name = QString::fromLatin1(d.name);
            // SQLite orders a text after every number, so a bare comparison with the lower limit
            // would let 'NaN' and even the empty text pass as later than today. Music is left out
            // for the ordinary reason that its date is too early.
            if (fromToday) {
                EXPECT_FALSE(found.contains(name)) << found.join(u'|').toStdString();
                // An entry that must not be found has no row, so there is no date to compare.
                continue;
            }
            ASSERT_TRUE(found.contains(name)) << found.join(u'|').toStdString();
            EXPECT_EQ(foundDates.value(int(found.indexOf(name))), d.date);
        }
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

} // namespace
