// Two instances of the program, each with a home of its own (two users, or one user with two
// homes), on one catalog file: one compacts, clears or moves the catalog while the other has it
// open. Nothing the other showed as done is missing from the file afterwards, and an instance
// whose file was replaced or moved under it says so plainly at its next write and writes
// nothing.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/UserSettings.h"
#include "lists/DiskListModel.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"
#include "options/windows/CompactionDialog.h"
#include "options/windows/OptionsDialog.h"
#include "platform/Database.h"
#include "state/CatalogState.h"
#include "support/ChildTest.h"
#include "support/TestCatalog.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr qint32 FileMenu = 199;
constexpr qint32 ClearCommand = 103;
constexpr qint32 CompactCommand = 104;
constexpr qint32 ToolsMenu = 699;
constexpr qint32 OptionsCommand = 603;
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
