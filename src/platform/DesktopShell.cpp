#include "platform/DesktopShell.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "platform/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>

namespace {

// The opener ended: one that failed (no program for the type, a file it could not reach, ...)
// is told with what it was asked to open, shown as the user knows it.
void openerFinished(const QString& shown, int exitCode, QProcess::ExitStatus status)
{
    ErrScope err("DesktopShell.openerFinished(shown,exitCode)", shown, exitCode);
    try {
        if (status == QProcess::NormalExit && exitCode == 0)
            return;
        qWarning().noquote() << DesktopShell::opener() << "could not open" << shown << "(exit code" << exitCode << ')';
        ERR_LINE;
        Prompts::warning(lngOpenerFailed + QStringLiteral("\r\n") + shown);
    } catch (...) {
        err.handle();
    }
}

// Starts the opener with address and watches how it ends; shown names the item in a message.
bool start(const QString& address, const QString& shown)
{
    const QString program = QStandardPaths::findExecutable(DesktopShell::opener());
    if (program.isEmpty()) {
        // Nothing on this desktop can open it: say which package brings the opener.
        qWarning().noquote() << DesktopShell::opener() << "is not installed; cannot open" << address;
        Prompts::warning(lngOpenerMissing);
        return false;
    }
    // The program keeps the opener as its child only to learn how it ended; one still running
    // when the program ends (some openers wait for the program they started) ends with it.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments({address});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, shown](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         openerFinished(shown, exitCode, status);
                     });
    process->start();
    if (process->waitForStarted())
        return true;
    qWarning().noquote() << "cannot start" << DesktopShell::opener() << "for" << address;
    delete process;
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
    return start(localFileAddress(path), path);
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
    return start(address.toString(QUrl::FullyEncoded), address.toDisplayString());
}

} // namespace DesktopShell
