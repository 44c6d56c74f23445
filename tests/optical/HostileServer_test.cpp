// The disc lookup against hostile servers on 127.0.0.1: a reply that never ends, a listing of a
// hundred matches whose reads never answer, and titles full of control characters. The bounds:
// a lookup holds at most MaxBody (1 MiB) of a reply plus ReadBuffer (64 KiB) in the network
// layer, takes at most LookupTimeouts request time-outs in all (30 s), and its titles reach the
// catalog without control characters.

#include "OpticalTestSupport.h"
#include "support/CddbServer.h"
#include "support/ChildTest.h"
#include "support/HostileHttpServer.h"
#include "support/ScriptedOpticalDialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace Cddb;

namespace {

// A line of /proc/self/status in kibibytes ("VmRSS", "VmHWM").
qint64 statusKiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(QByteArray(key).append(':')))
            return line.mid(qsizetype(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class HostileLookup : public OpticalMachine {
protected:
    void SetUp() override
    {
        OpticalMachine::SetUp();
        fake.drives().setToc(Sr0, recordedToc({{0, "00:02:00"}, {0, "03:10:20"}}, "07:10:31"));
        CDDBDrive = Sr0;
        AudioTrackCount = 3;
        AudioTrackLengths = {0, 101, 102, 103};
        AudioTrackNumbers = {0, 1, 2, 3};
        AudioDiscLength = 2833;
    }
    CDDBResult lookup() { return MainCDDB(QString(), true, host); }
    QStringList defaultNames() const
    {
        return {QString(), DefaultTrackName(1), DefaultTrackName(2), DefaultTrackName(3)};
    }

    ScriptedOpticalDialogs dialogs;
    RecordingCDDBHost host;
};

} // namespace

// Runs in a second process, whose memory is its own: the query's reply never ends.
TEST_F(HostileLookup, EndlessReplyChild)
{
    if (ChildTest::childArgument().isEmpty())
        GTEST_SKIP() << "runs only as the second process of HostileLookup.AReplyThatNeverEndsIsCutOff";
    EndlessHttpServer server;
    CDDBTransfer::setTimeout(3000);
    const qint64 before = statusKiB("VmRSS");
    QElapsedTimer took;
    took.start();
    const CDDBResult r = lookup();
    const qint64 elapsed = took.elapsed();
    const qint64 peak = statusKiB("VmHWM");
    EXPECT_FALSE(CDDBOk);
    EXPECT_EQ(r.TrackNames, defaultNames());
    // Cut off long before its time-out; the memory it took and what it let the server send
    // stay within the bounds (a reply of MaxBody, the network layer's ReadBuffer, the
    // sockets' own buffers).
    EXPECT_LT(elapsed, 3000);
    EXPECT_LT(peak - before, 16 * 1024) << "KiB";
    EXPECT_LT(server.bytesSent(), 16 << 20);
    std::printf("endless reply: %lld ms, %lld KiB more at the peak, %lld bytes sent\n", qint64(elapsed), peak - before,
                server.bytesSent());

    // The connection is given up: the server sees the client go, and nothing keeps growing.
    QElapsedTimer waited;
    waited.start();
    while (!server.clientsGone() && !waited.hasExpired(3000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(server.clientsGone());
    const qint64 sent = server.bytesSent();
    const qint64 after = statusKiB("VmRSS");
    while (!waited.hasExpired(3500))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(server.bytesSent(), sent);
    EXPECT_LT(statusKiB("VmRSS") - after, 4 * 1024) << "KiB";
}

TEST_F(HostileLookup, AReplyThatNeverEndsIsCutOff)
{
    EXPECT_EQ(ChildTest::run(QStringLiteral("HostileLookup.EndlessReplyChild"), QStringLiteral("child"), 60000), 0);
}

TEST_F(HostileLookup, AHundredMatchesWhoseReadsNeverAnswerEndWithinTheLookupsTime)
{
    constexpr int TimeoutMs = 300;
    CDDBTransfer::setTimeout(TimeoutMs);
    CddbServer server;
    QStringList listing{QStringLiteral("211 Found inexact matches, list follows")};
    for (int i = 0; i < 100; ++i)
        listing << QStringLiteral("rock %1 Band %2 / Record").arg(0x10000000 + i, 8, 16).arg(i);
    listing << QStringLiteral(".");
    server.answerText(QStringLiteral("cddb query"), listing);
    CddbServer::Answer silent;
    silent.silent = true;
    server.answer(QStringLiteral("cddb read"), silent);

    QElapsedTimer took;
    took.start();
    const CDDBResult r = lookup();
    EXPECT_LT(took.elapsed(), CDDBTransfer::LookupTimeouts * TimeoutMs + 1000);
    EXPECT_LE(server.requests().size(), 1 + CDDBTransfer::LookupTimeouts + 1);
    EXPECT_FALSE(CDDBOk);
    EXPECT_EQ(CDDBMatchCount, 100);
    EXPECT_EQ(r.TrackNames, defaultNames());
    // The chooser still lists every match by its title.
    ASSERT_EQ(dialogs.choosers, 1);
    EXPECT_EQ(dialogs.chooserRows[0].size(), 100);
    EXPECT_EQ(dialogs.chooserRows[0].value(99), QStringLiteral("Rock\tBand 99 / Record"));
}

TEST_F(HostileLookup, TitlesWithControlCharactersAreCleanedBeforeTheyNameEntries)
{
    CddbServer server;
    server.answerText(QStringLiteral("cddb query"), {QStringLiteral("200 rock 1a2b3c4d Band\x1b[2J / Record")});
    QByteArray entry =
        cddbText({QStringLiteral("210 rock 1a2b3c4d CD database entry follows"), QStringLiteral("DISCID=1a2b3c4d"),
                  QStringLiteral("DTITLE=Ba\x07nd / Re\x7f"
                                 "cord"),
                  QStringLiteral("DYEAR=20\x01"
                                 "01"),
                  QStringLiteral("DGENRE=Rock")});
    entry += QByteArray("TTITLE0=Open\0ing\r\n", 18);
    entry += "TTITLE1=\x1b[31mRed\x1b[0m\tSong\r\n";
    entry += "EXTT1=Live\x0b\r\n.\r\n";
    CddbServer::Answer read;
    read.body = entry;
    server.answer(QStringLiteral("cddb read"), read);

    const CDDBResult r = lookup();
    ASSERT_TRUE(CDDBOk);
    EXPECT_EQ(r.TrackNames.value(1), QStringLiteral("Opening"));
    EXPECT_EQ(r.TrackNames.value(2), QStringLiteral("[31mRed[0m Song (Live)"));
    EXPECT_EQ(r.DiscName, QStringLiteral("Band / Record"));
    EXPECT_EQ(r.Description,
              QStringLiteral("Artiste Band\r\nAlbum Record\r\nYear 2001\r\nGenre Rock\r\nDuration 0:47:13"));
    EXPECT_EQ(CDDBMatches.value(0).Title, QStringLiteral("Band[2J / Record"));
}
