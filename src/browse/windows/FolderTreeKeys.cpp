/*
 * Compares the tree's selection at a key press with the one at the release and calls back if it
 * moved.
 */
#include "browse/windows/FolderTreeKeys.h"

#include "browse/FolderTreeModel.h"
#include "lists/windows/EditorKeys.h"

#include <QEvent>
#include <QTreeView>

FolderTreeKeys::FolderTreeKeys(QTreeView* view, const DiskFolders::FolderTreeModel& tree,
                               std::function<void(const QString&)> reached)
    : QObject(view)
    , m_view(view)
    , m_tree(tree)
    , m_reached(std::move(reached))
{
    view->installEventFilter(this);
}

bool FolderTreeKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view || Lists::keyFromEditor(m_view))
        return QObject::eventFilter(watched, event);
    // The filter runs before the tree handles the key, so this is still the old selection. Further
    // presses before a release leave it as noted.
    if (event->type() == QEvent::KeyPress && !m_keyDown) {
        m_keyDown = true;
        m_selectedAtKeyDown = m_tree.selectedKey();
    } else if (event->type() == QEvent::KeyRelease && m_keyDown) {
        m_keyDown = false;
        const QString reached = m_tree.selectedKey();
        // An empty key means nothing is selected.
        if (!reached.isEmpty() && reached != m_selectedAtKeyDown)
            m_reached(reached);
    }
    return QObject::eventFilter(watched, event);
}
