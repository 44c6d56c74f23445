#pragma once
// The definition of a catalog table, field, index and stored query as data. Creating a
// catalog, the later upgrade steps and the schema probes all read one such definition, and
// the catalog layer turns it into SQLite's DDL.

#include <QString>
#include <QStringView>

#include <vector>

// The engine's field types and how each is stored: Boolean, Integer and Long as INTEGER (a
// flag as -1 or 0), Double and Date as REAL (a date as days since 30 December 1899), Text and
// Memo as TEXT compared without regard to case.
enum class JetType : quint8 { Boolean, Integer, Long, Double, Date, Text, Memo };

struct FieldDef {
    QString name;
    JetType type = JetType::Long;
    int size = 0;           // Text: the most characters it holds; 0 for no limit
    bool allowEmpty = true; // Text and Memo: whether the empty string may be stored
    QString defaultSql;     // the default value as an SQL expression; empty for none
    bool key = false;       // the table's key: unique in the file, never Null
};

struct IndexDef {
    QString name; // unique in the file
    QString field;
    bool unique = false; // a unique index still accepts any number of Nulls
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields; // in their order in a new catalog
    std::vector<IndexDef> indexes;

    // The field of that name (exact case), or nullptr.
    const FieldDef* field(QStringView fieldName) const
    {
        for (const FieldDef& f : fields)
            if (f.name == fieldName)
                return &f;
        return nullptr;
    }
    // The key field, or nullptr for a table without one.
    const FieldDef* key() const
    {
        for (const FieldDef& f : fields)
            if (f.key)
                return &f;
        return nullptr;
    }
};

// A stored query: a view whose SQL text can be replaced.
struct QueryDef {
    QString name;
    QString sql;
};
