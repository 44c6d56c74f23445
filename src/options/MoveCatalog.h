#pragma once
// Moving the program's catalog file to another folder (the options dialog's catalog page):
// the catalog is closed, its file moved and the catalog opened again from wherever the file
// then is.

#include <QString>

namespace Options {

// The path the catalog gets in folder: the folder without its closing "/", "/" and the
// catalog's file name.
QString MovedCatalogPath(const QString& folder, const QString& catalogPath);

// Moves the file at CatalogPath into folder and reopens the catalog from there; true when it
// was moved (CatalogPath is then the new path and the first entry of the recent list). The
// recent list takes the new path while the file is at both paths, so a kill at any moment
// leaves it naming a path where the catalog is.
// A file of that name in folder (also the catalog itself) is never replaced: the user is told
// and nothing changes. A refused move (access denied, not enough space on the target) is told
// after the catalog was reopened from its old path. When the catalog cannot be reopened the
// program is left without a catalog. Any other error is passed on, after the same reopening.
// A catalog that was not in use (start-up could not open it, or its login was refused) is only
// moved, never opened.
bool MoveDatabaseTo(const QString& folder);

} // namespace Options
