#pragma once
// The CDDB lookup of audio CDs.

#include <QString>

namespace mCDDB {

// The CDDB query text of the last disc identified in this run ("cddb+query+…"): emptied
// when a lookup starts; the error report shows it, so a report tells which disc was being
// looked up.
inline QString LastCDDBQuery;

// The lookup of the current disc delivered its titles; False when no lookup ran. A scan
// stores the tracks' file names beside their titles only while it is True.
inline bool CDDBOk = false;

} // namespace mCDDB
