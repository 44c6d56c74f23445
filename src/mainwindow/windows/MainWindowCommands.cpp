// The main window's command bars: the menu bar, the three toolbars and the context popups,
// built once from the command table, and the command state shown on them.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/ConnectionState.h"
#include "core/UserSettings.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/MainWindowSettings.h"
#include "mainwindow/windows/MainWindow.h"
#include "scan/ScanDialogs.h"
#include "state/AccessKeys.h"
#include "state/CatalogState.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace {

using namespace MainWindowSettings;

// The tray menu's commands, as one menu of the menu table (no command has this number).
constexpr qint32 TrayMenuItems = -2;

// Controls that show a check mark: the radio items, the bar and pane toggles and the
// tree-mode and drive-type buttons, and the tray menu's automatic scan.
bool showsCheck(const CommandRow& row)
{
    if (row.type == ControlType::RadioItem)
        return true;
    const qint32 id = row.id;
    using C = CommandId;
    return (id >= cmd(C::ViewToolTips) && id <= cmd(C::ViewLockToolbars)) ||
           (id >= cmd(C::ViewPaneCategories) && id <= cmd(C::ViewPaneContents)) ||
           (id >= cmd(C::TbContacts) && id <= cmd(C::TbUnknown)) || id == cmd(C::TbLocations) ||
           id == cmd(C::TbCategories) || id == cmd(C::TrayAutoScan);
}

QIcon pictureOf(qint32 iconId)
{
    const CommandRow* row = FindCommand(iconId);
    if (!row || !*row->icon)
        return {};
    return QIcon::fromTheme(QString::fromLatin1(row->icon));
}

} // namespace

void MainWindow::LoadMenuToolbar()
{
    ErrScope err("MainWindow.LoadMenuToolbar");
    ERR_LINE;
    m_commands.buildFromTable();
    connect(&m_commands, &CommandActions::changed, this, &MainWindow::syncCommand);

    QActionGroup* radioGroup = nullptr;
    qint32 radioParent = -1;
    const QWidget* toolbarListMenu = nullptr;
    for (const CommandRow& row : MainCommandTable()) {
        const qint32 id = row.id;
        QAction* action = nullptr;
        if (row.type == ControlType::Popup) {
            auto* menu = new QMenu(row.caption(), this);
            menu->setObjectName(QStringLiteral("menu%1").arg(id));
            m_menuOf.insert(id, menu);
            action = menu->menuAction();
        } else {
            action = new QAction(row.caption(), this);
            if (row.type == ControlType::SplitButton) {
                auto* menu = new QMenu(this);
                menu->setObjectName(QStringLiteral("menu%1").arg(id));
                m_menuOf.insert(id, menu);
                action->setMenu(menu);
            }
        }
        action->setObjectName(QStringLiteral("cmd%1").arg(id));
        action->setData(id);
        action->setCheckable(showsCheck(row));
        action->setIcon(pictureOf(id));
        m_actionOf.insert(id, action);
        // The radio items of one group of a menu (a run of the table that no other item and no
        // group's beginning breaks) are one exclusive group: every menu draws their marks as
        // radio marks.
        if (row.type == ControlType::RadioItem) {
            if (!radioGroup || row.beginGroup || row.parent != radioParent)
                radioGroup = new QActionGroup(this);
            radioGroup->addAction(action);
            radioParent = row.parent;
        } else {
            radioGroup = nullptr;
        }
        if (row.type != ControlType::Popup) {
            connect(action, &QAction::triggered, this, [this, id, action] {
                // The program alone sets check marks: undo the control's own toggle, and the
                // group's, which unchecked the item checked before.
                if (const QActionGroup* group = action->actionGroup()) {
                    for (const QAction* member : group->actions())
                        syncCommand(member->data().toInt());
                } else {
                    syncCommand(id);
                }
                runCommand(id);
            });
        }

        // Place the control on its bar.
        QWidget* holder = nullptr;
        if (row.parent != 0) {
            holder = m_menuOf.value(row.parent);
        } else if (row.bar == CommandBar::MenuBar) {
            // The two context popups stay off the menu bar.
            if (id != cmd(CommandId::DiskListMenu) && id != cmd(CommandId::FileListMenu))
                holder = menuBar();
        } else if (row.bar == CommandBar::Toolbar1 || row.bar == CommandBar::ToolBar2 ||
                   row.bar == CommandBar::ToolBar3) {
            QToolBar*& bar = row.bar == CommandBar::Toolbar1   ? Toolbar1
                             : row.bar == CommandBar::ToolBar2 ? ToolBar2
                                                               : ToolBar3;
            if (!bar) {
                const QString title = row.bar == CommandBar::Toolbar1   ? lngCategoriesLocationsToolbar
                                      : row.bar == CommandBar::ToolBar2 ? lngDiskTypes
                                                                        : lngMain;
                bar = new QToolBar(title, this);
                bar->setObjectName(row.bar == CommandBar::Toolbar1   ? QStringLiteral("Toolbar1")
                                   : row.bar == CommandBar::ToolBar2 ? QStringLiteral("ToolBar2")
                                                                     : QStringLiteral("ToolBar3"));
                // Built locked, until the preferences say otherwise.
                bar->setMovable(false);
                // Captions under the pictures on every desktop, whatever its style prefers: beside
                // them, the three bars need more than a whole screen's width.
                bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                addToolBar(Qt::TopToolBarArea, bar);
            }
            holder = bar;
        }
        if (!holder) {
            // The tray menu is made when it opens, of these commands: they take their access
            // keys among themselves.
            if (row.bar == CommandBar::TrayMenu) {
                m_menuItems[TrayMenuItems] << id;
                m_menuOfItem.insert(id, TrayMenuItems);
            }
            continue; // a context menu made when it opens
        }
        if (id == cmd(CommandId::ToolbarList)) {
            // Stands for the toolbars' own entries, put in its place below: the menu is not
            // empty for the group line of the command after it.
            toolbarListMenu = holder;
            continue;
        }
        if (row.beginGroup && (!holder->actions().isEmpty() || holder == toolbarListMenu)) {
            auto* separator = new QAction(this);
            separator->setSeparator(true);
            holder->addAction(separator);
        }
        holder->addAction(action);
        if (qobject_cast<QMenu*>(holder) || qobject_cast<QMenuBar*>(holder)) {
            const qint32 menu = row.parent;
            m_menuItems[menu] << id;
            m_menuOfItem.insert(id, menu);
        }
        if (auto* bar = qobject_cast<QToolBar*>(holder)) {
            if (QWidget* button = bar->widgetForAction(action)) {
                button->installEventFilter(this);
                if (auto* tb = qobject_cast<QToolButton*>(button); tb && row.type == ControlType::SplitButton)
                    tb->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
    }
    CategoryPopup = m_menuOf.value(cmd(CommandId::CategoriesMenu));
    DiskPopup = m_menuOf.value(cmd(CommandId::DiskListMenu));
    FilePopup = m_menuOf.value(cmd(CommandId::FileListMenu));

    // The toolbar list: one entry per toolbar that shows or hides it.
    if (QMenu* toolbars = m_menuOf.value(cmd(CommandId::ViewToolbarsMenu))) {
        QAction* first = toolbars->actions().value(0);
        for (QToolBar* bar : {Toolbar1, ToolBar2, ToolBar3})
            toolbars->insertAction(first, bar->toggleViewAction());
    }

    ERR_LINE;
    m_actionOf.value(cmd(CommandId::HelpContents))->setShortcut(QKeySequence(Qt::Key_F1));
    m_actionOf.value(cmd(CommandId::ToolsSearch))
        ->setShortcuts({QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_F)});
    m_actionOf.value(cmd(CommandId::ViewRefresh))->setShortcut(QKeySequence(Qt::Key_F5));
    // The desktop's usual keys for a new catalog, opening one and leaving the program.
    m_actionOf.value(cmd(CommandId::FileNew))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_actionOf.value(cmd(CommandId::FileOpen))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_actionOf.value(cmd(CommandId::FileExit))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // F2 and Delete act on the list or tree that has the focus, through its own keys; the
    // menus show them beside the commands they stand for, and act on them only while open.
    const std::pair<CommandId, QKeySequence> focusKeys[] = {
        {CommandId::CategoryRename, QKeySequence(Qt::Key_F2)},
        {CommandId::ViewRename, QKeySequence(Qt::Key_F2)},
        {CommandId::CategoryDelete, QKeySequence(Qt::Key_Delete)},
        {CommandId::DiskDelete, QKeySequence(Qt::Key_Delete)},
        {CommandId::DiskListDelete, QKeySequence(Qt::Key_Delete)},
    };
    for (const auto& [command, key] : focusKeys) {
        QAction* action = m_actionOf.value(cmd(command));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);
    }

    for (const qint32 id : m_commands.ids())
        syncCommand(id);
    setLargeToolbarIcons(true);

    ERR_LINE;
    ToolbarLayoutDefault.write(QString::fromLatin1(saveState(LayoutVersion).toBase64()));
    ERR_LINE;
    const QString saved = ToolbarLayout.read();
    // A layout that cannot be read leaves the bars as built.
    if (!saved.isEmpty())
        restoreState(QByteArray::fromBase64(saved.toLatin1()), LayoutVersion);
}

// Shows the state of a command's action on its control.
void MainWindow::syncCommand(qint32 id)
{
    QAction* action = m_actionOf.value(id);
    if (!action)
        return;
    const CommandAction a = m_commands.action(id);
    QString caption = a.Caption;
    // A recent catalog's caption is its access key ("&1 ") and a path, whose own "&" are
    // letters, not access keys.
    if (isRecentCatalogCommand(id)) {
        if (caption.startsWith(QLatin1Char('&')))
            caption = QLatin1Char('&') + caption.mid(1).replace(QLatin1Char('&'), QStringLiteral("&&"));
    } else {
        caption = menuText(id, caption);
    }
    if (action->text() != caption) {
        action->setText(caption);
        // The other commands of its menu may take other access keys now.
        for (const qint32 other : m_menuItems.value(m_menuOfItem.value(id, -1))) {
            QAction* sibling = m_actionOf.value(other);
            if (other == id || isRecentCatalogCommand(other) || !sibling)
                continue;
            const QString text = menuText(other, m_commands.action(other).Caption);
            if (sibling->text() != text)
                sibling->setText(text);
        }
    }
    action->setVisible(a.Visible);
    action->setEnabled(a.Enabled);
    if (action->isCheckable())
        action->setChecked(a.Checked);
    if (action->property("iconId").toInt() != a.IconId) {
        action->setProperty("iconId", a.IconId);
        action->setIcon(pictureOf(a.IconId));
    }
}

QString MainWindow::menuText(qint32 id, const QString& caption) const
{
    const auto menu = m_menuOfItem.constFind(id);
    if (menu == m_menuOfItem.constEnd())
        return caption;
    // The recent catalogs bring their own digits.
    const QList<qint32>& items = m_menuItems.value(*menu);
    QStringList captions;
    for (const qint32 item : items)
        captions << (isRecentCatalogCommand(item) ? QString() : item == id ? caption : m_commands.action(item).Caption);
    return AccessKeys::mark(caption, AccessKeys::choose(captions).value(items.indexOf(id), -1));
}

// Tool tips of the toolbar buttons show only while the preference is on.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !ShowToolTipPref)
        return true;
    if (event->type() == QEvent::Resize) {
        // The folder tree keeps its share of the disk contents pane at every size.
        if (watched == m_contentsSplitter)
            ArrangeControls();
        // A divider between the panes moved by the user: the window keeps its size while a
        // pane changes its size under the held mouse button.
        else if (m_panesPlaced && !m_sizingPanes && size() == m_paneSharesAt &&
                 (QGuiApplication::mouseButtons() & Qt::LeftButton) &&
                 std::find(std::begin(m_panes), std::end(m_panes), watched) != std::end(m_panes))
            takePaneShares();
    }
    // A pane closed with its own button; the program hides panes without a close event.
    if (event->type() == QEvent::Close) {
        for (int id = 1; id <= 3; ++id) {
            if (watched == pane(id))
                QMetaObject::invokeMethod(
                    this, [this, id] { paneClosedByUser(id); }, Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setToolbarsLocked(bool locked)
{
    for (QToolBar* bar : {Toolbar1, ToolBar2, ToolBar3}) {
        if (bar)
            bar->setMovable(!locked);
    }
}

void MainWindow::setLargeToolbarIcons(bool large)
{
    const int side = large ? 32 : 16;
    for (QToolBar* bar : {Toolbar1, ToolBar2, ToolBar3}) {
        if (bar)
            bar->setIconSize(QSize(side, side));
    }
}

// The preferences that the bars show: tool tips, large pictures, the lock and the status bar.
void MainWindow::applyBarPreferences()
{
    m_commands.setChecked(cmd(CommandId::ViewToolTips), ShowToolTipPref);
    m_commands.setChecked(cmd(CommandId::ViewLargeToolbarIcons), ShowLargeIconsPref);
    setLargeToolbarIcons(ShowLargeIconsPref);
    m_commands.setChecked(cmd(CommandId::ViewLockToolbars), LockToolbarPref);
    setToolbarsLocked(LockToolbarPref);
    m_commands.setChecked(cmd(CommandId::ViewStatusBar), ShowStatusbarPref);
    statusBar()->setVisible(ShowStatusbarPref);
}

// The toolbars back where they are built: one row at the top, all shown. Only the toolbars
// move: the stored default layout is not laid over the window, since a layout of the window
// carries its panes too, and the one taken while the bars were built has no panes yet.
void MainWindow::restoreDefaultToolbars()
{
    for (QToolBar* bar : {Toolbar1, ToolBar2, ToolBar3}) {
        removeToolBar(bar);
        addToolBar(Qt::TopToolBarArea, bar);
        bar->show();
    }
}

// The add button's mode: its picture, parameter word and caption follow the chosen item, and
// the mode is kept for the next run.
void MainWindow::setAddMode(qint32 itemId)
{
    const bool manually = itemId == cmd(CommandId::TbAddManually);
    const qint32 add = cmd(CommandId::TbAdd);
    m_commands.setIconId(add, m_commands.action(itemId).IconId);
    m_commands.setParameter(add, manually ? AddModeManually : AddModeScan);
    m_commands.setCaption(add, manually ? lngAddDiskManually : lngScanDisk);
    AddMode.write(m_commands.parameter(add));
    reserveAddCaptionWidth();
}

// The buttons after the add button stay where they are when its mode changes: it is as wide as
// it is with the wider of its two captions, so a mode never pushes a button behind the bar's
// overflow menu that the other one shows.
void MainWindow::reserveAddCaptionWidth()
{
    QWidget* const button = ToolBar3 ? ToolBar3->widgetForAction(m_actionOf.value(cmd(CommandId::TbAdd))) : nullptr;
    auto* const tool = qobject_cast<QToolButton*>(button);
    if (!tool)
        return;
    const QFontMetrics fm(tool->font());
    const int wider = qMax(fm.horizontalAdvance(lngScanDisk), fm.horizontalAdvance(lngAddDiskManually));
    tool->setMinimumWidth(0);
    tool->setMinimumWidth(tool->sizeHint().width() + qMax(0, wider - fm.horizontalAdvance(tool->text())));
}

QList<qint32> MainWindow::commandIds() const
{
    return m_commands.ids();
}

void MainWindow::setCommandEnabled(qint32 id, bool enabled)
{
    m_commands.setEnabled(id, enabled);
}

void MainWindow::setCommandChecked(qint32 id, bool checked)
{
    m_commands.setChecked(id, checked);
}

bool MainWindow::commandChecked(qint32 id) const
{
    return m_commands.checked(id);
}

void MainWindow::setCommandVisible(qint32 id, bool visible)
{
    m_commands.setVisible(id, visible);
}

QString MainWindow::commandParameter(qint32 id) const
{
    return m_commands.parameter(id);
}

QIcon MainWindow::commandIcon(qint32 id) const
{
    const QAction* action = m_actionOf.value(id);
    return action ? action->icon() : QIcon();
}

void MainWindow::setRecentCatalogCommand(int n, const QString& caption, bool visible)
{
    m_commands.setCaption(n, caption);
    m_commands.setVisible(n, visible);
}

void MainWindow::setAccessModeChecks(bool readOnly)
{
    m_commands.setChecked(cmd(CommandId::FullAccess), !readOnly);
    m_commands.setChecked(cmd(CommandId::ReadOnlyAccess), readOnly);
}

void MainWindow::executeCommand(qint32 id)
{
    if (!m_commands.contains(id) || !m_commands.enabled(id) || !m_commands.visible(id))
        return;
    runCommand(id);
}

DiskListState MainWindow::diskListState() const
{
    DiskListState s;
    s.rowCount = m_lists->diskRowCount();
    s.currentKey = m_lists->selectedDiskKey();
    s.catTreeFocused = focusedControl() == FocusedControl::CatTree;
    return s;
}

void MainWindow::MenuUpdate()
{
    ErrScope err("MainWindow.MenuUpdate");
    ERR_LINE;
    CommandRules::SelectionRules(m_commands, diskListState());
    ERR_LINE;
    RORestrictions();
}

void MainWindow::RORestrictions()
{
    const QString frm = objectName();
    ErrScope err("Common.RORestrictions(frm)", frm);
    if (IsNotConnected)
        return;
    const DiskListState s = diskListState();
    ERR_LINE;
    const bool onLoan = !ReadOnlyMode && s.diskRowSelected() && CommandRules::DiskOnLoan(s.currentKey);
    CommandRules::ReadOnlyRules(m_commands, s, ReadOnlyMode, onLoan);
}

void MainWindow::MenuNoBorrow()
{
    ErrScope err("Common.MenuNoBorrow");
    const DiskListState s = diskListState();
    ERR_LINE;
    const bool onLoan = s.diskRowSelected() && CommandRules::DiskOnLoan(s.currentKey);
    CommandRules::LoanRule(m_commands, s, onLoan);
    ERR_LINE;
    RORestrictions();
}

void MainWindow::setCommandCaption(qint32 id, const QString& caption)
{
    m_commands.setCaption(id, caption);
}
