#pragma once
// The window operations of Common: whether a window is open, the fonts of a window's
// controls, and the width of a tree's names.

#include <QString>

class QTreeView;
class QWidget;

namespace Common {

// True when a window of that name (its object name, "MainWindow") exists; case matters.
bool isLoad(const QString& sFormName);

// Gives every control of frm the application font, except the date pickers of the search
// and properties windows, which keep their own.
void ApplyFontToForm(QWidget* frm);
// Gives every control of frm the window's own font.
void ApplyFormFontToControls(QWidget* frm);

// Makes the tree's names as wide as they are: a long name deep down is shown whole, and the
// tree scrolls sideways to it, instead of being cut short at the pane's edge.
void ShowWholeTreeNames(QTreeView* tree);

} // namespace Common
