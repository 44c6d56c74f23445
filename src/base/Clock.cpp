/*
 * Returns the system time unless setFixed holds a valid one; the static starts invalid.
 */
#include "base/Clock.h"

namespace {
QDateTime& fixedTime()
{
    static QDateTime t;
    return t;
}
} // namespace

namespace Clock {

QDateTime now()
{
    return fixedTime().isValid() ? fixedTime() : QDateTime::currentDateTime();
}

void setFixed(const QDateTime& t)
{
    fixedTime() = t;
}

} // namespace Clock
