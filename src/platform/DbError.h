#pragma once
// The error numbers of the catalog layer. Every failure of a catalog is raised through the
// error contract (ErrRaise) with one of these numbers, so that a caller maps it to its fixed
// message (not a catalog, access denied, not enough space) without knowing SQLite. The
// numbers are the database engine's and the run time's own, as the callers expect them;
// SQLite failures that have no such number get one of the range SqliteFirst..SqliteLast.

#include "base/RunTimeErrors.h"

#include <QtGlobal>

namespace DbError {

// The file is not a catalog, or it is truncated or damaged.
constexpr qint32 NotACatalog = 3343;

// Access denied. CannotOpen: the catalog cannot be opened or written with the access asked
// for (a write-protected file or folder, no permission, a read-only catalog). Locked:
// another program holds the catalog locked. PermissionDenied and PathFileAccess: a file
// operation of the layer itself (rename, delete, sync) was refused.
constexpr qint32 PathFileAccess = RunTimeError::PathFileAccess; // 75
constexpr qint32 PermissionDenied = 70;
constexpr qint32 CannotOpen = 3051;
constexpr qint32 Locked = 3356;
// The catalog stayed locked by another program and the user gave up waiting for it: the
// operation ends without a further message. A number of the error contract's reserved range,
// so it is never recorded or reported.
constexpr qint32 LockGivenUp = qint32(0x80041065u);

// Not enough space. NotEnoughSpace: the database engine ran out of space (a full disk or
// quota); DiskFull: a file operation of the layer itself did. 3799 belongs to the same
// group of messages; the layer never raises it.
constexpr qint32 DiskFull = 61;
constexpr qint32 NotEnoughSpaceGroup = 3799;
constexpr qint32 NotEnoughSpace = 3026;

// Raised when a catalog file is asked for that does not exist, or created where one does.
constexpr qint32 FileNotFound = 3024;
constexpr qint32 FileExists = 3204;

// A table, field, index or query of that name is not there (the schema probes answer
// false instead; a record set raises it for an unknown field name).
constexpr qint32 ItemNotFound = 3265;
// A record set was read or moved past its last row.
constexpr qint32 NoCurrentRecord = 3021;
// The current row of a dynaset was deleted by someone else.
constexpr qint32 RecordDeleted = 3167;
// A key field would be Null.
constexpr qint32 NullKey = 3058;
// A dynaset field set, or Update called, without AddNew or Edit.
constexpr qint32 NotUpdating = 3020;
// CommitTrans or Rollback without BeginTrans.
constexpr qint32 NoTransaction = 3034;
// An operation on a database or record set that is closed.
constexpr qint32 ObjectClosed = 3420;

// Errors of the SQL functions (Like, Left, Mid, ...): a pattern with an unclosed "[" or a
// descending range; an argument out of range.
constexpr qint32 InvalidPattern = RunTimeError::InvalidPattern; // 93
constexpr qint32 InvalidArgument = RunTimeError::InvalidCall;   // 5

// The layer's own refusals that have no engine number.
constexpr qint32 LayerFirst = qint32(0x80044F00u);
constexpr qint32 NestedTransaction = LayerFirst + 1;  // BeginTrans inside a transaction
constexpr qint32 MultipleStatements = LayerFirst + 2; // one call, one SQL statement
// The file at the catalog's path is no longer the one the connection opened: another program
// (or another instance compacting or moving the catalog) replaced, moved or removed it. A
// write would go into the old file, which no one finds any more, and is refused.
constexpr qint32 CatalogMoved = LayerFirst + 3;

// Every other SQLite failure: SqliteFirst plus SQLite's extended result code, so that the
// error report shows which one (a refused constraint, a misuse, an I/O error, ...).
constexpr qint32 SqliteFirst = qint32(0x80045000u);
constexpr qint32 SqliteLast = SqliteFirst + 0xFFFF;

constexpr bool isNotACatalog(qint32 n)
{
    return n == NotACatalog;
}
constexpr bool isAccessDenied(qint32 n)
{
    return n == PathFileAccess || n == PermissionDenied || n == CannotOpen || n == Locked;
}
// A read or write found the catalog damaged and the user was told so: the operation ends
// without a further message, and the catalog is given up. Reserved like LockGivenUp.
constexpr qint32 DamageTold = qint32(0x80041066u);

// A write found the catalog's file replaced, moved or removed and the user was told so: the
// operation ends without a further message, and the catalog is given up. Reserved like
// LockGivenUp.
constexpr qint32 MovedTold = qint32(0x80041067u);

// A constraint or a trigger of the catalog refused a change and the user was told so, in
// SQLite's words: the statement changed nothing, and the operation ends without a further
// message. Reserved like LockGivenUp.
constexpr qint32 RefusalTold = qint32(0x80041068u);

// The program gave its catalog up (its file was replaced or found damaged, or an opening
// failed), and the user was told why: work still under way that reaches the closed catalog
// afterwards ends without a further message. Reserved like LockGivenUp.
constexpr qint32 CatalogGivenUp = qint32(0x80041069u);

// The user was told already (a lock given up, a damaged catalog, a replaced file, a refused
// change, a catalog given up): nothing more to show.
constexpr bool isGivenUp(qint32 n)
{
    return n == LockGivenUp || n == DamageTold || n == MovedTold || n == RefusalTold || n == CatalogGivenUp;
}

// Another program holds the catalog locked (and the user may have given up waiting).
constexpr bool isLocked(qint32 n)
{
    return n == Locked || n == LockGivenUp;
}
constexpr bool isOutOfSpace(qint32 n)
{
    return n == DiskFull || n == NotEnoughSpaceGroup || n == NotEnoughSpace;
}
constexpr bool isSqlite(qint32 n)
{
    return n >= SqliteFirst && n <= SqliteLast;
}
// SQLite's extended result code of a number of the SQLite range, 0 for any other number.
constexpr int sqliteCode(qint32 n)
{
    return isSqlite(n) ? int(n - SqliteFirst) : 0;
}
// SQLite's primary code of a refused constraint (SQLITE_CONSTRAINT): a NOT NULL, CHECK, UNIQUE
// or foreign key constraint, or a trigger's RAISE(ABORT, ...), refused the change.
constexpr int SqliteConstraint = 19;
// A constraint or a trigger of the catalog refused a change (not yet told).
constexpr bool isRefusal(qint32 n)
{
    return (sqliteCode(n) & 0xFF) == SqliteConstraint;
}

} // namespace DbError
