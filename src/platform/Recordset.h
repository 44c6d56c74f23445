#pragma once
// Record sets over a catalog: a snapshot reads the rows of any query once, forward; a
// dynaset edits and adds rows of one table. Fields are looked up by name regardless of case;
// an unknown name raises ItemNotFound, reading past the last row NoCurrentRecord.

#include "platform/Database.h"

#include <QStringList>

#include <vector>

// A read cursor: the statement runs when the snapshot opens and stands on the first row.
class Snapshot {
public:
    Snapshot(const Database& db, const QString& sql, const QVariantList& params = {});

    bool eof() const { return !m_hasRow; }
    void moveNext();

    int fieldIndex(QStringView name) const;
    QVariant field(QStringView name) const;
    QVariant field(int column) const;
    // The current row, for the typed getters (columnText, columnBool, columnDate, ...).
    const Statement& row() const;

    void close();

private:
    void requireRow() const;

    Statement m_stmt;
    bool m_hasRow = false;
};

// An editing cursor over the rows of one table that a condition selects. The set of rows
// is fixed when it is first read (by rowid), so editing rows while walking them never
// visits a row twice. AddNew or Edit, setField, then Update stores the row in one
// statement; fields left unset on AddNew take their defaults. A table whose key is its
// rowid refuses a Null key (NullKey).
class Dynaset {
public:
    // condition: the SQL after "FROM table", such as "WHERE IDCD = ?" or "ORDER BY ID", or
    // empty for every row; params are bound to it in order.
    Dynaset(Database& db, const QString& table, const QString& condition = {}, const QVariantList& params = {});

    bool eof();
    void moveNext();
    QVariant field(QStringView name);

    void addNew();
    void edit();
    void setField(QStringView name, const QVariant& value);
    void update();
    void cancelUpdate();

    void close();

private:
    enum class Mode { None, Adding, Editing };

    int column(QStringView name) const;
    void loadKeys();
    void loadRow();
    void prepareWrite(const QString& sql);

    Database* m_db;
    QString m_table;
    QString m_condition;
    QVariantList m_params;
    QStringList m_columns;
    int m_keyColumn = -1; // the column that is the rowid, if any

    bool m_keysLoaded = false;
    std::vector<qint64> m_keys;
    size_t m_pos = 0;
    bool m_rowLoaded = false;
    QVariantList m_row;

    Mode m_mode = Mode::None;
    QVariantList m_pending;
    std::vector<bool> m_set;

    Statement m_fetch;
    Statement m_write;
    QString m_writeSql;
};
