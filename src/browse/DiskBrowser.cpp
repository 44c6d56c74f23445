/*
 * Holds the logic behind a disk browser: what it shows at first, how its width is split, what its
 * menus offer and what their commands do. load() takes over the sort state and the split, then
 * fills the tree and, unless the whole disk was asked for, goes on to one entry. dragSplit()
 * changes the percentage that paneWidths() turns into widths, without storing it. The menu
 * builders and execute() share the same command ids, and the commands act mostly through
 * m_contents.
 */
#include "browse/DiskBrowser.h"

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "lists/FileListWindow.h"
#include "lists/ListCommands.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace DiskFolders {

namespace {

// The main window's split between its folder tree and its file list, in percent.
const SettingsStore::Setting<double> SXpc1(SettingsStore::Section::Main, QStringLiteral("SXpc1"), 35);

// The Sort by items in menu order (the track number first) and the column each sorts by.
constexpr std::array<std::pair<qint32, int>, 7> SortItems{{{cmd(CommandId::ViewSortTrack), 6},
                                                           {cmd(CommandId::ViewSortName), 0},
                                                           {cmd(CommandId::ViewSortSize), 1},
                                                           {cmd(CommandId::ViewSortType), 2},
                                                           {cmd(CommandId::ViewSortModified), 3},
                                                           {cmd(CommandId::ViewSortComment), 4},
                                                           {cmd(CommandId::ViewSortDescription), 5}}};

} // namespace

DiskBrowser::DiskBrowser(QObject* window)
    : m_contents(m_list, window, false)
{
}

void DiskBrowser::load()
{
    ErrScope err("DiskBrowser.load");
    // Without a current contents pane in the main window, m_list keeps the sort state it already
    // has.
    if (Lists::FileListWindow* const pane = ListPanes::currentContentsPane()) {
        const Lists::FileListModel& mainList = pane->fileList();
        m_list.setSortState(mainList.sortKey(), mainList.sortOrder());
    }
    // The accepted range matches the limits of dragSplit(), but a stored 95 becomes 35 here, not
    // 90.
    const double stored = SXpc1.read();
    // A stored value the split cannot take leaves the default.
    m_splitPercent = std::isfinite(stored) && stored >= 10 && stored <= 90 ? stored : 35;
    ERR_LINE;
    m_contents.FillTree(pIDCD);
    if (pIsDisk)
        return;
    ERR_LINE;
    Lists::BrowseCatalog(m_contents, pIDElement, pBrowseFolder);
}

void DiskBrowser::dragSplit(double x, double width)
{
    // A width of zero would end in a division by zero below, so the split stays as it was.
    if (width <= 0)
        return;
    // Each pane keeps at least a tenth: at width 500, x = 20 becomes 50 (10 percent) and x = 480
    // becomes 450 (90 percent).
    const double tenth = width / 100 * 10;
    if (x < tenth)
        x = tenth;
    else if (width - x < tenth)
        x = width - tenth;
    m_splitPercent = x / (width / 100);
}

QList<int> DiskBrowser::paneWidths(int width) const
{
    if (m_contents.hideTree())
        return {0, width};
    // Two off each side leave a gap of four between the panes: width 800 at 35 percent splits at
    // 280 and gives 278 and 518. The lower bound of 0 keeps a very narrow window from yielding
    // negative widths.
    const int split = int(std::lround(width / 100.0 * m_splitPercent));
    return {std::max(0, split - 2), std::max(0, width - split - 2)};
}

QList<DiskBrowser::MenuItem> DiskBrowser::fileListMenu(int mode, int view) const
{
    QList<MenuItem> items{
        {cmd(CommandId::ViewExecute), mode == 3, false},
        {cmd(CommandId::ViewOpenInExplorer), mode == 2 || mode == 3, false},
    };
    for (int v = 0; v < 4; ++v)
        items.append({Lists::Cmd::ViewModes[size_t(v)], true, view == v});
    // The columns in SortItems are all different, so at most one item matches the current sort
    // key.
    for (const auto& [id, column] : SortItems)
        items.append({id, true, m_list.sortKey() == column});
    items.append({cmd(CommandId::ViewSelectAll), true, false});
    items.append({cmd(CommandId::ViewInvertSelection), true, false});
    items.append({cmd(CommandId::ViewProperties), mode > 0, false});
    return items;
}

QList<qint32> DiskBrowser::folderTreeMenu(const QString& kind)
{
    QList<qint32> ids;
    if (kind == QLatin1String("2"))
        ids << cmd(CommandId::TreeExecute);
    ids << cmd(CommandId::TreeOpenInExplorer) << cmd(CommandId::TreeProperties);
    return ids;
}

void DiskBrowser::execute(qint32 id)
{
    ErrScope err("DiskBrowser.execute(Control)", id);
    ERR_LINE;
    // View and sort ids are looked up in the tables that fileListMenu() builds from, so a menu
    // item and its effect stay in step; the other ids reach the switch.
    for (int v = 0; v < 4; ++v)
        if (id == Lists::Cmd::ViewModes[size_t(v)]) {
            // Without a setView callback the command is still used up and does nothing.
            if (setView)
                setView(v);
            return;
        }
    for (const auto& [sortId, column] : SortItems)
        if (id == sortId) {
            Lists::SwitchSort(column, m_contents);
            return;
        }
    switch (id) {
    case cmd(CommandId::ViewExecute):
        Lists::openEntry(m_contents);
        break;
    case cmd(CommandId::ViewOpenInExplorer):
        Lists::showEntryInFileManager(m_contents);
        break;
    case cmd(CommandId::ViewSelectAll):
        Lists::selectAllEntries(m_contents);
        break;
    case cmd(CommandId::ViewInvertSelection):
        Lists::invertEntrySelection(m_contents);
        break;
    case cmd(CommandId::ViewProperties):
        Lists::showEntryProperties(m_contents);
        break;
    case cmd(CommandId::TreeExecute):
        Lists::openFolder(m_contents);
        break;
    case cmd(CommandId::TreeOpenInExplorer):
        Lists::showFolderInFileManager(m_contents);
        break;
    case cmd(CommandId::TreeProperties):
        Lists::showFolderProperties();
        break;
    default:
        break;
    }
}

} // namespace DiskFolders
