// Two instances of the program, each with a home of its own (two users, or one user with two
// homes), on one catalog file: one compacts, clears or moves the catalog while the other has it
// open. Nothing the other showed as done is missing from the file afterwards, and an instance
// whose file was replaced or moved under it says so plainly at its next write, writes nothing,
// and closes the windows it had open on the catalog.

#include "base/ErrorHandling.h"
#include "base/ErrorReport.h"
#include "base/InterfaceTexts.h"
#include "browse/windows/DiskBrowserWindow.h"
#include "core/UserSettings.h"
#include "lists/DiskListModel.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"
#include "options/windows/CompactionDialog.h"
#include "options/windows/OptionsDialog.h"
#include "platform/Database.h"
#include "properties/windows/PropertiesDialog.h"
#include "scan/windows/ManualEntryDialog.h"
#include "scan/windows/ScanDialog.h"
#include "scan/windows/ScanOptionsDialog.h"
#include "search/SearchResultModel.h"
#include "search/windows/SearchWindow.h"
#include "state/CatalogState.h"
#include "support/ChildTest.h"
#include "support/TestCatalog.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include "state/CommandNumbers.h"
#include "trees/windows/NodePropertiesDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr qint32 FileMenu = cmd(CommandId::FileMenu);
constexpr qint32 ClearCommand = cmd(CommandId::FileClearDB);
constexpr qint32 CompactCommand = cmd(CommandId::FileCompactDB);
constexpr qint32 ToolsMenu = cmd(CommandId::ToolsMenu);
constexpr qint32 OptionsCommand = cmd(CommandId::ToolsOptions);
constexpr int CatalogPage = 5; // of the options dialog

// Runs in a second process: the program started on the catalog the first instance uses, which
// then compacts, clears or moves it through its window. The argument's lines: the work
// ("compact", "clear" or "move"), the catalog, the folder of a move, and a file made the moment
// before the work begins (none when empty).
TEST(SecondInstance, CompactsClearsOrMovesTheCatalog)
{
    const QStringList request = ChildTest::childArgument().split(u'\n');
    if (request.size() != 4)
        GTEST_SKIP() << "runs only as the second instance of SharedCatalog tests";
    const QString& work = request[0];
    const QString& catalog = request[1];
    const QString& folder = request[2];
    const QString& started = request[3];
    AssembledProgram program;
    ASSERT_TRUE(program.startOn(catalog));
    MainWindow* w = program.mainWindow();
    ASSERT_NE(w, nullptr);
    w->show();
    const auto begin = [&] {
        QFile mark(started);
        EXPECT_TRUE(started.isEmpty() || mark.open(QIODevice::WriteOnly));
    };
    if (work == u"compact") {
        const QStringList opened = ModalWindows::whileRunning(
            [&] {
                UserActions::chooseFromMenus(w, {FileMenu, CompactCommand});
            },
            [&](QWidget* window) {
                auto* dialog = qobject_cast<CompactionDialog*>(window);
                if (!dialog) {
                    ModalWindows::pressEscape(window);
                    return;
                }
                begin();
                QTest::mouseClick(dialog->bnCompact, Qt::LeftButton);
            },
            50000);
        EXPECT_EQ(opened, QStringList{QStringLiteral("CompactionDialog")});
        EXPECT_EQ(program.prompts.texts(), QStringList{lngDatabaseCompacted});
    } else if (work == u"clear") {
        program.prompts.answerNext(Prompts::Answer::Yes);
        begin();
        UserActions::chooseFromMenus(w, {FileMenu, ClearCommand});
        EXPECT_EQ(program.prompts.texts(), (QStringList{lngConfirmClearCatalog, lngCatalogCleared}));
    } else {
        program.files.chooseNext(folder);
        const QStringList opened = ModalWindows::whileRunning(
            [&] {
                UserActions::chooseFromMenus(w, {ToolsMenu, OptionsCommand});
            },
            [&](QWidget* window) {
                auto* dialog = qobject_cast<OptionsDialog*>(window);
                if (dialog) {
                    QListWidget* pages = dialog->List1;
                    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                                      pages->visualItemRect(pages->item(CatalogPage)).center());
                    begin();
                    QTest::mouseClick(dialog->bnMoveDatabase, Qt::LeftButton);
                }
                ModalWindows::pressEscape(window);
            });
        EXPECT_EQ(opened, QStringList{QStringLiteral("OptionsDialog")});
        EXPECT_TRUE(program.prompts.texts().isEmpty()) << program.prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(CatalogPath, folder + u'/' + QFileInfo(catalog).fileName());
    }
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_FALSE(IsNotConnected);
}

class SharedCatalog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorHandling::setReportPresenter(
            [this](bool) { reports.push_back(ErrorHandling::ErrReportText().toStdString()); });
    }
    void TearDown() override
    {
        ErrorHandling::setReportPresenter({});
        DeleteDiskWarningPref = false;
    }

    // The second instance, with a home of its own, at its work on the catalog; it has ended
    // on return.
    static void secondInstance(const QString& work, const QString& catalog, const QString& folder = {},
                               const QString& started = {})
    {
        EXPECT_EQ(ChildTest::run(QStringLiteral("SecondInstance.CompactsClearsOrMovesTheCatalog"),
                                 QStringList{work, catalog, folder, started}.join(u'\n'), 60000),
                  0);
    }
    // The Delete key on the disk list, on the stick's row, without the question.
    static void deleteStick(MainWindow* w)
    {
        DeleteDiskWarningPref = false;
        QWidget* disks = w->lists()->diskView();
        disks->setFocus();
        QTest::keyClick(disks, Qt::Key_Delete);
    }
    // How many disks with the key IDCD the file holds (all of them for -1), read as another
    // program would.
    static qint64 disksIn(const QString& file, qint32 IDCD = -1)
    {
        Database db = Database::open(file, OpenMode::ReadOnly);
        return db.lookup(QStringLiteral("SELECT count(*) FROM CDs WHERE ? < 0 OR IDCD = ?"), {IDCD, IDCD}).toLongLong();
    }

    std::vector<std::string> reports;
};

} // namespace

TEST_F(SharedCatalog, AnInstanceWhoseCatalogWasCompactedClearedOrMovedSaysSoAtItsNextWriteAndWritesNothing)
{
    const struct {
        const char* work;
        qint64 disks; // in the file the second instance left
    } cases[] = {{"compact", 2}, {"clear", 0}, {"move", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        AssembledProgram program;
        MainWindow* w = program.startShown();
        ASSERT_NE(w, nullptr);
        const QString moved = program.home.filePath(QStringLiteral("moved"));
        ASSERT_TRUE(QDir().mkpath(moved));
        secondInstance(QString::fromLatin1(c.work), program.catalogPath(), moved);
        const QString file =
            QFile::exists(program.catalogPath()) ? program.catalogPath() : moved + QStringLiteral("/disks.tnwc");
        const QByteArray before = TestCatalog::bytes(file);

        // The window still shows the stick; deleting it finds the file no longer the one it
        // opened.
        UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
        deleteStick(w);
        QApplication::processEvents();
        EXPECT_EQ(program.prompts.texts(), QStringList{lngCatalogFileReplaced});
        EXPECT_TRUE(reports.empty()) << reports.front();
        EXPECT_TRUE(IsNotConnected);
        EXPECT_FALSE(DatabaseOpen);
        EXPECT_FALSE(w->windowTitle().contains(program.catalogPath()));
        EXPECT_EQ(w->lists()->diskModel().rowCount(), 0);
        // The file is as the second instance left it, and nothing was left beside it.
        EXPECT_EQ(TestCatalog::bytes(file), before);
        EXPECT_EQ(disksIn(file), c.disks);
        EXPECT_FALSE(QFile::exists(program.catalogPath() + QStringLiteral("-journal")));
        reports.clear();
    }
}

TEST_F(SharedCatalog, ADiskDeletedWhileAnotherInstanceCompactsIsGoneFromTheFileUnlessTheInstanceSaidItWasNotSaved)
{
    AssembledProgram program;
    // A catalog that takes a moment to compact.
    program.changeCatalog(QStringLiteral("PRAGMA ignore_check_constraints = ON; "
                                         "UPDATE CDs SET Description = printf('%.*c', 40000000, 'd') WHERE IDCD = %1")
                              .arg(AssembledProgram::FolderDisk));
    MainWindow* w = program.startShown();
    ASSERT_NE(w, nullptr);
    UserActions::clickDiskRow(w, AssembledProgram::StickDisk);

    // The stick is deleted the moment the other instance begins to compact.
    const QString started = program.home.filePath(QStringLiteral("started"));
    bool deleted = false;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!QFile::exists(started))
            return;
        watch.stop();
        deleteStick(w);
        deleted = true;
    });
    watch.start();
    secondInstance(QStringLiteral("compact"), program.catalogPath(), {}, started);
    ASSERT_TRUE(deleted);
    QApplication::processEvents();

    EXPECT_TRUE(reports.empty()) << reports.front();
    const bool told = program.prompts.texts() == QStringList{lngCatalogFileReplaced};
    if (told) {
        // Not saved, and said so: the file keeps the disk, and the window no longer shows a
        // catalog it cannot write to.
        EXPECT_EQ(disksIn(program.catalogPath(), AssembledProgram::StickDisk), 1);
        EXPECT_TRUE(IsNotConnected);
    } else {
        // Deleted without a word: then it is gone from the file.
        EXPECT_TRUE(program.prompts.texts().isEmpty()) << program.prompts.texts().join(u'|').toStdString();
        EXPECT_LT(w->lists()->diskModel().rowOf(QStringLiteral("ID1")), 0);
        EXPECT_EQ(disksIn(program.catalogPath(), AssembledProgram::StickDisk), 0);
    }
    EXPECT_EQ(disksIn(program.catalogPath(), AssembledProgram::FolderDisk), 1);
}

TEST_F(SharedCatalog, TheWindowsOfACatalogThatAnotherInstanceReplacedCloseOnceItIsGivenUp)
{
    // What the user does in each window that comes up; compact has the other instance compact
    // the catalog, the real compaction of its File menu, and returns when it has.
    using Answer = std::function<void(QWidget*, AssembledProgram&, const std::function<void()>& compact)>;
    const struct {
        const char* what;
        std::function<void(MainWindow*)> before;
        std::vector<qint32> command;
        Answer answer;
        QStringList windows;
    } cases[] = {
        {"the texts of a scanned disk, with the scan options kept for the next disk",
         {},
         {cmd(CommandId::DisksMenu), cmd(CommandId::DiskScan)}, // Disks > Scan
         [](QWidget* window, AssembledProgram& program, const std::function<void()>& compact) {
             if (auto* options = qobject_cast<ScanOptionsDialog*>(window)) {
                 for (const char* name : {"chEditDiskInfo", "chContinue"}) {
                     auto* box = options->findChild<QCheckBox*>(QString::fromLatin1(name));
                     if (!box->isChecked())
                         QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
                     ASSERT_TRUE(box->isChecked()) << name;
                 }
                 const QString fresh = program.home.filePath(QStringLiteral("Fresh"));
                 ASSERT_TRUE(QDir().mkpath(fresh));
                 QFile file(fresh + QStringLiteral("/new.txt"));
                 ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                 file.close();
                 options->chooseFolder(fresh);
                 QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("bnScanCD")), Qt::LeftButton);
             } else if (auto* scan = qobject_cast<ScanDialog*>(window)) {
                 auto* ok = scan->findChild<QPushButton*>(QStringLiteral("bnOkCancel"));
                 ModalWindows::whenReady(
                     scan, [ok] { return ok->text() == lngOK && ok->isEnabled(); },
                     [scan, ok, compact] {
                         compact();
                         auto* comment = scan->findChild<QPlainTextEdit*>(QStringLiteral("fdComment"));
                         QTest::mouseClick(comment->viewport(), Qt::LeftButton);
                         QTest::keyClicks(comment, QStringLiteral("typed after the compaction"));
                         QTest::mouseClick(ok, Qt::LeftButton);
                     });
             }
         },
         {QStringLiteral("ScanOptionsDialog"), QStringLiteral("ScanDialog")}},
        {"a disk added by hand",
         {},
         {cmd(CommandId::DisksMenu), cmd(CommandId::DiskAddManually)}, // Disks > Add manually
         [](QWidget* window, AssembledProgram&, const std::function<void()>& compact) {
             auto* dialog = qobject_cast<ManualEntryDialog*>(window);
             ASSERT_NE(dialog, nullptr);
             compact();
             UserActions::typeOver(dialog->findChild<QLineEdit*>(QStringLiteral("fdUserDiskName")),
                                   QStringLiteral("By hand"));
             QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("bnAdd")), Qt::LeftButton);
         },
         {QStringLiteral("ManualEntryDialog")}},
        {"a disk renamed in its properties",
         [](MainWindow* w) { UserActions::clickDiskRow(w, AssembledProgram::StickDisk); },
         {cmd(CommandId::DisksMenu), cmd(CommandId::DiskProperties)}, // Disks > Properties
         [](QWidget* window, AssembledProgram&, const std::function<void()>& compact) {
             auto* dialog = qobject_cast<PropertiesDialog*>(window);
             ASSERT_NE(dialog, nullptr);
             compact();
             UserActions::typeOver(dialog->fdDriveShow, QStringLiteral("Renamed"));
             QTest::mouseClick(dialog->bnOK, Qt::LeftButton);
         },
         {QStringLiteral("PropertiesDialog")}},
        {"a category renamed in its properties",
         [](MainWindow* w) { UserActions::showNode(w, cmd(CommandId::TbCategories), QStringLiteral("ID2")); },
         {cmd(CommandId::CategoriesMenu), cmd(CommandId::CategoryProperties)}, // Categories > Properties
         [](QWidget* window, AssembledProgram&, const std::function<void()>& compact) {
             auto* dialog = qobject_cast<NodePropertiesDialog*>(window);
             ASSERT_NE(dialog, nullptr);
             compact();
             UserActions::typeOver(dialog->fdName, QStringLiteral("Tunes"));
             QTest::mouseClick(dialog->bnOK, Qt::LeftButton);
         },
         {QStringLiteral("NodePropertiesDialog")}},
        {"the comment of a file, in the properties opened from the disk browser of a search result",
         {},
         {cmd(CommandId::ToolsMenu), cmd(CommandId::ToolsSearch)}, // Tools > Search
         [](QWidget* window, AssembledProgram&, const std::function<void()>& compact) {
             // Right clicks on the row of one.mp3, then the menu's item.
             const auto chooseOnRow = [](QTreeView* view, int column, qint32 item) {
                 const QModelIndexList found = view->model()->match(view->model()->index(0, column), Qt::DisplayRole,
                                                                    QStringLiteral("one.mp3"), 1, Qt::MatchExactly);
                 ASSERT_FALSE(found.isEmpty());
                 UserActions::choosePopupItems(
                     [&] {
                         QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(found[0]).center());
                     },
                     {item});
             };
             if (auto* search = qobject_cast<SearchWindow*>(window)) {
                 search->searchText()->setFocus();
                 QTest::keyClicks(search->searchText(), QStringLiteral("mp3"));
                 QTest::mouseClick(search->bnSearch, Qt::LeftButton);
                 ASSERT_TRUE(
                     QTest::qWaitFor([&] { return !search->running() && search->results().rowCount() > 0; }, 10000));
                 chooseOnRow(search->resultView(), 1, SearchWindow::OpenInCatalog);
             } else if (auto* browser = qobject_cast<DiskBrowserWindow*>(window)) {
                 chooseOnRow(browser->fileView()->details(), 0, cmd(CommandId::ViewProperties)); // Properties
             } else if (auto* properties = qobject_cast<PropertiesDialog*>(window)) {
                 compact();
                 QTest::mouseClick(properties->fdComment->viewport(), Qt::LeftButton);
                 QTest::keyClicks(properties->fdComment, QStringLiteral("typed after the compaction"));
                 QTest::mouseClick(properties->bnOK, Qt::LeftButton);
             }
         },
         {QStringLiteral("SearchWindow"), QStringLiteral("DiskBrowserWindow"), QStringLiteral("PropertiesDialog")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AssembledProgram program;
        MainWindow* w = program.startShown();
        ASSERT_NE(w, nullptr);
        if (c.before)
            c.before(w);
        const auto compact = [&program] { secondInstance(QStringLiteral("compact"), program.catalogPath()); };
        const QStringList shown =
            ModalWindows::whileRunning([&] { UserActions::chooseFromMenus(w, c.command); },
                                       [&](QWidget* window) { c.answer(window, program, compact); }, 20000);
        EXPECT_EQ(shown, c.windows);
        // Told once, plainly; then the catalog went, and each of its windows with it.
        EXPECT_EQ(program.prompts.texts(), QStringList{lngCatalogFileReplaced});
        EXPECT_TRUE(reports.empty()) << reports.front();
        EXPECT_FALSE(QFile::exists(ErrReportFilePath()));
        EXPECT_TRUE(IsNotConnected);
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QDialog*>(window) && window->isVisible()) << window->objectName().toStdString();
        reports.clear();
    }
}

// File > Compact, or Move in the options, while another program is writing: the work waits for
// it, with the question whether to. Meanwhile the other program puts a catalog file of its own in
// the catalog's place. Retry then finds the file replaced: the work leaves that file as it is,
// and says so in the plain message, not as a program error.
TEST_F(SharedCatalog, ACatalogReplacedWhileItsCompactionOrMoveWaitsIsLeftAsItIsAndSaidSo)
{
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "compaction");
        AssembledProgram program;
        MainWindow* w = program.startShown();
        ASSERT_NE(w, nullptr);
        const QString catalog = program.catalogPath();
        const QString folder = program.home.filePath(QStringLiteral("moved"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // The other program's file: the catalog without the stick.
        const QString theirs = program.home.filePath(QStringLiteral("theirs.tnwc"));
        ASSERT_TRUE(QFile::copy(catalog, theirs));
        ASSERT_EQ(TestCatalog::plainExecute(
                      theirs, QStringLiteral("DELETE FROM CDs WHERE IDCD = %1").arg(AssembledProgram::StickDisk)),
                  QString());
        const QByteArray replacement = TestCatalog::bytes(theirs);
        Database::setDefaultBusyTimeout(100);
        QStringList opened;
        {
            TestCatalog::OtherProgramLock other(catalog, TestCatalog::OtherProgramLock::Kind::Writing);
            program.prompts.answerNext(Prompts::Answer::Retry);
            program.prompts.whenShown = [&](const Prompts::Message& message) {
                if (message.text != lngCatalogInUse || !other.held())
                    return;
                other.release();
                // One rename, as a program that writes its file beside the old one and puts it in
                // its place.
                EXPECT_EQ(std::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(catalog).constData()),
                          0);
            };
            program.files.chooseNext(folder);
            opened = ModalWindows::whileRunning(
                [&] {
                    if (move)
                        UserActions::chooseFromMenus(w, {ToolsMenu, OptionsCommand});
                    else
                        UserActions::chooseFromMenus(w, {FileMenu, CompactCommand});
                },
                [&](QWidget* window) {
                    if (auto* compaction = qobject_cast<CompactionDialog*>(window)) {
                        QTest::mouseClick(compaction->bnCompact, Qt::LeftButton);
                    } else if (auto* options = qobject_cast<OptionsDialog*>(window)) {
                        QListWidget* pages = options->List1;
                        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                                          pages->visualItemRect(pages->item(CatalogPage)).center());
                        QTest::mouseClick(options->bnMoveDatabase, Qt::LeftButton);
                    }
                    if (window->isVisible())
                        ModalWindows::pressEscape(window);
                });
            program.prompts.whenShown = nullptr;
        }
        Database::setDefaultBusyTimeout(0);
        EXPECT_EQ(opened, QStringList{move ? QStringLiteral("OptionsDialog") : QStringLiteral("CompactionDialog")});
        EXPECT_EQ(program.prompts.texts(), (QStringList{lngCatalogInUse, lngCatalogFileReplaced}));
        EXPECT_TRUE(reports.empty()) << reports.front();
        reports.clear();
        // The other program's file is where it put it, as it put it, and nothing went elsewhere.
        EXPECT_EQ(TestCatalog::bytes(catalog), replacement);
        EXPECT_EQ(disksIn(catalog, AssembledProgram::StickDisk), 0);
        EXPECT_TRUE(QDir(folder).isEmpty());
    }
}
