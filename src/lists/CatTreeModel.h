#pragma once
// One of the three classification trees (categories, locations, contacts) as a Qt model: the
// tree that every window showing a tree (the main window, the scan and manual-entry dialogs,
// the disk properties, the contact chooser) puts into its view. It holds one node per row of
// the tree table, with the node's key ("ID" and the row's ID), name, disk count and image
// keys, its own selection model (the tree's selected node), and the edit marker: the key of
// the node whose name is being edited.
//
// The main window's tree (Kind::Main) shows every node as its name followed by " (", its disk
// count and ")", the count being that of its whole subtree; the other windows show names alone
// and keep each node's own count. A node's name is never cut out of its text: the name and
// the count are separate roles.
//
// Only the node named by the edit marker can be edited, so a name edit starts only through
// the rename procedure (Trees::CatTreeRename). A committed edit reaches the catalog through the
// window: the model announces it with labelEdited and changes nothing itself.

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QItemSelectionModel;

class CatTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class Kind { Main, Plain };
    enum Role {
        KeyRole = Qt::UserRole + 1, // NodeKey text
        IdRole,                     // the row's ID
        NameRole,                   // the name alone
        CountRole,                  // the disk count (qint64)
        ImageRole,                  // image key ("CAT", "CATS", ...)
        SelectedImageRole           // image key while selected
    };

    // One row of a tree table.
    struct Row {
        qint32 id = 0;
        QString name;
        qint32 parentId = -1;
    };

    // A key that names no node of the tree, where a node must be named.
    static constexpr qint32 ElementNotFound = 35601;

    // Builds the icon of a node from its two image keys (the windows own the images).
    using IconSource = std::function<QIcon(const QString& image, const QString& selectedImage)>;

    explicit CatTreeModel(Kind kind, QObject* parent = nullptr);
    ~CatTreeModel() override;

    Kind kind() const { return m_kind; }
    bool showsCounts() const { return m_kind == Kind::Main; }
    // The TreeMode of the last fill; -1 while the tree was never filled or is cleared.
    qint16 mode() const { return m_mode; }
    // The tree's selection: its current index is the selected node.
    QItemSelectionModel* selectionModel() const { return m_selection; }
    void setIconSource(IconSource source);

    // --- QAbstractItemModel ---
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit of the marked node announces its text with labelEdited; nothing else is edited.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // --- filling ---
    // Rebuilds the tree for mode from the rows of its table, in any order: a row with
    // IDPARENT -1 is a top-level node (the root), every other row goes under its parent. A row
    // whose parent is missing (or that lies on a loop of parents) goes under the root, so that
    // the user can still reach it; the number of such rows is returned. Counts start at 0;
    // the marker and the selection are cleared. Children stay in the order given.
    int fill(qint16 mode, const std::vector<Row>& rows);
    // Removes every node.
    void clear();
    // Sets the counts from the own count of every node (the disks filed directly under it,
    // by ID; missing IDs count 0) and the count of the top-level nodes. The main window's
    // tree shows subtree counts, the other trees own counts. Order and selection stay.
    void setCounts(const QHash<qint32, qint64>& ownCounts, qint64 rootCount);

    // --- lookups by key ---
    QModelIndex indexOf(const QString& key) const;
    bool contains(const QString& key) const { return indexOf(key).isValid(); }
    static QString keyOf(const QModelIndex& index);
    QString nameOf(const QString& key) const;
    qint64 countOf(const QString& key) const;
    // The key of the node's parent; empty for a top-level node or an unknown key.
    QString parentKey(const QString& key) const;
    // The key of the top-level node above the node (the node itself when it is top-level).
    QString topLevelKey(const QString& key) const;
    // The key of the sibling after the node; empty when it is the last one.
    QString nextSiblingKey(const QString& key) const;
    // The keys of the node's children in their order; of the top-level nodes for an empty key.
    QStringList childKeys(const QString& key = QString()) const;

    // --- selection ---
    // The key of the selected node; empty when none is selected.
    QString selectedKey() const;
    // Makes the node the selected one (the current index of the selection model).
    void select(const QString& key);

    // --- changes ---
    // Adds a node with count 0 and the images of the tree's mode as the last child of the
    // node parentKey; returns its index. An ID already in the tree raises an invalid
    // argument. Here and below a key that names no node raises ElementNotFound.
    QModelIndex addNode(const QString& parentKey, qint32 id, const QString& name);
    // Removes the node with its subtree; a marker inside it is cleared.
    void removeNode(const QString& key);
    // Makes the node the last child of newParentKey, its subtree moving with it. Moving a
    // node into its own subtree raises an invalid argument.
    void moveNode(const QString& key, const QString& newParentKey);
    void setName(const QString& key, const QString& name);
    // Gives the node another image (the subtree marking of the main window).
    void setImage(const QString& key, const QString& image);

    // --- name editing ---
    QString editMarker() const { return m_editMarker; }
    // Marks the node as the one being edited, or clears the marker with an empty key. While
    // a node is marked it shows its name alone and is the only editable node.
    void setEditMarker(const QString& key);
    // Asks the views to open the editor on the node.
    void requestEdit(const QString& key);

    // --- order ---
    // Every node's children by name (case-insensitive, digits as numbers, in the user's
    // locale), then by ID.
    void sortByName();
    // Every node's children by count, largest first; equal counts keep their order.
    void sortByQuantity();

Q_SIGNALS:
    // The views open an editor on the node.
    void editRequested(const QModelIndex& index);
    // The views expand the node (the root after a fill).
    void expandRequested(const QModelIndex& index);
    // An edit of the marked node ended with a text; the window stores it (Trees::CategoryUpdate).
    void labelEdited(const QString& key, const QString& text);

private:
    struct Node;

    Node* nodeOf(const QModelIndex& index) const;
    Node* find(const QString& key) const;
    Node* findOrRaise(const QString& key) const;
    QModelIndex indexOfNode(const Node* node) const;
    std::vector<Node*>& siblingsOf(const Node* node);
    void renumber(std::vector<Node*>& list);
    void forget(Node* node);
    void applyOrder(const std::function<void(std::vector<Node*>&)>& order);
    void emitAllChanged(const QList<int>& roles);

    Kind m_kind;
    qint16 m_mode = -1;
    QItemSelectionModel* m_selection;
    IconSource m_iconSource;
    QString m_editMarker;
    std::vector<Node*> m_top;
    QHash<qint32, Node*> m_byId; // owns the nodes
};
