#include "support/GeneratedTree.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <vector>

namespace GeneratedTree {

namespace {

const char* const Words[] = {"report", "holiday",  "track",   "Photo", "backup",    "notes",  "draft", "final",
                             "mix",    "scan",     "Ärger",   "café",  "naïve",     "résumé", "東京",  "data set",
                             "v2",     "old copy", "[draft]", "a_b",   "100% done", "it's",   "#1",    "REPORT"};
const char* const Extensions[] = {"txt", "jpg", "JPG", "mp3", "flac", "pdf", "doc", "cpp", "h", "tar.gz", "", "png"};
// Names that many folders hold, so that equal names in different places meet in one result.
const char* const CommonNames[] = {"index.html", "Thumbs.db", "notes.txt", "cover.jpg"};

struct File {
    QString path; // relative to the root
    qint64 size = 0;
    qint64 mtime = 0;
    qint64 atime = 0;
    bool readOnly = false;
};

struct Plan {
    QStringList folders; // relative, closed by "/"
    std::vector<File> files;
};

Plan plan(const Shape& shape)
{
    std::mt19937 rnd(shape.seed);
    const auto below = [&](quint32 n) { return n == 0 ? 0u : quint32(rnd() % n); };
    const auto percent = [&](quint32 p) { return below(100) < p; };
    const auto word = [&] { return QString::fromUtf8(Words[below(std::size(Words))]); };

    Plan p;
    p.folders << QString();
    std::vector<int> depth{0};
    for (int i = 0; i < shape.folders; ++i) {
        const int count = int(p.folders.size());
        // Mostly below one of the latest folders, so that the tree grows deep.
        int parent = percent(70) ? count - 1 - int(below(quint32(std::min(count, 40)))) : int(below(quint32(count)));
        if (depth[size_t(parent)] >= 8)
            parent = 0;
        QString name =
            percent(30) ? word() + u' ' + QString::number(i) : QStringLiteral("dir%1").arg(i, 4, 10, QChar(u'0'));
        if (percent(2))
            name.prepend(u'.');
        p.folders << p.folders[parent] + name + u'/';
        depth.push_back(depth[size_t(parent)] + 1);
    }
    QSet<QString> taken;
    constexpr qint64 Base = 1104537600; // 1 January 2005
    constexpr qint64 Span = 19LL * 365 * 86400;
    for (int i = 0; i < shape.files; ++i) {
        File f;
        const QString& folder = p.folders[below(quint32(p.folders.size()))];
        QString stem;
        const quint32 kind = below(100);
        if (kind < 8) {
            f.path = folder + QString::fromLatin1(CommonNames[below(std::size(CommonNames))]);
        } else {
            stem = kind < 55 ? word() + u'_' + QString::number(i) : QStringLiteral("file%1").arg(i, 6, 10, QChar(u'0'));
            if (percent(2))
                stem.prepend(u'.');
            const QString ext = QString::fromLatin1(Extensions[below(std::size(Extensions))]);
            f.path = folder + stem + (ext.isEmpty() ? QString() : u'.' + ext);
        }
        if (taken.contains(f.path))
            continue; // a common name met twice in one folder
        taken.insert(f.path);
        const quint32 s = below(100);
        f.size = s < 5    ? 0
                 : s < 8  ? 1024
                 : s < 10 ? 1048576
                 : s < 11 ? 5000000000LL
                 : s < 40 ? qint64(below(2048))
                          : qint64(below(10 * 1048576));
        f.mtime = Base + qint64(below(quint32(Span)));
        f.atime = f.mtime + qint64(below(10000000));
        f.readOnly = percent(3);
        p.files.push_back(f);
    }
    return p;
}

} // namespace

bool make(const QString& root, const Shape& shape)
{
    const Plan p = plan(shape);
    for (const QString& folder : p.folders)
        if (!QDir().mkpath(root + u'/' + folder))
            return false;
    for (const File& f : p.files) {
        const QByteArray path = QFile::encodeName(root + u'/' + f.path);
        const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const bool sized = ::ftruncate(fd, f.size) == 0;
        ::close(fd);
        const struct timespec times[2] = {{time_t(f.atime), 0}, {time_t(f.mtime), 0}};
        if (!sized || ::utimensat(AT_FDCWD, path.constData(), times, 0) != 0 ||
            ::chmod(path.constData(), f.readOnly ? 0444 : 0644) != 0)
            return false;
    }
    return true;
}

QStringList folders(const Shape& shape)
{
    return plan(shape).folders;
}

} // namespace GeneratedTree
