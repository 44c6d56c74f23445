// File > Compact database on a disk without room for the compacted copy, through the
// assembled program and its real compaction dialog: the space message, then nothing of the
// program's is left beside the catalog, at once and after the next start, and the catalog
// opens again as it was.

#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/PreviousInstance.h"
#include "catalog/Program.h"
#include "core/DriveInfo.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"
#include "options/windows/CompactionDialog.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "support/FileAccess.h"
#include "support/QStringPrinting.h"
#include "support/TestCatalog.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(CompactionOnAFullDisk, TheSpaceMessageLeavesNoFileOfTheProgramsAndTheCatalogAsItWas)
{
    AssembledProgram program;
    const QString folder = program.home.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ScratchMount mount(folder, 8 << 20);
    if (!mount.available())
        GTEST_SKIP() << "mounting a small file system needs root and the right to mount";
    // A catalog of some megabytes, more than the copy keeps in memory before it writes, on a
    // disk whose free space holds only part of its compacted copy.
    const QString catalog = folder + QStringLiteral("/films.tnwc");
    ASSERT_TRUE(QFile::copy(program.catalogPath(), catalog));
    EXPECT_EQ(
        TestCatalog::plainExecute(
            catalog, QStringLiteral("INSERT INTO CDs (FolderName, DriveType, IDC, IDX, DiskNumber, Comment) "
                                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                                    "SELECT 'Archive ' || i, 'FIXED', 1, 1, 0, hex(randomblob(50000)) FROM n")),
        QString());
    ASSERT_GT(QFileInfo(catalog).size(), 4 << 20);
    {
        QFile filler(folder + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        while (filler.write(QByteArray(4096, 'x')) == 4096 && filler.flush()) { }
        filler.close();
        ASSERT_TRUE(filler.resize(filler.size() - (1536 << 10)));
    }
    const QByteArray before = TestCatalog::bytes(catalog);
    const QStringList files{QStringLiteral("filler"), QStringLiteral("films.tnwc")};

    ASSERT_TRUE(program.startOn(catalog));
    MainWindow* w = program.mainWindow();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const int disks = w->lists()->diskModel().rowCount();
    bool stayedOpen = false;
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::FileMenu), cmd(CommandId::FileCompactDB)});
        },
        [&](QWidget* window) {
            auto* dialog = qobject_cast<CompactionDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            QTest::mouseClick(dialog->bnCompact, Qt::LeftButton);
            // Nothing is left of the copy while the dialog waits for another try or Cancel.
            EXPECT_EQ(filesIn(folder), files);
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                QTest::mouseClick(dialog->bnCancel, Qt::LeftButton);
        });
    EXPECT_EQ(shown, QStringList{QStringLiteral("CompactionDialog")});
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(program.prompts.texts().size(), 1);
    EXPECT_EQ(program.prompts.texts()[0],
              lngCannotCompactSpace + QStringLiteral("\r") + lngFreeSpacePrefix + DriveInfo::GetFreeSpace(catalog));
    EXPECT_EQ(program.prompts.shown()[0].icon, Prompts::Icon::Critical);
    // Back in the main window, with the catalog open again as it was.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_EQ(CatalogPath, catalog);
    EXPECT_EQ(w->lists()->diskModel().rowCount(), disks);
    EXPECT_EQ(filesIn(folder), files);
    EXPECT_TRUE(SettingsStore::keys(SettingsStore::Section::WorkFiles).isEmpty());

    // The next start finds nothing to remove and nothing left.
    delete w;
    Program::Closing();
    PreviousInstance::reset();
    program.prompts.clear();
    ASSERT_TRUE(program.startOn(catalog));
    EXPECT_TRUE(program.prompts.texts().isEmpty()) << program.prompts.texts().join(u'|').toStdString();
    EXPECT_EQ(filesIn(folder), files);
    Program::Closing();
    EXPECT_EQ(TestCatalog::bytes(catalog), before);
}
