// The real main window hears volumes come and go: an inserted disc is queued for the automatic
// scan and, while the window is in the tray, arms the deferred scan; the window keeps its
// smallest size.

#include "catalog/mMain.h"
#include "core/HuntERR31.h"
#include "core/SettingsStore.h"
#include "core/mRegSettings.h"
#include "mainwindow/windows/Form1.h"
#include "scan/ScanSession.h"
#include "support/FakeVolumes.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTimer>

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

    Form1 w;
    EXPECT_EQ(w.minimumSize(), QSize(780, 540));
    ASSERT_NE(w.TimerStartScan, nullptr);
    mScanCD::NewMediaDrives.clear();
    mMain::MainFormVisible = false;
    AutoScanPref = true;

    const QString disc = fake.folder(QStringLiteral("disc"));
    fake.addMount(QStringLiteral("11:0"), QStringLiteral("/"), disc, QStringLiteral("iso9660"),
                  QStringLiteral("/dev/sr0"), QStringLiteral("ro"));
    w.volumesChanged();
    EXPECT_EQ(mScanCD::NewMediaDrives, QStringList{disc + u'/'});
    EXPECT_TRUE(w.TimerStartScan->isActive());
    EXPECT_EQ(w.TimerStartScan->interval(), 1);
    w.TimerStartScan->stop();

    // Nothing new: nothing queued, nothing armed.
    w.volumesChanged();
    EXPECT_FALSE(w.TimerStartScan->isActive());
    EXPECT_EQ(mScanCD::NewMediaDrives.size(), 1);

    // The tray menu's "Open scan dialog when CD is inserted" shows its check mark.
    w.commands().setChecked(10301, true);
    EXPECT_TRUE(w.commandAction(10301)->isChecked());
    // Choosing it switches the automatic scan off and stores that at once; again, on.
    for (const bool on : {false, true}) {
        w.executeCommand(10301);
        EXPECT_EQ(AutoScanPref, on);
        EXPECT_EQ(w.commandAction(10301)->isChecked(), on);
        EXPECT_EQ(SettingsStore::read(SettingsStore::Section::PreferencesNew, QStringLiteral("AutoScan")),
                  on ? QStringLiteral("1") : QStringLiteral("0"));
    }

    mScanCD::NewMediaDrives.clear();
    AutoScanPref = false;
    mMain::MainFormVisible = false;
    SettingsStore::setFilePath(QString());
}

} // namespace
