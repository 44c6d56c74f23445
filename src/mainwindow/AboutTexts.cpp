#include "mainwindow/AboutTexts.h"

#include "base/AppInfo.h"
#include "base/InterfaceTexts.h"

namespace AboutTexts {

QString VersionText(int major, int minor, int revision)
{
    QString text =
        lngVersionPrefix + QString::number(major) + u'.' + QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'));
    if (revision > 0)
        text += u'.' + QString::number(revision);
    return text;
}

QString SupportMailSubject(int major, int minor)
{
    return AppInfo::AppTitle + QStringLiteral(" v") + QString::number(major) + u'.' + QString::number(minor);
}

} // namespace AboutTexts
