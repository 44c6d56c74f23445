#include "mainwindow/windows/Form1.h"

#include "browse/windows/DiskContentsPane.h"
#include "catalog/PreviousInstance.h"
#include "catalog/Program.h"
#include "core/AppInfo.h"
#include "core/DriveInfo.h"
#include "core/ErrorHandling.h"
#include "core/InterfaceTexts.h"
#include "core/UserSettings.h"
#include "core/windows/UserSettingsWindows.h"
#include "lists/Lists.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/ListHeader.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/CommonConnection.h"
#include "mainwindow/Form1FileCommands.h"
#include "mainwindow/MainWindowSettings.h"
#include "mainwindow/mMru.h"
#include "mainwindow/mToolBar.h"
#include "mainwindow/windows/Form1Look.h"
#include "options/OptionsWindows.h"
#include "options/UserSettingsApply.h"
#include "scan/ScanDialogs.h"
#include "trees/CatTreeModel.h"
#include "trees/Trees.h"
#include "trees/windows/CatTreePane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppInfo::AppTitle);
    // 11580 x 7692 twips at 96 dots per inch, until a placement is stored.
    resize(772, 513);
    m_lists = new Lists::MainLists(this);
    MainFormFrame::install(this);
    MainFormDisks::install(this);
    new Form1Look(this);
    loadWindow();
    installDeleteKey();
    installDiskListEvents();
    BeginSubClass();
    // Customize columns of the lists' column menus runs as the command of its menu item.
    connect(m_lists->fileView()->columns(), &Lists::ListHeader::customizeRequested, this,
            [this] { executeCommand(10105); });
    connect(m_lists->diskView()->columns(), &Lists::ListHeader::customizeRequested, this,
            [this] { executeCommand(10215); });
    installColumnMenus();
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    connect(timer, &QTimer::timeout, this, &Form1::Timer1_Timer);
    timer->start(1000);
}

Form1::~Form1()
{
    MainFormDisks::uninstall(this);
    MainFormFrame::uninstall(this);
    // The panes go before the lists whose views and models they use.
    delete m_contentsPane;
    delete m_catTreePane;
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
void Form1::loadWindow()
{
    ErrScope err("Form1.loadWindow");
    try {
        ERR_LINE;
        LoadMenuToolbar();
        ERR_LINE;
        LoadPanes();
        ERR_LINE;
        setAddMode(MainWindowSettings::AddMode.read() == AddModeScan ? cmd(CommandId::TbAddScan)
                                                                     : cmd(CommandId::TbAddManually));
        ERR_LINE;
        mToolBar::PrepareDeaw();
        ERR_LINE;
        Lists::SwitchView(3);
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        applyBarPreferences();
        setLvTvLargeIcons(LvTvLargeIconsPref);
        for (int id = 1; id <= 3; ++id) {
            const bool shown = id == 1 ? PaneCategoriesPref : id == 2 ? PaneDisksPref : PaneDiskContentsPref;
            m_commands.setChecked(516 + id, shown);
            setPaneShown(id, shown);
        }
        ERR_LINE;
        UserSettings::ApplyPreferences(true, -1, -1);
        ERR_LINE;
        mMru::LoadMRUList();
        ERR_LINE;
        mMru::ShowMRUList();
        ERR_LINE;
        DriveInfo::UnlockAllCD();
    } catch (...) {
        err.handle();
    }
}

// The last step of the program: the lists, the splitter, the layouts and the placement are
// saved, and the catalog closed. What cannot be saved is reported, and the catalog is closed
// all the same.
void Form1::closeEvent(QCloseEvent* event)
{
    ErrScope err("Form1.unloadWindow(Cancel)");
    try {
        ERR_LINE;
        m_lists->SaveColumnSize();
        ERR_LINE;
        MainWindowSettings::SplitterShare.write(m_splitterShare);
        if (m_panes[2])
            m_panes[2]->setWindowTitle(lngDiskContents);
        ERR_LINE;
        saveLayouts();
        ERR_LINE;
        UserSettings::SaveWindowConfig(this);
        if (!isVisible())
            removeTrayIcon();
        ERR_LINE;
        DriveInfo::UnlockAllCD();
    } catch (...) {
        err.handle();
    }
    try {
        ERR_LINE;
        Program::Closing();
    } catch (...) {
        err.handle();
    }
    event->accept();
    // The program ends with its main window, also when the window was hidden in the tray
    // (the toolkit ends its loop only when the last visible window closes) or another window
    // is still open; from now on a later start finds no instance to hand over to.
    PreviousInstance::release();
    QCoreApplication::quit();
}

void Form1::Timer1_Timer()
{
    ErrScope err("Form1.Timer1_Timer");
    try {
        ERR_LINE;
        Common::EditCaption();
    } catch (...) {
        err.handle();
    }
}

QSystemTrayIcon* Form1::trayIcon()
{
    if (!m_trayIcon) {
        m_trayIcon = new QSystemTrayIcon(this);
        m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
        const QIcon icon = windowIcon();
        m_trayIcon->setIcon(icon.isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : icon);
        m_trayIcon->setToolTip(AppInfo::AppTitle);
        connect(m_trayIcon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { trayActivated(int(reason)); });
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

QString Form1::selectedDiskKey() const
{
    return m_lists->selectedDiskKey();
}

QString Form1::rememberedKey() const
{
    return m_rememberedKey;
}

void Form1::setRememberedKey(const QString& key)
{
    m_rememberedKey = key;
}

void Form1::selectDiskRow(const QString& key)
{
    Lists::DiskListModel& list = m_lists->diskModel();
    if (list.contains(key))
        list.select(key);
}

void Form1::setDiskListMouseDown(bool down)
{
    m_diskListMouseDown = down;
}

void Form1::clearDiskSelection()
{
    m_lists->clearDiskSelection();
}

void Form1::removeDiskRow(const QString& key)
{
    m_lists->removeDiskRow(key);
}

// No disk shown: the folder tree and the file list empty, the pane's title the plain one.
void Form1::clearDiskContents()
{
    m_rememberedKey.clear();
    if (m_contentsPane)
        m_contentsPane->contents().clearContents();
    else
        m_lists->clearFileList();
    if (m_panes[2])
        m_panes[2]->setWindowTitle(lngDiskContents);
}

void Form1::PreFillTree(const QString& Key)
{
    if (m_contentsPane)
        m_contentsPane->contents().PreFillTree(Key);
}

bool Form1::contentsShowFolder() const
{
    return m_contentsPane && !m_contentsPane->contents().selectedFolderKey().isEmpty();
}

void Form1::UpdateCounters()
{
    if (m_catTree)
        Trees::UpdateCounters(*m_catTree);
}

void Form1::CategoryCaption(qint16 mode)
{
    const QString& title = mode == 0 ? lngCategories : mode == 1 ? lngLocations : lngContacts;
    m_commands.setCaption(cmd(CommandId::CategoriesMenu), title);
    m_commands.setCaption(cmd(CommandId::CategorySearch), mode == 0   ? lngSearchThisCategory
                                                          : mode == 1 ? lngSearchThisLocation
                                                                      : lngSearchThisContact);
    if (m_panes[0])
        m_panes[0]->setWindowTitle(title);
}

void Form1::CheckTab(const QString& Key, const QString& CKey, bool ForceUpdate, bool IsSelected)
{
    mToolBar::CheckTab(Key, CKey, ForceUpdate, IsSelected);
}

void Form1::CheckCBTab(const QString& Key)
{
    mToolBar::CheckCBTab(Key);
}

void Form1::IniToolBar2()
{
    mToolBar::IniToolBar2();
}

void Form1::clearDiskListAndTree()
{
    m_lists->clearDiskList();
    if (m_catTree)
        m_catTree->clear();
}

Lists::DiskListModel* Form1::diskList()
{
    return &m_lists->diskModel();
}

Lists::FileListWindow* Form1::contentsPane()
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

// Start-up without a catalog: the options dialog on its catalog page.
void Form1::showOptionsDatabaseNotFound()
{
    mOptions::PreferencesDatabaseNotFound();
}
