#pragma once
// The enable and check rules of the main window's commands, as functions of the program's
// state: the disk list's rows and current row, the focused pane, the read-only state and the
// loan of the selected disk. They change only the actions (CommandActions); the main window
// gathers the state and calls them, and tests drive them with a table of states.

#include <QString>

class CommandActions;

// What the rules read of the disk list and the focus.
struct DiskListState {
    int rowCount = 0;
    // The key of the list's current row; empty when no row is selected.
    QString currentKey;
    // The category tree is the window's focused control.
    bool catTreeFocused = false;

    bool hasSelection() const { return rowCount > 0 && !currentKey.isEmpty(); }
    // A group row's key ends in "E"; a disk's key never holds one.
    bool groupRowSelected() const { return hasSelection() && currentKey.contains(QLatin1Char('E')); }
    bool diskRowSelected() const { return hasSelection() && !groupRowSelected(); }
};

namespace CommandRules {

// MenuUpdate without its last step: the disk commands by the disk list and the focus, then
// the View menu's drive-type items (visibility and check) and tree-mode items (check) copied
// from their toolbar buttons.
void SelectionRules(CommandActions& actions, const DiskListState& disks);

// The loan rule: both "Returned" commands enabled exactly when the selected row is a disk on
// loan (diskOnLoan is read for a disk row only).
void LoanRule(CommandActions& actions, const DiskListState& disks, bool diskOnLoan);

// The read-only restrictions of the main window, for a usable catalog: the editing commands
// enabled exactly in full mode, "Returned" by the loan rule in full mode, and the toolbar's
// Delete left as the selection rules set it in full mode.
void ReadOnlyRules(CommandActions& actions, const DiskListState& disks, bool readOnly, bool diskOnLoan);

// Whether the disk with this disk-list key is on loan: its IDB is a contact (not -1, not
// Null). A key of no stored disk is not on loan.
bool DiskOnLoan(const QString& diskKey);

} // namespace CommandRules
