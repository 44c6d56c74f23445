#pragma once
// A reproducible tree of folders and files for tests that need a whole disk rather than a
// handful of entries: folders up to eight levels deep, names with blanks, accents, CJK letters,
// several dots, wildcard characters and percent signs, the same name in many folders, folders
// and files whose names begin with a dot, sparse files of spread sizes (some exactly at the
// size units, some beyond 4 GB) and spread last-write and last-access times.
// The same arguments always give the same tree.

#include <QString>
#include <QStringList>

namespace GeneratedTree {

struct Shape {
    int files = 2000;
    int folders = 200;
    quint32 seed = 7;
};

// Makes the tree below root (created if missing); false when a file or folder could not be
// made.
bool make(const QString& root, const Shape& shape = {});

// The paths of the folders made, relative to root and closed by "/" ("" is root itself), in
// the order they were made.
QStringList folders(const Shape& shape = {});

} // namespace GeneratedTree
