#pragma once
// The marks by which the program proves a file its own (a move's file and its copy, a work
// file): random bytes that its record keeps as text and the file itself in an extended
// attribute of a name the caller gives. The mark alone decides nothing: each caller says what
// else proves the file its own and what it may then do with it.

#include <QByteArray>

#include <array>
#include <optional>

#include <sys/stat.h>

namespace FileMarks {

// 16 random bytes, new for each file that is marked.
using Mark = std::array<char, 16>;
Mark newMark();

// Which letters a record's text of a mark may have: only the lower-case ones that hexOf writes,
// or upper-case ones too.
enum class HexLetters { Lower, LowerOrUpper };
// The mark in hexadecimal, lower-case, two digits a byte.
QByteArray hexOf(const Mark& mark);
// The mark whose hexadecimal text is hex, with letters as the record allows them; nothing for
// any other text.
std::optional<Mark> fromHex(const QByteArray& hex, HexLetters letters);

// Whether the file open at fd carries mark in attribute.
bool carries(int fd, const char* attribute, const Mark& mark);
// Gives the file open at fd mark in attribute; false when the file system or the file's
// permissions refuse it.
bool set(int fd, const char* attribute, const Mark& mark);
// Removes attribute from the file open at fd when it carries mark there; whether it did.
bool removeIfCarried(int fd, const char* attribute, const Mark& mark);
// Removes attribute from the file open at fd, whatever it holds.
void remove(int fd, const char* attribute);

// The regular file of this user at a path (encoded for the file system), opened for reading
// without blocking and never through a symbolic link, while this object lives.
class OwnFile {
public:
    explicit OwnFile(const QByteArray& path);
    ~OwnFile();
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;

    // -1 when the path names no regular file of this user (nothing, a link, a folder, another
    // user's file).
    int descriptor() const { return m_fd; }
    // The file's status while descriptor() is open.
    const struct stat& status() const { return m_st; }
    // The errno of the opening when nothing could be opened at the path (ENOENT: nothing is
    // there, ELOOP: a symbolic link); 0 when something was opened, also when it was not such a
    // file and descriptor() is -1.
    int openError() const { return m_openError; }

private:
    int m_fd = -1;
    int m_openError = 0;
    struct stat m_st { };
};

} // namespace FileMarks
