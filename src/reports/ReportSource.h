#pragma once
// The report wizard's copy of the main window's disk list or file list (its first page): the
// rows in the main list's order with their selection, sorted as the main list is. Group rows
// of the disk list are left out. The copy is taken when the source is chosen; the report then
// reads only the copy's keys, selection and tags (SourceRows). User-interface thread.

#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "reports/ReportPlan.h"

#include <vector>

namespace Reports {

// Replaces the rows of copy (a ReportCopy disk list) with the disk rows of the main window's
// disk list, selected as there, and sorts it by the main list's sort column in its order. A
// copy of a list without a selected row has no selected and no current row. Without a main
// window the copy stays empty.
void FillReportList(Lists::DiskListModel& copy);
// The same for the main window's file list.
void FillReportList(Lists::FileListModel& copy);

// The rows of a copy in their current order, as the report queries read them.
std::vector<SourceRow> SourceRows(const Lists::DiskListModel& copy);
std::vector<SourceRow> SourceRows(const Lists::FileListModel& copy);

// Next is enabled when the copy has a row and either every row is chosen or a row is
// selected.
bool AllowNext(int rowCount, bool allRows, bool anySelected);

} // namespace Reports
