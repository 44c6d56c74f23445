/*
 * Maps error numbers to their texts and raises them through ErrRaise, naming the program from the
 * error-handling environment as the source.
 */
#include "base/RunTimeErrors.h"

#include "base/ErrorHandling.h"

namespace RunTimeError {

QString description(qint32 number)
{
    switch (number) {
    case InvalidCall:
        return QStringLiteral("Invalid procedure call or argument");
    case Overflow:
        return QStringLiteral("Overflow");
    case OutOfMemory:
        return QStringLiteral("Out of memory");
    case SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    case PathFileAccess:
        return QStringLiteral("Path/File access error");
    case InvalidPattern:
        return QStringLiteral("Invalid pattern string");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

void raise(qint32 number, const QString& detail)
{
    // An exception from appName must not take the place of the error being raised, so it only
    // leaves the source empty.
    QString source;
    try {
        const auto& appName = ErrorHandling::environment().appName;
        source = appName ? appName() : QString();
    } catch (...) {
        source.clear();
    }
    // PathFileAccess with the detail "a.ini" gives "Path/File access error: a.ini"; without a
    // detail no colon is added.
    QString text = description(number);
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    ErrRaise(number, source, text);
}

} // namespace RunTimeError
