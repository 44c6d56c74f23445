#pragma once
// The tree pane of the main window (CatTree): a tree view over the main window's
// CatTreeModel, which the pane owns. Its events go to TreePane (clicks, keys, focus, the
// context menu, renaming) and TreeDrag (dragging nodes from it, dropping nodes, group rows and
// disks on it). The main window gives it the Categories menu to show as its context menu.

#include "lists/CatTreeModel.h"

#include <QMenu>
#include <QPointer>
#include <QTreeView>

class CatTreePane : public QTreeView {
    Q_OBJECT
public:
    explicit CatTreePane(QWidget* parent = nullptr);

    CatTreeModel& treeModel() { return m_model; }
    // The menu shown on a right click (the main window's Categories menu).
    void setCategoryMenu(QMenu* menu) { m_menu = menu; }
    // The node under the drop highlight; empty while there is none.
    QString dropHighlight() const { return m_dropKey; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QString keyAt(const QPoint& pos) const;
    void setDropHighlight(const QString& key);
    void onCollapsed(const QModelIndex& index);

    CatTreeModel m_model{CatTreeModel::Kind::Main};
    QPointer<QMenu> m_menu;
    QString m_dropKey;
    // The node selected when the left button last went down: a press that becomes a drag
    // leaves the selection there.
    QString m_selectedAtPress;
};
