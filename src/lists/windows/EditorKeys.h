#pragma once
// Keys that an item view's open editor passes on. A line edit ignores Enter (it ends the edit
// through the view's delegate) and the keys it has no use for, and an ignored key travels on
// to the view that holds the editor. The view's own keys must not act on it: Enter that
// confirms a new name is not also the view's Enter.

#include <QAbstractItemView>
#include <QApplication>

namespace Lists {

// Whether the key the view (or its viewport) receives now comes from an editor open in it.
inline bool keyFromEditor(const QAbstractItemView* view)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus != view && focus != view->viewport() && view->isAncestorOf(focus);
}

} // namespace Lists
