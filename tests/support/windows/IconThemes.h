#pragma once
// The icon themes of the desktops the program meets, for tests of the pictures it shows: a
// bare window manager offers hicolor alone (the program falls back on its own choice), GNOME
// and KDE their themes. A DesktopIconTheme puts one in force, as the program's start-up and
// that desktop do, and restores what was there when it goes.

#include <QString>
#include <QStringList>

#include <vector>

class QIcon;
class QImage;

namespace IconThemes {

// The themes installed here, among hicolor, Adwaita and breeze.
std::vector<QString> desktopThemes();

// The picture of an icon at 22 x 22, for comparing what two icons draw.
QImage picture(const QIcon& icon, int side = 22);
// Whether a picture draws anything at all.
bool drawsSomething(const QImage& image);

} // namespace IconThemes

class DesktopIconTheme {
public:
    explicit DesktopIconTheme(const QString& theme);
    ~DesktopIconTheme();
    DesktopIconTheme(const DesktopIconTheme&) = delete;
    DesktopIconTheme& operator=(const DesktopIconTheme&) = delete;

private:
    QString m_theme;
    QString m_fallback;
    QStringList m_paths;
};
