#include "core/DesktopColorScheme.h"

#include "platform/OsVersion.h"

namespace {

std::function<std::optional<QString>()>& source()
{
    static std::function<std::optional<QString>()> s;
    return s;
}

std::optional<QString> colorScheme()
{
    // The colour schemes of the kind table belong to a visual style that no Linux desktop has.
    return source() ? source()() : std::nullopt;
}

} // namespace

namespace DesktopColorScheme {

QString ThemeColorNameOf(const std::optional<QString>& schemeText)
{
    if (!schemeText)
        return QStringLiteral("Can not read theme (if any).");
    QString name = *schemeText;
    name.remove(QChar(0));
    const qsizetype blank = name.indexOf(u' ');
    if (blank >= 0)
        name.truncate(blank);
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("None") : name;
}

qint16 ThemeColorKindOf(const std::optional<QString>& schemeText, bool nt6)
{
    if (!schemeText)
        return ThemeUnknown;
    const QString name = ThemeColorNameOf(schemeText);
    if (name == QLatin1String("NormalColor"))
        return nt6 ? ThemeNormalColorNT6 : ThemeNormalColor;
    if (name == QLatin1String("HomeStead"))
        return ThemeHomeStead;
    if (name == QLatin1String("Metallic"))
        return ThemeMetallic;
    return ThemeUnknown;
}

QString GetThemeColorName()
{
    return ThemeColorNameOf(colorScheme());
}

qint16 GetThemeColorKind()
{
    const std::optional<QString> scheme = colorScheme();
    // The system is asked only for the one name that depends on it.
    const bool nt6 = scheme && ThemeColorNameOf(scheme) == QLatin1String("NormalColor") && OsVersion::IsVistaOrWin7();
    return ThemeColorKindOf(scheme, nt6);
}

void setColorSchemeSource(std::function<std::optional<QString>()> s)
{
    source() = std::move(s);
}

} // namespace DesktopColorScheme
