#include "core/ErrorReport.h"

#include "core/AppInfo.h"
#include "core/HuntERR31.h"
#include "core/mLanguageGobals.h"

#include <QDir>
#include <QFile>

QString ErrReportFilePath()
{
    return AppInfo::documentsSubfolder() + QStringLiteral("/ErrorReport.txt");
}

bool ErrWriteReportFile(const QString& name)
{
    const QString report = HuntERR31::ErrReportText();
    if (report.isEmpty())
        return true;
    const QString folder = AppInfo::documentsSubfolder();
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + u'/' + name);
    const bool existed = file.exists();
    if (!file.open(QIODevice::Append))
        return false;
    QString entry;
    if (!existed)
        entry += lngSendReportFile + QStringLiteral("\r\n \r\n");
    entry += report + QStringLiteral("\r\n");
    const QByteArray bytes = entry.toUtf8();
    return file.write(bytes) == bytes.size();
}
