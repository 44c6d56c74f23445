/*
 * Shows one catalogued disk as a dialog with a folder tree beside a file list. The widgets hold
 * little logic: clicks, keys and menu commands are passed to m_browser and its contents, which
 * answer through signals and callbacks that update the views, the status panels and the title or
 * open a popup menu. The disk to show must be set on the browser before exec(), because the first
 * exec() loads the window. ArrangeControls applies the pane widths the browser works out, after
 * loading, resizing, a splitter drag or a change of the tree's visibility.
 */
#include "browse/windows/DiskBrowserWindow.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "browse/windows/FolderTreeKeys.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/MenuAccessKeys.h"
#include "core/windows/MenuPictures.h"
#include "core/windows/UserSettingsLvTv.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/ListHeader.h"
#include "state/CommandNumbers.h"

#include <QActionGroup>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The captions of the file-list menu's commands.
QString caption(qint32 id)
{
    // An id without a case gets an empty caption, so a command added to either popup menu needs a
    // case here too.
    switch (id) {
    case cmd(CommandId::ViewExecute):
        return lngExecute;
    case cmd(CommandId::ViewOpenInExplorer):
        return lngOpenInExplorer;
    case cmd(CommandId::ViewLargeIcons):
        return lngLargeIcons;
    case cmd(CommandId::ViewSmallIcons):
        return lngSmallIcons;
    case cmd(CommandId::ViewList):
        return lngList;
    case cmd(CommandId::ViewDetails):
        return lngDetails;
    case cmd(CommandId::ViewSortTrack):
        return lngNumberSign;
    case cmd(CommandId::ViewSortName):
        return lngName;
    case cmd(CommandId::ViewSortSize):
        return lngSize;
    case cmd(CommandId::ViewSortType):
        return lngType;
    case cmd(CommandId::ViewSortModified):
        return lngModified;
    case cmd(CommandId::ViewSortComment):
        return lngComment;
    case cmd(CommandId::ViewSortDescription):
        return lngDescription;
    case cmd(CommandId::ViewSelectAll):
        return lngSelectAll;
    case cmd(CommandId::ViewInvertSelection):
        return lngInvertSelection;
    case cmd(CommandId::ViewProperties):
    case cmd(CommandId::TreeProperties):
        return lngProperties;
    case cmd(CommandId::TreeExecute):
        return lngExecute;
    case cmd(CommandId::TreeOpenInExplorer):
        return lngOpenInExplorer;
    default:
        return {};
    }
}

// The main window's file view, whose columns the browser copies; nullptr without one.
Lists::FileListView* mainFileView()
{
    // The view is found by its object name; if that name changes, the lookup gives nullptr and the
    // browser silently keeps its own columns.
    QWidget* const main = WindowParts::mainWindow();
    return main ? main->findChild<Lists::FileListView*>(QStringLiteral("ListView1")) : nullptr;
}

} // namespace

// The views are built from m_browser and m_splitter, so both must be declared before them in the
// class. Creating the tree before the list makes it the splitter's first pane, which is what
// widths[0] in ArrangeControls refers to.
DiskBrowserWindow::DiskBrowserWindow(QWidget* owner)
    : QDialog(owner)
    , m_browser(this)
    , m_splitter(new QSplitter(Qt::Horizontal, this))
    , m_treeView(new QTreeView(m_splitter))
    , m_fileView(new Lists::FileListView(&m_browser.fileList(), Lists::FileListView::Kind::Browser, this, m_splitter))
    , m_status1(new QLabel(this))
    , m_status2(new QLabel(this))
{
    setObjectName(QStringLiteral("DiskBrowserWindow"));
    WindowParts::closesWithCatalog(this);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(693, 463);
    m_splitter->setObjectName(QStringLiteral("pbResize"));
    m_splitter->setChildrenCollapsible(true);
    m_treeView->setObjectName(QStringLiteral("TreeView1"));
    m_treeView->setHeaderHidden(true);
    // Lets the view take one row's height for all rows, which spares it measuring each row of a
    // large folder.
    m_treeView->setUniformRowHeights(true);
    m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DiskFolders::DiskContents& c = m_browser.contents();
    m_treeView->setModel(&c.tree());
    // Must follow setModel, which gives the view a selection model of its own. Sharing the tree
    // model's one makes selections by the logic appear in the view and the other way round.
    m_treeView->setSelectionModel(c.tree().selectionModel());
    Common::ShowWholeTreeNames(m_treeView);
    m_fileView->setWindow(&c);
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    // The dialog already has a size grip of its own.
    status->setSizeGripEnabled(false);
    status->addWidget(m_status1, 1);
    status->addWidget(m_status2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(status);

    connect(&c.tree(), &DiskFolders::FolderTreeModel::expandRequested, m_treeView, &QTreeView::expand);
    // scrollTo has a second, defaulted parameter that the signal does not supply, so it cannot be
    // connected directly as expand is.
    connect(&c.tree(), &DiskFolders::FolderTreeModel::scrollRequested, m_treeView,
            [this](const QModelIndex& i) { m_treeView->scrollTo(i); });
    connect(&c, &DiskFolders::DiskContents::statusTextChanged, this,
            [this](int panel, const QString& text) { statusPanel(panel)->setText(text); });
    connect(&c, &DiskFolders::DiskContents::titleChanged, this, &QWidget::setWindowTitle);
    connect(&c, &DiskFolders::DiskContents::hideTreeChanged, this, &DiskBrowserWindow::ArrangeControls);
    // These callbacks have to be in place before loadWindow calls m_browser.load().
    m_browser.setView = [this](int view) { m_fileView->setViewMode(view); };
    c.popupFileList = [this](int mode) { PopupVw(mode); };
    c.popupFolderTree = [this](const QString& kind, bool) { PopupTree(kind); };

    connect(m_treeView, &QTreeView::collapsed, this, &DiskBrowserWindow::folderCollapsed);
    connect(m_treeView, &QTreeView::clicked, this,
            [this](const QModelIndex& i) { showFolder(m_browser.contents().tree().keyOf(i), true); });
    // Movements during ArrangeControls are not the user's and must not be stored as a drag. After
    // a real drag the panes are set again from the browser's widths, which may differ from where
    // the handle was dropped.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this](int pos) {
        if (m_arranging)
            return;
        m_browser.dragSplit(pos, m_splitter->width());
        ArrangeControls();
    });
    m_treeView->viewport()->installEventFilter(this);
    new FolderTreeKeys(m_treeView, c.tree(), [this](const QString& node) { showFolder(node, false); });
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(m_fileView->details()),
                                 static_cast<QAbstractItemView*>(m_fileView->icons())}) {
        // Key presses arrive at the view itself and mouse events at its viewport, so the filter is
        // needed on both.
        v->installEventFilter(this);
        v->viewport()->installEventFilter(this);
        connect(v, &QAbstractItemView::doubleClicked, this, &DiskBrowserWindow::openListedEntry);
    }
}

// Exceptions must not travel through Qt's event loop, so this slot ends them in err.handle(), as
// do the other handlers that call into the contents.
void DiskBrowserWindow::folderCollapsed(const QModelIndex& Node)
{
    ErrScope err("DiskBrowserWindow.folderCollapsed(Node)");
    try {
        ERR_LINE;
        m_browser.contents().treeCollapse(m_browser.contents().tree().keyOf(Node));
    } catch (...) {
        err.handle();
    }
}

// The folder clicked in the tree, or reached there with the keys.
void DiskBrowserWindow::showFolder(const QString& Node, bool clicked)
{
    // Clicks and key movements take separate ways into the contents; the flag is the only thing
    // that tells them apart here.
    ErrScope err("DiskBrowserWindow.showFolder(Node)");
    try {
        ERR_LINE;
        if (clicked)
            m_browser.contents().treeNodeClick(Node);
        else
            m_browser.contents().treeKeyMoved(Node);
    } catch (...) {
        err.handle();
    }
}

void DiskBrowserWindow::openListedEntry()
{
    ErrScope err("DiskBrowserWindow.openListedEntry");
    try {
        ERR_LINE;
        m_browser.contents().listDoubleClick();
    } catch (...) {
        err.handle();
    }
}

// The views go before the models they show.
DiskBrowserWindow::~DiskBrowserWindow()
{
    // Deleting the splitter still sends events through eventFilter, which would reach for views
    // that are half gone; the flag makes it pass them on untouched. The splitter is deleted here
    // because child widgets otherwise go in the base destructor, after m_browser and its models.
    m_destroying = true;
    delete m_splitter;
}

void DiskBrowserWindow::copyMainColumns()
{
    // Copies the main list's present column layout once; later changes there do not follow.
    if (Lists::FileListView* const main = mainFileView())
        m_fileView->columns()->apply(main->columns()->layout());
}

void DiskBrowserWindow::loadWindow()
{
    ErrScope err("DiskBrowserWindow.loadWindow");
    try {
        // Set before the work, so a load that fails is not tried again by exec().
        m_loaded = true;
        setWindowTitle(lngDiskContents);
        ERR_LINE;
        copyMainColumns();
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        ERR_LINE;
        UserSettings::ApplyPreferencesToLvTv(this);
        ERR_LINE;
        // Comes last, so the contents are loaded into a window that already has its columns,
        // settings and font.
        m_browser.load();
        ArrangeControls();
    } catch (...) {
        // The panes are laid out before the error is handled, so the window is in order even after
        // a failed load.
        ArrangeControls();
        err.handle();
    }
}

// Loads on first use only, and before the modal loop starts; a window that was loaded beforehand
// is just shown.
int DiskBrowserWindow::exec()
{
    if (!m_loaded)
        loadWindow();
    return QDialog::exec();
}

// Accepting, rejecting and closing the dialog all end here, which makes it the one place for the
// unload step. That step runs before QDialog::done hides the window.
void DiskBrowserWindow::done(int result)
{
    UserSettings::UnloadWindow(this, "DiskBrowserWindow.unloadWindow(Cancel)");
    QDialog::done(result);
}

void DiskBrowserWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ArrangeControls();
}

// The panes at the split, or the list alone while the tree is hidden.
void DiskBrowserWindow::ArrangeControls()
{
    // A minimized window has no useful width to divide; the panes keep their sizes until the next
    // call.
    if (isMinimized())
        return;
    // Tells the splitterMoved handler to ignore movements until the sizes are set.
    m_arranging = true;
    const QList<int> widths = m_browser.paneWidths(m_splitter->width());
    // A first width of 0 means a hidden tree: widths of 0 and 693 leave the list alone in the
    // window.
    m_treeView->setVisible(widths[0] > 0);
    m_splitter->setSizes(widths);
    m_arranging = false;
}

bool DiskBrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_destroying)
        return QDialog::eventFilter(watched, event);
    DiskFolders::DiskContents& c = m_browser.contents();
    const bool onTreeViewport = watched == m_treeView->viewport();
    const bool onListViewport =
        watched == m_fileView->details()->viewport() || watched == m_fileView->icons()->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The filter runs before the view handles the press, so the contents learn of the button
        // before the selection changes.
        if (onTreeViewport)
            c.treeMouseDown(static_cast<QMouseEvent*>(event)->button() == Qt::RightButton);
        break;
    case QEvent::MouseButtonRelease: {
        auto* const mouse = static_cast<QMouseEvent*>(event);
        const bool right = mouse->button() == Qt::RightButton;
        if (onTreeViewport) {
            const bool onNode = m_treeView->indexAt(mouse->position().toPoint()).isValid();
            // The view has not yet handled this release, so the call waits for the next turn of
            // the event loop. The hit test is done now and only plain flags are captured, because
            // the event no longer exists by then. With the dialog as context, the call is dropped
            // if the dialog is destroyed first.
            QTimer::singleShot(0, this, [this, onNode, right] { folderTreeReleased(onNode, right); });
        } else if (onListViewport) {
            // Only the view in use can tell whether a row lies under the mouse, so the current one
            // is asked rather than the watched one.
            const bool onRow = m_fileView->currentView()->indexAt(mouse->position().toPoint()).isValid();
            QTimer::singleShot(0, this, [this, onRow, right] { fileListReleased(onRow, right); });
        }
        break;
    }
    case QEvent::KeyPress:
        if (watched == m_fileView->details() || watched == m_fileView->icons()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Backspace becomes 8 and both Enter keys 13; every other key gives 0 and goes on to
            // the view.
            const int ascii = key == Qt::Key_Backspace ? 8 : key == Qt::Key_Return || key == Qt::Key_Enter ? 13 : 0;
            if (ascii) {
                fileListKeyPressed(ascii);
                // Consumed, so that neither the view nor the dialog's default button reacts to the
                // key as well.
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void DiskBrowserWindow::folderTreeReleased(bool onNode, bool right)
{
    ErrScope err("DiskBrowserWindow.folderTreeReleased(Button,Shift,x,y)");
    try {
        ERR_LINE;
        m_browser.contents().treeMouseUp(onNode, right);
    } catch (...) {
        err.handle();
    }
}

void DiskBrowserWindow::fileListReleased(bool onRow, bool right)
{
    ErrScope err("DiskBrowserWindow.fileListReleased(Button,Shift,x,y)");
    try {
        ERR_LINE;
        m_browser.contents().listMouseUp(onRow, right);
    } catch (...) {
        err.handle();
    }
}

void DiskBrowserWindow::fileListKeyPressed(int KeyAscii)
{
    ErrScope err("DiskBrowserWindow.fileListKeyPressed(KeyAscii)", KeyAscii);
    try {
        ERR_LINE;
        m_browser.contents().listKeyPress(KeyAscii);
    } catch (...) {
        err.handle();
    }
}

// The number is stored in the action so that it can be recognised by its data, and captured so
// that triggering it runs the command.
QAction* DiskBrowserWindow::addCommand(QMenu& menu, qint32 id, const QString& text)
{
    QAction* a = menu.addAction(text);
    a->setData(id);
    connect(a, &QAction::triggered, this, [this, id] { runPickerCommand(id); });
    return a;
}

void DiskBrowserWindow::runPickerCommand(qint32 id)
{
    ErrScope err("DiskBrowserWindow.runPickerCommand(Control)");
    try {
        ERR_LINE;
        m_browser.execute(id);
    } catch (...) {
        err.handle();
    }
}

// Call this with the finished menu, since access keys and pictures are given to the items present
// now. It returns once the menu is closed, which lets callers keep the menu on the stack;
// m_lastMenu is valid only in between.
void DiskBrowserWindow::showMenu(QMenu& menu)
{
    m_lastMenu = &menu;
    MenuAccessKeys::give(menu);
    MenuPictures::give(menu);
    // menu.exec triggers the chosen action itself, while the execMenu hook only returns it, so
    // that one is triggered here. A null result means nothing was chosen.
    QAction* chosen = execMenu ? execMenu(menu) : menu.exec(QCursor::pos());
    if (execMenu && chosen)
        chosen->trigger();
    m_lastMenu = nullptr;
}

void DiskBrowserWindow::PopupVw(int pMode)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Popup"));
    QMenu* view = nullptr;
    QMenu* sort = nullptr;
    QActionGroup* group = nullptr;
    for (const DiskFolders::DiskBrowser::MenuItem& item : m_browser.fileListMenu(pMode, m_fileView->viewMode())) {
        // The tests rely on the order of the command numbers: any id between the two ends of a
        // range lands in that submenu. The sort commands occupy two separate ranges.
        const bool isView = item.id >= cmd(CommandId::ViewLargeIcons) && item.id <= cmd(CommandId::ViewDetails);
        const bool isSort = (item.id >= cmd(CommandId::ViewSortName) && item.id <= cmd(CommandId::ViewSortModified)) ||
                            (item.id >= cmd(CommandId::ViewSortComment) && item.id <= cmd(CommandId::ViewSortTrack));
        QMenu* target = &menu;
        if (isView) {
            // The submenu is created by its first item, so it never appears empty and the
            // separator is added once.
            if (!view) {
                menu.addSeparator();
                view = menu.addMenu(lngView);
                // The submenus carry the numbers of the main window's commands, as the items do.
                view->menuAction()->setData(cmd(CommandId::ViewModeMenu));
                // The group allows one checked item at a time. The same variable later holds the
                // sort group, so view items must all come before the first sort item in the list.
                group = new QActionGroup(view);
            }
            target = view;
        } else if (isSort) {
            if (!sort) {
                sort = menu.addMenu(lngSortBy);
                sort->menuAction()->setData(cmd(CommandId::ViewSortMenu));
                group = new QActionGroup(sort);
            }
            target = sort;
        } else if (item.id == cmd(CommandId::ViewSelectAll) || item.id == cmd(CommandId::ViewProperties)) {
            menu.addSeparator();
        }
        QAction* a = addCommand(*target, item.id, caption(item.id));
        // An item that does not apply is still added, only hidden, so it can be found in the menu
        // by its number.
        a->setVisible(item.visible);
        if (isView || isSort) {
            a->setCheckable(true);
            a->setChecked(item.checked);
            group->addAction(a);
        }
    }
    showMenu(menu);
}

void DiskBrowserWindow::PopupTree(const QString& P)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Popup"));
    for (qint32 id : DiskFolders::DiskBrowser::folderTreeMenu(P)) {
        if (id == cmd(CommandId::TreeProperties))
            menu.addSeparator();
        addCommand(menu, id, caption(id));
    }
    showMenu(menu);
}

void QtBrowseWindows::browseDisk(const QObject* owner, qint32 pIDCD, bool pIsDisk, qint32 pIDElement,
                                 bool pBrowseFolder)
{
    QWidget* parent = nullptr;
    // The owner may be a plain object, so its chain of parents is climbed to the first widget,
    // whose window becomes the dialog's parent. Without one the dialog has no parent.
    for (const QObject* o = owner; o; o = o->parent())
        if (o->isWidgetType()) {
            parent = const_cast<QWidget*>(static_cast<const QWidget*>(o))->window();
            break;
        }
    DiskBrowserWindow browser(parent);
    DiskFolders::DiskBrowser& b = browser.browser();
    // These must be set before exec(), which loads the disk and returns only when the dialog is
    // closed.
    b.pIDCD = pIDCD;
    b.pIsDisk = pIsDisk;
    b.pIDElement = pIDElement;
    b.pBrowseFolder = pBrowseFolder;
    browser.exec();
}

void QtBrowseWindows::install()
{
    // Static, because its address is handed over and must stay valid after this function returns;
    // a repeated call passes the same object.
    static QtBrowseWindows windows;
    BrowseWindows::install(&windows);
}
