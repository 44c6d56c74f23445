#include "platform/FileHold.h"

#include "base/ErrorHandling.h"
#include "platform/DbError.h"
#include "platform/FileNames.h"
#include "platform/SqliteError.h"

#include <cerrno>
#include <fcntl.h>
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
