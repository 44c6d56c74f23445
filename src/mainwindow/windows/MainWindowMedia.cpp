// The main window hears the system: volumes mounted and unmounted (inserted media queued for
// the automatic scan), and keeps its smallest size.

#include "base/ErrorHandling.h"
#include "catalog/Program.h"
#include "core/windows/CommonWindows.h"
#include "mainwindow/MediaArrivals.h"
#include "mainwindow/windows/MainWindow.h"
#include "platform/MountTableWatch.h"
#include "scan/ScanSession.h"
#include "scan/Scanner.h"

#include <QTimer>

// BeginSubClass: the watch on the mount table, the deferred scan's timer and the smallest
// size the window can be dragged to (11700 by 8100 twips).
void MainWindow::BeginSubClass()
{
    ErrScope err("MainWindow.BeginSubClass");
    try {
        setMinimumSize(11700 / 15, 8100 / 15);
        TimerStartScan = new QTimer(this);
        TimerStartScan->setObjectName(QStringLiteral("TimerStartScan"));
        TimerStartScan->setSingleShot(true);
        TimerStartScan->setInterval(1);
        connect(TimerStartScan, &QTimer::timeout, this, &MainWindow::startAutomaticScan);
        ERR_LINE;
        m_knownVolumes = VolumeLayer::current().volumes(VolumeLayer::Detail::Identity);
        auto* watch = new MountTableWatch(this);
        connect(watch, &MountTableWatch::changed, this, &MainWindow::volumesChanged);
    } catch (...) {
        err.handle();
    }
}

void MainWindow::volumesChanged()
{
    ErrScope err("MainWindow.volumesChanged");
    try {
        ERR_LINE;
        const QList<Volume> now = VolumeLayer::current().volumes(VolumeLayer::Detail::Identity);
        const MediaArrivals::Change change = MediaArrivals::Compare(m_knownVolumes, now);
        m_knownVolumes = now;
        ERR_LINE;
        if (MediaArrivals::OnDeviceChange(change, Common::isLoad(QStringLiteral("ScanOptionsDialog")),
                                          Common::isLoad(QStringLiteral("DriveChooser"))))
            TimerStartScan->start();
    } catch (...) {
        err.handle();
    }
}

// The deferred automatic scan: one tick per arming; the window comes back from the tray and
// the scan-options dialog opens, which scans the queued media.
void MainWindow::startAutomaticScan()
{
    ErrScope err("MainWindow.startAutomaticScan");
    try {
        Scanner::AutoScanFromTimer = true;
        TimerStartScan->stop();
        ERR_LINE;
        Program::MainFormShow();
        ERR_LINE;
        Scanner::AddNewDisk();
        ERR_LINE;
        MenuUpdate();
    } catch (...) {
        err.handle();
    }
}
