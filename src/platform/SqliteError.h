#pragma once
// Turns a failure of SQLite or of a system call into an error of the error contract, with
// the number of DbError.h that callers map to their messages. Used inside the catalog layer.

#include <QString>

struct ErrRecord;
struct sqlite3;

namespace SqliteError {

// What a failed call left on its connection: the code it returned, the connection's extended
// code and message, and the errno of the file operation that failed.
struct Failure {
    int rc = 0;
    int code = 0;
    QString message;
    int sysError = 0;
};

// Holds a connection's own mutex: another thread's call on the same connection waits, so that
// a failure can be read before that call replaces it. Recursive, as SQLite's calls take it too.
class ConnectionHold {
public:
    explicit ConnectionHold(sqlite3* db);
    ~ConnectionHold();
    ConnectionHold(const ConnectionHold&) = delete;
    ConnectionHold& operator=(const ConnectionHold&) = delete;

private:
    sqlite3* m_db;
};

// Reads the failure rc of the connection db; the caller holds the connection (ConnectionHold)
// since the call that failed.
Failure capture(sqlite3* db, int rc);

// The error of a failure read by capture(), as raise() raises it. sql, when given, names the
// statement in the description of an error without a number of its own; path names the file
// when the connection does not know it yet.
ErrRecord record(sqlite3* db, const Failure& failure, const char* source, const QString& sql = {},
                 const QString& path = {});
// Raises a failure read by capture() (record()).
[[noreturn]] void raise(sqlite3* db, const Failure& failure, const char* source, const QString& sql = {},
                        const QString& path = {});

// Raises the failure rc of the connection db (its extended code, message and errno) when no
// other thread uses the connection.
[[noreturn]] void raise(sqlite3* db, int rc, const char* source, const QString& sql = {}, const QString& path = {});

// Raises the failure of a system call of the layer itself on path, with errno err.
[[noreturn]] void raiseErrno(int err, const char* source, const QString& what, const QString& path);

// The number with which the next error of an SQL function is raised (set by the function
// before it reports its failure to SQLite, taken by raise()).
void setFunctionError(qint32 number);

} // namespace SqliteError
