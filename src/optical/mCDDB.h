#pragma once
// The CDDB lookup of audio CDs.

#include <QString>

namespace mCDDB {

// The CDDB query text of the last disc identified in this run ("cddb+query+…"): emptied
// when a lookup starts; the error report shows it, so a report tells which disc was being
// looked up.
inline QString LastCDDBQuery;

} // namespace mCDDB
