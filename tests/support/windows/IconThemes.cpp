#include "support/windows/IconThemes.h"

#include "core/windows/DesktopLook.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace IconThemes {

std::vector<QString> desktopThemes()
{
    std::vector<QString> themes{QStringLiteral("hicolor")};
    for (const char* theme : {"Adwaita", "breeze"}) {
        if (QDir(QStringLiteral("/usr/share/icons/") + QLatin1String(theme)).exists())
            themes.push_back(QString::fromLatin1(theme));
    }
    return themes;
}

QImage picture(const QIcon& icon, int side)
{
    return icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool drawsSomething(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

} // namespace IconThemes

DesktopIconTheme::DesktopIconTheme(const QString& theme)
    : m_theme(QIcon::themeName())
    , m_fallback(QIcon::fallbackThemeName())
    , m_paths(QIcon::themeSearchPaths())
{
    // The test run's own data folders hide the system's icon folder, where the program finds
    // its themes.
    QIcon::setThemeSearchPaths(m_paths + QStringList{QStringLiteral("/usr/share/icons")});
    QIcon::setFallbackThemeName(DesktopLook::FallbackTheme);
    QIcon::setThemeName(theme);
}

DesktopIconTheme::~DesktopIconTheme()
{
    QIcon::setThemeName(m_theme);
    QIcon::setFallbackThemeName(m_fallback);
    QIcon::setThemeSearchPaths(m_paths);
}
