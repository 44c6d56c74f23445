// The main window's placement across runs: where it closed, maximized over its last normal
// placement, not at all while minimized, and a store that cannot be written, which is
// reported without keeping the catalog open.

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogConnection.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "mainwindow/windows/MainWindow.h"
#include "state/CatalogState.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace S = SettingsStore::Section;

class MainWindowPlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        SaveWindowLocationPref = SaveWindowSizePref = true;
        ErrorHandling::resetState();
    }
    void TearDown() override
    {
        Program::Closing();
        CatalogPath.clear();
        SettingsStore::setFilePath(QString());
        SaveWindowLocationPref = SaveWindowSizePref = false;
        ErrorHandling::setReportPresenter({});
        ErrorHandling::resetState();
    }

    static QStringList stored()
    {
        QStringList out;
        for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight", "WindowState"})
            out << SettingsStore::read(S::Main, QString::fromLatin1(key));
        return out;
    }
    static void storeNormalPlacement()
    {
        const SettingsStore::Batch batch;
        SettingsStore::write(S::Main, QStringLiteral("MainLeft"), QStringLiteral("40"));
        SettingsStore::write(S::Main, QStringLiteral("MainTop"), QStringLiteral("30"));
        SettingsStore::write(S::Main, QStringLiteral("MainWidth"), QStringLiteral("700"));
        SettingsStore::write(S::Main, QStringLiteral("MainHeight"), QStringLiteral("500"));
    }

    QTemporaryDir dir;
};

TEST_F(MainWindowPlacement, OpensWhereItClosed)
{
    {
        MainWindow first;
        first.show();
        // Nothing stored: in the middle of the screen, where the dialogs that open with it
        // (the tip of the day) find it before the desktop has framed it.
        const QRect area = first.screen()->availableGeometry();
        EXPECT_LE((first.frameGeometry().center() - area.center()).manhattanLength(), 2);
        first.move(40, 30);
        first.resize(800, 560); // the window cannot be made smaller than 780 x 540
        QApplication::processEvents();
        first.close();
    }
    EXPECT_EQ(stored(), (QStringList{"40", "30", "800", "560", "0"}));

    MainWindow again;
    EXPECT_EQ(again.pos(), QPoint(40, 30));
    EXPECT_EQ(again.size(), QSize(800, 560));
}

TEST_F(MainWindowPlacement, MaximizedItReopensMaximizedOverItsLastNormalPlacement)
{
    storeNormalPlacement();
    {
        MainWindow first;
        first.showMaximized();
        QApplication::processEvents();
        first.close();
    }
    EXPECT_EQ(stored(), (QStringList{"40", "30", "700", "500", "2"}));

    MainWindow again;
    again.show();
    QApplication::processEvents();
    EXPECT_TRUE(again.isMaximized());
    again.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(again.pos(), QPoint(40, 30));
    EXPECT_EQ(again.size(), QSize(700, 500));
}

TEST_F(MainWindowPlacement, ClosedWhileMinimizedItKeepsWhatWasStored)
{
    storeNormalPlacement();
    MainWindow window;
    window.show();
    window.move(300, 200);
    window.showMinimized();
    QApplication::processEvents();
    window.close();
    EXPECT_EQ(stored(), (QStringList{"40", "30", "700", "500", ""}));
}

TEST_F(MainWindowPlacement, APlacementThatCannotBeSavedIsReportedAndTheCatalogIsClosedAllTheSame)
{
    CatalogPath = dir.filePath(QStringLiteral("cat.tnwc"));
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    int reports = 0;
    ErrorHandling::setReportPresenter([&](bool) { ++reports; });
    MainWindow window;
    window.show();

    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("blocker/settings.ini")));
    window.close();

    EXPECT_EQ(reports, 1);
    // The first setting that cannot be written ends the saving; the report names the closing.
    EXPECT_TRUE(ErrorHandling::ErrReportText().contains(QStringLiteral("MainWindow.unloadWindow(")));
    EXPECT_FALSE(DatabaseOpen);
    EXPECT_FALSE(CatalogDatabase.isOpen());
}

} // namespace
