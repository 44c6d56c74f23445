#pragma once
// The disk list's category mode. The list procedures of module mLV live in this folder; the
// tree procedures of the module (Catpath upkeep, moving subtrees) in trees/mLV.h.

namespace mLV {

// Advanced category mode: the node selected in the main window's tree lists the disks of its
// whole subtree, and the icons of its subtree are marked. In normal mode (False) it lists the
// disks filed directly under it, after one group row per child node. Written by the switch
// between the two modes; False until a catalog is opened.
inline bool SubtreeMode = false;

} // namespace mLV
