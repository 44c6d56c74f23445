#pragma once
// Storing the Catpath of the classification trees' rows: the names from the first level below
// the root down to a row, joined by "/", computed from the names along the row's Pedigree. A
// level whose row is missing contributes an empty name ("A//C"); a "/" inside a name is kept as
// it is. Runs on the program's open catalog (CatalogState.h), inside the caller's transaction,
// if any (it opens none).

#include <QString>

namespace Catpaths {

// Stores the Catpath of every row of the tree table (Categories, Boxes or Borrows) whose
// Pedigree is Like pattern, with one statement. A row whose Pedigree is damaged keeps its
// Catpath.
void StoreCatpaths(const QString& table, const QString& pattern);
// Stores the Catpath of every row of the three tree tables; the roots get the empty text.
void UpdateCatPathAll();

} // namespace Catpaths
