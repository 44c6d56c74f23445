#pragma once
// The engine's SQL functions on a SQLite connection, so that the catalog's SQL keeps its
// meaning: Like with the engine's wildcards (also as the LIKE operator), Len, Left, Right,
// Mid (counting characters), Now and Date (Jet dates from the program's clock). Null in any
// argument gives Null. A Like pattern is compiled once per statement, not per row.
//
// Left and Right are also SQLite's join words: in SQL they are called in brackets,
// "[Right]([Path], Len([Path]) - 1)".

struct sqlite3;

namespace JetFunctions {

// Registers them all on db; returns SQLite's result code.
int registerAll(sqlite3* db);

} // namespace JetFunctions
