#include "support/ChildTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace {
const char* const ArgumentVariable = "TARNWICK_CHILD_TEST_ARGUMENT";
} // namespace

namespace ChildTest {

int run(const QString& testName, const QString& argument, int timeoutMs)
{
    return run(testName, argument, QStringList(), timeoutMs);
}

int run(const QString& testName, const QString& argument, const QStringList& environment, int timeoutMs)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ArgumentVariable), argument);
    for (const QString& variable : environment) {
        const qsizetype equals = variable.indexOf(u'=');
        env.insert(variable.left(equals), variable.mid(equals + 1));
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName});
    if (!child.waitForStarted(timeoutMs))
        return -1;
    QElapsedTimer timer;
    timer.start();
    while (child.state() != QProcess::NotRunning && !timer.hasExpired(timeoutMs)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        child.waitForFinished(10);
    }
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

QString childArgument()
{
    return qEnvironmentVariable(ArgumentVariable);
}

} // namespace ChildTest
