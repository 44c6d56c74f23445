#pragma once
// What the windows build their controls from: controls named as the tests, the settings and
// the error reports know them, buttons that never take Enter from the window's default one, the
// default OK that Enter presses, fields that only show, lengths given in twips, the main window
// that dialogs belong to, the windows that close when the program gives its catalog up, and how
// modal a window is while the program sits in the tray.

#include "base/ErrorHandling.h"
#include "state/CatalogGivenUp.h"
#include "state/MainFormFrame.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QSystemTrayIcon>
#include <QWidget>

#include <functional>

namespace WindowParts {

// A new control of type W in parent, named name.
template <class W> W* named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A push button that is never the default: Enter goes to the window's own default.
inline QPushButton* button(QWidget* parent, const char* name)
{
    auto* b = named<QPushButton>(parent, name);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The OK of a dialog whose answer is obvious: Enter presses it while it is enabled, from a
// single-line field, a list or a box of the window. A multi-line text that can be edited keeps
// its Enter for a new line, and a button that has the focus and takes Enter (autoDefault) is
// pressed itself.
inline QPushButton* okButton(QWidget* parent, const char* name)
{
    auto* b = named<QPushButton>(parent, name);
    b->setAutoDefault(false);
    b->setDefault(true);
    return b;
}

// A field that only shows its text is no stop of Tab, which goes on to the fields a user fills;
// a click still gives it the keys, so that its text can be selected and copied.
inline void setShowsOnly(QWidget* field, bool showsOnly)
{
    field->setFocusPolicy(showsOnly ? Qt::ClickFocus : Qt::StrongFocus);
}

// A length in twips (1/1440 inch) in pixels of w's screen.
inline int pixels(const QWidget* w, int twips)
{
    return qRound(twips * w->logicalDpiX() / 1440.0);
}

// The main window; nullptr while there is none.
inline QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MainWindow"))
            return w;
    return nullptr;
}

// Whether the program sits in the tray: its main window hidden, its icon shown there.
inline bool inTray()
{
    QWidget* main = mainWindow();
    const QSystemTrayIcon* icon = main ? main->findChild<QSystemTrayIcon*>() : nullptr;
    return icon && icon->isVisible() && !main->isVisible();
}

// The window that a modal window opened now belongs to: the active one; while the program sits
// in the tray and none of its windows is active, the hidden main window. Never the tray icon's
// own small window: a window modal to it would block the icon itself.
inline QWidget* modalOwner()
{
    QWidget* active = QApplication::activeWindow();
    if (active && active->objectName() == QLatin1String("QSystemTrayIconSys"))
        active = nullptr;
    return !active && inTray() ? mainWindow() : active;
}

// Runs window modally over its owner (its parent) until it closes; its result. The toolkit keeps
// all input from the windows that a modal window blocks, and an application-modal one blocks every
// window of the program, the tray icon's small window too. While the program sits in the tray the
// icon is the user's way to it: the window is then modal only to its owner and the windows that
// belong to it (the main window and its dialogs), so the icon, which belongs to none of them,
// keeps its clicks and the tray menu opens; the program's own rules decide what a click does
// meanwhile. It also stays over the other windows: the desktop does not keep a window over an
// owner that was off the screen when it opened, and the main window may come back meanwhile.
inline int execModal(QDialog& window)
{
    if (inTray()) {
        window.setWindowModality(window.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
        window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    return window.exec();
}

// The window that stands for the main window's frame; nullptr while none is installed.
inline QWidget* frameWindow()
{
    return dynamic_cast<QWidget*>(MainFormFrame::current());
}

// The dialog works on the open catalog: once the program has given its catalog up, it closes,
// from the event loop, storing and reading nothing more. close is how it closes; without one,
// done(Rejected), which only keeps the window's place (a window's own Cancel may store or read
// the catalog, so it is no way out here).
inline void closesWithCatalog(QDialog* dialog, std::function<void()> close = {})
{
    QObject::connect(
        &CatalogGivenUp::notifier(), &CatalogGivenUp::givenUp, dialog,
        [dialog, close = std::move(close)] {
            ErrScope err("WindowParts.closesWithCatalog");
            try {
                if (!dialog->isVisible())
                    return;
                if (close)
                    close();
                else
                    dialog->done(QDialog::Rejected);
            } catch (...) {
                err.handle();
            }
        },
        Qt::QueuedConnection);
}

} // namespace WindowParts
