#pragma once
// The operating-system tests and names: whether the program may run here, which look the
// controls take, and the system line of the error report.

#include <QString>

#include <functional>
#include <optional>

namespace OsVersion {

// Platform identifiers of the version record: the three of the Windows families, and the
// one this build runs on.
constexpr qint32 VER_PLATFORM_WIN32s = 0;
constexpr qint32 VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr qint32 VER_PLATFORM_WIN32_NT = 2;
constexpr qint32 VER_PLATFORM_LINUX = 3;

struct OSVersionRecord {
    qint32 PlatformId = 0;
    QString OSName;
    QString VersionText; // major and minor joined by "."
    qint32 MajorVersion = 0;
    qint32 MinorVersion = 0;
    QString ServicePack;
    QString BuildText; // the low 16 bits of the build number
};

// What the system says of itself. On Linux the major and minor numbers and the build are
// those of the kernel, and the service-pack text is the distribution's name.
struct SystemVersion {
    qint32 platformId = 0;
    qint32 major = 0;
    qint32 minor = 0;
    quint32 build = 0;
    QString servicePack; // up to its first NUL character
};

// Fills the record; leaves it untouched when the system cannot be asked.
void GetOSVersion(OSVersionRecord& record);
bool IsSupportedOS();
bool IsXPOrLater();
bool IsVistaOrWin7();
QString GetOSShortName();
// True when the process runs under the 32-bit emulation of a 64-bit system.
bool IsWow64();

// The display name and the short name of a platform and version.
QString OSNameOf(qint32 platformId, qint32 major, qint32 minor);
QString OSShortNameOf(qint32 platformId, qint32 major, qint32 minor);

// Tests: answers instead of the system (nothing = the call fails); an empty function
// restores the system's answer.
void setVersionSource(std::function<std::optional<SystemVersion>()> source);

} // namespace OsVersion
