/*
 * Appends the error report to a file in the program's documents subfolder, followed by the text of
 * the function set with ErrSetEnvironmentBlock, if there is one. ErrWriteReportFile turns
 * exceptions and failed steps into false; an empty report counts as success.
 */
#include "base/ErrorReport.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

QString (*environmentBlock)() = nullptr;

using ErrorHandling::CrLf;

// A report file that another program holds is tried again for about a second.
constexpr int OpenRetryMs = 1000;
constexpr int OpenPauseMs = 200;

bool openWithRetry(QFile& file)
{
    QElapsedTimer since;
    since.start();
    while (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // Tested after each failed try, so tries come some 200 ms apart and the calling thread is
        // blocked for about a second before giving up.
        if (since.elapsed() > OpenRetryMs)
            return false;
        QThread::msleep(OpenPauseMs);
    }
    return true;
}

} // namespace

void ErrSetEnvironmentBlock(QString (*block)())
{
    environmentBlock = block;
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
        const QString environment = environmentBlock ? environmentBlock() : QString();
        QFile file(folder + u'/' + name);
        // Asked before opening, because append mode creates the file; the introductory text goes
        // only into a new one.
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
