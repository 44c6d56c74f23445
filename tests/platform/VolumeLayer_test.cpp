// The volume layer: which mounts are volumes and what each one is, on a fake machine and on
// this one.

#include "core/DriveInfo.h"
#include "platform/VolumeLayer.h"
#include "support/FakeVolumes.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

// Texts in failure messages as texts.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QSet<QString> pseudoTypes = {
    QStringLiteral("proc"),    QStringLiteral("sysfs"),    QStringLiteral("cgroup"),     QStringLiteral("cgroup2"),
    QStringLiteral("devpts"),  QStringLiteral("devtmpfs"), QStringLiteral("overlay"),    QStringLiteral("squashfs"),
    QStringLiteral("mqueue"),  QStringLiteral("debugfs"),  QStringLiteral("securityfs"), QStringLiteral("autofs"),
    QStringLiteral("tracefs"), QStringLiteral("bpf"),      QStringLiteral("pstore"),     QStringLiteral("fusectl"),
};

const Volume* find(const QList<Volume>& list, const QString& root)
{
    for (const Volume& v : list) {
        if (v.root == root)
            return &v;
    }
    return nullptr;
}

// A desktop with a bit of everything: what the kernel shows and udev links, as on a real one.
class FakeMachine : public ::testing::Test {
protected:
    void SetUp() override
    {
        using Bus = FakeVolumes::Bus;
        fake.addDisk(QStringLiteral("sda"), 8, 0, Bus::Sata);
        fake.addPartition(QStringLiteral("sda"), QStringLiteral("sda2"), 8, 2);
        fake.addPartition(QStringLiteral("sda"), QStringLiteral("sda3"), 8, 3);
        fake.addUuid(QStringLiteral("sda2"), QStringLiteral("3f1e6c2a-8d4b-4a57-9a0e-5c1f2b7d9e10"));
        fake.addLabel(QStringLiteral("sda2"), QStringLiteral("system"));
        fake.addUuid(QStringLiteral("sda3"), QStringLiteral("7b2d0c4e-1111-4c22-8a33-0123456789ab"));

        fake.addDisk(QStringLiteral("sdb"), 8, 16, Bus::Usb, true);
        fake.addPartition(QStringLiteral("sdb"), QStringLiteral("sdb1"), 8, 17);
        fake.addUuid(QStringLiteral("sdb1"), QStringLiteral("1A2B-3C4D"));
        fake.addLabel(QStringLiteral("sdb1"), QStringLiteral("STICK"));

        // A USB disk that does not call itself removable, with NTFS through FUSE.
        fake.addDisk(QStringLiteral("sdc"), 8, 32, Bus::Usb, false);
        fake.addPartition(QStringLiteral("sdc"), QStringLiteral("sdc1"), 8, 33);
        fake.addUuid(QStringLiteral("sdc1"), QStringLiteral("0123456789ABCDEF"));
        fake.addLabel(QStringLiteral("sdc1"), QStringLiteral("MY\\x20DISK"));
        fake.addUdevType(QStringLiteral("8:33"), QStringLiteral("ntfs"));

        // A card reader holding a floppy-sized medium.
        fake.addDisk(QStringLiteral("sdd"), 8, 48, Bus::Usb, true);
        fake.addUuid(QStringLiteral("sdd"), QStringLiteral("0000ABCD"));

        // An encrypted internal disk: a mapped device over a SATA partition.
        fake.addPartition(QStringLiteral("sda"), QStringLiteral("sda4"), 8, 4);
        fake.addMapped(QStringLiteral("dm-0"), 254, 0, {QStringLiteral("sda4")});
        fake.addUuid(QStringLiteral("dm-0"), QStringLiteral("aaaabbbb-cccc-dddd-eeee-ffff00001111"));

        fake.addDisk(QStringLiteral("sr0"), 11, 0, Bus::Sata, true, true);
        fake.addDisk(QStringLiteral("loop0"), 7, 0, Bus::Virtual);

        fake.addMount(QStringLiteral("0:21"), QStringLiteral("/"), QStringLiteral("/proc"), QStringLiteral("proc"),
                      QStringLiteral("proc"));
        fake.addMount(QStringLiteral("0:22"), QStringLiteral("/"), QStringLiteral("/sys"), QStringLiteral("sysfs"),
                      QStringLiteral("sysfs"));
        fake.addMount(QStringLiteral("0:5"), QStringLiteral("/"), QStringLiteral("/dev"), QStringLiteral("devtmpfs"),
                      QStringLiteral("udev"));
        fake.addMount(QStringLiteral("8:2"), QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("ext4"),
                      QStringLiteral("/dev/sda2"));
        fake.addMount(QStringLiteral("0:24"), QStringLiteral("/"), QStringLiteral("/dev/shm"), QStringLiteral("tmpfs"),
                      QStringLiteral("tmpfs"));
        fake.addMount(QStringLiteral("0:26"), QStringLiteral("/"), QStringLiteral("/run/user/1000"),
                      QStringLiteral("tmpfs"), QStringLiteral("tmpfs"));
        fake.addMount(QStringLiteral("0:27"), QStringLiteral("/"), QStringLiteral("/sys/fs/cgroup"),
                      QStringLiteral("cgroup2"), QStringLiteral("cgroup2"));
        fake.addMount(QStringLiteral("0:31"), QStringLiteral("/@home"), QStringLiteral("/home"),
                      QStringLiteral("btrfs"), QStringLiteral("/dev/sda3"),
                      QStringLiteral("rw,space_cache=v2,subvolid=257,subvol=/@home"));
        fake.addMount(QStringLiteral("0:28"), QStringLiteral("/"), QStringLiteral("/tmp"), QStringLiteral("tmpfs"),
                      QStringLiteral("tmpfs"));
        fake.addMount(QStringLiteral("7:0"), QStringLiteral("/"), QStringLiteral("/snap/core/123"),
                      QStringLiteral("squashfs"), QStringLiteral("/dev/loop0"));
        fake.addMount(QStringLiteral("0:40"), QStringLiteral("/"), QStringLiteral("/var/lib/docker/overlay2/x/merged"),
                      QStringLiteral("overlay"), QStringLiteral("overlay"));
        fake.addMount(QStringLiteral("8:17"), QStringLiteral("/"), QStringLiteral("/media/u/STICK"),
                      QStringLiteral("vfat"), QStringLiteral("/dev/sdb1"));
        fake.addMount(QStringLiteral("8:33"), QStringLiteral("/"), QStringLiteral("/media/u/MY DISK"),
                      QStringLiteral("fuseblk"), QStringLiteral("/dev/sdc1"));
        fake.addMount(QStringLiteral("8:48"), QStringLiteral("/"), QStringLiteral("/media/u/CARD"),
                      QStringLiteral("vfat"), QStringLiteral("/dev/sdd"));
        fake.addMount(QStringLiteral("254:0"), QStringLiteral("/"), QStringLiteral("/srv/vault"),
                      QStringLiteral("ext4"), QStringLiteral("/dev/mapper/vault"));
        fake.addLink(QStringLiteral("dev/mapper/vault"), QStringLiteral("../dm-0"));
        fake.addMount(QStringLiteral("0:52"), QStringLiteral("/"), QStringLiteral("/mnt/share"), QStringLiteral("nfs4"),
                      QStringLiteral("server:/export"));
        // A folder bound elsewhere and the whole stick mounted a second time: no new volumes.
        fake.addMount(QStringLiteral("0:31"), QStringLiteral("/@home/u/data"), QStringLiteral("/mnt/data"),
                      QStringLiteral("btrfs"), QStringLiteral("/dev/sda3"),
                      QStringLiteral("rw,space_cache=v2,subvolid=257,subvol=/@home"));
        fake.addMount(QStringLiteral("8:17"), QStringLiteral("/"), QStringLiteral("/mnt/stick-again"),
                      QStringLiteral("vfat"), QStringLiteral("/dev/sdb1"));

        fake.setSpace(QStringLiteral("/"), VolumeSpace{500e9, 120e9});
        fake.setSpace(QStringLiteral("/home"), VolumeSpace{1e12, 4e11});
        fake.setSpace(QStringLiteral("/tmp"), VolumeSpace{8e9, 7.5e9});
        fake.setSpace(QStringLiteral("/media/u/STICK"), VolumeSpace{16e9, 3e9});
        fake.setSpace(QStringLiteral("/media/u/MY DISK"), VolumeSpace{2e12, 1e12});
        fake.setSpace(QStringLiteral("/media/u/CARD"), VolumeSpace{1457664, 1024});
        fake.setSpace(QStringLiteral("/srv/vault"), VolumeSpace{1e11, 5e10});
        fake.setSpace(QStringLiteral("/mnt/share"), VolumeSpace{4e12, 2e12});
    }

    FakeVolumes fake;
};

} // namespace

TEST_F(FakeMachine, OnlyRealFileSystemsAndTheOpticalDriveAreVolumesInTableOrder)
{
    QStringList roots;
    for (const Volume& v : fake.volumes(VolumeLayer::Detail::Identity))
        roots << v.root;
    EXPECT_EQ(roots, (QStringList{"/", "/home/", "/tmp/", "/media/u/STICK/", "/media/u/MY DISK/", "/media/u/CARD/",
                                  "/srv/vault/", "/mnt/share/", "/dev/sr0/"}));
}

TEST_F(FakeMachine, EachVolumeHasItsKindLabelSerialSizesAndReadiness)
{
    struct Expected {
        QString root;
        DriveKind kind;
        QString fsType;
        QString label;
        QString serial;
        double capacity;
        double freeSpace;
        bool ready;
    };
    const Expected cases[] = {
        {"/", DriveKind::Fixed, "ext4", "system", "3f1e6c2a-8d4b-4a57-9a0e-5c1f2b7d9e10", 500e9, 120e9, true},
        {"/home/", DriveKind::Fixed, "btrfs", "", "7b2d0c4e-1111-4c22-8a33-0123456789ab", 1e12, 4e11, true},
        {"/tmp/", DriveKind::RamDisk, "tmpfs", "", "", 8e9, 7.5e9, true},
        {"/media/u/STICK/", DriveKind::Removable, "vfat", "STICK", "1A2B-3C4D", 16e9, 3e9, true},
        {"/media/u/MY DISK/", DriveKind::Removable, "ntfs", "MY DISK", "89AB-CDEF", 2e12, 1e12, true},
        {"/media/u/CARD/", DriveKind::Removable, "vfat", "", "0000-ABCD", 1457664, 1024, true},
        {"/srv/vault/", DriveKind::Fixed, "ext4", "", "aaaabbbb-cccc-dddd-eeee-ffff00001111", 1e11, 5e10, true},
        {"/mnt/share/", DriveKind::Remote, "nfs4", "", "", 4e12, 2e12, true},
        {"/dev/sr0/", DriveKind::CdRom, "", "", "", 0, 0, false},
    };
    const QList<Volume> list = fake.volumes();
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.root.toStdString());
        const Volume* v = find(list, e.root);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->kind, e.kind);
        EXPECT_EQ(v->fsType, e.fsType);
        EXPECT_EQ(v->label, e.label);
        EXPECT_EQ(v->serial, e.serial);
        EXPECT_EQ(v->capacity, e.capacity);
        EXPECT_EQ(v->freeSpace, e.freeSpace);
        EXPECT_EQ(v->ready, e.ready);
    }
    EXPECT_EQ(find(list, QStringLiteral("/media/u/STICK/"))->device, QStringLiteral("/dev/sdb1"));
    EXPECT_EQ(find(list, QStringLiteral("/dev/sr0/"))->device, QStringLiteral("/dev/sr0"));
    EXPECT_FALSE(find(list, QStringLiteral("/dev/sr0/"))->mounted);
}

TEST_F(FakeMachine, ThePathsSpaceIsThatOfItsFileSystemAlsoInTheSystemsOwnFolders)
{
    // A catalog may lie on a RAM file system that the drive list leaves out.
    fake.setSpace(QStringLiteral("/dev/shm"), VolumeSpace{2e9, 1536});
    fake.setSpace(QStringLiteral("/run/user/1000"), VolumeSpace{8e8, 999});
    const struct {
        QString path;
        QString root;
        double freeSpace;
    } cases[] = {
        {"/dev/shm/work/catalog.tnwc", "/dev/shm/", 1536},
        {"/run/user/1000/catalog.tnwc", "/run/user/1000/", 999},
        {"/home/u/catalog.tnwc", "/home/", 4e11},
        {"/opt/catalog.tnwc", "/", 120e9},
        {"/media/u/MY DISK/Photos/", "/media/u/MY DISK/", 1e12},
        {"/dev/sr0/", "/dev/sr0/", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const std::optional<Volume> v = fake.volumeHolding(c.path);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->root, c.root);
        EXPECT_EQ(v->freeSpace, c.freeSpace);
        EXPECT_EQ(DriveInfo::GetFreeSpaceWork(c.path), c.freeSpace);
    }
    EXPECT_EQ(DriveInfo::GetFreeSpace(QStringLiteral("/dev/shm/work/catalog.tnwc")),
              QStringLiteral("1.50 KB (1,536 bytes)"));
    EXPECT_EQ(DriveInfo::GetCapacityWork(QStringLiteral("/dev/shm/work/catalog.tnwc")), 2e9);
    EXPECT_FALSE(fake.volumeHolding(QStringLiteral("catalog.tnwc")));
    // The drive list still leaves them out.
    EXPECT_FALSE(find(fake.volumes(), QStringLiteral("/dev/shm/")));
    EXPECT_EQ(fake.volumeRootOf(QStringLiteral("/dev/shm/work/catalog.tnwc")), QStringLiteral("/"));
}

TEST_F(FakeMachine, AVolumeThatCannotBeReadIsNotReady)
{
    fake.setSpace(QStringLiteral("/mnt/share"), std::nullopt);
    const std::optional<Volume> share = fake.volume(QStringLiteral("/mnt/share"));
    ASSERT_TRUE(share);
    EXPECT_FALSE(share->ready);
    EXPECT_EQ(share->capacity, 0);
    EXPECT_FALSE(fake.volume(QStringLiteral("/mnt/data")));
}

TEST_F(FakeMachine, AnOpticalDriveIsReadyWithAnAudioCdAndListedByItsMountWithADataDisc)
{
    fake.drives().setMedium(QStringLiteral("/dev/sr0"), OpticalDrives::Medium::Audio);
    std::optional<Volume> drive = fake.volume(QStringLiteral("/dev/sr0/"));
    ASSERT_TRUE(drive);
    EXPECT_TRUE(drive->ready);
    EXPECT_EQ(drive->label, QStringLiteral("Audio CD"));
    EXPECT_EQ(drive->fsType, QStringLiteral("CDDA"));

    fake.drives().setMedium(QStringLiteral("/dev/sr0"), OpticalDrives::Medium::Data);
    EXPECT_FALSE(fake.volume(QStringLiteral("/dev/sr0/"))->ready); // not mounted: nothing to read

    fake.addUuid(QStringLiteral("sr0"), QStringLiteral("2023-05-01-12-00-00-00"));
    fake.addLabel(QStringLiteral("sr0"), QStringLiteral("PHOTOS"));
    fake.addMount(QStringLiteral("11:0"), QStringLiteral("/"), QStringLiteral("/media/u/PHOTOS"),
                  QStringLiteral("iso9660"), QStringLiteral("/dev/sr0"));
    fake.setSpace(QStringLiteral("/media/u/PHOTOS"), VolumeSpace{7e8, 0});
    EXPECT_FALSE(fake.volume(QStringLiteral("/dev/sr0/")));
    drive = fake.volume(QStringLiteral("/media/u/PHOTOS/"));
    ASSERT_TRUE(drive);
    EXPECT_EQ(drive->kind, DriveKind::CdRom);
    EXPECT_EQ(drive->label, QStringLiteral("PHOTOS"));
    EXPECT_EQ(drive->serial, QStringLiteral("2023-05-01-12-00-00-00"));
    EXPECT_TRUE(drive->ready);
}

TEST_F(FakeMachine, TheLaterOfTwoMountsOnOneFolderHidesTheEarlier)
{
    fake.addMount(QStringLiteral("0:60"), QStringLiteral("/"), QStringLiteral("/media/u/STICK"), QStringLiteral("nfs"),
                  QStringLiteral("nas:/photos"));
    const std::optional<Volume> v = fake.volume(QStringLiteral("/media/u/STICK/"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->kind, DriveKind::Remote);
    EXPECT_EQ(fake.volumes(VolumeLayer::Detail::Identity).size(), 9);
}

TEST_F(FakeMachine, RootHelpersFindTheVolumeThatHoldsAPath)
{
    struct Case {
        QString path;
        QString root;
        bool isRoot;
    };
    const Case cases[] = {
        {"/media/u/STICK", "/media/u/STICK/", true},
        {"/media/u/STICK/", "/media/u/STICK/", true},
        {"/media/u/STICK/Docs/2010/", "/media/u/STICK/", false},
        {"/media/u/STICKER/x", "/", false},
        {"/media/u/MY DISK/a b", "/media/u/MY DISK/", false},
        {"/media/u/STICK/../CARD", "/media/u/CARD/", true},
        {"/home/u/data/x.txt", "/home/", false},
        {"/mnt/data/x.txt", "/", false}, // a bound folder is no volume of its own
        {"/", "/", true},
        {"/dev/sr0/", "/dev/sr0/", true},
        {"/dev/sr0/Track01.cda", "/dev/sr0/", false},
        {"relative/path", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(fake.volumeRootOf(c.path), c.root);
        EXPECT_EQ(fake.isVolumeRoot(c.path), c.isRoot);
    }
}

TEST(VolumeLayerText, SerialNumbersAreEightHexDigitsSplitInTwo)
{
    EXPECT_EQ(VolumeLayer::serialText(0xABCD), QStringLiteral("0000-ABCD"));
    EXPECT_EQ(VolumeLayer::serialText(0xFFFFFFFFu), QStringLiteral("FFFF-FFFF"));
    EXPECT_EQ(VolumeLayer::serialText(0x1a2b3c4d), QStringLiteral("1A2B-3C4D"));
    EXPECT_EQ(VolumeLayer::serialText(0), QStringLiteral("0000-0000"));
}

TEST(VolumeLayerText, AMachineWithoutAMountTableHasNoVolumes)
{
    FakeVolumes empty;
    QFile::remove(empty.systemRoot() + QStringLiteral("/proc/self/mountinfo"));
    EXPECT_TRUE(empty.volumes().isEmpty());
    EXPECT_EQ(empty.volumeRootOf(QStringLiteral("/home")), QString());
}

TEST(ThisMachine, RealMountsAreListedWithoutPseudoFileSystems)
{
    const VolumeLayer machine;
    const QList<Volume> list = machine.volumes();
    for (const Volume& v : list) {
        SCOPED_TRACE(v.root.toStdString() + " " + v.fsType.toStdString() + " " + v.device.toStdString());
        EXPECT_FALSE(pseudoTypes.contains(v.fsType));
        EXPECT_TRUE(v.root.startsWith(u'/') && v.root.endsWith(u'/'));
        EXPECT_FALSE(v.root.startsWith(QStringLiteral("/proc/")) || v.root.startsWith(QStringLiteral("/sys/")));
        if (v.root.startsWith(QStringLiteral("/dev/"))) {
            EXPECT_EQ(v.kind, DriveKind::CdRom);
        }
    }
    QStringList roots;
    for (const Volume& v : list)
        roots << v.root;
    ::testing::Test::RecordProperty("volumes", roots.join(QStringLiteral(", ")).toStdString());
    // The home folder's volume, when it has one, is among them.
    const QString home = machine.volumeRootOf(QDir::homePath());
    if (!home.isEmpty()) {
        EXPECT_TRUE(roots.contains(home));
    }
}
