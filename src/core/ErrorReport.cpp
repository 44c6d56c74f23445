#include "core/ErrorReport.h"

#include "catalog/OsVersion.h"
#include "catalog/ScreenSize.h"
#include "core/AppInfo.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "core/ErrorHandling.h"
#include "core/FileChecks.h"
#include "core/InterfaceTexts.h"
#include "state/CatalogState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <functional>

namespace {

using ErrorHandling::CrLf;

// A report file that another program holds is tried again for about a second.
constexpr int OpenRetryMs = 1000;
constexpr int OpenPauseMs = 200;

bool openWithRetry(QFile& file)
{
    QElapsedTimer since;
    since.start();
    while (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (since.elapsed() > OpenRetryMs)
            return false;
        QThread::msleep(OpenPauseMs);
    }
    return true;
}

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

QString ErrReportFilePath()
{
    return AppInfo::documentsSubfolder() + QStringLiteral("/ErrorReport.txt");
}

bool ErrWriteReportFile(const QString& name)
{
    try {
        const QString report = ErrorHandling::ErrReportText();
        if (report.isEmpty())
            return true;
        const QString folder = AppInfo::documentsSubfolder();
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
            return false;
        const QString environment = ErrEnvironmentBlock();
        QFile file(folder + u'/' + name);
        const bool existed = file.exists();
        if (!openWithRetry(file))
            return false;
        QString entry;
        if (!existed)
            entry += lngSendReportFile + CrLf + u' ' + CrLf;
        entry += report + CrLf + environment;
        const QByteArray bytes = entry.toUtf8();
        const bool written = file.write(bytes) == bytes.size() && file.flush();
        file.close();
        return written && file.error() == QFileDevice::NoError;
    } catch (...) {
        return false;
    }
}
