// The main window's docking panes: the category tree, the disk list and the disk contents
// with the splitter between its folder tree and file list, their layout and the notice after
// the user closed one.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "browse/windows/DiskContentsPane.h"
#include "core/UserSettings.h"
#include "lists/CatTreeModel.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/MainWindowSettings.h"
#include "mainwindow/windows/MainWindow.h"
#include "mainwindow/windows/PaneClosedNotice.h"
#include "search/SearchWindows.h"
#include "trees/windows/CatTreePane.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTreeView>

namespace {

using namespace MainWindowSettings;

constexpr const char* PaneNames[] = {"PaneCatTree", "PaneListView2", "PaneListView1"};
// The panes' first sizes, in pixels: the tree's width beside the disk list and the disk
// contents' height below both.
constexpr int TreeWidth = 150;
constexpr int ContentsHeight = 220;

const QString& paneTitle(int id)
{
    return id == 1 ? lngCategories : id == 2 ? lngDisks : lngDiskContents;
}

// The tree and the disk list side by side above the disk contents.
void layPanes(QMainWindow& window, QDockWidget* const (&panes)[3])
{
    for (QDockWidget* dock : panes) {
        if (window.dockWidgetArea(dock) != Qt::NoDockWidgetArea)
            window.removeDockWidget(dock);
    }
    window.addDockWidget(Qt::LeftDockWidgetArea, panes[0]);
    window.splitDockWidget(panes[0], panes[2], Qt::Vertical);
    window.splitDockWidget(panes[0], panes[1], Qt::Horizontal);
}

// A stored flag that reads as a nonzero number.
bool flagSet(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && v != 0;
}

} // namespace

QDockWidget* MainWindow::pane(int id) const
{
    return id >= 1 && id <= 3 ? m_panes[id - 1] : nullptr;
}

void MainWindow::LoadPanes()
{
    ErrScope err("MainWindow.LoadPanes");
    ERR_LINE;
    m_catTreePane = new CatTreePane;
    m_catTree = &m_catTreePane->treeModel();
    m_catTreePane->setCategoryMenu(CategoryPopup);
    m_catTreeView = m_catTreePane;

    ERR_LINE;
    placeContentsPane();
    connect(m_contentsSplitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = m_contentsSplitter->sizes();
        const int w = sizes.value(0) + sizes.value(1);
        if (w <= 0 || m_hideTree)
            return;
        // The folder tree keeps between 10 and 90 percent of the pane.
        m_splitterShare = qBound(10.0, 100.0 * sizes.value(0) / w, 90.0);
        ArrangeControls();
    });

    // The panes share one dock area: the tree and the disk list side by side above the disk
    // contents. So every divider between them moves with the mouse, and the panes grow and
    // shrink with the window. The panes keep their places: a drag that misses a divider by a
    // little never moves a pane elsewhere or behind another as a tab.
    setDockOptions(QMainWindow::AnimatedDocks);
    QWidget* contents[] = {m_catTreePane, m_lists->diskView(), m_contentsPane};
    for (int id = 1; id <= 3; ++id) {
        auto* dock = new QDockWidget(paneTitle(id), this);
        dock->setObjectName(QString::fromLatin1(PaneNames[id - 1]));
        dock->setFeatures(QDockWidget::DockWidgetClosable);
        dock->setMinimumSize(20, 20);
        dock->setWidget(contents[id - 1]);
        dock->installEventFilter(this);
        m_panes[id - 1] = dock;
    }
    layPanes(*this, m_panes);

    ERR_LINE;
    PaneLayoutDefault.write(QString::fromLatin1(saveState(LayoutVersion).toBase64()));
    // The panes' stored proportions are given once the window shows with its size.
    ERR_LINE;
    m_treeShare = TreePaneShare.read();
    m_upperShare = UpperPanesShare.read();

    ERR_LINE;
    m_splitterShare = qBound(10.0, SplitterShare.read(), 90.0);
    // The folder tree keeps its share of the disk contents pane at every size.
    m_contentsSplitter->installEventFilter(this);
    ArrangeControls();
}

void MainWindow::setDefaultPaneShares()
{
    const int divider = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    const int width = m_panes[0]->width() + m_panes[1]->width();
    m_treeShare = width > TreeWidth ? double(TreeWidth) / width : 0.25;
    QDockWidget* upper = m_panes[0]->isHidden() ? m_panes[1] : m_panes[0];
    const int height = upper->height() + m_panes[2]->height() + divider;
    m_upperShare = height > 2 * ContentsHeight ? double(height - ContentsHeight - divider) / height : 0.5;
}

void MainWindow::takePaneShares()
{
    const bool tree = !m_panes[0]->isHidden();
    const bool disks = !m_panes[1]->isHidden();
    if (tree && disks && m_panes[0]->width() + m_panes[1]->width() > 0)
        m_treeShare = double(m_panes[0]->width()) / (m_panes[0]->width() + m_panes[1]->width());
    QDockWidget* upper = tree ? m_panes[0] : disks ? m_panes[1] : nullptr;
    if (upper && !m_panes[2]->isHidden() && upper->height() + m_panes[2]->height() > 0)
        m_upperShare = double(upper->height()) / (upper->height() + m_panes[2]->height());
}

void MainWindow::keepPaneShares()
{
    if (!m_panesPlaced || m_sizingPanes || isMinimized())
        return;
    m_sizingPanes = true;
    layout()->activate();
    const bool tree = !m_panes[0]->isHidden();
    const bool disks = !m_panes[1]->isHidden();
    if (tree && disks && m_treeShare > 0 && m_treeShare < 1) {
        const int width = m_panes[0]->width() + m_panes[1]->width();
        const int left = qRound(m_treeShare * width);
        resizeDocks({m_panes[0], m_panes[1]}, {qMax(1, left), qMax(1, width - left)}, Qt::Horizontal);
    }
    QDockWidget* upper = tree ? m_panes[0] : disks ? m_panes[1] : nullptr;
    if (upper && !m_panes[2]->isHidden() && m_upperShare > 0 && m_upperShare < 1) {
        const int height = upper->height() + m_panes[2]->height();
        const int top = qRound(m_upperShare * height);
        resizeDocks({upper, m_panes[2]}, {qMax(1, top), qMax(1, height - top)}, Qt::Vertical);
    }
    layout()->activate();
    m_sizingPanes = false;
    m_paneSharesAt = size();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_panesPlaced || !m_panes[0])
        return;
    m_panesPlaced = true;
    layout()->activate();
    if (m_treeShare <= 0 || m_treeShare >= 1 || m_upperShare <= 0 || m_upperShare >= 1)
        setDefaultPaneShares();
    keepPaneShares();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (size() != m_paneSharesAt)
        keepPaneShares();
}

// The disk contents pane: the folder tree of the disk chosen in the disk list beside the file
// list, split by pbResize. The pane announces its title (the disc's name for an audio disc
// without folders), its status texts and whether the tree is shown; its searches open the
// search window over this window.
void MainWindow::placeContentsPane()
{
    m_contentsPane = new DiskContentsPane(*m_lists, this);
    m_contentsSplitter = m_contentsPane->splitter();
    m_contentsSplitter->setObjectName(QStringLiteral("pbResize"));
    m_folderTree = m_contentsPane->treeView();
    DiskFolders::DiskContents& contents = m_contentsPane->contents();
    contents.searchFolder = [this](qint32 IDCD, const QString& path) { CatalogSearch::FolderSearch(this, IDCD, path); };
    connect(m_contentsPane, &DiskContentsPane::titleChanged, this, [this](const QString& title) {
        if (m_panes[2])
            m_panes[2]->setWindowTitle(title.isEmpty() ? lngDiskContents : title);
    });
    connect(&contents, &DiskFolders::DiskContents::hideTreeChanged, this, &MainWindow::setHideTree);
    for (int panel = 0; panel < 2; ++panel) {
        m_statusPanels[panel] = new QLabel(this);
        m_statusPanels[panel]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(panel + 1));
        statusBar()->addPermanentWidget(m_statusPanels[panel]);
    }
    connect(m_contentsPane, &DiskContentsPane::statusTextChanged, this, [this](int panel, const QString& text) {
        if (panel >= 1 && panel <= 2)
            m_statusPanels[panel - 1]->setText(text);
    });
}

void MainWindow::setLvTvLargeIcons(bool large)
{
    const int side = large ? 32 : 16;
    m_lists->fileView()->setSmallIconSide(side);
    m_lists->diskView()->setIconSize(QSize(side, side));
    for (QTreeView* tree : {static_cast<QTreeView*>(m_catTreePane), m_contentsPane->treeView()}) {
        tree->setIconSize(QSize(side, side));
        tree->resetIndentation();
    }
}

QString MainWindow::statusPanelText(int panel) const
{
    return panel >= 1 && panel <= 2 && m_statusPanels[panel - 1] ? m_statusPanels[panel - 1]->text() : QString();
}

// The folder tree takes its share of the disk contents pane, or nothing under HideTree.
void MainWindow::ArrangeControls()
{
    if (!m_contentsSplitter || isMinimized())
        return;
    m_folderTree->setVisible(!m_hideTree);
    const int w = qMax(100, m_contentsSplitter->width());
    const int s = qRound(w * m_splitterShare / 100.0);
    const QSignalBlocker block(m_contentsSplitter);
    m_contentsSplitter->setSizes({s, w - s});
}

void MainWindow::setHideTree(bool hide)
{
    m_hideTree = hide;
    ArrangeControls();
}

void MainWindow::setPaneShown(int id, bool shown)
{
    if (QDockWidget* dock = pane(id)) {
        dock->setVisible(shown);
        keepPaneShares();
    }
    bool& pref = id == 1 ? PaneCategoriesPref : id == 2 ? PaneDisksPref : PaneDiskContentsPref;
    const auto& key = id == 1   ? UserSettings::Pref::PaneCategories
                      : id == 2 ? UserSettings::Pref::PaneDisks
                                : UserSettings::Pref::PaneDiskContents;
    if (pref != shown || key.read() != shown)
        UserSettings::SavePreference(pref, key, shown);
}

void MainWindow::restoreDefaultPanes()
{
    layPanes(*this, m_panes);
    for (QDockWidget* dock : m_panes)
        dock->show();
    if (m_panesPlaced) {
        layout()->activate();
        setDefaultPaneShares();
        keepPaneShares();
    }
    for (int id = 1; id <= 3; ++id) {
        m_commands.setChecked(cmd(CommandId::ViewPaneCategories) + id - 1, true);
        bool& pref = id == 1 ? PaneCategoriesPref : id == 2 ? PaneDisksPref : PaneDiskContentsPref;
        UserSettings::SavePreference(pref,
                                     id == 1   ? UserSettings::Pref::PaneCategories
                                     : id == 2 ? UserSettings::Pref::PaneDisks
                                               : UserSettings::Pref::PaneDiskContents,
                                     true);
    }
}

// The user closed a pane with its own button: its command and preference follow, and a
// notice tells how to get it back, unless the user asked not to see it again.
void MainWindow::paneClosedByUser(int id)
{
    ErrScope err("MainWindow.paneClosedByUser(Action,Pane,Container,Cancel)", id);
    try {
        const qint32 command = cmd(CommandId::ViewPaneCategories) + id - 1;
        m_commands.setChecked(command, !m_commands.checked(command));
        bool& pref = id == 1 ? PaneCategoriesPref : id == 2 ? PaneDisksPref : PaneDiskContentsPref;
        ERR_LINE;
        UserSettings::SavePreference(pref,
                                     id == 1   ? UserSettings::Pref::PaneCategories
                                     : id == 2 ? UserSettings::Pref::PaneDisks
                                               : UserSettings::Pref::PaneDiskContents,
                                     m_commands.checked(command));
        const bool anyShown = PaneCategoriesPref || PaneDisksPref || PaneDiskContentsPref;
        ERR_LINE;
        if (flagSet(anyShown ? DontShowAgain1.read() : DontShowAgain2.read()))
            return;
        PaneClosedNotice notice(this);
        notice.ForAllPanes = !anyShown;
        ERR_LINE;
        notice.exec();
    } catch (...) {
        err.handle();
    }
}

void MainWindow::saveLayouts()
{
    const QString layout = QString::fromLatin1(saveState(LayoutVersion).toBase64());
    SettingsStore::Batch batch;
    ToolbarLayout.write(layout);
    PaneLayout.write(layout);
    TreePaneShare.write(m_treeShare);
    UpperPanesShare.write(m_upperShare);
    batch.commit();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // A window still open over this one (a message of the tray, when the window comes back
        // under it) keeps the keys, as it keeps the pointer: Enter and Esc answer it.
        QWidget* const modal = QApplication::activeModalWidget();
        if (modal && modal != this && modal->isVisible())
            modal->activateWindow();
        return;
    }
    if (event->type() != QEvent::WindowStateChange || m_rewritingState)
        return;
    followWindowState();
    if (!isMinimized())
        ArrangeControls();
}
