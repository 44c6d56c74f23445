#pragma once
// The sort of the search window's result list, for the model that holds the results: the
// rows of found disks, folders and files in the 15 columns of the result list's column set
// (ListColumns.h). Sorted by any other column than Disk, all disks come first, then all
// folders, then all files, each kind by the column's value and equal values by item name.
// Sorted by Disk, every disk's name keeps its own rows together: its disk row first, then
// its folders, then its files, each by item name.
//
// The model answers the sort through SearchSortSource: the kind and the display texts of
// its rows, and, where it keeps them, the values behind the size, date and number cells (so
// that no text is read back); the defaults read the display texts. Sorted by a column of the
// name rule, rowKind and the Name cell's text are asked from several threads at once.

#include "lists/ListSort.h"
#include "lists/SortableCellText.h"

#include <QLocale>
#include <QString>

#include <vector>

namespace Lists {

class SearchSortSource {
public:
    virtual ~SearchSortSource() = default;

    virtual int rowCount() const = 0;
    // The row's kind, which is its group tag: 0 a disk, 1 a folder, 2 a file.
    virtual int rowKind(int row) const = 0;
    // The display text of a cell (column 0 the disk's name, column 1 the item's name).
    virtual QString cellText(int row, int column) const = 0;
    // The size cell carries the audio mark: it shows a track's duration.
    virtual bool isAudio(int row) const = 0;

    // The value parts of the size, date and number cells. The defaults read the display
    // texts with the rules of the result list; a model with the values at hand gives them
    // directly (kilobyteValue of the bytes shown, dateValue of the date, numberValue of the
    // disk number, and the same blank and text forms as the defaults).
    virtual SortableCellText::Value sizeValue(int row, const QLocale& locale) const;
    virtual SortableCellText::Value dateValue(int row, const QLocale& locale) const;
    virtual SortableCellText::Value numberValue(int row, const QLocale& locale) const;
};

// The sort texts of the result rows for column Sort (0 to 14).
std::vector<QString> searchListSortTexts(int Sort, const SearchSortSource& rows,
                                         const QLocale& locale = QLocale::system());

// SortSearchList: takes state to the next one for column Sort (a new column ascending, the
// sort column again in the other order) and returns the rows in their new order.
std::vector<int> SortSearchList(int Sort, ListSort::State& state, const SearchSortSource& rows,
                                const QLocale& locale = QLocale::system());

} // namespace Lists
