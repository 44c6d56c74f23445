#include "support/windows/VirtualDesktop.h"

#include "support/ChildTest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace VirtualDesktop {

namespace {

// A program of the desktop, quiet on the test's output.
std::unique_ptr<QProcess> startProgram(const QString& program, const QStringList& arguments, int display)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    p->setProcessEnvironment(env);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start(program, arguments);
    if (!p->waitForStarted(5000))
        return nullptr;
    return p;
}

// Whether the window manager on the display has taken the desktop over: the toolkit asks once,
// when the program connects, which manager runs, and frames nothing it was not told of.
bool waitForManager(int display)
{
    QElapsedTimer waited;
    waited.start();
    while (!waited.hasExpired(30000)) {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        if (probe.waitForFinished(5000) && probe.readAllStandardOutput().contains("window id"))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// An X server on a display that no other server holds; its number, or -1.
int startServer(std::vector<std::unique_ptr<QProcess>>& programs)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int n = 100 + QRandomGenerator::global()->bounded(800);
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFileInfo::exists(socket))
            continue;
        std::unique_ptr<QProcess> server =
            startProgram(QStringLiteral("Xvfb"),
                         {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                         n);
        if (!server)
            return -1;
        // Ready once it listens; ended at once when another server took the display meanwhile.
        QElapsedTimer waited;
        waited.start();
        while (server->state() == QProcess::Running && !QFileInfo::exists(socket) && !waited.hasExpired(10000))
            server->waitForFinished(50);
        if (server->state() == QProcess::Running && QFileInfo::exists(socket)) {
            programs.push_back(std::move(server));
            return n;
        }
        server->kill();
        server->waitForFinished();
    }
    return -1;
}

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
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0)
        return -1;
    const auto unlock = qScopeGuard([lock] { ::close(lock); });
    std::vector<std::unique_ptr<QProcess>> programs;
    const auto endPrograms = qScopeGuard([&programs] {
        for (auto p = programs.rbegin(); p != programs.rend(); ++p) {
            (*p)->terminate();
            if (!(*p)->waitForFinished(3000)) {
                (*p)->kill();
                (*p)->waitForFinished();
            }
        }
    });
    const int display = startServer(programs);
    if (display < 0)
        return -1;
    std::unique_ptr<QProcess> manager = startProgram(QStringLiteral("openbox"), {}, display);
    if (!manager)
        return -1;
    programs.push_back(std::move(manager));
    if (!waitForManager(display))
        return -1;
    if ((parts & WithTray) == WithTray) {
        std::unique_ptr<QProcess> tray = startProgram(
            QStringLiteral("trayer"),
            {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
             QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120"),
             QStringLiteral("--height"), QStringLiteral("24")},
            display);
        if (!tray)
            return -1;
        programs.push_back(std::move(tray));
    }
    return ChildTest::run(testName, QStringLiteral("virtual desktop"),
                          {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=:%1").arg(display),
                           // The tray is the desktop's own (XEmbed), not one reached over a
                           // session bus, which a user's desktop may have and this one has not.
                           QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"),
                           // The X libraries keep what they loaded until the process ends.
                           QStringLiteral("ASAN_OPTIONS=detect_leaks=0")},
                          timeoutMs);
}

bool waitForFrame(QWidget* window)
{
    return QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }, 20000);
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
    const QPoint onScreen = icon->mapToGlobal(QPoint(icon->width() / 2, icon->height() / 2));
    const bool clicked = pointer({QStringLiteral("mousemove"), QString::number(onScreen.x()),
                                  QString::number(onScreen.y()), QStringLiteral("click"),
                                  QString::number(button == Qt::RightButton    ? 3
                                                  : button == Qt::MiddleButton ? 2
                                                                               : 1)});
    lastClick.start();
    return clicked;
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
