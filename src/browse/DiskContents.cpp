/*
 * Answers the user's actions on a disk's folder tree and file list with catalog reads, renames and
 * requests to the window. A disk goes from PreFillTree through FillTree to SelectNode, which has
 * Lists::FillList put one folder's entries into the list. The folder listed (m_shownFolder) is
 * kept apart from the tree's selection, so a right click can move the selection without a refill.
 * Menu commands only leave a request flag, which the mouse-up handlers carry out once the popup
 * has returned. Edited names arrive as model signals, go through RenameElement and are shown only
 * after that.
 */
#include "browse/DiskContents.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "browse/DiskFolders.h"
#include "browse/KeyLookups.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "core/UserSettings.h"
#include "lists/FileListModel.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "state/MainFormFrame.h"
#include "state/PropertiesWindows.h"

namespace DiskFolders {

namespace {

void enableCommand(qint32 id, bool on)
{
    // Without a main window frame nothing happens, so the handlers also run headless.
    if (MainFormFrame* const frame = MainFormFrame::current())
        frame->setCommandEnabled(id, on);
}

} // namespace

DiskContents::DiskContents(Lists::FileListModel& list, QObject* window, bool main)
    : m_list(list)
    , m_window(window)
    , m_main(main)
{
    // Both windows listen for edited tree labels, but only the main window's pane stores names
    // edited in the list.
    connect(&m_tree, &FolderTreeModel::labelEdited, this, &DiskContents::treeLabelEdited);
    if (m_main)
        connect(&m_list, &Lists::FileListModel::nameEdited, this, &DiskContents::listNameEdited);
}

DiskContents::~DiskContents() = default;

void DiskContents::setStatusText(int panel, const QString& text)
{
    (panel == 1 ? m_status1 : m_status2) = text;
    // The text is stored before the signal, so a slot that reads statusText gets the new one.
    // Panel 1 is the first text, any other number the second.
    Q_EMIT statusTextChanged(panel, text);
}

QString DiskContents::selectedFolderKind() const
{
    // The tag is the kind, a bar and the loaded flag, so "2|0" gives "2". Without a selection the
    // key, the tag and the result are empty.
    const QString tag = m_tree.tagOf(m_tree.selectedKey());
    return tag.left(1);
}

void DiskContents::selectFolder(const QString& key)
{
    // Moves the selection and the view only. Filling the list is a separate call of SelectNode, as
    // in openFolderRow.
    m_tree.select(key);
    m_tree.scrollTo(key);
}

void DiskContents::editSelectedFolder()
{
    const QString key = m_tree.selectedKey();
    // The root is left out because its text is the disk's name from CDs, not the name of an entry
    // that RenameElement could change.
    if (key.isEmpty() || key == m_tree.rootKey())
        return;
    EditedNodeKey = key;
    m_tree.requestEdit(key);
}

void DiskContents::setTitle(const QString& title)
{
    m_title = title;
    Q_EMIT titleChanged(title);
}

void DiskContents::SelectNode(const QString& key)
{
    ErrScope err("DiskFolders.SelectNode(Key,frm)", key);
    // The same folder is not read twice. Code that needs a real refill must empty m_shownFolder
    // first, as FillTree and clearContents do.
    if (key == m_shownFolder)
        return;
    ERR_LINE;
    const qint32 folder = Common::GetID1(key);
    m_shownFolder = key;
    ERR_LINE;
    Lists::FillList(folder, *this);
    m_list.clearSelection();
    // Sorted again in the column and the order it had before the fill.
    m_list.resort();
}

void DiskContents::FillTree(qint32 IDCD)
{
    ErrScope err("DiskFolders.FillTree(IDCD,frm)", IDCD);
    ERR_LINE;
    m_tree.clear();
    // Without this, filling the same disk again would stop at the early return in SelectNode and
    // leave the list as it was.
    m_shownFolder.clear();
    qint64 files = 0;
    qint64 folders = 0;
    qint64 archives = 0;
    QString name;
    QString image;
    ERR_LINE;
    {
        Snapshot cds(CatalogDatabase,
                     QStringLiteral("SELECT FolderName, DriveType, ContainsOfFolders, ContainsOfFiles, "
                                    "ScannedArchives, IsAudio, IsFolder FROM CDs WHERE IDCD = ?"),
                     {IDCD});
        // When the disk has no row, the three counts stay 0 and the test further down takes the
        // branch for an empty disk.
        if (!cds.eof()) {
            const Statement& r = cds.row();
            name = Common::shownColumnText(r, 0);
            const QString driveType = r.columnIsNull(1) ? QString() : r.columnText(1);
            const bool isFolder = !r.columnIsNull(6) && r.columnBool(6);
            image = DriveInfo::strGetDriveIcon(isFolder, driveType);
            folders = r.columnIsNull(2) ? 0 : r.columnInt64(2);
            files = r.columnIsNull(3) ? 0 : r.columnInt64(3);
            archives = r.columnIsNull(4) ? 0 : r.columnInt64(4);
            const bool audio = !r.columnIsNull(5) && r.columnBool(5);
            // An audio CD without folders is its list of tracks: the list takes the whole
            // window, under the disk's name.
            m_hideTree = folders == 0 && audio;
            Q_EMIT hideTreeChanged(m_hideTree);
            setTitle(m_hideTree ? name : lngDiskContents);
        }
    }
    ERR_LINE;
    Snapshot root(CatalogDatabase, QStringLiteral("SELECT Min(IDPATH) FROM Paths WHERE IDCD = ?"), {IDCD});
    // Min over no rows still yields one row, holding Null, so the Null test is needed beside eof.
    // The lowest IDPATH of the disk serves as its root folder.
    if (root.eof() || root.row().columnIsNull(0) || (files <= 0 && folders <= 0)) {
        // A disk without entries lists nothing, and the status bar says so.
        m_list.clear();
        Lists::ShowListTotals(*this, 0, 0);
        return;
    }
    const qint32 rootPath = root.row().columnInt(0);
    root.close();
    const QString selectedImage = image == QLatin1String("FOLDER") ? QStringLiteral("BOpen") : image;
    // The last argument decides whether the root can be opened. A disk with 12 files, 0 folders
    // and 0 archives gets a root without an expander.
    m_tree.setRoot(IDCD, rootPath, name, image, selectedImage, folders > 0 || archives > 0);
    const QString rootKey = Common::FolderNodeKey(rootPath);
    ERR_LINE;
    // The folder is listed before its node is selected, so a SelectNode call set off by the
    // selection finds it already shown and returns.
    SelectNode(rootKey);
    m_tree.select(rootKey);
    ERR_LINE;
    m_tree.expand(rootKey);
}

void DiskContents::PreFillTree(const QString& Key)
{
    ErrScope err("DiskFolders.PreFillTree(Key)", Key);
    if (Key.contains(u'E')) {
        clearContents();
        return;
    }
    ERR_LINE;
    const qint32 disk = Common::GetID1(Key);
    // Clicking the shown disk again keeps its tree, with its expanded nodes and selection.
    // FillTree does not set m_shownDisk; that is done here and in clearContents.
    if (disk == m_shownDisk || disk <= 0)
        return;
    m_list.clear();
    ERR_LINE;
    FillTree(disk);
    // Recorded only after the fill, so one that raises is tried again at the next click on the
    // same row.
    m_shownDisk = disk;
}

void DiskContents::clearContents()
{
    m_tree.clear();
    m_shownFolder.clear();
    // A right click still in progress would otherwise try to bring back a node of the emptied
    // tree; with an empty key treeMouseUp just clears the selection.
    m_rememberedKey.clear();
    m_list.clear();
    setTitle(lngDiskContents);
    // With 0 here, PreFillTree fills the same disk again when it is next chosen.
    m_shownDisk = 0;
    Lists::ShowListTotals(*this, 0, 0);
}

void DiskContents::listKeyPress(int keyAscii)
{
    if (keyAscii == 8) {
        const QString node = m_tree.selectedKey();
        if (node.isEmpty() || node == m_tree.rootKey())
            return;
        // The step up starts from the tree's selection, not from the folder listed. Selecting the
        // parent does not fill the list, so SelectNode follows.
        const QString parent = m_tree.parentKey(node);
        if (parent.isEmpty())
            return;
        m_tree.select(parent);
        SelectNode(parent);
    } else if (keyAscii == 13) {
        // With several rows selected, Enter does nothing.
        if (Lists::ListView_GetSelectedCount(m_list) == 1)
            listDoubleClick();
    }
}

void DiskContents::openFolderRow(qint32 IDPATHSELF)
{
    // The listed folder's node is expanded first, so that the row's node exists.
    const QString shown = m_tree.selectedKey().isEmpty() ? m_shownFolder : m_tree.selectedKey();
    // Nodes are read lazily, so the row's node may not exist until its parent has been read; a
    // parent already read costs no second query. When nothing is selected in the tree, the listed
    // folder stands in.
    m_tree.expand(shown);
    const QString key = Common::FolderNodeKey(IDPATHSELF);
    if (!m_tree.contains(key))
        return;
    selectFolder(key);
    SelectNode(key);
}

void DiskContents::listDoubleClick()
{
    const int r = m_list.selectedRow();
    if (r < 0)
        return;
    const QString key = m_list.keyOf(r);
    const qint32 p = Common::GetIDPATH(key);
    // A number above 0 is the row's own folder, which is opened in the tree whatever the
    // double-click preference says. The preference applies to the remaining rows, and a value
    // outside 0 to 2 does nothing.
    if (p > 0) {
        openFolderRow(p);
        return;
    }
    switch (FileDoubleClickPref) {
    case 0:
        Lists::openEntry(*this);
        break;
    case 1:
        Lists::showEntryInFileManager(*this);
        break;
    case 2:
        Lists::ListView1Properties(*this);
        break;
    default:
        break;
    }
}

int DiskContents::listMouseUp(bool rowUnderPointer, bool rightButton)
{
    int mode = NoRow;
    if (!rowUnderPointer) {
        if (m_main)
            enableCommand(cmd(CommandId::TbProperties), false);
        // A release on the empty area drops the selection, so the menu opens in mode NoRow with no
        // row for its commands to act on.
        m_list.clearSelection();
    } else {
        if (m_main)
            enableCommand(cmd(CommandId::TbProperties), true);
        const int selected = Lists::ListView_GetSelectedCount(m_list);
        const int r = m_list.selectedRow();
        // The count is tested first, because selectedRow yields a single row even for a larger
        // selection. If no row is selected, the mode stays NoRow although the pointer is over one.
        if (selected > 1)
            mode = SeveralRows;
        else if (r >= 0)
            mode = m_list.row(r).rowTag() == QLatin1String("1") ? FolderRow : FileRow;
    }
    if (rightButton) {
        // The popup returns only after its command ran, so a search request is already set when
        // FolderSearch looks for it.
        if (popupFileList)
            popupFileList(mode);
        if (m_main && rowUnderPointer)
            FolderSearch();
    }
    return mode;
}

void DiskContents::listGotFocus()
{
    enableCommand(cmd(CommandId::TbDelete), false);
    enableCommand(cmd(CommandId::TbProperties), Lists::ListView_GetSelectedCount(m_list) > 0);
}

void DiskContents::treeGotFocus()
{
    enableCommand(cmd(CommandId::TbDelete), false);
    // Having a root is enough here; no node needs to be selected.
    enableCommand(cmd(CommandId::TbProperties), !m_tree.rootKey().isEmpty());
}

void DiskContents::treeMouseDown(bool rightButton)
{
    // Must run before the press moves the selection, or treeMouseUp would bring back the clicked
    // node instead of the earlier one. The button flag holds until the next press, and
    // treeNodeClick reads it.
    m_rememberedKey = m_tree.selectedKey();
    m_rightButtonDown = rightButton;
}

void DiskContents::treeNodeClick(const QString& key)
{
    // A right click selects the node for its menu only. Listing it would leave the list on another
    // folder once treeMouseUp restores the selection.
    if (m_rightButtonDown)
        return;
    SelectNode(key);
}

void DiskContents::treeKeyMoved(const QString& key)
{
    SelectNode(key);
}

void DiskContents::treeMouseUp(bool nodeUnderPointer, bool rightButton)
{
    if (!nodeUnderPointer || !rightButton)
        return;
    const QString node = m_tree.selectedKey();
    // Set before the menu opens, because a rename started there ends on EditedNodeKey, after the
    // selection has gone back.
    if (m_main)
        EditedNodeKey = node;
    if (popupFolderTree && !node.isEmpty())
        popupFolderTree(m_tree.tagOf(node).left(1), node == m_tree.rootKey());
    if (m_main)
        TreeSearch();
    // This and TreeSearch read the tree's selection, so both must run before it is restored below.
    TreeProperties();
    // The selection the user had before the right click comes back (the list is not
    // refilled); a key of a tree emptied meanwhile selects nothing.
    if (!m_rememberedKey.isEmpty()) {
        m_tree.select(m_rememberedKey);
        m_rememberedKey.clear();
    } else {
        m_tree.clearSelection();
    }
}

void DiskContents::treeCollapse(const QString& key)
{
    // SelectNode returns at once if the folder is already listed, so a fill happens only when the
    // list still shows another one.
    if (key == m_tree.selectedKey())
        SelectNode(key);
}

void DiskContents::TreeProperties()
{
    ErrScope err(m_main ? "MainWindow.TreeProperties" : "DiskBrowserWindow.TreeProperties");
    if (Lists::PropertiesRequest == 0)
        return;
    // Cleared before any further test, so a request that cannot be met does not linger until a
    // later mouse release.
    Lists::PropertiesRequest = 0;
    const QString node = m_tree.selectedKey();
    if (node.isEmpty())
        return;
    PropertiesWindows* const properties = PropertiesWindows::current();
    // The root stands for the disk and opens the disk's properties; other nodes open those of
    // their catalog entry.
    if (node == m_tree.rootKey()) {
        ERR_LINE;
        const qint32 disk = KeyLookups::GetIDTreeRoot(node);
        if (properties && disk > 0)
            properties->showDisk(m_window, disk);
        return;
    }
    ERR_LINE;
    const qint32 entry = KeyLookups::GetIDTree(node);
    if (properties && entry > 0)
        properties->showEntries(m_window, {entry});
}

void DiskContents::FolderSearch()
{
    ErrScope err("MainWindow.FolderSearch");
    if (!SearchRequest)
        return;
    SearchRequest = false;
    const int r = m_list.selectedRow();
    if (r < 0)
        return;
    ERR_LINE;
    const qint32 disk = KeyLookups::GetIDTreeRoot(m_tree.rootKey());
    ERR_LINE;
    // The row's key is turned into the key of its folder's node, from which the path is looked up.
    // An empty path opens no search.
    const QString path = KeyLookups::GetTreePath(Common::FolderNodeKey(Common::GetIDPATH(m_list.keyOf(r))));
    if (searchFolder && disk > 0 && !path.isEmpty())
        searchFolder(disk, path);
}

void DiskContents::TreeSearch()
{
    ErrScope err("MainWindow.TreeSearch");
    if (!SearchRequest)
        return;
    SearchRequest = false;
    const QString node = m_tree.selectedKey();
    if (node.isEmpty())
        return;
    ERR_LINE;
    const qint32 disk = KeyLookups::GetIDTreeRoot(m_tree.rootKey());
    ERR_LINE;
    const QString path = KeyLookups::GetTreePath(node);
    if (searchFolder && disk > 0 && !path.isEmpty())
        searchFolder(disk, path);
}

void DiskContents::listRenameKey()
{
    if (!m_main || ReadOnlyMode || Lists::ListView_GetSelectedCount(m_list) != 1)
        return;
    Lists::RenameItemInLV(*this);
}

void DiskContents::treeRenameKey()
{
    if (!m_main || ReadOnlyMode)
        return;
    const QString node = m_tree.selectedKey();
    if (node.isEmpty() || node == m_tree.rootKey())
        return;
    Lists::RenameItemInTV(*this);
}

void DiskContents::listNameEdited(const QString& key, const QString& text)
{
    const qint16 Cancel = 0;
    ErrScope err("MainWindow.listNameEdited(Cancel,NewString)", Cancel, text);
    // The edit arrives through a signal, and exceptions must not travel through Qt's signal
    // delivery, so they are reported here.
    try {
        const int r = m_list.rowOf(key);
        if (r < 0)
            return;
        ERR_LINE;
        const qint32 id = Common::GetID2(key);
        ERR_LINE;
        if (!RenameElement(id, text))
            return;
        m_list.setName(r, text);
        const qint32 p = Common::GetIDPATH(key);
        // A row with a folder of its own also has its tree node renamed; if that node has not been
        // read yet, setNodeText ignores the key.
        if (p >= 1)
            m_tree.setNodeText(Common::FolderNodeKey(p), text);
    } catch (...) {
        err.handle();
    }
}

void DiskContents::treeLabelEdited(const QString& key, const QString& text)
{
    const qint16 Cancel = 0;
    ErrScope err("MainWindow.treeLabelEdited(Cancel,NewString)", Cancel, text);
    try {
        // The edit that ends is the one started on EditedNodeKey.
        const QString node = EditedNodeKey.isEmpty() ? key : EditedNodeKey;
        if (node == m_tree.rootKey() || !m_tree.contains(node))
            return;
        ERR_LINE;
        const qint32 id = KeyLookups::GetIDTree(node);
        if (id <= 0)
            return;
        ERR_LINE;
        if (!RenameElement(id, text))
            return;
        m_tree.setNodeText(node, text);
        // The row's key combines the entry's ID with its own folder number. If the list shows some
        // other folder, no row is found and only the tree changes.
        const int r = m_list.rowOf(Common::FileKey(id, Common::GetID1(node)));
        if (r >= 0)
            m_list.setName(r, text);
    } catch (...) {
        err.handle();
    }
}

bool IsNodeExist2(const QString& pKey)
{
    Lists::FileListWindow* const pane = ListPanes::currentContentsPane();
    return pane && pane->hasFolderNode(pKey);
}

} // namespace DiskFolders
