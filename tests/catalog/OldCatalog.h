#pragma once
// Catalog files of earlier versions for the tests of the upgrade: the current format without
// what the given upgrade steps add, and with the older form of the fields that they change.

#include <QString>

#include <initializer_list>
#include <vector>

namespace OldCatalog {

// The upgrade steps that change the format, each named by what it brings.
enum class Step {
    CreateCategoryRoot,
    AddTableField,
    AddTableField4,
    AddTableField5,
    AddQuery,
    AddTableField6,
    CreateBoxes,
    AddTableFieldTrack,
    AddTableField2,
    AddTableField3,
    UseBuiltInDefaults,
};
// Every one of them: the oldest catalog.
const std::vector<Step>& allSteps();
// The three that ask first.
const std::vector<Step>& askingSteps();

// Creates a catalog file at path without rows, as a version that had none of the missing
// steps made it: their tables, fields, stored queries and index are left out, FolderName
// refuses the empty text (without AddTableField) and Path holds at most 255 characters
// (without AddTableField3) and CDs.DateScan defaults to the program's own Now() (without
// UseBuiltInDefaults). The file is closed again.
void create(const QString& path, const std::vector<Step>& missing);
inline void create(const QString& path, std::initializer_list<Step> missing)
{
    create(path, std::vector<Step>(missing));
}

} // namespace OldCatalog
