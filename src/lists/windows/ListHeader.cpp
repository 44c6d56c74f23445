#include "lists/windows/ListHeader.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "core/windows/MenuAccessKeys.h"
#include "lists/Lists.h"
#include "state/CommandNumbers.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

#include <cmath>

namespace Lists {

namespace {

QList<QPointer<ListHeader>>& registry()
{
    static QList<QPointer<ListHeader>> headers;
    return headers;
}

// The cells of the sort column are painted on a shade of the view's background.
class SortColumnTint : public QStyledItemDelegate {
public:
    SortColumnTint(QObject* parent, std::function<ListSort::State()> sortState)
        : QStyledItemDelegate(parent)
        , m_sortState(std::move(sortState))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_sortState && index.column() == m_sortState().column) {
            const QColor base = option->palette.color(QPalette::Base);
            if (base != m_base) {
                m_base = base;
                m_tint = TintColor(base);
            }
            option->backgroundBrush = m_tint;
        }
    }

private:
    std::function<ListSort::State()> m_sortState;
    mutable QColor m_base;
    mutable QColor m_tint;
};

// The command ids of the column menu's entries by display position, and of its Customize
// columns entry.
QList<qint32> menuCommands(ListKind kind, qint32& customize)
{
    qint32 first = 0;
    int count = 0;
    switch (kind) {
    case ListKind::FileList:
        first = cmd(CommandId::FileHeaderFirst);
        count = FileListColumnCount;
        customize = cmd(CommandId::FileHeaderCustomize);
        break;
    case ListKind::DiskList:
        first = cmd(CommandId::DiskHeaderFirst);
        count = DiskListColumnCount;
        customize = cmd(CommandId::DiskHeaderCustomize);
        break;
    case ListKind::SearchList:
        first = cmd(CommandId::SearchHeaderFirst);
        count = SearchListColumnCount;
        customize = cmd(CommandId::SearchHeaderCustomize);
        break;
    case ListKind::SimilarDisks:
        customize = 0;
        return {};
    }
    QList<qint32> ids;
    for (qint32 id = first; ids.size() < count; ++id)
        if (id != customize)
            ids << id;
    return ids;
}

// The lists a window keeps, in the order in which they are laid out and saved.
QList<ListHeader*> keptHeaders(const QObject* frm)
{
    if (!frm)
        return {};
    QList<ListKind> kinds;
    if (frm->objectName() == QLatin1String("MainWindow"))
        kinds = {ListKind::FileList, ListKind::DiskList};
    else if (frm->objectName() == QLatin1String("SearchWindow"))
        kinds = {ListKind::SearchList};
    QList<ListHeader*> out;
    const QList<ListHeader*> headers = ListHeader::headersOf(frm);
    for (ListKind kind : kinds)
        for (ListHeader* h : headers)
            if (h->columnSet().kind == kind)
                out << h;
    return out;
}

// Columns that no one has laid out yet (the defaults in force) grow to what they show whenever
// the list is filled, each as wide as its widest cell and its caption but not beyond eight
// inches, so that one long comment does not push the others out of sight. The first width the
// user gives a column ends it. A grown width is not the user's: the list keeps the default for
// the next start, which grows to what it shows then.
class ColumnGrower : public QObject {
public:
    ColumnGrower(ListHeader* list, QAbstractItemView* view)
        : QObject(list->header())
        , m_list(list)
        , m_header(list->header())
        , m_view(view)
    {
        setObjectName(QStringLiteral("ColumnGrower"));
        QAbstractItemModel* model = view->model();
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnGrower::later);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnGrower::later);
        connect(m_header, &QHeaderView::sectionResized, this, [this] {
            if (!m_growing)
                deleteLater();
        });
        later();
    }

private:
    // Once the filled list is laid out, from the event loop.
    void later()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(this, &ColumnGrower::grow, Qt::QueuedConnection);
    }
    void grow()
    {
        m_pending = false;
        if (!m_view)
            return;
        const int widest = 8 * (m_header->logicalDpiX() > 0 ? m_header->logicalDpiX() : 96);
        m_growing = true;
        for (int c = 0; c < m_header->count(); ++c) {
            if (m_header->isSectionHidden(c))
                continue;
            const int need = qMin(widest, qMax(m_view->sizeHintForColumn(c), m_header->sectionSizeHint(c)));
            if (need > m_header->sectionSize(c))
                m_list->growColumn(c, need);
        }
        m_growing = false;
    }

    ListHeader* m_list;
    QHeaderView* m_header;
    QPointer<QAbstractItemView> m_view;
    bool m_pending = false;
    bool m_growing = false;
};

// Whether a layout is the column set's own: every column at its default width.
bool defaultWidths(const ColumnLayout& layout)
{
    for (int c = 0; c < layout.count(); ++c) {
        if (layout.shownWidth(c) != layout.columnSet()[c].defaultWidth)
            return false;
    }
    return true;
}

} // namespace

ListHeader::ListHeader(QAbstractItemView* view, QHeaderView* header, const ColumnSet& set, QObject* owner,
                       std::function<ListSort::State()> sortState, Menu menu)
    : QObject(header)
    , m_view(view)
    , m_header(header)
    , m_set(&set)
    , m_owner(owner)
    , m_sortState(std::move(sortState))
    , m_menu(menu)
    , m_layout(set)
{
    registry() << this;
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header, &QHeaderView::sectionResized, this, &ListHeader::onSectionResized);
    connect(header, &QHeaderView::sectionMoved, this, &ListHeader::onSectionMoved);
    connect(header, &QHeaderView::sectionClicked, this, &ListHeader::sortRequested);
    if (m_menu == Menu::Columns) {
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(header, &QWidget::customContextMenuRequested, this, &ListHeader::onContextMenu);
    }
    if (view)
        view->setItemDelegate(new SortColumnTint(view, m_sortState));
    apply(m_layout);
}

ListHeader::~ListHeader()
{
    registry().removeAll(this);
}

QList<ListHeader*> ListHeader::headersOf(const QObject* owner)
{
    QList<ListHeader*> out;
    for (const QPointer<ListHeader>& h : registry())
        if (h && h->m_owner == owner)
            out << h.data();
    return out;
}

double ListHeader::dpi() const
{
    return m_header->logicalDpiX() > 0 ? m_header->logicalDpiX() : 96;
}

ColumnLayout ListHeader::layout() const
{
    ColumnLayout out = m_layout;
    if (m_sortState) {
        const ListSort::State s = m_sortState();
        out.sortKey = qint16(s.column);
        out.sortOrder = qint16(s.order);
    }
    return out;
}

ColumnLayout ListHeader::storedLayout() const
{
    ColumnLayout out = layout();
    for (auto grown = m_grownFrom.constBegin(); grown != m_grownFrom.constEnd(); ++grown)
        out.setWidth(grown.key(), grown.value());
    return out;
}

void ListHeader::growColumn(int column, int pixels)
{
    if (column < 0 || column >= m_layout.count() || m_layout.isHidden(column))
        return;
    if (!m_grownFrom.contains(column))
        m_grownFrom.insert(column, m_layout.width(column));
    m_applying = true;
    m_header->resizeSection(column, pixels);
    m_applying = false;
    m_layout.setWidth(column, twipsFromPixels(pixels, dpi()));
}

void ListHeader::apply(const ColumnLayout& layout)
{
    m_applying = true;
    m_grownFrom.clear();
    m_layout = layout;
    const int n = m_layout.count();
    for (int p = 1; p <= n; ++p) {
        const int c = m_layout.columnAtPosition(p);
        if (c >= 0 && c < m_header->count())
            m_header->moveSection(m_header->visualIndex(c), p - 1);
    }
    for (int c = 0; c < n && c < m_header->count(); ++c) {
        if (m_layout.isHidden(c)) {
            m_header->hideSection(c);
            continue;
        }
        m_header->showSection(c);
        const double twips = m_layout.width(c) == 0 && m_set->columns[size_t(c)].defaultWidth == 0
                                 ? twipsFromPixels(m_header->defaultSectionSize(), dpi())
                                 : m_layout.width(c);
        m_header->resizeSection(c, int(std::lround(pixelsFromTwips(twips, dpi()))));
    }
    m_applying = false;
}

void ListHeader::hideColumn(int column)
{
    if (column < 0 || column >= m_layout.count() || m_layout.isHidden(column))
        return;
    m_layout.hide(column);
    m_applying = true;
    m_header->hideSection(column);
    m_applying = false;
}

void ListHeader::showColumn(int column)
{
    if (column < 0 || column >= m_layout.count() || !m_layout.isHidden(column))
        return;
    m_layout.show(column);
    m_applying = true;
    m_header->showSection(column);
    m_header->resizeSection(column, int(std::lround(pixelsFromTwips(m_layout.width(column), dpi()))));
    m_applying = false;
}

void ListHeader::onSectionResized(int logical, int oldSize, int newSize)
{
    Q_UNUSED(oldSize);
    if (m_applying || logical < 0 || logical >= m_layout.count() || m_header->isSectionHidden(logical))
        return;
    m_layout.setWidth(logical, twipsFromPixels(newSize, dpi()));
    m_grownFrom.remove(logical);
}

void ListHeader::onSectionMoved()
{
    if (m_applying)
        return;
    std::vector<int> order;
    for (int v = 0; v < m_header->count(); ++v)
        order.push_back(m_header->logicalIndex(v));
    if (int(order.size()) == m_layout.count())
        m_layout.setDisplayOrder(order);
}

QMenu* ListHeader::columnMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("ColumnMenu"));
    qint32 customize = 0;
    const QList<qint32> ids = menuCommands(m_set->kind, customize);
    const std::vector<int> order = m_layout.displayOrder();
    for (size_t p = 0; p < order.size(); ++p) {
        const int column = order[p];
        QAction* action = menu->addAction(m_set->caption(column));
        action->setCheckable(true);
        action->setChecked(!m_layout.isHidden(column));
        action->setData(column);
        // A column's command is numbered by the column, not by its place on the screen.
        const qint32 commandId = column < ids.size() ? ids[qsizetype(column)] : 0;
        action->setProperty("commandId", commandId);
        auto* self = const_cast<ListHeader*>(this);
        if (m_runCommand && commandId != 0) {
            connect(action, &QAction::triggered, self, [self, commandId] { self->m_runCommand(commandId); });
            continue;
        }
        connect(action, &QAction::toggled, self, [self, column](bool shown) {
            if (shown)
                self->showColumn(column);
            else
                self->hideColumn(column);
        });
    }
    menu->addSeparator();
    QAction* custom = menu->addAction(lngCustomizeColumns);
    custom->setProperty("commandId", customize);
    connect(custom, &QAction::triggered, this, &ListHeader::customizeRequested);
    MenuAccessKeys::give(*menu);
    return menu;
}

void ListHeader::onContextMenu(const QPoint& pos)
{
    QMenu* menu = columnMenu(m_header);
    menu->exec(m_header->mapToGlobal(pos));
    menu->deleteLater();
}

void GetColumnSize(const QObject* frm)
{
    ErrScope err("Lists.GetColumnSize(frm)", frm);
    for (ListHeader* h : keptHeaders(frm)) {
        ERR_LINE;
        const ColumnLayout layout = readColumnLayout(h->columnSet());
        h->apply(layout);
        auto* view = qobject_cast<QAbstractItemView*>(h->header()->parentWidget());
        delete h->header()->findChild<ColumnGrower*>(QStringLiteral("ColumnGrower"), Qt::FindDirectChildrenOnly);
        if (view && view->model() && defaultWidths(layout))
            new ColumnGrower(h, view);
    }
}

void SaveColumnSize(const QObject* frm)
{
    ErrScope err("Lists.SaveColumnSize(frm)", frm);
    SettingsStore::Batch batch;
    for (ListHeader* h : keptHeaders(frm)) {
        ERR_LINE;
        saveColumnLayout(h->storedLayout());
    }
    ERR_LINE;
    batch.commit();
}

} // namespace Lists
