/*
 * Serves one disk's folders to Qt views as a tree whose nodes read their children from the catalog
 * when first expanded. The nodes own their children from m_root down, while m_byPath finds the
 * same nodes by IDPATH without owning them, so the two must change together. Callers use keys,
 * which find turns into nodes, and views use indexes that carry node pointers. The selection is
 * held here too, whereas expanding, scrolling and editing are signals to the view. An edit passes
 * from requestEdit through flags and setData to labelEdited, and the text changes only when
 * setNodeText is called.
 */
#include "browse/FolderTreeModel.h"

#include "base/ErrorHandling.h"
#include "core/Common.h"
#include "lists/FileIconCache.h"
#include "lists/ListImages.h"
#include "lists/ListRoles.h"
#include "lists/Lists.h"
#include "platform/Database.h"
#include "state/CatalogState.h"

#include <QItemSelectionModel>

namespace DiskFolders {

// One folder or scanned archive. Children are held by pointer, so a node keeps its address while
// its siblings' vector grows, and the pointers stored in indexes and in m_byPath stay good until
// the tree is reset.
struct FolderTreeModel::Node {
    qint32 idpath = 0;
    QString text;
    QString imageKey;         // a picture by key (".folder.", a drive type)
    QString selectedImageKey; // empty: none given
    qint32 iconIndex = 0;     // an archive's picture in FileIconCache
    QChar kind = u'1';
    // Also true for a folder that was read and found to have no children.
    bool loaded = false;
    bool expander = false; // the node has children to read
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    int row() const
    {
        // The root is the only top-level row. For the others the position is searched among the
        // siblings, so the cost grows with their number.
        if (!parent)
            return 0;
        for (size_t i = 0; i < parent->children.size(); ++i)
            if (parent->children[i].get() == this)
                return int(i);
        return -1;
    }
    // A folder not yet read gives "1|0", an archive already read "2|1".
    QString tag() const { return QString(kind) + u'|' + (loaded ? u'1' : u'0'); }
};

FolderTreeModel::FolderTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_selection(new QItemSelectionModel(this, this))
{
}

FolderTreeModel::~FolderTreeModel() = default;

FolderTreeModel::Node* FolderTreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

FolderTreeModel::Node* FolderTreeModel::find(const QString& key) const
{
    // "ID12" leads to the node of folder 12. "ID" alone is too short, and "ID5E" fails the number
    // conversion, so both find nothing.
    if (key.size() < 3 || !key.startsWith(QLatin1String("ID")))
        return nullptr;
    bool ok = false;
    const qint32 id = key.mid(2).toInt(&ok);
    return ok ? m_byPath.value(id, nullptr) : nullptr;
}

QModelIndex FolderTreeModel::indexOfNode(const Node* node) const
{
    // The null case gives the invalid index, which is what parent must return for the root.
    if (!node)
        return {};
    return createIndex(node->row(), 0, const_cast<Node*>(node));
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 && m_root ? createIndex(0, 0, m_root.get()) : QModelIndex();
    const Node* p = nodeOf(parent);
    if (!p || row >= int(p->children.size()))
        return {};
    return createIndex(row, 0, p->children[size_t(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    const Node* n = nodeOf(child);
    return n ? indexOfNode(n->parent) : QModelIndex();
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_root ? 1 : 0;
    // By Qt's convention only column 0 has children.
    if (parent.column() != 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    const int indexRow = parent.row();
    ErrScope err("FolderTreeModel.hasChildren(indexRow)", indexRow);
    // Views call this during their own work, and an exception must not pass through Qt, so errors
    // are caught here and handed on with a plain answer returned.
    try {
        if (!parent.isValid())
            return bool(m_root);
        const Node* n = nodeOf(parent);
        // Before the read, the counts stored in the catalog decide, so an expander appears without
        // a query. Afterwards the children really found decide.
        return n->loaded ? !n->children.empty() : n->expander;
    } catch (...) {
        err.handleLater();
        return false;
    }
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const int indexRow = parent.row();
    ErrScope err("FolderTreeModel.canFetchMore(indexRow)", indexRow);
    try {
        const Node* n = nodeOf(parent);
        // True for every unread node, even one without an expander, because only a read settles
        // what it contains.
        return n && !n->loaded;
    } catch (...) {
        err.handleLater();
        return false;
    }
}

void FolderTreeModel::fetchMore(const QModelIndex& parent)
{
    const int indexRow = parent.row();
    ErrScope err("FolderTreeModel.fetchMore(indexRow)", indexRow);
    try {
        if (Node* n = nodeOf(parent))
            ExpandNode(n->idpath);
    } catch (...) {
        err.handleLater();
    }
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    const int indexRow = index.row();
    ErrScope err("FolderTreeModel.data(indexRow,role)", indexRow, role);
    try {
        const Node* n = nodeOf(index);
        if (!n)
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return n->text;
        case Qt::DecorationRole:
            // Only archives get a number above 0, in load. Other nodes go by picture key, first in
            // the icon cache and then in ListImages.
            if (n->iconIndex > 0)
                return FileIconCache::instance().icon(n->iconIndex);
            if (const qint32 i = FileIconCache::instance().find(n->imageKey); i > 0)
                return FileIconCache::instance().icon(i);
            return ListImages::icon(n->imageKey);
        case ListRoles::KeyRole:
            return Common::FolderNodeKey(n->idpath);
        case ListRoles::ImageKeyRole:
            return n->imageKey;
        case TagRole:
            return n->tag();
        default:
            return {};
        }
    } catch (...) {
        err.handleLater();
        return QVariant();
    }
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const
{
    const int indexRow = index.row();
    ErrScope err("FolderTreeModel.flags(indexRow)", indexRow);
    try {
        const Node* n = nodeOf(index);
        if (!n)
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // A node is editable only while requestEdit has named it, so a view cannot open an editor
        // on any other node.
        if (!m_editKey.isEmpty() && m_editKey == Common::FolderNodeKey(n->idpath))
            f |= Qt::ItemIsEditable;
        return f;
    } catch (...) {
        err.handleLater();
        return Qt::ItemFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
}

bool FolderTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int indexRow = index.row();
    ErrScope err("FolderTreeModel.setData(indexRow,value,role)", indexRow, value, role);
    try {
        const Node* n = nodeOf(index);
        if (!n || role != Qt::EditRole)
            return false;
        const QString key = Common::FolderNodeKey(n->idpath);
        if (key != m_editKey)
            return false;
        // Cleared before the signal, so one request accepts one edit, and a new request made by a
        // slot is not wiped out afterwards.
        m_editKey.clear();
        Q_EMIT labelEdited(key, value.toString());
        // False because the model has not taken the text; the receiver of labelEdited stores the
        // name first and then calls setNodeText.
        return false;
    } catch (...) {
        err.handleLater();
        return false;
    }
}

void FolderTreeModel::clear()
{
    beginResetModel();
    // The map goes before the nodes it points to. The model reset also empties the selection
    // model, so callers have to select again.
    m_byPath.clear();
    m_root.reset();
    m_disk = 0;
    m_editKey.clear();
    endResetModel();
}

void FolderTreeModel::setRoot(qint32 IDCD, qint32 IDPATH, const QString& text, const QString& imageKey,
                              const QString& selectedImageKey, bool hasChildren)
{
    beginResetModel();
    m_byPath.clear();
    // Replaces and frees the whole former tree. The new root starts unread, so its children are
    // queried at the first expand.
    m_root = std::make_unique<Node>();
    m_root->idpath = IDPATH;
    m_root->text = text;
    m_root->imageKey = imageKey;
    m_root->selectedImageKey = selectedImageKey;
    m_root->expander = hasChildren;
    m_byPath.insert(IDPATH, m_root.get());
    m_disk = IDCD;
    m_editKey.clear();
    endResetModel();
}

void FolderTreeModel::ExpandNode(qint32 RootID)
{
    ErrScope err("DiskFolders.ExpandNode(RootID,frm,IDCD)", RootID, m_disk);
    Node* n = m_byPath.value(RootID, nullptr);
    // A node is read at most once between resets; an unknown number is ignored.
    if (!n || n->loaded)
        return;
    ERR_LINE;
    load(n);
}

// One query for the folder: its entries that have a folder row of their own (subfolders and
// archives scanned as folders), on the disk the tree shows. Plain files never reach the tree.
void FolderTreeModel::load(Node* n)
{
    // Collected apart from the tree, because beginInsertRows needs the final count and because a
    // failure halfway then leaves the node unread and open to another try.
    std::vector<std::unique_ptr<Node>> children;
    {
        Statement q = CatalogDatabase.prepare(QStringLiteral(
            "SELECT Elements.IDPATHSELF, Elements.ElementName, Elements.IsFolder, Elements.ContainsOfFolders, "
            "Elements.ScannedArchives FROM Paths INNER JOIN Elements ON Paths.IDPATH = Elements.IDPATH "
            "WHERE Elements.IDPATH = ? AND Elements.IDPATHSELF IS NOT NULL AND Paths.IDCD = ? "
            "ORDER BY (Elements.IsFolder <> 0) DESC, Elements.ElementName"));
        q.bind(1, n->idpath);
        q.bind(2, m_disk);
        ++m_loads;
        while (q.step()) {
            auto c = std::make_unique<Node>();
            c->idpath = q.columnInt(0);
            if (m_byPath.contains(c->idpath))
                continue; // a damaged catalog that names one folder twice shows it once
            c->text = Common::shownColumnText(q, 1);
            const bool folder = !q.columnIsNull(2) && q.columnBool(2);
            if (folder) {
                c->imageKey = QStringLiteral(".folder.");
                c->selectedImageKey = QStringLiteral("YOpen");
            } else {
                // An archive's picture comes from its name through GetFileIconType, so its
                // imageKey stays empty.
                c->kind = u'2';
                QString typeName;
                qint32 icon = 0;
                Lists::GetFileIconType(c->text, 0, icon, typeName);
                c->iconIndex = icon;
            }
            // Either count is enough: 0 folders and 2 scanned archives still give an expander.
            // Null counts as none.
            c->expander = (!q.columnIsNull(3) && q.columnInt(3) > 0) || (!q.columnIsNull(4) && q.columnInt(4) > 0);
            c->parent = n;
            children.push_back(std::move(c));
        }
    }
    const QModelIndex parent = indexOfNode(n);
    if (!children.empty()) {
        // The range is inclusive, so three children are rows 0 to 2. An empty range is not
        // allowed, hence the separate branch for a folder without children.
        beginInsertRows(parent, 0, int(children.size()) - 1);
        for (auto& c : children) {
            m_byPath.insert(c->idpath, c.get());
            n->children.push_back(std::move(c));
        }
        // Set before endInsertRows, so a view that reacts to the new rows sees the node as read
        // and does not fetch again.
        n->loaded = true;
        endInsertRows();
    } else {
        n->loaded = true;
    }
    // The loaded flag is part of the tag, which has just changed, for example from "1|0" to "1|1".
    Q_EMIT dataChanged(parent, parent, {TagRole});
}

QModelIndex FolderTreeModel::indexOf(const QString& key) const
{
    return indexOfNode(find(key));
}

QString FolderTreeModel::keyOf(const QModelIndex& index) const
{
    const Node* n = nodeOf(index);
    return n ? Common::FolderNodeKey(n->idpath) : QString();
}

QString FolderTreeModel::rootKey() const
{
    return m_root ? Common::FolderNodeKey(m_root->idpath) : QString();
}

QString FolderTreeModel::textOf(const QString& key) const
{
    const Node* n = find(key);
    return n ? n->text : QString();
}

QString FolderTreeModel::tagOf(const QString& key) const
{
    const Node* n = find(key);
    return n ? n->tag() : QString();
}

QString FolderTreeModel::parentKey(const QString& key) const
{
    const Node* n = find(key);
    // Empty for the root as well as for an unknown key; Backspace in the list relies on this to
    // stop.
    return n && n->parent ? Common::FolderNodeKey(n->parent->idpath) : QString();
}

bool FolderTreeModel::isLoaded(const QString& key) const
{
    const Node* n = find(key);
    return n && n->loaded;
}

QStringList FolderTreeModel::childKeys(const QString& key) const
{
    QStringList out;
    if (const Node* n = find(key))
        for (const auto& c : n->children)
            out << Common::FolderNodeKey(c->idpath);
    return out;
}

void FolderTreeModel::setNodeText(const QString& key, const QString& text)
{
    Node* n = find(key);
    if (!n)
        return;
    // Changes the shown text only: the catalog is not written, and the node keeps its place among
    // its siblings even if the new name would sort elsewhere.
    n->text = text;
    const QModelIndex i = indexOfNode(n);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

QString FolderTreeModel::selectedKey() const
{
    const QModelIndexList rows = m_selection->selectedIndexes();
    return rows.isEmpty() ? QString() : keyOf(rows.first());
}

void FolderTreeModel::select(const QString& key)
{
    const QModelIndex i = indexOf(key);
    // A key without a node, such as one in a folder not yet read, clears the selection instead of
    // keeping the old one.
    if (!i.isValid()) {
        clearSelection();
        return;
    }
    m_selection->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

void FolderTreeModel::clearSelection()
{
    m_selection->clear();
}

void FolderTreeModel::expand(const QString& key)
{
    Node* n = find(key);
    if (!n)
        return;
    // The children are read before the signal, so the view has rows to open. The signal is also
    // sent for a node already read, which reopens one the user had collapsed.
    if (!n->loaded)
        ExpandNode(n->idpath);
    Q_EMIT expandRequested(indexOfNode(n));
}

void FolderTreeModel::scrollTo(const QString& key)
{
    const QModelIndex i = indexOf(key);
    if (i.isValid())
        Q_EMIT scrollRequested(i);
}

void FolderTreeModel::requestEdit(const QString& key)
{
    const QModelIndex i = indexOf(key);
    if (!i.isValid())
        return;
    // Must be set before the signal, because the view asks flags whether the node is editable when
    // it opens the editor.
    m_editKey = key;
    Q_EMIT editRequested(i);
}

} // namespace DiskFolders
