#include "lists/CatTreeModel.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "catalog/ClassificationTree.h"

#include <QCollator>
#include <QItemSelectionModel>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>

struct CatTreeModel::Node {
    qint32 id = 0;
    QString name;
    Node* parent = nullptr;
    int row = 0;
    std::vector<Node*> children;
    qint64 own = 0;   // disks filed directly under the node
    qint64 count = 0; // what the node shows: subtree (main window) or own count
    QString image;
    QString selectedImage;
};

namespace {

// The ID in a node key ("ID" and decimal digits); nothing for any other text.
std::optional<qint32> keyId(const QString& key)
{
    if (key.size() < 3 || key.size() > 12 || !key.startsWith(QLatin1String("ID")))
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = 2; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

QString nodeKey(qint32 id)
{
    return QStringLiteral("ID") + QString::number(id);
}

} // namespace

CatTreeModel::CatTreeModel(Kind kind, QObject* parent)
    : QAbstractItemModel(parent)
    , m_kind(kind)
    , m_selection(new QItemSelectionModel(this, this))
{
}

CatTreeModel::~CatTreeModel()
{
    qDeleteAll(m_byId);
}

void CatTreeModel::setIconSource(IconSource source)
{
    m_iconSource = std::move(source);
    emitAllChanged({Qt::DecorationRole});
}

// --- QAbstractItemModel ---

CatTreeModel::Node* CatTreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex CatTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const Node* p = nodeOf(parent);
    const std::vector<Node*>& list = p ? p->children : m_top;
    if (size_t(row) >= list.size())
        return {};
    return createIndex(row, 0, list[size_t(row)]);
}

QModelIndex CatTreeModel::parent(const QModelIndex& child) const
{
    const Node* n = nodeOf(child);
    return n ? indexOfNode(n->parent) : QModelIndex();
}

int CatTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const Node* p = nodeOf(parent);
    return int(p ? p->children.size() : m_top.size());
}

int CatTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant CatTreeModel::data(const QModelIndex& index, int role) const
{
    const int indexRow = index.row();
    ErrScope err("CatTreeModel.data(indexRow,role)", indexRow, role);
    try {
        const Node* n = nodeOf(index);
        if (!n)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            if (showsCounts() && m_editMarker != nodeKey(n->id))
                return QString(n->name + QStringLiteral(" (") + QString::number(n->count) + u')');
            return n->name;
        case Qt::EditRole:
        case NameRole:
            return n->name;
        case Qt::DecorationRole:
            return m_iconSource ? QVariant(m_iconSource(n->image, n->selectedImage)) : QVariant();
        case KeyRole:
            return nodeKey(n->id);
        case IdRole:
            return n->id;
        case CountRole:
            return n->count;
        case ImageRole:
            return n->image;
        case SelectedImageRole:
            return n->selectedImage;
        default:
            return {};
        }
    } catch (...) {
        err.handleLater();
        return QVariant();
    }
}

Qt::ItemFlags CatTreeModel::flags(const QModelIndex& index) const
{
    const int indexRow = index.row();
    ErrScope err("CatTreeModel.flags(indexRow)", indexRow);
    try {
        const Node* n = nodeOf(index);
        if (!n)
            return Qt::NoItemFlags;
        // Every node can start a drag; where it may be dropped is the tree's to decide.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
        if (!m_editMarker.isEmpty() && m_editMarker == nodeKey(n->id))
            f |= Qt::ItemIsEditable;
        return f;
    } catch (...) {
        err.handleLater();
        return Qt::ItemFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
}

bool CatTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int indexRow = index.row();
    ErrScope err("CatTreeModel.setData(indexRow,value,role)", indexRow, value, role);
    try {
        const Node* n = nodeOf(index);
        if (!n || role != Qt::EditRole || m_editMarker != nodeKey(n->id))
            return false;
        Q_EMIT labelEdited(m_editMarker, value.toString());
        return true;
    } catch (...) {
        err.handleLater();
        return false;
    }
}

// --- filling ---

int CatTreeModel::fill(qint16 mode, const std::vector<Row>& rows)
{
    beginResetModel();
    qDeleteAll(m_byId);
    m_byId.clear();
    m_top.clear();
    m_editMarker.clear();
    m_mode = mode;

    std::vector<Node*> inOrder;
    inOrder.reserve(rows.size());
    m_byId.reserve(qsizetype(rows.size()));
    for (const Row& r : rows) {
        if (m_byId.contains(r.id))
            continue;
        auto* n = new Node;
        n->id = r.id;
        n->name = r.name;
        m_byId.insert(r.id, n);
        inOrder.push_back(n);
    }
    // Parents by IDPARENT; a row whose parent is missing is kept apart.
    std::vector<Node*> orphans;
    std::vector<qint32> parentIds;
    parentIds.reserve(rows.size());
    {
        QHash<qint32, qint32> parentOf;
        for (const Row& r : rows)
            if (!parentOf.contains(r.id))
                parentOf.insert(r.id, r.parentId);
        for (Node* n : inOrder) {
            const qint32 pid = parentOf.value(n->id);
            if (pid == ClassificationTree::NoParent) {
                m_top.push_back(n);
                continue;
            }
            Node* p = m_byId.value(pid);
            if (p && p != n) {
                n->parent = p;
                p->children.push_back(n);
            } else {
                orphans.push_back(n);
            }
        }
    }
    Node* const rootHolder = [this]() -> Node* {
        Node* r = m_byId.value(ClassificationTree::RootID);
        return r && !r->parent && std::find(m_top.begin(), m_top.end(), r) != m_top.end() ? r : nullptr;
    }();
    // What the top-level nodes reach is in place; the rest hangs on missing parents or on a
    // loop of parents, and goes under the root.
    QSet<const Node*> reached;
    const auto mark = [&reached](Node* start) {
        std::vector<Node*> stack{start};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (reached.contains(n))
                continue;
            reached.insert(n);
            for (Node* c : n->children)
                stack.push_back(c);
        }
    };
    for (Node* t : m_top)
        mark(t);
    int moved = 0;
    const auto attach = [&](Node* n) {
        if (n->parent) {
            std::vector<Node*>& old = n->parent->children;
            old.erase(std::find(old.begin(), old.end(), n));
        }
        n->parent = rootHolder;
        (rootHolder ? rootHolder->children : m_top).push_back(n);
        ++moved;
        mark(n);
    };
    for (Node* n : orphans)
        if (!reached.contains(n))
            attach(n);
    for (Node* n : inOrder)
        if (!reached.contains(n))
            attach(n);

    renumber(m_top);
    for (Node* n : inOrder) {
        renumber(n->children);
        const bool isRoot = n->parent == nullptr;
        n->image = ClassificationTree::image(mode, isRoot);
        n->selectedImage = ClassificationTree::selectedImage(mode, isRoot);
    }
    endResetModel();
    return moved;
}

void CatTreeModel::clear()
{
    beginResetModel();
    qDeleteAll(m_byId);
    m_byId.clear();
    m_top.clear();
    m_editMarker.clear();
    m_mode = -1;
    endResetModel();
}

void CatTreeModel::setCounts(const QHash<qint32, qint64>& ownCounts, qint64 rootCount)
{
    // Parents before children, so that walking the list backwards sums each subtree once.
    std::vector<Node*> order;
    order.reserve(size_t(m_byId.size()));
    std::vector<Node*> stack(m_top.rbegin(), m_top.rend());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        n->own = ownCounts.value(n->id);
        n->count = n->own;
        stack.insert(stack.end(), n->children.rbegin(), n->children.rend());
    }
    if (showsCounts()) {
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            Node* n = *it;
            if (n->parent && n->parent->parent) // the top level shows the root count
                n->parent->count += n->count;
        }
    }
    for (Node* t : m_top)
        t->count = rootCount;
    emitAllChanged({Qt::DisplayRole, CountRole});
}

// --- lookups ---

CatTreeModel::Node* CatTreeModel::find(const QString& key) const
{
    const std::optional<qint32> id = keyId(key);
    return id ? m_byId.value(*id) : nullptr;
}

CatTreeModel::Node* CatTreeModel::findOrRaise(const QString& key) const
{
    Node* n = find(key);
    if (!n)
        ErrRaise(ElementNotFound, QStringLiteral("CatTree"), QStringLiteral("Element not found: ") + key);
    return n;
}

QModelIndex CatTreeModel::indexOfNode(const Node* node) const
{
    return node ? createIndex(node->row, 0, const_cast<Node*>(node)) : QModelIndex();
}

QModelIndex CatTreeModel::indexOf(const QString& key) const
{
    return indexOfNode(find(key));
}

QString CatTreeModel::keyOf(const QModelIndex& index)
{
    return index.data(KeyRole).toString();
}

QString CatTreeModel::nameOf(const QString& key) const
{
    const Node* n = find(key);
    return n ? n->name : QString();
}

qint64 CatTreeModel::countOf(const QString& key) const
{
    const Node* n = find(key);
    return n ? n->count : 0;
}

QString CatTreeModel::parentKey(const QString& key) const
{
    const Node* n = find(key);
    return n && n->parent ? nodeKey(n->parent->id) : QString();
}

QString CatTreeModel::topLevelKey(const QString& key) const
{
    const Node* n = find(key);
    if (!n)
        return {};
    while (n->parent)
        n = n->parent;
    return nodeKey(n->id);
}

QString CatTreeModel::nextSiblingKey(const QString& key) const
{
    const Node* n = find(key);
    if (!n)
        return {};
    const std::vector<Node*>& list = n->parent ? n->parent->children : m_top;
    return size_t(n->row) + 1 < list.size() ? nodeKey(list[size_t(n->row) + 1]->id) : QString();
}

QStringList CatTreeModel::childKeys(const QString& key) const
{
    const Node* n = key.isEmpty() ? nullptr : find(key);
    if (!key.isEmpty() && !n)
        return {};
    QStringList out;
    for (const Node* c : n ? n->children : m_top)
        out << nodeKey(c->id);
    return out;
}

// --- selection ---

QString CatTreeModel::selectedKey() const
{
    const QModelIndex current = m_selection->currentIndex();
    return current.isValid() ? keyOf(current) : QString();
}

void CatTreeModel::select(const QString& key)
{
    const QModelIndex i = indexOf(key);
    if (i.isValid())
        m_selection->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

// --- changes ---

std::vector<CatTreeModel::Node*>& CatTreeModel::siblingsOf(const Node* node)
{
    return node->parent ? node->parent->children : m_top;
}

void CatTreeModel::renumber(std::vector<Node*>& list)
{
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->row = int(i);
}

QModelIndex CatTreeModel::addNode(const QString& parentKey, qint32 id, const QString& name)
{
    Node* p = findOrRaise(parentKey);
    if (m_byId.contains(id))
        RunTimeError::raise(RunTimeError::InvalidCall, QStringLiteral("node exists ") + nodeKey(id));
    auto* n = new Node;
    n->id = id;
    n->name = name;
    n->parent = p;
    n->row = int(p->children.size());
    n->image = ClassificationTree::image(m_mode, false);
    n->selectedImage = ClassificationTree::selectedImage(m_mode, false);
    beginInsertRows(indexOfNode(p), n->row, n->row);
    p->children.push_back(n);
    m_byId.insert(id, n);
    endInsertRows();
    return indexOfNode(n);
}

void CatTreeModel::forget(Node* node)
{
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (m_editMarker == nodeKey(n->id))
            m_editMarker.clear();
        m_byId.remove(n->id);
        stack.insert(stack.end(), n->children.begin(), n->children.end());
        delete n;
    }
}

void CatTreeModel::removeNode(const QString& key)
{
    Node* n = findOrRaise(key);
    std::vector<Node*>& list = siblingsOf(n);
    const int row = n->row;
    beginRemoveRows(indexOfNode(n->parent), row, row);
    list.erase(list.begin() + row);
    renumber(list);
    forget(n);
    endRemoveRows();
}

void CatTreeModel::moveNode(const QString& key, const QString& newParentKey)
{
    Node* n = findOrRaise(key);
    Node* target = findOrRaise(newParentKey);
    for (const Node* a = target; a; a = a->parent)
        if (a == n)
            RunTimeError::raise(RunTimeError::InvalidCall, QStringLiteral("into its own subtree ") + key);
    std::vector<Node*>& from = siblingsOf(n);
    if (n->parent == target && size_t(n->row) + 1 == from.size())
        return;
    const int row = n->row;
    const int destination = int(target->children.size());
    beginMoveRows(indexOfNode(n->parent), row, row, indexOfNode(target), destination);
    from.erase(from.begin() + row);
    renumber(from);
    n->parent = target;
    target->children.push_back(n);
    renumber(target->children);
    endMoveRows();
}

void CatTreeModel::setName(const QString& key, const QString& name)
{
    Node* n = findOrRaise(key);
    n->name = name;
    const QModelIndex i = indexOfNode(n);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole, NameRole});
}

void CatTreeModel::setImage(const QString& key, const QString& image)
{
    Node* n = findOrRaise(key);
    n->image = image;
    const QModelIndex i = indexOfNode(n);
    Q_EMIT dataChanged(i, i, {Qt::DecorationRole, ImageRole});
}

// --- name editing ---

void CatTreeModel::setEditMarker(const QString& key)
{
    if (key == m_editMarker)
        return;
    const QString before = m_editMarker;
    m_editMarker = key;
    for (const QString& k : {before, key}) {
        const QModelIndex i = indexOf(k);
        if (i.isValid())
            Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
    }
}

void CatTreeModel::requestEdit(const QString& key)
{
    const QModelIndex i = indexOf(key);
    if (i.isValid())
        Q_EMIT editRequested(i);
}

// --- order ---

void CatTreeModel::applyOrder(const std::function<void(std::vector<Node*>&)>& order)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<Node*> held;
    held.reserve(size_t(before.size()));
    for (const QModelIndex& i : before)
        held.push_back(nodeOf(i));

    std::vector<std::vector<Node*>*> lists{&m_top};
    while (!lists.empty()) {
        std::vector<Node*>* list = lists.back();
        lists.pop_back();
        order(*list);
        renumber(*list);
        for (Node* n : *list)
            if (!n->children.empty())
                lists.push_back(&n->children);
    }

    QModelIndexList after;
    after.reserve(before.size());
    for (const Node* n : held)
        after << indexOfNode(n);
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CatTreeModel::sortByName()
{
    // The C locale collates by code points (capitals first, "10" before "2"); the tree then
    // takes the neutral English order instead.
    const QLocale system = QLocale::system();
    QCollator collator{system.language() == QLocale::C ? QLocale(QLocale::English) : system};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::unordered_map<const Node*, QCollatorSortKey> keys;
    keys.reserve(size_t(m_byId.size()));
    for (const Node* n : std::as_const(m_byId))
        keys.emplace(n, collator.sortKey(n->name));
    applyOrder([&keys](std::vector<Node*>& list) {
        std::sort(list.begin(), list.end(), [&keys](const Node* a, const Node* b) {
            const int c = keys.at(a).compare(keys.at(b));
            if (c != 0)
                return c < 0;
            const int exact = a->name.compare(b->name);
            return exact != 0 ? exact < 0 : a->id < b->id;
        });
    });
}

void CatTreeModel::sortByQuantity()
{
    applyOrder([](std::vector<Node*>& list) {
        std::stable_sort(list.begin(), list.end(), [](const Node* a, const Node* b) { return a->count > b->count; });
    });
}

void CatTreeModel::emitAllChanged(const QList<int>& roles)
{
    if (m_top.empty())
        return;
    Q_EMIT dataChanged(indexOfNode(m_top.front()), indexOfNode(m_top.back()), roles);
    for (const Node* n : std::as_const(m_byId))
        if (!n->children.empty())
            Q_EMIT dataChanged(indexOfNode(n->children.front()), indexOfNode(n->children.back()), roles);
}
