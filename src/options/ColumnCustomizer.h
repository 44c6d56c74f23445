#pragma once
// The working copy of the Customize columns dialog (CustomizeColumnsDialog): one row per column of a list,
// in the list's display order, with its check mark (shown), its width in twips as the width
// field edits it, and its default width. The dialog edits only these rows; OK gives them to
// the list's layout, Cancel drops them. Rows are 0-based here; the selected row is -1 while
// none is.

#include "lists/ColumnLayout.h"

#include <QString>

#include <vector>

namespace Options {

struct CustomizeRow {
    int column = 0; // the column number in the list's column set
    QString caption;
    bool checked = true;
    QString widthText; // whole twips
    int defaultWidth = 0;
};

class ColumnCustomizer {
public:
    // The rows of the layout's columns in its display order; a hidden column's row is
    // unchecked and shows the width it gets back; no row is selected.
    explicit ColumnCustomizer(const Lists::ColumnLayout& layout);

    const std::vector<CustomizeRow>& rows() const { return m_rows; }
    int selected() const { return m_selected; }
    // Selects a row (-1: none); a number outside the rows selects none.
    void select(int row);
    // The check box of a row was clicked.
    void toggle(int row);
    // The selected row changes places with the row above or below it and stays selected.
    // Nothing happens at the first or last row or without a selected row.
    void moveUp();
    void moveDown();
    // The width field's text reaches the selected row as it is typed; nothing without one.
    void setWidthText(const QString& text);
    // Default: the rows in the list's default order, all checked, none selected. The widths
    // stay as they are.
    void resetToDefaults();
    // OK: a checked row shows its column with the row's width; an unchecked row hides its
    // column, which gets the row's width back when it is shown again; the columns take the
    // rows' order.
    void applyTo(Lists::ColumnLayout& layout) const;

    // What the width field keeps of typed text: the digits and the control characters.
    static QString widthKeys(const QString& typed);
    // The width field when the focus leaves it: the number its text begins with, without
    // leading zeros; "0" for a text that does not begin with a digit.
    static QString validatedWidth(const QString& text);

private:
    const Lists::ColumnSet* m_set;
    std::vector<CustomizeRow> m_rows;
    int m_selected = -1;
};

} // namespace Options
