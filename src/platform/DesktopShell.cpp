#include "platform/DesktopShell.h"

#include "core/InterfaceTexts.h"
#include "core/Prompts.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>

namespace {

bool start(const QString& address)
{
    const QString program = QStandardPaths::findExecutable(DesktopShell::opener());
    if (program.isEmpty()) {
        // Nothing on this desktop can open it: say which package brings the opener.
        qWarning().noquote() << DesktopShell::opener() << "is not installed; cannot open" << address;
        Prompts::warning(lngOpenerMissing);
        return false;
    }
    qint64 pid = 0;
    if (QProcess::startDetached(program, {address}, QString(), &pid))
        return true;
    qWarning().noquote() << "cannot start" << DesktopShell::opener() << "for" << address;
    return false;
}

} // namespace

namespace DesktopShell {

QString opener()
{
    return QStringLiteral("xdg-open");
}

bool openerInstalled()
{
    return !QStandardPaths::findExecutable(opener()).isEmpty();
}

QString localFileAddress(const QString& path)
{
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
    return QStringLiteral("file://") + QString::fromLatin1(FileNames::encode(absolute).toPercentEncoding("/"));
}

bool openLocalPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    return start(localFileAddress(path));
}

bool openAddress(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    const bool mail = scheme == QLatin1String("mailto");
    if (!address.isValid() || !(web || mail) || (web && address.host().isEmpty())) {
        qWarning().noquote() << "refused to open the address" << address.toString(QUrl::FullyEncoded);
        return false;
    }
    return start(address.toString(QUrl::FullyEncoded));
}

} // namespace DesktopShell
