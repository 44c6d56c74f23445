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
    ErrScope err("MainWindow.diskDragEnded(Effect)");
    try {
        TreeDropState::TreeAcceptsDrops = false;
        MainFormDisks* const window = MainFormDisks::current();
        if (!window)
            return;
        window->setDiskListMouseDown(false);
        const QString remembered = window->rememberedKey();
        if (!remembered.isEmpty()) {
            ERR_LINE;
            window->selectDiskRow(remembered);
            window->setRememberedKey(QString());
        } else if (!window->selectedDiskKey().isEmpty()) {
            ERR_LINE;
            window->clearDiskSelection();
        }
        ERR_LINE;
        window->MenuNoBorrow();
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

} // namespace Lists
