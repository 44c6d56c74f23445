#include "core/windows/mRegSettingsWindows.h"

#include "core/HuntERR31.h"
#include "core/WindowPlacement.h"
#include "core/WindowSkin.h"
#include "core/windows/WindowSkinWindows.h"
#include "core/windows/mAnimateWindow.h"
#include "mainwindow/MainFormFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QWidget* mainWindow()
{
    return dynamic_cast<QWidget*>(MainFormFrame::current());
}

QList<QRect> availableScreens()
{
    QList<QRect> out;
    for (const QScreen* screen : QGuiApplication::screens())
        out << screen->availableGeometry();
    return out;
}

// The window's outer rectangle. Until a window is shown its frame is unknown, and Qt's frame
// geometry of it is not to be trusted: its position and inner size stand for it.
QRect outerRect(const QWidget* w)
{
    return w->isVisible() ? w->frameGeometry() : QRect(w->pos(), w->size());
}

qint16 stateOf(const QWidget* frm)
{
    if (frm->isMinimized())
        return vbMinimized;
    if (frm->isMaximized() || frm->isFullScreen())
        return vbMaximized;
    return vbNormal;
}

void setState(QWidget* frm, qint16 state)
{
    Qt::WindowStates s = frm->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == vbMinimized)
        s |= Qt::WindowMinimized;
    else if (state == vbMaximized)
        s |= Qt::WindowMaximized;
    frm->setWindowState(s);
}

} // namespace

namespace mRegSettings {

void GetWindowConfig(QWidget* frm)
{
    ErrScope err("mRegSettings.GetWindowConfig(frm)", frm);
    ERR_LINE;
    const std::optional<WindowPlacement::WindowSection> window = WindowPlacement::sectionOf(frm->objectName());
    if (!window)
        return;
    if (window->followsMainWindow) {
        ERR_LINE;
        if (SkinLoaded)
            WindowSkin::applySkin(frm);
        else
            WindowSkin::removeSkin(frm);
    }
    ERR_LINE;
    const WindowPlacement::StoredPlacement stored = WindowPlacement::readPlacement(*window, frm->size());
    if (stored.size)
        frm->resize(*stored.size);
    if (stored.position) {
        ERR_LINE;
        frm->move(*stored.position);
        frm->move(WindowPlacement::keptOnScreens(outerRect(frm), availableScreens()));
    } else if (window->followsMainWindow) {
        ERR_LINE;
        CenterOwner(frm);
    }
    ERR_LINE;
    setState(frm, stored.windowState);
}

void SaveWindowConfig(QWidget* frm)
{
    ErrScope err("mRegSettings.SaveWindowConfig(frm)", frm);
    ERR_LINE;
    const std::optional<WindowPlacement::WindowSection> window = WindowPlacement::sectionOf(frm->objectName());
    if (!window)
        return;
    ERR_LINE;
    WindowPlacement::savePlacement(*window, {frm->pos(), frm->size(), stateOf(frm)});
}

void UnloadWindow(QWidget* frm, const char* unloadScope)
{
    const qint16 Cancel = 0;
    ErrScope err(unloadScope, Cancel);
    try {
        ERR_LINE;
        SaveWindowConfig(frm);
        ERR_LINE;
        mAnimateWindow::FadeOutWindow(frm);
    } catch (...) {
        err.handle();
    }
}

void CenterOwner(QWidget* frm)
{
    ErrScope err("mRegSettings.CenterOwner(frm)", frm);
    ERR_LINE;
    const QWidget* owner = mainWindow();
    const QScreen* screen = owner ? owner->screen() : frm->screen();
    if (!screen)
        return; // no screen to place it on
    const QRect area = screen->availableGeometry();
    const QRect frame = outerRect(frm);
    // Over itself the main window stays where it is, and is only pulled into the screen.
    const QRect over = !owner ? area : (owner == frm ? frame : outerRect(owner));
    const QPoint to = WindowPlacement::centredOver(frame.size(), over, area);
    // A window not moved yet is left to the desktop's own placement.
    if (to != frame.topLeft())
        frm->move(to);
}

} // namespace mRegSettings
