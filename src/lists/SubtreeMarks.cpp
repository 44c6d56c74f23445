// Marking a subtree of the main window's tree.

#include "lists/SubtreeMarks.h"
#include "base/ErrorHandling.h"
#include "catalog/ClassificationTree.h"
#include "lists/CatTreeModel.h"

namespace SubtreeMarks {

void CatTreeChangeNonSelectedIcon(CatTreeModel& tree, const QString& ParentNode, bool pSelect)
{
    ErrScope err("SubtreeMarks.CatTreeChangeNonSelectedIcon(ParentNode,pSelect)", ParentNode, pSelect);
    // The root's subtree is the whole tree: listing it marks nothing.
    if (ParentNode == ClassificationTree::RootKey)
        return;
    const qint16 mode = tree.mode();
    const QString image = ClassificationTree::image(mode, false);
    const QString picture = pSelect ? ClassificationTree::selectedImage(mode, false) : image;
    QStringList pending{ParentNode};
    while (!pending.isEmpty()) {
        const QString key = pending.takeLast();
        ERR_LINE;
        tree.setImage(key, picture);
        pending << tree.childKeys(key);
    }
}

void CatTreeRestoreNonSelectedIcon(CatTreeModel& tree, const QString& ParentNode, const QString& pKey)
{
    ErrScope err("SubtreeMarks.CatTreeRestoreNonSelectedIcon(ParentNode,pKey)", ParentNode, pKey);
    const QString image = ClassificationTree::image(tree.mode(), false);
    QStringList pending;
    ERR_LINE;
    for (const QString& child : tree.childKeys(ParentNode)) {
        if (child != pKey)
            pending << child;
    }
    while (!pending.isEmpty()) {
        const QString key = pending.takeLast();
        ERR_LINE;
        tree.setImage(key, image);
        pending << tree.childKeys(key);
    }
}

} // namespace SubtreeMarks
