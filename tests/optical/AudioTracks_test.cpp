// Which tracks of a disc are audio tracks, from the answer to READ TOC.

#include "OpticalTestSupport.h"
#include "optical/AudioTracks.h"
#include "optical/MmcCommands.h"

using AudioTracks::AudioTrackInfo;
using AudioTracks::CheckIsAudioPresent;

namespace {

class AudioTracksTest : public OpticalMachine {
protected:
    AudioTrackInfo classify(const QList<int>& controls, int firstTrack = 1)
    {
        QList<std::pair<int, QString>> tracks;
        int minute = 0;
        for (const int c : controls)
            tracks << std::pair(c, QStringLiteral("%1:02:00").arg(minute++, 2, 10, QLatin1Char('0')));
        fake.drives().setToc(Sr0, recordedToc(tracks, QStringLiteral("%1:00:00").arg(minute + 1), firstTrack));
        return CheckIsAudioPresent(Sr0);
    }
};

} // namespace

TEST_F(AudioTracksTest, ClassifiesEachTrackByItsControlField)
{
    const AudioTrackInfo info = classify({0, 0, 4});
    EXPECT_TRUE(info.AudioPresent);
    EXPECT_EQ(info.LastTrack, 3);
    EXPECT_EQ(info.IsAudioTrack, (QList<bool>{false, true, true, false}));

    // The command sent: READ TOC, MSF addresses, format 0, allocation length 804, 5 seconds.
    const FakeOpticalDrives::SentCommand sent = fake.drives().scsiCommands().last();
    EXPECT_EQ(sent.device, Sr0);
    EXPECT_EQ(sent.cdb.toHex(), "43020000000000032400");
    EXPECT_EQ(sent.bufferLength, 804u);
    EXPECT_EQ(sent.timeoutSeconds, 5u);
    EXPECT_EQ(MmcCommands::ScsiInterface->Interface(), QStringLiteral("SPTI"));
}

TEST_F(AudioTracksTest, ADataDiscHasTheListButNoAudioTrack)
{
    const AudioTrackInfo info = classify({4, 4});
    EXPECT_FALSE(info.AudioPresent);
    EXPECT_EQ(info.LastTrack, 0);
    EXPECT_EQ(info.IsAudioTrack, (QList<bool>{false, false, false}));
}

TEST_F(AudioTracksTest, AControlFieldIsDataExactlyForFourToSeven)
{
    QList<int> controls;
    QList<bool> expected{false};
    for (int c = 0; c < 16; ++c) {
        controls << c;
        expected << !(c >= 4 && c <= 7);
    }
    EXPECT_EQ(classify(controls).IsAudioTrack, expected);
    // The ADR field in the high four bits plays no part.
    EXPECT_FALSE(AudioTracks::IsDataControl(0x12));
    EXPECT_TRUE(AudioTracks::IsDataControl(0x16));
}

TEST_F(AudioTracksTest, ADiscWhoseFirstTrackIsNotOneIsClassifiedByItsTrackNumbers)
{
    const AudioTrackInfo info = classify({4, 0}, 2); // track 2 data, track 3 audio
    EXPECT_TRUE(info.AudioPresent);
    EXPECT_EQ(info.LastTrack, 3);
    EXPECT_EQ(info.IsAudioTrack, (QList<bool>{false, false, false, true}));
}

TEST_F(AudioTracksTest, RecordedAnswersThatGiveNoClassification)
{
    // A header with last track 0: the list holds index 0 only.
    FakeOpticalDrives::ScsiScript empty;
    empty.data = QByteArray::fromHex("000a0100");
    fake.drives().scriptNextScsi(Sr0, empty);
    AudioTrackInfo info = CheckIsAudioPresent(Sr0);
    EXPECT_FALSE(info.AudioPresent);
    EXPECT_EQ(info.IsAudioTrack, QList<bool>{false});

    // A last track beyond 99 is no CD's: the empty answer, not a failure.
    FakeOpticalDrives::ScsiScript odd;
    odd.data = QByteArray::fromHex("00120165") + QByteArray(16, '\0');
    fake.drives().scriptNextScsi(Sr0, odd);
    info = CheckIsAudioPresent(Sr0);
    EXPECT_FALSE(info.AudioPresent);
    EXPECT_TRUE(info.IsAudioTrack.isEmpty());

    // No disc: check condition, so the table of contents is not read.
    info = CheckIsAudioPresent(Sr0);
    EXPECT_FALSE(info.AudioPresent);
    EXPECT_TRUE(info.IsAudioTrack.isEmpty());
}

TEST_F(AudioTracksTest, ADriveThatCannotBeReachedGivesTheEmptyAnswer)
{
    fake.drives().setToc(Sr0, recordedToc({{0, "00:02:00"}}, "03:00:00"));
    fake.drives().setMissing(Sr0);
    const AudioTrackInfo info = CheckIsAudioPresent(Sr0);
    EXPECT_FALSE(info.AudioPresent);
    EXPECT_TRUE(info.IsAudioTrack.isEmpty());
    // The pass-through was not usable, so the older layer was tried: it is absent.
    EXPECT_EQ(MmcCommands::ScsiInterface->Interface(), QStringLiteral("ASPI"));
    EXPECT_TRUE(fake.drives().scsiCommands().isEmpty());
}

TEST_F(AudioTracksTest, TheMsfBitOfTheCommand)
{
    fake.drives().setToc(Sr0, recordedToc({{0, "00:02:00"}}, "03:00:00"));
    ASSERT_TRUE(AudioTracks::InitASPIorSPTI());
    MmcCommands::TocBuffer toc{};
    EXPECT_EQ(MmcCommands::CDReadTOC0(Sr0, false, toc), 0);
    EXPECT_EQ(quint8(fake.drives().scsiCommands().last().cdb[1]), 0x00);
    // Logical block addresses: track 1 at block 0.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(toc.data()) + 8, 4).toHex(), "00000000");
    EXPECT_EQ(MmcCommands::CDReadTOC0(Sr0, true, toc), 0);
    EXPECT_EQ(quint8(fake.drives().scsiCommands().last().cdb[1]), 0x02);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(toc.data()) + 8, 4).toHex(), "00000200");
}

TEST(BinaryText, DigitsWithoutLeadingZeros)
{
    EXPECT_EQ(AudioTracks::ToBinaryText(0), QStringLiteral("0"));
    EXPECT_EQ(AudioTracks::ToBinaryText(1), QStringLiteral("1"));
    EXPECT_EQ(AudioTracks::ToBinaryText(2), QStringLiteral("10"));
    EXPECT_EQ(AudioTracks::ToBinaryText(0x14), QStringLiteral("10100"));
    EXPECT_EQ(AudioTracks::ToBinaryText(255), QStringLiteral("11111111"));
    EXPECT_EQ(MmcCommands::HighByte(804), 0x03);
    EXPECT_EQ(MmcCommands::LowByte(804), 0x24);
}
