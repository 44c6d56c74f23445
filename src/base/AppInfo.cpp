/*
 * Gives the program's version, contact addresses and folders, the first two from preprocessor
 * macros and the folders from Qt at each call. The program's own folder needs a QCoreApplication;
 * until one exists, programFolder returns an empty string.
 */
#include "base/AppInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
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

QString feedbackAddress()
{
    return QStringLiteral(TARNWICK_FEEDBACK_URL);
}

QString websiteAddress()
{
    QString address = QStringLiteral(TARNWICK_WEBSITE_URL);
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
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

QString programFile(const QString& name)
{
    const QString beside = programFolder() + u'/' + name;
    if (QFileInfo::exists(beside))
        return beside;
    // The ".." steps from a program folder such as bin to its sibling share. canonicalFilePath
    // resolves it afterwards and gives a path only for an existing file, so it comes after the
    // test.
    const QString shared = programFolder() + QStringLiteral("/../share/tarnwick/") + name;
    if (QFileInfo::exists(shared))
        return QFileInfo(shared).canonicalFilePath();
    return beside;
}

} // namespace AppInfo
