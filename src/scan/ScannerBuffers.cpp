// The scan buffers and the ID counters of module Scanner.

#include "scan/Scanner.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "state/CatalogState.h"

#include <new>

namespace {

// The largest value of a key column; 0 for an empty table.
qint32 largestKey(const QString& sql)
{
    Statement s = CatalogDatabase.prepare(sql);
    // Max over an empty table still yields one row, holding Null, so the missing row and the Null
    // are both tested.
    if (!s.step() || s.columnIsNull(0))
        return 0;
    return s.columnInt(0);
}

} // namespace

namespace Scanner {

void iniIDCDCounter()
{
    ErrScope err("Scanner.iniIDCDCounter");
    ERR_LINE;
    IDCDCounter = largestKey(QStringLiteral("SELECT Max(IDCD) AS maxIDCD FROM CDs"));
}

// The counters hold the last ID in use and are raised before each new record: a largest ID of 41
// makes the next one 42. Buffered records carry IDs from the old counts, so they are dropped too.
void iniCounters()
{
    ErrScope err("Scanner.iniCounters");
    ERR_LINE;
    IDCDCounter = largestKey(QStringLiteral("SELECT Max(IDCD) AS maxIDCD FROM CDs"));
    ERR_LINE;
    IDPATHCounter = largestKey(QStringLiteral("SELECT Max(IDPATH) AS maxIDPATH FROM Paths"));
    ERR_LINE;
    ElementIDCounter = largestKey(QStringLiteral("SELECT Max(ID) AS maxID FROM Elements"));
    ERR_LINE;
    ClearBuffers();
    CDDBDiscDescription.clear();
}

void CheckArrayLimits(bool element)
{
    ErrScope err("Scanner.CheckArrayLimits(element)", element);
    try {
        ERR_LINE;
        // For elements the caller has already found the buffer full; for paths it is tested again
        // here. Path capacity goes from 0 to 256, then 512.
        if (element) {
            ScanElementBuffer.grow();
        } else if (ScanPathBuffer.size() == ScanPathBuffer.capacity()) {
            ScanPathBuffer.reserve(ScanPathBuffer.capacity() < 256 ? 256 : ScanPathBuffer.capacity() * 2);
        }
    } catch (const std::bad_alloc&) {
        RunTimeError::raise(RunTimeError::OutOfMemory);
    }
}

void ClearBuffers()
{
    ScanElementBuffer.clear();
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<ScanPathRecord>().swap(ScanPathBuffer);
}

} // namespace Scanner
