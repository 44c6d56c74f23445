// Marking a subtree of the main window's tree.

#include "core/HuntERR31.h"
#include "trees/CatTreeModel.h"
#include "trees/ClassificationTree.h"
#include "trees/mTV.h"

namespace mTV {

void CatTreeChangeNonSelectedIcon(CatTreeModel& tree, const QString& ParentNode, bool pSelect)
{
    ErrScope err("mTV.CatTreeChangeNonSelectedIcon(ParentNode,pSelect)", ParentNode, pSelect);
    const qint16 mode = tree.mode();
    const QString image = ClassificationTree::image(mode, false);
    const QString picture = pSelect ? ClassificationTree::selectedImage(mode, false) : image;
    QStringList pending{ParentNode};
    while (!pending.isEmpty()) {
        const QString key = pending.takeLast();
        if (key != ClassificationTree::RootKey) {
            ERR_LINE;
            tree.setImage(key, picture);
        }
        pending << tree.childKeys(key);
    }
}

} // namespace mTV
