// The main window's disk commands: refresh, delete and the commands that act on the control
// that has the focus.

#include "base/ErrorHandling.h"
#include "browse/windows/DiskContentsPane.h"
#include "catalog/CatalogMaintenance.h"
#include "lists/Lists.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/DiskListPane.h"
#include "mainwindow/MainView.h"
#include "mainwindow/windows/MainWindow.h"
#include "state/CatalogState.h"
#include "state/ViewState.h"
#include "trees/TreePane.h"
#include "trees/Trees.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>

namespace {

bool holdsFocus(const QWidget* w)
{
    const QWidget* focus = QApplication::focusWidget();
    return w && focus && (focus == w || w->isAncestorOf(focus));
}

// Turns the disk list's mouse, key and focus events into the pane's handlers. The press is
// seen before the list moves its selection, the release after the list has handled it.
class DiskListEvents : public QObject {
public:
    DiskListEvents(MainWindow& window, QAbstractItemView& view)
        : QObject(&window)
        , m_window(window)
        , m_view(view)
        , m_viewport(view.viewport())
    {
        view.installEventFilter(this);
        m_viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compared by address only: while the list is taken down its events still pass here.
        const bool onViewport = watched == m_viewport;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (onViewport)
                DiskListPane::diskListPressed(static_cast<QMouseEvent*>(event)->button());
            break;
        case QEvent::MouseButtonRelease:
            if (onViewport) {
                auto* const mouse = static_cast<QMouseEvent*>(event);
                const Qt::MouseButton button = mouse->button();
                const bool onRow = m_view.indexAt(mouse->position().toPoint()).isValid();
                const QPoint global = mouse->globalPosition().toPoint();
                // The list's own handling of the release comes first.
                QTimer::singleShot(0, &m_window,
                                   [this, button, onRow, global] { m_window.diskListReleased(button, onRow, global); });
            }
            break;
        case QEvent::MouseMove:
            if (onViewport && QApplication::overrideCursor() == nullptr)
                m_window.unsetCursor();
            break;
        case QEvent::FocusIn:
            if (watched == &m_view)
                DiskListPane::enableDiskListCommands();
            break;
        case QEvent::KeyPress:
            if (watched == &m_view && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
                DiskListPane::diskListKeyPressed(8);
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow& m_window;
    QAbstractItemView& m_view;
    QObject* const m_viewport;
};

} // namespace

void MainWindow::installDiskListEvents()
{
    Lists::DiskListView* const view = m_lists->diskView();
    new DiskListEvents(*this, *view);
    connect(view, &QAbstractItemView::doubleClicked, this, [] { DiskListPane::openGroupRow(); });
    // A row chosen by the mouse or the keys, once the list's selection is on it: a press makes
    // the row current before it selects it, and the loan commands of a right click's menu are
    // those of the row clicked. A change the program makes while the list has not the focus is
    // no choice of the user's.
    connect(m_lists->diskModel().selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, view](const QItemSelection& selected) {
                if (selected.isEmpty() || !view->hasFocus())
                    return;
                const QString key = m_lists->selectedDiskKey();
                if (!key.isEmpty())
                    DiskListPane::showChosenDisk(key);
            });
}

// The disk list's release; with the right button over a row it shows the disk list's menu
// at the pointer and then carries out what its command left.
void MainWindow::diskListReleased(Qt::MouseButton Button, bool rowUnderPointer, const QPoint& globalPos)
{
    DiskListPane::diskListReleased(
        Button, rowUnderPointer,
        [this, globalPos] {
            if (!DiskPopup)
                return;
            QAction* const chosen = execMenu ? execMenu(*DiskPopup) : DiskPopup->exec(globalPos);
            if (execMenu && chosen)
                chosen->trigger();
        },
        [this] { DiskSearch(); });
}

MainWindow::FocusedControl MainWindow::focusedControl() const
{
    if (holdsFocus(m_lists->diskView()))
        return FocusedControl::DiskList;
    if (holdsFocus(m_catTreeView))
        return FocusedControl::CatTree;
    if (holdsFocus(m_folderTree))
        return FocusedControl::FolderTree;
    if (holdsFocus(m_lists->fileView()))
        return FocusedControl::FileList;
    return FocusedControl::None;
}

// Refresh of the disk list's menu: filled again, the selected row kept.
void MainWindow::rescanDisk()
{
    ErrScope err("MainWindow.rescanDisk");
    try {
        ERR_LINE;
        MainView::CheckTab(ViewState::CurrentDType, ViewState::CurrentNodeKey, true, true);
    } catch (...) {
        err.handle();
    }
}

// Delete of the disk list's menu (fromTab False) and of the Disks menu (fromTab True): a disk
// row deletes the disk, a group row the node with its subtree.
void MainWindow::deleteSelectedRow(bool fromTab)
{
    const QString key = m_lists->selectedDiskKey();
    if (key.isEmpty())
        return;
    if (key.contains(QLatin1Char('E')))
        Trees::CatTreeDelete(true, fromTab);
    else
        CatalogMaintenance::PreDeleteCD(fromTab);
}

void MainWindow::deleteListedDisk()
{
    ErrScope err("MainWindow.deleteListedDisk");
    try {
        ERR_LINE;
        deleteSelectedRow(false);
    } catch (...) {
        err.handle();
    }
}

void MainWindow::deleteSelection()
{
    ErrScope err("MainWindow.deleteSelection");
    try {
        ERR_LINE;
        deleteSelectedRow(true);
        ERR_LINE;
        MenuUpdate();
    } catch (...) {
        err.handle();
    }
}

// Delete of the main toolbar and the Delete key: for the disk list's selected row, or the
// category tree's node; nothing in the other panes.
void MainWindow::DeleteFromTab()
{
    ErrScope err("MainWindow.DeleteFromTab");
    switch (focusedControl()) {
    case FocusedControl::DiskList:
        if (m_lists->selectedDiskKey().isEmpty())
            return;
        ERR_LINE;
        deleteSelectedRow(true);
        break;
    case FocusedControl::CatTree:
        ERR_LINE;
        Trees::CatTreeDelete(false, false);
        break;
    default:
        return;
    }
    ERR_LINE;
    MenuUpdate();
}

// Properties of the main toolbar, for the focused control: the selected disk's (or group row's),
// the node's, the folder's or the file list's rows.
void MainWindow::PropertiesFromTab()
{
    ErrScope err("MainWindow.PropertiesFromTab");
    switch (focusedControl()) {
    case FocusedControl::DiskList:
        ERR_LINE;
        showDiskProperties();
        break;
    case FocusedControl::CatTree:
        ERR_LINE;
        TreePane::openNodeProperties();
        break;
    case FocusedControl::FolderTree:
        if (m_contentsPane) {
            Lists::PropertiesRequest = 1;
            ERR_LINE;
            m_contentsPane->contents().TreeProperties();
        }
        break;
    case FocusedControl::FileList:
        ERR_LINE;
        Lists::ListView1Properties(*contentsPane());
        break;
    default:
        break;
    }
}

// The Delete key, wherever the focus is in the window, with any modifiers; nothing in
// read-only mode. A name being edited keeps its own Delete key.
void MainWindow::installDeleteKey()
{
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Delete), QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete),
          QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), QKeyCombination(Qt::AltModifier, Qt::Key_Delete),
          QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Delete),
          QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_Delete),
          QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Delete),
          QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::Key_Delete)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, &MainWindow::deleteWithKey);
    }
}

void MainWindow::deleteWithKey()
{
    ErrScope err("MainWindow.deleteWithKey(KeyCode,Shift)");
    try {
        if (!ReadOnlyMode) {
            ERR_LINE;
            DeleteFromTab();
        }
    } catch (...) {
        err.handle();
    }
}
