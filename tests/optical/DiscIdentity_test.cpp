// The disc's CDDB identity and its track lengths, from recorded tables of contents.

#include "OpticalTestSupport.h"
#include "base/RunTimeErrors.h"
#include "optical/AudioDiscLengths.h"
#include "optical/DiscIdentity.h"
#include "state/CatalogState.h"

namespace {

// Two tracks at 00:02:00 and 03:10:20; the second one 4 minutes 0 seconds 10 frames long as
// the drive counts it, so the lead-out is at 07:10:31.
TableOfContents twoTracks(const QString& leadOut = QStringLiteral("07:10:31"))
{
    // At 75 frames a second 00:02:00 is frame 150 and 03:10:20 is 190 * 75 + 20 = 14270, the two
    // offsets in the query texts below.
    return recordedToc({{0, "00:02:00"}, {0, "03:10:20"}}, leadOut);
}

using DiscIdentityTest = OpticalMachine;

} // namespace

TEST_F(DiscIdentityTest, TheDiscIdAndTheQueryTextOfARecordedDisc)
{
    fake.drives().setToc(Sr0, twoTracks());
    DiscIdentity info;
    EXPECT_EQ(info.DiscID(), QStringLiteral("(unavailable)"));
    info.Init(Sr0);
    EXPECT_EQ(info.ErrorCode(), 0);
    EXPECT_EQ(info.playingTime(), 428);
    // Three hex fields are joined. The decimal digits of the start seconds add up to 12 or 0c (2
    // for second 2, 1 + 9 + 0 for second 190), the playing time is 430 - 2 = 428 or 01ac, and the
    // track count is 02.
    EXPECT_EQ(info.DiscID(), QStringLiteral("0c01ac02"));
    EXPECT_EQ(info.QueryString(), QStringLiteral("cddb+query+0c01ac02+2+150+14270+430"));
    EXPECT_EQ(LastCDDBQuery, QStringLiteral("cddb+query+0c01ac02+2+150+14270+430"));

    // The drive's root names it as well as its device.
    DiscIdentity byRoot;
    byRoot.Init(QStringLiteral("/dev/sr0/"));
    EXPECT_EQ(byRoot.DiscID(), QStringLiteral("0c01ac02"));
}

TEST_F(DiscIdentityTest, TheLeadOutIsTakenWholeSecondsFirst)
{
    // One frame short of 07:10:01: the playing time and the last number stay 428 and 430.
    fake.drives().setToc(Sr0, twoTracks(QStringLiteral("07:10:00")));
    DiscIdentity info;
    info.Init(Sr0);
    EXPECT_EQ(info.DiscID(), QStringLiteral("0c01ac02"));
    EXPECT_EQ(info.QueryString(), QStringLiteral("cddb+query+0c01ac02+2+150+14270+430"));
}

TEST_F(DiscIdentityTest, TheChecksumWrapsAt255)
{
    // Nine tracks whose start seconds have digit sums adding up to 255 exactly.
    fake.drives().setToc(Sr0, recordedToc({{0, "17:39:00"},
                                           {0, "66:39:00"},
                                           {0, "81:39:00"},
                                           {0, "83:09:00"},
                                           {0, "83:18:00"},
                                           {0, "96:39:00"},
                                           {0, "98:09:00"},
                                           {0, "98:18:00"},
                                           {0, "99:39:00"}},
                                          "99:50:00"));
    DiscIdentity info;
    info.Init(Sr0);
    // The first start, second 1059, has the digit sum 15 and the eight others have 30 each: 15 + 8
    // * 30 = 255, which is 0 modulo 255, where a mask to eight bits would give ff. The playing
    // time is 5990 - 1059 = 4931 or 1343 in hex.
    EXPECT_EQ(info.DiscID(), QStringLiteral("00134309"));
    // The width is a minimum: a longer text comes back whole, not cut to four characters.
    EXPECT_EQ(DiscIdentity::PadWithZeros(QStringLiteral("12345"), 4), QStringLiteral("12345"));
    EXPECT_EQ(DiscIdentity::PadWithZeros(QStringLiteral("c"), 2), QStringLiteral("0c"));
}

TEST_F(DiscIdentityTest, ADriveWithoutAReadableDiscLeavesTheDiscUnidentified)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString drive;
    };
    // The cases run in order on one fake machine. The first relies on no table having been
    // recorded yet; the last puts a good one in sr0, so only the drive asked for can make it fail.
    const Case cases[] = {
        {"no disc", [] {}, Sr0},
        {"a table that is no CD's",
         [&] {
             fake.drives().setToc(Sr0, recordedToc({{0, "00:02:00"}, {0, "00:01:00"}}, "03:00:00"));
         },
         Sr0},
        {"no optical drive", [&] { fake.drives().setToc(Sr0, twoTracks()); }, QStringLiteral("/dev/sda")},
    };
    for (const Case& c : cases) {
        c.arrange();
        DiscIdentity info;
        info.Init(c.drive);
        EXPECT_EQ(info.DiscID(), QStringLiteral("(unavailable)")) << c.what;
        EXPECT_NE(info.ErrorCode(), 0) << c.what;
        EXPECT_FALSE(info.hasTable()) << c.what;
        try {
            // The call has to throw, so returning at all is the failure and the result is not
            // used.
            info.QueryString();
            ADD_FAILURE() << c.what << ": a query text without a table";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), RunTimeError::SubscriptOutOfRange) << c.what;
        }
    }
    ErrorHandling::resetState();
}

TEST_F(DiscIdentityTest, TrackLengthsInWholeSeconds)
{
    fake.drives().setToc(Sr0, twoTracks());
    // The player is given no drive of its own, so this has to be set before OpenCDAudio.
    Cddb::CDDBDrive = Sr0;
    AudioDiscLengths player;
    ASSERT_TRUE(player.OpenCDAudio());
    // The lengths are asked for after closing, so they have to outlive the open drive.
    player.CloseMCI();
    EXPECT_EQ(player.TracksCount(), 2);
    EXPECT_EQ(player.FirstTrack(), 1);
    EXPECT_EQ(player.TrackLength(1), 188); // 3:08.20
    EXPECT_EQ(player.TrackLength(2), 240); // 4:00.10
    EXPECT_EQ(player.DiskLength(), 428);   // 7:08.31
    // Tracks count from 1 to TracksCount; a number outside that range gives 0 and no error.
    EXPECT_EQ(player.TrackLength(0), 0);
    EXPECT_EQ(player.TrackLength(3), 0);
}

TEST_F(DiscIdentityTest, AnEmptyDriveGivesNoTrack)
{
    Cddb::CDDBDrive = Sr0;
    AudioDiscLengths player;
    EXPECT_FALSE(player.OpenCDAudio());
    EXPECT_EQ(player.TracksCount(), 0);
    EXPECT_EQ(player.TrackLength(1), 0);
    player.CloseMCI();

    fake.drives().setToc(Sr0, twoTracks());
    // A good table is recorded first, so the open tray is what has to make the open fail.
    fake.drives().setMedium(Sr0, OpticalDrives::Medium::TrayOpen);
    AudioDiscLengths open;
    EXPECT_FALSE(open.OpenCDAudio());
    EXPECT_EQ(open.TracksCount(), 0);
}
