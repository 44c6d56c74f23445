// The main window's docking panes: the category tree, the disk list and the disk contents
// with the splitter between its folder tree and file list, their layout and the notice after
// the user closed one.

#include "browse/windows/DiskContentsPane.h"
#include "core/HuntERR31.h"
#include "core/mLanguageGobals.h"
#include "core/mRegSettings.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/MainWindowSettings.h"
#include "mainwindow/windows/Form1.h"
#include "mainwindow/windows/Form26.h"
#include "search/SearchWindows.h"
#include "trees/CatTreeModel.h"
#include "trees/windows/CatTreePane.h"

#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeView>

namespace {

using namespace MainWindowSettings;

struct PaneDef {
    const char* name;
    Qt::DockWidgetArea area;
    QSize size;
};
// Pane 1 left, pane 2 right, pane 3 at the bottom, in pixels.
constexpr PaneDef Panes[] = {
    {"PaneCatTree", Qt::LeftDockWidgetArea, {150, 0}},
    {"PaneListView2", Qt::RightDockWidgetArea, {200, 100}},
    {"PaneListView1", Qt::BottomDockWidgetArea, {200, 220}},
};

const QString& paneTitle(int id)
{
    return id == 1 ? lngCategories : id == 2 ? lngDisks : lngDiskContents;
}

// A stored flag that reads as a nonzero number.
bool flagSet(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && v != 0;
}

} // namespace

QDockWidget* Form1::pane(int id) const
{
    return id >= 1 && id <= 3 ? m_panes[id - 1] : nullptr;
}

void Form1::LoadPanes()
{
    ErrScope err("Form1.LoadPanes");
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

    QWidget* contents[] = {m_catTreePane, m_lists->diskView(), m_contentsPane};
    for (int id = 1; id <= 3; ++id) {
        const PaneDef& def = Panes[id - 1];
        auto* dock = new QDockWidget(paneTitle(id), this);
        dock->setObjectName(QString::fromLatin1(def.name));
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
        dock->setMinimumSize(20, 20);
        dock->setWidget(contents[id - 1]);
        dock->installEventFilter(this);
        addDockWidget(def.area, dock);
        m_panes[id - 1] = dock;
    }
    // The disk list is the widest, the tree the narrowest.
    resizeDocks({m_panes[0], m_panes[1]}, {150, 400}, Qt::Horizontal);
    resizeDocks({m_panes[2]}, {220}, Qt::Vertical);

    ERR_LINE;
    PaneLayoutDefault.write(QString::fromLatin1(saveState(LayoutVersion).toBase64()));
    ERR_LINE;
    const QString saved = PaneLayout.read();
    if (!saved.isEmpty())
        restoreState(QByteArray::fromBase64(saved.toLatin1()), LayoutVersion);

    ERR_LINE;
    m_splitterShare = qBound(10.0, SplitterShare.read(), 90.0);
    ArrangeControls();
}

// The disk contents pane: the folder tree of the disk chosen in the disk list beside the file
// list, split by pbResize. The pane announces its title (the disc's name for an audio disc
// without folders), its status texts and whether the tree is shown; its searches open the
// search window over this window.
void Form1::placeContentsPane()
{
    m_contentsPane = new DiskContentsPane(*m_lists, this);
    m_contentsSplitter = m_contentsPane->splitter();
    m_contentsSplitter->setObjectName(QStringLiteral("pbResize"));
    m_folderTree = m_contentsPane->treeView();
    mTV::DiskContents& contents = m_contentsPane->contents();
    contents.searchFolder = [this](qint32 IDCD, const QString& path) { mSearch::FolderSearch(this, IDCD, path); };
    connect(m_contentsPane, &DiskContentsPane::titleChanged, this, [this](const QString& title) {
        if (m_panes[2])
            m_panes[2]->setWindowTitle(title.isEmpty() ? lngDiskContents : title);
    });
    connect(&contents, &mTV::DiskContents::hideTreeChanged, this, &Form1::setHideTree);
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

void Form1::setLvTvLargeIcons(bool large)
{
    const int side = large ? 32 : 16;
    m_lists->fileView()->setSmallIconSide(side);
    m_lists->diskView()->setIconSize(QSize(side, side));
    for (QTreeView* tree : {static_cast<QTreeView*>(m_catTreePane), m_contentsPane->treeView()}) {
        tree->setIconSize(QSize(side, side));
        tree->resetIndentation();
    }
}

QString Form1::statusPanelText(int panel) const
{
    return panel >= 1 && panel <= 2 && m_statusPanels[panel - 1] ? m_statusPanels[panel - 1]->text() : QString();
}

// The folder tree takes its share of the disk contents pane, or nothing under HideTree.
void Form1::ArrangeControls()
{
    if (!m_contentsSplitter || isMinimized())
        return;
    m_folderTree->setVisible(!m_hideTree);
    const int w = qMax(100, m_contentsSplitter->width());
    const int s = qRound(w * m_splitterShare / 100.0);
    const QSignalBlocker block(m_contentsSplitter);
    m_contentsSplitter->setSizes({s, w - s});
}

void Form1::setHideTree(bool hide)
{
    m_hideTree = hide;
    ArrangeControls();
}

void Form1::setPaneShown(int id, bool shown)
{
    if (QDockWidget* dock = pane(id))
        dock->setVisible(shown);
    bool& pref = id == 1 ? PaneCategoriesPref : id == 2 ? PaneDisksPref : PaneDiskContentsPref;
    const auto& key = id == 1   ? mRegSettings::Pref::PaneCategories
                      : id == 2 ? mRegSettings::Pref::PaneDisks
                                : mRegSettings::Pref::PaneDiskContents;
    if (pref != shown || key.read() != shown)
        mRegSettings::SavePreference(pref, key, shown);
}

void Form1::restoreDefaultPanes()
{
    for (int id = 1; id <= 3; ++id) {
        QDockWidget* dock = m_panes[id - 1];
        dock->setFloating(false);
        addDockWidget(Panes[id - 1].area, dock);
        dock->show();
    }
    resizeDocks({m_panes[0], m_panes[1]}, {150, 400}, Qt::Horizontal);
    resizeDocks({m_panes[2]}, {220}, Qt::Vertical);
    for (int id = 1; id <= 3; ++id) {
        m_commands.setChecked(516 + id, true);
        bool& pref = id == 1 ? PaneCategoriesPref : id == 2 ? PaneDisksPref : PaneDiskContentsPref;
        mRegSettings::SavePreference(pref,
                                     id == 1   ? mRegSettings::Pref::PaneCategories
                                     : id == 2 ? mRegSettings::Pref::PaneDisks
                                               : mRegSettings::Pref::PaneDiskContents,
                                     true);
    }
}

// The user closed a pane with its own button: its command and preference follow, and a
// notice tells how to get it back, unless the user asked not to see it again.
void Form1::paneClosedByUser(int id)
{
    ErrScope err("Form1.DockingPaneManager_Action(Action,Pane,Container,Cancel)", id);
    try {
        const qint32 command = 516 + id;
        m_commands.setChecked(command, !m_commands.checked(command));
        bool& pref = id == 1 ? PaneCategoriesPref : id == 2 ? PaneDisksPref : PaneDiskContentsPref;
        ERR_LINE;
        mRegSettings::SavePreference(pref,
                                     id == 1   ? mRegSettings::Pref::PaneCategories
                                     : id == 2 ? mRegSettings::Pref::PaneDisks
                                               : mRegSettings::Pref::PaneDiskContents,
                                     m_commands.checked(command));
        const bool anyShown = PaneCategoriesPref || PaneDisksPref || PaneDiskContentsPref;
        ERR_LINE;
        if (flagSet(anyShown ? DontShowAgain1.read() : DontShowAgain2.read()))
            return;
        Form26 notice(this);
        notice.ForAllPanes = !anyShown;
        ERR_LINE;
        notice.exec();
    } catch (...) {
        err.handle();
    }
}

void Form1::saveLayouts()
{
    const QString layout = QString::fromLatin1(saveState(LayoutVersion).toBase64());
    SettingsStore::Batch batch;
    ToolbarLayout.write(layout);
    PaneLayout.write(layout);
    batch.commit();
}

void Form1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    Form_Resize();
    if (!isMinimized())
        ArrangeControls();
}
