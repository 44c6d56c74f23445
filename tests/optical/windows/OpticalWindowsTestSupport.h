#pragma once
// What the tests of the optical windows share: texts in failure messages as texts.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
