#include "scan/windows/DiskPickerPanel.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/windows/ChoiceBarKeys.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/MenuAccessKeys.h"
#include "lists/ListImages.h"
#include "state/CommandNumbers.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

constexpr int CategoriesId = cmd(CommandId::TbCategories);
constexpr int LocationsId = cmd(CommandId::TbLocations);
constexpr int QuickAddId = cmd(CommandId::CategoryQuickAdd);

// The name editor of the tree. Enter stores the name and closes the editor at once: Qt's own
// delegate does both only at the next turn of the event loop, and a scan that ends in between
// (a Cancel pressed right after Enter) would take the new node's row with it before its name
// arrives.
class NameEditing : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

// The picker's tree. Moving through it with the keys chooses the node reached, as a click on it
// does; the tree's own changes of its current node (a fill selects the root, a switch the
// chosen node) choose nothing.
class PickerTree : public QTreeView {
public:
    using QTreeView::QTreeView;
    std::function<void(const QModelIndex&)> keyMoved;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QPersistentModelIndex before = currentIndex();
        QTreeView::keyPressEvent(event);
        const QModelIndex after = currentIndex();
        if (after.isValid() && after != before && keyMoved)
            keyMoved(after);
    }
};

} // namespace

DiskPickerPanel::DiskPickerPanel(const QString& section, const QString& form, QWidget* parent)
    : QWidget(parent)
    , m_picker(section, form)
{
    setObjectName(QStringLiteral("Picture1"));
    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setMovable(false);
    ToolBar2->setFloatable(false);
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_categories = ToolBar2->addAction(lngCategories);
    m_categories->setData(CategoriesId);
    m_categories->setCheckable(true);
    m_locations = ToolBar2->addAction(lngLocations);
    m_locations->setData(LocationsId);
    m_locations->setCheckable(true);
    connect(ToolBar2, &QToolBar::actionTriggered, this,
            [this](QAction* action) { runPickerCommand(action->data().toInt()); });
    // The keys reach the two trees as a pair of radio buttons.
    ChoiceBarKeys::install(ToolBar2);

    auto* tree = new PickerTree(this);
    CatTree = tree;
    CatTree->setObjectName(QStringLiteral("CatTree"));
    CatTree->setHeaderHidden(true);
    CatTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CatTree->setItemDelegate(new NameEditing(CatTree));
    CatTree->setContextMenuPolicy(Qt::CustomContextMenu);
    CatTree->setModel(&m_picker.tree());
    CatTree->setSelectionModel(m_picker.tree().selectionModel());
    Common::ShowWholeTreeNames(CatTree);
    m_picker.tree().setIconSource([](const QString& image, const QString&) { return ListImages::icon(image); });
    connect(&m_picker.tree(), &CatTreeModel::editRequested, CatTree,
            [this](const QModelIndex& i) { CatTree->edit(i); });
    connect(&m_picker.tree(), &CatTreeModel::expandRequested, CatTree,
            [this](const QModelIndex& i) { CatTree->expand(i); });
    connect(&m_picker.tree(), &CatTreeModel::labelEdited, this,
            [this](const QString&, const QString& text) { storeEditedNodeName(text); });
    connect(CatTree, &QTreeView::clicked, this, &DiskPickerPanel::pickNode);
    tree->keyMoved = [this](const QModelIndex& reached) { pickNode(reached); };
    connect(CatTree, &QWidget::customContextMenuRequested, this, &DiskPickerPanel::treeReleased);
    CatTree->installEventFilter(this);
    CatTree->viewport()->installEventFilter(this);

    bnNewCategory = new QPushButton(this);
    bnNewCategory->setObjectName(QStringLiteral("bnNewCategory"));
    bnNewCategory->setAutoDefault(false);
    connect(bnNewCategory, &QPushButton::clicked, this, &DiskPickerPanel::addCategory);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar2);
    layout->addWidget(CatTree, 1);
    layout->addWidget(bnNewCategory);
}

void DiskPickerPanel::load()
{
    GroupChange(CategoriesId);
    bnNewCategory->setText(lngAddCategory);
    m_picker.load();
    const QModelIndex chosen = m_picker.tree().indexOf(m_picker.ChosenCatKey);
    if (chosen.isValid())
        CatTree->scrollTo(chosen);
}

void DiskPickerPanel::setChoosingEnabled(bool enabled)
{
    CatTree->setEnabled(enabled);
    bnNewCategory->setEnabled(enabled);
}

void DiskPickerPanel::GroupChange(int buttonId)
{
    m_categories->setChecked(buttonId == CategoriesId);
    m_locations->setChecked(buttonId == LocationsId);
}

void DiskPickerPanel::runPickerCommand(int id)
{
    ErrScope err("ScanDialog.runPickerCommand(Control)", id);
    try {
        if (id == QuickAddId) {
            addCategory();
            return;
        }
        if (id != CategoriesId && id != LocationsId) {
            GroupChange(m_picker.showsCategories() ? CategoriesId : LocationsId);
            return;
        }
        GroupChange(id);
        ERR_LINE;
        m_picker.showCategories(id == CategoriesId);
        const QString chosen = id == CategoriesId ? m_picker.ChosenCatKey : m_picker.ChosenBoxKey;
        const QModelIndex index = m_picker.tree().indexOf(chosen);
        if (index.isValid())
            CatTree->scrollTo(index);
        bnNewCategory->setText(m_picker.addCaption());
    } catch (...) {
        err.handle();
    }
}

void DiskPickerPanel::addCategory()
{
    ErrScope err("ScanDialog.addCategory");
    try {
        ERR_LINE;
        CatTree->setFocus();
        m_picker.addNode();
    } catch (...) {
        err.handle();
    }
}

void DiskPickerPanel::pickNode(const QModelIndex& index)
{
    ErrScope err("ScanDialog.pickNode(Node)");
    try {
        ERR_LINE;
        if (index.isValid())
            m_picker.nodeClicked(CatTreeModel::keyOf(index));
    } catch (...) {
        err.handle();
    }
}

void DiskPickerPanel::treeReleased(const QPoint& pos)
{
    ErrScope err("ScanDialog.treeReleased(Button,Shift,x,y)");
    try {
        QMenu menu(this);
        QAction* quickAdd = menu.addAction(lngQuickAdd);
        quickAdd->setData(QuickAddId);
        MenuAccessKeys::give(menu);
        ERR_LINE;
        if (menu.exec(CatTree->viewport()->mapToGlobal(pos)) == quickAdd)
            runPickerCommand(QuickAddId);
    } catch (...) {
        err.handle();
    }
}

bool DiskPickerPanel::editorOpen() const
{
    // The tree's editor is a line edit on its viewport while a name is being typed.
    const QList<QLineEdit*> editors = CatTree->viewport()->findChildren<QLineEdit*>();
    return std::any_of(editors.cbegin(), editors.cend(), [](const QLineEdit* e) { return e->isVisible(); });
}

bool DiskPickerPanel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
        // A sort waiting since the last rename runs now; an edit still open keeps its marker.
        if (!editorOpen())
            enableTreeCommands();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void DiskPickerPanel::storeEditedNodeName(const QString& NewString)
{
    ErrScope err("ScanDialog.storeEditedNodeName(Cancel,NewString)", NewString);
    try {
        ERR_LINE;
        m_picker.labelEdited(NewString);
    } catch (...) {
        err.handle();
    }
}

void DiskPickerPanel::enableTreeCommands()
{
    ErrScope err("ScanDialog.enableTreeCommands");
    try {
        ERR_LINE;
        m_picker.afterNoLabelEdit();
    } catch (...) {
        err.handle();
    }
}
