#pragma once
// The disk browser: one catalogued disk's folder tree and file list in a modal window of its
// own, opened by the search window on a disk, a found folder or a found entry. It copies the
// main window's file-list columns and sort, splits tree and list at the main window's split,
// and keeps only its placement (section BrowseDisk). No renaming. Its behaviour is
// DiskBrowser's; QtBrowseWindows installs it for the logic. User-interface thread.

#include "browse/BrowseWindows.h"
#include "browse/DiskBrowser.h"
#include "lists/windows/FileListView.h"

#include <QDialog>

#include <functional>

class QLabel;
class QMenu;
class QModelIndex;
class QSplitter;
class QTreeView;

class DiskBrowserWindow : public QDialog {
    Q_OBJECT
public:
    explicit DiskBrowserWindow(QWidget* owner = nullptr);
    ~DiskBrowserWindow() override;

    DiskFolders::DiskBrowser& browser() { return m_browser; }
    QTreeView* treeView() const { return m_treeView; }
    Lists::FileListView* fileView() const { return m_fileView; }
    QSplitter* splitter() const { return m_splitter; }
    QLabel* statusPanel(int panel) const { return panel == 1 ? m_status1 : m_status2; }

    // loadWindow: the columns, the placement, the disk's tree and the found entry. Run by
    // exec() before the window shows; tests call it and show the window themselves.
    void loadWindow();

    // The menu shown last while it is open, and the hook that replaces exec() (tests choose
    // an action instead of the user).
    QMenu* lastMenu() const { return m_lastMenu; }
    static inline std::function<QAction*(QMenu&)> execMenu;
    void PopupVw(int pMode);
    void PopupTree(const QString& P);

    int exec() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void copyMainColumns();
    void ArrangeControls();
    void showMenu(QMenu& menu);
    QAction* addCommand(QMenu& menu, qint32 id, const QString& caption);
    // The handlers of the views' events and of the menus' commands.
    void folderCollapsed(const QModelIndex& Node);
    void showFolder(const QString& Node, bool clicked);
    void openListedEntry();
    void folderTreeReleased(bool onNode, bool right);
    void fileListReleased(bool onRow, bool right);
    void fileListKeyPressed(int KeyAscii);
    void runPickerCommand(qint32 id);

    DiskFolders::DiskBrowser m_browser;
    QSplitter* m_splitter;
    QTreeView* m_treeView;
    Lists::FileListView* m_fileView;
    QLabel* m_status1;
    QLabel* m_status2;
    QMenu* m_lastMenu = nullptr;
    bool m_loaded = false;
    bool m_arranging = false;
    bool m_destroying = false; // its views are going: their events are no longer watched
};

// The disk browser for the logic: a new DiskBrowserWindow for each call, modal.
class QtBrowseWindows : public BrowseWindows {
public:
    void browseDisk(const QObject* owner, qint32 pIDCD, bool pIsDisk, qint32 pIDElement, bool pBrowseFolder) override;
    // Installs one for the program's run.
    static void install();
};
