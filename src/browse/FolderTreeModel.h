#pragma once
// The folder tree of one catalogued disk (TreeView1 of the main window's contents pane and of
// the disk browser) as a Qt model. Building it makes only the root; a folder's children are
// read from the catalog the first time the folder is expanded (fetchMore), with one query for
// the whole folder, so a disk of a million entries opens as fast as a small one. Until then a
// folder that has subfolders or archives shows an expander (hasChildren) without children.
//
// Nodes are keyed "ID" and the folder's IDPATH (FolderNodeKey); IDPATH is unique in the
// catalog, so a key names one node. A node carries its kind ("1" the root or a folder, "2"
// an archive scanned as a folder) and its loaded flag, together the tag "1|0" / "2|1". The
// model owns its selection model: logic selects nodes without a view. Names are edited only
// through the rename command (the edit marker); a committed edit is announced with
// labelEdited and changes nothing until the window stored it. User-interface thread.

#include <QAbstractItemModel>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QItemSelectionModel;

namespace DiskFolders {

class FolderTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The node's tag ("1|0"): kind, "|", loaded flag.
    static constexpr int TagRole = Qt::UserRole + 10;

    explicit FolderTreeModel(QObject* parent = nullptr);
    ~FolderTreeModel() override;

    QItemSelectionModel* selectionModel() const { return m_selection; }

    // --- QAbstractItemModel ---
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    // ExpandNode: reads the children of the node once.
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // --- building ---
    // Removes every node; no disk is shown.
    void clear();
    // The root of disk IDCD: the folder IDPATH, named text, with its pictures; hasChildren
    // when the disk has subfolders or archives.
    void setRoot(qint32 IDCD, qint32 IDPATH, const QString& text, const QString& imageKey,
                 const QString& selectedImageKey, bool hasChildren);
    // The disk the tree shows; 0 when it has no root.
    qint32 disk() const { return m_disk; }
    // ExpandNode(RootID): the children of the folder's node, read from the catalog unless they
    // were read before: its subfolders first, then its archives, each in name order. Nothing
    // for a key that is not in the tree.
    void ExpandNode(qint32 RootID);
    // How many times children were read from the catalog (one query each).
    int loads() const { return m_loads; }

    // --- nodes ---
    QModelIndex indexOf(const QString& key) const;
    bool contains(const QString& key) const { return indexOf(key).isValid(); }
    QString keyOf(const QModelIndex& index) const;
    QString rootKey() const;
    QString textOf(const QString& key) const;
    QString tagOf(const QString& key) const;
    // The key of the node's parent; empty for the root or an unknown key.
    QString parentKey(const QString& key) const;
    // Whether the node's children were read.
    bool isLoaded(const QString& key) const;
    // The keys of the node's children as they are now, in order.
    QStringList childKeys(const QString& key) const;
    // Shows a new name on the node (after a rename in the catalog).
    void setNodeText(const QString& key, const QString& text);

    // --- selection ---
    QString selectedKey() const;
    // Selects only that node (and makes it current); an empty or unknown key clears the
    // selection.
    void select(const QString& key);
    void clearSelection();

    // --- expanding and editing, through the views ---
    // Loads the node's children and asks the views to expand it.
    void expand(const QString& key);
    // Asks the views to show the node.
    void scrollTo(const QString& key);
    // Marks the node as the one being renamed and asks the views to open their editor on it.
    void requestEdit(const QString& key);
    QString editKey() const { return m_editKey; }

Q_SIGNALS:
    void expandRequested(const QModelIndex& index);
    void scrollRequested(const QModelIndex& index);
    void editRequested(const QModelIndex& index);
    // The user ended an edit of a node's name with a text.
    void labelEdited(const QString& key, const QString& text);

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    Node* find(const QString& key) const;
    QModelIndex indexOfNode(const Node* node) const;
    void load(Node* node);

    QItemSelectionModel* m_selection;
    std::unique_ptr<Node> m_root;
    QHash<qint32, Node*> m_byPath;
    qint32 m_disk = 0;
    int m_loads = 0;
    QString m_editKey;
};

} // namespace DiskFolders
