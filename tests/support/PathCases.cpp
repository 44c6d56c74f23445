#include "support/PathCases.h"

#include "support/FakeVolumes.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace PathCases {

const QList<Case>& cases()
{
    static const QList<Case> table = [] {
        QList<Case> t{
            {"a folder", u"Photos/"_s, {u"Photos/2019/"_s, u"Photos/2019/b.jpg"_s, u"Photos/a.jpg"_s}},
            {"its twin, another folder that differs only in letter case",
             u"photos/"_s,
             {u"photos/c.jpg"_s, u"photos/old/"_s, u"photos/old/d.jpg"_s}},
            {"an emoji (outside the BMP) in the name",
             u"\U0001F4F7 Fotos/"_s,
             {u"\U0001F4F7 Fotos/Sub/"_s, u"\U0001F4F7 Fotos/Sub/f.jpg"_s, u"\U0001F4F7 Fotos/e.jpg"_s}},
            {"a CJK character outside the BMP in the name",
             u"\U0002000B Kanji/"_s,
             {u"\U0002000B Kanji/g.txt"_s, u"\U0002000B Kanji/\U0002000B/"_s, u"\U0002000B Kanji/\U0002000B/h.txt"_s}},
            {"% _ [ * ? in the name",
             u"100% _[1] *?/"_s,
             {u"100% _[1] *?/i.txt"_s, u"100% _[1] *?/x/"_s, u"100% _[1] *?/x/j.txt"_s}},
            {"a folder the name above matches with * ? and [1] as wildcards",
             u"100% _1 ab/"_s,
             {u"100% _1 ab/k.txt"_s}},
            {"a folder the name above matches with % and _ as wildcards",
             u"100x y[1] *?/"_s,
             {u"100x y[1] *?/l.txt"_s}},
        };
        // The volume's root: every entry, the folders of the cases and a file of its own.
        Case root{"the whole volume, mounted at a path with a blank", QString(), {u"readme.txt"_s}};
        for (const Case& c : t)
            root.entries << c.folder << c.entries;
        root.entries.sort();
        t.prepend(root);
        for (Case& c : t)
            c.entries.sort();
        return t;
    }();
    return table;
}

QStringList inFolderOnly(const Case& c)
{
    QStringList out;
    for (const QString& e : c.entries) {
        const QString rest = e.mid(c.folder.size());
        const qsizetype slash = rest.indexOf(u'/');
        if (slash < 0 || slash == rest.size() - 1)
            out << e;
    }
    return out;
}

QString nameOf(const QString& entry)
{
    const QString e = entry.endsWith(u'/') ? entry.chopped(1) : entry;
    return e.mid(e.lastIndexOf(u'/') + 1);
}

QString mount(FakeVolumes& fake, const QString& mountName, int index)
{
    const QString root = fake.folder(QStringLiteral("media/u/") + mountName) + u'/';
    for (const QString& entry : cases().front().entries) {
        if (entry.endsWith(u'/')) {
            QDir().mkpath(root + entry);
        } else {
            QFile f(root + entry);
            if (!f.open(QIODevice::WriteOnly))
                return {};
            f.write(entry.toUtf8());
        }
    }
    const QString disk = QStringLiteral("sd") + QChar(u'b' + index);
    const int minor = 16 * (index + 1);
    fake.addDisk(disk, 8, minor, FakeVolumes::Bus::Usb, true);
    fake.addPartition(disk, disk + u'1', 8, minor + 1);
    fake.addUuid(disk + u'1', QStringLiteral("1A2B-3C4%1").arg(index));
    fake.addLabel(disk + u'1', QStringLiteral("PATHS"));
    fake.addMount(QStringLiteral("8:%1").arg(minor + 1), QStringLiteral("/"), root.chopped(1), QStringLiteral("ext4"),
                  QStringLiteral("/dev/") + disk + u'1');
    fake.setSpace(root, VolumeSpace{16e9, 8e9});
    return root;
}

QString entryOf(const QString& root, const QString& folderPath, const QString& name, bool isFolder)
{
    QString path = folderPath;
    if (path.startsWith(root))
        path = path.mid(root.size());
    return path + name + (isFolder ? QStringLiteral("/") : QString());
}

} // namespace PathCases
