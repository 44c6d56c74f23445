#pragma once
// The catalog's file format as data: the eleven tables with their fields in order, their
// indexes and the two stored queries. Creating a catalog and the upgrade steps build from
// it, and the schema probes ask for its names.
//
// How the engine's rules are kept in SQLite: each table's key (IDCD, IDPATH, ID, IDHistory)
// is the rowid, unique in the file (a dynaset refuses a Null key); a Text field refuses a
// longer text and, where the empty string is not allowed, the empty string; a flag refuses
// anything but -1 and 0; text compares without regard to case. Path texts (Drive_Folder,
// DriveRoot, SearchWhere.Path) have no length limit, since Linux paths are longer than
// 255 characters. CDs carries one field more: DriveRoot, the mount point of the scanned
// volume at scan time (Null for a disk entered by hand).

#include "platform/TableDef.h"

#include <QStringView>

#include <vector>

class Database;

namespace CatalogSchema {

// The tables in the order in which a new catalog creates them.
const std::vector<TableDef>& tables();
// The table of that name (exact case); raises ItemNotFound for any other name.
const TableDef& table(QStringView name);
// The stored queries NewDisk and OldDisk.
const std::vector<QueryDef>& queries();

// The SQLite name of a table's index: index names are unique in a file ("Paths_Index2").
QString indexName(QStringView table, QStringView index);

// Creates every table with its indexes, then the stored queries, in the caller's
// transaction.
void createAll(Database& db);

// Raises NotACatalog when the open file lacks a table that every catalog has (CDs, Paths,
// Elements); the other tables may be missing from a catalog that is still to be upgraded.
void verify(const Database& db);

// The database password that every catalog carried in its original file format. A SQLite
// catalog has no such password and is never encrypted: it is recognised by its application
// id and its tables. The value stays an installation setting (section "Catalog", key
// "DatabasePassword") so an installation that changed it keeps its value; nothing reads it
// to open, create or compact a catalog.
QString DatabasePassword();

} // namespace CatalogSchema
