#pragma once
// Puts a progress bar into a window's status bar, where long work shows its progress.

#include <QtGlobal>

class QStatusBar;
class QWidget;

namespace StatusProgressBar {

// Makes ctl a part of the status bar at the place of panel panel_number (from 1).
void MoveIntoStatusBar(QStatusBar* sbr, QWidget* ctl, qint32 panel_number);

} // namespace StatusProgressBar
