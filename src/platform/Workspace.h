#pragma once
// The transactions of one catalog connection: BeginTrans ... CommitTrans or Rollback, never
// nested. A transaction takes the write lock at once (BEGIN IMMEDIATE), so a key read with
// Max() inside it cannot be taken by another writer before the commit.

class Database;

class Workspace {
public:
    explicit Workspace(Database& database)
        : m_db(&database)
    {
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    Database& database() const { return *m_db; }

    // Refuses a second transaction while one runs (NestedTransaction).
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

private:
    Database* m_db;
    bool m_begun = false;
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
class WriteUnit {
public:
    explicit WriteUnit(Workspace& workspace);
    WriteUnit(const WriteUnit&) = delete;
    WriteUnit& operator=(const WriteUnit&) = delete;
    ~WriteUnit();

    void commit();

private:
    Workspace& m_workspace;
    bool m_inside = false;
    bool m_done = false;
};
