#include "core/ErrorEnvironment.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "core/FileChecks.h"
#include "platform/OsVersion.h"
#include "platform/ScreenSize.h"
#include "state/CatalogState.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>

#include <functional>

namespace {

using ErrorHandling::CrLf;

// A fact that cannot be found out does not cost the report: it shows "?".
QString fact(const std::function<QString()>& f)
{
    try {
        return f();
    } catch (...) {
        return QStringLiteral("?");
    }
}

QString trueFalse(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

QString systemLine()
{
    OsVersion::OSVersionRecord os;
    OsVersion::GetOSVersion(os);
    // The width of the system, which the emulation test alone tells only for a 32-bit build.
    const bool wide = OsVersion::IsWow64() || QSysInfo::WordSize == 64;
    return os.OSName + u' ' + os.VersionText + QStringLiteral(" build ") + os.BuildText + QStringLiteral(" (") +
           os.ServicePack + QStringLiteral(") ") + (wide ? QStringLiteral("64Bit") : QStringLiteral("32Bit"));
}

} // namespace

QString ErrEnvironmentBlock()
{
    const QString program = AppInfo::programFolder();
    const QString reports = AppInfo::documentsSubfolder();
    const QStringList lines = {
        QStringLiteral("Program path: ") + program,
        QStringLiteral("Database path: ") + CatalogPath,
        QStringLiteral("Error report path: ") + reports,
        QStringLiteral("Free space (Program): ") + fact([&] { return DriveInfo::GetFreeSpace(program); }),
        QStringLiteral("Free space (Database): ") + fact([] { return DriveInfo::GetFreeSpace(CatalogPath); }),
        QStringLiteral("Free space (Error): ") + fact([&] { return DriveInfo::GetFreeSpace(reports); }),
        QStringLiteral("File name : ") + (QCoreApplication::instance()
                                              ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                              : QString()),
        QStringLiteral("File size : ") + fact([] { return Common::GetFileExeSize(true); }),
        QStringLiteral("Database size : ") + fact([] { return FileChecks::GetFileDBSize(true); }),
        QStringLiteral("CDDB : ") + LastCDDBQuery,
        QStringLiteral("Manifest: ") + trueFalse(ManifestFound),
        QStringLiteral("VM: ") + trueFalse(RuntimeDllFound),
        QStringLiteral("Screen: ") + fact(ScreenSize::GetScreenResolution),
        fact(systemLine),
        QString(),
        QString(),
    };
    return lines.join(CrLf) + CrLf;
}
