// The two SCSI access classes on a fake machine: the pass-through reaches the machine's
// optical drives by their device nodes, the older layer is absent.

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "platform/AbsentScsiLayer.h"
#include "platform/ScsiPassThrough.h"
#include "support/FakeVolumes.h"
#include "support/TestCatalog.h"

#include <gtest/gtest.h>

namespace {

class TwoDrives : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake.addDisk(QStringLiteral("sda"), 8, 0, FakeVolumes::Bus::Sata);
        fake.addDisk(QStringLiteral("sr0"), 11, 0, FakeVolumes::Bus::Sata, true, true);
        fake.addDisk(QStringLiteral("sr1"), 11, 1, FakeVolumes::Bus::Usb, true, true);
    }
    void TearDown() override { ErrorHandling::resetState(); }

    qint32 readToc(ScsiPassThrough& spti, const QString& drive, qint16& timeout, qint32 direction = 0)
    {
        const quint8 cdb[10] = {0x43, 0x02, 0, 0, 0, 0, 0, 0x03, 0x24, 0};
        buffer.fill(0);
        return spti.ExecCMD(drive, cdb, 10, direction, buffer.data(), qint32(buffer.size()), timeout);
    }

    FakeVolumes fake;
    std::array<quint8, 804> buffer{};
};

using TestCatalog::errorNumber;

} // namespace

TEST_F(TwoDrives, ListsTheOpticalDrivesByTheirDeviceNodes)
{
    ScsiPassThrough spti;
    EXPECT_EQ(spti.Interface(), QStringLiteral("SPTI"));
    EXPECT_TRUE(spti.Initialized());
    EXPECT_TRUE(spti.Installed());
    EXPECT_EQ(spti.DriveCount(), 2);
    EXPECT_EQ(spti.DriveHandle(1), QStringLiteral("/dev/sr0"));
    EXPECT_EQ(spti.DriveHandle(2), QStringLiteral("/dev/sr1"));
    EXPECT_EQ(spti.DriveChar(QStringLiteral("/dev/sr1")), QStringLiteral("/dev/sr1"));
    EXPECT_EQ(errorNumber([&] { spti.DriveHandle(3); }), RunTimeError::SubscriptOutOfRange);
    EXPECT_EQ(errorNumber([&] { spti.DriveHandle(0); }), RunTimeError::SubscriptOutOfRange);
    EXPECT_EQ(spti.HostAdapter(QStringLiteral("/dev/sr1")), 1);
    EXPECT_EQ(spti.TargetID(QStringLiteral("/dev/sr1")), 1);
    EXPECT_EQ(spti.LUN(QStringLiteral("/dev/sr1")), 0);
    EXPECT_EQ(spti.TargetID(QStringLiteral("/dev/sda")), 0);
}

TEST_F(TwoDrives, ADeviceAndItsRootNameTheSameDrive)
{
    fake.drives().setToc(QStringLiteral("/dev/sr0"), recordedToc({{0, "00:02:00"}}, "03:00:00"));
    ScsiPassThrough spti;
    for (const QString& drive : {QStringLiteral("/dev/sr0"), QStringLiteral("/dev/sr0/")}) {
        qint16 timeout = 5;
        EXPECT_EQ(readToc(spti, drive, timeout), 0) << drive.toStdString();
        EXPECT_EQ(fake.drives().scsiCommands().last().device, QStringLiteral("/dev/sr0"));
    }
}

TEST_F(TwoDrives, ADriveThatIsNoOpticalDriveIsNotSentAnythingAndKeepsTheSenseBytes)
{
    ScsiPassThrough spti;
    qint16 timeout = 5;
    // A drive without a disc: check condition, NOT READY / MEDIUM NOT PRESENT.
    EXPECT_EQ(readToc(spti, QStringLiteral("/dev/sr1"), timeout), 2);
    EXPECT_EQ(spti.LastSK(), 0x02);
    EXPECT_EQ(spti.LastASC(), 0x3A);
    const qsizetype sent = fake.drives().scsiCommands().size();

    for (const QString& other : {QStringLiteral("/dev/sda"), QStringLiteral("/etc/passwd"), QString()}) {
        EXPECT_EQ(readToc(spti, other, timeout), ScsiPassThrough::NoDevice) << other.toStdString();
    }
    EXPECT_EQ(fake.drives().scsiCommands().size(), sent);
    EXPECT_EQ(spti.LastSK(), 0x02);
    EXPECT_EQ(spti.LastASC(), 0x3A);
}

TEST_F(TwoDrives, ATimeOutOfZeroBecomesThreeHoursAndTheDirectionFollowsTheArgument)
{
    fake.drives().setToc(QStringLiteral("/dev/sr0"), recordedToc({{0, "00:02:00"}}, "03:00:00"));
    ScsiPassThrough spti;
    qint16 timeout = 0;
    readToc(spti, QStringLiteral("/dev/sr0"), timeout);
    EXPECT_EQ(timeout, 10800);
    EXPECT_EQ(fake.drives().scsiCommands().last().timeoutSeconds, 10800u);
    EXPECT_TRUE(fake.drives().scsiCommands().last().fromDevice);

    for (const qint32 direction : {1, -1}) {
        timeout = 5;
        readToc(spti, QStringLiteral("/dev/sr0"), timeout, direction);
        EXPECT_FALSE(fake.drives().scsiCommands().last().fromDevice) << direction;
        EXPECT_EQ(fake.drives().scsiCommands().last().timeoutSeconds, 5u);
    }
}

TEST_F(TwoDrives, ACommandThatFailsOnTheWayGives255)
{
    ScsiPassThrough spti;
    FakeOpticalDrives::ScsiScript lost;
    lost.delivered = false;
    fake.drives().scriptNextScsi(QStringLiteral("/dev/sr0"), lost);
    qint16 timeout = 5;
    EXPECT_EQ(readToc(spti, QStringLiteral("/dev/sr0"), timeout), 255);

    // A command block longer than the field is not sent at all.
    const qsizetype sent = fake.drives().scsiCommands().size();
    const quint8 cdb[17] = {};
    EXPECT_EQ(spti.ExecCMD(QStringLiteral("/dev/sr0"), cdb, 17, 0, buffer.data(), 804, timeout), 255);
    EXPECT_EQ(fake.drives().scsiCommands().size(), sent);
}

TEST_F(TwoDrives, TheDrivesAreTheOnesKnownWhenTheInstanceFirstUsedThem)
{
    fake.drives().setMissing(QStringLiteral("/dev/sr0"));
    ScsiPassThrough spti;
    EXPECT_FALSE(spti.Installed()); // the first drive cannot be opened
    qint16 timeout = 5;
    EXPECT_EQ(readToc(spti, QStringLiteral("/dev/sr1"), timeout), 2);

    // A drive that turns up later is not reached through this instance, but through a new one.
    fake.addDisk(QStringLiteral("sr2"), 11, 2, FakeVolumes::Bus::Usb, true, true);
    EXPECT_EQ(readToc(spti, QStringLiteral("/dev/sr2"), timeout), ScsiPassThrough::NoDevice);
    ScsiPassThrough fresh;
    EXPECT_EQ(readToc(fresh, QStringLiteral("/dev/sr2"), timeout), 2);
}

TEST(NoOpticalDrive, ThePassThroughIsNotInstalledAndTheOlderLayerIsAbsent)
{
    FakeVolumes fake;
    fake.addDisk(QStringLiteral("sda"), 8, 0, FakeVolumes::Bus::Sata);
    ScsiPassThrough spti;
    EXPECT_EQ(spti.DriveCount(), 0);
    EXPECT_FALSE(spti.Installed());

    AbsentScsiLayer aspi;
    EXPECT_EQ(aspi.Interface(), QStringLiteral("ASPI"));
    EXPECT_FALSE(aspi.Installed());
    EXPECT_FALSE(aspi.Initialized());
    EXPECT_EQ(aspi.DriveCount(), 0);
    qint16 timeout = 0;
    const quint8 cdb[10] = {0x43};
    EXPECT_EQ(aspi.ExecCMD(QStringLiteral("/dev/sr0"), cdb, 10, 0, nullptr, 0, timeout), 255);
    EXPECT_EQ(timeout, 0);
    EXPECT_EQ(errorNumber([&] { aspi.DriveHandle(1); }), RunTimeError::SubscriptOutOfRange);
    ErrorHandling::resetState();
}
