#include "platform/Workspace.h"

#include "base/ErrorHandling.h"
#include "platform/Database.h"
#include "platform/DbError.h"

#include <sqlite3.h>

#include <thread>

namespace {
const QString SourceWorkspace = QStringLiteral("Catalog.Workspace");
const char* const SavepointName = "write_unit";
} // namespace

void Workspace::BeginTrans()
{
    if (m_db->inTransaction())
        ErrRaise(DbError::NestedTransaction, SourceWorkspace,
                 QStringLiteral("A transaction is already running; transactions are never nested"));
    m_db->execute(QStringLiteral("BEGIN IMMEDIATE"));
    m_begun = true;
    // Once the write lock is held the file can no longer change hands: one that another
    // program replaced, moved or removed since it was opened here is refused before anything
    // is written to it (SQLite itself would refuse only the first changed page).
    try {
        m_db->refuseIfMoved();
    } catch (...) {
        rollbackQuietly();
        throw;
    }
}

void Workspace::CommitTrans()
{
    if (!m_db->inTransaction()) {
        const bool lost = m_begun;
        m_begun = false;
        ErrRaise(DbError::NoTransaction, SourceWorkspace,
                 lost ? QStringLiteral("The transaction was already rolled back after an earlier error")
                      : QStringLiteral("CommitTrans without BeginTrans"));
    }
    m_db->execute(QStringLiteral("COMMIT"));
    m_begun = false;
}

void Workspace::Rollback()
{
    if (!m_db->inTransaction()) {
        const bool begun = m_begun;
        m_begun = false;
        if (begun)
            return;
        ErrRaise(DbError::NoTransaction, SourceWorkspace, QStringLiteral("Rollback without BeginTrans"));
    }
    m_db->execute(QStringLiteral("ROLLBACK"));
    m_begun = false;
}

bool Workspace::inTransaction() const
{
    return m_db->inTransaction();
}

void Workspace::rollbackQuietly() noexcept
{
    m_begun = false;
    if (m_db->inTransaction())
        sqlite3_exec(m_db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

Transaction::Transaction(Workspace& workspace)
    : m_workspace(workspace)
{
    m_workspace.BeginTrans();
}

Transaction::~Transaction()
{
    if (!m_done)
        m_workspace.rollbackQuietly();
}

void Transaction::commit()
{
    m_workspace.CommitTrans();
    m_done = true;
}

WriteTurns::UnitTurn::UnitTurn(WriteTurns& turns)
    : m_turns(turns)
{
    m_turns.m_waiting.fetch_add(1, std::memory_order_acq_rel);
    m_turns.m_turn.lock();
    m_turns.m_waiting.fetch_sub(1, std::memory_order_acq_rel);
}

WriteTurns::UnitTurn::~UnitTurn()
{
    m_turns.m_turn.unlock();
}

WriteTurns::WriterTurn::WriterTurn(WriteTurns& turns)
    : m_turns(turns)
{
    m_turns.m_turn.lock();
}

WriteTurns::WriterTurn::~WriterTurn()
{
    m_turns.m_turn.unlock();
}

void WriteTurns::WriterTurn::waitForUnits()
{
    m_turns.m_turn.unlock();
    // A waiting unit takes the turn at once; the writer then waits in lock() until it ends.
    while (m_turns.m_waiting.load(std::memory_order_acquire) > 0)
        std::this_thread::yield();
    m_turns.m_turn.lock();
}

WriteUnit::WriteUnit(Workspace& workspace)
    : m_turn(workspace.turns())
    , m_workspace(workspace)
    , m_inside(workspace.inTransaction())
{
    if (m_inside)
        m_workspace.database().execute(QStringLiteral("SAVEPOINT ") + QLatin1String(SavepointName));
    else
        m_workspace.BeginTrans();
}

WriteUnit::~WriteUnit()
{
    if (m_done)
        return;
    if (!m_inside) {
        m_workspace.rollbackQuietly();
        return;
    }
    // Only this unit's changes go; the transaction it joined goes on.
    if (m_workspace.inTransaction()) {
        const QByteArray sql = QByteArrayLiteral("ROLLBACK TO ") + SavepointName + "; RELEASE " + SavepointName;
        sqlite3_exec(m_workspace.database().handle(), sql.constData(), nullptr, nullptr, nullptr);
    }
}

void WriteUnit::commit()
{
    if (m_inside)
        m_workspace.database().execute(QStringLiteral("RELEASE ") + QLatin1String(SavepointName));
    else
        m_workspace.CommitTrans();
    m_done = true;
}
