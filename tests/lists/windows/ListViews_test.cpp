// The list views offscreen: the disk list's and file list's headers (sorting by a click, the
// saved layout, hidden columns, the column menu, the sort column's tint), the file list's
// view modes and in-place editing, the scan dialog's list of similar disks, and the main
// window's lists.

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "lists/ColumnLayout.h"
#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/ListPanes.h"
#include "lists/ListRoles.h"
#include "lists/Lists.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/ListHeader.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/HeaderMenus.h"
#include "mainwindow/windows/MainWindow.h"
#include "state/CommandNumbers.h"
#include "state/MainFormDisks.h"
#include "support/StubMainForm.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Lists;

// Stands in for the main form's frame and keeps the last checked and enabled state reported for
// each command number. QMap::value gives false for a number never reported, so a test expecting
// false needs either an earlier true for the same command or a default of true to prove that a
// call was made.
class Frame : public StubMainFormFrame {
public:
    QMap<qint32, bool> checked;
    QMap<qint32, bool> enabled;
    void setCommandChecked(qint32 id, bool on) override { checked[id] = on; }
    void setCommandEnabled(qint32 id, bool on) override { enabled[id] = on; }
};

// The main window as the list procedures see it, holding the lists of a plain window named
// MainWindow.
class Window : public MainFormDisks, public ListPanes {
public:
    QWidget form;
    MainLists* lists;
    Window()
    {
        // The window is named before MainLists is built on it, so the name can already be read
        // while the lists are being constructed.
        form.setObjectName(QStringLiteral("MainWindow"));
        lists = new MainLists(&form);
    }
    // The overrides with a body forward to lists, so a call arriving through MainFormDisks or
    // ListPanes acts on the same models and views that the tests inspect. The empty ones take the
    // call and change nothing.
    QString selectedDiskKey() const override { return lists->selectedDiskKey(); }
    QString rememberedKey() const override { return {}; }
    void clearDiskSelection() override { lists->clearDiskSelection(); }
    void MenuNoBorrow() override { }
    void removeDiskRow(const QString& key) override { lists->removeDiskRow(key); }
    void clearDiskContents() override { }
    void UpdateCounters() override { }
    DiskListModel* diskList() override { return &lists->diskModel(); }
    FileListWindow* contentsPane() override { return &lists->contentsWindow(); }
};

// The id goes into both key and number, so disk(2, "a") is found again as "ID2". The scan date is
// the same for every row, which leaves name, size and id to tell rows apart.
DiskRow disk(int id, const QString& name, double size = 0)
{
    DiskRow d;
    d.key = QStringLiteral("ID%1").arg(id);
    d.name = name;
    d.totalSize = size;
    d.number = id;
    d.dateScan = QDateTime(QDate(2009, 6, 15), QTime(15, 45));
    return d;
}

// Size and write time are equal for all rows; two files differ by id and name alone.
FileRow file(int id, const QString& name)
{
    FileRow r;
    r.id = id;
    r.name = name;
    r.size = 100;
    r.lastWrite = QDateTime(QDate(2010, 1, 2), QTime(9, 5));
    return r;
}

class ListViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Settings go to a file in a new temporary directory, so no layout saved by another test
        // or by the user's own program shows up here.
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ErrorHandling::resetState();
        MainFormFrame::install(&frame);
        MainFormDisks::install(&window);
        ListPanes::install(&window);
        window.form.resize(800, 400);
    }
    void TearDown() override
    {
        // Uninstalled in the reverse order of SetUp, while frame and window still exist; otherwise
        // the installed pointers would outlive the fixture's members.
        ListPanes::uninstall(&window);
        MainFormDisks::uninstall(&window);
        MainFormFrame::uninstall(&frame);
        // The temporary directory goes away with the fixture, so its path must not stay set for
        // the next test.
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    QHeaderView* diskHeader() const { return window.lists->diskView()->header(); }
    // The expected width in pixels for a width in twips, rounded to the nearest pixel at the
    // header's own resolution. A twip is 1/1440 inch: 1440 twips are 96 pixels at 96 dpi, and 2880
    // are 192.
    int px(double twips) const { return int(std::lround(pixelsFromTwips(twips, diskHeader()->logicalDpiX()))); }

    // Members are destroyed from the last to the first: the window with its lists goes before the
    // frame, and the directory goes last.
    QTemporaryDir dir;
    Frame frame;
    Window window;
};

TEST_F(ListViewsTest, AHeaderClickSortsTheDiskListAndChecksItsCommand)
{
    DiskListView* view = window.lists->diskView();
    view->resize(600, 300);
    view->show();
    // Attached before the rows are added, so the tester also watches the insertion and the later
    // sorts; Fatal ends the run at the first breach of the model's rules.
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.lists->diskModel().appendRows({disk(1, "b", 5000), disk(2, "a", 1), disk(3, "c", 90000)});
    QHeaderView* h = diskHeader();
    const auto click = [&](int column) {
        // The click lands in the middle of the section, away from the edges, where a press would
        // grab the divider and resize instead of sorting.
        const int x = h->sectionViewportPosition(column) + h->sectionSize(column) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    };
    // The first click sorts ascending: of the sizes 5000, 1 and 90000 the 1 comes first, which is
    // ID2, and the header reports sort picture 2.
    click(int(DiskColumn::TotalSize));
    EXPECT_EQ(window.lists->diskModel().keyOf(0), QStringLiteral("ID2"));
    EXPECT_TRUE(frame.checked.value(cmd(CommandId::DiskSortDataSize)));
    EXPECT_EQ(view->model()->headerData(int(DiskColumn::TotalSize), Qt::Horizontal, ListRoles::SortPictureRole), 2);
    // A second click on the same column turns the order round: 90000, ID3, comes first and the
    // picture becomes 1.
    click(int(DiskColumn::TotalSize));
    EXPECT_EQ(window.lists->diskModel().keyOf(0), QStringLiteral("ID3"));
    EXPECT_EQ(view->model()->headerData(int(DiskColumn::TotalSize), Qt::Horizontal, ListRoles::SortPictureRole), 1);
    EXPECT_FALSE(view->model()
                     ->headerData(int(DiskColumn::TotalSize), Qt::Horizontal, Qt::DecorationRole)
                     .value<QIcon>()
                     .isNull());
}

TEST_F(ListViewsTest, TheSavedLayoutComesBackOnTheScreenAndIsSavedFromIt)
{
    // Settings sections count columns from 1, the enum from 0: section 11 is Label and section 5
    // is Comment. Label is stored as hidden but with a width, which is needed again when the
    // column is shown.
    SettingsStore::write(QStringLiteral("ColumnHeaders12\\11"), QStringLiteral("Visible"), QStringLiteral("0"));
    SettingsStore::write(QStringLiteral("ColumnHeaders12\\11"), QStringLiteral("Width"), QStringLiteral("2880"));
    SettingsStore::write(QStringLiteral("ColumnHeaders12\\5"), QStringLiteral("Width"), QStringLiteral("1440"));
    window.lists->IniList();
    QHeaderView* h = diskHeader();
    EXPECT_TRUE(h->isSectionHidden(int(DiskColumn::Label)));
    EXPECT_EQ(h->sectionSize(int(DiskColumn::Comment)), px(1440));
    // With no position saved, the built-in order applies: Number is logical column 7 but stands
    // second, and Borrow is the last of the 20 columns.
    EXPECT_EQ(h->visualIndex(int(DiskColumn::Number)), 1);
    EXPECT_EQ(h->visualIndex(int(DiskColumn::Borrow)), 19);
    // The file list starts with its narrow track column.
    QHeaderView* fh = window.lists->fileView()->details()->header();
    EXPECT_EQ(fh->logicalIndex(0), int(FileColumn::Track));
    EXPECT_EQ(fh->sectionSize(int(FileColumn::Track)), int(std::lround(pixelsFromTwips(450, fh->logicalDpiX()))));

    // The user drags a divider and a header; showing the hidden column gives back its width.
    h->resizeSection(int(DiskColumn::Comment), px(2160));
    // moveSection takes places on the screen, not column numbers, hence the visualIndex call.
    // DateScan goes to the front and pushes the former first column, Disk, to the second place.
    h->moveSection(h->visualIndex(int(DiskColumn::DateScan)), 0);
    ListHeader* columns = window.lists->diskView()->columns();
    columns->showColumn(int(DiskColumn::Label));
    EXPECT_FALSE(h->isSectionHidden(int(DiskColumn::Label)));
    EXPECT_EQ(h->sectionSize(int(DiskColumn::Label)), px(2880));
    columns->hideColumn(int(DiskColumn::Files));
    window.lists->diskModel().setSortState(4, 1);
    window.lists->SaveColumnSize();

    const auto read = [](int column, const char* key) {
        // The helper takes the enum's number and adds the 1 by which the settings sections are
        // shifted.
        return SettingsStore::read(QStringLiteral("ColumnHeaders12\\%1").arg(column + 1), QString::fromLatin1(key));
    };
    // The width went from twips to whole pixels and back, so it may be off by a fraction of a
    // pixel; at 96 dpi one pixel is 15 twips.
    EXPECT_NEAR(read(int(DiskColumn::Comment), "Width").toDouble(), 2160, 15);
    // Positions are saved counting from 1, so the front place, visual index 0, is written as "1".
    EXPECT_EQ(read(int(DiskColumn::DateScan), "Position"), QStringLiteral("1"));
    EXPECT_EQ(read(int(DiskColumn::Disk), "Position"), QStringLiteral("2"));
    EXPECT_EQ(read(int(DiskColumn::Label), "Visible"), QStringLiteral("1"));
    EXPECT_EQ(read(int(DiskColumn::Files), "Visible"), QStringLiteral("0"));
    // Qt reports a size of 0 for a hidden section, so the width saved here has to come from what
    // was remembered before hiding.
    EXPECT_EQ(read(int(DiskColumn::Files), "Width"), QStringLiteral("800"));
    // Unlike the section numbers, SortKey is written as it was set, counting from 0: the 4 passed
    // to setSortState stays "4".
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders12\\Other"), QStringLiteral("SortKey")), "4");
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders12\\Other"), QStringLiteral("SortOrder")), "1");
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders11new\\7"), QStringLiteral("Position")), "1");

    // A list of another window keeps its own layout and saves nothing.
    QWidget other;
    other.setObjectName(QStringLiteral("DiskBrowserWindow"));
    FileListModel model;
    FileListView browser(&model, FileListView::Kind::Browser, &other);
    // Written after SaveColumnSize, so that save cannot overwrite it. If the browser used the main
    // file list's layout, this entry would hide its first column.
    SettingsStore::write(QStringLiteral("ColumnHeaders11new\\1"), QStringLiteral("Visible"), QStringLiteral("0"));
    GetColumnSize(&other);
    EXPECT_FALSE(browser.details()->header()->isSectionHidden(0));
}

TEST_F(ListViewsTest, TheColumnMenuHidesAndShowsColumns)
{
    ListHeader* columns = window.lists->diskView()->columns();
    // Built without a parent, so the unique_ptr owns the menu and its actions.
    std::unique_ptr<QMenu> menu(columns->columnMenu(nullptr));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 22); // 20 columns, a separator, Customize columns
    EXPECT_EQ(actions[0]->iconText(), QStringLiteral("Name"));
    EXPECT_EQ(actions[1]->iconText(), QStringLiteral("Disk ID"));
    EXPECT_EQ(actions[19]->iconText(), QStringLiteral("Loan"));
    // Commands are numbered by column, not by place: "Disk ID" is column 8, the 16th place
    // holds "Serial number", column 14.
    EXPECT_EQ(actions[1]->property("commandId").toInt(), HeaderMenus::DiskColumnCommand(int(DiskColumn::Number) + 1));
    EXPECT_EQ(actions[15]->property("commandId").toInt(), HeaderMenus::DiskColumnCommand(int(DiskColumn::SN) + 1));
    EXPECT_TRUE(actions[1]->isChecked());
    // The same action works as a toggle: the first trigger hides Number, the second shows it again
    // at 800 twips, its width when nothing was saved.
    actions[1]->trigger();
    EXPECT_TRUE(diskHeader()->isSectionHidden(int(DiskColumn::Number)));
    EXPECT_TRUE(columns->isColumnHidden(int(DiskColumn::Number)));
    actions[1]->trigger();
    EXPECT_FALSE(diskHeader()->isSectionHidden(int(DiskColumn::Number)));
    EXPECT_EQ(diskHeader()->sectionSize(int(DiskColumn::Number)), px(800));
    int customize = 0;
    QObject::connect(columns, &ListHeader::customizeRequested, [&] { ++customize; });
    EXPECT_EQ(actions[21]->iconText(), QStringLiteral("Customize columns"));
    EXPECT_EQ(actions[21]->property("commandId").toInt(), cmd(CommandId::DiskHeaderCustomize));
    actions[21]->trigger();
    EXPECT_EQ(customize, 1);

    // The disk browser's list has no column menu.
    QWidget other;
    FileListModel model;
    FileListView browser(&model, FileListView::Kind::Browser, &other);
    EXPECT_EQ(browser.details()->header()->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_EQ(window.lists->fileView()->details()->header()->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(ListViewsTest, TheSortColumnsCellsArePaintedOnATint)
{
    DiskListView* view = window.lists->diskView();
    QPalette palette = view->palette();
    // A fixed white base makes the expected colours independent of the platform's palette.
    palette.setColor(QPalette::Base, Qt::white);
    view->setPalette(palette);
    view->resize(900, 200);
    window.lists->diskModel().appendRows({disk(1, "a"), disk(2, "b")});
    view->show();
    const auto background = [&](int column) {
        const QRect cell = view->visualRect(view->model()->index(1, column));
        // grab() paints the viewport afresh, so the new sort state shows without running the event
        // loop. The pixel is taken near the cell's right edge, at mid height.
        const QImage image = view->viewport()->grab().toImage();
        return QColor(image.pixel(cell.right() - 2, cell.center().y()));
    };
    window.lists->diskModel().setSortState(int(DiskColumn::Comment), 0);
    view->viewport()->update();
    EXPECT_EQ(background(int(DiskColumn::Comment)), QColor(247, 247, 247));
    EXPECT_EQ(background(int(DiskColumn::Category)), QColor(Qt::white));
    // Moving the sort state to Category has to move the tint along with it; a moment ago the same
    // cell was plain white.
    window.lists->diskModel().setSortState(int(DiskColumn::Category), 0);
    view->viewport()->update();
    EXPECT_EQ(background(int(DiskColumn::Category)), QColor(247, 247, 247));
}

TEST_F(ListViewsTest, TheFileListSwitchesItsViewAndEditsOnlyOnRequest)
{
    FileListView* view = window.lists->fileView();
    view->resize(600, 300);
    view->show();
    window.lists->fileModel().setRows({file(1, "a.txt"), file(2, "b.txt")}, true);
    EXPECT_EQ(view->currentView(), view->details());
    // The view numbers used here: 0 is large icons, 2 a list running top to bottom, 3 the details.
    // Views 0 and 2 share the one icons() widget, which is set up anew, while details() is a
    // separate widget.
    SwitchView(0);
    EXPECT_EQ(view->currentWidget(), view->icons());
    EXPECT_EQ(view->icons()->viewMode(), QListView::IconMode);
    EXPECT_TRUE(frame.checked.value(cmd(CommandId::ViewLargeIcons)));
    SwitchView(2);
    EXPECT_EQ(view->icons()->flow(), QListView::TopToBottom);
    SwitchView(3);
    EXPECT_EQ(view->currentWidget(), view->details());
    EXPECT_TRUE(frame.checked.value(cmd(CommandId::ViewDetails)));
    // View 0 had checked this command, so false here means that the switch to the details really
    // cleared it.
    EXPECT_FALSE(frame.checked.value(cmd(CommandId::ViewLargeIcons)));

    // A double click opens no editor; the rename command does.
    QTreeView* details = view->details();
    const QRect first = details->visualRect(window.lists->fileModel().index(0, 0));
    QTest::mouseDClick(details->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(details->findChild<QLineEdit*>(), nullptr);
    window.lists->fileModel().selectRow(0);
    RenameItemInLV(window.lists->contentsWindow());
    // Lets pending events run before the editor is looked for. findChild searches all levels, so
    // it also finds an editor placed inside the viewport.
    QApplication::processEvents();
    EXPECT_NE(details->findChild<QLineEdit*>(), nullptr);
}

TEST_F(ListViewsTest, TheToolbarsPropertiesFollowTheFocusedFileListsSelection)
{
    FileListView* view = window.lists->fileView();
    window.form.show();
    // Changing the parent hides a widget, so show() has to follow.
    view->setParent(&window.form);
    view->show();
    window.lists->fileModel().setRows({file(1, "a.txt"), file(2, "b.txt")}, true);
    // Keyboard focus takes effect only in the active window, so the form is activated before the
    // details view asks for it.
    QApplication::setActiveWindow(&window.form);
    view->details()->setFocus();
    QApplication::processEvents();
    window.lists->fileModel().selectRow(1);
    EXPECT_TRUE(frame.enabled.value(cmd(CommandId::TbProperties)));
    window.lists->fileModel().clearSelection();
    // The default of true makes the check fail if the command was never reported at all; an
    // explicit disable is required.
    EXPECT_FALSE(frame.enabled.value(cmd(CommandId::TbProperties), true));
}

TEST_F(ListViewsTest, TheSimilarDiskListKeepsItsFixedColumns)
{
    // Whatever the user did to the main disk list.
    SettingsStore::write(QStringLiteral("ColumnHeaders12\\2"), QStringLiteral("Position"), QStringLiteral("1"));
    // Together with the line above, this swaps the first two columns of the main list; the next
    // line hides the third. IniList() then loads all of it, before the similar list is created.
    SettingsStore::write(QStringLiteral("ColumnHeaders12\\1"), QStringLiteral("Position"), QStringLiteral("2"));
    SettingsStore::write(QStringLiteral("ColumnHeaders12\\3"), QStringLiteral("Visible"), QStringLiteral("0"));
    window.lists->IniList();
    // The second round builds a new list after the first was used and destroyed, showing that the
    // fixed layout does not depend on being the first.
    for (int load = 0; load < 2; ++load) {
        SimilarDiskListView similar;
        QHeaderView* h = similar.header();
        QStringList order;
        for (int v = 0; v < h->count(); ++v)
            order << similar.model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        EXPECT_EQ(order.mid(0, 4), (QStringList{"Name", "Disk ID", "Disk #", "Category"}));
        EXPECT_EQ(order.last(), QStringLiteral("Loan"));
        EXPECT_FALSE(h->isSectionHidden(int(DiskColumn::Files)));
        EXPECT_EQ(h->sectionSize(int(DiskColumn::Files)), int(std::lround(pixelsFromTwips(800, h->logicalDpiX()))));
        EXPECT_EQ(h->sectionSize(int(DiskColumn::Capacity)), h->defaultSectionSize());
        similar.diskModel().appendRows({disk(2, "b"), disk(1, "a")});
        similar.show();
        // A click on the first column must not sort: the rows were added as b, a, and sorting by
        // name would bring ID1 to the top instead of ID2.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(5, h->height() / 2));
        EXPECT_EQ(similar.diskModel().keyOf(0), QStringLiteral("ID2"));
        similar.diskModel().select(QStringLiteral("ID1"));
        EXPECT_EQ(similar.similarDiskCount(), 2);
        similar.clearSimilarDiskSelection();
        EXPECT_TRUE(similar.diskModel().selectedKey().isEmpty());
    }
}

TEST_F(ListViewsTest, TheSearchWindowsResultListKeepsItsLayout)
{
    QWidget search;
    search.setObjectName(QStringLiteral("SearchWindow"));
    QStandardItemModel results(0, SearchListColumnCount);
    QTreeView view(&search);
    view.setModel(&results);
    ListSort::State state{int(SearchColumn::Name), 0};
    // The header asks for the sort state through the lambda, which captures state by reference;
    // assigning to state later is enough for the next save to see the new column and order.
    ListHeader columns(&view, view.header(), SearchListColumns(), &search, [&] { return state; });
    SettingsStore::write(QStringLiteral("ColumnHeaders81\\3"), QStringLiteral("Visible"), QStringLiteral("0"));
    GetColumnSize(&search);
    EXPECT_TRUE(view.header()->isSectionHidden(int(SearchColumn::Path)));
    // Only the visibility of section 3 was stored, so the other columns keep their built-in
    // places.
    EXPECT_EQ(view.header()->visualIndex(int(SearchColumn::ItemDescription)), 7);
    state = {int(SearchColumn::Date), 1};
    SaveColumnSize(&search);
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders81\\Other"), QStringLiteral("SortKey")), "5");
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders81\\Other"), QStringLiteral("SortOrder")), "1");
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders81\\3"), QStringLiteral("Visible")), "0");
}

TEST(MainWindowLists, TheMainWindowCarriesItsListsAndSavesTheirLayoutWhenItCloses)
{
    QTemporaryDir dir;
    // This test runs without the fixture, because it needs the real MainWindow, and so sets and
    // resets the settings path itself.
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
    {
        // Created on the heap because WA_DeleteOnClose makes Qt delete the window after close();
        // the pointer must not be used beyond that call.
        auto* window = new MainWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        ASSERT_EQ(MainFormDisks::current(), window);
        ASSERT_NE(window->diskList(), nullptr);
        window->IniList();
        window->setDiskListSort(3, 1);
        // Choosing the column that is already sorted turns the order round: 1 becomes 0.
        window->SwitchSortDisk(3, true);
        EXPECT_EQ(window->diskList()->sortOrder(), 0);
        window->lists()->diskView()->columns()->hideColumn(int(DiskColumn::SN));
        window->show();
        window->close();
    }
    // No save is called in this test: closing the window has to write the layout. SN is column 13
    // in the enum and so section 14 here.
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders12\\14"), QStringLiteral("Visible")), "0");
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders12\\Other"), QStringLiteral("SortKey")), "3");
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders11new\\Other"), QStringLiteral("SortKey")), "6");
    SettingsStore::setFilePath(QString());
}

} // namespace
