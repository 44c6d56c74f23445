/*
 * Drives the contact tree through the shared Trees routines and keeps the OK state and the result
 * beside it. load comes first; after that, tree events keep OK in step with the selection, and
 * confirm copies out the chosen contact.
 */
#include "trees/ContactChooser.h"

#include "base/ErrorHandling.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ClassificationTree.h"
#include "state/CatalogState.h"
#include "trees/Trees.h"

ContactChooser::ContactChooser() = default;

bool ContactChooser::newEnabled() const
{
    return !ReadOnlyMode;
}

void ContactChooser::load()
{
    ErrScope err("ContactChooser.load");
    ERR_LINE;
    Trees::CategoryFill(m_tree, CatalogMaintenance::ContactTree);
    CheckOk();
}

void ContactChooser::CheckOk()
{
    const QString key = m_tree.selectedKey();
    m_okEnabled = !key.isEmpty() && key != ClassificationTree::RootKey;
}

void ContactChooser::addContact()
{
    ErrScope err("ContactChooser.addContact");
    ERR_LINE;
    Trees::CatTreeAdd(m_tree, CatalogMaintenance::ContactTree);
    AddBor = true;
}

void ContactChooser::storeEditedNodeName(QString& NewString)
{
    ErrScope err("ContactChooser.storeEditedNodeName(Cancel,NewString)", NewString);
    ERR_LINE;
    Trees::CategoryUpdate(m_tree, CatalogMaintenance::ContactTree, NewString);
    // Only requests the sort; treeEvent lets it run later.
    Trees::CatTreeResort = true;
}

void ContactChooser::treeEvent()
{
    ErrScope err("ContactChooser.treeEvent");
    ERR_LINE;
    Trees::AfterNoLabelEdit2(m_tree);
    CheckOk();
}

void ContactChooser::confirm()
{
    ErrScope err("ContactChooser.confirm");
    const QString key = m_tree.selectedKey();
    // Tests the selection itself, because m_okEnabled is only as recent as the last CheckOk, which
    // addContact does not call. On the root the results stay unchanged.
    if (key.isEmpty() || key == ClassificationTree::RootKey)
        return;
    NewDiskBor = key;
    ERR_LINE;
    BorrowerName = m_tree.nameOf(key);
}
