#include "platform/Recordset.h"

#include "base/ErrorHandling.h"
#include "platform/DbError.h"

namespace {

const QString SourceRecordset = QStringLiteral("Catalog.Recordset");

QString quoted(QStringView name)
{
    QString q = name.toString();
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

[[noreturn]] void noCurrentRecord()
{
    ErrRaise(DbError::NoCurrentRecord, SourceRecordset, QStringLiteral("No current record"));
}

[[noreturn]] void itemNotFound(QStringView name)
{
    ErrRaise(DbError::ItemNotFound, SourceRecordset,
             QStringLiteral("Item not found in this collection: ") + name.toString());
}

} // namespace

// --- Snapshot ---

Snapshot::Snapshot(const Database& db, const QString& sql, const QVariantList& params)
    : m_stmt(db.prepare(sql))
{
    m_stmt.bindAll(params);
    m_hasRow = m_stmt.step();
}

void Snapshot::requireRow() const
{
    if (!m_hasRow)
        noCurrentRecord();
}

void Snapshot::moveNext()
{
    requireRow();
    m_hasRow = m_stmt.step();
}

int Snapshot::fieldIndex(QStringView name) const
{
    if (!m_stmt.isValid())
        ErrRaise(DbError::ObjectClosed, SourceRecordset, QStringLiteral("The record set is closed"));
    const int i = m_stmt.columnIndex(name);
    if (i < 0)
        itemNotFound(name);
    return i;
}

QVariant Snapshot::field(QStringView name) const
{
    const int i = fieldIndex(name);
    requireRow();
    return m_stmt.columnValue(i);
}

QVariant Snapshot::field(int column) const
{
    requireRow();
    if (column < 0 || column >= m_stmt.columnCount())
        itemNotFound(QString::number(column));
    return m_stmt.columnValue(column);
}

const Statement& Snapshot::row() const
{
    requireRow();
    return m_stmt;
}

void Snapshot::close()
{
    m_stmt = Statement();
    m_hasRow = false;
}

// --- Dynaset ---

Dynaset::Dynaset(Database& db, const QString& table, const QString& condition, const QVariantList& params)
    : m_db(&db)
    , m_table(table)
    , m_condition(condition)
    , m_params(params)
{
    Statement info = db.prepare(QStringLiteral("SELECT name, pk, type FROM pragma_table_info(?) ORDER BY cid"));
    info.bind(1, table);
    int keyParts = 0;
    int keyColumn = -1;
    while (info.step()) {
        if (info.columnInt(1) > 0) {
            ++keyParts;
            if (info.columnText(2).compare(u"INTEGER", Qt::CaseInsensitive) == 0)
                keyColumn = int(m_columns.size());
        }
        m_columns << info.columnText(0);
    }
    if (m_columns.isEmpty())
        itemNotFound(table);
    m_keyColumn = keyParts == 1 ? keyColumn : -1;
    m_fetch = db.prepare(QStringLiteral("SELECT * FROM ") + quoted(table) + QStringLiteral(" WHERE rowid = ?"));
}

int Dynaset::column(QStringView name) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    itemNotFound(name);
}

void Dynaset::loadKeys()
{
    if (m_keysLoaded)
        return;
    if (!m_db)
        ErrRaise(DbError::ObjectClosed, SourceRecordset, QStringLiteral("The record set is closed"));
    Statement s = m_db->prepare(QStringLiteral("SELECT rowid FROM ") + quoted(m_table) + u' ' + m_condition);
    s.bindAll(m_params);
    while (s.step())
        m_keys.push_back(s.columnInt64(0));
    m_keysLoaded = true;
}

bool Dynaset::eof()
{
    loadKeys();
    return m_pos >= m_keys.size();
}

void Dynaset::loadRow()
{
    if (eof())
        noCurrentRecord();
    if (m_rowLoaded)
        return;
    m_fetch.reset();
    m_fetch.bind(1, m_keys[m_pos]);
    if (!m_fetch.step())
        ErrRaise(DbError::RecordDeleted, SourceRecordset, QStringLiteral("The record was deleted"));
    m_row.clear();
    for (int i = 0; i < m_fetch.columnCount(); ++i)
        m_row << m_fetch.columnValue(i);
    m_fetch.reset();
    m_rowLoaded = true;
}

void Dynaset::moveNext()
{
    if (eof())
        noCurrentRecord();
    m_mode = Mode::None;
    ++m_pos;
    m_rowLoaded = false;
}

QVariant Dynaset::field(QStringView name)
{
    const int i = column(name);
    if (m_mode != Mode::None && m_set[size_t(i)])
        return m_pending[i];
    if (m_mode == Mode::Adding)
        return {};
    loadRow();
    return m_row[i];
}

void Dynaset::addNew()
{
    if (!m_db)
        ErrRaise(DbError::ObjectClosed, SourceRecordset, QStringLiteral("The record set is closed"));
    m_mode = Mode::Adding;
    m_pending = QVariantList(m_columns.size());
    m_set.assign(size_t(m_columns.size()), false);
}

void Dynaset::edit()
{
    loadRow();
    m_mode = Mode::Editing;
    m_pending = QVariantList(m_columns.size());
    m_set.assign(size_t(m_columns.size()), false);
}

void Dynaset::setField(QStringView name, const QVariant& value)
{
    const int i = column(name);
    if (m_mode == Mode::None)
        ErrRaise(DbError::NotUpdating, SourceRecordset, QStringLiteral("A field is set without AddNew or Edit"));
    m_pending[i] = value;
    m_set[size_t(i)] = true;
}

void Dynaset::prepareWrite(const QString& sql)
{
    // Rows added or edited one after another set the same fields: one statement serves.
    if (sql != m_writeSql || !m_write.isValid()) {
        m_write = m_db->prepare(sql);
        m_writeSql = sql;
    }
    m_write.reset();
    m_write.clearBindings();
}

void Dynaset::update()
{
    if (m_mode == Mode::None)
        ErrRaise(DbError::NotUpdating, SourceRecordset, QStringLiteral("Update without AddNew or Edit"));
    if (m_keyColumn >= 0) {
        const size_t k = size_t(m_keyColumn);
        const bool nullKey = m_mode == Mode::Adding ? (!m_set[k] || m_pending[m_keyColumn].isNull())
                                                    : (m_set[k] && m_pending[m_keyColumn].isNull());
        if (nullKey)
            ErrRaise(DbError::NullKey, SourceRecordset,
                     QStringLiteral("The key field ") + m_table + u'.' + m_columns[m_keyColumn] +
                         QStringLiteral(" cannot be Null"));
    }
    QStringList names;
    QVariantList values;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_set[size_t(i)]) {
            names << quoted(m_columns[i]);
            values << m_pending[i];
        }
    }
    if (m_mode == Mode::Adding) {
        QString sql = QStringLiteral("INSERT INTO ") + quoted(m_table);
        if (names.isEmpty())
            sql += QStringLiteral(" DEFAULT VALUES");
        else
            sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                   QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
        prepareWrite(sql);
        m_write.bindAll(values);
        m_write.exec();
    } else if (!names.isEmpty()) {
        prepareWrite(QStringLiteral("UPDATE ") + quoted(m_table) + QStringLiteral(" SET ") +
                     names.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE rowid = ?"));
        m_write.bindAll(values);
        m_write.bind(int(values.size() + 1), m_keys[m_pos]);
        m_write.exec();
        if (m_keyColumn >= 0 && m_set[size_t(m_keyColumn)])
            m_keys[m_pos] = m_pending[m_keyColumn].toLongLong();
        m_rowLoaded = false;
    }
    m_mode = Mode::None;
}

void Dynaset::cancelUpdate()
{
    m_mode = Mode::None;
}

void Dynaset::close()
{
    m_fetch = Statement();
    m_write = Statement();
    m_db = nullptr;
    m_mode = Mode::None;
}
