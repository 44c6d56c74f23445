#pragma once
// The routines that change the main window's view state (src/state/ViewState.h): which tree
// it shows, which drive type its disk list is filtered by, and which node of the tree it
// lists. They reach the window through MainFormFrame (the commands), ListPanes (the tree, the
// disk list, the contents pane) and MainFormDisks (the rest) and do nothing to a window that
// is not there.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

namespace MainView {

// The radio checks of the toolbar groups, the tree mode they record and the switches by key
// word are ViewSwitch's (src/trees/ViewSwitch.h).

// After a catalog was opened: categories, all drive types and the root node; the tree
// filled, the saved category mode applied, a drive-type button for each drive type present
// in the catalog, and the disk list of the root.
void IniToolBar2();
// The drive-type buttons of IniToolBar2: one for each drive type present in the catalog, the
// others hidden.
void ShowDiskKindButtons();

// Makes Key the drive-type filter and CKey the listed node and refills the disk list, unless
// both are unchanged and ForceUpdate is False. The selected row stays selected when
// IsSelected is True and either ForceUpdate is True or the change cannot have taken it out
// of the list; otherwise the contents pane is emptied.
void CheckTab(const QString& Key, const QString& CKey, bool ForceUpdate, bool IsSelected);

// Switches the disk list to the tree Key ("Categories", "Boxes", "Borrows"); the caller has
// checked its button and filled its tree. A selected disk stays when the new tree lists it.
void CheckCBTab(const QString& Key);

// Paints the whole canvas as a vertical gradient from the start colour at the top towards
// the end colour, in bands lBandHeight units high; scale is the canvas's size in its units.
// Each band's colour follows the running sum of the per-band step (single precision), and
// every band overlaps the one above by one unit; a canvas lower than one band is one band of
// the start colour. A canvas of height 0, a band height below 1 or a step that overflows
// raises, leaving the bands drawn so far.
void DrawBackGround(QImage& hCanvas, QSizeF scale, qint32 lRedStart, qint32 lGreenStart, qint32 lBlueStart,
                    qint32 lRedEnd, qint32 lGreenEnd, qint32 lBlueEnd, qint32 lBandHeight);
// PrepareDeaw: paints ViewState::BandPicture from RGB(80, 150, 240) towards RGB(40, 86, 146) in bands of
// 400 twips; the picture is lower than one band, so it is that blue alone.
void PrepareDeaw();

// The captions that name the shown tree: the Categories menu (CategoriesMenu), its search command (CategorySearch)
// and the tree pane's title, for TreeMode mode (any value above 1 is contacts).
void CategoryCaption(qint16 mode);
} // namespace MainView
