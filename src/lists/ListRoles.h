#pragma once
// The data roles that the list models share besides the display text, the icon and the
// alignment. The display text of a cell is exactly the text the design gives it (sizes in
// kilobytes, counts, list dates, blanks for missing values): the sort engines, the report
// writers and the tests read it as it is shown.

#include <Qt>
#include <QtGlobal>

// The list control's own errors: a key that a list holds already, a key it lacks.
namespace ListErrors {
constexpr qint32 ElementNotFound = 35601;
constexpr qint32 KeyNotUnique = 35602;
} // namespace ListErrors

namespace ListRoles {

// The row's key ("ID42", "ID12E", "ID7P0"); the same in every column.
constexpr int KeyRole = Qt::UserRole + 1;
// The row's one-character group tag: "a" group row and "b" disk row of the disk list, "1"
// folder and "2" file of the file lists; empty where a list has none.
constexpr int RowTagRole = Qt::UserRole + 2;
// The value behind a cell: a size or a count as a number, a date as a QDateTime, a text as
// itself; a null QVariant where the cell has no value (a size shown as "N/A", a group row's
// blank cells).
constexpr int RawValueRole = Qt::UserRole + 3;
// The image key of a cell's picture ("CDROM", "LEND"); empty for none.
constexpr int ImageKeyRole = Qt::UserRole + 4;
// The file lists' size cell: the entry's size in bytes, or "a" for an audio track, whose
// cell shows its duration.
constexpr int CellTagRole = Qt::UserRole + 5;
// Header only: the sort picture of a column, 2 ascending (a triangle pointing up), 1
// descending (pointing down), 0 none.
constexpr int SortPictureRole = Qt::UserRole + 6;

} // namespace ListRoles
