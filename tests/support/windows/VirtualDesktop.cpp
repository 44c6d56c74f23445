#include "support/windows/VirtualDesktop.h"

#include "support/ChildTest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace VirtualDesktop {

namespace {

// How long each part of the desktop may take to come up. An idle machine needs well under a
// second for each; one that runs a parallel build beside the sanitized tests needs many times
// that, and a part that has not come up by then is not coming.
constexpr int PartStartMs = 60000;

// The variable that names the second X screen's display in the child.
const char* const SecondScreenVariable = "TARNWICK_TEST_SECOND_SCREEN";

// A program of the desktop on a display (":N" or ":N.1"), quiet on the test's output.
std::unique_ptr<QProcess> startProgram(const QString& program, const QStringList& arguments, const QString& display)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p->setProcessEnvironment(env);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start(program, arguments);
    if (!p->waitForStarted(PartStartMs))
        return nullptr;
    return p;
}

// A connection to the desktop's X server, through which the parent asks whether the window
// manager and the tray have taken their places.
class XConnection {
public:
    explicit XConnection(const QString& display)
    {
        int screen = 0;
        m_c = xcb_connect(display.toLatin1().constData(), &screen);
        if (xcb_connection_has_error(m_c))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screen && it.rem; ++i)
            xcb_screen_next(&it);
        if (it.rem) {
            m_root = it.data->root;
            m_screen = screen;
        }
    }
    ~XConnection() { xcb_disconnect(m_c); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool ok() const { return !xcb_connection_has_error(m_c) && m_root != XCB_WINDOW_NONE; }

    // A window manager that follows the desktop conventions names its check window on the
    // root, and the check window names itself: the second half tells a running manager from
    // one that died and left the root's property behind.
    bool managerRuns()
    {
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        const xcb_window_t named = windowProperty(m_root, check);
        return named != XCB_WINDOW_NONE && windowProperty(named, check) == named;
    }

    // The tray runs once it owns the screen's tray selection, where the program's icon asks
    // to be taken in.
    bool trayRuns()
    {
        const QByteArray name = QByteArrayLiteral("_NET_SYSTEM_TRAY_S") + QByteArray::number(m_screen);
        const xcb_atom_t selection = atom(name.constData());
        if (selection == XCB_ATOM_NONE)
            return false;
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, selection), nullptr);
        const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
        free(reply);
        return owned;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return a;
    }

    xcb_window_t windowProperty(xcb_window_t window, xcb_atom_t property)
    {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t value = XCB_WINDOW_NONE;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
            value = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        free(reply);
        return value;
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    int m_screen = 0;
};

// Asks until the answer is yes, the program that should give it has ended, or the time is up.
bool waitUntil(const std::function<bool()>& ready, QProcess* program, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (ready())
            return true;
        if (program->state() == QProcess::NotRunning || waited.hasExpired(timeoutMs))
            return false;
        program->waitForFinished(20);
    }
}

// A desktop on a new X server: the server, openbox and, where asked, trayer. It ends them when
// it goes.
class Desktop {
public:
    ~Desktop()
    {
        for (auto p = m_programs.rbegin(); p != m_programs.rend(); ++p) {
            (*p)->terminate();
            if (!(*p)->waitForFinished(3000)) {
                (*p)->kill();
                (*p)->waitForFinished();
            }
        }
    }

    // Starts the parts one after the other, each once the one before has come up; empty when
    // all came up, else the part that did not.
    QString start(int parts)
    {
        if (!startServer((parts & WithSecondScreen) == WithSecondScreen))
            return QStringLiteral("the X server (Xvfb)");
        XConnection x(display());
        if (!x.ok())
            return QStringLiteral("the X server (Xvfb)");
        QProcess* manager = add(startProgram(QStringLiteral("openbox"), {}, display()));
        if (!manager || !waitUntil([&x] { return x.managerRuns(); }, manager, PartStartMs))
            return QStringLiteral("the window manager (openbox)");
        if ((parts & WithSecondScreen) == WithSecondScreen) {
            // The second screen is a desktop of its own: openbox manages the screen its display
            // names.
            XConnection second(secondScreen());
            QProcess* secondManager = add(startProgram(QStringLiteral("openbox"), {}, secondScreen()));
            if (!second.ok() || !secondManager ||
                !waitUntil([&second] { return second.managerRuns(); }, secondManager, PartStartMs))
                return QStringLiteral("the second screen's window manager (openbox)");
        }
        if ((parts & WithTray) == WithTray) {
            QProcess* tray = add(startProgram(
                QStringLiteral("trayer"),
                {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                 QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"),
                 QStringLiteral("120"), QStringLiteral("--height"), QStringLiteral("24")},
                display()));
            if (!tray || !waitUntil([&x] { return x.trayRuns(); }, tray, PartStartMs))
                return QStringLiteral("the system tray (trayer)");
        }
        return QString();
    }

    QString display() const { return QStringLiteral(":%1").arg(m_display); }
    QString secondScreen() const { return QStringLiteral(":%1.1").arg(m_display); }

private:
    QProcess* add(std::unique_ptr<QProcess> p)
    {
        if (!p)
            return nullptr;
        m_programs.push_back(std::move(p));
        return m_programs.back().get();
    }

    // The server chooses a display no other server holds and writes its number once it takes
    // connections.
    bool startServer(bool secondScreen)
    {
        auto server = std::make_unique<QProcess>();
        server->setStandardErrorFile(QProcess::nullDevice());
        QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1600x1000x24")};
        if (secondScreen)
            arguments << QStringLiteral("-screen") << QStringLiteral("1") << QStringLiteral("1024x768x24");
        arguments << QStringLiteral("-nolisten") << QStringLiteral("tcp");
        server->start(QStringLiteral("Xvfb"), arguments);
        QProcess* const p = add(server->waitForStarted(PartStartMs) ? std::move(server) : nullptr);
        if (!p)
            return false;
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        while (!said.contains('\n') && p->state() == QProcess::Running && !waited.hasExpired(PartStartMs)) {
            p->waitForReadyRead(100);
            said += p->readAllStandardOutput();
        }
        bool isNumber = false;
        m_display = said.trimmed().toInt(&isNumber);
        return said.contains('\n') && isNumber && p->state() == QProcess::Running;
    }

    std::vector<std::unique_ptr<QProcess>> m_programs;
    int m_display = -1;
};

} // namespace

bool inside()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

int run(const QString& testName, int parts, int timeoutMs)
{
    // One desktop at a time on this machine: several servers, window managers and trays
    // starting together under a parallel test run make each of them late for its test. The
    // lock lies in the machine's temporary folder, which every test program shares (each
    // program's own TMPDIR is in its home).
    const QString machineTemp = qEnvironmentVariable("TARNWICK_TEST_MACHINE_TMPDIR", QDir::tempPath());
    const int lock = ::open(
        QFile::encodeName(QDir(machineTemp).filePath(QStringLiteral("tarnwick-virtual-desktop.lock"))).constData(),
        O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        ADD_FAILURE() << "The virtual desktops' lock could not be taken: " << strerror(errno);
        return -1;
    }
    const auto unlock = qScopeGuard([lock] { ::close(lock); });
    // A part that did not come up is started again once, with a new desktop: a part can lose
    // its start to the machine's other work, or meet a display that was just given up.
    QString notStarted;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QElapsedTimer took;
        took.start();
        Desktop desktop;
        notStarted = desktop.start(parts);
        if (notStarted.isEmpty()) {
            std::cerr << "The virtual desktop " << desktop.display().toStdString() << " came up in " << took.elapsed()
                      << " ms (start " << attempt << ")." << std::endl;
            const QString second = (parts & WithSecondScreen) == WithSecondScreen ? desktop.secondScreen() : QString();
            return ChildTest::run(testName, QStringLiteral("virtual desktop"),
                                  {QStringLiteral("QT_QPA_PLATFORM=xcb"),
                                   QStringLiteral("DISPLAY=") + desktop.display(),
                                   QString::fromLatin1(SecondScreenVariable) + u'=' + second,
                                   // The tray is the desktop's own (XEmbed), not one reached over a
                                   // session bus, which a user's desktop may have and this one has not.
                                   QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"),
                                   // The X libraries keep what they loaded until the process ends.
                                   QStringLiteral("ASAN_OPTIONS=detect_leaks=0")},
                                  timeoutMs);
        }
        std::cerr << "The virtual desktop did not come up (start " << attempt << "): " << notStarted.toStdString()
                  << " did not start within " << took.elapsed() << " ms." << std::endl;
    }
    ADD_FAILURE() << "The virtual desktop did not come up in two starts: " << notStarted.toStdString()
                  << " did not start.";
    return -1;
}

QString secondScreen()
{
    return qEnvironmentVariable(SecondScreenVariable);
}

bool waitForFrame(QWidget* window)
{
    return QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }, 20000);
}

void minimize(QWidget* window)
{
    // A window that the window manager gave back may still count as minimized on the toolkit's
    // side, and asking again for the state it thinks it has sends nothing: say first that it is
    // shown.
    if (!window->isMinimized() && (window->windowHandle()->windowStates() & Qt::WindowMinimized)) {
        window->windowHandle()->setWindowStates(Qt::WindowNoState);
        QTest::qWait(100);
    }
    window->windowHandle()->setWindowStates(Qt::WindowMinimized);
    QTest::qWait(300);
}

QWindow* trayIconWindow()
{
    // The toolkit's tray icon on an X desktop is a small window of the program that the tray
    // takes in.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("QSystemTrayIconSys") && w->isVisible() && w->windowHandle())
            return w->windowHandle();
    }
    return nullptr;
}

namespace {

// Runs xdotool with the commands for the X pointer, handling this program's events meanwhile.
bool pointer(const QStringList& commands)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), commands);
    while (xdotool.state() != QProcess::NotRunning)
        QTest::qWait(10);
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

} // namespace

bool clickTrayIcon(Qt::MouseButton button)
{
    // The user clicks an icon the tray shows: one the tray has taken in and drawn.
    QWindow* icon = nullptr;
    if (!QTest::qWaitFor([&icon] { return (icon = trayIconWindow()) != nullptr && icon->isExposed(); }, 5000))
        return false;
    // One click, never the second half of a double click with the one before.
    static QElapsedTimer lastClick;
    if (lastClick.isValid() && lastClick.elapsed() <= QApplication::doubleClickInterval())
        QTest::qWait(QApplication::doubleClickInterval() + 50 - int(lastClick.elapsed()));
    // A real click of the desktop's pointer on the icon, as the tray passes it on.
    const bool clicked = clickAt(icon->mapToGlobal(QPoint(icon->width() / 2, icon->height() / 2)), button);
    lastClick.start();
    return clicked;
}

bool clickAt(QPoint onScreen, Qt::MouseButton button)
{
    return pointer({QStringLiteral("mousemove"), QString::number(onScreen.x()), QString::number(onScreen.y()),
                    QStringLiteral("click"),
                    QString::number(button == Qt::RightButton    ? 3
                                    : button == Qt::MiddleButton ? 2
                                                                 : 1)});
}

QMenu* openTrayMenu()
{
    if (!clickTrayIcon(Qt::RightButton))
        return nullptr;
    QMenu* menu = nullptr;
    const bool shown = QTest::qWaitFor(
        [&menu] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr && menu->isVisible();
        },
        PartStartMs);
    return shown ? menu : nullptr;
}

bool chooseFromTrayMenu(QAction* item)
{
    QMenu* menu = openTrayMenu();
    if (!menu || !item || !menu->actions().contains(item))
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return true;
}

bool dragPointer(QPoint from, QPoint to)
{
    QStringList steps{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                      QStringLiteral("mousedown"), QStringLiteral("1")};
    // Past the drag distance first, then towards the target, each step given time to arrive.
    const int count = 8;
    for (int i = 1; i <= count; ++i) {
        const QPoint at = i == 1 ? from + QPoint(12, 12) : from + (to - from) * i / count;
        steps << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mousemove")
              << QString::number(at.x()) << QString::number(at.y());
    }
    steps << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
    return pointer(steps);
}

} // namespace VirtualDesktop
