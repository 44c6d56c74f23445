#include "platform/OsVersion.h"

#include <QSysInfo>
#include <QVersionNumber>

namespace {

std::optional<OsVersion::SystemVersion> systemVersion()
{
    if (QSysInfo::kernelType() != QLatin1String("linux"))
        return std::nullopt;
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    OsVersion::SystemVersion v;
    v.platformId = OsVersion::VER_PLATFORM_LINUX;
    v.major = kernel.majorVersion();
    v.minor = kernel.minorVersion();
    v.build = quint32(kernel.microVersion());
    v.servicePack = QSysInfo::prettyProductName();
    return v;
}

std::function<std::optional<OsVersion::SystemVersion>()>& source()
{
    static std::function<std::optional<OsVersion::SystemVersion>()> s;
    return s;
}

std::optional<OsVersion::SystemVersion> query()
{
    return source() ? source()() : systemVersion();
}

} // namespace

namespace OsVersion {

QString OSNameOf(qint32 platformId, qint32 major, qint32 minor)
{
    switch (platformId) {
    case VER_PLATFORM_WIN32s:
        return QStringLiteral("Win32s");
    case VER_PLATFORM_WIN32_WINDOWS:
        if (minor == 0)
            return QStringLiteral("Windows 95");
        if (minor == 90)
            return QStringLiteral("Windows ME");
        return QStringLiteral("Windows 98");
    case VER_PLATFORM_WIN32_NT:
        if (major == 5 && minor == 0)
            return QStringLiteral("Windows 2000");
        if (major == 5 && minor == 1)
            return QStringLiteral("Windows XP");
        if (major == 5 && minor == 2)
            return QStringLiteral("Windows 2003");
        if (major == 6 && minor == 0)
            return QStringLiteral("Windows Vista");
        if (major == 6 && minor == 1)
            return QStringLiteral("Windows 7");
        return QStringLiteral("Windows NT");
    case VER_PLATFORM_LINUX:
        return QStringLiteral("Linux");
    default:
        return QString();
    }
}

QString OSShortNameOf(qint32 platformId, qint32 major, qint32 minor)
{
    switch (platformId) {
    case VER_PLATFORM_WIN32s:
        return QStringLiteral("32s");
    case VER_PLATFORM_WIN32_WINDOWS:
        if (minor == 0)
            return QStringLiteral("95");
        if (minor == 90)
            return QStringLiteral("ME");
        return QStringLiteral("98");
    case VER_PLATFORM_WIN32_NT:
        switch (major) {
        case 3:
            switch (minor) {
            case 0:
                return QStringLiteral("NT3");
            case 1:
                return QStringLiteral("NT3.1");
            case 5:
                return QStringLiteral("NT3.5");
            case 51:
                return QStringLiteral("NT3.51");
            case 52:
                return QStringLiteral("NT3.52");
            default:
                return QString();
            }
        case 4:
            return QStringLiteral("NT 4");
        case 5:
            switch (minor) {
            case 0:
                return QStringLiteral("Win2000");
            case 1:
                return QStringLiteral("WinXP");
            case 2:
                return QStringLiteral("Win2003");
            default:
                return QString();
            }
        case 6:
            switch (minor) {
            case 0:
                return QStringLiteral("WinVista");
            case 1:
                return QStringLiteral("Win7");
            default:
                return QString();
            }
        default:
            return QString();
        }
    case VER_PLATFORM_LINUX:
        return QStringLiteral("Linux");
    default:
        return QString();
    }
}

void GetOSVersion(OSVersionRecord& record)
{
    const std::optional<SystemVersion> v = query();
    if (!v)
        return;
    record.PlatformId = v->platformId;
    record.OSName = OSNameOf(v->platformId, v->major, v->minor);
    record.VersionText = QString::number(v->major) + u'.' + QString::number(v->minor);
    record.MajorVersion = v->major;
    record.MinorVersion = v->minor;
    const qsizetype nul = v->servicePack.indexOf(QChar(0));
    record.ServicePack = nul < 0 ? v->servicePack : v->servicePack.left(nul);
    record.BuildText = QString::number(v->build & 0xFFFFu);
}

bool IsSupportedOS()
{
    const std::optional<SystemVersion> v = query();
    if (!v)
        return false;
    if (v->platformId == VER_PLATFORM_LINUX)
        return true;
    return v->platformId == VER_PLATFORM_WIN32_NT && (v->major == 5 || v->major == 6);
}

bool IsXPOrLater()
{
    const std::optional<SystemVersion> v = query();
    if (!v)
        return false;
    if (v->platformId == VER_PLATFORM_LINUX)
        return true;
    return v->platformId == VER_PLATFORM_WIN32_NT &&
           ((v->major == 5 && (v->minor == 1 || v->minor == 2)) || v->major == 6);
}

bool IsVistaOrWin7()
{
    const std::optional<SystemVersion> v = query();
    if (!v)
        return false;
    if (v->platformId == VER_PLATFORM_LINUX)
        return true;
    return v->platformId == VER_PLATFORM_WIN32_NT && v->major == 6;
}

QString GetOSShortName()
{
    const std::optional<SystemVersion> v = query();
    return v ? OSShortNameOf(v->platformId, v->major, v->minor) : QString();
}

bool IsWow64()
{
    return QSysInfo::buildCpuArchitecture() != QSysInfo::currentCpuArchitecture();
}

void setVersionSource(std::function<std::optional<SystemVersion>()> s)
{
    source() = std::move(s);
}

} // namespace OsVersion
