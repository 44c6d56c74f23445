#include "scan/ScanSourceTree.h"

#include "base/InterfaceTexts.h"
#include "core/DriveInfo.h"
#include "lists/ListImages.h"
#include "platform/DirectoryListing.h"
#include "platform/FileNames.h"
#include "platform/VolumeLayer.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

struct ScanSourceTree::Node {
    QString name;
    QString path;
    Node* parent = nullptr;
    int row = 0;
    bool optical = false;
    bool read = false; // the subfolders have been read
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

// The subfolders of path, hidden ones left out, in the order a file manager shows them.
QStringList subfolders(const QString& path)
{
    DirectoryListing listing = DirectoryListing::open(FileNames::encode(path));
    QStringList names;
    while (const char* raw = listing.next()) {
        if (raw[0] == '.' || !listing.nextMayBeFolder())
            continue;
        if (listing.nextWasFolder() || listing.leadsToFolder(raw))
            names << FileNames::decode(raw);
    }
    QCollator order;
    order.setNumericMode(true);
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
    return names;
}

} // namespace

ScanSourceTree::ScanSourceTree(QObject* parent)
    : QAbstractItemModel(parent)
{
    readTopLevel();
}

ScanSourceTree::~ScanSourceTree() = default;

void ScanSourceTree::readTopLevel()
{
    auto root = std::make_unique<Node>();
    root->name = root->path = QStringLiteral("/");
    m_top.push_back(std::move(root));
    // Only what the mount table and sysfs tell: the drives' media are not touched here.
    for (const Volume& v : VolumeLayer::current().volumes(VolumeLayer::Detail::Identity)) {
        if (v.mounted || v.kind != DriveKind::CdRom)
            continue;
        auto drive = std::make_unique<Node>();
        drive->name = lngCDDVD + QStringLiteral(" (") + DriveInfo::GetPathWithNoSlash(v.root) + u')';
        drive->path = v.root;
        drive->optical = true;
        drive->read = true;
        drive->row = int(m_top.size());
        m_top.push_back(std::move(drive));
    }
}

void ScanSourceTree::reload()
{
    beginResetModel();
    m_top.clear();
    readTopLevel();
    endResetModel();
}

ScanSourceTree::Node* ScanSourceTree::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex ScanSourceTree::indexOf(const Node* node) const
{
    return node ? createIndex(node->row, 0, const_cast<Node*>(node)) : QModelIndex();
}

QString ScanSourceTree::path(const QModelIndex& index) const
{
    const Node* node = nodeOf(index);
    return node ? node->path : QString();
}

QModelIndex ScanSourceTree::find(const QString& path)
{
    if (path.isEmpty())
        return {};
    for (const auto& top : m_top)
        if (top->optical && (top->path == path || top->path == path + u'/'))
            return indexOf(top.get());
    if (!path.startsWith(u'/'))
        return {};
    Node* node = m_top.front().get();
    for (const QString& name : QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts)) {
        const QModelIndex at = indexOf(node);
        if (canFetchMore(at))
            fetchMore(at);
        const auto child = std::find_if(node->children.begin(), node->children.end(),
                                        [&](const std::unique_ptr<Node>& c) { return c->name == name; });
        if (child == node->children.end())
            return {};
        node = child->get();
    }
    return indexOf(node);
}

QModelIndex ScanSourceTree::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const Node* p = nodeOf(parent);
    const auto& list = p ? p->children : m_top;
    return row < int(list.size()) ? indexOf(list[size_t(row)].get()) : QModelIndex();
}

QModelIndex ScanSourceTree::parent(const QModelIndex& child) const
{
    const Node* node = nodeOf(child);
    return node ? indexOf(node->parent) : QModelIndex();
}

int ScanSourceTree::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const Node* p = nodeOf(parent);
    return int(p ? p->children.size() : m_top.size());
}

int ScanSourceTree::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ScanSourceTree::data(const QModelIndex& index, int role) const
{
    const Node* node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return node->name;
    case Qt::ToolTipRole:
        return node->path;
    case Qt::DecorationRole:
        return ListImages::icon(node->optical  ? DriveTypeCode::CDROM
                                : node->parent ? QStringLiteral("FOLDER")
                                               : DriveTypeCode::FIXED);
    default:
        return {};
    }
}

bool ScanSourceTree::hasChildren(const QModelIndex& parent) const
{
    const Node* p = nodeOf(parent);
    if (!p)
        return !m_top.empty();
    // A folder not read yet may hold folders; reading it decides.
    return !p->read || !p->children.empty();
}

bool ScanSourceTree::canFetchMore(const QModelIndex& parent) const
{
    const Node* p = nodeOf(parent);
    return p && !p->read;
}

void ScanSourceTree::fetchMore(const QModelIndex& parent)
{
    Node* p = nodeOf(parent);
    if (!p || p->read)
        return;
    p->read = true;
    const QStringList names = subfolders(p->path);
    if (names.isEmpty()) {
        // The view asks hasChildren again and drops the item's expander.
        Q_EMIT dataChanged(parent, parent);
        return;
    }
    beginInsertRows(parent, 0, int(names.size()) - 1);
    const QString prefix = p->path.endsWith(u'/') ? p->path : p->path + u'/';
    for (const QString& name : names) {
        auto child = std::make_unique<Node>();
        child->name = name;
        child->path = prefix + name;
        child->parent = p;
        child->row = int(p->children.size());
        p->children.push_back(std::move(child));
    }
    endInsertRows();
}
