#pragma once
// The columns of one list view on the screen: a list's column set and layout (ListColumns.h,
// ColumnLayout.h) bound to the view's header. It lays the columns out (widths in twips turned
// into pixels of the screen, hidden columns, display order), follows what the user changes
// (dragging a divider or a header), hides and shows columns, and carries the header's hooks:
// a click on a header asks for a sort (sortRequested), a right click opens the list's column
// menu (lists with a header menu only), and the cells of the sort column are tinted.
//
// A hidden column is a hidden section of the header: it has no divider that could be dragged
// open or double-clicked, and showing it gives back the width it had. Each header belongs to
// a window (its owner), whose lists are laid out and saved together (GetColumnSize,
// SaveColumnSize). User-interface thread.

#include "lists/ColumnLayout.h"
#include "lists/ListSort.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QHeaderView;
class QMenu;

namespace Lists {

class ListHeader : public QObject {
    Q_OBJECT
public:
    enum class Menu { None, Columns };

    // Binds the header of view to the column set; owner is the window the list belongs to
    // (the main window, the search window), whose layout saves it. sortState gives the list's
    // sort column and order, for the tint and the saved layout.
    ListHeader(QAbstractItemView* view, QHeaderView* header, const ColumnSet& set, QObject* owner,
               std::function<ListSort::State()> sortState, Menu menu = Menu::Columns);
    ~ListHeader() override;

    const ColumnSet& columnSet() const { return *m_set; }
    QObject* owner() const { return m_owner; }
    QHeaderView* header() const { return m_header; }

    // The layout as the screen shows it now, with the list's sort column and order.
    ColumnLayout layout() const;
    // The layout to keep for the next start: layout(), with the widths the user or the stored
    // layout gave the columns that have only grown to what the list held since.
    ColumnLayout storedLayout() const;
    // Lays the columns out: display order first, then widths and hidden columns.
    void apply(const ColumnLayout& layout);

    bool isColumnHidden(int column) const { return m_layout.isHidden(column); }
    void hideColumn(int column);
    void showColumn(int column);
    // Widens the column to pixels for what the list holds now; the width it had before stays
    // the one to keep, until the user gives the column a width.
    void growColumn(int column, int pixels);
    // The column shown at a display position (1-based); -1 for none.
    int columnAtPosition(int position) const { return m_layout.columnAtPosition(position); }

    // The column menu: one checkable entry per column in display order (checked while the
    // column is shown), then Customize columns. Built for the point given, in global
    // coordinates; the caller executes it (the header's right click does).
    QMenu* columnMenu(QWidget* parent) const;
    // The owner window runs the column items as its own commands (the main window's
    // dispatcher shows or hides the column); without, an item shows or hides it here.
    void setCommandRunner(std::function<void(qint32 commandId)> run) { m_runCommand = std::move(run); }

    // The headers bound to a window, in the order they were made.
    static QList<ListHeader*> headersOf(const QObject* owner);

Q_SIGNALS:
    // A click on the header of a column (its column number).
    void sortRequested(int column);
    // Customize columns was chosen in the column menu.
    void customizeRequested();

private:
    void onSectionResized(int logical, int oldSize, int newSize);
    void onSectionMoved();
    void onContextMenu(const QPoint& pos);
    double dpi() const;

    QPointer<QAbstractItemView> m_view;
    QHeaderView* m_header;
    const ColumnSet* m_set;
    QObject* m_owner;
    std::function<ListSort::State()> m_sortState;
    Menu m_menu;
    std::function<void(qint32)> m_runCommand;
    ColumnLayout m_layout;
    // The width to keep (twips) of each column grown to its cells since it was given one.
    QHash<int, double> m_grownFrom;
    bool m_applying = false;
};

// Lays out the lists of a window from the saved layouts (the defaults where nothing is
// saved): the main window's file list, then its disk list; the search window's result list.
// Lists of any other window keep their layout.
void GetColumnSize(const QObject* frm);
// Stores the layouts and sort orders of the lists of a window that keeps them.
void SaveColumnSize(const QObject* frm);

} // namespace Lists
