#include "mainwindow/windows/Form1.h"

#include "core/AppInfo.h"

#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppInfo::AppTitle);
    resize(900, 600);
    MainFormFrame::install(this);
}

Form1::~Form1()
{
    MainFormFrame::uninstall(this);
}

QSystemTrayIcon* Form1::trayIcon()
{
    if (!m_trayIcon) {
        m_trayIcon = new QSystemTrayIcon(this);
        m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
        const QIcon icon = windowIcon();
        m_trayIcon->setIcon(icon.isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : icon);
        m_trayIcon->setToolTip(AppInfo::AppTitle);
    }
    return m_trayIcon;
}

bool Form1::trayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void Form1::hideMainForm()
{
    hide();
}

void Form1::showMainForm()
{
    show();
}

bool Form1::mainFormVisible() const
{
    return isVisible();
}

void Form1::setMainFormState(qint16 state)
{
    Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == vbMinimized)
        s |= Qt::WindowMinimized;
    else if (state == vbMaximized)
        s |= Qt::WindowMaximized;
    setWindowState(s);
}

void Form1::removeTrayIcon()
{
    if (m_trayIcon)
        m_trayIcon->hide();
}

void Form1::activateMainForm()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}
