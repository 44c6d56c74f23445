#pragma once
// The rules of window placement without a window: which settings section a window keeps
// its placement in, what is read back and what is written when it closes, and where a
// window goes when nothing is stored or when what is stored lies off every screen. The
// window half (UserSettingsWindows.h) applies them to a real window.
//
// Positions and sizes are logical pixels, stored as whole numbers. A position is the
// window's outer top-left corner, a size its inner size, as Qt moves and resizes a window.

#include "base/SettingsStore.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace WindowPlacement {

// How one window keeps its placement.
struct WindowSection {
    QString section;
    // Written when the window closes; the notices only read theirs.
    bool saves = true;
    // Width and height are kept too (the main window, the search window, the disk browser).
    bool keepsSize = false;
    // Drawn with the program's window skin and centred over the main window when nothing is
    // stored. The login window, which start-up can show before the main window exists, is
    // neither: it keeps its own position, centred on the screen.
    bool followsMainWindow = true;
};

// The section of a window, by its name (the window's class and object name, "SearchWindow").
// Nothing for the program-error window, which keeps no placement. A name that is not one of
// the program's windows is an invalid argument (error 5).
std::optional<WindowSection> sectionOf(const QString& windowName);

// The keys of a window section. Width and height are read with the window's current value
// as their default; the position has none.
SettingsStore::Setting<qint32> MainLeft(const QString& section);
SettingsStore::Setting<qint32> MainTop(const QString& section);
SettingsStore::Setting<qint32> MainWidth(const QString& section, qint32 current = 0);
SettingsStore::Setting<qint32> MainHeight(const QString& section, qint32 current = 0);
// vbNormal or vbMaximized (MainFormFrame.h); never vbMinimized, since nothing is saved
// while a window is minimized.
SettingsStore::Setting<qint16> WindowState(const QString& section);

// What a window restores.
struct StoredPlacement {
    // Nothing when no position is stored, or when either half of it is missing or is not a
    // number: the window is then placed as a new one.
    std::optional<QPoint> position;
    // The stored size, or the current one where nothing usable is stored; only for a window
    // that keeps its size.
    std::optional<QSize> size;
    // vbNormal, vbMinimized or vbMaximized; any other stored value is vbNormal.
    qint16 windowState = 0;
};
StoredPlacement readPlacement(const WindowSection& window, const QSize& currentSize);

// A window's placement as it closes.
struct ClosingPlacement {
    QPoint position;
    QSize size;
    qint16 windowState = 0; // vbNormal, vbMinimized or vbMaximized
};
// Stores what SaveWindowLocationPref and SaveWindowSizePref ask for: nothing while the
// window is minimized; while it is maximized only its state, so that the position and size
// of its last normal close stay and un-maximizing returns there.
void savePlacement(const WindowSection& window, const ClosingPlacement& placement);

// The size of a window that keeps its size, until one is stored: most of the screen's
// available area (four fifths of each side), but never less than the size it was designed with.
QSize firstSize(const QSize& designed, const QSize& screenArea);

// The top-left corner that centres a window of this size over the owner, then pulled into
// the screen (pulledIntoScreen).
QPoint centredOver(const QSize& window, const QRect& owner, const QRect& screen);
// Moves the rectangle into the screen as far as it fits: its right and bottom edges in,
// then its left and top edges, so that a window larger than the screen starts at the
// screen's top-left corner.
QPoint pulledIntoScreen(const QRect& window, const QRect& screen);
// A restored window that lies off every screen (after a screen was removed or made
// smaller) is pulled into the screen nearest to it; a window that shows on any screen
// stays where it is. Without screens nothing moves.
QPoint keptOnScreens(const QRect& window, const QList<QRect>& screens);

} // namespace WindowPlacement
