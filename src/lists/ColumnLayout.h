#pragma once
// The layout of one list's columns: each column's width, whether it is hidden and its
// display position, and the list's sort column and order. The main window's file list and
// disk list and the search window's result list keep theirs in the settings store (sections
// "<prefix>\<column number + 1>" with Width, Visible and Position, and "<prefix>\Other" with
// SortKey and SortOrder); the other lists always start from the defaults of their column set.
//
// Widths are in twips (1/1440 inch). A hidden column has width 0 and keeps, as its tag, the
// width in twips that it gets back when it is shown again; a shown column has an empty tag.
// Positions are 1-based and form a permutation of 1..N.

#include "lists/ListColumns.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace Lists {

struct ColumnState {
    double width = 0;
    QString tag;
    qint16 position = 0;

    bool hidden() const { return !tag.isEmpty(); }
};

class ColumnLayout {
public:
    // Every column shown, at its default width and position; sorted ascending by the set's
    // default sort column.
    explicit ColumnLayout(const ColumnSet& set);

    const ColumnSet& columnSet() const { return *m_set; }
    int count() const { return int(m_columns.size()); }
    const ColumnState& operator[](int column) const { return m_columns[size_t(column)]; }

    bool isHidden(int column) const { return m_columns[size_t(column)].hidden(); }
    // The width a column has on the screen (0 while hidden).
    double width(int column) const { return m_columns[size_t(column)].width; }
    // The width a column has or gets back when shown.
    double shownWidth(int column) const;
    // Changes the width of a shown column; a hidden column ignores it.
    void setWidth(int column, double twips);
    // Hiding keeps the current width in the tag; showing gives it back and empties the tag.
    // Hiding a hidden column or showing a shown one changes nothing.
    void hide(int column);
    void show(int column);

    qint16 position(int column) const { return m_columns[size_t(column)].position; }
    // The column shown at a display position; -1 for a position outside 1..N.
    int columnAtPosition(int position) const;
    // The column numbers in display order.
    std::vector<int> displayOrder() const;
    // Moves a column to a display position; the columns in between move up or down by one,
    // as when a header is dragged. A position outside 1..N is an invalid argument (5).
    void moveToPosition(int column, int position);
    // Takes a whole display order (column numbers, the first shown first). Anything that is
    // not a permutation of the column numbers is an invalid argument (5).
    void setDisplayOrder(const std::vector<int>& columns);

    // The sort column (column number) and order: 0 ascending, 1 descending.
    qint16 sortKey = 0;
    qint16 sortOrder = 0;

private:
    const ColumnSet* m_set;
    std::vector<ColumnState> m_columns;
};

// The saved layout of a list that keeps one (the defaults for any other). Settings that do
// not make sense are not applied, and a warning names them: a width that is no number or
// negative gives the column its default width; a Visible that is no number shows it (only
// 1 shows a column, any other number hides it); positions that are not a permutation of
// 1..N give the whole list its default order; a sort column outside the list, or one that
// is no number, is the set's default; the sort order is 0 for "0" and 1 for any other
// number, 0 when it is no number.
ColumnLayout readColumnLayout(const ColumnSet& set);

// Stores the layout of a list that keeps one, inside one settings batch: the sort column
// and order, then for every column the width in whole twips (cut toward zero; for a hidden
// column the width it gets back), Visible "1" or "0" and its position. A list that keeps no
// layout stores nothing. A store that cannot be written raises the access error (75).
void saveColumnLayout(const ColumnLayout& layout);

// Twips and pixels at dpi logical dots per inch.
double pixelsFromTwips(double twips, double dpi);
double twipsFromPixels(double pixels, double dpi);

} // namespace Lists
