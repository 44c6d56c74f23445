// The main window in the notification area: its icon, minimizing into it, and the tray menu.

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "catalog/Program.h"
#include "core/Common.h"
#include "core/UserSettings.h"
#include "core/windows/CommonWindows.h"
#include "mainwindow/AboutTexts.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/windows/MainWindow.h"
#include "platform/DesktopShell.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QUrl>

// The subject of a support mail: the title and the version.
QString MainWindow::supportMailSubject()
{
    return AboutTexts::SupportMailSubject(AppInfo::versionMajor(), AppInfo::versionMinor());
}

void MainWindow::openWebsite()
{
    ErrScope err("MainWindow.openWebsite");
    ERR_LINE;
    DesktopShell::openAddress(QUrl(AppInfo::websiteAddress(), QUrl::StrictMode));
}

void MainWindow::sendSupportMail()
{
    ErrScope err("MainWindow.sendSupportMail");
    ERR_LINE;
    Common::SendMail(this, AppInfo::supportEmail(), supportMailSubject(), QString());
}

// AddIcon: the program's icon in the notification area, with the title as its tool tip.
void MainWindow::AddIcon()
{
    QSystemTrayIcon* icon = trayIcon();
    icon->setToolTip(lngAppTitle.isEmpty() ? AppInfo::AppTitle : lngAppTitle);
    icon->show();
}

// PopupTray: the tray menu, made each time it opens; the automatic scan shows its check.
QMenu* MainWindow::PopupTray()
{
    if (!m_trayMenu) {
        m_trayMenu = new QMenu(this);
        m_trayMenu->setObjectName(QStringLiteral("PopupTray"));
    }
    m_trayMenu->clear();
    m_commands.setChecked(cmd(CommandId::TrayAutoScan), AutoScanPref);
    for (const CommandRow& row : MainCommandTable()) {
        if (row.bar != CommandBar::TrayMenu)
            continue;
        if (row.beginGroup)
            m_trayMenu->addSeparator();
        m_trayMenu->addAction(commandAction(row.id));
    }
    return m_trayMenu;
}

void MainWindow::trayActivated(int reason)
{
    ErrScope err("MainWindow.trayActivated(reason)", reason);
    try {
        if (reason == QSystemTrayIcon::Trigger) {
            // A left click: the window goes into the tray or comes back, but not while the
            // drive chooser for eject is open over it.
            if (Program::MainFormVisible) {
                ERR_LINE;
                Program::MainFormHide();
            } else if (!Common::isLoad(QStringLiteral("DriveChooser"))) {
                ERR_LINE;
                Program::MainFormShow();
            }
        } else if (reason == QSystemTrayIcon::Context) {
            ERR_LINE;
            PopupTray()->popup(QCursor::pos());
        }
    } catch (...) {
        err.handle();
    }
}

// followWindowState: minimized with the tray preference on, the window goes into the notification
// area; any other state is the one it comes back in. While a modal window is open the window
// stays on the taskbar: the desktop's tray icon takes no clicks then (the toolkit keeps input
// from every window but the modal one), and the modal window would be out of reach.
void MainWindow::followWindowState()
{
    ErrScope err("MainWindow.followWindowState");
    try {
        if (isMinimized()) {
            // The desktop may still report the minimized state the window had before it went
            // into the tray, just after it came back: it stays shown.
            if (Program::MainFormVisible && m_backFromTray.isValid() && m_backFromTray.elapsed() < 1000) {
                ERR_LINE;
                setWindowState(windowState() & ~Qt::WindowMinimized);
                return;
            }
            if (MinimizeToTrayPref && Program::MainFormVisible && trayAvailable() &&
                !QApplication::activeModalWidget()) {
                ERR_LINE;
                AddIcon();
                ERR_LINE;
                Program::MainFormHide();
            }
        } else {
            Program::MainFormState = isMaximized() ? vbMaximized : vbNormal;
        }
    } catch (...) {
        err.handle();
    }
}
