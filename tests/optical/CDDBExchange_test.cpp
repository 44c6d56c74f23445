// The cddb query and the cddb read against a real HTTP server on 127.0.0.1 answering with
// recorded replies: what each answer stores and what each failure leaves.

#include "OpticalTestSupport.h"
#include "base/SettingsStore.h"
#include "support/CddbServer.h"

using namespace Cddb;

namespace {

// Runs the two halves of a lookup, the query for matches and the read of one entry, against a
// local server that plays scripted replies, then checks what was left behind. The results land in
// globals such as CDDBOk, CDDBNotListed, CDDBMatches and CDDBMatchCount, while the host records
// the status, state and reply shown to the person. A read needs a match to fill, so oneMatch()
// comes before read() wherever an entry is expected to be stored. Because the globals outlive a
// call, tests that loop over cases set them again on each round. A CddbServer built inside a test
// answers instead of the fixture's, although no address is passed to the call.
const QString Query = QStringLiteral("cddb+query+0c01ac02+2+150+14270+430");

// A complete entry as servers send it.
QStringList entry(const QStringList& trackLines, const QString& title = QStringLiteral("DTITLE=Artist / Album"))
{
    // The first line carries the reply code 210, which a read needs; the lines starting with # are
    // comments of the entry format. The title line can be swapped or left empty by the caller to
    // try other disc names.
    QStringList lines{QStringLiteral("210 rock 1a2b3c4d CD database entry follows (until terminating `.')"),
                      QStringLiteral("# xmcd"),
                      QStringLiteral("#"),
                      QStringLiteral("# Track frame offsets:"),
                      QStringLiteral("#\t150"),
                      QStringLiteral("DISCID=1a2b3c4d"),
                      title,
                      QStringLiteral("DYEAR=1999"),
                      QStringLiteral("DGENRE=Rock")};
    lines << trackLines;
    // These three closing lines stay last and in this number: the test of an entry without its end
    // line cuts exactly three from the back.
    lines << QStringLiteral("EXTD=") << QStringLiteral("PLAYORDER=") << QStringLiteral(".");
    return lines;
}

// Googletest builds a new fixture for each test, so the server's scripts and the host's records
// start empty. The lookup globals are not part of it and need the resets in SetUp and TearDown.
class CDDBExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetLookupState();
        // Starts as true so that a later false proves that the lookup itself cleared it.
        CDDBOk = true;
        // The length in seconds, which the description of an entry turns into its duration line:
        // 2833 = 47 * 60 + 13, so 0:47:13.
        AudioDiscLength = 2833;
    }
    void TearDown() override
    {
        resetLookupState();
        // Some of these tests provoke failures; the error state is cleared so that it does not
        // reach the next test.
        ErrorHandling::resetState();
    }

    // One match to read into, as a query leaves it.
    void oneMatch()
    {
        CDDBMatch m;
        m.MatchLine = QStringLiteral("rock 1a2b3c4d Artist / Album");
        CDDBMatches = {m};
        CDDBMatchCount = 1;
    }
    void read(const QString& category = QStringLiteral("rock"), const QString& discId = QStringLiteral("1a2b3c4d"))
    {
        qint16 level = 5;
        // The 0 is the index in CDDBMatches of the match that receives the titles, the one
        // oneMatch() puts there.
        AddCDDBTrackNamesToArray(category, discId, level, 0, host);
    }
    // Returns the result text of the query: empty after a single match, "few" after a listing, and
    // either empty or "Error|Error" after a failure. An empty result therefore says nothing about
    // success; CDDBOk has to be checked as well.
    QString query(qint16 level = 5) { return AddCDDBDiskDescriptionsToArray(Query, level, host); }

    CddbServer server;
    RecordingCDDBHost host;
};

} // namespace

TEST_F(CDDBExchange, ASingleMatchIsStoredWithoutItsCode)
{
    server.answerText(QStringLiteral("cddb query"), {QStringLiteral("200 rock 1a2b3c4d Artist / Album")});
    // Code 200 carries its match on the reply line itself, so there is no list to read and the
    // result stays empty.
    EXPECT_EQ(query(), QString());
    ASSERT_EQ(CDDBMatchCount, 1);
    EXPECT_EQ(CDDBMatches[0].MatchLine, QStringLiteral("rock 1a2b3c4d Artist / Album"));
    // Each match remembers the protocol level its line came from, here the level the query was
    // started with.
    EXPECT_EQ(CDDBMatches[0].Protocol, 5);
    EXPECT_TRUE(CDDBOk);
    EXPECT_EQ(host.status, QStringLiteral("Ready"));
    EXPECT_EQ(host.logged(QStringLiteral("step:")).first(),
              QStringLiteral("Questions database (Categories of this CD) ..."));
    EXPECT_EQ(host.state, CDDBTransfer::GetState(12));

    // The request as it went out.
    ASSERT_EQ(server.requests().size(), 1);
    // The plus signs of the command go out as they are and stand for blanks. The hello part holds
    // user, host, program and version, here with the default user and host.
    EXPECT_EQ(server.requests()[0].target,
              "/~cddb/cddb.cgi?cmd=cddb+query+0c01ac02+2+150+14270+430&hello=me+localhost+xmcd+v1.0PL0&proto=5");
}

// Code 211 opens a list that ends at a line with a single dot. Four match lines are sent, but the
// jazz line follows the dot, so three are stored.
TEST_F(CDDBExchange, AListingStoresEveryMatchUpToItsEnd)
{
    server.answerText(QStringLiteral("cddb query"),
                      {QStringLiteral("211 Found inexact matches, list follows"),
                       QStringLiteral("rock 1a2b3c4d Artist / Album"), QStringLiteral("misc 0a200c0d Best of 2000"),
                       QStringLiteral("newage 7f0b3c0a Calm"), QStringLiteral("."),
                       QStringLiteral("jazz 00000000 After the end")});
    EXPECT_EQ(query(), QStringLiteral("few"));
    ASSERT_EQ(CDDBMatchCount, 3);
    EXPECT_EQ(CDDBMatches[1].MatchLine, QStringLiteral("misc 0a200c0d Best of 2000"));
    EXPECT_EQ(CDDBMatches[2].MatchLine, QStringLiteral("newage 7f0b3c0a Calm"));
    EXPECT_TRUE(CDDBOk);
}

// A title made of question marks means that level 5 could not carry its letters. The whole query
// is sent again at level 6, but just the garbled line is replaced. Match 0 was readable, so it
// keeps its first text and level 5; match 1 takes the new line and level 6. Both replies list the
// matches in the same order.
TEST_F(CDDBExchange, AGarbledTitleIsAskedForAgainAtLevelSix)
{
    server.answerText(QStringLiteral("cddb query"),
                      {QStringLiteral("210 Found exact matches, list follows"),
                       QStringLiteral("rock 1a2b3c4d Artist / Album"), QStringLiteral("jazz 8f0b3c0a ???? / ??"),
                       QStringLiteral(".")},
                      5);
    // The "(level 6)" in the first title is a marker: if it turned up in match 0, a readable line
    // would have been overwritten by the second reply.
    server.answerText(QStringLiteral("cddb query"),
                      {QStringLiteral("210 Found exact matches, list follows"),
                       QStringLiteral("rock 1a2b3c4d Artist / Album (level 6)"),
                       QStringLiteral("jazz 8f0b3c0a \u6d5c\u7530 / \u9752"), QStringLiteral(".")},
                      6);
    EXPECT_EQ(query(), QStringLiteral("few"));
    // The server notes a command with its blanks restored and the protocol level after the @,
    // which shows both the order and the number of requests.
    EXPECT_EQ(server.commands(), (QStringList{QStringLiteral("cddb query 0c01ac02 2 150 14270 430@5"),
                                              QStringLiteral("cddb query 0c01ac02 2 150 14270 430@6")}));
    ASSERT_EQ(CDDBMatchCount, 2);
    EXPECT_EQ(CDDBMatches[0].MatchLine, QStringLiteral("rock 1a2b3c4d Artist / Album"));
    EXPECT_EQ(CDDBMatches[0].Protocol, 5);
    EXPECT_EQ(CDDBMatches[1].MatchLine, QStringLiteral("jazz 8f0b3c0a \u6d5c\u7530 / \u9752"));
    EXPECT_EQ(CDDBMatches[1].Protocol, 6);
    EXPECT_TRUE(CDDBOk);
}

// The first reply is a valid single match, yet its garbled title makes the second request
// necessary, and the 501 to that one decides the outcome. The result is the empty text here, as
// after a success, so CDDBOk is what tells the two apart.
TEST_F(CDDBExchange, AServerThatRefusesLevelSixFailsTheLookup)
{
    server.answerText(QStringLiteral("cddb query"), {QStringLiteral("200 jazz 8f0b3c0a ????")}, 5);
    server.answerText(QStringLiteral("cddb query"), {QStringLiteral("501 Illegal protocol level")}, 6);
    EXPECT_EQ(query(), QString());
    EXPECT_FALSE(CDDBOk);
    EXPECT_EQ(host.status, QStringLiteral("The structure of the query was invalid."));
    EXPECT_EQ(host.reply, QStringLiteral("501"));
}

TEST_F(CDDBExchange, EveryOtherAnswerToTheQueryFailsIt)
{
    // One reply body with the status text it must leave, whether it marks the disc as not listed,
    // and the reply text handed to the host.
    struct Case {
        QByteArray body;
        QString status;
        bool notListed;
        QString reply; // empty: the reply itself
    };
    // Of these replies just 202 marks the disc as not listed. An unknown code, an empty body, a
    // web page and binary data fail the query too, but leave the status at "Ready". The binary
    // case gives its size because a plain literal would end at its first NUL byte and become the
    // empty case.
    const QList<Case> cases = {
        {cddbText({QStringLiteral("202 No match for disc ID 0c01ac02.")}),
         QStringLiteral("This CD does not exist in the database."),
         true,
         {}},
        {cddbText({QStringLiteral("403 Database entry is corrupt.")}),
         QStringLiteral("Problem data transmission."),
         false,
         {}},
        {cddbText({QStringLiteral("409 No handshake.")}), QStringLiteral("You are misidentified."), false, {}},
        {cddbText({QStringLiteral("500 Command syntax error.")}),
         QStringLiteral("The structure of the query was invalid."), false, QStringLiteral("500")},
        {cddbText({QStringLiteral("230 Some new code")}), QStringLiteral("Ready"), false, {}},
        {QByteArray(), QStringLiteral("Ready"), false, {}},
        {"<html><body>Not a CDDB server</body></html>", QStringLiteral("Ready"), false, {}},
        {QByteArray("\0\1\2\3 binary", 10), QStringLiteral("Ready"), false, {}},
    };
    for (const Case& c : cases) {
        CddbServer one;
        one.answer(QStringLiteral("cddb query"), CddbServer::Answer{c.body});
        // SetUp runs once per test, not once per case, so the matches and flags of the previous
        // round are cleared here.
        resetLookupState();
        CDDBOk = true;
        EXPECT_EQ(AddCDDBDiskDescriptionsToArray(Query, 5, host), QStringLiteral("Error|Error")) << c.body.data();
        EXPECT_FALSE(CDDBOk) << c.body.data();
        EXPECT_EQ(CDDBNotListed, c.notListed) << c.body.data();
        EXPECT_EQ(CDDBMatchCount, 0) << c.body.data();
        EXPECT_EQ(host.status, c.status) << c.body.data();
        // Without an expected text of its own, the recorded reply has to be the beginning of the
        // body; cutting the body to the recorded length leaves open how much of it is kept.
        EXPECT_EQ(host.reply, c.reply.isEmpty() ? QString::fromUtf8(c.body).left(host.reply.size()) : c.reply)
            << c.body.data();
    }
}

// The result text depends on the kind of failure: a time-out and an HTTP error give an empty one,
// while a closed connection, an oversized body and a refused connection give "Error|Error". CDDBOk
// is false after each of them.
TEST_F(CDDBExchange, TransferFailuresEndTheQueryQuietly)
{
    CDDBTransfer::setTimeout(300);
    struct Case {
        const char* what;
        CddbServer::Answer answer;
        QString result;
    };
    CddbServer::Answer silent;
    silent.silent = true;
    CddbServer::Answer hangUp;
    hangUp.hangUp = true;
    CddbServer::Answer serverError;
    serverError.httpStatus = 500;
    // The body would be a valid single match, so this case shows that the HTTP status outweighs
    // what the body says.
    serverError.body = cddbText({QStringLiteral("200 rock 1a2b3c4d Artist / Album")});
    CddbServer::Answer huge;
    // The padding alone is as long as the limit, so the reply line in front of it pushes the body
    // over.
    huge.body =
        cddbText({QStringLiteral("211 Found inexact matches, list follows")}) + QByteArray(CDDBTransfer::MaxBody, 'x');
    const Case cases[] = {
        {"no answer within the time-out", silent, QString()},
        {"the connection closed without an answer", hangUp, QStringLiteral("Error|Error")},
        {"an HTTP error", serverError, QString()},
        {"a body beyond the limit", huge, QStringLiteral("Error|Error")},
    };
    for (const Case& c : cases) {
        CddbServer one;
        one.answer(QStringLiteral("cddb query"), c.answer);
        resetLookupState();
        // Only the silent server is to run into the time-out; the others end by themselves,
        // however busy the machine is (a megabyte takes its time then).
        CDDBTransfer::setTimeout(c.answer.silent ? 300 : 10000);
        CDDBOk = true;
        EXPECT_EQ(AddCDDBDiskDescriptionsToArray(Query, 5, host), c.result) << c.what;
        EXPECT_FALSE(CDDBOk) << c.what;
        EXPECT_EQ(host.state, QStringLiteral("An error has occurred while communicating with the remote server."))
            << c.what;
    }

    // Nobody listening at all.
    CDDBTransfer::setTimeout(2000);
    // Written after the servers of the loop are gone, so that the query goes to this port and not
    // to the address of a running server.
    SettingsStore::write(SettingsStore::Section::CDDBServer, QStringLiteral("ServerURL"),
                         QStringLiteral("http://127.0.0.1:1/~cddb/cddb.cgi"));
    CDDBOk = true;
    EXPECT_EQ(query(), QStringLiteral("Error|Error"));
    EXPECT_FALSE(CDDBOk);
}

// Room is added in steps of 20: the 25 matches do not fit into 20, so the capacity ends at 40
// while the count stays 25.
TEST_F(CDDBExchange, TheRoomForMatchesGrowsByTwentyAndStopsAtTheLimit)
{
    QStringList lines{QStringLiteral("211 Found inexact matches, list follows")};
    for (int i = 0; i < 25; ++i)
        lines << QStringLiteral("rock %1 Title %2").arg(i, 8, 16, QLatin1Char('0')).arg(i);
    lines << QStringLiteral(".");
    server.answerText(QStringLiteral("cddb query"), lines);
    EXPECT_EQ(query(), QStringLiteral("few"));
    EXPECT_EQ(CDDBMatchCount, 25);
    EXPECT_EQ(Cddb::CDDBMatchCapacity, 40);

    // This list has no closing dot. With 150 lines on offer, the count has to stop at MaxMatches
    // by the limit.
    QStringList many{QStringLiteral("211 Found inexact matches, list follows")};
    for (int i = 0; i < 150; ++i)
        many << QStringLiteral("rock %1 Title %2").arg(i, 8, 16, QLatin1Char('0')).arg(i);
    CddbServer crowded;
    crowded.answerText(QStringLiteral("cddb query"), many);
    // Clears the 25 matches of the first listing, so that the count below comes from the second
    // one alone.
    resetLookupState();
    CDDBOk = true;
    EXPECT_EQ(query(), QStringLiteral("few"));
    EXPECT_EQ(CDDBMatchCount, MaxMatches);
}

// Entries number their tracks from 0, while TrackTitles is indexed by the track number from 1, so
// TTITLE0 lands in slot 1 and slot 0 stays empty. A repeated key continues the line before it,
// which joins "Part one" and " and two".
TEST_F(CDDBExchange, AnEntryGivesTitlesDescriptionAndDiscName)
{
    oneMatch();
    server.answerText(
        QStringLiteral("cddb read rock 1a2b3c4d"),
        entry({QStringLiteral("TTITLE0=Intro"), QStringLiteral("TTITLE1=Song"), QStringLiteral("TTITLE2=Part one"),
               QStringLiteral("TTITLE2= and two"), QStringLiteral("TTITLE3=1979"), QStringLiteral("TTITLE4=E=mc2"),
               QStringLiteral("EXTT0="), QStringLiteral("EXTT1=live"), QStringLiteral("EXTT1= live ")}));
    read();
    EXPECT_TRUE(CDDBOk);
    const CDDBMatch& m = CDDBMatches[0];
    // Two titles come out changed: one made of digits gets a blank in front, so 1979 becomes "
    // 1979", and one with an equals sign ends there, so "E=mc2" becomes "E". Extended data is
    // added in brackets after the title.
    EXPECT_EQ(m.TrackTitles,
              (QStringList{QString(), QStringLiteral("Intro"), QStringLiteral("Song (live)"),
                           QStringLiteral("Part one and two"), QStringLiteral(" 1979"), QStringLiteral("E")}));
    // The extended data stops at track 2; the titles after it are kept.
    EXPECT_EQ(m.TrackCount, 5);
    // Artist and album come from the two sides of the slash in DTITLE, year and genre from their
    // own lines. The duration is not in the entry; it is worked out from AudioDiscLength.
    EXPECT_EQ(m.Description, QStringLiteral("Artiste Artist\r\nAlbum Album\r\nYear 1999\r\nGenre Rock\r\n"
                                            "Duration 0:47:13"));
    EXPECT_EQ(m.DiscName, QStringLiteral("Artist / Album"));
    EXPECT_EQ(host.status, QStringLiteral("Ready"));
    EXPECT_EQ(server.requests().last().target,
              "/~cddb/cddb.cgi?cmd=cddb+read+rock+1a2b3c4d&hello=me+localhost+xmcd+v1.0PL0&proto=5");
}

// Every track has an EXTT line, but just EXTT3 has text, so track 4 gets the brackets and an empty
// value adds none.
TEST_F(CDDBExchange, TitlesOfTenTracksWithTheirExtendedData)
{
    oneMatch();
    QStringList tracks;
    for (int t = 0; t < 10; ++t)
        tracks << QStringLiteral("TTITLE%1=Song %2").arg(t).arg(t + 1);
    for (int t = 0; t < 10; ++t)
        tracks << QStringLiteral("EXTT%1=%2").arg(t).arg(t == 3 ? QStringLiteral("live") : QString());
    server.answerText(QStringLiteral("cddb read"), entry(tracks));
    read();
    const CDDBMatch& m = CDDBMatches[0];
    EXPECT_EQ(m.TrackCount, 10);
    // Ten titles plus the unused slot 0.
    ASSERT_EQ(m.TrackTitles.size(), 11);
    EXPECT_EQ(m.TrackTitles[1], QStringLiteral("Song 1"));
    EXPECT_EQ(m.TrackTitles[4], QStringLiteral("Song 4 (live)"));
    EXPECT_EQ(m.TrackTitles[10], QStringLiteral("Song 10"));
}

// DTITLE is split at each slash and the first two parts count. "AC/DC / Back in Black" therefore
// gives artist "AC" and album "DC", and the third part is dropped. Without a slash the album is
// empty; without an artist the disc name is the album alone, with no slash in front.
TEST_F(CDDBExchange, DiscNamesFromTheDiscTitle)
{
    struct Case {
        const char* title;
        const char* discName;
        const char* album;
    };
    const Case cases[] = {
        {"DTITLE=AC/DC / Back in Black", "AC / DC", "DC"},
        {"DTITLE=Various", "Various", ""},
        {"DTITLE= / Only an album", "Only an album", "Only an album"},
        {"DTITLE=", "", ""},
    };
    for (const Case& c : cases) {
        CddbServer one;
        one.answerText(QStringLiteral("cddb read"), entry({QStringLiteral("TTITLE0=a")}, QString::fromUtf8(c.title)));
        // Puts a fresh match in place, so the name and description of the previous case cannot
        // satisfy the checks.
        oneMatch();
        read();
        EXPECT_TRUE(CDDBOk) << c.title;
        EXPECT_EQ(CDDBMatches[0].DiscName, QString::fromUtf8(c.discName)) << c.title;
        // The line breaks on both sides make this a test of the whole album line: a longer album
        // that merely starts with the expected text would not match.
        EXPECT_TRUE(CDDBMatches[0].Description.contains(QStringLiteral("\r\nAlbum ") + QString::fromUtf8(c.album) +
                                                        QStringLiteral("\r\n")))
            << c.title;
    }
}

// Title, year and genre lines are required, although an empty value is accepted, as "DTITLE="
// shows in the test before. When one is missing the read stores nothing, not even the track title
// that the entry does hold.
TEST_F(CDDBExchange, AnEntryWithoutADiscLineFailsTheRead)
{
    struct Case {
        const char* missing;
        QString status;
    };
    const Case cases[] = {
        {"DTITLE", QStringLiteral("Problem was analyzing data (artist).")},
        {"DYEAR", QStringLiteral("Problem was analyzing data (year).")},
        {"DGENRE", QStringLiteral("Problem was analyzing data (genre).")},
    };
    for (const Case& c : cases) {
        QStringList lines = entry({QStringLiteral("TTITLE0=a")});
        lines.removeIf([&](const QString& l) { return l.startsWith(QString::fromLatin1(c.missing)); });
        CddbServer one;
        one.answerText(QStringLiteral("cddb read"), lines);
        oneMatch();
        // The previous case left this false, which would hide a read that fails to clear it.
        CDDBOk = true;
        read();
        EXPECT_FALSE(CDDBOk) << c.missing;
        EXPECT_EQ(host.status, c.status) << c.missing;
        EXPECT_TRUE(CDDBMatches[0].TrackTitles.isEmpty()) << c.missing;
        EXPECT_EQ(CDDBMatches[0].TrackCount, 0) << c.missing;
    }
}

TEST_F(CDDBExchange, AnEntryThatStopsWithoutItsEndLineEndsAtItsLastLine)
{
    oneMatch();
    QStringList lines = entry({QStringLiteral("TTITLE0=First"), QStringLiteral("TTITLE1=Last")});
    // Removes EXTD, PLAYORDER and the dot, so TTITLE1 becomes the last line and the last title has
    // to be stored without anything after it.
    lines.erase(lines.end() - 3, lines.end());
    server.answerText(QStringLiteral("cddb read"), lines);
    read();
    EXPECT_TRUE(CDDBOk);
    EXPECT_EQ(CDDBMatches[0].TrackTitles, (QStringList{QString(), QStringLiteral("First"), QStringLiteral("Last")}));
}

// Codes can mean something else here than for the query: 200 is a match there but no entry here,
// and 409 leaves a longer status text. Just 401 marks the disc as not listed.
TEST_F(CDDBExchange, EveryOtherAnswerToTheReadFailsIt)
{
    struct Case {
        const char* line;
        QString status;
        bool notListed;
    };
    const Case cases[] = {
        {"401 rock 1a2b3c4d No such CD entry in database.", QStringLiteral("This CD does not exist in the database."),
         true},
        {"402 Server error.", QStringLiteral("Error due to the server."), false},
        {"403 Database entry is corrupt.", QStringLiteral("Problem data transmission."), false},
        {"409 No handshake.", QStringLiteral("You are misidentified. (Mail ongoing)"), false},
        {"530 Server error, server busy.", QStringLiteral("The structure of the query was invalid."), false},
        {"200 not a read answer", QStringLiteral("Ready"), false},
    };
    for (const Case& c : cases) {
        CddbServer one;
        one.answerText(QStringLiteral("cddb read"), {QString::fromUtf8(c.line)});
        oneMatch();
        CDDBOk = true;
        // The first case sets this flag; without the reset it would carry over into the cases that
        // expect false.
        CDDBNotListed = false;
        read();
        EXPECT_FALSE(CDDBOk) << c.line;
        EXPECT_EQ(CDDBNotListed, c.notListed) << c.line;
        EXPECT_EQ(host.status, c.status) << c.line;
        EXPECT_TRUE(CDDBMatches[0].TrackTitles.isEmpty()) << c.line;
    }
}

TEST_F(CDDBExchange, HostileOrBrokenEntriesAreReadAsUntrustedText)
{
    // A category or a disc id that is not one is never sent back.
    oneMatch();
    read(QStringLiteral("rock&proto=1"), QStringLiteral("1a2b3c4d"));
    read(QStringLiteral("rock"), QStringLiteral("../../etc"));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(CDDBOk);

    // Track numbers beyond a CD's 99 tracks are skipped; a title line of any length is cut to
    // the entry name's field as it arrives.
    CDDBOk = true;
    const QString longTitle(5000, u'x');
    server.answerText(QStringLiteral("cddb read"),
                      entry({QStringLiteral("TTITLE0=One"), QStringLiteral("TTITLE999=Beyond"),
                             QStringLiteral("TTITLE1=") + longTitle, QStringLiteral("TTITLEx=No number")}));
    read();
    EXPECT_TRUE(CDDBOk);
    // TTITLE999 neither adds a title nor raises the count, which stays at the two tracks numbered
    // 0 and 1.
    EXPECT_EQ(CDDBMatches[0].TrackCount, 2);
    EXPECT_EQ(CDDBMatches[0].TrackTitles.value(1), QStringLiteral("OneNo number")); // TTITLEx is track 0
    // 255 characters of the 5000 remain, and the read still counts as a success.
    EXPECT_EQ(CDDBMatches[0].TrackTitles.value(2), longTitle.left(255));

    // A time-out of a read is a failed read, not an error of the program.
    CddbServer::Answer silent;
    silent.silent = true;
    CddbServer slow;
    slow.answer(QStringLiteral("cddb read"), silent);
    CDDBTransfer::setTimeout(300);
    CDDBOk = true;
    read();
    EXPECT_FALSE(CDDBOk);
}

TEST_F(CDDBExchange, AnEntryInASingleByteCodePageKeepsItsLetters)
{
    oneMatch();
    CddbServer::Answer latin;
    // The body is built as UTF-8 and then two letters are swapped for their single bytes, E9 and
    // FC. Those bytes are not valid UTF-8, so the reply has to be read in the code page for the
    // letters to survive.
    latin.body = cddbText(entry({QStringLiteral("TTITLE0=Caf\u00e9")}, QStringLiteral("DTITLE=M\u00fcller / Lieder")))
                     .replace("Caf\xc3\xa9", "Caf\xe9")
                     .replace("M\xc3\xbcller", "M\xfcller");
    server.answer(QStringLiteral("cddb read"), latin);
    read();
    EXPECT_TRUE(CDDBOk);
    EXPECT_EQ(CDDBMatches[0].TrackTitles.value(1), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(CDDBMatches[0].DiscName, QStringLiteral("M\u00fcller / Lieder"));
}
