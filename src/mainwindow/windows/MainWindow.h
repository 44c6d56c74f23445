#pragma once
// The main window: trees, disk list and disk contents in docking panes. Start-up creates it
// through the loader (installLoader); while it exists it is the program's MainFormFrame,
// MainFormDisks and ListPanes.

#include "lists/ListPanes.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandActions.h"
#include "mainwindow/CommandRules.h"
#include "platform/VolumeLayer.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class CatTreePane;
class DiskContentsPane;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QTreeView;
class QSystemTrayIcon;
class QToolBar;

class MainWindow : public QMainWindow, public MainFormFrame, public MainFormDisks, public ListPanes {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Makes MainFormFrame::Load create the main window: one instance, shown, deleted when
    // it closes.
    static void installLoader();

    // The program's icon in the notification area, created on first use.
    QSystemTrayIcon* trayIcon();

    // MainFormFrame
    bool trayAvailable() const override;
    void hideMainForm() override;
    void showMainForm() override;
    bool mainFormVisible() const override;
    void setMainFormState(qint16 state) override;
    void removeTrayIcon() override;
    void activateMainForm() override;
    bool readyForCommands() const override;
    void setCaption(const QString& caption) override;
    void MenuUpdate() override;
    void unloadMainForm() override;
    void RORestrictions() override;
    void setAccessModeChecks(bool readOnly) override;
    QList<qint32> commandIds() const override;
    void setCommandEnabled(qint32 id, bool enabled) override;
    void setCommandChecked(qint32 id, bool checked) override;
    bool commandChecked(qint32 id) const override;
    void setCommandVisible(qint32 id, bool visible) override;
    void setCommandCaption(qint32 id, const QString& caption) override;
    QString commandParameter(qint32 id) const override;
    QIcon commandIcon(qint32 id) const override;
    void setRecentCatalogCommand(int n, const QString& caption, bool visible) override;
    void showOptionsDatabaseNotFound() override;
    void StartupTip(bool ShowTip) override;

    // The commands: one action per identifier, shared by every control that carries it.
    CommandActions& commands() { return m_commands; }
    const CommandActions& commands() const { return m_commands; }
    // The control of a command: its menu item or button action; a popup's is its menu's action.
    QAction* commandAction(qint32 id) const { return m_actionOf.value(id); }
    // The menu of a popup (FileMenu, CategoriesMenu, DiskListMenu, FileListMenu, ...); nullptr for other identifiers.
    QMenu* commandMenu(qint32 id) const { return m_menuOf.value(id); }
    // Runs a command as if its control had been chosen: nothing for a command the window does
    // not have, or one that is hidden or disabled.
    void executeCommand(qint32 id);
    // runCommand: the dispatcher of every command of the main window.
    void runCommand(qint32 id);
    // The control that has the focus, as the toolbar's Delete and Properties see it.
    enum class FocusedControl { None, DiskList, CatTree, FolderTree, FileList };
    FocusedControl focusedControl() const;
    // Delete and Properties of the main toolbar (and the Delete key): for the focused control.
    void DeleteFromTab();
    void PropertiesFromTab();
    // What the enable rules read of the disk list and the focus.
    DiskListState diskListState() const;

    // The docking panes: 1 the category tree, 2 the disk list, 3 the disk contents.
    QDockWidget* pane(int id) const;
    // Shows or closes a pane by the program (the View commands, the preferences).
    void setPaneShown(int id, bool shown);
    // The panes back where they are built, all shown, with their commands and preferences.
    void restoreDefaultPanes();
    // The share of the disk contents pane's width given to the folder tree, in percent.
    double splitterShare() const { return m_splitterShare; }
    // HideTree: the file list takes the whole disk contents pane.
    void setHideTree(bool hide);
    // The panes' own widgets: the category tree (pane 1) and the disk contents (pane 3).
    CatTreePane* catTreePane() const { return m_catTreePane; }
    DiskContentsPane* diskContentsPane() const { return m_contentsPane; }
    // The icon size of the two lists and the two trees: 32 pixels for the large-icon preference
    // (LvTvLargeIconsPref), else 16. Nodes and rows keep their image keys, from which the
    // icons are drawn at the new size; nothing needs carrying across.
    void setLvTvLargeIcons(bool large);
    // The status bar's two panels of the disk contents (object count, size).
    QString statusPanelText(int panel) const;

    // The launchers of the search window and the report wizard (Tools menu, main toolbar).
    void Search();
    void ReportMain();
    void ReportDiskList();
    // The executor of a "Search this disk" that the disk list's menu left: the search window
    // preset to the selected disk.
    void DiskSearch();
    // The disk list's release (DiskListPane::diskListReleased) with the window's menu.
    void diskListReleased(Qt::MouseButton Button, bool rowUnderPointer, const QPoint& globalPos);
    // Replaces the disk list menu's exec() (tests choose an action instead of the user).
    static inline std::function<QAction*(QMenu&)> execMenu;

    QToolBar* Toolbar1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QToolBar* ToolBar3 = nullptr;
    // The mount table changed: media that arrived are queued for scanning, removed ones
    // leave the queue, and an arrival while the window is in the tray arms TimerStartScan.
    void volumesChanged();
    // The deferred automatic scan: armed for one tick by an arrival.
    QTimer* TimerStartScan = nullptr;

    // MainFormDisks
    QString selectedDiskKey() const override;
    QString rememberedKey() const override;
    void setRememberedKey(const QString& key) override;
    void selectDiskRow(const QString& key) override;
    void focusDiskList() override;
    void setDiskListMouseDown(bool down) override;
    bool diskListMouseDown() const override { return m_diskListMouseDown; }
    void clearDiskSelection() override;
    void MenuNoBorrow() override;
    void removeDiskRow(const QString& key) override;
    void clearDiskContents() override;
    void UpdateCounters() override;
    void CategoryCaption(qint16 mode) override;
    void CategoryFill(qint16 mode) override;
    void PreFillTree(const QString& Key) override;
    bool contentsShowFolder() const override;
    void CheckTab(const QString& Key, const QString& CKey, bool ForceUpdate, bool IsSelected) override;
    void CheckCBTab(const QString& Key) override;
    void IniToolBar2() override;
    void clearDiskListAndTree() override;
    int diskRowCount() const override;
    void AddDriveRecord(const Snapshot& rstWork) override;
    void clearDiskList() override;
    void IniList() override;
    void setDiskListSort(qint16 SortKey, qint16 SortOrder) override;
    void setFileListSort(qint16 SortKey, qint16 SortOrder) override;
    void SwitchSortDisk(qint16 Sort, bool EnsVis) override;
    void SwitchSort(qint16 Sort) override;

    // ListPanes: the tree, and the lists (MainLists) whose lists()->diskView() and ->fileView()
    // the window places.
    CatTreeModel* catTree() override { return m_catTree; }
    Lists::DiskListModel* diskList() override;
    Lists::FileListWindow* contentsPane() override;
    Lists::MainLists* lists() const { return m_lists; }

public Q_SLOTS:
    // The File menu (FileMenuCommands); the options dialog's catalog page runs New and Open
    // too, and a catalog a later start handed over is opened with openCatalogPath.
    void newCatalogFile() override;
    void openCatalogFile() override;
    void openCatalogPath(const QString& path) override;
    void openRecentCatalog(qint16 Index);
    void clearRecentList();
    void showCatalogInfo();
    void clearCatalog();
    void compactCatalog();
    void exitProgram();
    // The column menus' items: show or hide column Index (1 to 7, 1 to 20) of the file list
    // or the disk list; the check mark of the column's command decides which.
    void toggleFileColumn(qint16 Index);
    void toggleDiskColumn(qint16 Index);
    // The Help menu's windows: the tip of the day and the About box.
    void showTipOfTheDay();
    void showAbout();

protected:
    void closeEvent(QCloseEvent* event) override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadWindow();
    void BeginSubClass();
    void installColumnMenus();
    void columnCommand(bool fileList, qint16 Index);
    void startAutomaticScan();
    void LoadPanes();
    // The panes' proportions: taken when the user moves a divider between them, given back
    // whenever the window or the panes shown change. The stored ones, or the first sizes of the
    // panes, are given when the window first shows.
    void takePaneShares();
    void keepPaneShares();
    void setDefaultPaneShares();
    void ArrangeControls();
    void paneClosedByUser(int id);
    void placeContentsPane();
    void mnuCategorySearch();
    void followReplacedDisk();
    void addDiskToCatalog(bool Scan);
    void rescanDisk();
    void deleteListedDisk();
    void deleteSelection();
    void deleteSelectedRow(bool fromTab);
    // The disks' properties and loans (MainWindowProperties.cpp).
    bool groupRowProperties();
    void lendDisk();
    void lendListedDisk();
    void returnDisk();
    void returnLoanedDisk();
    void showDiskProperties();
    void showListedDiskProperties();
    void installDeleteKey();
    void installDiskListEvents();
    void AddIcon();
    QMenu* PopupTray();
    void trayActivated(int reason);
    void followWindowState();
    void openWebsite();
    void sendSupportMail();
    static QString supportMailSubject();
    void deleteWithKey();
    void refreshCaption();
    void saveLayouts();
    // The layouts' format; a stored layout of another version is not restored.
    static constexpr int LayoutVersion = 1;
    void LoadMenuToolbar();
    void syncCommand(qint32 id);
    // The caption of a menu command with its access key marked among those of its menu.
    QString menuText(qint32 id, const QString& caption) const;
    void applyBarPreferences();
    void setToolbarsLocked(bool locked);
    void setLargeToolbarIcons(bool large);
    void setAddMode(qint32 itemId);
    // The add button keeps the width of the wider of its two captions.
    void reserveAddCaptionWidth();
    void restoreDefaultToolbars();
    // With no size stored: as wide as the toolbar row needs, as far as the screen allows.
    void widenForToolbarRow();
    bool eventFilter(QObject* watched, QEvent* event) override;

    CommandActions m_commands;
    QHash<qint32, QAction*> m_actionOf;
    QHash<qint32, QMenu*> m_menuOf;
    // The commands of each menu in their order, by the menu's id (0: the menu bar), and the
    // menu of each command in one.
    QHash<qint32, QList<qint32>> m_menuItems;
    QHash<qint32, qint32> m_menuOfItem;
    // The tree pane's model and view; the view is the tree pane's own widget once there is one.
    CatTreeModel* m_catTree = nullptr;
    QWidget* m_catTreeView = nullptr;
    CatTreePane* m_catTreePane = nullptr;
    DiskContentsPane* m_contentsPane = nullptr;
    QLabel* m_statusPanels[2] = {nullptr, nullptr};
    // RememberedKey and DiskListMouseDown of the disk list's mouse handlers.
    QString m_rememberedKey;
    bool m_diskListMouseDown = false;
    QDockWidget* m_panes[3] = {nullptr, nullptr, nullptr};
    double m_treeShare = 0;
    double m_upperShare = 0;
    bool m_panesPlaced = false;
    bool m_sizingPanes = false;
    QSize m_paneSharesAt;
    QSplitter* m_contentsSplitter = nullptr;
    QWidget* m_folderTree = nullptr;
    double m_splitterShare = 35;
    bool m_hideTree = false;
    QMenu* m_trayMenu = nullptr;
    bool m_rewritingState = false;
    // Since the window last came back from the tray.
    QElapsedTimer m_backFromTray;
    // The windows that belong to this one and went into the tray with it.
    QList<QPointer<QWidget>> m_inTrayWithWindow;
    // The volumes as last seen, for telling arrivals and removals.
    QList<Volume> m_knownVolumes;
    QMenu* CategoryPopup = nullptr;
    QMenu* DiskPopup = nullptr;
    QMenu* FilePopup = nullptr;

    QSystemTrayIcon* m_trayIcon = nullptr;
    Lists::MainLists* m_lists = nullptr;
};
