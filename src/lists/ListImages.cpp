#include "lists/ListImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ListImages {

namespace {

Source& installed()
{
    static Source source;
    return source;
}

// Theme names of the freedesktop icon naming specification, the first one found wins.
const QHash<QString, QStringList>& themeNames()
{
    static const QHash<QString, QStringList> names{
        {QStringLiteral(".folder."), {QStringLiteral("folder")}},
        {QStringLiteral("FOLDER"), {QStringLiteral("folder")}},
        {QStringLiteral("BOpen"), {QStringLiteral("folder-open")}},
        {QStringLiteral("YOpen"), {QStringLiteral("folder-open")}},
        {QStringLiteral("REMOVABLE"), {QStringLiteral("drive-removable-media"), QStringLiteral("media-flash")}},
        {QStringLiteral("FIXED"), {QStringLiteral("drive-harddisk")}},
        {QStringLiteral("REMOTE"), {QStringLiteral("folder-remote"), QStringLiteral("network-server")}},
        {QStringLiteral("CDROM"), {QStringLiteral("drive-optical"), QStringLiteral("media-optical")}},
        {QStringLiteral("RAMDISK"), {QStringLiteral("media-flash"), QStringLiteral("drive-harddisk")}},
        {QStringLiteral("FLOPPY"), {QStringLiteral("media-floppy")}},
        {QStringLiteral("UNKNOWN"), {QStringLiteral("dialog-question"), QStringLiteral("drive-harddisk")}},
        // The nodes of the category and location trees, a folder and a box, so that a category
        // and a location are told apart wherever both show (the search window's scopes); a node
        // of the listed subtree (and the selected node) shows the open folder.
        {QStringLiteral("CAT"), {QStringLiteral("folder")}},
        {QStringLiteral("CATSEL"), {QStringLiteral("folder-open")}},
        {QStringLiteral("BOX"), {QStringLiteral("package-x-generic")}},
        {QStringLiteral("BOXSEL"), {QStringLiteral("folder-open")}},
        // The roots, selected or not, as the toolbar's buttons of their trees.
        {QStringLiteral("CATS"), {QStringLiteral("tag")}},
        {QStringLiteral("CATSSEL"), {QStringLiteral("tag")}},
        {QStringLiteral("BOXS"), {QStringLiteral("mark-location")}},
        {QStringLiteral("BOXSSEL"), {QStringLiteral("mark-location")}},
        {QStringLiteral("BORS"), {QStringLiteral("system-users")}},
        // A person: GNOME's themes draw one as "avatar-default", KDE's as "user-identity".
        {QStringLiteral("BOR"), {QStringLiteral("avatar-default"), QStringLiteral("user-identity")}},
        {QStringLiteral("LEND"), {QStringLiteral("go-next")}},
        {QStringLiteral("BORROW"), {QStringLiteral("go-previous")}},
    };
    return names;
}

// The header's sort pictures: a 12 x 12 triangle pointing up (ascending) or down.
QIcon sortPicture(bool up)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (up) {
        path.moveTo(2, 8);
        path.lineTo(10, 8);
        path.lineTo(6, 3);
    } else {
        path.moveTo(2, 4);
        path.lineTo(10, 4);
        path.lineTo(6, 9);
    }
    path.closeSubpath();
    p.fillPath(path, QColor(96, 96, 96));
    return QIcon(pixmap);
}

} // namespace

QIcon themeIcon(const QString& key)
{
    if (key == QLatin1String("SortUp") || key == QLatin1String("SortDown"))
        return sortPicture(key == QLatin1String("SortUp"));

    const auto it = themeNames().constFind(key);
    if (it == themeNames().constEnd())
        return QIcon();
    for (const QString& name : *it) {
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    return QIcon();
}

QIcon icon(const QString& key)
{
    if (key.isEmpty())
        return QIcon();
    const Source& source = installed();
    return source ? source(key) : themeIcon(key);
}

void setSource(Source source)
{
    installed() = std::move(source);
}

} // namespace ListImages
