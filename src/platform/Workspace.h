#pragma once
// The transactions of one catalog connection: BeginTrans ... CommitTrans or Rollback, never
// nested. A transaction takes the write lock at once (BEGIN IMMEDIATE), so a key read with
// Max() inside it cannot be taken by another writer before the commit.

#include <atomic>
#include <mutex>

class Database;

// Two threads that write in one transaction of the connection take turns: the scan's writer
// thread adds its rows while the user-interface thread may store an edit that the scan dialog
// allows meanwhile (a WriteUnit). A unit's savepoint must hold the unit's own statements only,
// or undoing the unit would also undo rows of the other thread; so the writer thread stands
// still between two rows while a unit is open.
class WriteTurns {
public:
    // A unit's turn, for its life: waits until the writer thread stands between two rows.
    class UnitTurn {
    public:
        explicit UnitTurn(WriteTurns& turns);
        UnitTurn(const UnitTurn&) = delete;
        UnitTurn& operator=(const UnitTurn&) = delete;
        ~UnitTurn();

    private:
        WriteTurns& m_turns;
    };
    // The writer thread's turn, held while it writes a run of rows; giveWay() between two rows.
    class WriterTurn {
    public:
        explicit WriterTurn(WriteTurns& turns);
        WriterTurn(const WriterTurn&) = delete;
        WriterTurn& operator=(const WriterTurn&) = delete;
        ~WriterTurn();
        // Lets a unit that waits for its turn have it, and takes the turn back after it.
        void giveWay()
        {
            if (m_turns.m_waiting.load(std::memory_order_acquire) > 0)
                waitForUnits();
        }

    private:
        void waitForUnits();
        WriteTurns& m_turns;
    };

private:
    // Recursive: a unit may open inside another unit on the same thread.
    std::recursive_mutex m_turn;
    std::atomic<int> m_waiting{0};
};

class Workspace {
public:
    explicit Workspace(Database& database)
        : m_db(&database)
    {
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    Database& database() const { return *m_db; }

    // Refuses a second transaction while one runs (NestedTransaction), and one on a file that
    // is no longer the one the connection opened (Database::refuseIfMoved).
    void BeginTrans();
    // Without a transaction: NoTransaction. A failed commit leaves the transaction to be
    // rolled back by the caller.
    void CommitTrans();
    // Undoes everything since BeginTrans. When SQLite has already rolled the transaction back
    // after an error (a full disk, for example), there is nothing left to undo and this
    // succeeds; without BeginTrans: NoTransaction.
    void Rollback();
    bool inTransaction() const;

    // Rolls back whatever is open and raises nothing (for clean-up during an error).
    void rollbackQuietly() noexcept;

    // The turns of the threads that write in the transaction at the same time.
    WriteTurns& turns() { return m_turns; }

private:
    Database* m_db;
    bool m_begun = false;
    WriteTurns m_turns;
};

// A transaction that rolls back unless it was committed, for code in which an error may
// leave the scope. The rollback raises nothing, so the error that unwinds stays the one
// reported.
class Transaction {
public:
    explicit Transaction(Workspace& workspace);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit();

private:
    Workspace& m_workspace;
    bool m_done = false;
};

// A write of a few statements that belongs to the transaction running when it begins: inside
// one it is a savepoint of it (undone with it, and undone alone when it fails); without one it
// is a transaction of its own. Rolled back unless committed, like Transaction. For the edits a
// window allows while a long transaction of the program lets events run (the scan's write).
// While it is open, the writer thread of that transaction waits (WriteTurns).
class WriteUnit {
public:
    explicit WriteUnit(Workspace& workspace);
    WriteUnit(const WriteUnit&) = delete;
    WriteUnit& operator=(const WriteUnit&) = delete;
    ~WriteUnit();

    void commit();

private:
    WriteTurns::UnitTurn m_turn;
    Workspace& m_workspace;
    bool m_inside = false;
    bool m_done = false;
};
