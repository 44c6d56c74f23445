#include "trees/windows/CatTreePane.h"

#include "core/windows/CommonWindows.h"
#include "lists/ListImages.h"
#include "state/TreeDropState.h"
#include "trees/TreeDrag.h"
#include "trees/TreePane.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The icon of a node: its picture, and while it is selected its selected picture. An icon of
// the icon theme takes no picture for another state, so both are drawn into one icon, once
// for each pair of pictures and theme.
QIcon nodeIcon(const QString& image, const QString& selectedImage)
{
    const QIcon plain = ListImages::icon(image);
    const QIcon selected = ListImages::icon(selectedImage);
    if (selectedImage == image || plain.isNull() || selected.isNull())
        return plain;
    static QHash<QString, QIcon> made;
    const QString key = QIcon::themeName() + u'/' + image + u'/' + selectedImage;
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48}) {
        icon.addPixmap(plain.pixmap(side), QIcon::Normal);
        icon.addPixmap(selected.pixmap(side), QIcon::Selected);
    }
    made.insert(key, icon);
    return icon;
}

} // namespace

CatTreePane::CatTreePane(QWidget* parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("CatTree"));
    setModel(&m_model);
    setSelectionModel(m_model.selectionModel());
    header()->hide();
    Common::ShowWholeTreeNames(this);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);
    m_model.setIconSource(nodeIcon);
    connect(&m_model, &CatTreeModel::expandRequested, this, &QTreeView::expand);
    connect(&m_model, &CatTreeModel::editRequested, this, [this](const QModelIndex& index) {
        scrollTo(index);
        edit(index);
    });
    connect(&m_model, &CatTreeModel::labelEdited, this, [](const QString&, const QString& text) {
        QString newString = text;
        TreePane::storeEditedNodeName(newString);
    });
    connect(m_model.selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid())
            scrollTo(current);
    });
    connect(this, &QTreeView::clicked, this,
            [](const QModelIndex& index) { TreePane::listNodeDisks(CatTreeModel::keyOf(index)); });
    connect(this, &QTreeView::collapsed, this, &CatTreePane::onCollapsed);
}

QString CatTreePane::keyAt(const QPoint& pos) const
{
    return CatTreeModel::keyOf(indexAt(pos));
}

void CatTreePane::mousePressEvent(QMouseEvent* event)
{
    TreePane::treePressed(event->button(), keyAt(event->position().toPoint()));
    // The right button selects through the pane's logic, not by itself.
    if (event->button() == Qt::LeftButton) {
        m_selectedAtPress = m_model.selectedKey();
        QTreeView::mousePressEvent(event);
    } else
        event->accept();
}

void CatTreePane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QTreeView::mouseReleaseEvent(event);
    const QPoint global = event->globalPosition().toPoint();
    TreePane::treeReleased(event->button(), keyAt(event->position().toPoint()), [this, global] {
        if (m_menu)
            m_menu->exec(global);
    });
}

void CatTreePane::keyPressEvent(QKeyEvent* event)
{
    TreePane::treeKeyPressed(event->key());
    if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Delete) {
        event->accept();
        return;
    }
    const QString before = m_model.selectedKey();
    QTreeView::keyPressEvent(event);
    const QString after = m_model.selectedKey();
    // Moving through the tree with the keys lists the node reached, as a click does.
    if (!after.isEmpty() && after != before)
        TreePane::listNodeDisks(after);
}

void CatTreePane::keyReleaseEvent(QKeyEvent* event)
{
    QTreeView::keyReleaseEvent(event);
    // The release of the key that opened the editor ends no edit.
    if (state() != QAbstractItemView::EditingState)
        TreePane::treeKeyReleased();
}

void CatTreePane::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    TreePane::enableTreeCommands();
}

void CatTreePane::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    // The editor taking the focus ends no edit.
    if (state() != QAbstractItemView::EditingState)
        TreePane::treeFocusLost();
}

void CatTreePane::onCollapsed(const QModelIndex& index)
{
    const QString key = CatTreeModel::keyOf(index);
    // The selection does not stay hidden inside a collapsed node: it moves to that node.
    for (QModelIndex i = m_model.selectionModel()->currentIndex().parent(); i.isValid(); i = i.parent()) {
        if (i == index) {
            m_model.select(key);
            break;
        }
    }
    TreePane::nodeCollapsed(key);
}

void CatTreePane::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
    // The press selected the node under the pointer; dragging it is no choice of a node to
    // list, so the listed node stays selected and the drop sees it as the tree's selection.
    if (!m_selectedAtPress.isEmpty() && m_model.selectedKey() != m_selectedAtPress)
        m_model.select(m_selectedAtPress);
    TreeDrag::startTreeDrag();
    auto* data = new QMimeData;
    data->setData(TreeDropState::MimeType, TreePane::DragNodeKey.toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    TreeDrag::treeDragEnded();
    setDropHighlight(QString());
}

void CatTreePane::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(TreeDropState::MimeType) && TreeDropState::TreeAcceptsDrops)
        event->accept();
    else
        event->ignore();
}

void CatTreePane::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasFormat(TreeDropState::MimeType) || !TreeDropState::TreeAcceptsDrops) {
        event->ignore();
        return;
    }
    const QString key = keyAt(event->position().toPoint());
    // Over empty space the highlight stays where it was, and nothing can be dropped.
    if (key.isEmpty()) {
        event->ignore();
        return;
    }
    setDropHighlight(key);
    if (TreeDrag::dropAllowed(key)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CatTreePane::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropHighlight(QString());
    event->accept();
}

void CatTreePane::dropEvent(QDropEvent* event)
{
    const QString key = keyAt(event->position().toPoint());
    if (!event->mimeData()->hasFormat(TreeDropState::MimeType) || key.isEmpty()) {
        event->ignore();
        return;
    }
    // The sources do nothing with the effect: the drop itself changes everything.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    TreeDrag::dropOnTree(key);
    setDropHighlight(QString());
}

void CatTreePane::setDropHighlight(const QString& key)
{
    if (key == m_dropKey)
        return;
    m_dropKey = key;
    viewport()->update();
}

void CatTreePane::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!m_dropKey.isEmpty() && CatTreeModel::keyOf(index) == m_dropKey) {
        QStyleOptionViewItem highlighted(option);
        highlighted.state |= QStyle::State_Selected;
        QTreeView::drawRow(painter, highlighted, index);
        return;
    }
    QTreeView::drawRow(painter, option, index);
}
