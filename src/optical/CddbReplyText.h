#pragma once
// Decoding the text replies of a CDDB server.

#include <QByteArray>
#include <QString>

namespace CddbReplyText {

// The reply as text. Servers answer in UTF-8 at protocol level 6 and in whatever their
// entries were stored in below it, often a single-byte code page. The bytes are decoded as
// UTF-8 (each invalid sequence becoming U+FFFD) when that makes the text shorter than the
// bytes, which only a multi-byte sequence can do; otherwise they are read as Windows-1252.
// So plain ASCII, and a single-byte text whose odd bytes do not form UTF-8, come back as they
// were sent. An empty input gives "".
QString DecodeUTF8(const QByteArray& sInput);

// The bytes read as Windows-1252: Latin-1 but for the printable characters at 0x80 to 0x9F.
QString fromWindows1252(const QByteArray& bytes);

} // namespace CddbReplyText
