#pragma once
// Turns a failure of SQLite or of a system call into an error of the error contract, with
// the number of DbError.h that callers map to their messages. Used inside the catalog layer.

#include <QString>

struct sqlite3;

namespace SqliteError {

// Raises the failure rc of the connection db (its extended code, message and errno).
// sql, when given, names the statement in the description of an error without a number
// of its own; path names the file when the connection does not know it yet.
[[noreturn]] void raise(sqlite3* db, int rc, const char* source, const QString& sql = {}, const QString& path = {});

// Raises the failure of a system call of the layer itself on path, with errno err.
[[noreturn]] void raiseErrno(int err, const char* source, const QString& what, const QString& path);

// The number with which the next error of an SQL function is raised (set by the function
// before it reports its failure to SQLite, taken by raise()).
void setFunctionError(qint32 number);

} // namespace SqliteError
