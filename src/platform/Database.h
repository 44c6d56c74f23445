#pragma once
// The catalog layer over SQLite: one open catalog file (Database) and its prepared
// statements (Statement). Every subsystem reaches a catalog through these, on the thread
// that opened it. Every failure is raised through the error contract with a number of
// DbError.h. Text is bound as a parameter, never spliced into SQL.
//
// Each connection speaks the engine's dialect: Like with the engine's wildcards (JetLike),
// Len, Left, Right, Mid, Now and Date; dates are Jet dates and flags -1 and 0 (JetValues.h).

#include "platform/TableDef.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct ErrRecord;
struct sqlite3;
struct sqlite3_blob;
struct sqlite3_stmt;

enum class OpenMode { ReadWrite, ReadOnly };

// Which threads call a connection. AnyThread: SQLite takes a mutex of the connection at each
// call, so that calls from several threads never overlap (the scan's writer thread writes on
// the program's connection). OneThread: only the thread that opened it, which spares that
// mutex at every step and every column read.
enum class ConnectionUse { AnyThread, OneThread };

// What a connection does when its catalog is in trouble, called between two calls of the
// engine, never inside one, and only on the thread that opened the connection (a statement
// that another thread steps behaves as without handlers; that thread hands its failure to the
// opening thread, which raises it with Database::raiseMetElsewhere):
// locked: another program keeps the catalog locked beyond the wait (Database::setBusyTimeout);
//   true waits again, false gives up (the statement fails with LockGivenUp). Without it the
//   statement fails with Locked.
// damaged: a read or write found the catalog damaged (NotACatalog); told once per connection,
//   and that statement, like every later one that meets the damage, fails with DamageTold.
//   Without it NotACatalog is raised.
// moved: a write found that the file at the catalog's path is no longer the one the connection
//   opened (replaced, moved or removed since); nothing is written. Told once per connection,
//   and that write, like every later one, fails with MovedTold. Without it CatalogMoved is
//   raised.
// refused: a constraint or a trigger of the catalog refused a change (SQLite's own words in
//   message, such as a trigger's RAISE text); the statement changed nothing. Told each time,
//   and the statement fails with RefusalTold. Without it the refusal's SQLite number is raised.
//   A refusal met on another thread is told when the opening thread raises it
//   (raiseMetElsewhere).
struct TroubleHandlers {
    std::function<bool(const QString& path)> locked;
    std::function<void(const QString& path)> damaged;
    std::function<void(const QString& path)> moved;
    std::function<void(const QString& message)> refused;
};

// A connection's handlers, shared with its statements.
struct TroubleHandling {
    QString path;
    TroubleHandlers handlers;
    std::thread::id owner; // the thread that opened the connection
    bool damageTold = false;
    bool moveTold = false;
    // The last refusal that a statement met on another thread, where it was not told: the
    // description of the error raised there and SQLite's words, for raiseMetElsewhere.
    std::mutex elsewhereLock;
    QString refusedElsewhere;
    QString refusedElsewhereWords;
};

// One prepared SQL statement: prepared once, bound, stepped, reset and stepped again.
// Parameters count from 1, columns from 0. Movable, not copyable; it must not outlive the
// opening of its database.
class Statement {
public:
    Statement() = default;
    Statement(Statement&& other) noexcept = default;
    Statement& operator=(Statement&& other) noexcept = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool isValid() const { return m_stmt != nullptr; }
    QString sql() const;

    // A flag binds as -1 or 0; a QDateTime as a Jet date; a QString always as text (also
    // a null one); Null only through bindNull, nullptr or a null QVariant.
    Statement& bindNull(int index);
    Statement& bind(int index, std::nullptr_t) { return bindNull(index); }
    Statement& bind(int index, bool value);
    template <std::integral T>
    requires(!std::same_as<T, bool>) Statement& bind(int index, T value) { return bindInt64(index, qint64(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, QStringView value);
    Statement& bind(int index, const QString& value) { return bind(index, QStringView(value)); }
    Statement& bind(int index, const QDateTime& value);
    Statement& bind(int index, const QVariant& value);
    // A string literal would silently become a flag: bind a QString.
    Statement& bind(int index, const char*) = delete;
    Statement& bind(int index, const char16_t*) = delete;
    // By name (":name", "?1", ...); an unknown name raises ItemNotFound.
    template <class T> Statement& bind(const char* name, const T& value) { return bind(parameterIndex(name), value); }
    int parameterIndex(const char* name) const;
    // Binds values to the parameters 1, 2, ... in order.
    Statement& bindAll(const QVariantList& values);
    void clearBindings();

    // Runs to the next row: true while there is one, false at the end. When the catalog stays
    // locked by another program before the statement has given a row, the connection's
    // handler decides whether it runs again; a damaged catalog is told through the other
    // handler (TroubleHandlers).
    bool step();
    // Runs to the end; the number of rows changed.
    int exec();
    // From now on the statement runs only inside a transaction of its connection: once that
    // has ended without a commit (an error that SQLite answers with a rollback, such as a
    // trigger's RAISE(ROLLBACK, ...), met by this thread or by another thread that writes on
    // the connection), a step writes nothing outside it and fails with NoTransaction.
    void onlyInTransaction() { m_onlyInTransaction = true; }
    // Ready to run again; the bindings stay.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // The column of that name regardless of case; -1 when there is none.
    int columnIndex(QStringView name) const;

    bool columnIsNull(int column) const;
    qint64 columnInt64(int column) const;
    int columnInt(int column) const;
    double columnDouble(int column) const;
    QString columnText(int column) const;
    // The first maxChars characters of the text (or fewer): a long text is decoded no further
    // than the characters kept.
    QString columnText(int column, qsizetype maxChars) const;
    bool columnBool(int column) const;
    // A Jet date as local date and time; invalid for Null.
    QDateTime columnDate(int column) const;
    // The number a date column holds, as Jet::storedDate reads it: NaN (no date) for Null and
    // for a value that is no number.
    double columnStoredDate(int column) const;
    // qint64, double, QString or QByteArray as stored; a null QVariant for Null.
    QVariant columnValue(int column) const;

    sqlite3_stmt* handle() const { return m_stmt.get(); }

private:
    friend class Database;
    Statement(sqlite3_stmt* stmt, std::shared_ptr<TroubleHandling> trouble);
    Statement& bindInt64(int index, qint64 value);
    void check(int rc) const;

    struct Finalizer {
        void operator()(sqlite3_stmt* stmt) const noexcept;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> m_stmt;
    std::vector<QByteArray> m_texts; // UTF-8 of the bound texts, kept while bound
    std::shared_ptr<TroubleHandling> m_trouble;
    bool m_gaveRow = false; // a row since the last reset
    bool m_onlyInTransaction = false;
};

class Database;

// Reads the beginning of the text one column of a table holds, row after row, without loading
// the rest of it: a text of megabytes costs the pages of its first characters only (with the
// catalog's pointer map, SQLite reaches them without walking the text). A row is named by its
// rowid, the table's key. Lives on the stack of one read; the connection must outlive it.
class TextBeginnings {
public:
    TextBeginnings(const Database& db, const QString& table, const QString& column);
    ~TextBeginnings();
    TextBeginnings(const TextBeginnings&) = delete;
    TextBeginnings& operator=(const TextBeginnings&) = delete;

    // The row's text as Statement::columnText(column, maxChars) reads it; Null (and a row
    // that is not there) gives the empty text.
    QString read(qint64 rowid, qsizetype maxChars);

private:
    QString readByQuery(qint64 rowid, qsizetype maxChars);

    const Database& m_database;
    QByteArray m_table, m_column;
    bool m_utf8;
    sqlite3_blob* m_blob = nullptr;
    Statement m_query; // for a value that is not a text, prepared when first needed
    QByteArray m_buffer;
};

// One catalog file opened on one SQLite connection.
class Database {
public:
    // "TNWC": PRAGMA application_id of every catalog; a file without it is not a catalog.
    static constexpr qint32 ApplicationId = 0x544E5743;
    static constexpr int BusyTimeoutMs = 5000;
    static constexpr int CacheSizeKiB = 65000;

    Database() = default; // closed
    Database(Database&& other) noexcept = default;
    Database& operator=(Database&& other) noexcept = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() = default;

    // Opens an existing catalog. ReadWrite refuses a file that could only be written to in
    // part: a write-protected file (which SQLite would silently open read-only) or a folder
    // that cannot hold the journal (CannotOpen). ReadOnly opens it so that no write reaches
    // the file. A file that is not a catalog, or a damaged one, raises NotACatalog.
    // handlers: what the connection does when the catalog is locked by another program or
    // damaged, also while it is being opened (TroubleHandlers).
    static Database open(const QString& path, OpenMode mode, TroubleHandlers handlers = {},
                         ConnectionUse use = ConnectionUse::AnyThread);
    // Opens the catalog at path and locks its file as a writer does, until the connection
    // closes: no other connection, of this process or another, reads or writes the file
    // meanwhile. The lock is waited for as a statement waits (handlers). A file that is not a
    // catalog raises NotACatalog; one that this user cannot write, CannotOpen. The
    // lock goes with the first descriptor of the file that this process closes, its own or
    // not (POSIX locks): read the file through another descriptor only when that one stays
    // open until this connection has closed.
    static Database openExclusive(const QString& path, TroubleHandlers handlers = {});
    // Creates a new, empty catalog file (no tables) and opens it read-write. Refuses a path
    // where a file exists (FileExists); a failure leaves no file behind. The file has a
    // pointer map (auto_vacuum INCREMENTAL), so reading the fields after a long text does not
    // read the whole text.
    static Database create(const QString& path);
    // The same in the empty file at path that the caller made for it (a work file), which a
    // failure leaves to the caller. Refuses anything else at path (FileExists). Nothing is
    // written yet: the caller marks the file a catalog (markAsCatalog) in the transaction that
    // fills it, so that the file has no header until that transaction commits.
    static Database createIn(const QString& path);
    // Gives the file the application id of every catalog.
    void markAsCatalog();

    bool isOpen() const { return m_db != nullptr; }
    void close();
    // Closes the connection for good because the program gave the catalog up, after it told
    // the user why: every later use raises CatalogGivenUp instead of ObjectClosed, so that
    // work still under way ends quietly. A catalog opened into it again ends that.
    void giveUp();
    QString path() const { return m_path; }
    // The connection cannot write: the file was opened read-only.
    bool isReadOnly() const;
    // While on, every write is refused (the read-only mode of the program).
    void setQueryOnly(bool on);
    bool isQueryOnly() const;
    bool inTransaction() const;
    // Raises when the file at the connection's path is no longer the one it opened (another
    // program replaced, moved or removed it): what it wrote would be lost with the old file.
    // The connection's moved handler is told (once); MovedTold then, else CatalogMoved.
    void refuseIfMoved() const;
    // How long a statement waits for a lock that another program holds before it asks the
    // connection's handler or fails with Locked (BusyTimeoutMs unless changed).
    void setBusyTimeout(int ms);
    // Tests: the wait of the connections opened from now on (0 restores BusyTimeoutMs).
    static void setDefaultBusyTimeout(int ms);
    // What the connection does from now on when the catalog is locked or damaged.
    void setTroubleHandlers(TroubleHandlers handlers);
    // Raises, on the thread that opened the connection, a failure that one of its statements
    // met on another thread (the scan's writer thread), where the handlers do not run: a
    // refusal is told now through the refused handler and raised as RefusalTold, as if it had
    // been met here; any other failure, and any on a connection without that handler, is
    // raised as it was.
    [[noreturn]] void raiseMetElsewhere(const ErrRecord& failure) const;

    // Runs one SQL statement with its parameters bound in order; the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    Statement prepare(const QString& sql) const;
    // The first column of the first row; a null QVariant when there is no row.
    QVariant lookup(const QString& sql, const QVariantList& params = {}) const;

    // Schema probes, comparing names exactly (letter case included).
    bool tableExists(QStringView table) const;
    bool fieldExists(QStringView table, QStringView field) const;
    // The definition of a field as the file stores it ("\"DateScan\" REAL DEFAULT ..."), as
    // columnSql writes it; "" when the table or the field is missing.
    QString fieldDefinition(const QString& table, const QString& field) const;
    bool indexExists(QStringView index) const;
    bool queryExists(QStringView query) const;

    // Schema changes: a table with its fields and indexes, a field added at the end of a
    // table, an index, a stored query (a view). setQuerySql replaces the SQL text of a
    // stored query, within the caller's transaction.
    void createTable(const TableDef& table);
    void addField(const QString& table, const FieldDef& field);
    void createIndex(const QString& table, const IndexDef& index);
    void createQuery(const QueryDef& query);
    void setQuerySql(const QString& query, const QString& sql);
    // Gives an existing field a new definition (its type, size, whether it takes the empty
    // text, its default), keeping its place, its contents and the table's other fields,
    // indexes and the stored queries. SQLite cannot change a column, so the table is made
    // anew and its rows copied: call it inside the caller's transaction, which a failure
    // rolls back. A row that the new definition refuses fails it. ItemNotFound when the
    // table or the field is missing.
    void alterField(const QString& table, const FieldDef& field);

    // Writes a compacted copy of the catalog to target, a path where no file exists or an
    // empty file that the caller made for it, and syncs it to the disk; written, when given,
    // runs once SQLite has written the whole copy, before the sync. A failure leaves no file
    // at target. The copy has a pointer map, as create makes it, also when the catalog has
    // none (a later VACUUM on this connection would give the catalog one too).
    void vacuumInto(const QString& target, const std::function<void()>& written = {}) const;
    // Compacts the closed catalog at source into target, as vacuumInto.
    static void CompactDatabase(const QString& source, const QString& target);

    sqlite3* handle() const { return m_db.get(); }

    // The SQL text of a field's column definition and of a table (for tests and probes).
    static QString columnSql(const QString& table, const FieldDef& field);
    static QString tableSql(const TableDef& table);
    // The column definitions of a stored CREATE TABLE text, in their order, as written (also
    // those that ALTER TABLE ... ADD COLUMN appended).
    static QStringList columnDefinitions(const QString& createTableSql);

private:
    friend class TextBeginnings;
    sqlite3* checked(const char* source) const;
    // Removes the catalog's journal when it is one that SQLite would skip (not hot).
    void discardStaleJournal();
    // vfs: the name of SQLite's file layer for the connection; null for the system's.
    static Database connect(const QString& path, int flags, TroubleHandlers handlers, const char* vfs = nullptr);

    struct Closer {
        void operator()(sqlite3* db) const noexcept;
    };
    std::unique_ptr<sqlite3, Closer> m_db;
    QString m_path;
    std::shared_ptr<TroubleHandling> m_trouble;
    bool m_givenUp = false;
};
