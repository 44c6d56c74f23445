#pragma once
// The node properties dialog (NodePropertiesDialog) without its widgets: the node it shows, the texts of its
// boxes, loading them from the catalog and saving them. A new node (ID -1) is created under
// the main window's selected node (a contact under the root) with its comment and contact
// card; an existing node (ID 0 is the root, whose name cannot change) has its name, comment
// and, for a contact, its card rewritten in one transaction with the Catpath of its subtree.
// The main window's tree and disk list follow only after the commit, so a failed save leaves
// them as they were and can be repeated. User-interface thread only.

#include <QString>
#include <QtGlobal>

class NodeProperties {
public:
    // The texts of the dialog's boxes; also the baseline as loaded.
    struct Texts {
        QString Name;
        QString Comment;
        QString Address;
        QString Home;
        QString Work;
        QString Mobile;
        QString Email;
        bool operator==(const Texts&) const = default;
    };

    // Set by the opener before load().
    qint32 ID = -1;
    qint16 mode = 0;
    bool FromProperties = false;
    bool FromDiskList = false;

    // The boxes, and the baseline OK compares them with (sName ... sEmail). After OK in the
    // FromProperties case, baseline.Name is the name as saved.
    Texts fields;
    Texts baseline;

    // Whether the contact card is shown (contacts only).
    bool showsCard() const;
    // The root's name cannot be changed.
    bool nameLocked() const { return ID == 0; }
    // The window's caption: lngCategory, lngLocation or lngContact.
    QString caption() const;
    // The picture of the node kind: CAT, BOX, BOR, or CATS, BOXS, BORS for the root.
    QString iconKey() const;
    // The name as the opener reads it back (sName).
    QString sName() const { return baseline.Name; }

    // Fills the boxes: the default name of a new node, or the stored row (Null as empty). A
    // row that is gone raises the no-current-record error; what was filled stays.
    void load();
    // OK: creates the new node, or stores the changed texts of an existing one (nothing when
    // no box changed). Raises on failure, with the catalog and the windows as they were.
    void save();
};
