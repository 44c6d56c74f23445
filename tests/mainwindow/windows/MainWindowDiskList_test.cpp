// The disk list of the assembled program as the user meets it: its rows in the order its
// header shows, after an opening, an add, a rename in a row's properties and a change of a
// disk's category, location or loan; a disk without a category listed under the root that
// counts it; and a right click that gives the earlier selection back unless its own menu added a
// disk.

#include "base/InterfaceTexts.h"
#include "browse/DiskContents.h"
#include "browse/windows/DiskContentsPane.h"
#include "lists/DiskListModel.h"
#include "lists/ListRoles.h"
#include "lists/Lists.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "platform/Database.h"
#include "properties/windows/PropertiesDialog.h"
#include "scan/windows/ManualEntryDialog.h"
#include "state/CatalogState.h"
#include "support/QStringPrinting.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"
#include "trees/windows/ContactChooserDialog.h"
#include "trees/windows/NodePropertiesDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

class DiskListOfTheMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.start());
        w = program.mainWindow();
        w->resize(1000, 700);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    Lists::DiskListModel& list() const { return w->lists()->diskModel(); }
    QString selected() const { return list().selectedKey(); }
    qint32 shownDisk() const { return w->diskContentsPane()->contents().shownDisk(); }

    // The names of the disk rows, top to bottom.
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < list().rowCount(); ++r)
            out << list().row(r).name;
        return out;
    }

    // The centre of the disk's row in the list.
    QPoint rowCentre(qint32 IDCD) const
    {
        Lists::DiskListView* view = w->lists()->diskView();
        const QModelIndex row = list().index(list().rowOf(QStringLiteral("ID%1").arg(IDCD)), 0);
        view->scrollTo(row);
        return view->visualRect(row).center();
    }
    void rightClick(qint32 IDCD) const
    {
        QTest::mouseClick(w->lists()->diskView()->viewport(), Qt::RightButton, {}, rowCentre(IDCD));
    }

    // Adds a disk by hand through opener (a command that opens the manual-add dialog), named
    // with the keys; returns the new disk's ID.
    qint32 addManually(const std::function<void()>& opener, const QString& name)
    {
        const qint32 before = CatalogDatabase.lookup(QStringLiteral("SELECT Max(IDCD) FROM CDs")).toInt();
        const QStringList shown = ModalWindows::whileRunning(opener, [&](QWidget* window) {
            auto* dialog = qobject_cast<ManualEntryDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            UserActions::addDiskNamed(dialog, name);
        });
        EXPECT_EQ(shown, QStringList{QStringLiteral("ManualEntryDialog")});
        const qint32 added = CatalogDatabase.lookup(QStringLiteral("SELECT Max(IDCD) FROM CDs")).toInt();
        EXPECT_GT(added, before);
        return added;
    }

    // Clicks the row of key (a disk's "ID1" or a group row's), scrolled into view first.
    void clickRow(const QString& key) const
    {
        Lists::DiskListView* view = w->lists()->diskView();
        const QModelIndex row = list().index(list().rowOf(key), 0);
        ASSERT_TRUE(row.isValid()) << key.toStdString();
        view->scrollTo(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
        QApplication::processEvents();
    }
    // Whether the row of key lies whole inside the part of the list on show.
    bool inSight(const QString& key) const
    {
        Lists::DiskListView* view = w->lists()->diskView();
        return view->viewport()->rect().contains(view->visualRect(list().index(list().rowOf(key), 0)));
    }

    void clickToolbar(qint32 id) const
    {
        QTest::mouseClick(w->ToolBar3->widgetForAction(w->commandAction(id)), Qt::LeftButton);
        QApplication::processEvents();
    }

    static bool stored(qint32 IDCD)
    {
        return CatalogDatabase.lookup(QStringLiteral("SELECT Count(*) FROM CDs WHERE IDCD = ?"), {IDCD}).toInt() == 1;
    }

    AssembledProgram program;
    MainWindow* w = nullptr;
};

TEST_F(DiskListOfTheMainWindow, ARightClickGivesTheSelectionBackUnlessItsOwnMenuAddedADisk)
{
    const qint32 stick = AssembledProgram::StickDisk, folder = AssembledProgram::FolderDisk;
    // Disks > Add a disk manually: the new disk is selected and shown.
    const qint32 spare = addManually(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskAddManually)});
        },
        QStringLiteral("Spare"));
    EXPECT_EQ(selected(), QStringLiteral("ID%1").arg(spare));

    // The user looks at the stick, then right-clicks the folder and closes its menu: the stick
    // is selected again, as the contents pane shows it.
    UserActions::clickDiskRow(w, stick);
    ASSERT_EQ(shownDisk(), stick);
    UserActions::lookAtPopup([&] { rightClick(folder); }, [](QMenu*) {});
    EXPECT_EQ(selected(), QStringLiteral("ID%1").arg(stick));
    EXPECT_EQ(shownDisk(), stick);

    // The toolbar's Delete deletes the disk the user sees.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->lists()->diskView()->setFocus();
    program.prompts.answerNext(Prompts::Answer::Yes);
    clickToolbar(cmd(CommandId::TbDelete));
    EXPECT_FALSE(stored(stick));
    EXPECT_TRUE(stored(folder));

    // A disk added from the disk list's own menu keeps the selection that its add made.
    UserActions::clickDiskRow(w, spare);
    const qint32 second = addManually(
        [&] { UserActions::choosePopupItems([&] { rightClick(folder); }, {cmd(CommandId::DiskListAddManually)}); },
        QStringLiteral("Second spare"));
    EXPECT_EQ(selected(), QStringLiteral("ID%1").arg(second));
    EXPECT_EQ(shownDisk(), second);
}

TEST_F(DiskListOfTheMainWindow, TheRowsAreInTheOrderTheHeaderShows)
{
    // Another catalog whose disks' numbers are not in the order of their names.
    const QString other = program.home.filePath(QStringLiteral("Catalogs/renamed.tnwc"));
    ASSERT_TRUE(QFile::copy(program.catalogPath(), other));
    {
        Database db = Database::open(other, OpenMode::ReadWrite);
        db.execute(QStringLiteral("UPDATE CDs SET FolderName = 'Travel' WHERE IDCD = ?"),
                   {AssembledProgram::StickDisk});
    }
    // The header shows the names ascending.
    const auto headerShowsNamesAscending = [this] {
        return list().headerData(0, Qt::Horizontal, ListRoles::SortPictureRole).toInt() == 2;
    };
    ASSERT_TRUE(headerShowsNamesAscending());

    // File > Open.
    program.files.chooseNext(other);
    UserActions::chooseFromMenus(w, {cmd(CommandId::FileMenu), cmd(CommandId::FileOpen)});
    QApplication::processEvents();
    ASSERT_EQ(CatalogPath, other);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Projects"), QStringLiteral("Travel")}));
    EXPECT_TRUE(headerShowsNamesAscending());

    // A disk added by hand takes its place in the order at once.
    addManually(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskAddManually)});
        },
        QStringLiteral("Atlas"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Atlas"), QStringLiteral("Projects"), QStringLiteral("Travel")}));
    EXPECT_TRUE(headerShowsNamesAscending());
}

TEST_F(DiskListOfTheMainWindow, ARowRenamedInItsPropertiesTakesItsPlaceInTheOrderTheHeaderShows)
{
    // Another catalog with more disks than the list shows at once.
    const QString other = program.home.filePath(QStringLiteral("Catalogs/many.tnwc"));
    ASSERT_TRUE(QFile::copy(program.catalogPath(), other));
    {
        Database db = Database::open(other, OpenMode::ReadWrite);
        db.execute(QStringLiteral("INSERT INTO CDs (FolderName, DriveType, FileSystem, IDC, IDX, DiskNumber) "
                                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39) "
                                  "SELECT printf('Box %02d', i), DriveType, FileSystem, IDC, IDX, 0 FROM n, CDs "
                                  "WHERE IDCD = ?"),
                   {AssembledProgram::StickDisk});
    }
    program.files.chooseNext(other);
    UserActions::chooseFromMenus(w, {cmd(CommandId::FileMenu), cmd(CommandId::FileOpen)});
    QApplication::processEvents();
    ASSERT_EQ(CatalogPath, other);
    QStringList boxes;
    for (int i = 0; i < 40; ++i)
        boxes << QStringLiteral("Box %1").arg(i, 2, 10, QLatin1Char('0'));
    ASSERT_EQ(names(), boxes + QStringList({QStringLiteral("Holiday music"), QStringLiteral("Projects")}));

    // The first disk, renamed in its properties (Disks > Properties), goes to the end of the
    // list, selected and in sight.
    const QString first = list().row(0).key;
    clickRow(first);
    bool leftOpen = false;
    EXPECT_EQ(UserActions::renameInProperties(w, QStringLiteral("Zulu"), leftOpen),
              QStringList{QStringLiteral("PropertiesDialog")});
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(names(), boxes.mid(1) + QStringList({QStringLiteral("Holiday music"), QStringLiteral("Projects"),
                                                   QStringLiteral("Zulu")}));
    EXPECT_EQ(selected(), first);
    EXPECT_TRUE(inSight(first));

    // In normal mode a location with two shelves lists them as its rows; the first one renamed
    // in its properties goes after the other.
    const auto modeBack = qScopeGuard([subtree = Lists::SubtreeMode] { Lists::SubtreeMode = subtree; });
    UserActions::showNode(w, cmd(CommandId::TbLocations), QStringLiteral("ID2"));
    UserActions::chooseFromMenus(w, {cmd(CommandId::CategoriesMenu), cmd(CommandId::CategoryNormalMode)});
    QApplication::processEvents();
    ASSERT_EQ(names(), (QStringList{lngShelf1, lngShelf2}));
    const QString shelf = list().row(0).key;
    clickRow(shelf);
    const QStringList nodeShown = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskProperties)});
        },
        [](QWidget* window) {
            auto* dialog = qobject_cast<NodePropertiesDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            UserActions::typeOver(dialog->fdName, QStringLiteral("Top shelf"));
            QTest::mouseClick(dialog->bnOK, Qt::LeftButton);
        });
    EXPECT_EQ(nodeShown, QStringList{QStringLiteral("NodePropertiesDialog")});
    EXPECT_EQ(names(), (QStringList{lngShelf2, QStringLiteral("Top shelf")}));
    EXPECT_EQ(selected(), shelf);
}

// While the list is sorted by the column that a change of a disk's category, location or loan
// rewrites, the disk's row goes to its place in that order, selected and in sight, as a renamed
// one does: after OK in its properties, Loan and Returned.
TEST_F(DiskListOfTheMainWindow, ARowWhoseCategoryLocationOrLoanChangedGoesToItsPlaceInTheSortedColumn)
{
    const qint32 stick = AssembledProgram::StickDisk, folder = AssembledProgram::FolderDisk;
    // A third disk filed as the stick, not lent; View > Refresh lists it.
    program.changeCatalog(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, DriveType, FileSystem, IDC, IDX, "
                                         "DiskNumber) SELECT 3, 'Zed', DriveType, FileSystem, IDC, IDX, 0 "
                                         "FROM CDs WHERE IDCD = %1")
                              .arg(stick));
    const qint32 zed = 3;
    UserActions::chooseFromMenus(w, {cmd(CommandId::ViewMenu), cmd(CommandId::ViewRefresh)});
    const QString holiday = QStringLiteral("Holiday music"), projects = QStringLiteral("Projects"),
                  zedName = QStringLiteral("Zed");
    ASSERT_EQ(list().rowCount(), 3);

    // The answers in the properties window: a category or a location chosen in its box, or a
    // new loan to the first contact; then OK.
    const auto choose = [](QComboBox* PropertiesDialog::*box, const QString& text) {
        return [box, text](PropertiesDialog* dialog) { UserActions::chooseInComboBox(dialog->*box, text); };
    };
    const auto lendToFirstContact = [](PropertiesDialog* dialog) {
        EXPECT_EQ(UserActions::lendToFirstContact(dialog), QStringList{QStringLiteral("ContactChooserDialog")});
    };
    const struct {
        const char* what;
        qint32 sortCommand; // of the disk list's Sort menu
        qint32 disk;
        qint32 command;                                // of the Disks menu
        std::function<void(PropertiesDialog*)> answer; // none: the command opens no window
        QStringList before, after;
    } cases[] = {
        {"a category chosen in the properties",
         cmd(CommandId::DiskSortCategory),
         zed,
         cmd(CommandId::DiskProperties),
         choose(&PropertiesDialog::icmbCategory, lngSoftware),
         {holiday, zedName, projects},
         {holiday, projects, zedName}},
        {"a location chosen in the properties",
         cmd(CommandId::DiskSortLocation),
         stick,
         cmd(CommandId::DiskProperties),
         choose(&PropertiesDialog::icmbBox, lngOthers),
         {holiday, zedName, projects},
         {zedName, holiday, projects}},
        {"Returned",
         cmd(CommandId::DiskSortLoan),
         folder,
         cmd(CommandId::DiskReturned),
         {},
         {holiday, zedName, projects},
         {holiday, projects, zedName}},
        // The same sort again: now descending.
        {"Loan",
         cmd(CommandId::DiskSortLoan),
         stick,
         cmd(CommandId::DiskLoan),
         lendToFirstContact,
         {zedName, projects, holiday},
         {holiday, zedName, projects}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserActions::choosePopupItems([&] { rightClick(stick); }, {cmd(CommandId::DiskListSortMenu), c.sortCommand});
        ASSERT_EQ(names(), c.before);
        const QString key = QStringLiteral("ID%1").arg(c.disk);
        clickRow(key);
        const QStringList shown = ModalWindows::whileRunning(
            [&] {
                UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), c.command});
            },
            [&](QWidget* window) {
                auto* dialog = qobject_cast<PropertiesDialog*>(window);
                ASSERT_NE(dialog, nullptr);
                c.answer(dialog);
                QTest::mouseClick(dialog->bnOK, Qt::LeftButton);
            });
        EXPECT_EQ(shown, c.answer ? QStringList{QStringLiteral("PropertiesDialog")} : QStringList());
        EXPECT_EQ(names(), c.after);
        EXPECT_EQ(selected(), key);
        EXPECT_TRUE(inSight(key));
    }
}

// In a list longer than the part on show, a disk whose new category takes it to the far end of
// the sorted column is scrolled to there.
TEST_F(DiskListOfTheMainWindow, ARowWhoseCategoryTakesItBeyondTheRowsInSightIsScrolledTo)
{
    // Forty more disks filed as the stick, under Music; View > Refresh lists them.
    program.changeCatalog(QStringLiteral("INSERT INTO CDs (FolderName, DriveType, FileSystem, IDC, IDX, DiskNumber) "
                                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39) "
                                         "SELECT printf('Box %02d', i), DriveType, FileSystem, IDC, IDX, 0 FROM n, CDs "
                                         "WHERE IDCD = %1")
                              .arg(AssembledProgram::StickDisk));
    UserActions::chooseFromMenus(w, {cmd(CommandId::ViewMenu), cmd(CommandId::ViewRefresh)});
    ASSERT_EQ(list().rowCount(), 42);
    UserActions::choosePopupItems([&] { rightClick(AssembledProgram::StickDisk); },
                                  {cmd(CommandId::DiskListSortMenu), cmd(CommandId::DiskSortCategory)});
    const QString top = list().row(0).key;
    ASSERT_NE(list().row(list().rowCount() - 1).key, top);
    clickRow(top);

    // Disks > Properties: Software chosen in its box, then OK.
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskProperties)});
        },
        [&](QWidget* window) {
            auto* dialog = qobject_cast<PropertiesDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            UserActions::chooseInComboBox(dialog->icmbCategory, lngSoftware);
            QTest::mouseClick(dialog->bnOK, Qt::LeftButton);
        });
    EXPECT_EQ(shown, QStringList{QStringLiteral("PropertiesDialog")});
    // With Projects, the one other disk under Software, at the end of the list.
    EXPECT_GE(list().rowOf(top), list().rowCount() - 2);
    EXPECT_EQ(selected(), top);
    EXPECT_TRUE(inSight(top));
}

// Another program left the stick without a category (Null): the root counts it and lists it, with
// an empty Category cell, and the catalog keeps the Null.
TEST_F(DiskListOfTheMainWindow, ADiskWithoutACategoryIsListedUnderTheRootThatCountsIt)
{
    program.changeCatalog(QStringLiteral("UPDATE CDs SET IDC = NULL WHERE IDCD = %1").arg(AssembledProgram::StickDisk));
    UserActions::chooseFromMenus(w, {cmd(CommandId::ViewMenu), cmd(CommandId::ViewRefresh)}); // View > Refresh
    const QModelIndex root = w->catTree()->indexOf(QStringLiteral("ID0"));
    EXPECT_EQ(root.data().toString(), lngAllCategories + QStringLiteral(" (2)"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Holiday music"), QStringLiteral("Projects")}));
    EXPECT_EQ(list().row(list().rowOf(QStringLiteral("ID%1").arg(AssembledProgram::StickDisk))).category, QString());
    EXPECT_TRUE(
        CatalogDatabase.lookup(QStringLiteral("SELECT IDC FROM CDs WHERE IDCD = ?"), {AssembledProgram::StickDisk})
            .isNull());
}

} // namespace
