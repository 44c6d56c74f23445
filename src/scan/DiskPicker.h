#pragma once
// The category and location picker of the add dialogs (the scan dialog and the manual entry
// dialog): one tree that shows either the categories or the locations, a chosen node for
// each, adding and naming nodes in place, and the keys kept in the dialog's settings section.
// The dialog's window shows tree() in its view and forwards the user's actions here.

#include "lists/CatTreeModel.h"

#include <QString>

class DiskPicker {
public:
    // section: ScanOptions for the scan dialog, ManuallyOptions for the manual entry dialog;
    // form: the dialog's name in error reports ("ScanDialog", "ManualEntryDialog").
    DiskPicker(QString section, QString form);

    CatTreeModel& tree() { return m_tree; }
    // The chosen nodes ("ID0", the root, means none) and whether the picker created nodes.
    QString ChosenCatKey;
    QString ChosenBoxKey;
    bool CatAdded = false;
    bool BoxAdded = false;

    // The tree shown: categories (the toolbar's Categories checked) or locations.
    bool showsCategories() const { return m_showsCategories; }

    // The dialog's load: the category tree, the saved keys (a deleted node's key becomes "ID1";
    // the root stays), the chosen category selected.
    void load();
    // The toolbar: shows the categories (true) or the locations; the node selected so far
    // becomes the chosen key of the tree shown before.
    void showCategories(bool categories);
    // A click on a node: it becomes the chosen key of the tree shown.
    void nodeClicked(const QString& key);
    // Add category / Add location and Quick add: a new node under the selected one, stored at
    // once, chosen, and opened for its name.
    void addNode();
    // The end of the new node's name edit: the name is stored; the tree is sorted at the next
    // focus change, key release or mouse press (afterNoLabelEdit).
    // A name for a node whose row is no longer stored is dropped.
    void labelEdited(QString text);
    void afterNoLabelEdit();
    // After a scan's write was rolled back, with the nodes added meanwhile: the tree shows
    // what the catalog holds again, an open name edit ends unstored, and a chosen node that
    // went with the scan gives way to "ID1".
    void scanUndone();
    // The caption of the add button for the tree shown.
    QString addCaption() const;

    // The message that refuses the choice (no category, no location), or "" when it is whole.
    QString refusal() const;
    qint32 categoryId() const;
    qint32 boxId() const;

    // On every closing path: the main window's tree is filled again when it shows a kind of
    // node that the picker created, with its selected node kept.
    void updateMainCatTree() const;
    // The dialog's unload: the two keys.
    void save() const;

private:
    qint16 mode() const;
    // Whether the row of the node key is stored in the table of that tree.
    static bool stored(qint16 treeMode, const QString& key);

    QString m_section;
    QString m_form;
    CatTreeModel m_tree{CatTreeModel::Kind::Plain};
    bool m_showsCategories = true;
};
