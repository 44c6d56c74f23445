// The single instance: one running instance per user, reached only by its owner, and only
// the raise and open requests are understood.

#include "platform/FileNames.h"
#include "platform/SingleInstance.h"
#include "support/ChildTest.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(SingleInstance, TheSecondStartFindsTheFirstAndAsksItToRaise)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path(), QStringLiteral("t.instance"));
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    ASSERT_EQ(first.start(), SingleInstance::Role::First);

    SingleInstance second(runtime.path(), QStringLiteral("t.instance"));
    ASSERT_EQ(second.start(), SingleInstance::Role::Second);
    EXPECT_TRUE(second.askToRaise());
    ASSERT_TRUE(raised.wait(5000));
    EXPECT_EQ(raised.count(), 1);

    // The probe of the second start alone raises nothing.
    SingleInstance third(runtime.path(), QStringLiteral("t.instance"));
    EXPECT_EQ(third.start(), SingleInstance::Role::Second);
    EXPECT_FALSE(raised.wait(300));
}

TEST(SingleInstance, OnlyTheOwnerCanReachTheSocket)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path(), QStringLiteral("t.instance"));
    ASSERT_EQ(first.start(), SingleInstance::Role::First);
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(first.socketPath()).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & (S_IRWXG | S_IRWXO), 0u) << std::oct << st.st_mode;
}

TEST(SingleInstance, ASocketFileLeftByAnEndedInstanceIsTakenOver)
{
    QTemporaryDir runtime;
    const QString path = runtime.filePath(QStringLiteral("t.instance"));
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    SingleInstance first(runtime.path(), QStringLiteral("t.instance"));
    EXPECT_EQ(first.start(), SingleInstance::Role::First);
    SingleInstance second(runtime.path(), QStringLiteral("t.instance"));
    EXPECT_EQ(second.start(), SingleInstance::Role::Second);
}

TEST(SingleInstance, AnythingButTheRaiseRequestIsIgnored)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path(), QStringLiteral("t.instance"));
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    ASSERT_EQ(first.start(), SingleInstance::Role::First);

    struct Case {
        QByteArray message;
        bool raises;
    };
    const Case cases[] = {
        {"", false},        {"rais", false},           {"raise", false},
        {"RAISE\n", false}, {"raise\nraise\n", false}, {"open /etc/passwd\n", false},
        {"raise\n", true},
    };
    for (const Case& c : cases) {
        raised.clear();
        QLocalSocket peer;
        peer.connectToServer(first.socketPath());
        ASSERT_TRUE(peer.waitForConnected(2000));
        peer.write(c.message);
        peer.waitForBytesWritten(2000);
        peer.disconnectFromServer();
        EXPECT_EQ(raised.wait(c.raises ? 5000 : 300), c.raises) << c.message.constData();
    }
}

TEST(SingleInstance, TheOpenRequestCarriesOneAbsolutePathAsItsBytes)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path(), QStringLiteral("t.instance"));
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    QSignalSpy opened(&first, &SingleInstance::openRequested);
    ASSERT_EQ(first.start(), SingleInstance::Role::First);

    // A name that is not UTF-8 keeps its bytes.
    const QString odd = FileNames::decode(QByteArray("/home/u/d\xe9j\xe0 vu.tnwc"));
    const struct {
        QByteArray message;
        QString opens; // empty: nothing happens
    } cases[] = {
        {SingleInstance::openMessage(QStringLiteral("/home/u/Films & more.tnwc")),
         QStringLiteral("/home/u/Films & more.tnwc")},
        {SingleInstance::openMessage(odd), odd},
        {QByteArray("open\nrelative.tnwc", 18) + '\0', {}},
        {QByteArray("open\n/a.tnwc", 12) + '\0' + "more", {}},
        {QByteArray("open\n/a.tnwc"), {}},
        {QByteArray("open /a.tnwc") + '\0', {}},
        {QByteArray("open\n/") + QByteArray(5000, 'x') + '\0', {}},
    };
    for (const auto& c : cases) {
        opened.clear();
        QLocalSocket peer;
        peer.connectToServer(first.socketPath());
        ASSERT_TRUE(peer.waitForConnected(2000));
        peer.write(c.message);
        peer.waitForBytesWritten(2000);
        peer.disconnectFromServer();
        const bool expected = !c.opens.isEmpty();
        EXPECT_EQ(opened.wait(expected ? 5000 : 300), expected) << c.message.left(40).constData();
        if (expected) {
            ASSERT_EQ(opened.count(), 1);
            EXPECT_EQ(opened.front().front().toString(), c.opens);
        }
    }
    EXPECT_TRUE(raised.isEmpty());
}

// Runs in a second process: the second start of the program.
TEST(SingleInstanceChild, HandsOverToTheRunningInstance)
{
    const QString runtime = ChildTest::childArgument();
    if (runtime.isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    SingleInstance second(runtime, QStringLiteral("t.instance"));
    ASSERT_EQ(second.start(), SingleInstance::Role::Second);
    EXPECT_TRUE(second.askToRaise());
}

TEST(SingleInstance, TwoProcessesLeaveOneRunningInstanceThatWasAskedToRaise)
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path(), QStringLiteral("t.instance"));
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    ASSERT_EQ(first.start(), SingleInstance::Role::First);

    EXPECT_EQ(ChildTest::run(QStringLiteral("SingleInstanceChild.HandsOverToTheRunningInstance"), runtime.path()), 0);
    if (raised.isEmpty())
        raised.wait(5000);
    EXPECT_EQ(raised.count(), 1);
}

} // namespace
