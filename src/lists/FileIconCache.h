#pragma once
// The icons of catalogued entries by the extension of their names, shared by every list and
// tree that shows entries (the file lists, the folder trees, the search results, the
// properties dialog), and the type names that go with them. Both are found from the name
// alone: no catalogued file or drive is ever touched, since the medium is usually not at
// hand. One picture per key, held for the rest of the run; a picture is found by its 1-based
// index, the same for large and small icons (an icon carries every size).
//
// The cache starts with the fixed pictures: index 1 is the folder picture (key ".folder."),
// then "FLOPPY", "FOLDER", "BOpen", "YOpen", "FIXED", "CDROM", "UNKNOWN", "RAMDISK",
// "REMOTE", "REMOVABLE", "LEND" and "BORROW". The key of an entry's picture is "." followed
// by its extension with the point (".." and "txt"), or "." alone for a name without one;
// keys are compared exactly, so ".JPG" and ".jpg" are two pictures. User-interface thread.

#include <QHash>
#include <QIcon>
#include <QString>
#include <QtGlobal>

#include <vector>

class FileIconCache {
public:
    static constexpr qint32 FolderIndex = 1;
    static constexpr qint32 FixedImages = 13;

    // The program's cache.
    static FileIconCache& instance();

    FileIconCache();

    // The index of key, the picture added at the end when the key is new.
    qint32 indexOf(const QString& key);
    // The index of key; 0 when it has no picture yet.
    qint32 find(const QString& key) const;
    int count() const { return int(m_keys.size()); }
    QString key(qint32 index) const;
    // The picture at index, made when it is first asked for; a null icon for an index
    // outside the cache.
    QIcon icon(qint32 index) const;

    // The type name of an extension with its point (".txt", or "" for none): the desktop's
    // name for files of that kind, else the extension in capitals followed by " " and
    // lngFile ("XYZ File"), else lngFile. Kept per extension, compared exactly.
    QString typeName(const QString& extension);

    // Forgets every picture but the fixed ones (tests).
    void reset();

private:
    std::vector<QString> m_keys;
    QHash<QString, qint32> m_index;
    mutable std::vector<QIcon> m_icons;
    mutable std::vector<bool> m_made;
    QHash<QString, QString> m_typeNames;
};
