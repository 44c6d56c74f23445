#include "lists/windows/DiskListView.h"

#include "lists/ColumnLayout.h"
#include "lists/Lists.h"
#include "lists/windows/ListHeader.h"
#include "state/TreeDropState.h"

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>

#include <cmath>

namespace Lists {

namespace {

void setUpListView(QTreeView* view)
{
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setIconSize(QSize(16, 16));
    view->setSortingEnabled(false);
}

} // namespace

DiskListView::DiskListView(DiskListModel* model, QObject* owner, QWidget* parent)
    : QTreeView(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("ListView2"));
    setUpListView(this);
    setModel(model);
    setSelectionModel(model->selectionModel());
    m_columns = new ListHeader(this, header(), DiskListColumns(), owner, [model] {
        return ListSort::State{model->sortKey(), model->sortOrder()};
    });
    connect(m_columns, &ListHeader::sortRequested, this, [](int column) { SwitchSortDisk(column, true); });
    connect(model, &DiskListModel::scrollRequested, this, [this](const QModelIndex& index) { scrollTo(index); });
    // A row can be dragged onto the main window's tree, which files the disk or moves the
    // group row's node there.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void DiskListView::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
    const QString key = m_model->selectedKey();
    if (key.isEmpty())
        return;
    startDiskDrag();
    auto* data = new QMimeData;
    data->setData(TreeDropState::MimeType, key.toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    diskDragEnded();
}

SimilarDiskListView::SimilarDiskListView(QWidget* parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("ListView1"));
    setUpListView(this);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setModel(&m_model);
    setSelectionModel(m_model.selectionModel());
    IniDoubleList();
}

void SimilarDiskListView::IniDoubleList()
{
    QHeaderView* h = header();
    h->setSectionsClickable(false);
    h->setSectionsMovable(false);
    h->setSortIndicatorShown(false);
    h->setStretchLastSection(false);
    const ColumnSet& set = SimilarDiskColumns();
    const double dpi = h->logicalDpiX() > 0 ? h->logicalDpiX() : 96;
    for (int p = 1; p <= set.count(); ++p) {
        const int c =
            int(std::find(DiskListDefaultPos.begin(), DiskListDefaultPos.end(), p) - DiskListDefaultPos.begin());
        h->moveSection(h->visualIndex(c), p - 1);
    }
    for (int c = 0; c < set.count(); ++c) {
        h->showSection(c);
        h->resizeSection(c, set[c].defaultWidth > 0 ? int(std::lround(pixelsFromTwips(set[c].defaultWidth, dpi)))
                                                    : h->defaultSectionSize());
    }
}

void SimilarDiskListView::AddDriveRecordScanForm(const Snapshot& rstWork)
{
    Lists::AddDriveRecordScanForm(m_model, rstWork);
}

int SimilarDiskListView::similarDiskCount() const
{
    return m_model.rowCount();
}

void SimilarDiskListView::clearSimilarDiskSelection()
{
    m_model.clearSelection();
}

} // namespace Lists
