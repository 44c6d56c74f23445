#pragma once
// Whole-row selection on a list model's selection model, shared by the file list, the disk
// list and the search results.

#include <QAbstractItemModel>
#include <QItemSelectionModel>

namespace Lists::RowSelection {

// Selects every row (Toggle inverts them); an empty list is left as it is.
inline void allRows(QItemSelectionModel& selection, QItemSelectionModel::SelectionFlag how)
{
    const QAbstractItemModel* model = selection.model();
    const int rows = model->rowCount();
    if (rows == 0)
        return;
    const QItemSelection all(model->index(0, 0), model->index(rows - 1, model->columnCount() - 1));
    selection.select(all, how | QItemSelectionModel::Rows);
}

// Makes row r the current and only selected row; a row outside the list clears both.
inline void onlyRow(QItemSelectionModel& selection, int r)
{
    const QAbstractItemModel* model = selection.model();
    if (r < 0 || r >= model->rowCount()) {
        selection.clear();
        return;
    }
    selection.setCurrentIndex(model->index(r, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace Lists::RowSelection
