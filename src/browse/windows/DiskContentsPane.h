#pragma once
// The main window's "Disk contents" pane: the folder tree of the disk chosen in the disk list
// beside the file list (the main window's FileListView, from MainLists), split by a splitter.
// The behaviour is DiskContents's; this widget turns the views' mouse, key and focus events
// into its handlers and shows its context menus. The main window places the pane in its
// docking pane and shows the title and status texts it announces. User-interface thread.

#include "browse/DiskContents.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"

#include <QWidget>

#include <functional>

class QMenu;
class QModelIndex;
class QSplitter;
class QTreeView;

class DiskContentsPane : public QWidget {
    Q_OBJECT
public:
    // Takes the lists' file view into the pane and makes itself the lists' contents window.
    explicit DiskContentsPane(Lists::MainLists& lists, QWidget* parent = nullptr);
    ~DiskContentsPane() override;

    DiskFolders::DiskContents& contents() { return m_contents; }
    QTreeView* treeView() const { return m_treeView; }
    Lists::FileListView* fileView() const { return m_fileView; }
    QSplitter* splitter() const { return m_splitter; }

    // The menu shown last (tests read its items), and the hook that replaces exec() (tests
    // choose an action instead of the user).
    QMenu* lastMenu() const { return m_lastMenu; }
    static inline std::function<QAction*(QMenu&)> execMenu;

    // The file-list menu of a mode and the folder-tree menu, built anew each time.
    void popupFileList(int mode);
    void popupFolderTree(const QString& kind, bool isRoot);

Q_SIGNALS:
    void titleChanged(const QString& title);
    void statusTextChanged(int panel, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addCommand(QMenu& menu, qint32 id, const QString& caption, std::function<void()> run);
    // The handlers of the views' events and of the menus' commands.
    void folderCollapsed(const QModelIndex& Node);
    void showFolder(const QString& Node, bool clicked);
    void openListedEntry();
    void folderTreeReleased(bool onNode, bool right);
    void fileListReleased(bool onRow, bool right);
    bool fileListKeyPressed(int key);
    void runCommand(const std::function<void()>& run);
    void showMenu(QMenu& menu);
    void ArrangeControls();

    Lists::MainLists& m_lists;
    DiskFolders::DiskContents m_contents;
    QSplitter* m_splitter;
    QTreeView* m_treeView;
    Lists::FileListView* m_fileView;
    QMenu* m_lastMenu = nullptr;
    bool m_destroying = false; // its views are going: their events are no longer watched
};
