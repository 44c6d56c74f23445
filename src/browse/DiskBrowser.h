#pragma once
// The disk browser (DiskBrowserWindow) without widgets: the disk, the entry it opens on, its file list
// and its DiskContents, the split between tree and list, and the rules of its two context
// menus. The window shows them; tests drive it headless. User-interface thread.

#include "browse/DiskContents.h"
#include "lists/FileListModel.h"

#include <QList>

namespace DiskFolders {

class DiskBrowser {
public:
    // window: the browser window (owner of what its commands open).
    explicit DiskBrowser(QObject* window);

    DiskContents& contents() { return m_contents; }
    Lists::FileListModel& fileList() { return m_list; }

    // What the opener sets before the window loads.
    qint32 pIDCD = 0;
    bool pIsDisk = false;
    qint32 pIDElement = 0;
    bool pBrowseFolder = false;

    // The end of the load: the sort column and order of the main window's file list (when
    // there is one), the split read from the main window's setting SXpc1 (default 35), the
    // disk's tree (FillTree) and, unless the disk itself was found, the found entry
    // (BrowseCatalog).
    void load();

    // --- the split between tree and list, in percent of the width ---
    double splitPercent() const { return m_splitPercent; }
    // A drag to x of a width: kept between 10 % and 90 %. Never stored.
    void dragSplit(double x, double width);
    // The tree's and the list's widths for a width (the list alone while the tree is hidden),
    // with the gap of 4 pixels between them.
    QList<int> paneWidths(int width) const;

    // --- the context menus ---
    struct MenuItem {
        qint32 id;
        bool visible;
        bool checked;
    };
    // The file-list menu of a mode (0 nothing, 1 several rows, 2 a folder, 3 a file), for the
    // list's view (0 to 3): every item in menu order, with its visibility and check mark.
    QList<MenuItem> fileListMenu(int mode, int view) const;
    // The folder-tree menu of a node kind ("1" a folder, "2" an archive).
    static QList<qint32> folderTreeMenu(const QString& kind);
    // Carries out a command of either menu; the view commands are the window's (setView).
    void execute(qint32 id);
    std::function<void(int view)> setView;

private:
    Lists::FileListModel m_list;
    DiskContents m_contents;
    double m_splitPercent = 35;
};

} // namespace DiskFolders
