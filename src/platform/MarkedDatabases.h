#pragma once
// The file layer under SQLite for the connections that write a database work file (a compacted
// copy, a new catalog). The header that SQLite writes into such a file carries the work file's
// mark in the place of the application id, from the moment the header exists, so that the
// file's own content proves it the program's while SQLite completes it; the work file puts the
// catalog's id back once the content is complete (WorkFile). Every other file of such a
// connection, the catalog itself included, goes to the system's layer untouched.

#include <QByteArray>

#include <QtGlobal>

namespace MarkedDatabases {

// The layer's name, for sqlite3_open_v2; the layer is registered on first use.
const char* vfsName();

// While it lives, the header that SQLite writes into the database file at path carries mark
// at the application id's place (offset 68, four bytes, most significant first).
class Marking {
public:
    Marking(const QByteArray& path, quint32 mark);
    ~Marking();
    Marking(const Marking&) = delete;
    Marking& operator=(const Marking&) = delete;

private:
    QByteArray m_path;
};

// The offset of the application id in a database header.
inline constexpr qint64 ApplicationIdOffset = 68;

} // namespace MarkedDatabases
