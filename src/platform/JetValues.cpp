#include "platform/JetValues.h"

#include "base/Clock.h"

#include <cmath>
#include <limits>

namespace {
constexpr qint64 MsPerDay = 86400000;
} // namespace

namespace Jet {

double fromDateTime(const QDateTime& t)
{
    const QDateTime local = t.toLocalTime();
    const qint64 days = epoch().daysTo(local.date());
    const double fraction = double(local.time().msecsSinceStartOfDay()) / double(MsPerDay);
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

double fromDate(const QDate& d)
{
    return double(epoch().daysTo(d));
}

QDateTime toDateTime(double v)
{
    const DateAndTime t = toDateAndTime(v);
    return QDateTime(t.date, t.time);
}

bool isDate(double v)
{
    // Before day 0 the fraction counts up from the whole day below it: -657434.5 is still
    // 1 January 100.
    return std::isfinite(v) && v > FirstDay - 1.0 && v < EndDay;
}

double storedDate(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return stored.toDouble();
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

DateAndTime toDateAndTime(double v)
{
    if (!isDate(v))
        return {};
    double whole = std::trunc(v);
    qint64 ms = std::llround(std::fabs(v - whole) * double(MsPerDay));
    if (ms >= MsPerDay) {
        // A fraction that rounds up to a whole day belongs to the next day (or the one
        // before, below day 0).
        ms -= MsPerDay;
        whole += v < 0 ? -1 : 1;
    }
    return {epoch().addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms))};
}

double now()
{
    QDateTime t = Clock::now().toLocalTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return fromDateTime(t);
}

double today()
{
    return fromDate(Clock::now().toLocalTime().date());
}

} // namespace Jet
