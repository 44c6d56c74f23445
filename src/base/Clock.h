#pragma once
// Every reading of the clock passes here, so tests can fix the time.

#include <QDateTime>

namespace Clock {

// The current local date and time (or the fixed time a test has set).
QDateTime now();

// Tests: fix the clock at a time, or let it run again with an invalid QDateTime.
void setFixed(const QDateTime& t);

} // namespace Clock
