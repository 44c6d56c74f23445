#pragma once
// What the scan-options dialog offers to scan, as a tree: the folders from "/" down, and beside
// "/" every optical drive that holds no mounted disc ("CD/DVD (/dev/sr0)"), which is scanned
// as its device root ("/dev/sr0/": an audio CD's tracks, or "No disk in the drive."). A folder's
// subfolders are read all at once, sorted, when the view first opens it, and never again on
// their own: rows once shown never move under the pointer. F5 reads the tree afresh (reload).
// User-interface thread only.

#include <QAbstractItemModel>

#include <memory>
#include <vector>

class ScanSourceTree : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit ScanSourceTree(QObject* parent = nullptr);
    ~ScanSourceTree() override;

    // What an item stands for: a folder's path without a closing "/" ("/" for the root), or an
    // optical drive's root ("/dev/sr0/"); "" for no item.
    QString path(const QModelIndex& index) const;
    // The item of path (with or without a closing "/"), reading the folders on the way;
    // invalid when the tree has none (a hidden or missing folder).
    QModelIndex find(const QString& path);
    // Drops everything read and reads the drives and "/" again.
    void reload();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const Node* node) const;
    void readTopLevel();

    std::vector<std::unique_ptr<Node>> m_top;
};
