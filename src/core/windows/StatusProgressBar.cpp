#include "core/windows/StatusProgressBar.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"

#include <QStatusBar>

namespace StatusProgressBar {

void MoveIntoStatusBar(QStatusBar* sbr, QWidget* ctl, qint32 panel_number)
{
    ErrScope err("StatusProgressBar.MoveIntoStatusBar(sbr,ctl,panel_number)", sbr, ctl, panel_number);
    ERR_LINE;
    if (!sbr || !ctl || panel_number < 1)
        RunTimeError::raise(RunTimeError::InvalidCall);
    ERR_LINE;
    // The status bar lays its parts out itself, so the bar follows the panel's size.
    sbr->insertWidget(panel_number - 1, ctl, 1);
}

} // namespace StatusProgressBar
