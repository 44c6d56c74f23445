/*
 * Walks a menu depth first and puts the main window's icon on each item whose data converts to a
 * number above 0; an item that opens a submenu gets none itself.
 */
#include "core/windows/MenuPictures.h"

#include "state/MainFormFrame.h"

#include <QAction>
#include <QMenu>

namespace MenuPictures {

void give(QMenu& menu)
{
    const MainFormFrame* frame = MainFormFrame::current();
    if (!frame)
        return;
    for (QAction* item : menu.actions()) {
        if (QMenu* submenu = item->menu()) {
            give(*submenu);
            continue;
        }
        bool isNumber = false;
        const int id = item->data().toInt(&isNumber);
        if (isNumber && id > 0)
            item->setIcon(frame->commandIcon(id));
    }
}

} // namespace MenuPictures
