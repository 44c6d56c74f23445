#include "platform/SqliteError.h"

#include "base/ErrorHandling.h"
#include "platform/DbError.h"

#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace {

thread_local qint32 pendingFunctionError = 0;

qint32 takeFunctionError()
{
    const qint32 n = pendingFunctionError;
    pendingFunctionError = 0;
    return n;
}

QString fileOf(sqlite3* db)
{
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    return name && *name ? QFile::decodeName(name) : QString();
}

// The errno of the last failed operation on the catalog's file or its journal. SQLite keeps
// the connection's own errno only for failures inside a statement; one of COMMIT (a write
// that the file-size limit or a full disk refused) shows only here.
int lastFileErrno(sqlite3* db)
{
    int err = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &err) == SQLITE_OK && err != 0)
        return err;
    sqlite3_file* journal = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK && journal &&
        journal->pMethods && journal->pMethods->xFileControl) {
        err = 0;
        if (journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &err) == SQLITE_OK)
            return err;
    }
    return 0;
}

QString withPath(const QString& text, const QString& path)
{
    return path.isEmpty() ? text : text + QStringLiteral(": ") + path;
}

} // namespace

namespace SqliteError {

void setFunctionError(qint32 number)
{
    pendingFunctionError = number;
}

ConnectionHold::ConnectionHold(sqlite3* db)
    : m_db(db)
{
    if (m_db)
        sqlite3_mutex_enter(sqlite3_db_mutex(m_db));
}

ConnectionHold::~ConnectionHold()
{
    if (m_db)
        sqlite3_mutex_leave(sqlite3_db_mutex(m_db));
}

Failure capture(sqlite3* db, int rc)
{
    // The connection's error is the last one of any thread that uses it (the scan's writer
    // thread writes on the user-interface thread's connection): when it is no longer the one
    // that the call returned, the returned code is the failure, with the engine's general text.
    // Connections return extended codes; a primary code stands for any of its extended ones.
    Failure f;
    f.rc = rc;
    const int last = db ? sqlite3_extended_errcode(db) : rc;
    const bool own = db && (last == rc || ((rc & 0xFF) == rc && (last & 0xFF) == rc));
    f.code = own || rc == SQLITE_OK ? last : rc;
    f.message = QString::fromUtf8(own ? sqlite3_errmsg(db) : sqlite3_errstr(f.code));
    const int primary = f.code & 0xFF;
    if (db && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
               primary == SQLITE_READONLY || primary == SQLITE_PERM))
        f.sysError = sqlite3_system_errno(db);
    if (db && f.sysError == 0 && (primary == SQLITE_IOERR || primary == SQLITE_FULL))
        f.sysError = lastFileErrno(db);
    return f;
}

void raise(sqlite3* db, int rc, const char* source, const QString& sql, const QString& fallbackPath)
{
    Failure f;
    {
        const ConnectionHold hold(db);
        f = capture(db, rc);
    }
    raise(db, f, source, sql, fallbackPath);
}

void raise(sqlite3* db, const Failure& failure, const char* source, const QString& sql, const QString& fallbackPath)
{
    ErrRaise(record(db, failure, source, sql, fallbackPath));
}

ErrRecord record(sqlite3* db, const Failure& failure, const char* source, const QString& sql,
                 const QString& fallbackPath)
{
    const int code = failure.code;
    const int primary = code & 0xFF;
    const QString& engine = failure.message;
    const qint32 functionError = takeFunctionError();
    QString path = fileOf(db);
    if (path.isEmpty())
        path = fallbackPath;
    const int sysError = failure.sysError;

    qint32 number = DbError::SqliteFirst + code;
    QString text;
    switch (primary) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        number = DbError::NotACatalog;
        text = withPath(QStringLiteral("The file is not a catalog, or it is damaged"), path);
        break;
    case SQLITE_FULL:
        number = DbError::NotEnoughSpace;
        text = withPath(QStringLiteral("Not enough space on the disk for the catalog"), path);
        break;
    case SQLITE_IOERR:
        // A file-size limit (EFBIG) stops a growing catalog as a full disk would.
        if (sysError == ENOSPC || sysError == EDQUOT || sysError == EFBIG) {
            number = DbError::NotEnoughSpace;
            text = withPath(QStringLiteral("Not enough space on the disk for the catalog"), path);
        } else if (sysError == EACCES || sysError == EPERM) {
            number = DbError::PermissionDenied;
            text = withPath(QStringLiteral("Permission denied"), path);
        } else if (sysError == EROFS) {
            number = DbError::PathFileAccess;
            text = withPath(QStringLiteral("The catalog is on a read-only file system"), path);
        }
        break;
    case SQLITE_READONLY:
        if (code == SQLITE_READONLY_DBMOVED) {
            number = DbError::CatalogMoved;
            text =
                withPath(QStringLiteral("The catalog file was replaced, moved or removed since it was opened"), path);
            break;
        }
        [[fallthrough]];
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        number = DbError::CannotOpen;
        text = withPath(QStringLiteral("The catalog cannot be opened or written with the access asked for "
                                       "(write-protected, read-only or no permission)"),
                        path);
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        number = DbError::Locked;
        text = withPath(QStringLiteral("The catalog is locked by another program"), path);
        break;
    case SQLITE_ERROR:
        if (functionError != 0) {
            number = functionError;
            text = engine;
        }
        break;
    default:
        break;
    }

    QString description;
    if (text.isEmpty()) {
        description = engine;
        if (!sql.isEmpty())
            description += QStringLiteral(" (in: ") + sql.left(300) + u')';
    } else if (text == engine) {
        description = text;
    } else {
        description = text + QStringLiteral(" (") + engine + u')';
    }
    return ErrRecord{number, QString::fromLatin1(source), description, {}, 0, sysError};
}

void raiseErrno(int err, const char* source, const QString& what, const QString& path)
{
    qint32 number = DbError::PathFileAccess;
    if (err == EACCES || err == EPERM)
        number = DbError::PermissionDenied;
    else if (err == ENOSPC || err == EDQUOT || err == EFBIG)
        number = DbError::DiskFull;
    ErrRaise(number, QString::fromLatin1(source),
             what + QStringLiteral(": ") + path + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(err)) +
                 u')',
             err);
}

} // namespace SqliteError
