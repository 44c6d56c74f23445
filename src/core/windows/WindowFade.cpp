#include "core/windows/WindowFade.h"

#include "core/UserSettings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

// Set on a window while it fades, so that a second close request during the fade does not
// start a fade of its own.
const char* const Fading = "tarnwickFading";

} // namespace

namespace WindowFade {

void FadeOutWindow(QWidget* frm)
{
    if (!WindowAnimationPref)
        return;
    if (!frm->isVisible() || (frm->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    if (frm->property(Fading).toBool())
        return;

    QPointer<QWidget> window(frm);
    const qreal opacity = frm->windowOpacity();
    const int duration = qMax<int>(0, AnimationSpeedPref);
    if (duration > 0) {
        frm->setProperty(Fading, true);
        QPropertyAnimation fade(frm, "windowOpacity");
        fade.setDuration(duration);
        fade.setStartValue(opacity);
        fade.setEndValue(0.0);
        fade.start();
        // The animation steps on timer events; the user's input waits until the window is gone.
        while (window && fade.state() == QAbstractAnimation::Running)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        if (!window)
            return;
        frm->setProperty(Fading, QVariant());
    }
    frm->hide();
    frm->setWindowOpacity(opacity);
}

} // namespace WindowFade
