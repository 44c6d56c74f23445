#include "core/windows/UserSettingsWindows.h"

#include "base/ErrorHandling.h"
#include "core/WindowPlacement.h"
#include "core/WindowSkin.h"
#include "core/windows/WindowFade.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowSkinWindows.h"
#include "state/MainFormFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <limits>
#include <memory>
#include <optional>

namespace {

// The screen a window is shown on: the one its window has, and before it has one, the one of
// the program's desktop (below) that holds the window's centre, else the program's first screen.
QScreen* screenOf(const QWidget* w)
{
    if (const QWindow* handle = w->windowHandle(); handle && handle->screen())
        return handle->screen();
    QScreen* const first = QGuiApplication::primaryScreen();
    if (!first)
        return nullptr;
    const QPoint centre = w->geometry().center();
    for (QScreen* screen : first->virtualSiblings()) {
        if (screen->geometry().contains(centre))
            return screen;
    }
    return first;
}

// The screens of the desktop a window is shown on: the monitors that one X screen spans. Another
// X screen of the same display is a desktop of its own, with coordinates of its own, which no
// window of this desktop reaches: it never holds a window placed here.
QList<QScreen*> desktopScreens(const QWidget* w)
{
    const QScreen* const screen = screenOf(w);
    return screen ? screen->virtualSiblings() : QList<QScreen*>();
}

QList<QRect> availableScreens(const QWidget* w)
{
    QList<QRect> out;
    for (const QScreen* screen : desktopScreens(w))
        out << screen->availableGeometry();
    return out;
}

// The frame that Qt knows around a window; none before the desktop has framed it.
QMargins frameOfOwn(const QWidget* x)
{
    const QRect outer = x->frameGeometry();
    const QRect inner = x->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// The frame the desktop puts around a window. Until the desktop has framed the window (it is
// shown, not yet on the screen) it is unknown; the main window's frame stands for it then.
QMargins frameOf(const QWidget* w)
{
    if (!w->isVisible())
        return {};
    const QMargins own = frameOfOwn(w);
    if (!own.isNull())
        return own;
    const QWidget* main = WindowParts::frameWindow();
    return main && main != w && main->isVisible() ? frameOfOwn(main) : QMargins();
}

// The window's outer rectangle. Before the window is shown Qt's frame geometry of it is not to
// be trusted: its position and inner size stand for it.
QRect outerRect(const QWidget* w)
{
    if (!w->isVisible())
        return QRect(w->pos(), w->size());
    const QMargins frame = frameOf(w);
    return QRect(w->pos(), w->size().grownBy(frame));
}

// The available area of the screen of w's desktop that shows most of the window (w's outer
// rectangle), or of the one nearest to its centre when none shows it; nothing without screens.
std::optional<QRect> screenAreaOf(const QRect& window, const QWidget* w)
{
    std::optional<QRect> best;
    qint64 bestShown = 0;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    const QPoint centre = window.center();
    for (const QScreen* screen : desktopScreens(w)) {
        const QRect area = screen->availableGeometry();
        const QRect shown = area.intersected(window);
        const qint64 size = shown.isEmpty() ? 0 : qint64(shown.width()) * shown.height();
        const qint64 dx = centre.x() < area.left()    ? area.left() - centre.x()
                          : centre.x() > area.right() ? centre.x() - area.right()
                                                      : 0;
        const qint64 dy = centre.y() < area.top()      ? area.top() - centre.y()
                          : centre.y() > area.bottom() ? centre.y() - area.bottom()
                                                       : 0;
        const qint64 distance = dx * dx + dy * dy;
        if (size > bestShown || (bestShown == 0 && size == 0 && distance < bestDistance)) {
            bestShown = size;
            bestDistance = distance;
            best = area;
        }
    }
    return best;
}

// Keeps a placed window on its screen with the size it really has: a window that is to be
// centred is centred once more when it is shown (its layout has given it its size by then),
// and a window that grows or is shown again is pulled back into the screen's available area.
// The main window, the search window and the disk browser keep the size the user gives them;
// only their showing is watched.
class ScreenKeeper : public QObject {
public:
    ScreenKeeper(QWidget* window, bool keepsSize)
        : QObject(window)
        , m_window(window)
        , m_keepsSize(keepsSize)
    {
        setObjectName(QStringLiteral("ScreenKeeper"));
        window->installEventFilter(this);
    }

    static ScreenKeeper* find(const QWidget* window)
    {
        return window->findChild<ScreenKeeper*>(QStringLiteral("ScreenKeeper"), Qt::FindDirectChildrenOnly);
    }
    static ScreenKeeper* of(QWidget* window, bool keepsSize)
    {
        ScreenKeeper* const keeper = find(window);
        return keeper ? keeper : new ScreenKeeper(window, keepsSize);
    }

    // Centred over the main window when it is next shown.
    bool centreWhenShown = false;

    // Where the window's frame was last seen on the screen. Once the window is hidden the
    // desktop's frame is gone, and Qt gives the inner position for the frame's: a window saved
    // then would reopen lower by its title bar at every opening.
    std::optional<QPoint> framePosition() const { return m_framePosition; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Show && !event->spontaneous())
            shown();
        else if (event->type() == QEvent::Resize && !m_keepsSize && m_window->isVisible())
            keepInScreen();
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_window->isVisible() &&
            !frameOfOwn(m_window).isNull())
            m_framePosition = m_window->pos();
        return false;
    }

private:
    bool placeable() const
    {
        return !(m_window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    }

    // No exception may leave an event filter: a failure is reported, and the window stays where it is.
    void shown()
    {
        QWidget* const frm = m_window;
        ErrScope err("ScreenKeeper.shown(frm)", frm);
        try {
            if (!placeable())
                return;
            if (centreWhenShown) {
                ERR_LINE;
                UserSettings::CenterOwner(m_window);
                centreWhenShown = false;
            } else if (m_window->testAttribute(Qt::WA_Moved)) {
                keepInScreen();
            }
            // The position is the frame's. Until the desktop has framed the window its frame is
            // unknown (a guess of it made the window creep by its title bar at every opening):
            // the window is given to the desktop at that position, and once it is framed, a frame
            // that landed elsewhere is moved there.
            if (m_window->testAttribute(Qt::WA_Moved)) {
                m_framePosition = m_window->pos();
                if (frameOfOwn(m_window).isNull())
                    placeWhenFramed(m_window->pos());
            }
        } catch (...) {
            err.handle();
        }
    }

    // Watches for the desktop's frame for a few seconds after the window was shown; a frame
    // that landed elsewhere than at is moved there once. Only the frame tells how far the
    // title bar reaches: the window is then pulled whole into the screen, at the size it has
    // by then (a dialog may have grown meanwhile).
    void placeWhenFramed(const QPoint& at)
    {
        m_placeAt = at;
        auto* watch = new QTimer(this);
        auto ticks = std::make_shared<int>(0);
        connect(watch, &QTimer::timeout, this, [this, watch, ticks, at] {
            if (!m_window || !m_window->isVisible() || ++*ticks > 60) {
                m_placeAt.reset();
                watch->deleteLater();
                return;
            }
            if (frameOfOwn(m_window).isNull())
                return;
            m_placeAt.reset();
            watch->deleteLater();
            if (!placeable())
                return;
            if (m_window->pos() != at)
                m_window->move(at);
            keepInScreen();
        });
        watch->start(50);
    }

public:
    // Where the window is being placed while the desktop has not framed it yet.
    std::optional<QPoint> pendingPlace() const { return m_placeAt; }

private:
    // A window larger than the screen's available area is made smaller, as far as its
    // smallest size allows; then it is moved into the area.
    void keepInScreen()
    {
        if (!placeable())
            return;
        QRect outer = outerRect(m_window);
        const std::optional<QRect> area = screenAreaOf(outer, m_window);
        if (!area)
            return;
        const QSize frame = outer.size() - m_window->size();
        const QSize fits = (area->size() - frame).expandedTo(m_window->minimumSize());
        if (m_window->width() > fits.width() || m_window->height() > fits.height()) {
            m_window->resize(m_window->size().boundedTo(fits));
            outer.setSize(m_window->size() + frame);
        }
        const QPoint to = WindowPlacement::pulledIntoScreen(outer, *area);
        if (to != outer.topLeft())
            m_window->move(to);
    }

    QPointer<QWidget> m_window;
    bool m_keepsSize;
    std::optional<QPoint> m_framePosition;
    std::optional<QPoint> m_placeAt;
};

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

namespace UserSettings {

void GetWindowConfig(QWidget* frm)
{
    ErrScope err("UserSettings.GetWindowConfig(frm)", frm);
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
    ScreenKeeper* const keeper = ScreenKeeper::of(frm, window->keepsSize);
    if (stored.position) {
        ERR_LINE;
        frm->move(*stored.position);
        frm->move(WindowPlacement::keptOnScreens(outerRect(frm), availableScreens(frm)));
    } else if (window->followsMainWindow) {
        ERR_LINE;
        CenterOwner(frm);
        // Its layout gives the window its real size only when it is shown: it is centred
        // again then.
        keeper->centreWhenShown = !frm->isVisible();
    }
    ERR_LINE;
    setState(frm, stored.windowState);
}

void SaveWindowConfig(QWidget* frm)
{
    ErrScope err("UserSettings.SaveWindowConfig(frm)", frm);
    ERR_LINE;
    const std::optional<WindowPlacement::WindowSection> window = WindowPlacement::sectionOf(frm->objectName());
    if (!window)
        return;
    QPoint at = frm->pos();
    if (const ScreenKeeper* keeper = ScreenKeeper::find(frm); keeper && keeper->pendingPlace()) {
        at = *keeper->pendingPlace();
    } else if (!frm->isVisible()) {
        if (const ScreenKeeper* keeper = ScreenKeeper::find(frm); keeper && keeper->framePosition())
            at = *keeper->framePosition();
    }
    ERR_LINE;
    WindowPlacement::savePlacement(*window, {at, frm->size(), stateOf(frm)});
}

void UnloadWindow(QWidget* frm, const char* unloadScope)
{
    const qint16 Cancel = 0;
    ErrScope err(unloadScope, Cancel);
    try {
        ERR_LINE;
        SaveWindowConfig(frm);
        ERR_LINE;
        WindowFade::FadeOutWindow(frm);
    } catch (...) {
        err.handle();
    }
}

void CenterOwner(QWidget* frm)
{
    ErrScope err("UserSettings.CenterOwner(frm)", frm);
    ERR_LINE;
    const QWidget* owner = WindowParts::frameWindow();
    const QScreen* screen = screenOf(owner ? owner : frm);
    if (!screen)
        return; // no screen to place it on
    const QRect area = screen->availableGeometry();
    const QRect frame = outerRect(frm);
    // Over itself the main window stays where it is, and is only pulled into the screen; one
    // that has no place yet (nothing stored) opens in the middle of the screen, where the
    // dialogs that open with it find it.
    const ScreenKeeper* const keeper = ScreenKeeper::find(frm);
    const bool placed = frm->testAttribute(Qt::WA_Moved) && !(keeper && keeper->centreWhenShown);
    const QRect over = !owner ? area : (owner != frm ? outerRect(owner) : (placed ? frame : area));
    const QPoint to = WindowPlacement::centredOver(frame.size(), over, area);
    if (to != frame.topLeft())
        frm->move(to);
}

} // namespace UserSettings
