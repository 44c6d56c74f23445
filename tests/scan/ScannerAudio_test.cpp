// Audio CDs through the whole scan: the tracks found in the disc's table of contents become
// entries of the disk's root, named after their numbers or after the CDDB titles, with the
// questions after a failed lookup. The drive is a fake with a recorded table of contents;
// the CDDB server a real one on 127.0.0.1 with recorded replies.

#include "scan/ScanTestSupport.h"

#include "base/InterfaceTexts.h"
#include "optical/CDDBTransfer.h"
#include "platform/JetValues.h"
#include "support/CddbServer.h"
#include "support/FakeVolumes.h"
#include "support/ScriptedOpticalDialogs.h"
#include "support/ScriptedPrompts.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The device name under which the fake drive is addressed has no trailing slash, while the path
// handed to the scan, and stored with the disk, is "/dev/sr0/".
const QString Sr0 = u"/dev/sr0"_s;

// Builds the server's reply to "cddb read" for a disc of trackCount tracks. Title keys count from
// 0 and song names from 1, so the third track gives "TTITLE2=Song 3". The single dot at the end
// closes the reply.
QStringList entryOf(int trackCount)
{
    QStringList lines{u"210 rock 1a2b3c4d CD database entry follows"_s, u"DTITLE=Band / Record"_s, u"DYEAR=2001"_s,
                      u"DGENRE=Rock"_s};
    for (int t = 0; t < trackCount; ++t)
        lines << QStringLiteral("TTITLE%1=Song %2").arg(t).arg(t + 1);
    lines << u"."_s;
    return lines;
}

// Adds an optical drive and a local CDDB server to the catalog fixture. No disc is inserted here:
// each test sets the table of contents it needs, and the server answers and dialog choices, before
// it scans.
class AudioScan : public ScanTest {
protected:
    void SetUp() override
    {
        // The base must run first: it creates the catalog and fills the host's texts with those of
        // a fixed disk, two of which are replaced below.
        ScanTest::SetUp();
        fake.addDisk(u"sr0"_s, 11, 0, FakeVolumes::Bus::Sata, true, true);
        host.texts.driveType = u"CDROM"_s;
        host.texts.label = u"Audio CD"_s;
        CDDBTransfer::setTimeout(2000);
    }
    void TearDown() override
    {
        // The transfer timeout is shared by all lookups and outlives the fixture, so it is put
        // back to 0 before the base cleans up.
        CDDBTransfer::setTimeout(0);
        ScanTest::TearDown();
    }

    // Passes on the scan's own result, where true means the user cancelled and false that the scan
    // ran to its end.
    bool scanDisc(bool cddb = false, bool foldersOnly = false)
    {
        ScanOptions options;
        options.cddb = cddb;
        options.foldersOnly = foldersOnly;
        return scan(u"/dev/sr0/"_s, options);
    }
    // The tracks as stored: name, real name, renamed flag, description, track number,
    // duration in seconds.
    QStringList storedTracks()
    {
        // Rows come in ID order, so index 0 is the track stored first. A null real name is written
        // as "Null" to tell it from an empty one. Durations are stored as fractions of a day: 240
        // seconds is 240 / 86400, and multiplying back needs rounding because the fraction is
        // inexact. The extension is appended as the last part.
        QStringList out;
        for (const QVariantList& r :
             rows(u"SELECT ElementName, RealName, IsRenamed, Description, TrackN, Duration, Ext, IsAudio "
                  "FROM Elements WHERE IsAudio <> 0 ORDER BY ID"_s))
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(r[0].toString(), r[1].isNull() ? u"Null"_s : r[1].toString())
                       .arg(r[2].toInt())
                       .arg(r[3].toString())
                       .arg(r[4].toInt())
                       .arg(qRound(r[5].toDouble() * 86400))
                       .arg(r[6].toString());
        return out;
    }

    FakeVolumes fake;
    CddbServer server;
    ScriptedOpticalDialogs dialogs;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(AudioScan, TwelveTracksWithoutTheLookupAreNumbered)
{
    fake.drives().setToc(Sr0, fourMinuteTracks(12));
    EXPECT_FALSE(scanDisc());
    // The server stands ready in every test, so an empty request list proves that the lookup was
    // really skipped.
    EXPECT_TRUE(server.requests().isEmpty());
    const QStringList tracks = storedTracks();
    ASSERT_EQ(tracks.size(), 12);
    EXPECT_EQ(tracks[0], u"Track01.cda|Null|0|Track 01|1|240|cda"_s);
    EXPECT_EQ(tracks[11], u"Track12.cda|Null|0|Track 12|12|239|cda"_s); // a frame short of the lead-out
    // The stored duration reads back as the lists show it.
    const double last = rows(u"SELECT Duration FROM Elements WHERE TrackN = 12"_s)[0][0].toDouble();
    EXPECT_EQ(Jet::toDateTime(last).time().toString(u"h:mm:ss"_s), u"0:03:59"_s);

    const QList<QVariantList> disk =
        rows(u"SELECT IsAudio, Description, ContainsOfFiles, ContainsOfFilesSelf, Drive_Folder, DriveRoot FROM CDs"_s);
    ASSERT_EQ(disk.size(), 1);
    EXPECT_NE(disk[0][0].toInt(), 0);
    // The disk shows the full 12 × 240 = 2880 seconds, although the whole-second track lengths add
    // up to 11 × 240 + 239 = 2879, which would read 0:47:59.
    EXPECT_EQ(disk[0][1].toString(), u"Duration: 0:48:00"_s);
    EXPECT_EQ(disk[0][2].toInt(), 12);
    EXPECT_EQ(disk[0][3].toInt(), 12);
    EXPECT_EQ(disk[0][4].toString(), u"/dev/sr0/"_s);
    EXPECT_EQ(disk[0][5].toString(), u"/dev/sr0/"_s);

    const QList<QVariantList> times =
        rows(u"SELECT DISTINCT CreationTime, LastAccessTime, LastWriteTime FROM Elements"_s);
    // A single distinct row means that all entries share the same three times; the loop then
    // checks that each is 1 January 1995.
    ASSERT_EQ(times.size(), 1);
    for (const QVariant& t : times[0])
        EXPECT_EQ(t.toDouble(), Jet::fromDate(QDate(1995, 1, 1)));

    EXPECT_EQ(host.logged(u"description:"_s), QStringList{u"Duration: 0:48:00"_s});
    EXPECT_TRUE(host.logged(u"name:"_s).isEmpty());
    EXPECT_EQ(Scanner::ScanUnreadableFolders, 0); // the drive's device is no folder to read
    // Every tenth entry shows in the status line, tracks included.
    EXPECT_TRUE(host.statusTexts.contains(u"/dev/sr0/Track10.cda"_s));
}

TEST_F(AudioScan, NoTracksWhenFoldersOnlyOrWithoutAudio)
{
    fake.drives().setToc(Sr0, fourMinuteTracks(12));
    // The lookup is requested together with folders only, and folders only wins: the disc's tracks
    // are not looked for, so the server is not asked either.
    EXPECT_FALSE(scanDisc(true, true));
    EXPECT_TRUE(storedTracks().isEmpty());
    EXPECT_FALSE(Scanner::AudioCDFound);
    EXPECT_TRUE(server.requests().isEmpty());

    // A data disc: its files, no track.
    const QString mount = fake.folder(u"media/DATA"_s);
    // The mount carries device number 11:0, the one given to sr0 in SetUp, which ties the folder
    // to the optical drive.
    fake.addMount(u"11:0"_s, u"/"_s, mount, u"iso9660"_s, Sr0);
    fake.drives().setMedium(Sr0, OpticalDrives::Medium::Data);
    fake.drives().setToc(Sr0, fourMinuteTracks(1, {4}));
    QFile(mount + u"/readme.txt"_s).open(QIODevice::WriteOnly);
    // On a disc without audio tracks a file with a track's name is an ordinary file, so it counts
    // among the two entries below.
    QFile(mount + u"/Track01.cda"_s).open(QIODevice::WriteOnly);
    EXPECT_FALSE(scan(mount));
    EXPECT_FALSE(Scanner::AudioCDFound);
    EXPECT_TRUE(storedTracks().isEmpty());
    EXPECT_EQ(count("Elements"), 2); // the data disc's two files; the empty drive left nothing
}

TEST_F(AudioScan, AMixedDiscListsItsAudioTracksBesideItsFiles)
{
    // Track 1 holds the data session, tracks 2 to 10 are audio.
    const QString mount = fake.folder(u"media/MIXED"_s);
    fake.addMount(u"11:0"_s, u"/"_s, mount, u"iso9660"_s, Sr0);
    fake.drives().setMedium(Sr0, OpticalDrives::Medium::Mixed);
    // The list covers just the first of the ten tracks, marking it as data; the other nine stay
    // audio.
    fake.drives().setToc(Sr0, fourMinuteTracks(10, {4}));
    QDir().mkpath(mount + u"/sub"_s);
    // This file in the root must not appear beside the tracks taken from the table of contents,
    // whereas the .cda file in the subfolder stays an ordinary entry. The file list at the end
    // checks both.
    QFile(mount + u"/TRACK01.CDA"_s).open(QIODevice::WriteOnly);
    QFile(mount + u"/sub/kept.cda"_s).open(QIODevice::WriteOnly);
    QFile(mount + u"/notes.txt"_s).open(QIODevice::WriteOnly);
    server.answerText(u"cddb query"_s, {u"200 rock 1a2b3c4d Band / Record"_s});
    // The entry has titles for all ten tracks, the data track included. The first audio track is
    // the second on the disc and therefore takes TTITLE1, "Song 2", but is stored as track 1.
    server.answerText(u"cddb read"_s, entryOf(10));

    QString path = mount;
    ScanOptions options;
    options.cddb = true;
    EXPECT_FALSE(Scanner::Scan(path, options, host));
    const QStringList tracks = storedTracks();
    ASSERT_EQ(tracks.size(), 9);
    // Numbered by their place among the listed tracks, titled after their place on the disc.
    EXPECT_EQ(tracks[0], u"Song 2|Track01.cda|-1|Track 01|1|240|cda"_s);
    EXPECT_EQ(tracks[8], u"Song 10|Track09.cda|-1|Track 09|9|239|cda"_s);
    // The length covers the nine audio tracks only, 2159 seconds; the data track adds nothing.
    EXPECT_EQ(Cddb::AudioDiscLength, 8 * 240 + 239);
    const QList<QVariantList> files = rows(u"SELECT ElementName FROM Elements WHERE IsAudio = 0 "
                                           "AND IsFolder = 0 ORDER BY ElementName"_s);
    QStringList names;
    for (const QVariantList& f : files)
        names << f[0].toString();
    EXPECT_EQ(names, (QStringList{u"kept.cda"_s, u"notes.txt"_s}));
}

TEST_F(AudioScan, TitlesFromCDDBBecomeTheTrackNames)
{
    fake.drives().setToc(Sr0, fourMinuteTracks(3));
    server.answerText(u"cddb query"_s, {u"200 rock 1a2b3c4d Band / Record"_s});
    server.answerText(u"cddb read"_s, entryOf(3));
    EXPECT_FALSE(scanDisc(true));
    // A title replaces the element's name, the numbered file name moves to the real name, and the
    // renamed flag becomes -1. The description keeps the track's number.
    EXPECT_EQ(storedTracks(),
              (QStringList{u"Song 1|Track01.cda|-1|Track 01|1|240|cda"_s, u"Song 2|Track02.cda|-1|Track 02|2|240|cda"_s,
                           u"Song 3|Track03.cda|-1|Track 03|3|239|cda"_s}));
    EXPECT_EQ(host.logged(u"name:"_s), QStringList{u"Band / Record"_s});
    // The description joins the artist and album, split from DTITLE at the slash, with the year,
    // the genre and the duration. The same text must reach both the host and the stored disk.
    const QString description = u"Artiste Band\r\nAlbum Record\r\nYear 2001\r\nGenre Rock\r\nDuration 0:12:00"_s;
    EXPECT_EQ(host.logged(u"description:"_s), QStringList{description});
    EXPECT_EQ(rows(u"SELECT Description FROM CDs"_s)[0][0].toString(), description);
    EXPECT_TRUE(host.lookupLog.contains(u"step:Ready"_s));
}

TEST_F(AudioScan, ADiscTheServerDoesNotKnow)
{
    fake.drives().setToc(Sr0, fourMinuteTracks(3));
    server.answerText(u"cddb query"_s, {u"202 No match for disc ID."_s});

    // Answers are scripted before the scan because the question comes up while it runs.
    prompts.answerNext(Prompts::Answer::No);
    EXPECT_TRUE(scanDisc(true)); // cancelled
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, lngCDNotInCDDB);
    EXPECT_EQ(prompts.shown()[0].buttons, Prompts::Buttons::YesNo);
    EXPECT_EQ(prompts.shown()[0].defaultAnswer, Prompts::Answer::No);
    EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Question);
    // Declining leaves no trace in the catalog, neither the disk nor any entry.
    EXPECT_EQ(count("CDs"), 0);
    EXPECT_EQ(count("Elements"), 0);

    prompts.answerNext(Prompts::Answer::Yes);
    EXPECT_FALSE(scanDisc(true));
    EXPECT_EQ(storedTracks().first(), u"Track01.cda|Null|0|Track 01|1|240|cda"_s);
    // A disc the server does not list is a valid reply, so it leads to the question above and not
    // to the dialog for failed lookups.
    EXPECT_EQ(dialogs.failures, 0);
}

TEST_F(AudioScan, AFailedLookupIsRetriedIgnoredOrCancelledAsTheUserSays)
{
    fake.drives().setToc(Sr0, fourMinuteTracks(2));
    CddbServer::Answer broken;
    broken.httpStatus = 503;
    // The failing answer stays in place for every query, so each retry fails again.
    server.answer(u"cddb query"_s, broken);

    // Choice 1 retries, 2 goes on without titles and 3 cancels the scan. Two retries and one
    // ignore therefore give three failures and three requests, and the tracks keep their numbered
    // names.
    dialogs.actNext(1);
    dialogs.actNext(1);
    dialogs.actNext(2);
    EXPECT_FALSE(scanDisc(true));
    EXPECT_EQ(dialogs.failures, 3);
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_EQ(storedTracks().size(), 2);
    EXPECT_EQ(storedTracks()[0], u"Track01.cda|Null|0|Track 01|1|240|cda"_s);

    dialogs.actNext(3);
    EXPECT_TRUE(scanDisc(true));
    // The one disk is from the scan before; the cancelled scan added none.
    EXPECT_EQ(count("CDs"), 1);
    // The question about an unlisted disc belongs to a server that answered, so a failed lookup
    // must not raise it.
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(AudioScan, SevenTracksGrowTheLengthList)
{
    fake.drives().setToc(Sr0, fourMinuteTracks(7));
    EXPECT_FALSE(scanDisc());
    EXPECT_EQ(Cddb::AudioTrackCount, 7);
    // Lengths are indexed by track number, with an unused 0 in front, so seven tracks need eight
    // entries.
    EXPECT_EQ(Cddb::AudioTrackLengths, (QList<qint32>{0, 240, 240, 240, 240, 240, 240, 239}));
    EXPECT_EQ(storedTracks().size(), 7);
}

TEST_F(AudioScan, AnEmptyDriveIsScannedAsNothing)
{
    // No disc: the table of contents cannot be read, so there is no audio track.
    EXPECT_FALSE(scanDisc(true));
    EXPECT_FALSE(Scanner::AudioCDFound);
    EXPECT_TRUE(storedTracks().isEmpty());
    // The lookup was requested, but without tracks there is nothing to ask the server about.
    EXPECT_TRUE(server.requests().isEmpty());
}
