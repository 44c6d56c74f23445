#pragma once
// The general run-time errors that conversions, calls and allocations raise, with their classic numbers
// and texts, so that the error report and the fixed database messages (75 is one of the
// "access denied" numbers) read the same wherever such an error starts.

#include <QString>

namespace RunTimeError {

constexpr qint32 InvalidCall = 5;         // "Invalid procedure call or argument"
constexpr qint32 Overflow = 6;            // "Overflow"
constexpr qint32 OutOfMemory = 7;         // "Out of memory"
constexpr qint32 SubscriptOutOfRange = 9; // "Subscript out of range"
constexpr qint32 TypeMismatch = 13;       // "Type mismatch"
constexpr qint32 PathFileAccess = 75;     // "Path/File access error"
constexpr qint32 InvalidPattern = 93;     // "Invalid pattern string"

// The standard description of one of the numbers above.
QString description(qint32 number);

// Raises the error through the error contract (ErrRaise), with the program as its source.
// A detail, when given, follows the standard description after ": ".
[[noreturn]] void raise(qint32 number, const QString& detail = QString());

} // namespace RunTimeError
