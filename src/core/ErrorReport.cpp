#include "core/ErrorReport.h"

#include "core/AppInfo.h"
#include "core/HuntERR31.h"
#include "core/mLanguageGobals.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

const QString CrLf = QStringLiteral("\r\n");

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

} // namespace

QString ErrReportFilePath()
{
    return AppInfo::documentsSubfolder() + QStringLiteral("/ErrorReport.txt");
}

bool ErrWriteReportFile(const QString& name)
{
    try {
        const QString report = HuntERR31::ErrReportText();
        if (report.isEmpty())
            return true;
        const QString folder = AppInfo::documentsSubfolder();
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
            return false;
        QFile file(folder + u'/' + name);
        const bool existed = file.exists();
        if (!openWithRetry(file))
            return false;
        QString entry;
        if (!existed)
            entry += lngSendReportFile + CrLf + u' ' + CrLf;
        entry += report + CrLf;
        const QByteArray bytes = entry.toUtf8();
        const bool written = file.write(bytes) == bytes.size() && file.flush();
        file.close();
        return written && file.error() == QFileDevice::NoError;
    } catch (...) {
        return false;
    }
}
