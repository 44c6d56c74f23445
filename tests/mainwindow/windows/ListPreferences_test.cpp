// The list and tree preferences (the font chosen in the options dialog and large icons) on
// every window with lists or trees, each opened from the assembled main window the way the
// program opens it.

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "browse/BrowseWindows.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "lists/windows/FileListView.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "optical/OpticalDialogs.h"
#include "scan/ScanSession.h"
#include "scan/windows/ScanOptionsDialog.h"
#include "state/CatalogState.h"
#include "support/FakeVolumes.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/RealWindowLayers.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

class ListPreferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        const QString section = SettingsStore::Section::PreferencesNew;
        SettingsStore::write(section, QStringLiteral("FontName"), QStringLiteral("DejaVu Serif"));
        SettingsStore::write(section, QStringLiteral("FontItalic"), QStringLiteral("1"));
        SettingsStore::write(section, QStringLiteral("FontBold"), QStringLiteral("1"));
        SettingsStore::write(section, QStringLiteral("FontSize"), QStringLiteral("13"));
        SettingsStore::write(section, QStringLiteral("LvTvLargeIcons"), QStringLiteral("1"));
        UserSettings::IniPreferences();
        ErrorHandling::resetState();
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        CatalogPath = dir.filePath(QStringLiteral("prefs.tnwc"));
        ASSERT_EQ(CatalogMaintenance::CreateDB(CatalogPath, false), 1);
        TestCatalog::addDisks(CatalogDatabase, 1, 1, 3);
        IsNotConnected = false;
        main = std::make_unique<MainWindow>();
        ConnectionState::NotConnected(false);
        main->IniToolBar2();
        main->MenuUpdate();
        main->show();
    }
    void TearDown() override
    {
        main.reset();
        Program::Closing();
        CatalogPath.clear();
        IsNotConnected = false;
        FontNamePref.clear();
        FontItalicPref = false;
        FontBoldPref = false;
        FontSizePref = 0;
        LvTvLargeIconsPref = false;
        ErrorHandling::setReportPresenter({});
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> main;
    QStringList reports;
};

TEST_F(ListPreferences, EveryWindowWithListsOrTreesTakesTheFontAndTheIconSize)
{
    RealWindowLayers layers;
    const QString folder = dir.filePath(QStringLiteral("scan"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    std::optional<FakeVolumes> withDrive;
    const struct {
        const char* window;
        std::function<void()> open;
        QStringList controls;
        bool icons; // false: the window keeps the icons it sets itself
    } windows[] = {
        // The scan dialog comes from the scan options' Scan button.
        {"ScanDialog", [&] { main->executeCommand(cmd(CommandId::DiskScan)); }, {"ListView1", "CatTree"}, true},
        {"ManualEntryDialog", [&] { main->executeCommand(cmd(CommandId::DiskAddManually)); }, {"CatTree"}, true},
        {"StatisticsDialog", [&] { main->executeCommand(cmd(CommandId::ToolsStatistics)); }, {"ListView1"}, true},
        {"SearchWindow", [&] { main->executeCommand(cmd(CommandId::ToolsSearch)); }, {"ListView1"}, true},
        {"ReportWizard", [&] { main->executeCommand(cmd(CommandId::ToolsReport)); }, {"lvReport"}, true},
        {"DiskBrowserWindow",
         [&] { BrowseWindows::current()->browseDisk(main.get(), 1, true, 0, false); },
         {"ListView1", "TreeView1"},
         true},
        {"DriveChooser", [&] { OpticalDialogs::current()->ShowDriveChooser(true, false); }, {"lvDiskToEject"}, false},
        {"DiscCodeDialog",
         [&] {
             // The disc-code window needs an optical drive to choose from.
             withDrive.emplace();
             withDrive->addDisk(QStringLiteral("sr0"), 11, 0, FakeVolumes::Bus::Sata, true, true);
             main->executeCommand(cmd(CommandId::HelpCDCode));
         },
         {"lvDiskToEject"},
         false},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        bool checked = false;
        const QStringList shown = ModalWindows::whileRunning(w.open, [&](QWidget* window) {
            if (auto* options = qobject_cast<ScanOptionsDialog*>(window)) {
                options->chooseFolder(folder);
                options->findChild<QPushButton*>(QStringLiteral("bnScanCD"))->click();
                ModalWindows::pressEscape(options);
                return;
            }
            for (const QString& name : w.controls) {
                SCOPED_TRACE(name.toStdString());
                auto* control = window->findChild<QWidget*>(name);
                ASSERT_NE(control, nullptr);
                // The font of every view that draws the control's rows or column headers.
                QList<QAbstractItemView*> views = control->findChildren<QAbstractItemView*>();
                if (auto* view = qobject_cast<QAbstractItemView*>(control))
                    views.prepend(view);
                ASSERT_FALSE(views.isEmpty());
                for (const QAbstractItemView* view : views) {
                    SCOPED_TRACE(view->metaObject()->className());
                    const QFont font = view->font();
                    EXPECT_EQ(font.family().toStdString(), "DejaVu Serif");
                    EXPECT_TRUE(font.italic());
                    EXPECT_TRUE(font.bold());
                    EXPECT_EQ(font.pointSizeF(), 13.0);
                }
                const int side = w.icons ? 32 : 16;
                if (auto* files = qobject_cast<Lists::FileListView*>(control)) {
                    EXPECT_EQ(files->smallIconSide(), side);
                    EXPECT_EQ(files->details()->iconSize(), QSize(side, side));
                } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
                    if (w.icons) {
                        EXPECT_EQ(view->iconSize(), QSize(side, side));
                    }
                } else {
                    ADD_FAILURE() << "not a list or tree";
                }
            }
            checked = true;
            // The scan dialog scans as it opens; it is closed once its scan has ended and its
            // OK, which replaced Cancel, takes a press.
            auto* idle = new QTimer(window);
            QObject::connect(idle, &QTimer::timeout, window, [window, idle] {
                const auto* ok = window->findChild<QPushButton*>(QStringLiteral("bnOkCancel"));
                if (Scanner::ScanRunning || (ok && !ok->isEnabled()))
                    return;
                idle->stop();
                ModalWindows::pressEscape(window);
            });
            idle->start(10);
        });
        EXPECT_TRUE(shown.contains(QString::fromLatin1(w.window))) << shown.join(u' ').toStdString();
        EXPECT_TRUE(checked);
    }
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

} // namespace
