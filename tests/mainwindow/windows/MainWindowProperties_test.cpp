// The main window's Loan, Returned and Properties commands of the Disks menu and of the disk
// list's menu, on a real catalog.

#include "base/Clock.h"
#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "lists/DiskListModel.h"
#include "lists/Lists.h"
#include "lists/PropertiesOpeners.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "platform/JetValues.h"
#include "state/CatalogState.h"
#include "state/PropertiesWindows.h"
#include "state/ViewState.h"
#include "trees/TreeWindows.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What the commands asked of the properties windows, in order.
class RecordingProperties : public PropertiesWindows, public TreeWindows {
public:
    // One list serves both interfaces, so the order of calls is kept even between a properties
    // window and a node request.
    QStringList calls;
    void showEntries(const QObject*, const QList<qint32>&) override { calls << QStringLiteral("entries"); }
    void showDisk(const QObject*, qint32 IDCD) override { calls << QStringLiteral("disk %1").arg(IDCD); }
    void showDiskLoan(const QObject*, qint32 IDCD) override { calls << QStringLiteral("loan %1").arg(IDCD); }
    // Records the node's ID and then 1 or 0 for a request from the disk list, so ID 5 from there
    // reads "node 5 1". The empty result stands in for the text a real window would return.
    QString showNodeProperties(const QObject*, const NodeRequest& r) override
    {
        calls << QStringLiteral("node %1 %2").arg(r.ID).arg(r.FromDiskList ? 1 : 0);
        return {};
    }
};

// Runs each test on a new catalog in a temporary folder, with the recorder in place of the
// properties windows, so a command's effect is read from its calls, the error reports and the
// database.
class MainWindowProperties : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ErrorHandling::resetState();
        // Error reports are collected as text instead of being shown, so a test can require that
        // there were none and print those that came.
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        UserSettings::IniPreferences();
        // The loan's end is taken from this clock, which makes the date stored by Returned
        // predictable.
        Clock::setFixed(QDateTime(QDate(2024, 5, 17), QTime(9, 0)));
        PropertiesWindows::install(&windows);
        TreeWindows::install(&windows);
        CatalogPath = dir.filePath(QStringLiteral("properties.tnwc"));
        ASSERT_EQ(CatalogMaintenance::CreateDB(CatalogPath, false), 1);
        // Disk 1 lent to contact 1; disk 2 not lent.
        for (int id : {1, 2})
            CatalogDatabase.execute(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX, IDB, DriveType, "
                                                   "IsFolder, Drive_Folder, DriveRoot, Label) VALUES (?, ?, 2, 1, "
                                                   "-1, 'CDROM', 0, '/media/cd/', '/media/cd/', 'L')"),
                                    {id, QStringLiteral("Disk %1").arg(id)});
        // Disk 2 keeps IDB -1, the value for no borrower, which disk 1 must get back when its loan
        // ends.
        CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDB = 1, IsLend = -1, LoanStart = ? WHERE IDCD = 1"),
                                {Jet::fromDate(QDate(2024, 1, 2))});
        IsNotConnected = false;
        w = std::make_unique<MainWindow>();
        ConnectionState::NotConnected(false);
        w->IniToolBar2();
        w->MenuUpdate();
    }
    void TearDown() override
    {
        // The window goes first, while the recorder it may call is still installed and the catalog
        // is still open.
        w.reset();
        TreeWindows::uninstall(&windows);
        PropertiesWindows::uninstall(&windows);
        // This request and the view state below are globals that outlive the fixture; a value left
        // here would reach the next test.
        Lists::PropertiesRequest = 0;
        Program::Closing();
        CatalogPath.clear();
        IsNotConnected = false;
        ViewState::CurrentTreeMode.clear();
        ViewState::CurrentDType.clear();
        ViewState::CurrentNodeKey.clear();
        Clock::setFixed(QDateTime());
        // The presenter captures this fixture, so it must be gone before the fixture is destroyed.
        ErrorHandling::setReportPresenter({});
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }
    // Selects a disk by its key, such as "ID2", and updates the menu explicitly, so that the
    // enabled states read next belong to this selection.
    void select(const QString& key)
    {
        w->diskList()->select(key);
        w->MenuUpdate();
    }

    QTemporaryDir dir;
    RecordingProperties windows;
    std::unique_ptr<MainWindow> w;
    QStringList reports;
};

TEST_F(MainWindowProperties, LoanAndPropertiesOpenTheSelectedDisksWindow)
{
    // Disk 2 is not lent, so this also shows that the loan page opens for a disk without a loan.
    select(QStringLiteral("ID2"));
    w->executeCommand(cmd(CommandId::DiskProperties));
    w->executeCommand(cmd(CommandId::DiskListProperties));
    w->executeCommand(cmd(CommandId::DiskLoan));
    w->executeCommand(cmd(CommandId::DiskListLoan));
    EXPECT_EQ(windows.calls, (QStringList{QStringLiteral("disk 2"), QStringLiteral("disk 2"), QStringLiteral("loan 2"),
                                          QStringLiteral("loan 2")}));
    // The loan commands must leave no request behind, or the next opening could take it for its
    // own.
    EXPECT_EQ(Lists::PropertiesRequest, 0);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(MainWindowProperties, APropertiesRequestWithNothingSelectedIsDroppedNotKeptForALaterClick)
{
    // A loan request made while no disk is selected opens nothing, and a later selection with no
    // request of its own must not open the loan page either.
    w->diskList()->clearSelection();
    // The request is set directly, as if a command had left it; the call below must reset it to 0
    // although it opens nothing.
    Lists::PropertiesRequest = 3;
    PropertiesOpeners::DiskProperties(w.get());
    EXPECT_EQ(Lists::PropertiesRequest, 0);
    select(QStringLiteral("ID2"));
    // A disk is selected now but the request is 0, so this call must open nothing.
    PropertiesOpeners::DiskProperties(w.get());
    EXPECT_TRUE(windows.calls.isEmpty()) << windows.calls.join(u',').toStdString();
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(MainWindowProperties, ReturnedEndsTheSelectedLoan)
{
    select(QStringLiteral("ID2"));
    EXPECT_FALSE(w->commands().enabled(cmd(CommandId::DiskReturned)));
    select(QStringLiteral("ID1"));
    ASSERT_TRUE(w->commands().enabled(cmd(CommandId::DiskReturned)));
    w->executeCommand(cmd(CommandId::DiskReturned));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT IDB FROM CDs WHERE IDCD = 1")).toInt(), -1);
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT IDCD FROM LoanHistory")).toInt(), 1);
    // The clock stands at 9:00, yet the expected value is made from the date alone: the loan ends
    // on a whole day, without a time.
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT LoanEnd FROM LoanHistory")).toDouble(),
              Jet::fromDate(QDate(2024, 5, 17)));
    // There is no select() or MenuUpdate() since the command ran, so Returned itself must have
    // refreshed the enabled state.
    EXPECT_FALSE(w->commands().enabled(cmd(CommandId::DiskReturned)));
}

} // namespace
