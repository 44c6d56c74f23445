// The whole lookup of one disc: identification, query, reads, the chooser, and what the scan
// gets, against a real HTTP server on 127.0.0.1 answering with recorded replies.

#include "OpticalTestSupport.h"
#include "core/InterfaceTexts.h"
#include "support/CddbServer.h"
#include "support/ScriptedOpticalDialogs.h"

#include <QElapsedTimer>

using namespace Cddb;

namespace {

// An entry of trackCount titles "Title 1", "Title 2", …
QStringList entry(const QString& discId, int trackCount, const QString& discTitle = QStringLiteral("Band / Record"))
{
    // A read reply is a status line, KEY=value lines and a lone dot. discTitle may differ from the
    // title in the query's listing, which lets a test tell which of the two is shown.
    QStringList lines{QStringLiteral("210 rock %1 CD database entry follows").arg(discId),
                      QStringLiteral("DISCID=") + discId, QStringLiteral("DTITLE=") + discTitle,
                      QStringLiteral("DYEAR=2001"), QStringLiteral("DGENRE=Rock")};
    // The keys count from 0 and the titles from 1, so TTITLE0 holds "Title 1" and TTITLE11 the
    // last of twelve.
    for (int t = 0; t < trackCount; ++t)
        lines << QStringLiteral("TTITLE%1=Title %2").arg(t).arg(t + 1);
    lines << QStringLiteral(".");
    return lines;
}

// The disc is described twice, and the two need not agree: the recorded table with its two tracks
// gives the query, while the Cddb globals with twelve tracks give the names, count and lengths of
// the result. tracks() changes the second without touching the query.
class Lookup : public OpticalMachine {
protected:
    void SetUp() override
    {
        // This has to come first, since it clears the Cddb globals that the next lines fill.
        OpticalMachine::SetUp();
        fake.drives().setToc(Sr0, recordedToc({{0, "00:02:00"}, {0, "03:10:20"}}, "07:10:31"));
        CDDBDrive = Sr0;
        tracks(12);
        // 47 * 60 + 13 seconds, the 0:47:13 of the descriptions. It is set on its own and is not
        // the sum of the track lengths.
        AudioDiscLength = 2833;
    }

    // count audio tracks, track k lasting 100 + k seconds, numbered on the disc from first on.
    static void tracks(qint16 count, qint16 first = 1)
    {
        AudioTrackCount = count;
        // Slot 0 stays unused, hence count + 1, and the lists have at least six entries, so their
        // size does not tell the track count. tracks(3, 2) gives the lengths 0, 101, 102, 103, 0,
        // 0 and the numbers 0, 2, 3, 4, 0, 0.
        AudioTrackLengths = QList<qint32>(qMax(6, count + 1), 0);
        AudioTrackNumbers = QList<qint16>(qMax(6, count + 1), 0);
        for (qint16 k = 1; k <= count; ++k) {
            AudioTrackLengths[k] = 100 + k;
            AudioTrackNumbers[k] = qint16(first + k - 1);
        }
    }
    CDDBResult lookup(bool asked = true) { return MainCDDB(QString(), asked, host); }

    // Lookups go to the server made last: a test that makes another CddbServer expects that one's
    // answers. The key of an answer may be just the start of a command, so "cddb read" covers the
    // reads of all matches.
    CddbServer server;
    ScriptedOpticalDialogs dialogs;
    RecordingCDDBHost host;
};

QStringList defaultNames(int count)
{
    // Names are indexed by track from 1, so entry 0 is empty and the list has count + 1 entries.
    QStringList names{QString()};
    for (int k = 1; k <= count; ++k)
        names << DefaultTrackName(k);
    return names;
}

} // namespace

TEST_F(Lookup, WithoutTheLookupNothingIsAskedAndTheTracksAreNumbered)
{
    const CDDBResult r = lookup(false);
    EXPECT_TRUE(server.requests().isEmpty());
    // Ok belongs to the result, which is usable with its default names; CDDBOk tells whether the
    // titles came from an entry.
    EXPECT_TRUE(r.Ok);
    EXPECT_FALSE(CDDBOk);
    EXPECT_EQ(r.TrackCount, 12);
    EXPECT_EQ(r.TrackNames, defaultNames(12));
    EXPECT_EQ(r.TrackNames[12], QStringLiteral("Track12.cda"));
    EXPECT_EQ(r.TrackLengths[12], 112);
    EXPECT_EQ(r.Description, QStringLiteral("Duration: 0:47:13"));
    EXPECT_TRUE(r.DiscName.isEmpty());
    EXPECT_EQ(dialogs.choosers, 0);
}

TEST_F(Lookup, ASingleMatchNeedsNoChooser)
{
    server.answerText(QStringLiteral("cddb query"), {QStringLiteral("200 rock 1a2b3c4d Band / Record")});
    server.answerText(QStringLiteral("cddb read rock 1a2b3c4d"), entry(QStringLiteral("1a2b3c4d"), 12));
    const CDDBResult r = lookup();
    EXPECT_TRUE(CDDBOk);
    EXPECT_EQ(dialogs.choosers, 0);
    // The server sees spaces where LastCDDBQuery keeps the plus signs of the request. The first 2
    // is the track count of the recorded table, not that of the twelve audio tracks.
    EXPECT_EQ(server.commands(), (QStringList{QStringLiteral("cddb query 0c01ac02 2 150 14270 430@5"),
                                              QStringLiteral("cddb read rock 1a2b3c4d@5")}));
    EXPECT_EQ(LastCDDBQuery, QStringLiteral("cddb+query+0c01ac02+2+150+14270+430"));
    EXPECT_EQ(r.TrackCount, 12);
    EXPECT_EQ(r.TrackNames[1], QStringLiteral("Title 1"));
    EXPECT_EQ(r.TrackNames[12], QStringLiteral("Title 12"));
    EXPECT_EQ(r.TrackLengths[3], 103);
    EXPECT_EQ(r.DiscName, QStringLiteral("Band / Record"));
    EXPECT_EQ(r.Description,
              QStringLiteral("Artiste Band\r\nAlbum Record\r\nYear 2001\r\nGenre Rock\r\nDuration 0:47:13"));
    EXPECT_EQ(CDDBMatches[0].Category, QStringLiteral("rock"));
    EXPECT_EQ(CDDBMatches[0].DiscID, QStringLiteral("1a2b3c4d"));
    EXPECT_EQ(CDDBMatches[0].Title, QStringLiteral("Band / Record"));
}

TEST_F(Lookup, ListedMatchesAreAllReadAndTheUsersChoiceIsTaken)
{
    server.answerText(QStringLiteral("cddb query"),
                      {QStringLiteral("211 Found inexact matches, list follows"),
                       QStringLiteral("rock 1a2b3c4d Band / Record"), QStringLiteral("misc 0a200c0d Best of 2000"),
                       QStringLiteral("newage 7f0b3c0a Calm / Waters"), QStringLiteral(".")});
    server.answerText(QStringLiteral("cddb read rock"), entry(QStringLiteral("1a2b3c4d"), 12));
    server.answerText(QStringLiteral("cddb read misc"), entry(QStringLiteral("0a200c0d"), 12, QStringLiteral("Best")));
    server.answerText(QStringLiteral("cddb read newage"),
                      entry(QStringLiteral("7f0b3c0a"), 12, QStringLiteral("Calm / Waters")));
    // The choice is a row index from 0, so "2" is the third match. It has to be queued before
    // lookup(), which does not return until the chooser has been answered.
    dialogs.chooseNext(QStringLiteral("2"));
    const CDDBResult r = lookup();
    // One query and a read for each of the three matches, chosen or not.
    EXPECT_EQ(server.requests().size(), 4);
    ASSERT_EQ(dialogs.choosers, 1);
    // A row is the category with a capital, a tab and the title from the listing: "Best of 2000"
    // is shown although the entry itself says "Best".
    EXPECT_EQ(dialogs.chooserRows[0],
              (QStringList{QStringLiteral("Rock\tBand / Record"), QStringLiteral("Misc\tBest of 2000"),
                           QStringLiteral("Newage\tCalm / Waters")}));
    EXPECT_TRUE(CDDBOk);
    EXPECT_EQ(r.DiscName, QStringLiteral("Calm / Waters"));
    EXPECT_EQ(CDDBChosenName, QStringLiteral("Calm / Waters"));
    EXPECT_EQ(CDDBChosenTrackCount, 12);
}

TEST_F(Lookup, AListingOfOneMatchStillOpensTheChooser)
{
    // The reply code decides, not the number of matches: 210 announces a list and opens the
    // chooser even for one row, while 200 carries its only match on the status line.
    server.answerText(QStringLiteral("cddb query"),
                      {QStringLiteral("210 Found exact matches, list follows"),
                       QStringLiteral("rock 1a2b3c4d Band / Record"), QStringLiteral(".")});
    server.answerText(QStringLiteral("cddb read"), entry(QStringLiteral("1a2b3c4d"), 12));
    dialogs.chooseNext(QStringLiteral("7")); // a choice outside the list takes the first match
    const CDDBResult r = lookup();
    EXPECT_EQ(dialogs.choosers, 1);
    EXPECT_TRUE(CDDBOk);
    EXPECT_EQ(r.DiscName, QStringLiteral("Band / Record"));
}

TEST_F(Lookup, ADiscTheServerDoesNotKnow)
{
    server.answerText(QStringLiteral("cddb query"), {QStringLiteral("202 No match for disc ID 0c01ac02.")});
    CDDBResult r = lookup();
    EXPECT_FALSE(CDDBOk);
    EXPECT_TRUE(CDDBNotListed);
    EXPECT_EQ(r.TrackNames, defaultNames(12));

    // Known to the listing but not to the read.
    CddbServer other;
    other.answerText(QStringLiteral("cddb query"), {QStringLiteral("200 rock 1a2b3c4d Band / Record")});
    // A 401 on the read counts as not listed, just as a 202 on the query does.
    other.answerText(QStringLiteral("cddb read"), {QStringLiteral("401 rock 1a2b3c4d No such CD entry in database.")});
    r = lookup();
    EXPECT_FALSE(CDDBOk);
    EXPECT_TRUE(CDDBNotListed);
    EXPECT_EQ(r.Description, QStringLiteral("Duration: 0:47:13"));
    EXPECT_TRUE(r.DiscName.isEmpty());
}

TEST_F(Lookup, AQueryThatTimesOutFailsTheLookup)
{
    CDDBTransfer::setTimeout(300);
    CddbServer::Answer silent;
    silent.silent = true;
    server.answer(QStringLiteral("cddb query"), silent);
    const CDDBResult r = lookup();
    EXPECT_FALSE(CDDBOk);
    // Getting no answer is kept apart from a disc the server does not know.
    EXPECT_FALSE(CDDBNotListed);
    EXPECT_EQ(r.TrackNames, defaultNames(12));
    EXPECT_EQ(dialogs.choosers, 0);
    // logged() cuts the prefix off, so this stands for "panel:0": the panel has to end hidden
    // after a failure too.
    EXPECT_EQ(host.logged(QStringLiteral("panel:")).last(), QStringLiteral("0"));
}

TEST_F(Lookup, OneFailedReadFailsTheLookupButTheChooserStillOpens)
{
    server.answerText(QStringLiteral("cddb query"),
                      {QStringLiteral("211 Found inexact matches, list follows"),
                       QStringLiteral("rock 1a2b3c4d Band / Record"), QStringLiteral("misc 0a200c0d Best of 2000"),
                       QStringLiteral(".")});
    server.answerText(QStringLiteral("cddb read rock"), entry(QStringLiteral("1a2b3c4d"), 12));
    server.answerText(QStringLiteral("cddb read misc"), {QStringLiteral("402 Server error.")});
    const CDDBResult r = lookup();
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_EQ(dialogs.choosers, 1);
    // The good entry for rock does not save the lookup: with one read failed, its titles are
    // dropped as well.
    EXPECT_FALSE(CDDBOk);
    EXPECT_EQ(r.TrackNames, defaultNames(12));
}

TEST_F(Lookup, EveryAudioTrackGetsTheTitleOfItsPlaceOnTheDisc)
{
    // An audio track takes the title at its number on the disc, not at its place among the audio
    // tracks. With firstOnDisc 2, audio track 1 is disc track 2, so it gets TTITLE1, "Title 2",
    // and "Title 1" goes unused.
    struct Case {
        const char* what;
        qint16 audioTracks;
        qint16 firstOnDisc;
        int entryTracks;
        QStringList names;
    };
    const Case cases[] = {
        // An entry with more titles than the disc has audio tracks: the extra titles go.
        {"eleven titles, ten tracks",
         10,
         1,
         11,
         {QString(), "Title 1", "Title 2", "Title 3", "Title 4", "Title 5", "Title 6", "Title 7", "Title 8", "Title 9",
          "Title 10"}},
        // Fewer titles: the tracks beyond the entry keep their numbers.
        {"three titles, five tracks",
         5,
         1,
         3,
         {QString(), "Title 1", "Title 2", "Title 3", "Track04.cda", "Track05.cda"}},
        // Track 1 of the disc holds data: CDDB still counts it.
        {"a data track first", 3, 2, 4, {QString(), "Title 2", "Title 3", "Title 4"}},
    };
    for (const Case& c : cases) {
        CddbServer one;
        one.answerText(QStringLiteral("cddb query"), {QStringLiteral("200 rock 1a2b3c4d Band / Record")});
        one.answerText(QStringLiteral("cddb read"), entry(QStringLiteral("1a2b3c4d"), c.entryTracks));
        tracks(c.audioTracks, c.firstOnDisc);
        const CDDBResult r = lookup();
        EXPECT_TRUE(CDDBOk) << c.what;
        EXPECT_EQ(r.TrackCount, c.audioTracks) << c.what;
        // The whole list is compared, so its length counts too: three tracks give four names,
        // although tracks() makes lists of six.
        EXPECT_EQ(r.TrackNames, c.names) << c.what;
        EXPECT_EQ(r.TrackLengths.value(c.audioTracks), 100 + c.audioTracks) << c.what;
    }
}

TEST_F(Lookup, NothingToLookUpFailsTheLookupWithoutARequest)
{
    // A disc that cannot be identified.
    fake.drives().setMedium(Sr0, OpticalDrives::Medium::NoDisc);
    CDDBResult r = lookup();
    EXPECT_FALSE(CDDBOk);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(r.TrackNames, defaultNames(12));
    EXPECT_TRUE(LastCDDBQuery.isEmpty());

    // A listing without a single match leaves nothing to choose.
    fake.drives().setMedium(Sr0, OpticalDrives::Medium::Audio);
    // The drive holds an audio disc again, because without one the lookup would stop before the
    // query and never see this empty list.
    server.answerText(QStringLiteral("cddb query"),
                      {QStringLiteral("211 Found inexact matches, list follows"), QStringLiteral(".")});
    r = lookup();
    EXPECT_FALSE(CDDBOk);
    EXPECT_EQ(dialogs.choosers, 0);
    EXPECT_EQ(r.TrackNames, defaultNames(12));
}

TEST_F(Lookup, TheRoomForMatchesIsKeptForTheNextLookup)
{
    QStringList lines{QStringLiteral("211 Found inexact matches, list follows")};
    for (int i = 0; i < 25; ++i)
        lines << QStringLiteral("rock %1 Title %2").arg(i, 8, 16, QLatin1Char('0')).arg(i);
    lines << QStringLiteral(".");
    server.answerText(QStringLiteral("cddb query"), lines);
    server.answerText(QStringLiteral("cddb read"), entry(QStringLiteral("00000000"), 12));
    lookup();
    EXPECT_EQ(server.requests().size(), 26);
    // resetLookupState starts the capacity at 20; the 25 matches do not fit and raise it to 40.
    EXPECT_EQ(CDDBMatchCapacity, 40);

    CddbServer quiet;
    quiet.answerText(QStringLiteral("cddb query"), {QStringLiteral("202 No match.")});
    lookup();
    EXPECT_EQ(CDDBMatchCount, 0);
    EXPECT_EQ(CDDBMatchCapacity, 40);
}

TEST_F(Lookup, TheStatusPanelShowsFromTheFirstSecondAndCountsDown)
{
    CDDBTransfer::setTimeout(5000);
    CddbServer::Answer slow;
    // The reply comes between the first and the second tick of the countdown and well within the
    // 5000 ms limit, so the panel appears and the countdown falls once before the lookup ends.
    slow.delayMs = 1600;
    slow.body = cddbText({QStringLiteral("202 No match.")});
    server.answer(QStringLiteral("cddb query"), slow);
    lookup();
    const QStringList log = host.logged(QString());
    const qsizetype shown = log.indexOf(QStringLiteral("panel:1"));
    ASSERT_GE(shown, 0) << log.join(u'\n').toStdString();
    // The log keeps the order of the calls. The heading and the first countdown have to be set
    // before the panel shows, or it would appear with old texts; the step to 9 comes while it is
    // visible.
    EXPECT_LT(log.indexOf(QStringLiteral("heading:") + lngConnectingCDDB), shown);
    EXPECT_LT(log.indexOf(QStringLiteral("countdown:10")), shown);
    EXPECT_GT(log.indexOf(QStringLiteral("countdown:9")), shown);
    EXPECT_EQ(log.last(), QStringLiteral("panel:0"));
}
