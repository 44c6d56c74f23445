// Test runner: a private home folder for the whole run, the offscreen platform, the C
// locale, the interface texts filled and prompts answered by a script.

#include "base/AppInfo.h"
#include "base/ErrorReport.h"
#include "core/EnglishTexts.h"
#include "core/ErrorEnvironment.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef TARNWICK_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QByteArray h = QFile::encodeName(home.path());
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", h + "/runtime");
    // The temporary folders of the tests, and of the child processes they start, lie in the
    // home of the first test program: they go with it even when a child is killed or ends
    // without cleaning up. A child keeps its parent's, so that paths do not grow with each level.
    // The machine's own temporary folder stays known for what test programs share on the machine.
    if (!qEnvironmentVariableIsSet("TARNWICK_TEST_TMPDIR")) {
        qputenv("TARNWICK_TEST_MACHINE_TMPDIR", QFile::encodeName(QDir::tempPath()));
        QDir().mkpath(home.path() + QStringLiteral("/tmp"));
        qputenv("TMPDIR", h + "/tmp");
        qputenv("TARNWICK_TEST_TMPDIR", h + "/tmp");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QStandardPaths::setTestModeEnabled(true);
    TestApplication app(argc, argv);
    QCoreApplication::setOrganizationName(AppInfo::AppTitle);
    QCoreApplication::setApplicationName(AppInfo::AppTitle);

    EnglishTexts::lngEng();
    EnglishTexts::lngEng2();
    ErrSetEnvironmentBlock(&ErrEnvironmentBlock);

    ScriptedPrompts prompts;
    ScriptedFileDialogs fileDialogs;
    const int result = RUN_ALL_TESTS();
    // A network manager keeps its connections in a thread of its own. Ended here, while the
    // application still runs, it takes them with it; left to the application's end, their
    // objects were sometimes still queued for deletion and the leak check reported them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QNetworkAccessManager* manager : app.findChildren<QNetworkAccessManager*>())
        delete manager;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return result;
}
