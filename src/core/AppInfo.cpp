#include "core/AppInfo.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace AppInfo {

int versionMajor()
{
    return TARNWICK_VERSION_MAJOR;
}

int versionMinor()
{
    return TARNWICK_VERSION_MINOR;
}

int versionRevision()
{
    return TARNWICK_VERSION_PATCH;
}

QString versionText()
{
    return QStringLiteral("%1.%2.%3").arg(versionMajor()).arg(versionMinor()).arg(versionRevision());
}

QString supportEmail()
{
    return QStringLiteral(TARNWICK_SUPPORT_EMAIL);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString documentsSubfolder()
{
    return documentsFolder() + u'/' + AppTitle;
}

QString programFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

} // namespace AppInfo
