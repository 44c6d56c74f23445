// The main window starts headless with the application title as its caption, and its File
// menu's Exit and a failed reopening after compaction close it with the catalog.

#include "base/AppInfo.h"
#include "base/InterfaceTexts.h"
#include "catalog/CatalogConnection.h"
#include "catalog/ConnectionState.h"
#include "lists/ListPanes.h"
#include "mainwindow/windows/MainWindow.h"
#include "options/CatalogWindows.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(MainWindow, ShowsWithTheApplicationTitle)
{
    MainWindow window;
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), AppInfo::AppTitle);
    EXPECT_EQ(window.objectName(), QStringLiteral("MainWindow"));
}

namespace {

// The compaction dialog, during which another program removes the catalog file.
class FileGoneDuringCompaction : public CatalogWindows {
public:
    void showCatalogInformation() override { }
    void showCompactDialog() override { QFile::remove(CatalogPath); }
};

} // namespace

TEST(MainWindow, ExitAndACatalogThatCannotBeReopenedCloseTheWindowAndTheCatalog)
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    FileGoneDuringCompaction compaction;
    CatalogWindows::install(&compaction);
    for (const bool compacting : {false, true}) {
        SCOPED_TRACE(compacting ? "compacting" : "Exit");
        CatalogPath = dir.filePath(QStringLiteral("films.tnwc"));
        ASSERT_TRUE(CatalogConnection::LoginCnn(false));
        auto* window = new MainWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        const QPointer<MainWindow> alive(window);

        if (compacting)
            window->compactCatalog();
        else
            window->exitProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(MainFormFrame::current(), nullptr);
        EXPECT_EQ(MainFormDisks::current(), nullptr);
        EXPECT_EQ(ListPanes::current(), nullptr);
        EXPECT_FALSE(DatabaseOpen || WorkspaceOpen);
    }
    // The catalog that was gone is not made again.
    EXPECT_FALSE(QFileInfo::exists(CatalogPath));
    EXPECT_EQ(prompts.texts(), QStringList{lngDatabaseNotFound + QStringLiteral("\r\n") + CatalogPath});
    CatalogWindows::uninstall(&compaction);
    CatalogPath.clear();
    IsNotConnected = false;
}
