#pragma once
// What the search window's criteria say, read from its controls at the moment a search
// starts, and the SQL that GetWhereDisk and GetWhere make of them. The window fills one
// SearchCriteria; the builders keep no state and write nothing.
//
// Every value the user gave (search words, scope paths, node segments, drive types, dates,
// sizes, IDs) is bound through "?"; the field names come from fixed lists here, so no text
// of the user or of a catalog ever stands in the SQL.

#include "core/Common.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QVariantList>

#include <optional>

namespace CatalogSearch {

// A row of the drive-type check list: one kind of disk present in the catalog.
struct DriveTypeRow {
    QString dtype; // DriveTypeCode, FOLDER for scanned folders
    bool checked = false;
};

// A row of the scope check list: a disk or a folder of a disk, or a category, location or
// contact node with everything below it.
struct ScopeRow {
    bool group = false; // a tree node
    qint32 id = 0;      // the disk's IDCD, or the node's ID
    qint16 mode = 0;    // TreeMode of a node: 0 categories, 1 locations, 2 contacts
    QString name;       // the disk's or the node's name
    QString dtype;      // a disk's kind (its picture)
    QString path;       // a disk or folder scope: its stored path (closed by "/")
    bool checked = false;

    // The node's Pedigree segment ("ID12E"); the empty text for a disk scope.
    QString segment() const;
    // The path as the list shows it: without its closing "/", except the root "/".
    QString shownPath() const;
};

// The units of the size limits: the index of the unit list.
enum class SizeUnit : int { Bytes = 0, KB = 1, MB = 2, GB = 3 };
double sizeFactor(int unitIndex);

struct SizeLimit {
    bool on = false;
    QString text; // a number in the user's locale
    int unit = int(SizeUnit::KB);
};

// The attribute test's modes, the index of its list.
enum class AttrMode : int { AnyOfTheSelected = 0, AllOfTheSelected = 1, SelectedOnly = 2 };

struct SearchCriteria {
    QList<DriveTypeRow> driveTypes;
    QList<ScopeRow> scopes;

    QString text;
    bool inName = true;
    bool inComment = false;
    bool exact = false;
    Common::WordsMode wordsMode = Common::WordsMode::AnyOfTheseWords;

    bool disks = false;
    bool folders = true;
    bool files = true;
    bool subFolders = true;
    bool archives = false; // entries listed inside scanned archives

    // Last-write limits; set only when the limit is ticked and holds a date.
    std::optional<QDate> dateMin;
    std::optional<QDate> dateMax;
    SizeLimit sizeMin;
    SizeLimit sizeMax;

    bool attrOn = false;
    int attrMode = int(AttrMode::AnyOfTheSelected);
    bool archive = false, readOnly = false, hidden = false, system = false, compressed = false;
};

// A statement with one "?" per value, bound in order; empty when the stage must not run.
struct SqlQuery {
    QString sql;
    QVariantList values;
    bool isEmpty() const { return sql.isEmpty(); }
};

// The disk query: the disks of the ticked drive types and nodes that match the criteria.
// Empty when Disks is not ticked, nothing is ticked in the lists, or neither name box is.
SqlQuery GetWhereDisk(const SearchCriteria& c, const QLocale& locale = QLocale::system());
// The element query, and in strCount the query that counts its rows (column CNT). Empty
// when no kind of entry is wanted, nothing is ticked in the lists, or neither name box is.
SqlQuery GetWhere(const SearchCriteria& c, SqlQuery& strCount, const QLocale& locale = QLocale::system());

// The element query of GetWhere with the columns of the entry and its folder only, the disk
// by its key (0 IDCD, 1 IDPATH, 2 Path, 3 ID, 4 ElementName, ... as in the element query): the
// same rows in the same order, without evaluating the disk's fields at every row. The disk's
// fields come from ElementDiskSql, once per disk. The query itself when it is not one of
// GetWhere's.
SqlQuery ElementRowsQuery(const SqlQuery& elementQuery);
// The first twelve columns of the element query (the disk's fields, DType to Box) for the disk
// with the key bound to its one parameter.
QString ElementDiskSql();

// The size limit in bytes; nothing when the limit is off or its text is no number.
std::optional<double> sizeLimitBytes(const SizeLimit& limit, const QLocale& locale = QLocale::system());

} // namespace CatalogSearch
