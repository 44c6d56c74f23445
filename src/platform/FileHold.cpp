#include "platform/FileHold.h"

#include "base/ErrorHandling.h"
#include "platform/DbError.h"
#include "platform/FileNames.h"
#include "platform/SqliteError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileHold::FileHold(const QString& path, std::function<bool(const QString& path)> locked)
    : m_fd(::open(FileNames::encode(path).constData(), O_RDONLY | O_CLOEXEC))
{
    if (m_fd < 0) {
        if (errno == ENOENT)
            ErrRaise(DbError::FileNotFound, QStringLiteral("FileHold"),
                     QStringLiteral("The catalog file does not exist: ") + path, ENOENT);
        SqliteError::raiseErrno(errno, "FileHold", QStringLiteral("The catalog cannot be read"), path);
    }
    try {
        TroubleHandlers handlers;
        handlers.locked = std::move(locked);
        m_database = Database::openExclusive(path, std::move(handlers));
        // While the lock was waited for, another program may have put a file of its own in the
        // catalog's place: the file held is then no longer the catalog, and a copy of it put in
        // place, or its removal after a move, would do away with the other program's file.
        struct stat held;
        struct stat atPath;
        if (::fstat(m_fd, &held) != 0 || ::stat(FileNames::encode(path).constData(), &atPath) != 0 ||
            held.st_dev != atPath.st_dev || held.st_ino != atPath.st_ino)
            ErrRaise(DbError::CatalogMoved, QStringLiteral("FileHold"),
                     QStringLiteral("The catalog file was replaced, moved or removed while it was waited for: ") +
                         path);
    } catch (...) {
        ::close(m_fd);
        throw;
    }
}

FileHold::~FileHold()
{
    m_database.close();
    ::close(m_fd);
}
