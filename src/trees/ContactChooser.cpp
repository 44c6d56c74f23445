#include "trees/ContactChooser.h"

#include "catalog/CatalogMaintenance.h"
#include "catalog/CatalogState.h"
#include "core/ErrorHandling.h"
#include "trees/ClassificationTree.h"
#include "trees/mTV.h"

ContactChooser::ContactChooser() = default;

bool ContactChooser::newEnabled() const
{
    return !ReadOnlyMode;
}

void ContactChooser::load()
{
    ErrScope err("Form14.loadWindow");
    ERR_LINE;
    mTV::CategoryFill(m_tree, CatalogMaintenance::ContactTree);
    CheckOk();
}

void ContactChooser::CheckOk()
{
    const QString key = m_tree.selectedKey();
    m_okEnabled = !key.isEmpty() && key != ClassificationTree::RootKey;
}

void ContactChooser::bnAdd_Click()
{
    ErrScope err("Form14.bnAdd_Click");
    ERR_LINE;
    mTV::CatTreeAdd(m_tree, CatalogMaintenance::ContactTree);
    AddBor = true;
}

void ContactChooser::CatTree_AfterLabelEdit(QString& NewString)
{
    ErrScope err("Form14.CatTree_AfterLabelEdit(Cancel,NewString)", NewString);
    ERR_LINE;
    mTV::CategoryUpdate(m_tree, CatalogMaintenance::ContactTree, NewString);
    mTV::CatTreeResort = true;
}

void ContactChooser::treeEvent()
{
    ErrScope err("Form14.CatTree_GotFocus");
    ERR_LINE;
    mTV::AfterNoLabelEdit2(m_tree);
    CheckOk();
}

void ContactChooser::confirm()
{
    ErrScope err("Form14.confirm");
    const QString key = m_tree.selectedKey();
    if (key.isEmpty() || key == ClassificationTree::RootKey)
        return;
    NewDiskBor = key;
    ERR_LINE;
    BorrowerName = m_tree.nameOf(key);
}
