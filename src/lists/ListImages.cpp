#include "lists/ListImages.h"

#include <QHash>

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
        {QStringLiteral("CAT"), {QStringLiteral("folder")}},
        {QStringLiteral("BOX"), {QStringLiteral("folder")}},
        {QStringLiteral("BOR"), {QStringLiteral("contact-new"), QStringLiteral("avatar-default")}},
        {QStringLiteral("LEND"), {QStringLiteral("go-next")}},
        {QStringLiteral("BORROW"), {QStringLiteral("go-previous")}},
    };
    return names;
}

} // namespace

QIcon themeIcon(const QString& key)
{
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
