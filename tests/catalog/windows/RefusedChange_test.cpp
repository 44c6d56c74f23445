// A catalog that refuses a change, met by the assembled program: a trigger or an index that
// another tool wrote into the file says no to a delete, an insert or an update made through
// the real commands, a scan's write among them. The user gets a plain message in the catalog's
// words, never the program-error window or a report file, and the catalog keeps what it held.

#include "base/ErrorHandling.h"
#include "base/ErrorReport.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogMaintenance.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"
#include "properties/windows/PropertiesDialog.h"
#include "scan/ScanSession.h"
#include "scan/Scanner.h"
#include "scan/windows/ManualEntryDialog.h"
#include "scan/windows/ScanDialog.h"
#include "scan/windows/ScanOptionsDialog.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "support/GeneratedTree.h"
#include "support/QStringPrinting.h"
#include "support/TestCatalog.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What the catalog holds that the three commands would change.
QStringList catalogRows(const QString& path)
{
    const Database db = Database::open(path, OpenMode::ReadOnly);
    return TestCatalog::rows(db, QStringLiteral("SELECT IDCD, FolderName, IDC, IDX FROM CDs ORDER BY IDCD")) +
           TestCatalog::rows(db, QStringLiteral("SELECT Count(*) FROM Elements")) +
           TestCatalog::rows(db, QStringLiteral("SELECT Count(*) FROM Paths"));
}

} // namespace

TEST(RefusedChange, ATriggersRefusalIsAPlainMessageAndTheCatalogKeepsWhatItHeld)
{
    struct Case {
        const char* what;
        const char* trigger;
        QString refusal; // the trigger's words
        // Runs the command on the shown main window; the person's answers are the program's.
        std::function<void(AssembledProgram&, MainWindow*)> command;
    };
    // Disks > Add manually, a name typed, then Add.
    const auto addManually = [](AssembledProgram&, MainWindow* w) {
        const QStringList shown = ModalWindows::whileRunning(
            [&] {
                UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskAddManually)});
            },
            [](QWidget* window) {
                auto* dialog = qobject_cast<ManualEntryDialog*>(window);
                ASSERT_NE(dialog, nullptr);
                UserActions::addDiskNamed(dialog, QStringLiteral("Spare"));
                // The window keeps what was typed, for another try or Cancel.
                if (dialog->isVisible())
                    ModalWindows::pressEscape(dialog);
            });
        EXPECT_EQ(shown, QStringList{QStringLiteral("ManualEntryDialog")});
    };
    const Case cases[] = {
        {"Disks > Delete > Yes", "CREATE TRIGGER t1 BEFORE DELETE ON CDs BEGIN SELECT RAISE(ABORT, 'no delete'); END",
         QStringLiteral("no delete"),
         [](AssembledProgram& program, MainWindow* w) {
             UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
             program.prompts.answerNext(Prompts::Answer::Yes);
             UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskDelete)});
         }},
        {"Disks > Add manually", "CREATE TRIGGER t2 BEFORE INSERT ON CDs BEGIN SELECT RAISE(ABORT, 'no insert'); END",
         QStringLiteral("no insert"), addManually},
        // The disk's row is written, then given its texts.
        {"Disks > Add manually, the texts refused",
         "CREATE TRIGGER t4 BEFORE UPDATE ON CDs BEGIN SELECT RAISE(ABORT, 'no texts'); END",
         QStringLiteral("no texts"), addManually},
        {"Disks > Properties > OK",
         "CREATE TRIGGER t3 BEFORE UPDATE ON CDs BEGIN SELECT RAISE(ABORT, 'no update'); END",
         QStringLiteral("no update"),
         [](AssembledProgram&, MainWindow* w) {
             UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
             bool leftOpen = false;
             EXPECT_EQ(UserActions::renameInProperties(w, QStringLiteral("Zulu"), leftOpen),
                       QStringList{QStringLiteral("PropertiesDialog")});
             // The window stays open with the user's texts; Esc leaves it.
             EXPECT_TRUE(leftOpen);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> reports;
        {
            AssembledProgram program;
            // In the place of the program-error window, which the program's window layers give.
            ErrorHandling::setReportPresenter(
                [&reports](bool) { reports.push_back(ErrorHandling::ErrReportText().toStdString()); });
            program.changeCatalog(QString::fromLatin1(c.trigger));
            const QStringList before = catalogRows(program.catalogPath());
            MainWindow* w = program.startShown();
            ASSERT_NE(w, nullptr);
            const int rowsShown = w->lists()->diskModel().rowCount();

            c.command(program, w);
            QApplication::processEvents();

            ASSERT_FALSE(program.prompts.texts().isEmpty());
            EXPECT_EQ(program.prompts.texts().last(), CatalogMaintenance::RefusedChangeMessage(c.refusal));
            EXPECT_EQ(program.prompts.texts().count(CatalogMaintenance::RefusedChangeMessage(c.refusal)), 1);
            EXPECT_EQ(program.prompts.shown().back().icon, Prompts::Icon::Critical);
            EXPECT_TRUE(reports.empty()) << reports.front();
            EXPECT_FALSE(QFile::exists(ErrReportFilePath()));
            // Nothing changed, in the file or in the window, and the catalog stays in use.
            EXPECT_FALSE(CatalogDatabase.inTransaction());
            EXPECT_EQ(catalogRows(program.catalogPath()), before);
            EXPECT_TRUE(DatabaseOpen);
            EXPECT_EQ(w->lists()->diskModel().rowCount(), rowsShown);
            ErrorHandling::setReportPresenter({});
        }
    }
}

// Disks > Scan, then Scan in the options on a folder that the catalog does not hold yet, or on
// the catalogued folder and then "Update folder" in the scan dialog: the catalog refuses a row
// of the scan's write (the entries and folders are written on a thread of their own, the
// disk's row on the window's) or, after the rescan, the replacement of the old disk. The
// refusal is told once, plainly; nothing of the disk is stored, the old disk stays as it was,
// and the scan dialog closes as after a scan that stored nothing.
TEST(RefusedChange, ARefusalOfAScansWriteIsAPlainMessageAndNothingOfTheDiskIsStored)
{
    // The folder scanned: one that the catalog does not hold, with a name twice in it; the
    // same with thousands of entries more, whose rows are written while the folder is walked;
    // the catalogued folder, updated.
    enum class Folder { Fresh, Large, Update };
    struct Case {
        const char* what;
        const char* change; // what the other tool wrote into the catalog
        QString refusal;    // the catalog's words
        Folder folder;
    };
    const Case cases[] = {
        {"an entry's row", "CREATE TRIGGER t1 BEFORE INSERT ON Elements BEGIN SELECT RAISE(ABORT, 'no insert'); END",
         QStringLiteral("no insert"), Folder::Fresh},
        {"a folder's row", "CREATE TRIGGER t2 BEFORE INSERT ON Paths BEGIN SELECT RAISE(ABORT, 'no folder'); END",
         QStringLiteral("no folder"), Folder::Fresh},
        {"the disk's row", "CREATE TRIGGER t3 BEFORE INSERT ON CDs BEGIN SELECT RAISE(ABORT, 'no disk'); END",
         QStringLiteral("no disk"), Folder::Fresh},
        {"an entry's row, rolling the transaction back",
         "CREATE TRIGGER t4 BEFORE INSERT ON Elements BEGIN SELECT RAISE(ROLLBACK, 'not at all'); END",
         QStringLiteral("not at all"), Folder::Fresh},
        {"the disk's row, rolling the transaction back while the entries are written",
         "CREATE TRIGGER t5 BEFORE INSERT ON CDs BEGIN SELECT RAISE(ROLLBACK, 'not at all'); END",
         QStringLiteral("not at all"), Folder::Fresh},
        {"an index that takes a name once",
         "CREATE UNIQUE INDEX once ON Elements (ElementName) WHERE ElementName = 'twin.txt'",
         QStringLiteral("UNIQUE constraint failed: Elements.ElementName"), Folder::Fresh},
        // The catalog holds a dozen entries: the two hundredth comes with the first rows that
        // the walk hands over.
        {"an entry's row while the folder is walked",
         "CREATE TRIGGER t6 BEFORE INSERT ON Elements WHEN NEW.ID = 200 BEGIN SELECT RAISE(ABORT, 'not this one'); END",
         QStringLiteral("not this one"), Folder::Large},
        {"an entry's row of the update",
         "CREATE TRIGGER t7 BEFORE INSERT ON Elements BEGIN SELECT RAISE(ABORT, 'no insert'); END",
         QStringLiteral("no insert"), Folder::Update},
        {"the old disk's deletion after the update",
         "CREATE TRIGGER t8 BEFORE DELETE ON CDs BEGIN SELECT RAISE(ABORT, 'no delete'); END",
         QStringLiteral("no delete"), Folder::Update},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> reports;
        {
            AssembledProgram program;
            ErrorHandling::setReportPresenter(
                [&reports](bool) { reports.push_back(ErrorHandling::ErrReportText().toStdString()); });
            const QString fresh = program.homePath() + QStringLiteral("/Fresh");
            for (const char* name : {"a/twin.txt", "b/twin.txt", "notes.txt"}) {
                QDir().mkpath(QFileInfo(fresh + u'/' + QString::fromLatin1(name)).path());
                QFile file(fresh + u'/' + QString::fromLatin1(name));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
            if (c.folder == Folder::Large) {
                ASSERT_TRUE(GeneratedTree::make(fresh + QStringLiteral("/many"), {3000, 60, 11}));
            }
            const QString folder = c.folder == Folder::Update ? program.folderRoot().chopped(1) : fresh;
            // The folder the scan options show selected when they open.
            SettingsStore::write(SettingsStore::Section::ScanOptions, QStringLiteral("PreviousPath"), folder);
            program.changeCatalog(QString::fromLatin1(c.change));
            const QStringList before = catalogRows(program.catalogPath());
            MainWindow* w = program.startShown();
            ASSERT_NE(w, nullptr);
            const int rowsShown = w->lists()->diskModel().rowCount();

            bool closedByItself = true;
            const QStringList shown = ModalWindows::whileRunning(
                [&] {
                    UserActions::chooseFromMenus(w,
                                                 {cmd(CommandId::DisksMenu), cmd(CommandId::DiskScan)}); // Disks > Scan
                },
                [&](QWidget* window) {
                    if (auto* options = qobject_cast<ScanOptionsDialog*>(window)) {
                        QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("bnScanCD")), Qt::LeftButton);
                        // The options stay for the next disk; Esc closes them.
                        if (options->isVisible())
                            ModalWindows::pressEscape(options);
                    } else if (auto* scan = qobject_cast<ScanDialog*>(window)) {
                        auto* update = scan->findChild<QPushButton*>(QStringLiteral("bnUpdate"));
                        auto* ok = scan->findChild<QPushButton*>(QStringLiteral("bnOkCancel"));
                        // A scan dialog left open (after an error report, or with a stored
                        // disk waiting for OK) is closed with its button, and fails the case.
                        const auto leftOpen = [scan, ok] {
                            return scan->ErrorOccured || (ok->text() == lngOK && ok->isEnabled());
                        };
                        const bool updating = c.folder == Folder::Update;
                        ModalWindows::whenReady(
                            scan, [=] { return leftOpen() || (updating && update->isVisible()); },
                            [=, &closedByItself] {
                                if (updating && update->isVisible() && update->isEnabled())
                                    QTest::mouseClick(update, Qt::LeftButton);
                                if (scan->isVisible() && leftOpen()) {
                                    closedByItself = false;
                                    QTest::mouseClick(ok, Qt::LeftButton);
                                }
                            });
                    }
                },
                30000);
            QApplication::processEvents();

            EXPECT_EQ(shown, (QStringList{QStringLiteral("ScanOptionsDialog"), QStringLiteral("ScanDialog")}));
            EXPECT_EQ(program.prompts.texts(), QStringList{CatalogMaintenance::RefusedChangeMessage(c.refusal)});
            if (!program.prompts.shown().empty()) {
                EXPECT_EQ(program.prompts.shown().back().icon, Prompts::Icon::Critical);
            }
            EXPECT_TRUE(reports.empty()) << reports.front();
            EXPECT_FALSE(QFile::exists(ErrReportFilePath()));
            // Nothing of the disk in the file or in the window; the catalog stays in use.
            EXPECT_FALSE(CatalogDatabase.inTransaction());
            EXPECT_EQ(catalogRows(program.catalogPath()), before);
            EXPECT_TRUE(DatabaseOpen);
            EXPECT_EQ(w->lists()->diskModel().rowCount(), rowsShown);
            // The scan dialog closed as after a scan that stored nothing.
            EXPECT_TRUE(closedByItself);
            EXPECT_FALSE(Scanner::ScanRunning);
            EXPECT_FALSE(Scanner::DiskAdded);
            EXPECT_EQ(Scanner::IDCDCounter, 0);
            ErrorHandling::setReportPresenter({});
        }
    }
}
