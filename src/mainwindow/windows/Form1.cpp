#include "mainwindow/windows/Form1.h"

#include "catalog/mMain.h"
#include "core/AppInfo.h"
#include "core/HuntERR31.h"
#include "core/windows/mRegSettingsWindows.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/Form1FileCommands.h"
#include "mainwindow/mMru.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStyle>
#include <QSystemTrayIcon>

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppInfo::AppTitle);
    resize(900, 600);
    m_lists = new mLV::MainLists(this);
    MainFormFrame::install(this);
    MainFormDisks::install(this);
    Form_Load();
}

Form1::~Form1()
{
    MainFormDisks::uninstall(this);
    MainFormFrame::uninstall(this);
}

void Form1::installLoader()
{
    MainFormFrame::setLoader([] {
        auto* window = new Form1;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    });
}

// Nothing here needs an open catalog.
void Form1::Form_Load()
{
    ErrScope err("Form1.Form_Load");
    try {
        ERR_LINE;
        mRegSettings::GetWindowConfig(this);
        ERR_LINE;
        mMru::LoadMRUList();
        ERR_LINE;
        mMru::ShowMRUList();
    } catch (...) {
        err.handle();
    }
}

// The last step of the program: the placement is saved and the catalog closed. A placement
// that cannot be saved is reported, and the catalog is closed all the same.
void Form1::closeEvent(QCloseEvent* event)
{
    ErrScope err("Form1.Form_Unload");
    try {
        ERR_LINE;
        mRegSettings::SaveWindowConfig(this);
        ERR_LINE;
        m_lists->SaveColumnSize();
    } catch (...) {
        err.handle();
    }
    try {
        ERR_LINE;
        mMain::Closing();
    } catch (...) {
        err.handle();
    }
    event->accept();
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

void Form1::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

// The closing sequence ends the program once this was the last window.
void Form1::unloadMainForm()
{
    close();
}

void Form1::mnuFileNew_Click()
{
    Form1FileCommands::mnuFileNew_Click();
}

void Form1::mnuFileOpen_Click()
{
    Form1FileCommands::mnuFileOpen_Click();
}

void Form1::mnuFileMRU_Click(qint16 Index)
{
    Form1FileCommands::mnuFileMRU_Click(Index);
}

void Form1::mnuFileClear_Click()
{
    Form1FileCommands::mnuFileClear_Click();
}

void Form1::mnuFileInfo_Click()
{
    Form1FileCommands::mnuFileInfo_Click();
}

void Form1::mnuFileClearDB_Click()
{
    Form1FileCommands::mnuFileClearDB_Click();
}

void Form1::mnuFileCompactDB_Click()
{
    Form1FileCommands::mnuFileCompactDB_Click();
}

void Form1::mnuFileExit_Click()
{
    Form1FileCommands::mnuFileExit_Click();
}

// The commands come with the menus and toolbars; what is left is the read-only rule.
void Form1::MenuUpdate()
{
    RORestrictions();
}

QString Form1::selectedDiskKey() const
{
    return m_lists->selectedDiskKey();
}

QString Form1::rememberedKey() const
{
    return QString();
}

void Form1::clearDiskSelection()
{
    m_lists->clearDiskSelection();
}

void Form1::MenuNoBorrow()
{
    RORestrictions();
}

void Form1::removeDiskRow(const QString& key)
{
    m_lists->removeDiskRow(key);
}

// The folder tree and the pane's title come with the contents pane; the file list is emptied.
void Form1::clearDiskContents()
{
    m_lists->clearFileList();
}

void Form1::UpdateCounters() { }

mLV::DiskListModel* Form1::diskList()
{
    return &m_lists->diskModel();
}

mLV::FileListWindow* Form1::contentsPane()
{
    return &m_lists->contentsWindow();
}

int Form1::diskRowCount() const
{
    return m_lists->diskRowCount();
}

void Form1::AddDriveRecord(const Snapshot& rstWork)
{
    m_lists->AddDriveRecord(rstWork);
}

void Form1::clearDiskList()
{
    m_lists->clearDiskList();
}

void Form1::IniList()
{
    m_lists->IniList();
}

void Form1::setDiskListSort(qint16 SortKey, qint16 SortOrder)
{
    m_lists->setDiskListSort(SortKey, SortOrder);
}

void Form1::setFileListSort(qint16 SortKey, qint16 SortOrder)
{
    m_lists->setFileListSort(SortKey, SortOrder);
}

void Form1::SwitchSortDisk(qint16 Sort, bool EnsVis)
{
    m_lists->SwitchSortDisk(Sort, EnsVis);
}

void Form1::SwitchSort(qint16 Sort)
{
    m_lists->SwitchSort(Sort);
}
