// A catalog is an SQLite file that other tools may write: a disk added through a plain SQLite
// connection, on which none of the program's functions exist, is listed by the main window
// with the time it was added as its scan date.

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "core/Common.h"
#include "core/UserSettings.h"
#include "lists/DiskListModel.h"
#include "lists/ListColumns.h"
#include "mainwindow/windows/MainWindow.h"
#include "state/CatalogState.h"
#include "state/ViewState.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks that a disk row written by a plain SQLite connection, without a scan date, appears in the
// main window's list with the time of its insertion. The test creates a catalog, ends the
// program's use of it, inserts the row, then logs in again and builds the window on it. Catalog
// path, connection flag and view state are globals, so TearDown resets them for the tests that
// follow.
class CatalogOfOtherTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ErrorHandling::resetState();
        // Keeps the texts, so that the last expectation can print what was reported.
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        UserSettings::IniPreferences();
    }
    void TearDown() override
    {
        // The window goes first, while the catalog state it was built on still stands; left to the
        // fixture's destructor it would outlive the resets below.
        w.reset();
        Program::Closing();
        CatalogPath.clear();
        IsNotConnected = false;
        ViewState::CurrentTreeMode.clear();
        ViewState::CurrentDType.clear();
        ViewState::CurrentNodeKey.clear();
        ErrorHandling::setReportPresenter({});
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    QStringList reports;
    // A pointer, because the window may be built only after the login in the test body.
    std::unique_ptr<MainWindow> w;
};

TEST_F(CatalogOfOtherTools, ADiskAddedByAPlainSqliteConnectionIsListedWithItsScanDate)
{
    CatalogPath = dir.filePath(QStringLiteral("shared.tnwc"));
    ASSERT_EQ(CatalogMaintenance::CreateDB(CatalogPath, false), 1);
    Program::Closing();

    // A second of slack on each side allows for a time stored in whole seconds: an insert at
    // 10:00:05.7 kept as 10:00:05 would otherwise lie before a start taken at 10:00:05.6.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The column list leaves out DateScan, so the date checked below has to come from the database
    // itself.
    ASSERT_EQ(TestCatalog::plainExecute(
                  CatalogPath, QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX, DriveType, IsFolder, "
                                              "Drive_Folder, DriveRoot, Label, TotalSize) VALUES (1, 'Added "
                                              "elsewhere', 1, 1, 'FIXED', 0, '/media/x/', '/media/x/', 'X', 2048)")),
              QString());
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    IsNotConnected = false;
    w = std::make_unique<MainWindow>();
    ConnectionState::NotConnected(false);
    w->IniToolBar2();
    w->MenuUpdate();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));

    Lists::DiskListModel& list = *w->diskList();
    const int r = list.rowOf(QStringLiteral("ID1"));
    // Fatal, since r is used as a row index next.
    ASSERT_GE(r, 0);
    EXPECT_EQ(list.index(r, int(Lists::DiskColumn::Disk)).data().toString(), QStringLiteral("Added elsewhere"));
    Statement stored = CatalogDatabase.prepare(QStringLiteral("SELECT DateScan FROM CDs WHERE IDCD = 1"));
    ASSERT_TRUE(stored.step());
    const QDateTime scanned = stored.columnDate(0);
    EXPECT_TRUE(scanned >= before && scanned <= after) << scanned.toString(Qt::ISODate).toStdString();
    // The expected text comes from the stored date through TimeCorrectView, so the test fixes no
    // date format of its own.
    EXPECT_EQ(list.index(r, int(Lists::DiskColumn::DateScan)).data().toString(), Common::TimeCorrectView(scanned));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

} // namespace
