#pragma once
// The keys that move through a folder tree (the arrows, Home, End, the page keys, a typed
// name) list the folder they reach, as a click on it does. The watcher notes the node
// selected when a key goes down; when the key comes up on another node, that node is handed
// to reached. A key that an open rename editor passes on is the editor's.

#include <QObject>
#include <QString>

#include <functional>

class QTreeView;

namespace DiskFolders {
class FolderTreeModel;
}

class FolderTreeKeys : public QObject {
public:
    FolderTreeKeys(QTreeView* view, const DiskFolders::FolderTreeModel& tree,
                   std::function<void(const QString&)> reached);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* m_view;
    const DiskFolders::FolderTreeModel& m_tree;
    std::function<void(const QString&)> m_reached;
    bool m_keyDown = false;
    QString m_selectedAtKeyDown;
};
