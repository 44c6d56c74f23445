// A drag that starts in the main window's disk list.

#include "base/ErrorHandling.h"
#include "lists/Lists.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"
#include "state/TreeDropState.h"

namespace Lists {

void startDiskDrag()
{
    TreeDropState::TreeDragFromTree = false;
    TreeDropState::TreeAcceptsDrops = !ReadOnlyMode;
}

void diskDragEnded()
{
    ErrScope err("Lists.diskDragEnded(Effect)");
    try {
        TreeDropState::TreeAcceptsDrops = false;
        MainFormDisks* const window = MainFormDisks::current();
        if (!window)
            return;
        window->setDiskListMouseDown(false);
        ERR_LINE;
        RestoreSelectionBeforePress(*window);
        // The button came up in the drag, so the list's mouse-up, which sets the commands by
        // the selection, never comes: without this, Delete and Properties would stay enabled
        // for the row the press chose, with no row selected any more.
        if (MainFormFrame* const frame = MainFormFrame::current()) {
            ERR_LINE;
            frame->MenuUpdate();
        }
    } catch (...) {
        err.handle();
    }
}

void RestoreSelectionBeforePress(MainFormDisks& window)
{
    const QString remembered = window.rememberedKey();
    if (!remembered.isEmpty()) {
        window.selectDiskRow(remembered);
        window.setRememberedKey(QString());
    } else if (!window.selectedDiskKey().isEmpty()) {
        window.clearDiskSelection();
    }
    window.MenuNoBorrow();
}

} // namespace Lists
