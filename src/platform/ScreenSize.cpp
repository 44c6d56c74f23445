#include "platform/ScreenSize.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace ScreenSize {

QString GetScreenResolution()
{
    const QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return QStringLiteral("0x0");
    const qreal ratio = screen->devicePixelRatio();
    const QSize size = screen->geometry().size();
    return QString::number(qRound(size.width() * ratio)) + u'x' + QString::number(qRound(size.height() * ratio));
}

} // namespace ScreenSize
