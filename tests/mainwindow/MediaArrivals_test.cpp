// Volumes that come and go: which arrivals are queued for the automatic scan, which roots
// leave the queue, and when the automatic scan is armed.

#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "mainwindow/MediaArrivals.h"
#include "scan/ScanSession.h"

#include <gtest/gtest.h>

namespace {

Volume vol(const char* root, DriveKind kind, bool mounted = true)
{
    Volume v;
    v.root = QString::fromLatin1(root);
    v.kind = kind;
    v.mounted = mounted;
    return v;
}

class MediaArrivalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scanner::NewMediaDrives = {QStringLiteral("/media/old/"), QStringLiteral("/media/cd/"),
                                   QStringLiteral("/media/other/")};
        Program::MainFormVisible = false;
        AutoScanPref = true;
    }
    void TearDown() override
    {
        Scanner::NewMediaDrives.clear();
        Program::MainFormVisible = false;
        AutoScanPref = false;
    }
};

TEST_F(MediaArrivalsTest, DiscsAndSharesAreQueuedOldestFirstAndRemovedRootsLeaveTheQueue)
{
    const QList<Volume> before{vol("/", DriveKind::Fixed), vol("/media/cd/", DriveKind::CdRom),
                               vol("/dev/sr1/", DriveKind::CdRom, false)};
    const QList<Volume> after{vol("/", DriveKind::Fixed), vol("/media/dvd/", DriveKind::CdRom),
                              vol("/mnt/share/", DriveKind::Remote), vol("/media/stick/", DriveKind::Removable),
                              vol("/dev/sr0/", DriveKind::CdRom, false)};
    const MediaArrivals::Change change = MediaArrivals::Compare(before, after);
    QStringList arrived;
    for (const Volume& v : change.arrived)
        arrived << v.root;
    // An optical drive that lost its disc is listed by its device, but it is no arrival.
    EXPECT_EQ(arrived, (QStringList{"/media/dvd/", "/mnt/share/", "/media/stick/"}));
    EXPECT_EQ(change.removed, (QStringList{"/media/cd/", "/dev/sr1/"}));

    EXPECT_TRUE(MediaArrivals::OnDeviceChange(change, false, false));
    // The stick arrived but is no medium: nothing queued for it.
    EXPECT_EQ(Scanner::NewMediaDrives, (QStringList{"/media/old/", "/media/other/", "/media/dvd/", "/mnt/share/"}));
}

TEST_F(MediaArrivalsTest, TheAutomaticScanIsArmedOnlyFromTheTrayWithAutoScanOnAndNoScanDialogOpen)
{
    const MediaArrivals::Change stick{{vol("/media/stick/", DriveKind::Removable)}, {}};
    const MediaArrivals::Change removal{{}, {QStringLiteral("/media/cd/")}};
    struct Case {
        const MediaArrivals::Change* change;
        bool visible, autoScan, scanOptions, chooser, armed;
    };
    const Case cases[] = {
        {&stick, false, true, false, false, true},    // queues nothing, arms all the same
        {&stick, true, true, false, false, false},    // the window is shown
        {&stick, false, false, false, false, false},  // automatic scan off
        {&stick, false, true, true, false, false},    // the scan-options dialog is open
        {&stick, false, true, false, true, false},    // the drive chooser is open
        {&removal, false, true, false, false, false}, // a removal never arms
    };
    for (const Case& c : cases) {
        Program::MainFormVisible = c.visible;
        AutoScanPref = c.autoScan;
        EXPECT_EQ(MediaArrivals::OnDeviceChange(*c.change, c.scanOptions, c.chooser), c.armed)
            << c.visible << c.autoScan << c.scanOptions << c.chooser;
    }
    EXPECT_FALSE(Scanner::NewMediaDrives.contains(QStringLiteral("/media/cd/")));
}

} // namespace
