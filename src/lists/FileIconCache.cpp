/*
 * Numbers icon keys and hands out the icon and the file type name behind them, each made at the
 * first request and then kept. indexOf gives a key its number, and key and icon lead back from
 * that number. Fixed keys take the first numbers and draw on the program's own pictures; later
 * keys are treated as file names and get the desktop theme's icon for their MIME type. One shared
 * instance holds it all until reset.
 */
#include "lists/FileIconCache.h"

#include "base/InterfaceTexts.h"
#include "lists/ListImages.h"
#include "lists/Lists.h"

#include <QMimeDatabase>

namespace {

const QString FolderKey = QStringLiteral(".folder.");

const QStringList& fixedKeys()
{
    // The order here is the numbering: reset registers these first, so FolderKey is 1, FLOPPY 2
    // and BORROW 13. FixedImages has to agree with the length of this list.
    static const QStringList keys{FolderKey,
                                  QStringLiteral("FLOPPY"),
                                  QStringLiteral("FOLDER"),
                                  QStringLiteral("BOpen"),
                                  QStringLiteral("YOpen"),
                                  QStringLiteral("FIXED"),
                                  QStringLiteral("CDROM"),
                                  QStringLiteral("UNKNOWN"),
                                  QStringLiteral("RAMDISK"),
                                  QStringLiteral("REMOTE"),
                                  QStringLiteral("REMOVABLE"),
                                  QStringLiteral("LEND"),
                                  QStringLiteral("BORROW")};
    return keys;
}

const QMimeDatabase& mimeDatabase()
{
    static const QMimeDatabase db;
    return db;
}

// The desktop's kind of the files named like key: the key is matched by its extension only.
QMimeType mimeTypeOf(const QString& key)
{
    // MatchExtension looks at the name alone, so the file need not exist and is not opened.
    return mimeDatabase().mimeTypeForFile(key, QMimeDatabase::MatchExtension);
}

// The theme's icon for the files of a kind, else its generic family's, else a plain file's.
QIcon entryIcon(const QString& key)
{
    const QMimeType mime = mimeTypeOf(key);
    for (const QString& name :
         {mime.iconName(), mime.genericIconName(), QStringLiteral("text-x-generic"), QStringLiteral("unknown")}) {
        if (name.isEmpty())
            continue;
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    return QIcon();
}

} // namespace

FileIconCache& FileIconCache::instance()
{
    static FileIconCache cache;
    return cache;
}

FileIconCache::FileIconCache()
{
    reset();
}

// Numbers given to other keys before a reset no longer hold; the fixed keys get their old ones
// back.
void FileIconCache::reset()
{
    m_keys.clear();
    m_index.clear();
    m_icons.clear();
    m_made.clear();
    m_typeNames.clear();
    for (const QString& k : fixedKeys())
        indexOf(k);
}

qint32 FileIconCache::indexOf(const QString& key)
{
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd())
        return *it;
    m_keys.push_back(key);
    m_icons.emplace_back();
    m_made.push_back(false);
    // Taken after the push, so numbers start at 1 and 0 stays free for find to report an unknown
    // key.
    const qint32 index = qint32(m_keys.size());
    m_index.insert(key, index);
    return index;
}

qint32 FileIconCache::find(const QString& key) const
{
    return m_index.value(key, 0);
}

QString FileIconCache::key(qint32 index) const
{
    if (index < 1 || index > count())
        return QString();
    return m_keys[size_t(index - 1)];
}

QIcon FileIconCache::icon(qint32 index) const
{
    if (index < 1 || index > count())
        return QIcon();
    const size_t i = size_t(index - 1);
    // A separate flag is needed because a finished icon may itself be null, and would otherwise be
    // looked up again at every call.
    if (!m_made[i]) {
        const QString& k = m_keys[i];
        m_icons[i] = index <= FixedImages ? ListImages::icon(k) : entryIcon(k);
        m_made[i] = true;
    }
    return m_icons[i];
}

QString FileIconCache::typeName(const QString& extension)
{
    const auto it = m_typeNames.constFind(extension);
    if (it != m_typeNames.constEnd())
        return *it;
    QString name = Lists::GetFileTypeName(u'.' + extension);
    if (name.isEmpty()) {
        name = lngFile;
        if (!extension.isEmpty())
            name = extension.mid(1).toUpper() + u' ' + lngFile;
    }
    // Fallback names are kept too, so an extension is looked up once until the next reset.
    m_typeNames.insert(extension, name);
    return name;
}
