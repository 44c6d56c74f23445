/*
 * Copies the main window's current disk or file list into a model of the wizard and turns that
 * copy into the rows the report queries read. FillReportList empties the copy, loads the rows,
 * restores the selection and sorts last, because the selection is set by row positions taken
 * before the sort. SourceRows then reads the copy alone, so it never goes back to the main list.
 */
#include "reports/ReportSource.h"

#include "base/ErrorHandling.h"
#include "core/UserSettings.h"
#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/FileListWindow.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "reports/ReportWindows.h"

#include <QItemSelectionModel>

namespace Reports {

namespace {

// Collects one full-width range per row and applies them in a single call that replaces the old
// selection. The row numbers must be valid in model.
void selectRows(QAbstractItemModel& model, QItemSelectionModel& selection, const std::vector<int>& rows)
{
    QItemSelection chosen;
    for (const int r : rows)
        chosen.select(model.index(r, 0), model.index(r, model.columnCount() - 1));
    selection.select(chosen, QItemSelectionModel::ClearAndSelect);
}

} // namespace

void ReportWindow(bool DiskMode)
{
    ErrScope err("Reports.ReportWindow(DiskMode)", DiskMode);
    if (ReportWindows* windows = ReportWindows::current()) {
        ERR_LINE;
        windows->ReportWindow(DiskMode);
    }
}

void FillReportList(Lists::DiskListModel& copy)
{
    const bool DiskMode = true;
    ErrScope err("Lists.FillReportList(DiskMode)", DiskMode);
    copy.clear();
    const Lists::DiskListModel* source = ListPanes::currentDiskList();
    if (!source)
        return;
    ERR_LINE;
    std::vector<Lists::DiskRow> rows;
    std::vector<bool> selected;
    const QItemSelectionModel* from = source->selectionModel();
    for (int r = 0; r < source->rowCount(); ++r) {
        if (source->row(r).group)
            continue;
        // Both vectors grow together, so an index into selected is a row of the copy, not of the
        // source. Example: a group row, then disks A and B with B selected, give selected {false,
        // true} and later chosen {1}.
        rows.push_back(source->row(r));
        selected.push_back(from->isRowSelected(r, QModelIndex()));
    }
    ERR_LINE;
    copy.appendRows(std::move(rows));
    std::vector<int> chosen;
    for (size_t r = 0; r < selected.size(); ++r)
        if (selected[r])
            chosen.push_back(int(r));
    if (chosen.empty())
        copy.clearSelection();
    else
        selectRows(copy, *copy.selectionModel(), chosen);
    ERR_LINE;
    // The copy gets the reverse of the main list's order (0 becomes 1, 1 becomes 0) right before
    // the sort call. The two lines belong together: the copy is to end up in the main list's own
    // order.
    copy.setSortState(source->sortKey(), 1 - source->sortOrder());
    Lists::SortReportDiskList(copy, source->sortKey(), true);
}

void FillReportList(Lists::FileListModel& copy)
{
    const bool DiskMode = false;
    ErrScope err("Lists.FillReportList(DiskMode)", DiskMode);
    copy.clear();
    Lists::FileListWindow* pane = ListPanes::currentContentsPane();
    if (!pane)
        return;
    const Lists::FileListModel& source = pane->fileList();
    ERR_LINE;
    // No row is skipped here, so the source's selected row numbers fit the copy unchanged.
    copy.setRows(source.rows(), ShowFolderSizePref);
    const QList<int> selected = source.selectedRows();
    if (selected.isEmpty())
        copy.clearSelection();
    else
        selectRows(copy, *copy.selectionModel(), std::vector<int>(selected.begin(), selected.end()));
    ERR_LINE;
    copy.setSortState(source.sortKey(), 1 - source.sortOrder());
    Lists::SortReportFileList(copy, source.sortKey());
}

std::vector<SourceRow> SourceRows(const Lists::DiskListModel& copy)
{
    std::vector<SourceRow> rows;
    rows.reserve(size_t(copy.rowCount()));
    const QItemSelectionModel* selection = copy.selectionModel();
    for (int r = 0; r < copy.rowCount(); ++r)
        rows.push_back({copy.keyOf(r), selection->isRowSelected(r, QModelIndex()), QString()});
    return rows;
}

std::vector<SourceRow> SourceRows(const Lists::FileListModel& copy)
{
    std::vector<SourceRow> rows;
    rows.reserve(size_t(copy.rowCount()));
    const QItemSelectionModel* selection = copy.selectionModel();
    // The tag is what lets chosenRows recognise a folder row; the disk list passes an empty one.
    for (int r = 0; r < copy.rowCount(); ++r)
        rows.push_back({copy.keyOf(r), selection->isRowSelected(r, QModelIndex()), copy.row(r).rowTag()});
    return rows;
}

bool AllowNext(int rowCount, bool allRows, bool anySelected)
{
    return rowCount > 0 && (allRows || anySelected);
}

} // namespace Reports
