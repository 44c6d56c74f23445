#pragma once
// File names and paths as text, byte for byte. A Linux name is any run of bytes; most are
// UTF-8, but a name from an old medium or another system may not be. Such a name is never
// made lossy: each byte that is not part of a valid UTF-8 sequence becomes the lone low
// surrogate U+DC00 + byte (U+DC80 to U+DCFF), which the decoding of valid UTF-8 never gives,
// so the exact bytes come back when the text is encoded again. Text without these escapes is
// plain UTF-8 both ways. The escapes are drawn as the replacement character, so a name reads
// as "\uFFFD\uFFFD-latin1-\uFFFDt\uFFFD.txt" while it still names its own file.
//
// The catalog layer stores text with the same rule, so such a name reaches the catalog file
// as its own bytes, comes back as the same text, and opens the file it names.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace FileNames {

// The text of a name or path as the file system keeps it.
QString decode(QByteArrayView bytes);

// The bytes of a name or path for the file system (and the catalog file). A surrogate that is
// no escape and not part of a pair (no decoding gives one) becomes the replacement character.
QByteArray encode(QStringView text);

// Encodes text into out, which has room for at least 3 * text.size() bytes; returns the end
// of what was written.
char* encodeInto(char* out, QStringView text);

// The UTF-8 of text as it is shown, for a document: each escaped byte (and any other
// surrogate that is not part of a pair) becomes the replacement character.
QByteArray shownUtf8(QStringView text);

// Whether anything (a dangling symbolic link too) is at path.
bool exists(QStringView path);

} // namespace FileNames
