#pragma once
// Catalog files for tests: a new catalog file with the full schema and no rows, and the
// bytes of a file, to prove that a failure left it exactly as it was.

#include "platform/Database.h"
#include "support/ScriptedPrompts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace TestCatalog {

// Creates a catalog at path with every table, index and stored query, and leaves it open.
Database create(const QString& path);

// Adds count disks to db, with the IDs from firstId on, in one transaction (db must not be in
// one). Each disk has one folder of entries elements with names long enough to fill pages, one
// saved search scope and one finished loan.
void addDisks(Database& db, int firstId, int count, int entries);

// Runs sql on the catalog file at path through a plain SQLite connection of its own, as
// another tool would: none of the program's functions (Now, Like, ...) exist on it. The
// error message, or "" when the statement ran.
QString plainExecute(const QString& path, const QString& sql);

// The rows of a query, each as its fields joined by "|" (Null as "{Null}").
QStringList rows(const Database& db, const QString& sql);

// The whole content of a file (empty when it cannot be read).
QByteArray bytes(const QString& path);

// Another program that holds a catalog locked: a connection of its own to the file, in a
// transaction from the start until release() commits it. Exclusive, as the sqlite3 shell
// after BEGIN EXCLUSIVE: no one else reads or writes. Writing, as a program in the middle of
// a write (BEGIN IMMEDIATE and a change): others read, no one else writes.
class OtherProgramLock {
public:
    enum class Kind { Exclusive, Writing };
    explicit OtherProgramLock(const QString& path, Kind kind = Kind::Exclusive);
    ~OtherProgramLock();
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;
    void release();
    bool held() const { return m_held; }
    Database& connection() { return m_db; }

private:
    Database m_db;
    bool m_held = false;
};

// Another program writes sql to the catalog at path, in a transaction that it has not committed
// while run() runs: the program's question about the lock gets answer, and at Retry the other
// program commits first, as if the user had waited for it. After run() it commits in any case.
void whileAnotherProgramWrites(const QString& path, const QString& sql, ScriptedPrompts& prompts,
                               Prompts::Answer answer, const std::function<void()>& run);

// Catches the error raised by f and returns its number; 0 when nothing was raised.
template <class F> qint32 errorNumber(F&& f);

} // namespace TestCatalog

#include "base/ErrorHandling.h"

template <class F> qint32 TestCatalog::errorNumber(F&& f)
{
    try {
        f();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}
