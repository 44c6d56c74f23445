#pragma once
// The view state of the main window: which tree it shows, which drive type its disk list is
// filtered by, and which node of the tree it lists; and the band picture it paints. The
// variables are program-wide, read and written on the user-interface thread only; empty
// until the first catalog is opened. The routines that change them are MainView's
// (src/mainwindow/MainView.h).

#include <QImage>
#include <QSizeF>
#include <QString>

namespace ViewState {

// The tree shown: "Categories", "Boxes" (locations) or "Borrows" (contacts).
inline QString CurrentTreeMode;
// The drive-type filter of the disk list: "ALL" or a DriveTypeCode ("FOLDER" included).
inline QString CurrentDType;
// The key of the node whose disks the disk list shows; "ID0" is the root.
inline QString CurrentNodeKey;

// The band picture that the options dialog shows at the top left of its picture box: painted
// once when the main window loads (MainView::PrepareDeaw), 7575 x 375 twips (505 x 25 pixels).
inline QImage BandPicture;
// The band picture's size in twips, the scale MainView::DrawBackGround paints it in.
inline constexpr QSizeF BandPictureScale{7575, 375};

} // namespace ViewState
