// A catalog that refuses a change, met by the assembled program: a trigger that another tool
// wrote into the file says no to a delete, an insert or an update made through the real
// commands. The user gets a plain message in the catalog's words, never the program-error
// window or a report file, and the catalog keeps what it held.

#include "base/ErrorHandling.h"
#include "base/ErrorReport.h"
#include "base/InterfaceTexts.h"
#include "catalog/CatalogMaintenance.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"
#include "properties/windows/PropertiesDialog.h"
#include "scan/windows/ManualEntryDialog.h"
#include "state/CatalogState.h"
#include "support/QStringPrinting.h"
#include "support/TestCatalog.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QFile>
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
    const Case cases[] = {
        {"Disks > Delete > Yes", "CREATE TRIGGER t1 BEFORE DELETE ON CDs BEGIN SELECT RAISE(ABORT, 'no delete'); END",
         QStringLiteral("no delete"),
         [](AssembledProgram& program, MainWindow* w) {
             UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
             program.prompts.answerNext(Prompts::Answer::Yes);
             UserActions::chooseFromMenus(w, {399, 303});
         }},
        {"Disks > Add manually", "CREATE TRIGGER t2 BEFORE INSERT ON CDs BEGIN SELECT RAISE(ABORT, 'no insert'); END",
         QStringLiteral("no insert"),
         [](AssembledProgram&, MainWindow* w) {
             const QStringList shown = ModalWindows::whileRunning(
                 [&] {
                     UserActions::chooseFromMenus(w, {399, 305});
                 },
                 [](QWidget* window) {
                     auto* dialog = qobject_cast<ManualEntryDialog*>(window);
                     ASSERT_NE(dialog, nullptr);
                     auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fdUserDiskName"));
                     ASSERT_NE(field, nullptr);
                     field->setFocus();
                     QTest::keyClicks(field, QStringLiteral("Spare"));
                     QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("bnAdd")), Qt::LeftButton);
                     // The window keeps what was typed, for another try or Cancel.
                     if (dialog->isVisible())
                         ModalWindows::pressEscape(dialog);
                 });
             EXPECT_EQ(shown, QStringList{QStringLiteral("ManualEntryDialog")});
         }},
        {"Disks > Properties > OK",
         "CREATE TRIGGER t3 BEFORE UPDATE ON CDs BEGIN SELECT RAISE(ABORT, 'no update'); END",
         QStringLiteral("no update"),
         [](AssembledProgram&, MainWindow* w) {
             UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
             const QStringList shown = ModalWindows::whileRunning(
                 [&] {
                     UserActions::chooseFromMenus(w, {399, 304});
                 },
                 [](QWidget* window) {
                     auto* dialog = qobject_cast<PropertiesDialog*>(window);
                     ASSERT_NE(dialog, nullptr);
                     dialog->fdDriveShow->setFocus();
                     dialog->fdDriveShow->selectAll();
                     QTest::keyClicks(dialog->fdDriveShow, QStringLiteral("Zulu"));
                     QTest::mouseClick(dialog->bnOK, Qt::LeftButton);
                     // The window stays open with the user's texts; Esc leaves it.
                     EXPECT_TRUE(dialog->isVisible());
                     if (dialog->isVisible())
                         ModalWindows::pressEscape(dialog);
                 });
             EXPECT_EQ(shown, QStringList{QStringLiteral("PropertiesDialog")});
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
