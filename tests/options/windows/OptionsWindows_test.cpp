// The statistics, catalog information, compaction and Customize columns windows, real and
// offscreen, over real catalog files and a real list header; and the main window's commands
// that open them.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "catalog/CatalogConnection.h"
#include "catalog/Program.h"
#include "core/DriveInfo.h"
#include "lists/ListColumns.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/ListHeader.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"
#include "options/OptionsWindows.h"
#include "options/windows/CatalogInfoDialog.h"
#include "options/windows/CompactionDialog.h"
#include "options/windows/CustomizeColumnsDialog.h"
#include "options/windows/StatisticsDialog.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "support/FileAccess.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/RealWindowLayers.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/statvfs.h>

namespace {

// Each test gets a temporary folder of its own and scripted prompts. openCatalog puts a catalog
// there and connects the program to it; TearDown undoes the program-wide state, so no test
// inherits another's catalog or error state.
class CatalogWindowsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the connection is closed while the
        // catalog's folder still exists.
        Program::Closing();
        CatalogPath.clear();
        ErrorHandling::resetState();
    }

    // The program's catalog at name, open, with the disks given as (drive type, bytes).
    void openCatalog(const QString& name, const QList<QPair<QString, double>>& disks = {})
    {
        // LoginCnn is given no path, so the global has to name the new file before it is called.
        CatalogPath = dir.filePath(name);
        {
            // The inner block ends the helper's own connection before the program opens the same
            // file.
            Database db = TestCatalog::create(CatalogPath);
            // Disks are numbered from 1 in the order of the list, so two entries become IDCD 1 and
            // 2.
            int id = 1;
            for (const auto& d : disks)
                db.execute(QStringLiteral("INSERT INTO CDs (IDCD, DriveType, IsFolder, TotalSize) VALUES (?, ?, 0, ?)"),
                           {id++, d.first, d.second});
        }
        // ASSERT_TRUE returns from the function on failure, which is why this helper returns void.
        ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
};

// The texts of one column in row order, top-level rows alone, so that a whole column can be
// compared with one list.
QStringList rowTexts(const QTreeWidget* list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

} // namespace

TEST_F(CatalogWindowsTest, StatisticsShowOneRowPerKindAndABoldTotalWithNothingSelected)
{
    // Two disks of the same drive type must share one row. The list then has two rows, the kind
    // and the total, and both count 2 disks.
    openCatalog(QStringLiteral("s.tnwc"), {{QStringLiteral("CDROM"), 1234567}, {QStringLiteral("CDROM"), 1024}});
    StatisticsDialog w;
    EXPECT_EQ(w.windowTitle(), lngStatisticsCaption);
    EXPECT_EQ(rowTexts(w.ListView1, 0), (QStringList{lngCDsDVDs, lngTotalLabel}));
    EXPECT_EQ(rowTexts(w.ListView1, 1), (QStringList{"2", "2"}));
    QTreeWidgetItem* total = w.ListView1->topLevelItem(1);
    // A column at the start and one further right stand for the whole row: the bold type must not
    // end at the label.
    EXPECT_TRUE(total->font(0).bold() && total->font(4).bold());
    EXPECT_FALSE(w.ListView1->topLevelItem(0)->font(0).bold());
    EXPECT_TRUE(w.ListView1->selectedItems().isEmpty());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(CatalogWindowsTest, CatalogInformationShowsPathSizeAndFreeSpace)
{
    openCatalog(QStringLiteral("info.tnwc"));
    CatalogInfoDialog w;
    EXPECT_EQ(w.fdLocation->toPlainText(), CatalogPath);
    // Only the closing words are compared, since the number before them depends on the size of the
    // file that TestCatalog makes.
    EXPECT_TRUE(w.fdSize->text().contains(QStringLiteral("bytes)")));
    EXPECT_FALSE(w.fdDiskFreeSpace->text().isEmpty());
    EXPECT_EQ(w.bnOK->text(), QStringLiteral("OK"));
}

// The catalog on a disk that keeps a quarter of its blocks for the superuser: File > Catalog
// information gives the free space that the user can write, which is what the desktop's file
// managers and df call available.
TEST_F(CatalogWindowsTest, CatalogInformationGivesTheFreeSpaceTheUserCanWrite)
{
    // The folder must exist before anything can be mounted on it, and the catalog goes inside it
    // so that its free space is that of the mounted disk.
    const QString disk = dir.filePath(QStringLiteral("disk"));
    QDir().mkpath(disk);
    ReservedSpaceMount mount(disk, dir.filePath(QStringLiteral("disk.img")));
    if (!mount.available())
        GTEST_SKIP() << "no ext4 file system can be loop-mounted here";
    openCatalog(QStringLiteral("disk/info.tnwc"));
    // f_bfree counts the reserved blocks and f_bavail leaves them out, both in units of f_frsize.
    // With 1000 blocks, 250 reserved and 900 free, f_bfree is 900 and f_bavail 650.
    struct statvfs fs { };
    ASSERT_EQ(::statvfs(QFile::encodeName(disk).constData(), &fs), 0);
    const QString writable = DriveInfo::sizeText(double(fs.f_bavail) * fs.f_frsize, true);
    // If both figures came out as the same text, the final comparison could not tell which of them
    // the window shows.
    ASSERT_NE(writable, DriveInfo::sizeText(double(fs.f_bfree) * fs.f_frsize, true));

    // Declared before the main window, so the layers are still there while that window is
    // destroyed.
    RealWindowLayers layers;
    MainWindow w;
    w.show();
    QString shown;
    // The information window is modal and holds up the menu command, so its text is read and the
    // window closed from the second function, while the first is still running.
    const QStringList opened = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(&w, {cmd(CommandId::FileMenu), cmd(CommandId::FileInfo)});
        },
        [&](QWidget* window) {
            if (auto* info = qobject_cast<CatalogInfoDialog*>(window))
                shown = info->fdDiskFreeSpace->text();
            // Escape goes to whatever window opened, an unexpected one too, so the run can end and
            // the list of names shows what came up.
            ModalWindows::pressEscape(window);
        });
    EXPECT_EQ(opened, QStringList{QStringLiteral("CatalogInfoDialog")});
    EXPECT_EQ(shown, writable);
}

TEST_F(CatalogWindowsTest, EnterClosesTheStatisticsAndTheCatalogInformationWhereverTheFocusIs)
{
    openCatalog(QStringLiteral("enter.tnwc"), {{QStringLiteral("CDROM"), 1024}});
    // Works in two passes: Tab first collects the controls that take the focus, then each of them
    // gets the focus in a freshly shown window and receives Enter.
    const auto closesWithEnter = [](QDialog& w) {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Every control that takes the focus, reached with Tab as the user reaches it.
        QList<QWidget*> seen;
        // The walk ends when Tab comes round to a control already seen, or when nothing has the
        // focus. With controls A and B the focus goes A, B, A and the list holds two.
        for (QWidget* focus = QApplication::focusWidget(); focus && !seen.contains(focus);
             focus = QApplication::focusWidget()) {
            seen << focus;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        ASSERT_FALSE(seen.isEmpty());
        for (QWidget* focus : seen) {
            SCOPED_TRACE(focus->objectName().toStdString());
            // Enter closed the window in the round before, so it has to be shown and active again
            // before setFocus can take effect.
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            focus->setFocus();
            // The key goes to the control and not to the window, because a control such as a text
            // field may keep Enter for itself.
            QTest::keyClick(focus, Qt::Key_Return);
            EXPECT_FALSE(w.isVisible());
        }
    };
    {
        StatisticsDialog w;
        closesWithEnter(w);
    }
    {
        CatalogInfoDialog w;
        closesWithEnter(w);
    }
}

TEST_F(CatalogWindowsTest, CompactionTellsSuccessOnceAndClosesAndStaysOpenOnAFailure)
{
    openCatalog(QStringLiteral("c.tnwc"));
    // The program's connection is closed first. CatalogPath keeps its value, and the dialog, which
    // is given no path, works on that file.
    Program::Closing();
    {
        CompactionDialog w;
        w.show();
        w.bnCompact->click();
        // The whole list is compared, so a second message after the success would fail here.
        EXPECT_EQ(prompts.texts(), (QStringList{lngDatabaseCompacted}));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    // The texts add up over the test; without this the failure's message would be compared
    // together with the earlier success.
    prompts.clear();
    // A file that is no catalog: its message alone, the dialog stays and the file is as it was.
    QFile junk(CatalogPath);
    // The compacted catalog is overwritten in place, so that the same path now holds 4096 bytes
    // which SQLite cannot read as a database.
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    CompactionDialog w;
    w.show();
    w.bnCompact->click();
    EXPECT_EQ(prompts.texts(), (QStringList{lngNotADatabaseFile + QStringLiteral("\r\n") + CatalogPath}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(TestCatalog::bytes(CatalogPath), QByteArray(4096, 'x'));
    w.bnCancel->click();
    EXPECT_FALSE(w.isVisible());
}

namespace {

// A real list header over the disk list's twenty columns.
struct DiskListFixture {
    // The model has no rows but the full number of columns. It is set before the ListHeader is
    // made, because a QHeaderView gets its sections from the model.
    DiskListFixture()
        : model(0, Lists::DiskListColumnCount)
    {
        view.setModel(&model);
        header = new Lists::ListHeader(&view, view.header(), Lists::DiskListColumns(), &owner, [] {
            return ListSort::State{0, 0};
        });
    }
    // Members are destroyed in reverse order: the view goes before the model it shows, and the
    // owner last.
    QObject owner;
    QStandardItemModel model;
    QTreeView view;
    Lists::ListHeader* header;
};

} // namespace

TEST(CustomizeColumnsWindow, OkLaysTheListOutAndCancelLeavesItAlone)
{
    ScriptedPrompts prompts;
    DiskListFixture list;
    const int comment = int(Lists::DiskColumn::Comment);
    // A copy taken before the dialog opens, to compare with the layout after Cancel.
    const Lists::ColumnLayout before = list.header->layout();
    {
        // The 2 is the disk list's number, the same one that the DiskHeaderCustomize command
        // passes to CustomizeColumns.
        CustomizeColumnsDialog w(list.header, 2);
        ASSERT_EQ(w.lvColumns->topLevelItemCount(), 20);
        EXPECT_TRUE(w.lvColumns->selectedItems().isEmpty());
        // Comment is row 6: untick it, then move the first row down.
        QTreeWidgetItem* row = w.lvColumns->topLevelItem(5);
        EXPECT_EQ(row->text(0), QStringLiteral("Comment"));
        row->setCheckState(0, Qt::Unchecked);
        w.lvColumns->setCurrentItem(w.lvColumns->topLevelItem(0));
        w.bnDown->click();
        EXPECT_EQ(w.lvColumns->topLevelItem(1)->text(0), QStringLiteral("Name"));
        // Letters typed into the width field are dropped.
        w.fdWidth->setFocus();
        w.fdWidth->selectAll();
        // The typed text replaces the selection and loses its x, so 25 remains. The value goes
        // straight to the current row, which is at index 1 since the move down.
        QTest::keyClicks(w.fdWidth, QStringLiteral("2x5"));
        EXPECT_EQ(w.fdWidth->text(), QStringLiteral("25"));
        EXPECT_EQ(w.lvColumns->topLevelItem(1)->text(1), QStringLiteral("25"));
        w.bnCancel->click();
    }
    EXPECT_EQ(list.header->layout().displayOrder(), before.displayOrder());
    EXPECT_FALSE(list.header->isColumnHidden(comment));

    // The same changes again, now ended with OK. The width is set before the move this time and
    // must travel with its row.
    CustomizeColumnsDialog w(list.header, 2);
    w.lvColumns->topLevelItem(5)->setCheckState(0, Qt::Unchecked);
    w.lvColumns->setCurrentItem(w.lvColumns->topLevelItem(0));
    w.fdWidth->setText(QStringLiteral("3000"));
    w.bnDown->click();
    w.bnOK->click();
    const Lists::ColumnLayout after = list.header->layout();
    EXPECT_TRUE(after.isHidden(comment));
    // Positions count from 1: the row moved from index 0 to index 1 is position 2. The column
    // shown as Name is DiskColumn::Disk.
    EXPECT_EQ(after.columnAtPosition(2), int(Lists::DiskColumn::Disk));
    // The width is read back from a real header, which holds whole pixels, hence a tolerance of 20
    // instead of equality.
    EXPECT_NEAR(after.width(int(Lists::DiskColumn::Disk)), 3000, 20);
    // The list's column menu follows the new order.
    std::unique_ptr<QMenu> menu(list.header->columnMenu(nullptr));
    EXPECT_EQ(menu->actions().at(1)->iconText(), QStringLiteral("Name"));
}

namespace {

// Stands in for the real windows: it registers itself for its lifetime and notes which window was
// asked for, in order, without opening one.
class RecordingOptionsWindows : public OptionsWindows {
public:
    RecordingOptionsWindows() { install(this); }
    ~RecordingOptionsWindows() override { uninstall(this); }
    void Preferences() override { asked << QStringLiteral("Preferences"); }
    void PreferencesDatabaseNotFound() override { asked << QStringLiteral("NotFound"); }
    void Summary() override { asked << QStringLiteral("Summary"); }
    // The list's number becomes part of the note, 1 for the file list and 2 for the disk list, so
    // a mix-up of the two lists shows.
    void CustomizeColumns(int listId) override { asked << QStringLiteral("Columns%1").arg(listId); }
    QStringList asked;
};

} // namespace

TEST(OptionsCommands, TheMainWindowsCommandsOpenTheirWindows)
{
    ScriptedPrompts prompts;
    RecordingOptionsWindows windows;
    MainWindow w;
    // The statistics and the options are each reached by two commands and must give the same
    // request twice; the two header commands differ in the list number alone.
    for (const qint32 id :
         {cmd(CommandId::ToolsStatistics), cmd(CommandId::TbStatistics), cmd(CommandId::ToolsOptions),
          cmd(CommandId::TbOptions), cmd(CommandId::FileHeaderCustomize), cmd(CommandId::DiskHeaderCustomize)})
        w.runCommand(id);
    EXPECT_EQ(windows.asked, (QStringList{"Summary", "Summary", "Preferences", "Preferences", "Columns1", "Columns2"}));

    // The lists' column menus, and start-up without a catalog.
    windows.asked.clear();
    // The signal is emitted by hand, which tests its connection to the window without opening a
    // menu.
    Q_EMIT w.lists()->fileView()->columns()->customizeRequested();
    Q_EMIT w.lists()->diskView()->columns()->customizeRequested();
    w.showOptionsDatabaseNotFound();
    EXPECT_EQ(windows.asked, (QStringList{"Columns1", "Columns2", "NotFound"}));
}
