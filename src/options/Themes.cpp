/*
 * Turns a skin number into the skin to load, and that skin into the path of a style sheet beside
 * the program. The one-argument SkinFor reads the system version and the desktop's colour kind and
 * passes them to the longer one, which decides from its arguments alone. The resulting SkinChoice
 * goes to SkinStyleSheetFile, which gets the name from SkinStyleSheetName. ToolbarThemeFor stands
 * apart and maps its own number directly.
 */
#include "options/Themes.h"

#include "base/AppInfo.h"
#include "core/DesktopColorScheme.h"
#include "platform/OsVersion.h"

#include <QFileInfo>

namespace Options {

namespace {

struct SkinRow {
    const char* file;
    const char* ini;
};

// Indexed by skin number, so the order of the rows matters. Row 0 only holds the place: number 0
// is resolved from the colour kind instead.
const SkinRow Skins[16] = {
    {nullptr, nullptr},
    {"\\Themes\\WinXP.Luna.cjstyles", "NormalBlue.ini"},
    {"\\Themes\\WinXP.Luna.cjstyles", "NormalHomestead.ini"},
    {"\\Themes\\WinXP.Luna.cjstyles", "NormalMetallic.ini"},
    {"\\Themes\\WinXP.Royale.cjstyles", "NormalRoyale.ini"},
    {"\\Themes\\Office2007.cjstyles", "NormalAqua.ini"},
    {"\\Themes\\Office2007.cjstyles", "NormalBlue.ini"},
    {"\\Themes\\Vista.cjstyles", "NormalBlue.ini"},
    {"\\Themes\\Windows8.cjstyles", "NormalAero.ini"},
    {"\\Themes\\Office2007.cjstyles", "NormalBlack.ini"},
    {"\\Themes\\Office2007.cjstyles", "NormalSilver.ini"},
    {"\\Themes\\Office2010.cjstyles", "NormalBlue.ini"},
    {"\\Themes\\Office2010.cjstyles", "NormalBlack.ini"},
    {"\\Themes\\Office2010.cjstyles", "NormalSilver.ini"},
    {"\\Themes\\CJ.cjstyles", "NormalBlue.ini"},
    {"\\Themes\\CJ.cjstyles", "NormalBlack.ini"},
};

SkinChoice choice(const char* file, const char* ini, bool applied)
{
    return {true, QString::fromLatin1(file), QString::fromLatin1(ini), applied};
}

} // namespace

SkinChoice SkinFor(int number, qint16 colorKind, bool nt, int major, int minor)
{
    const bool nt6 = nt && major == 6;
    const bool vistaOr7 = nt6 && (minor == 0 || minor == 1);
    if (number < 0 || number > 15)
        return {};
    if (number == 0) {
        switch (colorKind) {
        case DesktopColorScheme::ThemeNormalColor:
            return choice(Skins[1].file, Skins[1].ini, true);
        case DesktopColorScheme::ThemeHomeStead:
            return choice(Skins[2].file, Skins[2].ini, true);
        case DesktopColorScheme::ThemeMetallic:
            return choice(Skins[3].file, Skins[3].ini, true);
        case DesktopColorScheme::ThemeNormalColorNT6:
            // Either way the skin is loaded but not applied: version 6.1 gives row 7, while 6.2 or
            // 10.0 gives row 8.
            return vistaOr7 ? choice(Skins[7].file, Skins[7].ini, false) : choice(Skins[8].file, Skins[8].ini, false);
        default:
            // Any other colour kind counts as loaded and applied but has empty names, so it yields
            // no style sheet.
            return {true, QString(), QString(), true};
        }
    }
    bool applied = true;
    // Skin 7 is held back on 6.0 and 6.1, skin 8 from 6.2 on within major version 6. On 10.0 nt6
    // is false, so both are applied.
    if (number == 7)
        applied = !vistaOr7;
    else if (number == 8)
        applied = !(nt6 && minor >= 2);
    return choice(Skins[number].file, Skins[number].ini, applied);
}

SkinChoice SkinFor(int number)
{
    OsVersion::OSVersionRecord version;
    OsVersion::GetOSVersion(version);
    return SkinFor(number, DesktopColorScheme::GetThemeColorKind(),
                   version.PlatformId == OsVersion::VER_PLATFORM_WIN32_NT, version.MajorVersion, version.MinorVersion);
}

QString SkinStyleSheetName(const SkinChoice& skin)
{
    if (skin.file.isEmpty())
        return QString();
    // Keeps what follows the last backslash. The chops cut by length without looking at the
    // ending, so file must end in .cjstyles and ini in .ini: row 9 becomes
    // Themes/Office2007.NormalBlack.qss.
    QString file = skin.file.section(u'\\', -1);
    file.chop(QStringLiteral(".cjstyles").size());
    QString variant = skin.ini;
    variant.chop(QStringLiteral(".ini").size());
    return QStringLiteral("Themes/") + file + u'.' + variant + QStringLiteral(".qss");
}

QString SkinStyleSheetFile(const SkinChoice& skin)
{
    const QString name = SkinStyleSheetName(skin);
    return name.isEmpty() ? QString() : AppInfo::programFile(name);
}

ToolbarThemeChoice ToolbarThemeFor(int number)
{
    switch (number) {
    case 0:
        return {true, 3, 8};
    case 1:
        return {true, 2, 2};
    default:
        return {};
    }
}

} // namespace Options
