#pragma once
// The pictures of the lists, found by image key: the drive-type, tree and loan pictures
// ("CDROM", "FOLDER", "CAT", "LEND", ...) that the disk list and the trees show, and the
// folder picture of the file lists. They come from the desktop's icon theme; the window
// layer may install a source of its own (for pictures the theme lacks). Logic keeps image
// keys; a view turns them into icons here.

#include <QIcon>
#include <QString>

#include <functional>

namespace ListImages {

using Source = std::function<QIcon(const QString& key)>;

// The picture of an image key; a null icon for a key without one.
QIcon icon(const QString& key);
// The theme's picture for the key, used when no source is installed.
QIcon themeIcon(const QString& key);
// Installs the source of the pictures; an empty one restores the theme.
void setSource(Source source);

} // namespace ListImages
