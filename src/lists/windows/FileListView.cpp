#include "lists/windows/FileListView.h"

#include "lists/FileListModel.h"
#include "lists/Lists.h"
#include "lists/windows/ListHeader.h"
#include "state/CommandNumbers.h"
#include "state/MainFormFrame.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QTreeView>

namespace Lists {

FileListView::FileListView(FileListModel* model, Kind kind, QObject* owner, QWidget* parent)
    : QStackedWidget(parent)
    , m_model(model)
    , m_kind(kind)
    , m_details(new QTreeView(this))
    , m_icons(new QListView(this))
{
    setObjectName(QStringLiteral("ListView1"));
    m_details->setObjectName(QStringLiteral("details"));
    m_icons->setObjectName(QStringLiteral("icons"));
    for (QAbstractItemView* v :
         {static_cast<QAbstractItemView*>(m_details), static_cast<QAbstractItemView*>(m_icons)}) {
        v->setModel(model);
        v->setSelectionModel(model->selectionModel());
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Names are edited only through the rename command (the model's edit marker).
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    m_details->setUniformRowHeights(true);
    m_details->setAllColumnsShowFocus(true);
    m_details->setIconSize(QSize(16, 16));
    m_icons->setUniformItemSizes(true);
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->setMovement(QListView::Static);
    addWidget(m_icons);
    addWidget(m_details);

    m_columns = new ListHeader(
        m_details, m_details->header(), FileListColumns(), owner,
        [model] {
            return ListSort::State{model->sortKey(), model->sortOrder()};
        },
        kind == Kind::Main ? ListHeader::Menu::Columns : ListHeader::Menu::None);
    connect(m_columns, &ListHeader::sortRequested, this, [this](int column) {
        if (m_window)
            SwitchSort(column, *m_window);
    });
    connect(model, &FileListModel::scrollRequested, this,
            [this](const QModelIndex& index) { currentView()->scrollTo(index); });
    connect(model, &FileListModel::editRequested, this, [this](const QModelIndex& index) {
        QAbstractItemView* v = currentView();
        v->setCurrentIndex(index);
        v->edit(index);
    });
    if (kind == Kind::Main) {
        connect(model->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FileListView::followProperties);
        connect(qApp, &QApplication::focusChanged, this, &FileListView::followProperties);
    }
    setViewMode(Details);
}

// The focus moves while the views go; the list no longer follows it then.
FileListView::~FileListView()
{
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(m_model->selectionModel(), nullptr, this, nullptr);
}

QAbstractItemView* FileListView::currentView() const
{
    return m_view == Details ? static_cast<QAbstractItemView*>(m_details) : static_cast<QAbstractItemView*>(m_icons);
}

void FileListView::setSmallIconSide(int side)
{
    m_smallSide = side;
    m_details->setIconSize(QSize(side, side));
    if (m_view != LargeIcons)
        m_icons->setIconSize(QSize(side, side));
}

void FileListView::setViewMode(int view)
{
    const bool hadFocus = currentView()->hasFocus();
    m_view = view;
    switch (view) {
    case LargeIcons:
        m_icons->setViewMode(QListView::IconMode);
        m_icons->setFlow(QListView::LeftToRight);
        m_icons->setWrapping(true);
        m_icons->setIconSize(QSize(32, 32));
        m_icons->setWordWrap(true);
        break;
    case SmallIcons:
        m_icons->setViewMode(QListView::ListMode);
        m_icons->setFlow(QListView::LeftToRight);
        m_icons->setWrapping(true);
        m_icons->setIconSize(QSize(m_smallSide, m_smallSide));
        break;
    case List:
        m_icons->setViewMode(QListView::ListMode);
        m_icons->setFlow(QListView::TopToBottom);
        m_icons->setWrapping(true);
        m_icons->setIconSize(QSize(m_smallSide, m_smallSide));
        break;
    default:
        m_view = Details;
        break;
    }
    setCurrentWidget(currentView());
    if (hadFocus)
        currentView()->setFocus();
}

// While the list has the focus, the toolbar's Properties command can act on its selection.
void FileListView::followProperties()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != m_details && focus != m_icons))
        return;
    if (MainFormFrame* const frame = MainFormFrame::current())
        frame->setCommandEnabled(cmd(CommandId::TbProperties), m_model->selectionModel()->hasSelection());
}

} // namespace Lists
