#pragma once
// The contact chooser (ContactChooserDialog) without its widgets: the contact tree it shows (names alone),
// whether OK is enabled, creating and naming a contact in place, and what it hands back. A
// contact created or renamed in it stays in the catalog whatever the outcome. User-interface
// thread only.

#include "lists/CatTreeModel.h"

#include <QString>

class ContactChooser {
public:
    ContactChooser();

    // The dialog's tree (CatTree), for its view.
    CatTreeModel& tree() { return m_tree; }

    // True once a contact was created with New, whether the dialog ends with OK or Cancel.
    bool AddBor = false;
    // The key ("ID7") and the name of the chosen contact; empty when the dialog was cancelled.
    QString NewDiskBor;
    QString BorrowerName;
    // OK is enabled exactly while a contact, not the root, is selected.
    bool okEnabled() const { return m_okEnabled; }
    // New is offered while the catalog can be written.
    bool newEnabled() const;

    // Fills the tree with the contacts, the root selected; OK disabled.
    void load();
    // CheckOk: OK follows the selection.
    void CheckOk();
    // New: a contact named lngNewContact under the root, stored at once, selected, its name
    // opened for editing.
    void addContact();
    // The in-place editor closed with NewString: the marked contact's name is stored, and the
    // tree is sorted again at its next event.
    void storeEditedNodeName(QString& NewString);
    // A focus change, key release or mouse press in the tree: an edit without a commit ends, a
    // pending sort runs, and OK follows the selection.
    void treeEvent();
    // OK: the selected contact's key and name are handed back.
    void confirm();

private:
    CatTreeModel m_tree{CatTreeModel::Kind::Plain};
    bool m_okEnabled = false;
};
