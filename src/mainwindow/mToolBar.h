#pragma once
// The view state of the main window: which tree it shows, which drive type its disk list is
// filtered by, and which node of the tree it lists. Program-wide values, read and written on
// the user-interface thread only; empty until the first catalog is opened.

#include <QString>

namespace mToolBar {

// The tree shown: "Categories", "Boxes" (locations) or "Borrows" (contacts).
inline QString CurrentTreeMode;
// The drive-type filter of the disk list: "ALL" or a DriveTypeCode ("FOLDER" included).
inline QString CurrentDType;
// The key of the node whose disks the disk list shows; "ID0" is the root.
inline QString CurrentNodeKey;

} // namespace mToolBar
