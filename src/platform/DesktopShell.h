#pragma once
// Hands files, folders and addresses to the desktop, which opens them with the programs the
// user has chosen. Nothing is ever built into a command line: the desktop's opener is
// started directly with the address as its one argument, and a local path goes there as a
// file address in which every byte of the path (FileNames: a name that is not UTF-8 keeps its
// own bytes) that is not a letter, a digit, "-", ".", "_", "~" or "/" is percent-encoded, so
// a catalogued name with quotes, blanks, a leading "-" or shell characters names that one
// file and nothing else.

#include <QString>
#include <QUrl>

namespace DesktopShell {

// Opens a local file or folder with its associated program. False when the desktop's
// opener could not be started; when it is not installed at all, the user has been told
// which package to install. An opener that starts but then fails (no program for the file's
// type, a file it cannot reach) is told later, from the event loop, with the path it could
// not open.
bool openLocalPath(const QString& path);

// Opens a web page or a new mail. Only http, https and mailto addresses are accepted;
// false for any other and when the opener could not be started (told as above when it is
// not installed, or when it fails).
bool openAddress(const QUrl& address);

// The file address of a local path, encoded as described above.
QString localFileAddress(const QString& path);

// The program that opens addresses on this desktop, and whether it is on the PATH.
QString opener();
bool openerInstalled();

} // namespace DesktopShell
