#pragma once
// One folder's entries, read with the POSIX calls (openat, fdopendir, readdir, statx) and
// never through a symbolic link: a folder below the first is opened relative to its parent's
// descriptor with O_NOFOLLOW, and every entry is looked at with AT_SYMLINK_NOFOLLOW, so a link
// is seen as a link and a path of any length can be walked. Names are the bytes the file
// system keeps; the caller decodes them.
//
// What an entry tells: its kind, its size, its three times and the attributes a catalog
// keeps. Archive comes from the attribute byte of FAT and NTFS file systems and Compressed
// from the file's flags (or NTFS's attribute); both are False where the file system keeps
// no such thing.

#include <QByteArray>
#include <QtGlobal>

struct __dirstream;

class DirectoryListing {
public:
    enum class Kind : quint8 { File, Folder, Link, Other };

    struct Entry {
        Kind kind = Kind::File;
        quint64 size = 0;  // bytes of a regular file; 0 for any other kind
        qint64 birth = 0;  // seconds since 1970 (UTC); the last write when the file system keeps no birth
        qint64 access = 0; // last access
        qint64 write = 0;  // last write
        bool ownerMayWrite = false;
        bool archive = false;
        bool compressed = false;
        quint64 device = 0;          // the file system that holds the entry
        bool mountRoot = false;      // the entry is the root of a mount (possibly of the same file system)
        bool mountRootKnown = false; // the kernel tells mount roots (else only the device tells)
    };

    DirectoryListing() = default;
    DirectoryListing(DirectoryListing&& other) noexcept;
    DirectoryListing& operator=(DirectoryListing&& other) noexcept;
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;
    ~DirectoryListing();

    // The folder at path (links in the path itself are followed, as the user chose it).
    static DirectoryListing open(const QByteArray& path);
    // The folder name inside this one; never through a link.
    DirectoryListing openChild(const char* name) const;

    bool isOpen() const { return m_dir != nullptr; }
    // errno of the failed opening or of the last failed read or look.
    int error() const { return m_error; }
    // The device of the folder itself.
    quint64 device() const { return m_device; }

    // The next entry's name, "." and ".." left out; nullptr at the end or when the listing
    // failed (error() then tells why). The name stays valid until the next call.
    const char* next();
    // Whether the listing itself marked the last entry a folder (for an entry that cannot be
    // looked at).
    bool nextWasFolder() const { return m_lastFolder; }
    // Whether the last entry may lead to a folder: the listing marked it a folder, a symbolic
    // link or of a kind it does not tell.
    bool nextMayBeFolder() const { return m_lastMayBeFolder; }
    // Whether the entry name of this folder is a folder or a symbolic link to one.
    bool leadsToFolder(const char* name) const;
    // Looks at an entry of this folder; false when it cannot (error() tells why).
    bool look(const char* name, Entry& entry);
    // Looks at the file or folder at path itself (following links in it).
    static bool lookAt(const QByteArray& path, Entry& entry, int* error = nullptr);

    void close();

private:
    // Whose attribute bytes the file system keeps.
    enum class Attributes : quint8 { None, Fat, Ntfs };

    static DirectoryListing fromDescriptor(int fd, Attributes attributes);
    static Attributes attributesOf(int fd);
    // Fills archive and compressed from the file system's own attributes.
    static void readAttributes(int dirFd, const char* name, Attributes attributes, Entry& entry);

    __dirstream* m_dir = nullptr;
    int m_fd = -1;
    int m_error = 0;
    quint64 m_device = 0;
    Attributes m_attributes = Attributes::None;
    bool m_lastFolder = false;
    bool m_lastMayBeFolder = false;
};
