// The main window's catalog state: the commands that need a catalog, the title, and the work
// that still reaches a catalog given up.

#include "base/ErrorHandling.h"
#include "base/ErrorReport.h"
#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/Workspace.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "support/ScriptedPrompts.h"
#include "support/StubMainForm.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CommandsAndTitle : public StubMainFormFrame {
public:
    QMap<qint32, bool> enabled;
    QString caption;

    void setCaption(const QString& c) override { caption = c; }
    QList<qint32> commandIds() const override { return enabled.keys(); }
    void setCommandEnabled(qint32 id, bool on) override { enabled[id] = on; }
};

class MainWindowState : public ::testing::Test {
protected:
    void SetUp() override { MainFormFrame::install(&frame); }
    void TearDown() override
    {
        MainFormFrame::uninstall(&frame);
        IsNotConnected = false;
        BDSizeOnTitlePref = false;
        CatalogPath.clear();
    }
    CommandsAndTitle frame;
};

} // namespace

TEST_F(MainWindowState, WithoutACatalogOnlyTheCommandsThatNeedNoneStayEnabled)
{
    // Stay: recent catalog 20, New, Open, Recent files, Exit, Clear list, the File menu,
    // the pane toggle 520, Options, Help 700 and 706, a column-header command, the first tray
    // command, the toolbar's help button, the toolbar list. The others need a catalog, among
    // them the access-mode submenu 110, Clear 103, Access options 109 and Scan 300.
    const QList<qint32> stay = {
        cmd(CommandId::RecentLast),     cmd(CommandId::FileNew),          cmd(CommandId::FileOpen),
        cmd(CommandId::FileRecentMenu), cmd(CommandId::FileExit),         cmd(CommandId::FileClearList),
        cmd(CommandId::FileMenu),       cmd(CommandId::ViewRestorePanes), cmd(CommandId::ToolsOptions),
        cmd(CommandId::HelpContents),   cmd(CommandId::HelpAbout),        cmd(CommandId::FileHeaderFirst),
        cmd(CommandId::TrayRestore),    cmd(CommandId::TbHelp),           cmd(CommandId::ToolbarList)};
    const QList<qint32> need = {
        cmd(CommandId::AccessModeMenu), cmd(CommandId::FileClearDB),     cmd(CommandId::AccessOptions),
        cmd(CommandId::DiskScan),       cmd(CommandId::ToolsStatistics), cmd(CommandId::HelpTip) + 1,
        cmd(CommandId::TbAdd),          cmd(CommandId::RecentLast) + 1,  cmd(CommandId::TbReport)};
    for (const qint32 id : stay + need)
        frame.enabled.insert(id, true);

    ConnectionState::NotConnected(true);
    EXPECT_TRUE(IsNotConnected);
    for (const qint32 id : stay)
        EXPECT_TRUE(frame.enabled.value(id)) << id;
    for (const qint32 id : need)
        EXPECT_FALSE(frame.enabled.value(id)) << id;

    // Afterwards every command is enabled again, also one a selection rule had disabled.
    frame.enabled[cmd(CommandId::ViewRestorePanes)] = false;
    ConnectionState::NotConnected(false);
    EXPECT_FALSE(IsNotConnected);
    for (const qint32 id : need)
        EXPECT_TRUE(frame.enabled.value(id)) << id;
    EXPECT_FALSE(frame.enabled.value(cmd(CommandId::ViewRestorePanes)));
}

TEST_F(MainWindowState, TheTitleShowsTheCatalogAndItsSizeOnlyWhileOneIsUsable)
{
    QTemporaryDir dir;
    CatalogPath = dir.filePath(QStringLiteral("films.tnwc"));
    QFile file(CatalogPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(999, 'x'));
    file.close();

    struct Case {
        bool notConnected;
        bool size;
        QString title;
    };
    const Case cases[] = {
        {true, true, QStringLiteral("Tarnwick Deluxe")},
        {false, false, QStringLiteral("Tarnwick Deluxe - ") + CatalogPath},
        {false, true,
         QStringLiteral("Tarnwick Deluxe - ") + CatalogPath + QStringLiteral(" - Database size: 999 bytes")},
    };
    for (const Case& c : cases) {
        IsNotConnected = c.notConnected;
        BDSizeOnTitlePref = c.size;
        ConnectionState::EditCaption();
        EXPECT_EQ(frame.caption, c.title);
    }
}

// The program gave its catalog up after telling the user why (its file was replaced, say): what
// an event handler still does with it ends without a program-error window or a report. A
// catalog opened again is the program's as before, and one closed without being given up still
// says that it is not open.
TEST_F(MainWindowState, WorkThatReachesTheCatalogAfterItWasGivenUpEndsWithoutAReport)
{
    QTemporaryDir dir;
    CatalogPath = dir.filePath(QStringLiteral("given.tnwc"));
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    int shown = 0;
    ErrorHandling::setReportPresenter([&](bool) { ++shown; });
    const auto handler = [] {
        ErrScope err("Test.handler");
        try {
            ERR_LINE;
            Snapshot rs(CatalogDatabase, QStringLiteral("SELECT IDCD FROM CDs"));
        } catch (...) {
            err.handle();
        }
    };

    ConnectionState::GiveUpCatalog();
    EXPECT_TRUE(IsNotConnected);
    handler();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(QFileInfo::exists(ErrReportFilePath()));
    const auto number = [] {
        try {
            CatalogWorkspace.BeginTrans();
        } catch (const AppError& e) {
            ErrClear();
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(number(), DbError::CatalogGivenUp);

    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    handler();
    EXPECT_EQ(shown, 0);
    Program::Closing();
    EXPECT_EQ(number(), DbError::ObjectClosed);
    ErrorHandling::setReportPresenter({});
    ErrorHandling::resetState();
}

// A catalog replaced while an operation still holds its transaction open and lets events
// through (a scan, whose writer thread writes in it): the catalog is given up once that
// transaction has ended, never under it.
TEST_F(MainWindowState, ACatalogIsGivenUpOnlyOnceTheTransactionOpenOnItHasEnded)
{
    QTemporaryDir dir;
    CatalogPath = dir.filePath(QStringLiteral("replaced.tnwc"));
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    ScriptedPrompts prompts;
    {
        Transaction transaction(CatalogWorkspace);
        CatalogMaintenance::TellReplacedCatalog(CatalogPath);
        EXPECT_EQ(prompts.shown().size(), 1U);
        // The operation goes on for a while, letting the events through.
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(60);
            EXPECT_FALSE(IsNotConnected);
            EXPECT_TRUE(CatalogDatabase.isOpen());
        }
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return IsNotConnected; }));
    EXPECT_FALSE(CatalogDatabase.isOpen());
    Program::Closing();
}
