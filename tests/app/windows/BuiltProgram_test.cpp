// The program as it is built, started as the desktop starts it (its own main() and message loop,
// not a test's), on a desktop with a tray. A message that closes while the main window is
// hidden in the tray leaves the program there; only the tray menu's Exit ends it, and the
// closing stores what it stores. The program is driven from outside, as its user drives it: the
// window manager minimizes it, the pointer right-clicks its tray icon, the keys choose in the
// menu and answer the message.

#include "base/AppInfo.h"
#include "base/SettingsStore.h"
#include "core/UserSettings.h"
#include "mainwindow/MainWindowSettings.h"
#include "platform/VolumeLayer.h"
#include "support/windows/VirtualDesktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Runs xdotool, as the desktop's user acts on the program; what it printed, an item a line.
QStringList xdotool(const QStringList& arguments)
{
    QProcess x;
    x.start(QStringLiteral("xdotool"), arguments);
    if (!x.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(x.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The program's windows that the desktop shows; those whose title matches the pattern.
QStringList shownWindows(qint64 pid, const QString& title = QString())
{
    QStringList arguments{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(pid)};
    if (!title.isEmpty())
        arguments << QStringLiteral("--name") << title;
    return xdotool(arguments);
}

// The middle of a window on the screen.
QPoint middleOf(const QString& window)
{
    int x = 0, y = 0, width = 0, height = 0;
    for (const QString& line : xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})) {
        const int value = line.section(u'=', 1).toInt();
        if (line.startsWith(QLatin1String("X=")))
            x = value;
        else if (line.startsWith(QLatin1String("Y=")))
            y = value;
        else if (line.startsWith(QLatin1String("WIDTH=")))
            width = value;
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            height = value;
    }
    return {x + width / 2, y + height / 2};
}

class BuiltProgramDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tray's CD commands move a real drive's tray; on a machine without a drive they say
        // so in a message, which this test needs.
        if (!VolumeLayer::current().opticalDevices().isEmpty())
            GTEST_SKIP() << "this machine has an optical drive, whose tray the test would move";
    }

    // The main window's title names the catalog after the program.
    const QString mainTitle = QStringLiteral("^") + AppInfo::AppTitle + QStringLiteral(" - ");
};

TEST_F(BuiltProgramDesktop, AMessageClosedWhileTheWindowIsInTheTrayLeavesTheProgramThereUntilItsExit)
{
    if (!VirtualDesktop::inside()) {
        EXPECT_EQ(VirtualDesktop::run(
                      QStringLiteral("BuiltProgramDesktop."
                                     "AMessageClosedWhileTheWindowIsInTheTrayLeavesTheProgramThereUntilItsExit"),
                      VirtualDesktop::WithTray),
                  0);
        return;
    }
    // A home of its own, where the program finds its settings: minimize to tray on, no tip.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString config = home.filePath(QStringLiteral(".config"));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SettingsStore::setFilePath(QStringLiteral("%1/%2/%2.ini").arg(config, AppInfo::AppTitle));
    const auto ownSettings = qScopeGuard([] { SettingsStore::setFilePath(QString()); });
    UserSettings::Pref::MinimizeToTray.write(true);
    UserSettings::Pref::TipOfTheDayAtStart.write(false);
    ASSERT_FALSE(MainWindowSettings::SplitterShare.readStored().has_value());

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(TARNWICK_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    const auto end = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        if (::testing::Test::HasFailure())
            std::cerr << "What the program said:\n" << program.readAll().toStdString() << std::endl;
    });
    const qint64 pid = program.processId();
    const auto running = [&program] { return program.state() == QProcess::Running; };

    QString mainWindow;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList shown = shownWindows(pid, mainTitle);
            mainWindow = shown.value(0);
            return !shown.isEmpty() || !running();
        },
        60000));
    ASSERT_FALSE(mainWindow.isEmpty()) << "the main window did not show";
    // The title bar's minimize button: the window manager iconifies the window, the program
    // hides it in the tray, where its icon is then all it shows.
    xdotool({QStringLiteral("windowminimize"), mainWindow});
    QString icon;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList shown = shownWindows(pid);
            icon = shown.size() == 1 && !shown.contains(mainWindow) ? shown.front() : QString();
            return !icon.isEmpty();
        },
        20000))
        << "the window did not go into the tray";
    const QPoint onIcon = middleOf(icon);

    // The tray menu by the right click on the icon, its item by the keys that reach it in the
    // menu (the items in their order) and Enter.
    const auto choose = [&](QStringList toItem) {
        QTest::qWait(600); // never the second half of a double click
        xdotool({QStringLiteral("mousemove"), QString::number(onIcon.x()), QString::number(onIcon.y()),
                 QStringLiteral("click"), QStringLiteral("3")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindows(pid).size() == 2; }, 10000)) << "no tray menu";
        xdotool(QStringList{QStringLiteral("key")} << toItem << QStringLiteral("Return"));
    };
    const QString down = QStringLiteral("Down");
    struct Case {
        const char* item;
        QStringList toItem;
    };
    for (const Case& c : {Case{"Eject CD", {down, down, down}}, Case{"Insert CD", {down, down, down, down}}}) {
        SCOPED_TRACE(c.item);
        ASSERT_NO_FATAL_FAILURE(choose(c.toItem));
        // The message that there is no drive, answered with Enter (its OK) once it has the focus.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QString active = xdotool({QStringLiteral("getactivewindow")}).value(0);
                return active != icon && shownWindows(pid).contains(active);
            },
            10000))
            << "no message";
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindows(pid) == QStringList{icon} || !running(); }, 10000));
        // A moment later the program still runs, its window still in the tray.
        QTest::qWait(1000);
        ASSERT_TRUE(running()) << "the program ended when its message closed";
        EXPECT_EQ(shownWindows(pid), QStringList{icon});
    }

    // Exit, the menu's last item, ends it; its closing stored what it stores.
    ASSERT_NO_FATAL_FAILURE(choose({QStringLiteral("Up")}));
    ASSERT_TRUE(program.waitForFinished(30000)) << "Exit did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(MainWindowSettings::SplitterShare.readStored().has_value())
        << "the closing did not store the contents pane's splitter";
}

} // namespace
