#pragma once
// A catalog file kept for this program alone while it puts another file in its place or moves
// it (compaction, clearing, moving): from the hold's start to its end the file is locked as a
// writer locks it, so no other connection, of this program or another, reads or writes it.
// Another connection that wants to write meanwhile waits, and then finds the file replaced
// (its write is refused), so nothing it writes goes into the old file and is lost with it.
// User-interface thread only.

#include "platform/Database.h"

#include <QString>

#include <functional>

class FileHold {
public:
    // Waits for the connections that use the file as a statement waits: locked asks whether to
    // wait again (TroubleHandlers), and giving up raises LockGivenUp. A missing file raises
    // FileNotFound, one that is not a catalog NotACatalog, one that this user cannot write
    // CannotOpen (no connection of this user could write it either); a file that another took
    // the place of, moved or removed while the lock was waited for raises CatalogMoved.
    FileHold(const QString& path, std::function<bool(const QString& path)> locked);
    // The lock goes, then the descriptor.
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // The locked connection, for a compacted copy (Database::vacuumInto).
    const Database& database() const { return m_database; }
    // A descriptor of the file for reading it while it is held: opening and closing another
    // one would give the lock up (POSIX drops a process's locks on a file with any descriptor
    // of it that closes).
    int descriptor() const { return m_fd; }

private:
    int m_fd = -1;
    Database m_database;
};
