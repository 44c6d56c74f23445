#pragma once
// The names that go with each of the three trees of the catalog (categories, locations,
// contacts), and the texts that tie a node to its subtree. A tree mode is a TreeMode number:
// 0 categories, 1 locations, any other value contacts (CatalogMaintenance::CategoryTree, LocationTree,
// ContactTree).
//
// Every row of a tree table carries its Pedigree: "ID0E" for the root, then one segment
// "ID<id>E" per level down to the row itself. A node's segment stands in the Pedigree of the
// node and of every node below it and nowhere else ("ID5E" is no part of "ID15E" or "ID51E"),
// so the Like pattern "*ID5E*" selects exactly the subtree of node 5.

#include <QString>
#include <QtGlobal>

namespace ClassificationTree {

constexpr qint32 RootID = 0;
// IDPARENT of the root row.
constexpr qint32 NoParent = -1;
// The default node of new disks in the category and location trees.
constexpr qint32 DefaultID = 1;

inline const QString RootKey = QStringLiteral("ID0");
inline const QString RootPedigree = QStringLiteral("ID0E");

// Categories, Boxes or Borrows.
QString table(qint16 mode);
// The column of CDs that files a disk in the tree: IDC, IDX or IDB.
QString linkColumn(qint16 mode);

// The segment of the node with that key: the key followed by "E" ("ID5" gives "ID5E").
QString segment(const QString& key);
// The Like pattern that selects the node of that segment and its whole subtree.
QString subtreePattern(const QString& segment);

// The name a new node gets before the user names it: lngNewCategory, lngNewLocation or
// lngNewContact.
QString defaultName(qint16 mode);

// The image keys of a node: the root shows CATS, BOXS or BORS, every other node CAT, BOX or
// BOR; selected, the root of categories and locations shows CATSSEL or BOXSSEL and every
// other node CATSEL or BOXSEL. Contacts keep their image when selected.
QString image(qint16 mode, bool isRoot);
QString selectedImage(qint16 mode, bool isRoot);

// The kind of a disk as the lists show it, in SQL over CDs: FOLDER for a scanned folder,
// else the stored drive type (Null when none is stored).
QString diskKindSql();
// The Like pattern of a drive-type filter: "*" for "ALL" (and for no filter yet), otherwise
// the drive type itself.
QString driveTypePattern(const QString& dtype);

} // namespace ClassificationTree
