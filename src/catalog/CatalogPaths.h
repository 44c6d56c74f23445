#pragma once
// Conditions on the folder paths the catalog stores. Text columns compare without regard to
// letter case, which suits names and words but not paths: "/media/cd/Photos/" and
// "/media/cd/photos/" are two folders, and a path may hold any character, those outside the
// Basic Multilingual Plane included. Wherever the program decides whether two paths name the
// same folder, or whether a path lies in a folder, it compares them exactly, code point by
// code point, with one of these conditions. Each takes its paths as bound parameters.

#include <QString>

namespace CatalogPaths {

// field names the folder given as one parameter (a path closed by "/").
QString sameFolder(const QString& field);

// field names the folder given as one parameter (closed by "/") or a folder below it. No
// character of the folder's path is a wildcard.
QString inFolder(const QString& field);

// Two path fields name the same folder.
QString sameFolders(const QString& field, const QString& other);

} // namespace CatalogPaths
