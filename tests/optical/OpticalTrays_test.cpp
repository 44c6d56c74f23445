// The trays of the optical drives, the choice of the drive, the drive lists and the CD code,
// on a fake machine with an audio CD in /dev/sr0 and a mounted data disc in /dev/sr1.

#include "OpticalTestSupport.h"
#include "base/InterfaceTexts.h"
#include "optical/OpticalTrays.h"
#include "state/CatalogState.h"
#include "support/ScriptedOpticalDialogs.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>

namespace {

const QString Sr1 = QStringLiteral("/dev/sr1");

// The second drive does not exist until addDataDisc() is called, so each test starts with one
// optical drive. The folder "data" is mounted from the hard disk and serves as a path that has to
// be refused.
class Trays : public OpticalMachine {
protected:
    void SetUp() override
    {
        OpticalMachine::SetUp();
        fake.addMount(QStringLiteral("8:1"), QStringLiteral("/"), fake.folder(QStringLiteral("data")),
                      QStringLiteral("ext4"), QStringLiteral("/dev/sda"));
        fake.drives().setToc(Sr0, recordedToc({{0, "00:02:00"}, {0, "03:10:20"}}, "07:10:31"));
    }
    // A second drive with a mounted data disc labelled PHOTOS; returns its mount point.
    QString addDataDisc(bool withFiles = true)
    {
        fake.addDisk(QStringLiteral("sr1"), 11, 1, FakeVolumes::Bus::Usb, true, true);
        fake.addLabel(QStringLiteral("sr1"), QStringLiteral("PHOTOS"));
        const QString mount = fake.folder(QStringLiteral("media/PHOTOS"));
        fake.addMount(QStringLiteral("11:1"), QStringLiteral("/"), mount, QStringLiteral("iso9660"), Sr1);
        fake.setSpace(mount, VolumeSpace{7e8, 0});
        fake.drives().setMedium(Sr1, OpticalDrives::Medium::Data);
        fake.drives().setToc(Sr1, recordedToc({{4, "00:02:00"}}, "60:00:00"));
        // The file has no content; its presence is what counts. Without it the disc is taken for
        // an empty one, which gives no CD code.
        if (withFiles) {
            QFile f(mount + QStringLiteral("/photo.jpg"));
            f.open(QIODevice::WriteOnly);
        }
        // The path has no slash at its end; tests add one where they want a drive's root.
        return mount;
    }
    // Requests as device and action, such as "/dev/sr0:eject", in the order they were made. They
    // add up over a test, so a later check sees the earlier ones too.
    QStringList requests()
    {
        QStringList out;
        for (const FakeOpticalDrives::Request& r : fake.drives().requests())
            out << r.device + u':' + r.action;
        return out;
    }

    ScriptedOpticalDialogs dialogs;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(Trays, OnlyTheMachinesOpticalDrivesAreAddressed)
{
    const QString mount = addDataDisc();
    EXPECT_EQ(OpticalTrays::OpticalDevice(Sr0), Sr0);
    EXPECT_EQ(OpticalTrays::OpticalDevice(QStringLiteral("/dev/sr0/")), Sr0);
    EXPECT_EQ(OpticalTrays::OpticalDevice(mount), Sr1);
    EXPECT_EQ(OpticalTrays::OpticalDevice(mount + u'/'), Sr1);
    // In turn a hard disk, a folder mounted from it, a file on the optical disc, a drive that is
    // not there, an ordinary file and an empty path. A mount point stands for its drive, but a
    // path below it does not.
    const QStringList others{QStringLiteral("/dev/sda"),           fake.folder(QStringLiteral("data")),
                             mount + QStringLiteral("/photo.jpg"), QStringLiteral("/dev/sr9"),
                             QStringLiteral("/etc/passwd"),        QString()};
    for (const QString& other : others)
        EXPECT_EQ(OpticalTrays::OpticalDevice(other), QString()) << other.toStdString();
}

TEST_F(Trays, EjectAndCloseReachTheDriveAndNothingElse)
{
    const QString mount = addDataDisc();
    OpticalTrays::CD_Eject(QStringLiteral("/dev/sr0/"), OpticalTrays::IOCTL_STORAGE_EJECT_MEDIA);
    OpticalTrays::CD_Eject(Sr0, OpticalTrays::IOCTL_STORAGE_LOAD_MEDIA);
    OpticalTrays::CD_Eject(mount, OpticalTrays::IOCTL_STORAGE_EJECT_MEDIA);
    OpticalTrays::CD_Eject(Sr0, 0x2D4804); // another control code does nothing
    OpticalTrays::CD_Eject(fake.folder(QStringLiteral("data")), OpticalTrays::IOCTL_STORAGE_EJECT_MEDIA);
    // Five calls leave three requests: the other control code and the folder on the hard disk
    // reach no drive, and the mount point is resolved to its device.
    EXPECT_EQ(requests(), (QStringList{Sr0 + ":eject", Sr0 + ":close", Sr1 + ":eject"}));
}

TEST_F(Trays, LockNamesTheDriveByItsDevice)
{
    const QString mount = addDataDisc();
    // LockCD takes the name by reference and writes the device over it, so it needs a variable:
    // the mount point comes back as /dev/sr1.
    QString drive = mount;
    EXPECT_TRUE(OpticalTrays::LockCD(drive, true));
    EXPECT_EQ(drive, Sr1);
    QString root = QStringLiteral("/dev/sr0/");
    EXPECT_TRUE(OpticalTrays::LockCD(root, false));
    EXPECT_EQ(root, Sr0);
    QString other = fake.folder(QStringLiteral("data"));
    const QString before = other;
    EXPECT_FALSE(OpticalTrays::LockCD(other, true));
    // On a refusal the caller's text stays as it was, and no request is sent.
    EXPECT_EQ(other, before);
    EXPECT_EQ(requests(), (QStringList{Sr1 + ":lock", Sr0 + ":unlock"}));
}

TEST_F(Trays, TheTrayCommandsActAtOnceOnTheOnlyDriveAndAskWhenThereAreSeveral)
{
    // The first flag asks for opening the tray, the second for closing it.
    OpticalTrays::EjectCD(true, false);
    OpticalTrays::EjectCD(false, true);
    EXPECT_EQ(requests(), (QStringList{Sr0 + ":eject", Sr0 + ":close"}));
    EXPECT_TRUE(dialogs.chooserCalls.isEmpty());

    addDataDisc();
    OpticalTrays::EjectCD(true, true);
    // These are still the two requests from before: with two drives EjectCD sends none itself and
    // hands both flags to the chooser.
    EXPECT_EQ(requests().size(), 2);
    ASSERT_EQ(dialogs.chooserCalls.size(), 1);
    EXPECT_EQ(dialogs.chooserCalls[0], std::pair(true, true));
}

// This test does without the fixture, because OpticalMachine adds sr0 in its SetUp.
TEST(TraysWithoutDrive, TheTrayCommandsSayThereIsNoDrive)
{
    FakeVolumes fake;
    fake.addDisk(QStringLiteral("sda"), 8, 0, FakeVolumes::Bus::Sata);
    ScriptedOpticalDialogs dialogs;
    ScriptedPrompts prompts;
    OpticalTrays::EjectCD(true, false);
    OpticalTrays::EjectCD(false, true);
    EXPECT_EQ(prompts.texts(), QStringList(2, lngNoOpticalDrive));
    EXPECT_FALSE(OpticalTrays::OpticalDrivePresent());
    // OpticalDrivePresent shows the message itself, the third after the two from EjectCD, so its
    // caller needs none of its own.
    EXPECT_EQ(prompts.texts().size(), 3);
    EXPECT_TRUE(fake.drives().requests().isEmpty());
    EXPECT_TRUE(dialogs.chooserCalls.isEmpty());
    EXPECT_TRUE(OpticalTrays::IniDiskToEject().isEmpty());
}

TEST_F(Trays, TheDriveListNamesEachDriveByItsLabelAndRoot)
{
    const QString mount = addDataDisc();
    fake.addDisk(QStringLiteral("sr2"), 11, 2, FakeVolumes::Bus::Usb, true, true); // empty
    QStringList rows;
    for (const OpticalTrays::DriveRow& r : OpticalTrays::IniDiskToEject())
        rows << r.key + u'|' + r.text;
    // A mounted disc goes by its mount point with the label in front, an audio CD by its device,
    // and an empty drive by the bare device name. The keys end in a slash, while the paths in the
    // texts do not.
    EXPECT_EQ(rows,
              (QStringList{mount + "/|PHOTOS (" + mount + ")", "/dev/sr0/|Audio CD (/dev/sr0)", "/dev/sr2/|/dev/sr2"}));
}

TEST_F(Trays, TheCDCodeOfADisc)
{
    const std::optional<QString> code = OpticalTrays::GetCDCode(QStringLiteral("/dev/sr0/"));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, QStringLiteral("cddb+query+0c01ac02+2+150+14270+430"));
    EXPECT_EQ(LastCDDBQuery, *code);
    EXPECT_TRUE(prompts.shown().empty());

    const QString mount = addDataDisc();
    // A data disc with files on it has a code too, and is found by the root of its mount.
    EXPECT_TRUE(OpticalTrays::GetCDCode(mount + u'/'));
}

TEST_F(Trays, TheCDCodeTellsWhyThereIsNone)
{
    const QString mount = addDataDisc(false);
    fake.addDisk(QStringLiteral("sr2"), 11, 2, FakeVolumes::Bus::Usb, true, true);
    struct Case {
        QString root;
        std::function<void()> arrange;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("/dev/sr2/"), [] {}, lngNoDiskInDrive},
        {mount + u'/', [] {}, lngDiskIsEmpty},
        // An audio CD whose table of contents cannot be read has no code: said, not reported
        // as an error of the program.
        {QStringLiteral("/dev/sr0/"),
         [&] {
             fake.drives().setToc(Sr0, recordedToc({{0, "00:02:00"}, {0, "00:01:00"}}, "03:00:00"));
         },
         lngNoDiskInDrive},
    };
    for (const Case& c : cases) {
        c.arrange();
        // Each case has to show exactly one message, so those of the case before must go.
        prompts.clear();
        // This marker shows that a failed call leaves the last good query alone.
        LastCDDBQuery = QStringLiteral("before");
        EXPECT_FALSE(OpticalTrays::GetCDCode(c.root)) << c.root.toStdString();
        // The check has to stop the test here, since the next lines read the first message.
        ASSERT_EQ(prompts.shown().size(), 1u) << c.root.toStdString();
        EXPECT_EQ(prompts.shown()[0].text, c.message);
        EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Critical);
        EXPECT_EQ(LastCDDBQuery, QStringLiteral("before"));
    }
}
