#include "support/TestCatalog.h"

#include "catalog/CatalogSchema.h"
#include "platform/Recordset.h"
#include "platform/Workspace.h"

#include <QFile>

#include <sqlite3.h>

namespace TestCatalog {

Database create(const QString& path)
{
    Database db = Database::create(path);
    Workspace ws(db);
    Transaction t(ws);
    CatalogSchema::createAll(db);
    t.commit();
    return db;
}

void addDisks(Database& db, int firstId, int count, int entries)
{
    Workspace ws(db);
    Transaction t(ws);
    Statement disk = db.prepare(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX) VALUES (?, ?, 1, 1)"));
    Statement folder = db.prepare(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (?, ?, '/')"));
    Statement element =
        db.prepare(QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, RealName) VALUES (?, ?, ?, ?)"));
    Statement scope =
        db.prepare(QStringLiteral("INSERT INTO SearchWhere (IDCD, Path, Mode) VALUES (?, 'scope', NULL)"));
    Statement loan = db.prepare(QStringLiteral("INSERT INTO LoanHistory (IDHistory, IDCD, IDB) VALUES (?, ?, 1)"));
    for (int id = firstId; id < firstId + count; ++id) {
        disk.bind(1, id).bind(2, QStringLiteral("Disk %1").arg(id)).exec();
        disk.reset();
        folder.bind(1, id).bind(2, id).exec();
        folder.reset();
        for (int e = 0; e < entries; ++e) {
            const QString name =
                QStringLiteral("entry %1 of disk %2 with a name long enough to fill a page.txt").arg(e).arg(id);
            element.bind(1, id * 1000000 + e).bind(2, id).bind(3, name).bind(4, name).exec();
            element.reset();
        }
        scope.bind(1, id).exec();
        scope.reset();
        loan.bind(1, id).bind(2, id).exec();
        loan.reset();
    }
    t.commit();
}

QStringList rows(const Database& db, const QString& sql)
{
    QStringList out;
    for (Snapshot s(db, sql); !s.eof(); s.moveNext()) {
        QStringList fields;
        for (int i = 0; i < s.row().columnCount(); ++i) {
            const QVariant v = s.field(i);
            fields << (v.isNull() ? QStringLiteral("{Null}") : v.toString());
        }
        out << fields.join(u'|');
    }
    return out;
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString plainExecute(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    QString error;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            error = QString::fromUtf8(message ? message : "failed");
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return error;
}

OtherProgramLock::OtherProgramLock(const QString& path, Kind kind)
    : m_db(Database::open(path, OpenMode::ReadWrite))
{
    if (kind == Kind::Exclusive) {
        m_db.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    } else {
        m_db.execute(QStringLiteral("BEGIN IMMEDIATE"));
        m_db.execute(QStringLiteral("UPDATE AccessMode SET DefaultIsFull = DefaultIsFull"));
    }
    m_held = true;
}

OtherProgramLock::~OtherProgramLock()
{
    if (m_held)
        release();
}

void OtherProgramLock::release()
{
    m_db.execute(QStringLiteral("COMMIT"));
    m_held = false;
}

void whileAnotherProgramWrites(const QString& path, const QString& sql, ScriptedPrompts& prompts,
                               Prompts::Answer answer, const std::function<void()>& run)
{
    OtherProgramLock other(path, OtherProgramLock::Kind::Writing);
    other.connection().execute(sql);
    prompts.answerNext(answer);
    prompts.whenShown = [&](const Prompts::Message&) {
        if (answer == Prompts::Answer::Retry && other.held())
            other.release();
    };
    run();
    prompts.whenShown = nullptr;
}

} // namespace TestCatalog
