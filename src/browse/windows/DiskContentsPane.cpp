/*
 * Joins a folder tree and the file list borrowed from MainLists in one splitter, and turns what Qt
 * reports about them into calls on m_contents, which decides what happens. Clicks, double clicks
 * and collapses arrive as signals. Raw mouse, key and focus events arrive through eventFilter,
 * which puts mouse releases off until the view has handled them. In the other direction m_contents
 * emits signals and calls two popup hooks, and the menus built for these run their commands on the
 * same m_contents. The pane registers m_contents with the lists when it is built and must withdraw
 * it before its members go.
 */
#include "browse/windows/DiskContentsPane.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "browse/windows/FolderTreeKeys.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/MenuAccessKeys.h"
#include "core/windows/MenuPictures.h"
#include "lists/FileListModel.h"
#include "lists/ListCommands.h"
#include "lists/ListRoles.h"
#include "lists/Lists.h"
#include "lists/windows/EditorKeys.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "state/CatalogState.h"

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

namespace {

// The file list's sort commands and their captions, in the Sort by menu's order (the track
// number first).
struct SortItem {
    qint32 id;
    // Both the key given to SwitchSort and the value compared with the list's sortKey() to place
    // the check mark.
    int column;
    // A pointer to the global text, so that the caption is read each time a menu is built and not
    // copied when this table is initialised.
    const QString* caption;
};

const SortItem SortItems[] = {
    {cmd(CommandId::ViewSortTrack), 6, &lngNumberSign},
    {cmd(CommandId::ViewSortName), 0, &lngName},
    {cmd(CommandId::ViewSortSize), 1, &lngSize},
    {cmd(CommandId::ViewSortType), 2, &lngType},
    {cmd(CommandId::ViewSortModified), 3, &lngModified},
    {cmd(CommandId::ViewSortComment), 4, &lngComment},
    {cmd(CommandId::ViewSortDescription), 5, &lngDescription},
};

// A key that an editor open in the watched view passed on to it.
bool keyFromOpenEditor(QObject* watched)
{
    // The filter also watches the viewports, which are plain widgets: for them the cast gives null
    // and the answer is false.
    const auto* view = qobject_cast<QAbstractItemView*>(watched);
    return view && Lists::keyFromEditor(view);
}

} // namespace

// Members are initialised in the order the header declares them, so m_contents and its tree model
// exist before the tree view that shows them. The tree view is created as a child of the splitter
// and so takes index 0 there.
DiskContentsPane::DiskContentsPane(Lists::MainLists& lists, QWidget* parent)
    : QWidget(parent)
    , m_lists(lists)
    , m_contents(lists.fileModel(), parent ? static_cast<QObject*>(parent->window()) : this, true)
    , m_splitter(new QSplitter(Qt::Horizontal, this))
    , m_treeView(new QTreeView(m_splitter))
    , m_fileView(lists.fileView())
{
    setObjectName(QStringLiteral("PaneListView1"));
    m_treeView->setObjectName(QStringLiteral("TreeView1"));
    m_treeView->setHeaderHidden(true);
    m_treeView->setModel(&m_contents.tree());
    // Has to follow setModel, which gives the view a fresh selection model of its own. With the
    // model's one in place, the view and the code that asks the model for the selected key share
    // one selection.
    m_treeView->setSelectionModel(m_contents.tree().selectionModel());
    Common::ShowWholeTreeNames(m_treeView);
    // No click or key opens an editor by itself; one opens when the model emits editRequested,
    // connected below.
    m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view take one row's height for all rows, so a delegate or item must not make single
    // rows taller.
    m_treeView->setUniformRowHeights(true);
    // Moves the file view under the splitter as its second widget, index 1. The destructor undoes
    // this.
    m_splitter->addWidget(m_fileView);
    m_splitter->setChildrenCollapsible(false);
    // Index 1 is the file list: it takes the extra width when the pane grows, while the tree keeps
    // its own.
    m_splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    DiskFolders::FolderTreeModel& tree = m_contents.tree();
    connect(&tree, &DiskFolders::FolderTreeModel::expandRequested, m_treeView, &QTreeView::expand);
    // A lambda, because scrollTo has a second parameter with a default value, which a connection
    // to the member itself could not fill in.
    connect(&tree, &DiskFolders::FolderTreeModel::scrollRequested, m_treeView,
            [this](const QModelIndex& i) { m_treeView->scrollTo(i); });
    connect(&tree, &DiskFolders::FolderTreeModel::editRequested, m_treeView,
            [this](const QModelIndex& i) { m_treeView->edit(i); });
    connect(m_treeView, &QTreeView::collapsed, this, &DiskContentsPane::folderCollapsed);
    // The view emits clicked for the left button while it handles the release, so a right click
    // does not come through here.
    connect(m_treeView, &QTreeView::clicked, this,
            [this](const QModelIndex& i) { showFolder(m_contents.tree().keyOf(i), true); });
    // The file list has two views, details and icons, and either can be the current one, so both
    // are wired alike.
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(m_fileView->details()),
                                 static_cast<QAbstractItemView*>(m_fileView->icons())}) {
        // Keys and focus reach the view itself and mouse events reach its viewport, so the filter
        // is needed on both.
        v->installEventFilter(this);
        v->viewport()->installEventFilter(this);
        connect(v, &QAbstractItemView::doubleClicked, this, &DiskContentsPane::openListedEntry);
    }
    m_treeView->installEventFilter(this);
    m_treeView->viewport()->installEventFilter(this);
    // Not stored, because the tree view is its parent and deletes it. Qt asks the filter installed
    // last first, so this one sees a key before the pane's own filter can consume it.
    new FolderTreeKeys(m_treeView, m_contents.tree(), [this](const QString& node) { showFolder(node, false); });

    m_contents.popupFileList = [this](int mode) { popupFileList(mode); };
    m_contents.popupFolderTree = [this](const QString& kind, bool isRoot) { popupFolderTree(kind, isRoot); };
    connect(&m_contents, &DiskFolders::DiskContents::titleChanged, this, &DiskContentsPane::titleChanged);
    connect(&m_contents, &DiskFolders::DiskContents::statusTextChanged, this, &DiskContentsPane::statusTextChanged);
    connect(&m_contents, &DiskFolders::DiskContents::hideTreeChanged, this, &DiskContentsPane::ArrangeControls);
    connect(&m_contents, &DiskFolders::DiskContents::viewModeRequested, this,
            [this](int view) { m_lists.setFileListView(view); });
    // Comes last, so that the hooks and connections are in place before the lists can reach
    // m_contents.
    m_lists.setContentsWindow(&m_contents);
}

DiskContentsPane::~DiskContentsPane()
{
    // Set first: taking the views apart below can still send them events, and eventFilter would
    // use views that are half gone.
    m_destroying = true;
    m_lists.setContentsWindow(nullptr);
    // The file view belongs to the lists, which outlive the pane or delete it themselves.
    if (m_fileView && m_fileView->parent() == m_splitter)
        m_fileView->setParent(nullptr);
    // The tree view goes before the model it shows.
    delete m_splitter;
}

// Turns the index into the node's key, since m_contents knows folders by key. The exception is
// caught here because Qt does not support exceptions that pass through its signal delivery; the
// other handlers do the same.
void DiskContentsPane::folderCollapsed(const QModelIndex& Node)
{
    ErrScope err("MainWindow.folderCollapsed(Node)");
    try {
        ERR_LINE;
        m_contents.treeCollapse(m_contents.tree().keyOf(Node));
    } catch (...) {
        err.handle();
    }
}

// The folder clicked in the tree, or reached there with the keys.
void DiskContentsPane::showFolder(const QString& Node, bool clicked)
{
    // The tree's clicked signal comes with clicked True, FolderTreeKeys with False, and m_contents
    // has a separate entry for each.
    ErrScope err("MainWindow.showFolder(Node)");
    try {
        ERR_LINE;
        if (clicked)
            m_contents.treeNodeClick(Node);
        else
            m_contents.treeKeyMoved(Node);
    } catch (...) {
        err.handle();
    }
}

// Connected to both list views. The index that the signal carries is dropped, so m_contents has to
// find the entry itself.
void DiskContentsPane::openListedEntry()
{
    ErrScope err("MainWindow.openListedEntry");
    try {
        ERR_LINE;
        m_contents.listDoubleClick();
    } catch (...) {
        err.handle();
    }
}

// The tree gives the list the whole width while it is hidden (an audio CD without folders).
void DiskContentsPane::ArrangeControls()
{
    m_treeView->setVisible(!m_contents.hideTree());
}

// Runs before the watched view sees the event. True keeps the event from the view; that happens
// only for F2 on the tree and for the keys that fileListKeyPressed takes. Everything else goes on
// to the view as well.
bool DiskContentsPane::eventFilter(QObject* watched, QEvent* event)
{
    if (m_destroying)
        return QWidget::eventFilter(watched, event);
    const bool onTree = watched == m_treeView || watched == m_treeView->viewport();
    const bool onTreeViewport = watched == m_treeView->viewport();
    QAbstractItemView* const list = m_fileView->currentView();
    const bool onListViewport =
        watched == m_fileView->details()->viewport() || watched == m_fileView->icons()->viewport();
    switch (event->type()) {
    // For the list, focus counts only on the view itself; a FocusIn on one of its viewports is
    // ignored.
    case QEvent::FocusIn:
        if (onTree)
            m_contents.treeGotFocus();
        else if (!onListViewport)
            m_contents.listGotFocus();
        break;
    // Passed on at once, while the tree has not yet handled the press, so the selection is still
    // the one from before it.
    case QEvent::MouseButtonPress:
        if (onTreeViewport)
            m_contents.treeMouseDown(static_cast<QMouseEvent*>(event)->button() == Qt::RightButton);
        break;
    case QEvent::MouseButtonRelease: {
        auto* const mouse = static_cast<QMouseEvent*>(event);
        const bool right = mouse->button() == Qt::RightButton;
        if (onTreeViewport) {
            // Worked out now and captured by value, since the event no longer exists when the
            // timer fires. The viewport's event carries viewport coordinates, which is what
            // indexAt expects.
            const bool onNode = m_treeView->indexAt(mouse->position().toPoint()).isValid();
            // The tree's own handling (selection, click) comes first.
            QTimer::singleShot(0, this, [this, onNode, right] { folderTreeReleased(onNode, right); });
        } else if (onListViewport) {
            const bool onRow = list->indexAt(mouse->position().toPoint()).isValid();
            // With the pane as context, the call is dropped if the pane is destroyed before the
            // timer fires.
            QTimer::singleShot(0, this, [this, onRow, right] { fileListReleased(onRow, right); });
        }
        break;
    }
    // A move over either view removes a cursor set on the whole window, unless an application-wide
    // override cursor is in force.
    case QEvent::MouseMove:
        if (QApplication::overrideCursor() == nullptr)
            window()->unsetCursor();
        break;
    case QEvent::KeyPress: {
        auto* const key = static_cast<QKeyEvent*>(event);
        // A key the rename editor passed on (Enter that ends it) is the editor's alone.
        if (keyFromOpenEditor(watched))
            break;
        if (watched == m_treeView) {
            if (key->key() == Qt::Key_F2) {
                m_contents.treeRenameKey();
                return true;
            }
        } else if (watched == m_fileView->details() || watched == m_fileView->icons()) {
            // Consumed when handled, so that the view does not act on the same key a second time.
            if (fileListKeyPressed(key->key()))
                return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void DiskContentsPane::folderTreeReleased(bool onNode, bool right)
{
    ErrScope err("MainWindow.folderTreeReleased(Button,Shift,x,y)");
    try {
        ERR_LINE;
        m_contents.treeMouseUp(onNode, right);
    } catch (...) {
        err.handle();
    }
}

void DiskContentsPane::fileListReleased(bool onRow, bool right)
{
    ErrScope err("MainWindow.fileListReleased(Button,Shift,x,y)");
    try {
        ERR_LINE;
        m_contents.listMouseUp(onRow, right);
    } catch (...) {
        err.handle();
    }
}

// F2, Backspace and Enter on the file list; whether the key was one of them.
bool DiskContentsPane::fileListKeyPressed(int key)
{
    ErrScope err("MainWindow.fileListKeyPressed(KeyAscii)");
    try {
        if (key == Qt::Key_F2) {
            m_contents.listRenameKey();
            return true;
        }
        if (key == Qt::Key_Backspace) {
            // listKeyPress takes a character code, not a Qt key: 8 for Backspace and, below, 13
            // for both the main Return and the keypad's Enter.
            m_contents.listKeyPress(8);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_contents.listKeyPress(13);
            return true;
        }
    } catch (...) {
        err.handle();
        // A command that failed still counts as handled, so the key is not passed on to the view.
        return true;
    }
    return false;
}

QAction* DiskContentsPane::addCommand(QMenu& menu, qint32 id, const QString& caption, std::function<void()> run)
{
    QAction* a = menu.addAction(caption);
    // The number only identifies the item; what the item does is decided by run, which the
    // connection keeps its own copy of.
    a->setData(id);
    connect(a, &QAction::triggered, this, [this, run = std::move(run)] { runCommand(run); });
    return a;
}

// A command of the pane's menus, run as the main window runs its commands.
void DiskContentsPane::runCommand(const std::function<void()>& run)
{
    ErrScope err("MainWindow.runCommand(Control)");
    try {
        ERR_LINE;
        run();
    } catch (...) {
        err.handle();
    }
}

// The menu lives on the caller's stack, so m_lastMenu is valid only until this returns. Access
// keys and pictures are given here, once the caller has added all the items.
void DiskContentsPane::showMenu(QMenu& menu)
{
    m_lastMenu = &menu;
    MenuAccessKeys::give(menu);
    MenuPictures::give(menu);
    // exec() triggers the chosen action itself, while the hook only returns one. That is why
    // trigger() is called for the hook alone; otherwise a command would run twice.
    QAction* chosen = execMenu ? execMenu(menu) : menu.exec(QCursor::pos());
    if (execMenu && chosen)
        chosen->trigger();
    m_lastMenu = nullptr;
}

// The mode decides the items. A file row gets Execute, Open in Explorer, Rename and Properties; a
// folder row has Search this folder instead of Execute. With NoRow only the view, sorting and
// selection items remain. The commands capture a reference to the member m_contents, not to
// anything local to this call.
void DiskContentsPane::popupFileList(int mode)
{
    DiskFolders::DiskContents& c = m_contents;
    Lists::FileListModel& list = c.fileList();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Popup"));
    if (mode == DiskFolders::DiskContents::FileRow)
        addCommand(menu, cmd(CommandId::ViewExecute), lngExecute, [&c] { Lists::openEntry(c); });
    if (mode == DiskFolders::DiskContents::FolderRow || mode == DiskFolders::DiskContents::FileRow)
        addCommand(menu, cmd(CommandId::ViewOpenInExplorer), lngOpenInExplorer,
                   [&c] { Lists::showEntryInFileManager(c); });
    // With no row this separator comes first in the menu; QMenu hides leading separators by
    // default.
    menu.addSeparator();
    QMenu* view = menu.addMenu(lngView);
    // The submenus carry the numbers of the main window's commands, as the items do.
    view->menuAction()->setData(cmd(CommandId::ViewModeMenu));
    // An action group is exclusive by default, so one view mode at most carries the mark.
    auto* views = new QActionGroup(view);
    const QString viewCaptions[] = {lngLargeIcons, lngSmallIcons, lngList, lngDetails};
    // v is at once the index of the command, the index of the caption and the view mode itself, so
    // the three orders must agree: 3 is Details in each.
    for (int v = 0; v < 4; ++v) {
        QAction* a =
            addCommand(*view, Lists::Cmd::ViewModes[size_t(v)], viewCaptions[v], [v] { Lists::SwitchView(v); });
        a->setCheckable(true);
        a->setChecked(m_fileView->viewMode() == v);
        views->addAction(a);
    }
    QMenu* sort = menu.addMenu(lngSortBy);
    sort->menuAction()->setData(cmd(CommandId::ViewSortMenu));
    auto* sorts = new QActionGroup(sort);
    // The mark follows the column, not the position in the menu: with a sortKey() of 6, the first
    // item is the checked one.
    for (const SortItem& s : SortItems) {
        const int column = s.column;
        QAction* a = addCommand(*sort, s.id, *s.caption, [&c, column] { Lists::SwitchSort(column, c); });
        a->setCheckable(true);
        a->setChecked(list.sortKey() == column);
        sorts->addAction(a);
    }
    menu.addSeparator();
    addCommand(menu, cmd(CommandId::ViewSelectAll), lngSelectAll, [&c] { Lists::selectAllEntries(c); });
    addCommand(menu, cmd(CommandId::ViewInvertSelection), lngInvertSelection, [&c] { Lists::invertEntrySelection(c); });
    // A folder: Search this folder with Rename in catalog right under it; a file: Rename in
    // catalog in a group of its own.
    if (mode == DiskFolders::DiskContents::FolderRow || mode == DiskFolders::DiskContents::FileRow)
        menu.addSeparator();
    // The command only raises a flag here; the search itself is started elsewhere.
    if (mode == DiskFolders::DiskContents::FolderRow)
        addCommand(menu, cmd(CommandId::ViewSearchFolder), lngSearchThisFolder,
                   [] { DiskFolders::SearchRequest = true; });
    if (mode == DiskFolders::DiskContents::FolderRow || mode == DiskFolders::DiskContents::FileRow)
        addCommand(menu, cmd(CommandId::ViewRename), lngRenameInCatalog, [&c] { Lists::RenameItemInLV(c); });
    // Depends on the order of the mode values, where the tests above ask for equality: a mode
    // added above NoRow gets Properties without a change here.
    if (mode > DiskFolders::DiskContents::NoRow) {
        menu.addSeparator();
        addCommand(menu, cmd(CommandId::ViewProperties), lngProperties, [&c] { Lists::showEntryProperties(c); });
    }
    showMenu(menu);
}

// Execute is offered only for kind "2". The root's menu says disk instead of folder in the search
// item and has no Rename.
void DiskContentsPane::popupFolderTree(const QString& kind, bool isRoot)
{
    DiskFolders::DiskContents& c = m_contents;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Popup"));
    if (kind == QLatin1String("2"))
        addCommand(menu, cmd(CommandId::TreeExecute), lngExecute, [&c] { Lists::openFolder(c); });
    addCommand(menu, cmd(CommandId::TreeOpenInExplorer), lngOpenInExplorer,
               [&c] { Lists::showFolderInFileManager(c); });
    menu.addSeparator();
    addCommand(menu, cmd(CommandId::TreeSearch), isRoot ? lngSearchThisDisk : lngSearchThisFolder,
               [] { DiskFolders::SearchRequest = true; });
    if (!isRoot)
        addCommand(menu, cmd(CommandId::TreeRename), lngRenameInCatalog, [this] {
            // The edit opens once the selection the user had before the right click is back,
            // on the node the menu was opened for.
            QTimer::singleShot(0, this, [this] {
                // Checked when the timer fires, not when the menu opened, so read-only mode or an
                // emptied key at that moment means no edit.
                if (!ReadOnlyMode && !DiskFolders::EditedNodeKey.isEmpty())
                    m_contents.tree().requestEdit(DiskFolders::EditedNodeKey);
            });
        });
    menu.addSeparator();
    addCommand(menu, cmd(CommandId::TreeProperties), lngProperties, [] { Lists::showFolderProperties(); });
    showMenu(menu);
}
