#include "scan/DiskPicker.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ClassificationTree.h"
#include "core/Common.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "lists/SubtreeMarks.h"
#include "state/CatalogState.h"
#include "state/ViewState.h"
#include "trees/Trees.h"

namespace {

const QString DefaultKey = QStringLiteral("ID1");

// "ID" followed by a whole number: the form of every node's key.
bool isNodeKey(const QString& key)
{
    if (key.size() < 3 || key.size() > 12 || !key.startsWith(QLatin1String("ID")))
        return false;
    for (qsizetype i = 2; i < key.size(); ++i)
        if (key.at(i) < u'0' || key.at(i) > u'9')
            return false;
    return true;
}

} // namespace

DiskPicker::DiskPicker(QString section, QString form)
    : m_section(std::move(section))
    , m_form(std::move(form))
{
}

qint16 DiskPicker::mode() const
{
    return m_showsCategories ? CatalogMaintenance::CategoryTree : CatalogMaintenance::LocationTree;
}

void DiskPicker::load()
{
    ErrScope err("DiskPicker.load");
    m_showsCategories = true;
    ERR_LINE;
    Trees::CategoryFill(m_tree, CatalogMaintenance::CategoryTree);
    ChosenCatKey = SettingsStore::read(m_section, QStringLiteral("PreviousCategory"), DefaultKey);
    ChosenBoxKey = SettingsStore::read(m_section, QStringLiteral("PreviousBox"), DefaultKey);
    // A key that is no key at all counts as a deleted node.
    ERR_LINE;
    if (!isNodeKey(ChosenBoxKey) || !Common::IsBoxExists(ChosenBoxKey))
        ChosenBoxKey = DefaultKey;
    if (!m_tree.contains(ChosenCatKey))
        ChosenCatKey = DefaultKey;
    if (m_tree.contains(ChosenCatKey))
        m_tree.select(ChosenCatKey);
    CatAdded = false;
    BoxAdded = false;
}

void DiskPicker::showCategories(bool categories)
{
    const QString selected = m_tree.selectedKey();
    if (!selected.isEmpty())
        (m_showsCategories ? ChosenCatKey : ChosenBoxKey) = selected;
    m_showsCategories = categories;
    Trees::CategoryFill(m_tree, mode());
    QString& chosen = categories ? ChosenCatKey : ChosenBoxKey;
    if (!m_tree.contains(chosen))
        chosen = DefaultKey;
    if (m_tree.contains(chosen))
        m_tree.select(chosen);
}

void DiskPicker::nodeClicked(const QString& key)
{
    (m_showsCategories ? ChosenCatKey : ChosenBoxKey) = key;
}

void DiskPicker::addNode()
{
    Trees::CatTreeAdd(m_tree, mode());
    const QString added = m_tree.selectedKey();
    if (m_showsCategories) {
        CatAdded = true;
        ChosenCatKey = added;
    } else {
        BoxAdded = true;
        ChosenBoxKey = added;
    }
}

bool DiskPicker::stored(qint16 treeMode, const QString& key)
{
    return !CatalogDatabase
                .lookup(QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(ClassificationTree::table(treeMode)),
                        {Common::GetID1(key)})
                .isNull();
}

void DiskPicker::labelEdited(QString text)
{
    // A name still being typed when the scan was undone (cancelled, or failed while writing)
    // names a node whose row went with the scan: there is nothing left to name.
    if (const QString marked = m_tree.editMarker(); !marked.isEmpty() && !stored(mode(), marked)) {
        m_tree.setEditMarker(QString());
        return;
    }
    Trees::CategoryUpdate(m_tree, mode(), text);
    Trees::CatTreeResort = true;
}

void DiskPicker::afterNoLabelEdit()
{
    Trees::AfterNoLabelEdit2(m_tree);
}

void DiskPicker::scanUndone()
{
    ErrScope err("DiskPicker.scanUndone");
    // The refill also ends a name edit that is still open, without storing it.
    const QString selected = m_tree.selectedKey();
    ERR_LINE;
    Trees::CategoryFill(m_tree, mode());
    QString& shown = m_showsCategories ? ChosenCatKey : ChosenBoxKey;
    if (!m_tree.contains(shown))
        shown = DefaultKey;
    QString& other = m_showsCategories ? ChosenBoxKey : ChosenCatKey;
    const qint16 otherMode = m_showsCategories ? CatalogMaintenance::LocationTree : CatalogMaintenance::CategoryTree;
    ERR_LINE;
    if (isNodeKey(other) && !stored(otherMode, other))
        other = DefaultKey;
    if (m_tree.contains(selected))
        m_tree.select(selected);
    else if (m_tree.contains(shown))
        m_tree.select(shown);
}

QString DiskPicker::addCaption() const
{
    return m_showsCategories ? lngAddCategory : lngAddLocation;
}

QString DiskPicker::refusal() const
{
    if (ChosenCatKey == ClassificationTree::RootKey)
        return lngSelectCategory;
    if (ChosenBoxKey == ClassificationTree::RootKey)
        return lngSelectLocation;
    return QString();
}

qint32 DiskPicker::categoryId() const
{
    return Common::GetID1(ChosenCatKey);
}

qint32 DiskPicker::boxId() const
{
    return Common::GetID1(ChosenBoxKey);
}

void DiskPicker::updateMainCatTree() const
{
    ErrScope err("DiskPicker.updateMainCatTree(AddCat,AddBox)", CatAdded, BoxAdded);
    CatTreeModel* const tree = ListPanes::currentTree();
    if (!tree)
        return;
    qint16 shown = -1;
    if (ViewState::CurrentTreeMode == QLatin1String("Categories") && CatAdded)
        shown = CatalogMaintenance::CategoryTree;
    else if (ViewState::CurrentTreeMode == QLatin1String("Boxes") && BoxAdded)
        shown = CatalogMaintenance::LocationTree;
    if (shown < 0)
        return;
    const QString remembered = tree->selectedKey();
    ERR_LINE;
    Trees::CategoryFill(*tree, shown);
    if (!remembered.isEmpty() && tree->contains(remembered)) {
        tree->select(remembered);
        ViewState::CurrentNodeKey = remembered;
        if (Lists::SubtreeMode) {
            ERR_LINE;
            SubtreeMarks::CatTreeChangeNonSelectedIcon(*tree, remembered, true);
        }
    }
}

void DiskPicker::save() const
{
    SettingsStore::Batch batch;
    SettingsStore::write(m_section, QStringLiteral("PreviousCategory"), ChosenCatKey);
    SettingsStore::write(m_section, QStringLiteral("PreviousBox"), ChosenBoxKey);
    batch.commit();
}
