// The real main window hears volumes come and go: an inserted disc is queued for the automatic
// scan and, while the window is in the tray, arms the deferred scan; the window keeps its
// smallest size.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "scan/ScanSession.h"
#include "support/FakeVolumes.h"
#include "support/ScriptedPrompts.h"
#include "support/windows/ModalWindows.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowMedia, AnInsertedDiscIsQueuedAndArmsTheScanFromTheTray)
{
    QTemporaryDir dir;
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
    FakeVolumes fake;
    fake.addDisk(QStringLiteral("sda"), 8, 0, FakeVolumes::Bus::Sata);
    fake.addPartition(QStringLiteral("sda"), QStringLiteral("sda1"), 8, 1);
    fake.addDisk(QStringLiteral("sr0"), 11, 0, FakeVolumes::Bus::Sata, true, true);
    const QString data = fake.folder(QStringLiteral("data"));
    fake.addMount(QStringLiteral("8:1"), QStringLiteral("/"), data, QStringLiteral("ext4"),
                  QStringLiteral("/dev/sda1"));

    MainWindow w;
    EXPECT_EQ(w.minimumSize(), QSize(780, 540));
    ASSERT_NE(w.TimerStartScan, nullptr);
    Scanner::NewMediaDrives.clear();
    Program::MainFormVisible = false;
    AutoScanPref = true;

    const QString disc = fake.folder(QStringLiteral("disc"));
    fake.addMount(QStringLiteral("11:0"), QStringLiteral("/"), disc, QStringLiteral("iso9660"),
                  QStringLiteral("/dev/sr0"), QStringLiteral("ro"));
    w.volumesChanged();
    EXPECT_EQ(Scanner::NewMediaDrives, QStringList{disc + u'/'});
    EXPECT_TRUE(w.TimerStartScan->isActive());
    EXPECT_EQ(w.TimerStartScan->interval(), 1);
    w.TimerStartScan->stop();

    // Nothing new: nothing queued, nothing armed.
    w.volumesChanged();
    EXPECT_FALSE(w.TimerStartScan->isActive());
    EXPECT_EQ(Scanner::NewMediaDrives.size(), 1);

    // The tray menu's "Open scan dialog when CD is inserted" shows its check mark.
    w.commands().setChecked(cmd(CommandId::TrayAutoScan), true);
    EXPECT_TRUE(w.commandAction(cmd(CommandId::TrayAutoScan))->isChecked());
    // Choosing it switches the automatic scan off and stores that at once; again, on.
    for (const bool on : {false, true}) {
        w.executeCommand(cmd(CommandId::TrayAutoScan));
        EXPECT_EQ(AutoScanPref, on);
        EXPECT_EQ(w.commandAction(cmd(CommandId::TrayAutoScan))->isChecked(), on);
        EXPECT_EQ(SettingsStore::read(SettingsStore::Section::PreferencesNew, QStringLiteral("AutoScan")),
                  on ? QStringLiteral("1") : QStringLiteral("0"));
    }

    Scanner::NewMediaDrives.clear();
    AutoScanPref = false;
    Program::MainFormVisible = false;
    SettingsStore::setFilePath(QString());
}

// A machine without an optical drive: the toolbar's tray buttons and Help > CD code say so
// instead of doing nothing, and the disc-code window does not open on an empty drive list.
TEST(MainWindowMedia, WithoutAnOpticalDriveItsCommandsSaySo)
{
    QTemporaryDir dir;
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
    FakeVolumes fake;
    fake.addDisk(QStringLiteral("sda"), 8, 0, FakeVolumes::Bus::Sata);
    fake.addPartition(QStringLiteral("sda"), QStringLiteral("sda1"), 8, 1);
    fake.addMount(QStringLiteral("8:1"), QStringLiteral("/"), fake.folder(QStringLiteral("data")),
                  QStringLiteral("ext4"), QStringLiteral("/dev/sda1"));
    ScriptedPrompts prompts;
    MainWindow w;
    w.show();

    for (const qint32 id : {cmd(CommandId::TbEject), cmd(CommandId::TbClose)}) {
        QWidget* button = w.ToolBar3->widgetForAction(w.commandAction(id));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    const QStringList opened = ModalWindows::whileRunning(
        [&] { w.commandAction(cmd(CommandId::HelpCDCode))->trigger(); }, [](QWidget* modal) { modal->close(); });

    EXPECT_EQ(prompts.texts(), QStringList(3, lngNoOpticalDrive));
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
    SettingsStore::setFilePath(QString());
}

} // namespace
