/*
 * Carries out the look preferences on the main window's toolbars, panes, lists and status bar. The
 * object registers itself with MainFormLook when it is built and withdraws when it is destroyed,
 * so the options code can reach the window through that interface. It keeps no settings of its
 * own: each value arrives as an argument or is read from the preferences, and is passed straight
 * to the window's widgets.
 */
#include "mainwindow/windows/MainWindowLook.h"

#include "core/UserSettings.h"
#include "core/windows/UserSettingsLvTv.h"
#include "core/windows/WindowSkinWindows.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"

#include <QDockWidget>
#include <QStatusBar>
#include <QToolBar>

namespace {

// The look of the toolbars and pane captions of a theme: the Office 2003 theme (2) draws the
// bars on a blue gradient; the default theme (3) and the Explorer panes (8) as the desktop
// style does.
QString toolbarSheet(qint32 commandBars)
{
    // An empty sheet is a value too: setting it takes away the gradient left by theme 2.
    if (commandBars != 2)
        return QString();
    return QStringLiteral("QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3effe, "
                          "stop:1 #9ebfe7); border: 1px solid #6a8ccb; border-radius: 3px; }");
}

QString paneSheet(qint32 panes)
{
    if (panes != 2)
        return QString();
    return QStringLiteral("QDockWidget::title { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                          "stop:0 #dde9fb, stop:1 #a9c6ee); padding: 3px; }");
}

} // namespace

MainWindowLook::MainWindowLook(MainWindow* window)
    : QObject(window)
    , m_window(window)
{
    MainFormLook::install(this);
}

MainWindowLook::~MainWindowLook()
{
    // Withdrawn here so that MainFormLook is not left with a pointer to a destroyed object.
    MainFormLook::uninstall(this);
}

void MainWindowLook::applyListPreferences()
{
    UserSettings::ApplyPreferencesToLvTv(m_window);
    m_window->setLvTvLargeIcons(LvTvLargeIconsPref);
}

void MainWindowLook::applySkin(bool skinned)
{
    if (skinned)
        WindowSkin::applySkin(m_window);
    else
        WindowSkin::removeSkin(m_window);
}

void MainWindowLook::setToolbarTheme(qint32 commandBars, qint32 panes)
{
    for (QToolBar* bar : {m_window->Toolbar1, m_window->ToolBar2, m_window->ToolBar3}) {
        if (bar) {
            bar->setProperty("visualTheme", commandBars);
            bar->setStyleSheet(toolbarSheet(commandBars));
        }
    }
    // Panes are numbered from 1, as MainWindow::pane expects, and it gives null for a pane not yet
    // created.
    for (int id = 1; id <= 3; ++id) {
        if (QDockWidget* pane = m_window->pane(id)) {
            pane->setProperty("visualTheme", panes);
            pane->setStyleSheet(paneSheet(panes));
        }
    }
}

void MainWindowLook::setToolTips(bool shown)
{
    // The main window's own filter hides the tool tips while the preference is off.
    Q_UNUSED(shown);
}

void MainWindowLook::setLargeToolbarIcons(bool large)
{
    const int side = large ? 32 : 16;
    for (QToolBar* bar : {m_window->Toolbar1, m_window->ToolBar2, m_window->ToolBar3})
        if (bar)
            bar->setIconSize(QSize(side, side));
}

void MainWindowLook::setToolbarsLocked(bool locked)
{
    for (QToolBar* bar : {m_window->Toolbar1, m_window->ToolBar2, m_window->ToolBar3})
        if (bar)
            bar->setMovable(!locked);
}

void MainWindowLook::setPaneShown(int id, bool shown)
{
    // The window's own method also stores the pane's preference and restores the panes'
    // proportions.
    m_window->setPaneShown(id, shown);
}

void MainWindowLook::setStatusBarVisible(bool visible)
{
    m_window->statusBar()->setVisible(visible);
}

bool MainWindowLook::toolbarVisible(int n) const
{
    QToolBar* bars[3] = {m_window->Toolbar1, m_window->ToolBar2, m_window->ToolBar3};
    // The number is tested before it is used as an index, so 3 reads bars[2] and 0 or 4 gives
    // false. isHidden is asked instead of isVisible, so a bar still counts as shown while the
    // whole window is hidden.
    return n >= 1 && n <= 3 && bars[n - 1] && !bars[n - 1]->isHidden();
}

void MainWindowLook::setToolbarVisible(int n, bool visible)
{
    QToolBar* bars[3] = {m_window->Toolbar1, m_window->ToolBar2, m_window->ToolBar3};
    // A number outside 1 to 3 or a missing bar is ignored.
    if (n >= 1 && n <= 3 && bars[n - 1])
        bars[n - 1]->setVisible(visible);
}

QFont MainWindowLook::fileListFont() const
{
    return m_window->lists()->fileView()->font();
}

void MainWindowLook::relayout()
{
    m_window->updateGeometry();
}
