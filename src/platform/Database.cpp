#include "platform/Database.h"

#include "base/ErrorHandling.h"
#include "platform/DbError.h"
#include "platform/FileNames.h"
#include "platform/JetFunctions.h"
#include "platform/JetValues.h"
#include "platform/MarkedDatabases.h"
#include "platform/SqliteError.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const SourceDatabase = "Catalog.Database";
const char* const SourceStatement = "Catalog.Statement";

QString quoted(QStringView name)
{
    QString q = name.toString();
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QByteArray fileName(const QString& path)
{
    return FileNames::encode(path);
}

bool fileExists(const QString& path)
{
    struct stat st;
    return ::lstat(fileName(path).constData(), &st) == 0;
}

// Refuses anything at path but nothing or an empty regular file (one that the caller made for
// the new database).
void refuseUnlessFreeOrEmpty(const QString& path)
{
    struct stat st;
    if (::lstat(fileName(path).constData(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size != 0))
        ErrRaise(DbError::FileExists, QString::fromLatin1(SourceDatabase),
                 QStringLiteral("A file already exists at ") + path, EEXIST);
}

// Syncs a file to the disk; the errno of the failure, 0 on success.
int syncFile(const QString& path)
{
    const int fd = ::open(fileName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = 0;
    if (::fsync(fd) != 0)
        err = errno;
    ::close(fd);
    return err;
}

// Whether the effective user may write path (EROFS counts as no); the errno when not.
int writeAccess(const QString& path)
{
    return ::faccessat(AT_FDCWD, fileName(path).constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

static_assert(DbError::LockGivenUp >= ErrorHandling::ReservedFirst &&
                  DbError::LockGivenUp <= ErrorHandling::ReservedLast,
              "giving up on a lock is no program error");
static_assert(DbError::DamageTold >= ErrorHandling::ReservedFirst && DbError::DamageTold <= ErrorHandling::ReservedLast,
              "a damaged catalog that was told is no program error");
static_assert(DbError::MovedTold >= ErrorHandling::ReservedFirst && DbError::MovedTold <= ErrorHandling::ReservedLast,
              "a replaced catalog file that was told is no program error");
static_assert(DbError::RefusalTold >= ErrorHandling::ReservedFirst &&
                  DbError::RefusalTold <= ErrorHandling::ReservedLast,
              "a change that the catalog refused and that was told is no program error");
static_assert(DbError::SqliteConstraint == SQLITE_CONSTRAINT, "the refusal's primary code is SQLite's");

// The wait for a lock that another program holds, for the connections opened from now on.
int defaultBusyTimeoutMs = Database::BusyTimeoutMs;

bool isBusy(int rc)
{
    return (rc & 0xFF) == SQLITE_BUSY;
}

bool isDamage(int rc)
{
    return (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB;
}

// After the engine has waited in vain for a lock that another program holds: whether to wait
// again, as the connection's handler answers. False without one (the caller raises Locked);
// a handler that gives up raises LockGivenUp, which is no program error.
bool waitAgainForLock(const TroubleHandling* trouble)
{
    if (!trouble || std::this_thread::get_id() != trouble->owner || !trouble->handlers.locked)
        return false;
    if (trouble->handlers.locked(trouble->path))
        return true;
    ErrRaise(DbError::LockGivenUp, QString::fromLatin1(SourceDatabase),
             QStringLiteral("Another program kept the catalog locked, and waiting for it was given up: ") +
                 trouble->path);
}

// A failure rc that shows the catalog damaged is told through the connection's handler, once,
// and raised as DamageTold, which is no program error. Without a handler nothing happens here
// (the caller raises NotACatalog).
void tellDamage(int rc, TroubleHandling* trouble)
{
    if (!isDamage(rc) || !trouble || std::this_thread::get_id() != trouble->owner || !trouble->handlers.damaged)
        return;
    if (!trouble->damageTold) {
        trouble->damageTold = true;
        trouble->handlers.damaged(trouble->path);
    }
    ErrRaise(DbError::DamageTold, QString::fromLatin1(SourceDatabase),
             QStringLiteral("The catalog is damaged: ") + trouble->path);
}

// A write refused because the catalog's file was replaced, moved or removed is told through the
// connection's handler, once, and raised as MovedTold, which is no program error. Without a
// handler nothing happens here (the caller raises CatalogMoved).
void tellMoved(int rc, TroubleHandling* trouble)
{
    if (rc != SQLITE_READONLY_DBMOVED || !trouble || std::this_thread::get_id() != trouble->owner ||
        !trouble->handlers.moved)
        return;
    if (!trouble->moveTold) {
        trouble->moveTold = true;
        trouble->handlers.moved(trouble->path);
    }
    ErrRaise(DbError::MovedTold, QString::fromLatin1(SourceDatabase),
             QStringLiteral("The catalog file was replaced, moved or removed since it was opened: ") + trouble->path);
}

// A change refused by a constraint or a trigger of the catalog is told through the
// connection's handler, in SQLite's words, and raised as RefusalTold, which is no program
// error. Without a handler nothing happens here (the caller raises the SQLite number).
void tellRefused(const SqliteError::Failure& failure, TroubleHandling* trouble)
{
    if ((failure.code & 0xFF) != SQLITE_CONSTRAINT || !trouble || std::this_thread::get_id() != trouble->owner ||
        !trouble->handlers.refused)
        return;
    trouble->handlers.refused(failure.message);
    ErrRaise(DbError::RefusalTold, QString::fromLatin1(SourceDatabase),
             QStringLiteral("The catalog refused the change: ") + failure.message);
}

// A refusal that a statement of another thread than the connection's own met, and that
// tellRefused left untold there: kept for the connection's thread, which tells it when it
// raises the failure (Database::raiseMetElsewhere).
void keepRefusalMetElsewhere(const SqliteError::Failure& failure, const ErrRecord& raised, TroubleHandling* trouble)
{
    if ((failure.code & 0xFF) != SQLITE_CONSTRAINT || !trouble || std::this_thread::get_id() == trouble->owner)
        return;
    const std::lock_guard lock(trouble->elsewhereLock);
    trouble->refusedElsewhere = raised.description;
    trouble->refusedElsewhereWords = failure.message;
}

// Names equal but for the case of ASCII letters (the engine's field names).
bool sameName(const char* a, const char* b)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    for (; *a && *b; ++a, ++b) {
        if (lower(*a) != lower(*b))
            return false;
    }
    return *a == *b;
}

} // namespace

// --- Statement ---

void Statement::Finalizer::operator()(sqlite3_stmt* stmt) const noexcept
{
    sqlite3_finalize(stmt);
}

Statement::Statement(sqlite3_stmt* stmt, std::shared_ptr<TroubleHandling> trouble)
    : m_stmt(stmt)
    , m_trouble(std::move(trouble))
{
}

Statement::~Statement() = default;

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        SqliteError::raise(sqlite3_db_handle(m_stmt.get()), rc, SourceStatement, sql());
}

QString Statement::sql() const
{
    return m_stmt ? QString::fromUtf8(sqlite3_sql(m_stmt.get())) : QString();
}

Statement& Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt.get(), index));
    return *this;
}

Statement& Statement::bind(int index, bool value)
{
    return bindInt64(index, Jet::fromBool(value));
}

Statement& Statement::bindInt64(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt.get(), index, value));
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    check(sqlite3_bind_double(m_stmt.get(), index, value));
    return *this;
}

Statement& Statement::bind(int index, QStringView value)
{
    // Encoded into a buffer of the parameter that lives as long as the binding, so SQLite
    // takes the text without a copy and no allocation happens once the buffer has grown. A
    // file name that is not valid UTF-8 is stored as its own bytes.
    if (index < 1 || index > sqlite3_bind_parameter_count(m_stmt.get()))
        check(sqlite3_bind_null(m_stmt.get(), index)); // raises SQLite's out-of-range error
    if (m_texts.size() < size_t(index))
        m_texts.resize(size_t(index));
    QByteArray& buffer = m_texts[size_t(index - 1)];
    buffer.resize(value.size() * 3 + 1);
    char* end = FileNames::encodeInto(buffer.data(), value);
    check(sqlite3_bind_text(m_stmt.get(), index, buffer.constData(), int(end - buffer.constData()), SQLITE_STATIC));
    return *this;
}

Statement& Statement::bind(int index, const QDateTime& value)
{
    if (!value.isValid())
        return bindNull(index);
    return bind(index, Jet::fromDateTime(value));
}

Statement& Statement::bind(int index, const QVariant& value)
{
    if (value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return bind(index, value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return bindInt64(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::QDateTime:
        return bind(index, value.toDateTime());
    case QMetaType::QDate:
        return bind(index, Jet::fromDate(value.toDate()));
    case QMetaType::QByteArray: {
        const QByteArray blob = value.toByteArray();
        check(sqlite3_bind_blob(m_stmt.get(), index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT));
        return *this;
    }
    default:
        return bind(index, value.toString());
    }
}

int Statement::parameterIndex(const char* name) const
{
    const int index = sqlite3_bind_parameter_index(m_stmt.get(), name);
    if (index == 0)
        ErrRaise(DbError::ItemNotFound, QString::fromLatin1(SourceStatement),
                 QStringLiteral("The statement has no parameter named ") + QString::fromUtf8(name));
    return index;
}

Statement& Statement::bindAll(const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        bind(int(i + 1), values[i]);
    return *this;
}

void Statement::clearBindings()
{
    sqlite3_clear_bindings(m_stmt.get());
}

bool Statement::step()
{
    sqlite3* db = sqlite3_db_handle(m_stmt.get());
    for (;;) {
        int rc = SQLITE_OK;
        SqliteError::Failure failure;
        {
            // The connection is held from the step until its failure is read: the scan's
            // writer thread writes on the same connection and would replace the failure.
            const SqliteError::ConnectionHold hold(db);
            // Checked while held, so that the other thread cannot end the transaction between
            // the look and the step.
            if (m_onlyInTransaction && sqlite3_get_autocommit(db))
                ErrRaise(DbError::NoTransaction, QString::fromLatin1(SourceStatement),
                         QStringLiteral("The transaction was already rolled back after an earlier error (in: ") +
                             sql().left(300) + u')');
            rc = sqlite3_step(m_stmt.get());
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                // The statement is reset so that it can run again; the connection keeps the
                // error.
                sqlite3_reset(m_stmt.get());
                failure = SqliteError::capture(db, rc);
            }
        }
        if (rc == SQLITE_ROW) {
            m_gaveRow = true;
            return true;
        }
        const bool midway = m_gaveRow;
        m_gaveRow = false;
        if (rc == SQLITE_DONE)
            return false;
        // A statement that failed on a lock changed nothing and runs again whole.
        if (isBusy(rc) && !midway && waitAgainForLock(m_trouble.get()))
            continue;
        tellDamage(rc, m_trouble.get());
        tellMoved(failure.code, m_trouble.get());
        tellRefused(failure, m_trouble.get());
        const ErrRecord raised = SqliteError::record(db, failure, SourceStatement, sql());
        keepRefusalMetElsewhere(failure, raised, m_trouble.get());
        ErrRaise(raised);
    }
}

int Statement::exec()
{
    while (step()) { }
    return sqlite3_changes(sqlite3_db_handle(m_stmt.get()));
}

void Statement::reset()
{
    sqlite3_reset(m_stmt.get());
    m_gaveRow = false;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt.get());
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt.get(), column));
}

int Statement::columnIndex(QStringView name) const
{
    // Column names are compared as UTF-8, so a lookup per row allocates once, not per column.
    const QByteArray wanted = name.toUtf8();
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        if (sameName(sqlite3_column_name(m_stmt.get(), i), wanted.constData()))
            return i;
    }
    return -1;
}

bool Statement::columnIsNull(int column) const
{
    return sqlite3_column_type(m_stmt.get(), column) == SQLITE_NULL;
}

qint64 Statement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_stmt.get(), column);
}

int Statement::columnInt(int column) const
{
    return sqlite3_column_int(m_stmt.get(), column);
}

double Statement::columnDouble(int column) const
{
    return sqlite3_column_double(m_stmt.get(), column);
}

QString Statement::columnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt.get(), column));
    return text ? FileNames::decode(QByteArrayView(text, sqlite3_column_bytes(m_stmt.get(), column))) : QString();
}

namespace {

// The first maxChars characters of the UTF-8 text of bytes bytes at text; a text longer than
// maxChars × 4 bytes needs only its first maxChars × 4 + 1 bytes at hand.
QString decodedBeginning(const char* text, qsizetype bytes, qsizetype maxChars)
{
    // No character takes more than four bytes; the cut falls where a character begins.
    if (bytes > maxChars * 4) {
        bytes = maxChars * 4;
        while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
            --bytes;
    }
    QString decoded = FileNames::decode(QByteArrayView(text, bytes));
    if (decoded.size() > maxChars) {
        decoded.truncate(maxChars);
        if (decoded.back().isHighSurrogate())
            decoded.chop(1);
    }
    return decoded;
}

} // namespace

QString Statement::columnText(int column, qsizetype maxChars) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt.get(), column));
    return text ? decodedBeginning(text, sqlite3_column_bytes(m_stmt.get(), column), maxChars) : QString();
}

// --- TextBeginnings ---

TextBeginnings::TextBeginnings(const Database& db, const QString& table, const QString& column)
    : m_database(db)
    , m_table(table.toUtf8())
    , m_column(column.toUtf8())
    // A text's bytes are in the file's encoding; a catalog in UTF-16 is read by a query.
    , m_utf8(db.lookup(QStringLiteral("PRAGMA encoding")).toString() == QLatin1String("UTF-8"))
{
}

TextBeginnings::~TextBeginnings()
{
    sqlite3_blob_close(m_blob);
}

QString TextBeginnings::read(qint64 rowid, qsizetype maxChars)
{
    if (!m_utf8)
        return readByQuery(rowid, maxChars);
    // One handle moves from row to row; a row whose value is not a text (Null) or that is
    // not there leaves the handle unusable, and the value is read by a query instead.
    int rc = m_blob ? sqlite3_blob_reopen(m_blob, rowid)
                    : sqlite3_blob_open(m_database.checked(SourceDatabase), "main", m_table.constData(),
                                        m_column.constData(), rowid, 0, &m_blob);
    if (rc != SQLITE_OK) {
        sqlite3_blob_close(m_blob);
        m_blob = nullptr;
        return readByQuery(rowid, maxChars);
    }
    const qsizetype bytes = std::min<qsizetype>(sqlite3_blob_bytes(m_blob), maxChars * 4 + 1);
    m_buffer.resize(bytes);
    rc = sqlite3_blob_read(m_blob, m_buffer.data(), int(bytes), 0);
    if (rc != SQLITE_OK)
        SqliteError::raise(
            m_database.checked(SourceDatabase), rc, SourceDatabase,
            QStringLiteral("reading %1.%2").arg(QString::fromUtf8(m_table), QString::fromUtf8(m_column)));
    return decodedBeginning(m_buffer.constData(), bytes, maxChars);
}

QString TextBeginnings::readByQuery(qint64 rowid, qsizetype maxChars)
{
    if (!m_query.isValid())
        m_query = m_database.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                         .arg(quoted(QString::fromUtf8(m_column)), quoted(QString::fromUtf8(m_table))));
    m_query.reset();
    m_query.bind(1, rowid);
    const QString text = m_query.step() ? m_query.columnText(0, maxChars) : QString();
    m_query.reset();
    return text;
}

bool Statement::columnBool(int column) const
{
    return Jet::toBool(sqlite3_column_int64(m_stmt.get(), column));
}

QDateTime Statement::columnDate(int column) const
{
    return Jet::toDateTime(columnStoredDate(column));
}

double Statement::columnStoredDate(int column) const
{
    const int type = sqlite3_column_type(m_stmt.get(), column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT ? sqlite3_column_double(m_stmt.get(), column)
                                                          : std::numeric_limits<double>::quiet_NaN();
}

QVariant Statement::columnValue(int column) const
{
    switch (sqlite3_column_type(m_stmt.get(), column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt.get(), column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt.get(), column));
    case SQLITE_TEXT:
        return QVariant(columnText(column));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt.get(), column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt.get(), column)));
    }
    default:
        return {};
    }
}

// --- Database ---

void Database::Closer::operator()(sqlite3* db) const noexcept
{
    // close_v2 also copes with statements that are still alive: the connection goes once
    // the last of them is finalized.
    sqlite3_close_v2(db);
}

sqlite3* Database::checked(const char* source) const
{
    if (!m_db && m_givenUp)
        ErrRaise(DbError::CatalogGivenUp, QString::fromLatin1(source), QStringLiteral("The catalog was given up"));
    if (!m_db)
        ErrRaise(DbError::ObjectClosed, QString::fromLatin1(source), QStringLiteral("The catalog is not open"));
    return m_db.get();
}

Database Database::connect(const QString& path, int flags, TroubleHandlers handlers, const char* vfs)
{
    // SQLite counts every allocation under one mutex of the whole process unless told not
    // to; nothing here reads those counts, and the search reads a catalog on several
    // connections at once. Only possible before the library starts: the first connection.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(configured);
    Database d;
    d.m_path = path;
    d.m_trouble = std::make_shared<TroubleHandling>();
    d.m_trouble->path = path;
    d.m_trouble->handlers = std::move(handlers);
    d.m_trouble->owner = std::this_thread::get_id();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(fileName(path).constData(), &raw, flags | SQLITE_OPEN_EXRESCODE, vfs);
    d.m_db.reset(raw);
    if (rc != SQLITE_OK)
        SqliteError::raise(raw, rc, SourceDatabase, {}, path);
    sqlite3_busy_timeout(raw, defaultBusyTimeoutMs);
    const int frc = JetFunctions::registerAll(raw);
    if (frc != SQLITE_OK)
        SqliteError::raise(raw, frc, SourceDatabase);
    d.execute(QStringLiteral("PRAGMA cache_size = -%1").arg(CacheSizeKiB));
    return d;
}

Database Database::open(const QString& path, OpenMode mode, TroubleHandlers handlers, ConnectionUse use)
{
    if (!fileExists(path))
        ErrRaise(DbError::FileNotFound, QString::fromLatin1(SourceDatabase),
                 QStringLiteral("The catalog file does not exist: ") + path, ENOENT);
    // Only a plain file holds a catalog. A folder, a device, a pipe or a socket (also one
    // reached through a link) and a link that leads nowhere are none: SQLite would fail on
    // each in a way of its own, or wait for ever on a pipe.
    struct stat st;
    if (::stat(fileName(path).constData(), &st) != 0) {
        if (errno == EACCES || errno == EPERM)
            SqliteError::raiseErrno(errno, SourceDatabase, QStringLiteral("The catalog cannot be reached"), path);
        ErrRaise(DbError::NotACatalog, QString::fromLatin1(SourceDatabase),
                 QStringLiteral("The link leads to no catalog file: ") + path, errno);
    }
    if (!S_ISREG(st.st_mode))
        ErrRaise(DbError::NotACatalog, QString::fromLatin1(SourceDatabase),
                 QStringLiteral("The path names no file, so no catalog: ") + path);
    const int flags = (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      (use == ConnectionUse::OneThread ? SQLITE_OPEN_NOMUTEX : 0);
    Database d = connect(path, flags, std::move(handlers));

    // SQLite reads nothing until the first statement: read the schema and the header now,
    // so that a file that is not a catalog, or a damaged one, is refused at once.
    d.lookup(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    if (d.lookup(QStringLiteral("PRAGMA application_id")).toLongLong() != ApplicationId)
        ErrRaise(DbError::NotACatalog, QString::fromLatin1(SourceDatabase),
                 QStringLiteral("The file is not a catalog: ") + path);

    if (mode == OpenMode::ReadWrite) {
        // SQLite opens a write-protected file read-only without a word, and a folder that
        // cannot hold the journal only shows at the first write: both mean this file
        // cannot be opened for writing.
        if (sqlite3_db_readonly(d.m_db.get(), "main") == 1) {
            const int err = writeAccess(path);
            ErrRaise(DbError::CannotOpen, QString::fromLatin1(SourceDatabase),
                     QStringLiteral("The catalog is write-protected: ") + path, err);
        }
        const QString folder = QFileInfo(path).absolutePath();
        if (const int err = writeAccess(folder))
            ErrRaise(DbError::CannotOpen, QString::fromLatin1(SourceDatabase),
                     QStringLiteral("The folder of the catalog cannot be written to: ") + folder, err);
        d.discardStaleJournal();
    }
    return d;
}

void Database::discardStaleJournal()
{
    // A write that was ended before its commit leaves a journal whose header SQLite has not
    // written yet (all zeros) or an empty one: no journal to roll back, which SQLite skips
    // and replaces at the next write, however large it is. A hot journal is SQLite's to roll
    // back, and the first read has done so. The stale one goes while this connection holds
    // the reserved lock, so that no other connection is writing a journal of its own; when
    // another holds it, the journal stays for that one's commit to replace. The journal is the
    // one SQLite names for the file it opened, beside the file a link leads to.
    sqlite3* db = m_db.get();
    const char* const name = sqlite3_filename_journal(sqlite3_db_filename(db, "main"));
    if (!name || !*name)
        return;
    const QByteArray journal(name);
    struct stat st;
    if (::lstat(journal.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    sqlite3_busy_timeout(db, 0);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        const int fd = ::open(journal.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            char first = 0;
            if (::pread(fd, &first, 1, 0) >= 0 && first == 0)
                ::unlink(journal.constData());
            ::close(fd);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_busy_timeout(db, defaultBusyTimeoutMs);
}

Database Database::openExclusive(const QString& path, TroubleHandlers handlers)
{
    // A compacted copy that this connection writes (vacuumInto) gets its work file's mark.
    Database d = connect(path, SQLITE_OPEN_READWRITE, std::move(handlers), MarkedDatabases::vfsName());
    if (sqlite3_db_readonly(d.m_db.get(), "main") == 1)
        ErrRaise(DbError::CannotOpen, QString::fromLatin1(SourceDatabase),
                 QStringLiteral("The file is write-protected, so it cannot be locked: ") + path, writeAccess(path));
    // Before the lock: a write transaction on an empty file would give it a database header.
    if (d.lookup(QStringLiteral("PRAGMA application_id")).toLongLong() != ApplicationId)
        ErrRaise(DbError::NotACatalog, QString::fromLatin1(SourceDatabase),
                 QStringLiteral("The file is not a catalog: ") + path);
    // The transaction takes the lock as every writer does, waiting between tries without
    // holding anything; the locking mode then keeps it once the transaction has ended.
    d.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    d.execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    d.execute(QStringLiteral("COMMIT"));
    return d;
}

Database Database::create(const QString& path)
{
    // Taking the name with O_EXCL makes sure that no existing file is ever written to; an
    // empty file is an empty SQLite database.
    const int fd = ::open(fileName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        if (err == EEXIST)
            ErrRaise(DbError::FileExists, QString::fromLatin1(SourceDatabase),
                     QStringLiteral("A file already exists at ") + path, err);
        SqliteError::raiseErrno(err, SourceDatabase, QStringLiteral("The catalog cannot be created"), path);
    }
    ::close(fd);
    try {
        Database d = createIn(path);
        d.markAsCatalog();
        return d;
    } catch (...) {
        ::unlink(fileName(path).constData());
        throw;
    }
}

Database Database::createIn(const QString& path)
{
    refuseUnlessFreeOrEmpty(path);
    // The header gets the work file's mark (WorkFile).
    Database d = connect(path, SQLITE_OPEN_READWRITE, {}, MarkedDatabases::vfsName());
    // A pointer map lets SQLite step over a long text's overflow pages instead of reading
    // them all to reach the fields stored after it; it can only be chosen before the first
    // table. Free pages stay as they are until the catalog is compacted.
    d.execute(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL"));
    return d;
}

void Database::markAsCatalog()
{
    execute(QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId));
}

void Database::close()
{
    m_db.reset();
}

void Database::giveUp()
{
    m_db.reset();
    m_givenUp = true;
}

bool Database::isReadOnly() const
{
    return sqlite3_db_readonly(checked(SourceDatabase), "main") == 1;
}

void Database::setQueryOnly(bool on)
{
    checked(SourceDatabase);
    execute(on ? QStringLiteral("PRAGMA query_only = 1") : QStringLiteral("PRAGMA query_only = 0"));
}

bool Database::isQueryOnly() const
{
    return lookup(QStringLiteral("PRAGMA query_only")).toLongLong() != 0;
}

bool Database::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db.get()) == 0;
}

void Database::refuseIfMoved() const
{
    int moved = 0;
    if (sqlite3_file_control(checked(SourceDatabase), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved)
        return;
    tellMoved(SQLITE_READONLY_DBMOVED, m_trouble.get());
    ErrRaise(DbError::CatalogMoved, QString::fromLatin1(SourceDatabase),
             QStringLiteral("The catalog file was replaced, moved or removed since it was opened: ") + m_path);
}

void Database::setBusyTimeout(int ms)
{
    sqlite3_busy_timeout(checked(SourceDatabase), ms);
}

void Database::setDefaultBusyTimeout(int ms)
{
    defaultBusyTimeoutMs = ms > 0 ? ms : BusyTimeoutMs;
}

void Database::setTroubleHandlers(TroubleHandlers handlers)
{
    checked(SourceDatabase);
    m_trouble->handlers = std::move(handlers);
}

void Database::raiseMetElsewhere(const ErrRecord& failure) const
{
    if (m_trouble && DbError::isRefusal(failure.number)) {
        SqliteError::Failure refusal;
        refusal.code = DbError::sqliteCode(failure.number);
        {
            const std::lock_guard lock(m_trouble->elsewhereLock);
            // Another thread's later refusal has taken the place of this one: its words are
            // the description's.
            refusal.message = m_trouble->refusedElsewhere == failure.description ? m_trouble->refusedElsewhereWords
                                                                                 : failure.description;
        }
        tellRefused(refusal, m_trouble.get());
    }
    ErrRaise(failure);
}

Statement Database::prepare(const QString& sql) const
{
    sqlite3* db = checked(SourceDatabase);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), 0, &stmt, &tail);
    // Reading the schema can meet a lock that another program holds.
    while (isBusy(rc) && waitAgainForLock(m_trouble.get()))
        rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), 0, &stmt, &tail);
    Statement s(stmt, m_trouble);
    if (rc != SQLITE_OK) {
        tellDamage(rc, m_trouble.get());
        SqliteError::raise(db, rc, SourceDatabase, sql);
    }
    if (!stmt)
        ErrRaise(DbError::SqliteFirst + SQLITE_MISUSE, QString::fromLatin1(SourceDatabase),
                 QStringLiteral("The SQL text holds no statement: ") + sql);
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';')
            ErrRaise(DbError::MultipleStatements, QString::fromLatin1(SourceDatabase),
                     QStringLiteral("One statement at a time: ") + sql);
    }
    return s;
}

int Database::execute(const QString& sql, const QVariantList& params)
{
    Statement s = prepare(sql);
    s.bindAll(params);
    return s.exec();
}

QVariant Database::lookup(const QString& sql, const QVariantList& params) const
{
    Statement s = prepare(sql);
    s.bindAll(params);
    return s.step() ? s.columnValue(0) : QVariant();
}

bool Database::tableExists(QStringView table) const
{
    return lookup(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?"), {table.toString()})
        .isValid();
}

bool Database::fieldExists(QStringView table, QStringView field) const
{
    return tableExists(table) && lookup(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"),
                                        {table.toString(), field.toString()})
                                     .isValid();
}

bool Database::indexExists(QStringView index) const
{
    return lookup(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?"), {index.toString()})
        .isValid();
}

bool Database::queryExists(QStringView query) const
{
    return lookup(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'view' AND name = ?"), {query.toString()})
        .isValid();
}

QString Database::columnSql(const QString& table, const FieldDef& f)
{
    QString sql = quoted(f.name);
    const auto constraint = [&](const QString& name, const QString& check) {
        sql += QStringLiteral(" CONSTRAINT ") + quoted(QString(table + u'.' + f.name + QStringLiteral(": ") + name)) +
               QStringLiteral(" CHECK (") + check + u')';
    };
    if (f.key) {
        // The key is the rowid: unique in the file, and Max() of it costs nothing.
        sql += QStringLiteral(" INTEGER PRIMARY KEY");
    } else {
        switch (f.type) {
        case JetType::Boolean:
        case JetType::Integer:
        case JetType::Long:
            sql += QStringLiteral(" INTEGER");
            break;
        case JetType::Double:
        case JetType::Date:
            sql += QStringLiteral(" REAL");
            break;
        case JetType::Text:
        case JetType::Memo:
            sql += QStringLiteral(" TEXT COLLATE NOCASE");
            break;
        }
    }
    if (!f.defaultSql.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + f.defaultSql;
    if (f.type == JetType::Boolean)
        constraint(QStringLiteral("not a Yes/No value (-1 or 0)"), quoted(f.name) + QStringLiteral(" IN (-1, 0)"));
    if (f.type == JetType::Text && f.size > 0)
        constraint(QStringLiteral("longer than %1 characters").arg(f.size),
                   QStringLiteral("length(") + quoted(f.name) + QStringLiteral(") <= ") + QString::number(f.size));
    if ((f.type == JetType::Text || f.type == JetType::Memo) && !f.allowEmpty)
        constraint(QStringLiteral("empty text not allowed"), quoted(f.name) + QStringLiteral(" <> ''"));
    return sql;
}

QString Database::tableSql(const TableDef& table)
{
    QStringList columns;
    for (const FieldDef& f : table.fields)
        columns << columnSql(table.name, f);
    return QStringLiteral("CREATE TABLE ") + quoted(table.name) + QStringLiteral(" (\n    ") +
           columns.join(QStringLiteral(",\n    ")) + QStringLiteral("\n)");
}

void Database::createTable(const TableDef& table)
{
    execute(tableSql(table));
    for (const IndexDef& index : table.indexes)
        createIndex(table.name, index);
}

void Database::addField(const QString& table, const FieldDef& field)
{
    execute(QStringLiteral("ALTER TABLE ") + quoted(table) + QStringLiteral(" ADD COLUMN ") + columnSql(table, field));
}

void Database::createIndex(const QString& table, const IndexDef& index)
{
    execute((index.unique ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ")) +
            quoted(index.name) + QStringLiteral(" ON ") + quoted(table) + QStringLiteral(" (") + quoted(index.field) +
            u')');
}

void Database::createQuery(const QueryDef& query)
{
    execute(QStringLiteral("CREATE VIEW ") + quoted(query.name) + QStringLiteral(" AS ") + query.sql);
}

void Database::setQuerySql(const QString& query, const QString& sql)
{
    if (!queryExists(query))
        ErrRaise(DbError::ItemNotFound, QString::fromLatin1(SourceDatabase),
                 QStringLiteral("There is no stored query named ") + query);
    execute(QStringLiteral("DROP VIEW ") + quoted(query));
    createQuery({query, sql});
}

namespace {

// The name a column definition begins with, unquoted ("\"Path\" TEXT ..." gives Path).
QString definedName(const QString& definition)
{
    const QString d = definition.trimmed();
    if (d.isEmpty())
        return {};
    const QChar open = d.front();
    const QChar close = open == u'[' ? QChar(u']') : open;
    if (open == u'"' || open == u'`' || open == u'[') {
        QString name;
        for (qsizetype i = 1; i < d.size(); ++i) {
            if (d[i] == close) {
                if (close != u']' && i + 1 < d.size() && d[i + 1] == close) {
                    name += close;
                    ++i;
                    continue;
                }
                return name;
            }
            name += d[i];
        }
        return name;
    }
    qsizetype end = 0;
    while (end < d.size() && !d[end].isSpace())
        ++end;
    return d.left(end);
}

QStringList schemaTexts(const Database& db, const QString& sql, const QVariantList& params)
{
    QStringList out;
    Statement s = db.prepare(sql);
    s.bindAll(params);
    while (s.step())
        out << s.columnText(0);
    return out;
}

} // namespace

QStringList Database::columnDefinitions(const QString& createTableSql)
{
    // The list between the first "(" and its closing ")", split at the commas that lie
    // outside quotes and parentheses.
    QStringList out;
    const qsizetype open = createTableSql.indexOf(u'(');
    if (open < 0)
        return out;
    int depth = 0;
    QChar quote;
    QString current;
    for (qsizetype i = open + 1; i < createTableSql.size(); ++i) {
        const QChar c = createTableSql[i];
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'' || c == u'`') {
            quote = c;
        } else if (c == u'[') {
            quote = QChar(u']');
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (depth == 0) {
                out << current.trimmed();
                return out;
            }
            --depth;
        } else if (c == u',' && depth == 0) {
            out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    return out;
}

QString Database::fieldDefinition(const QString& table, const QString& field) const
{
    const QVariant created =
        lookup(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?"), {table});
    if (created.isNull())
        return {};
    for (const QString& column : columnDefinitions(created.toString())) {
        if (definedName(column) == field)
            return column.trimmed();
    }
    return {};
}

void Database::alterField(const QString& table, const FieldDef& field)
{
    const QVariant created =
        lookup(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?"), {table});
    if (created.isNull())
        ErrRaise(DbError::ItemNotFound, QString::fromLatin1(SourceDatabase),
                 QStringLiteral("The catalog has no table named ") + table);
    QStringList columns = columnDefinitions(created.toString());
    qsizetype at = -1;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (definedName(columns[i]) == field.name)
            at = i;
    }
    if (at < 0)
        ErrRaise(DbError::ItemNotFound, QString::fromLatin1(SourceDatabase),
                 QStringLiteral("The table %1 has no field named %2").arg(table, field.name));
    columns[at] = columnSql(table, field);

    // What goes with the old table is made again for the new one: its indexes and triggers,
    // and the stored queries, which SQLite checks against the tables while one is renamed.
    const QStringList indexes =
        schemaTexts(*this,
                    QStringLiteral("SELECT sql FROM sqlite_schema WHERE type IN ('index', 'trigger') AND tbl_name = ? "
                                   "AND sql IS NOT NULL ORDER BY rowid"),
                    {table});
    const QStringList viewNames =
        schemaTexts(*this, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'view' ORDER BY rowid"), {});
    const QStringList viewSql =
        schemaTexts(*this, QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'view' ORDER BY rowid"), {});
    const QString rebuilt = table + QStringLiteral("_Rebuilt");
    for (const QString& view : viewNames)
        execute(QStringLiteral("DROP VIEW ") + quoted(view));
    execute(QStringLiteral("CREATE TABLE ") + quoted(rebuilt) + QStringLiteral(" (\n    ") +
            columns.join(QStringLiteral(",\n    ")) + QStringLiteral("\n)"));
    execute(QStringLiteral("INSERT INTO ") + quoted(rebuilt) + QStringLiteral(" SELECT * FROM ") + quoted(table));
    execute(QStringLiteral("DROP TABLE ") + quoted(table));
    execute(QStringLiteral("ALTER TABLE ") + quoted(rebuilt) + QStringLiteral(" RENAME TO ") + quoted(table));
    for (const QString& sql : indexes)
        execute(sql);
    for (const QString& sql : viewSql)
        execute(sql);
}

void Database::vacuumInto(const QString& target, const std::function<void()>& written) const
{
    checked(SourceDatabase);
    refuseUnlessFreeOrEmpty(target);
    try {
        // The copy gets a pointer map (see create) when the catalog has none. Only a catalog
        // without one takes the setting on a read-only connection; one that has a map keeps it.
        if (lookup(QStringLiteral("PRAGMA auto_vacuum")).toLongLong() == 0)
            prepare(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL")).exec();
        // The copy is written as it is made, through a small cache and without syncs of its
        // own: its commit then has little left to write after the copy's header, which SQLite
        // writes first, and the copy is synced once, below. The catalog itself is not written.
        const QByteArray restoring =
            "PRAGMA cache_size = " + QByteArray::number(lookup(QStringLiteral("PRAGMA cache_size")).toLongLong()) +
            "; PRAGMA synchronous = " + QByteArray::number(lookup(QStringLiteral("PRAGMA synchronous")).toLongLong());
        prepare(QStringLiteral("PRAGMA cache_size = 256")).exec();
        prepare(QStringLiteral("PRAGMA synchronous = OFF")).exec();
        const auto restore =
            qScopeGuard([&] { sqlite3_exec(m_db.get(), restoring.constData(), nullptr, nullptr, nullptr); });
        Statement s = prepare(QStringLiteral("VACUUM INTO ?"));
        s.bind(1, target);
        s.exec();
        if (written)
            written();
        if (const int err = syncFile(target))
            SqliteError::raiseErrno(err, SourceDatabase, QStringLiteral("The compacted catalog cannot be written"),
                                    target);
    } catch (...) {
        ::unlink(fileName(target).constData());
        throw;
    }
}

void Database::CompactDatabase(const QString& source, const QString& target)
{
    const Database d = open(source, OpenMode::ReadOnly);
    d.vacuumInto(target);
}
