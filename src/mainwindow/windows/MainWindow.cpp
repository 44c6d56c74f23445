#include "mainwindow/windows/MainWindow.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "browse/windows/DiskContentsPane.h"
#include "catalog/ConnectionState.h"
#include "catalog/PreviousInstance.h"
#include "catalog/Program.h"
#include "catalog/RecentCatalogs.h"
#include "core/DriveInfo.h"
#include "core/UserSettings.h"
#include "core/WindowPlacement.h"
#include "core/windows/UserSettingsWindows.h"
#include "lists/CatTreeModel.h"
#include "lists/Lists.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/ListHeader.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/FileMenuCommands.h"
#include "mainwindow/MainView.h"
#include "mainwindow/MainWindowSettings.h"
#include "mainwindow/windows/MainWindowLook.h"
#include "options/MainWindowPreferences.h"
#include "options/OptionsWindows.h"
#include "scan/ScanDialogs.h"
#include "state/CatalogState.h"
#include "trees/Trees.h"
#include "trees/windows/CatTreePane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>

#include <utility>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(AppInfo::AppTitle);
    // Until a size is stored: most of the screen, at least 11580 x 7692 twips at 96 dots per
    // inch, so that the panes, the toolbar row and the lists' columns have room.
    const QScreen* shownOn = screen();
    resize(WindowPlacement::firstSize(QSize(772, 513), shownOn ? shownOn->availableGeometry().size() : QSize()));
    m_lists = new Lists::MainLists(this);
    MainFormFrame::install(this);
    MainFormDisks::install(this);
    ListPanes::install(this);
    new MainWindowLook(this);
    loadWindow();
    installDeleteKey();
    installDiskListEvents();
    BeginSubClass();
    // Customize columns of the lists' column menus runs as the command of its menu item.
    connect(m_lists->fileView()->columns(), &Lists::ListHeader::customizeRequested, this,
            [this] { executeCommand(cmd(CommandId::FileHeaderCustomize)); });
    connect(m_lists->diskView()->columns(), &Lists::ListHeader::customizeRequested, this,
            [this] { executeCommand(cmd(CommandId::DiskHeaderCustomize)); });
    installColumnMenus();
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    connect(timer, &QTimer::timeout, this, &MainWindow::refreshCaption);
    timer->start(1000);
}

MainWindow::~MainWindow()
{
    ListPanes::uninstall(this);
    MainFormDisks::uninstall(this);
    MainFormFrame::uninstall(this);
    // The panes go before the lists whose views and models they use.
    delete m_contentsPane;
    delete m_catTreePane;
}

void MainWindow::installLoader()
{
    MainFormFrame::setLoader([] {
        auto* window = new MainWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    });
}

// Nothing here needs an open catalog.
void MainWindow::loadWindow()
{
    ErrScope err("MainWindow.loadWindow");
    try {
        ERR_LINE;
        LoadMenuToolbar();
        ERR_LINE;
        LoadPanes();
        ERR_LINE;
        setAddMode(MainWindowSettings::AddMode.read() == AddModeScan ? cmd(CommandId::TbAddScan)
                                                                     : cmd(CommandId::TbAddManually));
        ERR_LINE;
        MainView::PrepareDeaw();
        ERR_LINE;
        Lists::SwitchView(3);
        ERR_LINE;
        const bool sizeStored = WindowPlacement::MainWidth(SettingsStore::Section::Main).readStored().has_value();
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        applyBarPreferences();
        setLvTvLargeIcons(LvTvLargeIconsPref);
        for (int id = 1; id <= 3; ++id) {
            const bool shown = id == 1 ? PaneCategoriesPref : id == 2 ? PaneDisksPref : PaneDiskContentsPref;
            m_commands.setChecked(cmd(CommandId::ViewPaneCategories) + id - 1, shown);
            setPaneShown(id, shown);
        }
        ERR_LINE;
        MainWindowPreferences::ApplyPreferences(true, -1, -1);
        ERR_LINE;
        RecentCatalogs::LoadMRUList();
        ERR_LINE;
        RecentCatalogs::ShowMRUList();
        ERR_LINE;
        DriveInfo::UnlockAllCD();
        if (!sizeStored) {
            ERR_LINE;
            widenForToolbarRow();
        }
    } catch (...) {
        err.handle();
    }
}

// The last step of the program: the lists, the splitter, the layouts and the placement are
// saved, and the catalog closed. What cannot be saved is reported, and the catalog is closed
// all the same.
void MainWindow::closeEvent(QCloseEvent* event)
{
    ErrScope err("MainWindow.unloadWindow(Cancel)");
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
    // The program ends with its main window, and only with it (the loop does not end by itself
    // when the last window shown closes), also when the window was hidden in the tray or another
    // window is still open; from now on a later start finds no instance to hand over to.
    PreviousInstance::release();
    QCoreApplication::quit();
}

void MainWindow::refreshCaption()
{
    ErrScope err("MainWindow.refreshCaption");
    try {
        ERR_LINE;
        ConnectionState::EditCaption();
    } catch (...) {
        err.handle();
    }
}

QSystemTrayIcon* MainWindow::trayIcon()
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

bool MainWindow::trayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void MainWindow::hideMainForm()
{
    // The windows that belong to this one (the options dialog that start-up opened, a floating
    // pane) go into the tray with it and come back with it. The desktop would only minimize them
    // with it, and a window that belongs to another has no taskbar entry to be brought back by;
    // nor does the desktop keep it over this window once this one was off the screen. A modal
    // window ends when it is hidden; this window never goes into the tray under one.
    m_inTrayWithWindow.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || window->windowModality() != Qt::NonModal ||
            window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            continue;
        QWidget* owner = window->parentWidget();
        while (owner && owner != this)
            owner = owner->parentWidget();
        if (owner) {
            m_inTrayWithWindow << window;
            window->hide();
        }
    }
    hide();
}

void MainWindow::showMainForm()
{
    // A window that went into the tray minimized can still carry the desktop's mark "map it
    // minimized": the toolkit rewrites that mark only when it is asked for a new state, not when
    // the desktop reports one, so the window would come back only to be minimized into the tray
    // again. Passing through another state rewrites the mark for the state it is shown in.
    if (!isVisible() && windowHandle()) {
        const Qt::WindowStates target = windowState();
        m_rewritingState = true;
        setWindowState(target ^ Qt::WindowMaximized);
        setWindowState(target);
        m_rewritingState = false;
        m_backFromTray.start();
    }
    show();
    // Over it again, each as it was before the desktop minimized it with this one.
    for (const QPointer<QWidget>& window : std::exchange(m_inTrayWithWindow, {})) {
        if (!window)
            continue;
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
    }
}

bool MainWindow::mainFormVisible() const
{
    return isVisible();
}

void MainWindow::setMainFormState(qint16 state)
{
    Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == vbMinimized)
        s |= Qt::WindowMinimized;
    else if (state == vbMaximized)
        s |= Qt::WindowMaximized;
    setWindowState(s);
}

void MainWindow::removeTrayIcon()
{
    if (m_trayIcon)
        m_trayIcon->hide();
}

void MainWindow::activateMainForm()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

// The closing sequence ends the program once this was the last window.
void MainWindow::unloadMainForm()
{
    close();
}

void MainWindow::newCatalogFile()
{
    FileMenuCommands::newCatalogFile();
}

void MainWindow::openCatalogFile()
{
    FileMenuCommands::openCatalogFile();
}

void MainWindow::openCatalogPath(const QString& path)
{
    FileMenuCommands::openCatalogPath(path);
}

void MainWindow::openRecentCatalog(qint16 Index)
{
    FileMenuCommands::openRecentCatalog(Index);
}

void MainWindow::clearRecentList()
{
    FileMenuCommands::clearRecentList();
}

void MainWindow::showCatalogInfo()
{
    FileMenuCommands::showCatalogInfo();
}

void MainWindow::clearCatalog()
{
    FileMenuCommands::clearCatalog();
}

void MainWindow::compactCatalog()
{
    FileMenuCommands::compactCatalog();
}

void MainWindow::exitProgram()
{
    FileMenuCommands::exitProgram();
}

QString MainWindow::selectedDiskKey() const
{
    return m_lists->selectedDiskKey();
}

QString MainWindow::rememberedKey() const
{
    return m_rememberedKey;
}

void MainWindow::setRememberedKey(const QString& key)
{
    m_rememberedKey = key;
}

void MainWindow::selectDiskRow(const QString& key)
{
    Lists::DiskListModel& list = m_lists->diskModel();
    if (list.contains(key))
        list.select(key);
}

void MainWindow::focusDiskList()
{
    QWidget* const list = m_lists->diskView();
    if (list->isVisible())
        list->setFocus(Qt::OtherFocusReason);
}

void MainWindow::setDiskListMouseDown(bool down)
{
    m_diskListMouseDown = down;
}

void MainWindow::clearDiskSelection()
{
    m_lists->clearDiskSelection();
}

void MainWindow::removeDiskRow(const QString& key)
{
    m_lists->removeDiskRow(key);
}

// No disk shown: the folder tree and the file list empty, the pane's title the plain one.
void MainWindow::clearDiskContents()
{
    m_rememberedKey.clear();
    if (m_contentsPane)
        m_contentsPane->contents().clearContents();
    else
        m_lists->clearFileList();
    if (m_panes[2])
        m_panes[2]->setWindowTitle(lngDiskContents);
}

void MainWindow::PreFillTree(const QString& Key)
{
    if (m_contentsPane)
        m_contentsPane->contents().PreFillTree(Key);
}

bool MainWindow::contentsShowFolder() const
{
    return m_contentsPane && !m_contentsPane->contents().selectedFolderKey().isEmpty();
}

void MainWindow::UpdateCounters()
{
    if (m_catTree)
        Trees::UpdateCounters(*m_catTree);
}

void MainWindow::CategoryCaption(qint16 mode)
{
    const QString& title = mode == 0 ? lngCategories : mode == 1 ? lngLocations : lngContacts;
    m_commands.setCaption(cmd(CommandId::CategoriesMenu), title);
    m_commands.setCaption(cmd(CommandId::CategorySearch), mode == 0   ? lngSearchThisCategory
                                                          : mode == 1 ? lngSearchThisLocation
                                                                      : lngSearchThisContact);
    if (m_panes[0])
        m_panes[0]->setWindowTitle(title);
}

void MainWindow::CategoryFill(qint16 mode)
{
    if (m_catTree)
        Trees::CategoryFill(*m_catTree, mode);
}

void MainWindow::CheckTab(const QString& Key, const QString& CKey, bool ForceUpdate, bool IsSelected)
{
    MainView::CheckTab(Key, CKey, ForceUpdate, IsSelected);
}

void MainWindow::CheckCBTab(const QString& Key)
{
    MainView::CheckCBTab(Key);
}

void MainWindow::IniToolBar2()
{
    MainView::IniToolBar2();
}

// The first size, four fifths of the screen, may be too narrow for the toolbar row with the
// catalog's kinds of disk: the window is then made as wide as the row, so that no button of the
// default layout hides behind a bar's overflow menu, but never wider than the screen's
// available area. It happens as the window ends loading, with its bars as they are shown: the
// catalog's kinds are put on their bar now, as the start puts them there again in a moment. A
// window without a place of its own is centred again with its new width, before it is shown: a
// window that moved as it was shown would land elsewhere on some desktops.
void MainWindow::widenForToolbarRow()
{
    ErrScope err("MainWindow.widenForToolbarRow");
    if (CatalogDatabase.isOpen()) {
        ERR_LINE;
        MainView::ShowDiskKindButtons();
    }
    int row = 0;
    for (const QToolBar* bar : {Toolbar1, ToolBar2, ToolBar3}) {
        if (bar && !bar->isHidden() && !bar->isFloating() && toolBarArea(bar) == Qt::TopToolBarArea)
            row += bar->sizeHint().width();
    }
    const QScreen* shownOn = screen();
    if (!shownOn || row <= width())
        return;
    resize(qMin(row, shownOn->availableGeometry().width()), height());
    if (!WindowPlacement::MainLeft(SettingsStore::Section::Main).readStored()) {
        ERR_LINE;
        UserSettings::CenterOwner(this);
    }
}

void MainWindow::clearDiskListAndTree()
{
    m_lists->clearDiskList();
    if (m_catTree)
        m_catTree->clear();
}

Lists::DiskListModel* MainWindow::diskList()
{
    return &m_lists->diskModel();
}

Lists::FileListWindow* MainWindow::contentsPane()
{
    return &m_lists->contentsWindow();
}

int MainWindow::diskRowCount() const
{
    return m_lists->diskRowCount();
}

void MainWindow::AddDriveRecord(const Snapshot& rstWork)
{
    m_lists->AddDriveRecord(rstWork);
}

void MainWindow::clearDiskList()
{
    m_lists->clearDiskList();
}

void MainWindow::IniList()
{
    m_lists->IniList();
}

void MainWindow::setDiskListSort(qint16 SortKey, qint16 SortOrder)
{
    m_lists->setDiskListSort(SortKey, SortOrder);
}

void MainWindow::setFileListSort(qint16 SortKey, qint16 SortOrder)
{
    m_lists->setFileListSort(SortKey, SortOrder);
}

void MainWindow::SwitchSortDisk(qint16 Sort, bool EnsVis)
{
    m_lists->SwitchSortDisk(Sort, EnsVis);
}

void MainWindow::SwitchSort(qint16 Sort)
{
    m_lists->SwitchSort(Sort);
}

bool MainWindow::readyForCommands() const
{
    // Long work shows the busy pointer while it lets events run.
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() && !QApplication::overrideCursor();
}

// Start-up without a catalog: the options dialog on its catalog page.
void MainWindow::showOptionsDatabaseNotFound()
{
    Options::PreferencesDatabaseNotFound();
}
