// Drives for the rest of the program: kinds and their names, volume texts, the optical
// drives, and the check before a catalogued path is opened, on a fake machine whose mount
// points are real folders.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/DriveInfo.h"
#include "core/FileChecks.h"
#include "core/HostName.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "support/FakeVolumes.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <gtest/gtest.h>

// Texts in failure messages as texts.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Creates the folders above the file as well. An existing file is emptied. The assertion needs a
// function that returns void, and when it fails it ends this helper, not the test that called it.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Each test gets its own fixture object, so a space or a mount changed in one test does not reach
// the next.
class Drives : public ::testing::Test {
protected:
    void SetUp() override
    {
        using Bus = FakeVolumes::Bus;
        // These are real folders, so files can be created below the mount points while the devices
        // behind them are made up.
        stick = fake.folder(QStringLiteral("media/STICK"));
        card = fake.folder(QStringLiteral("media/CARD"));
        data = fake.folder(QStringLiteral("data"));
        share = fake.folder(QStringLiteral("share"));
        ram = fake.folder(QStringLiteral("ram"));

        // The device numbers tie the entries together: the mount "8:1" below belongs to the
        // partition added as 8, 1, and "8:17" to the one added as 8, 17. A changed number has to
        // be changed in both places.
        fake.addDisk(QStringLiteral("sda"), 8, 0, Bus::Sata);
        fake.addPartition(QStringLiteral("sda"), QStringLiteral("sda1"), 8, 1);
        fake.addUuid(QStringLiteral("sda1"), QStringLiteral("3f1e6c2a-8d4b-4a57-9a0e-5c1f2b7d9e10"));
        fake.addDisk(QStringLiteral("sdb"), 8, 16, Bus::Usb, true);
        fake.addPartition(QStringLiteral("sdb"), QStringLiteral("sdb1"), 8, 17);
        fake.addUuid(QStringLiteral("sdb1"), QStringLiteral("1A2B-3C4D"));
        fake.addLabel(QStringLiteral("sdb1"), QStringLiteral("STICK"));
        // Has no partition: the mount "8:32" takes the disk as a whole. This is the card that the
        // floppy rule is tried on.
        fake.addDisk(QStringLiteral("sdc"), 8, 32, Bus::Usb, true);
        // Gets no mount, so this is the optical drive without a disc.
        fake.addDisk(QStringLiteral("sr0"), 11, 0, Bus::Sata, true, true);

        fake.addMount(QStringLiteral("8:1"), QStringLiteral("/"), data, QStringLiteral("ext4"),
                      QStringLiteral("/dev/sda1"));
        fake.addMount(QStringLiteral("8:17"), QStringLiteral("/"), stick, QStringLiteral("vfat"),
                      QStringLiteral("/dev/sdb1"));
        fake.addMount(QStringLiteral("8:32"), QStringLiteral("/"), card, QStringLiteral("vfat"),
                      QStringLiteral("/dev/sdc"));
        // No disk is added for the numbers 0:52 and 0:40, so what the mount entry says is all
        // there is to tell a network disk or a RAM disk by.
        fake.addMount(QStringLiteral("0:52"), QStringLiteral("/"), share, QStringLiteral("nfs"),
                      QStringLiteral("nas:/export"));
        fake.addMount(QStringLiteral("0:40"), QStringLiteral("/"), ram, QStringLiteral("tmpfs"),
                      QStringLiteral("tmpfs"));
        // The capacity comes first and the free space second.
        fake.setSpace(data, VolumeSpace{5e11, 1e11});
        fake.setSpace(stick, VolumeSpace{16e9, 1536});
        // 1457664 bytes is the largest capacity that still counts as a floppy; the test of the
        // kinds changes it by one byte.
        fake.setSpace(card, VolumeSpace{1457664, 0});
        fake.setSpace(share, VolumeSpace{4e12, 2e12});
        fake.setSpace(ram, VolumeSpace{1e9, 1e9});

        touch(stick + QStringLiteral("/Docs/a.txt"));
        touch(data + QStringLiteral("/notes.txt"));
    }

    FakeVolumes fake;
    QString stick, card, data, share, ram;
};

} // namespace

TEST_F(Drives, TheDriveListIsTheVolumeRootsWithTheOpticalDriveLast)
{
    // The volumes come in the order in which they were mounted, each with a slash at the end. The
    // optical drive has no mount point, so its device path serves as its root.
    EXPECT_EQ(DriveInfo::GetDriveNames(),
              (QStringList{data + u'/', stick + u'/', card + u'/', share + u'/', ram + u'/', "/dev/sr0/"}));
}

// The flag switches on the floppy test. Without it a small removable disk is simply REMOVABLE, so
// each row holds the answer for both settings.
TEST_F(Drives, KindsAndTheFloppyRule)
{
    struct Case {
        QString root;
        std::optional<VolumeSpace> cardSpace;
        QString withFloppyTest;
        QString without;
    };
    // The limit belongs to the floppies: 1457664 bytes is FLOPPY, 1457665 is REMOVABLE. An
    // unreadable card counts as a floppy too when the test is on. A root is accepted with or
    // without its last slash, but a path below a root is UNKNOWN.
    const Case cases[] = {
        {data + u'/', {}, "FIXED", "FIXED"},
        {stick, {}, "REMOVABLE", "REMOVABLE"},
        {share + u'/', {}, "REMOTE", "REMOTE"},
        {ram + u'/', {}, "RAMDISK", "RAMDISK"},
        {"/dev/sr0/", {}, "CDROM", "CDROM"},
        {card + u'/', VolumeSpace{1457664, 0}, "FLOPPY", "REMOVABLE"},
        {card + u'/', VolumeSpace{1457665, 0}, "REMOVABLE", "REMOVABLE"},
        {card + u'/', std::nullopt, "FLOPPY", "REMOVABLE"}, // an empty slot
        {"/nowhere/", {}, "UNKNOWN", "UNKNOWN"},
        {data + QStringLiteral("/notes/"), {}, "UNKNOWN", "UNKNOWN"}, // not a root
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root.toStdString());
        // Just the card rows carry a space. For the others the empty optional means "leave as it
        // is" and not "no medium".
        if (c.root.startsWith(card))
            fake.setSpace(card, c.cardSpace);
        EXPECT_EQ(DriveInfo::uGetDriveType(c.root, true), c.withFloppyTest);
        EXPECT_EQ(DriveInfo::uGetDriveType(c.root, false), c.without);
    }
}

TEST_F(Drives, VolumeInformation)
{
    fake.setSpace(card, std::nullopt);
    struct Case {
        QString root;
        // 1 asks for the serial, 2 for the label and 3 for the file system. The rows for 0 and 4
        // give no value.
        int iType;
        // Two kinds of nothing are kept apart: no value means that the volume or the question gave
        // no answer, an empty text that the volume was read and has no such entry.
        std::optional<QString> result;
    };
    const Case cases[] = {
        {stick + u'/', 1, QStringLiteral("1A2B-3C4D")},
        {stick + u'/', 2, QStringLiteral("STICK")},
        {stick, 3, QStringLiteral("vfat")},
        {stick + u'/', 4, std::nullopt},
        {stick + u'/', 0, std::nullopt},
        {data + u'/', 1, QStringLiteral("3f1e6c2a-8d4b-4a57-9a0e-5c1f2b7d9e10")},
        {data + u'/', 2, QString()}, // no label: empty, but a value
        {share + u'/', 1, QString()},
        {card + u'/', 2, std::nullopt}, // cannot be read
        {"/dev/sr0/", 2, std::nullopt}, // no disc
        {"/nowhere/", 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root.toStdString() + " " + std::to_string(c.iType));
        EXPECT_EQ(DriveInfo::GetDriveInfo(c.root, c.iType), c.result);
    }
}

TEST_F(Drives, SpaceOfThePathsVolume)
{
    // Any path on the volume will do, a file as well as a folder or the root itself.
    EXPECT_EQ(DriveInfo::GetFreeSpaceWork(stick + QStringLiteral("/Docs/a.txt")), 1536);
    EXPECT_EQ(DriveInfo::GetCapacityWork(stick + QStringLiteral("/Docs/")), 16e9);
    EXPECT_EQ(DriveInfo::GetCapacityWork(share), 4e12);
    fake.setSpace(card, std::nullopt);
    // The file does not exist and the card cannot be read, yet the answer is a plain 0. A result
    // of 0 may therefore mean a full disk, a missing medium or a path on no known volume.
    EXPECT_EQ(DriveInfo::GetFreeSpaceWork(card + QStringLiteral("/x")), 0);
    EXPECT_EQ(DriveInfo::GetCapacityWork(card), 0);
    EXPECT_EQ(DriveInfo::GetCapacityWork(QStringLiteral("relative")), 0);
}

TEST_F(Drives, FreeSpaceText)
{
    struct Case {
        std::optional<VolumeSpace> space;
        QString text;
    };
    // Up to 999 bytes the short text is already exact, so nothing is added. From 1000 on the exact
    // count follows in brackets: 1536000 / 1048576 = 1.46 MB, then 1,536,000 bytes. A volume that
    // cannot be read shows "0 bytes", not an error.
    const Case cases[] = {
        {VolumeSpace{16e9, 999}, "999 bytes"},
        {VolumeSpace{16e9, 1000}, "0.97 KB (1,000 bytes)"},
        {VolumeSpace{16e9, 1536}, "1.50 KB (1,536 bytes)"},
        {VolumeSpace{16e9, 1536000}, "1.46 MB (1,536,000 bytes)"},
        {std::nullopt, "0 bytes"}, // no medium
    };
    for (const Case& c : cases) {
        fake.setSpace(stick, c.space);
        EXPECT_EQ(DriveInfo::GetFreeSpace(stick + QStringLiteral("/Docs")), c.text);
    }
    // With false the exact count is left out, and the text is the same as that of the short form.
    EXPECT_EQ(DriveInfo::sizeText(1536, false), QStringLiteral("1.50 KB"));
    EXPECT_EQ(DriveInfo::sizeText(999, false), QStringLiteral("999 bytes"));
}

TEST_F(Drives, RootsOfPaths)
{
    // No folder "2010" is created on the stick, so the root is found from the path alone.
    EXPECT_EQ(DriveInfo::GetDriveName(stick + QStringLiteral("/Docs/2010")), stick + u'/');
    EXPECT_EQ(DriveInfo::GetDriveName(stick), stick + u'/');
    // A link to the stick's folder leads to the stick.
    const QString link = data + QStringLiteral("/to-docs");
    // The first argument is the target and the second the new link. The link lies on the data
    // disk, so a comparison of path texts alone would give the wrong volume.
    ASSERT_TRUE(QFile::link(stick + QStringLiteral("/Docs"), link));
    EXPECT_EQ(DriveInfo::GetDriveName(link + QStringLiteral("/a.txt")), stick + u'/');
    EXPECT_FALSE(VolumeLayer::current().isVolumeRoot(link));
    // The path is resolved before it is compared: "Docs/.." leads back to the mount point.
    EXPECT_TRUE(VolumeLayer::current().isVolumeRoot(stick + QStringLiteral("/Docs/..")));
    // A root that belongs to no volume comes back as it was given, with a slash added.
    EXPECT_EQ(DriveInfo::GetDriveName(QStringLiteral("?:\\")), QStringLiteral("?:\\/"));
    EXPECT_EQ(DriveInfo::GetPathWithNoSlash(stick + u'/'), stick);
    EXPECT_EQ(DriveInfo::GetPathWithNoSlash(stick), stick);
    // One slash is taken off, not all of them.
    EXPECT_EQ(DriveInfo::GetPathWithNoSlash(QStringLiteral("/a//")), QStringLiteral("/a/"));
}

TEST(DriveKinds, ImageKeysCommandIdsAndNames)
{
    struct Case {
        bool isFolder;
        QString kind;
        QString key;
        int id;
        QString singular;
        QString plural;
    };
    // Codes are compared by case, so "cdrom" is unknown, as is the empty code. For a folder the
    // icon and the command change to FOLDER, but the names still follow the kind, because those
    // two functions are not told about the folder.
    const Case cases[] = {
        {false, "FLOPPY", "FLOPPY", cmd(CommandId::TbFloppy), "Floppy disk", "Floppy disks"},
        {false, "FIXED", "FIXED", cmd(CommandId::TbFixed), "Hard disk", "Hard disks"},
        {false, "REMOTE", "REMOTE", cmd(CommandId::TbRemote), "Network disk", "Network disks"},
        {false, "CDROM", "CDROM", cmd(CommandId::TbCdRom), "CD/DVD", "CDs/DVDs"},
        {false, "REMOVABLE", "REMOVABLE", cmd(CommandId::TbRemovable), "Removable disk", "Removable disks"},
        {false, "RAMDISK", "RAMDISK", cmd(CommandId::TbRamDisk), "RAM disk", "RAM disks"},
        {false, "FOLDER", "FOLDER", cmd(CommandId::TbFolder), "Folder", "Folders"},
        {true, "FIXED", "FOLDER", cmd(CommandId::TbFolder), "Hard disk", "Hard disks"}, // names take the kind as given
        {false, "UNKNOWN", "UNKNOWN", cmd(CommandId::TbUnknown), "Unknown", "Unknown disks"},
        {false, "cdrom", "UNKNOWN", cmd(CommandId::TbUnknown), "Unknown", "Unknown disks"},
        {false, "ALL", "UNKNOWN", cmd(CommandId::TbUnknown), "Unknown", "Unknown disks"},
        {false, "", "UNKNOWN", cmd(CommandId::TbUnknown), "Unknown", "Unknown disks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        EXPECT_EQ(DriveInfo::strGetDriveIcon(c.isFolder, c.kind), c.key);
        EXPECT_EQ(DriveInfo::TB_GetDriveIcon(c.isFolder, c.kind), c.id);
        EXPECT_EQ(DriveInfo::strGetDriveType(c.kind), c.singular);
        EXPECT_EQ(DriveInfo::strGetDriveTypeS(c.kind), c.plural);
    }
}

TEST(DriveKinds, NamesFollowTheInterfaceTexts)
{
    // The name is a global text shared with other tests, so it has to be put back at the end. The
    // check between is non-fatal and cannot skip that.
    const QString saved = lngHardDisk;
    lngHardDisk = QStringLiteral("Festplatte");
    // The new word shows at once, so the names are looked up at each call and not kept from the
    // first one.
    EXPECT_EQ(DriveInfo::strGetDriveType(DriveTypeCode::FIXED), QStringLiteral("Festplatte"));
    lngHardDisk = saved;
}

TEST_F(Drives, OpticalDrivesAreFoundAndUnlocked)
{
    // With a single optical drive the result is its root. With two, as further down, it is their
    // number as a text, so a caller must not take the result for a path unchecked.
    EXPECT_EQ(DriveInfo::GetCDDriveName(), QStringLiteral("/dev/sr0/"));

    fake.addDisk(QStringLiteral("sr1"), 11, 1, FakeVolumes::Bus::Sata, true, true);
    fake.addMount(QStringLiteral("11:1"), QStringLiteral("/"), fake.folder(QStringLiteral("media/DVD")),
                  QStringLiteral("udf"), QStringLiteral("/dev/sr1"));
    EXPECT_EQ(DriveInfo::GetCDDriveName(), QStringLiteral("2"));

    DriveInfo::UnlockAllCD();
    // Stops here if a request is missing, since the next lines index the list.
    ASSERT_EQ(fake.drives().requests().size(), 2);
    // The drive with a mounted disc is asked first and the empty one after it, although sr0 was
    // added earlier.
    EXPECT_EQ(fake.drives().requests()[0].device, QStringLiteral("/dev/sr1"));
    EXPECT_EQ(fake.drives().requests()[1].device, QStringLiteral("/dev/sr0"));
    for (const FakeOpticalDrives::Request& r : fake.drives().requests())
        EXPECT_EQ(r.action, QStringLiteral("unlock"));
}

TEST(NoOpticalDrive, NothingFailsAndNothingIsAsked)
{
    FakeVolumes fake;
    fake.addDisk(QStringLiteral("sda"), 8, 0, FakeVolumes::Bus::Sata);
    // The whole disk is mounted at the real root, so the machine has a drive, but not an optical
    // one.
    fake.addMount(QStringLiteral("8:0"), QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("ext4"),
                  QStringLiteral("/dev/sda"));
    // The inner check compares the result, the outer one reports an exception as a failure of this
    // line. Without an optical drive the answer is an empty text, not "0".
    EXPECT_NO_THROW(EXPECT_EQ(DriveInfo::GetCDDriveName(), QString()));
    EXPECT_NO_THROW(DriveInfo::UnlockAllCD());
    EXPECT_TRUE(fake.drives().requests().isEmpty());
}

TEST(NoOpticalDrive, TheRealDrivesCanBeAskedWithoutFailing)
{
    // On this machine, through the real cdrom calls (silent when a tray cannot be unlocked).
    EXPECT_NO_THROW(DriveInfo::GetCDDriveName());
    EXPECT_NO_THROW(DriveInfo::UnlockAllCD());
    // A device that does not exist gives Unknown and a false result, not an exception, so callers
    // have to look at what comes back.
    EXPECT_EQ(OpticalDrives::system().medium(QStringLiteral("/nonexistent/sr9")), OpticalDrives::Medium::Unknown);
    EXPECT_FALSE(OpticalDrives::system().lockDoor(QStringLiteral("/nonexistent/sr9"), false));
}

TEST_F(Drives, FileManagerSaysWhyAPathCannotBeOpened)
{
    // The card cannot be read, yet the photo does exist in the real folder behind it. The expected
    // message is therefore the one about the missing disk, which shows that the drive is checked
    // before the file.
    fake.setSpace(card, std::nullopt);
    touch(card + QStringLiteral("/photo.jpg"));
    struct Case {
        QString path;
        // Holds root, serial and label as the catalog stored them, in this order. Each part may be
        // empty.
        DriveInfo::StoredRoot stored;
        QString message; // empty: the path can be opened
        QString openedPath;
    };
    // No folder and no mount is made for it, so it is the path of a disk that is no longer there
    // under that name.
    const QString gone = fake.systemRoot() + QStringLiteral("/media/OLDNAME");
    // A stored root that is gone is looked for by serial first: "1A2B-3C4D" finds the stick even
    // with the label OTHER. Without a serial the label decides, and "stick" finds STICK regardless
    // of case. If neither fits, the drive is reported as missing. If the disk is found but not the
    // file, as with b.txt, the message is about the file.
    const Case cases[] = {
        {stick + QStringLiteral("/Docs/a.txt"), {}, {}, stick + QStringLiteral("/Docs/a.txt")},
        {stick + QStringLiteral("/Docs/"), {stick + u'/', "1A2B-3C4D", "STICK"}, {}, stick + QStringLiteral("/Docs/")},
        {data + QStringLiteral("/notes.txt"), {data, {}, {}}, {}, data + QStringLiteral("/notes.txt")}, // no label
        {stick + QStringLiteral("/Docs/b.txt"), {}, lngSpecifiedFileNotFound, {}},
        {card + QStringLiteral("/photo.jpg"), {card + u'/', {}, {}}, lngNoDiskInDrive, {}},
        {"/dev/sr0/Track01.cda", {"/dev/sr0/", {}, "Audio CD"}, lngNoDiskInDrive, {}},
        {gone + QStringLiteral("/Docs/a.txt"), {gone + u'/', "FFFF-0000", "OLDNAME"}, lngDriveNotPresent, {}},
        {"?:\\Docs\\a.txt", {}, lngDriveNotPresent, {}},
        {"//server/share/a.txt", {}, lngDriveNotPresent, {}},
        // The stick was mounted elsewhere when it was scanned: found by its serial, then its label.
        {gone + QStringLiteral("/Docs/a.txt"),
         {gone + u'/', "1A2B-3C4D", "OTHER"},
         {},
         stick + QStringLiteral("/Docs/a.txt")},
        {gone + QStringLiteral("/Docs/a.txt"), {gone, {}, "stick"}, {}, stick + QStringLiteral("/Docs/a.txt")},
        {gone + QStringLiteral("/Docs/b.txt"), {gone, "1A2B-3C4D", {}}, lngSpecifiedFileNotFound, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // New for each row, so the count of messages starts at zero.
        ScriptedPrompts prompts;
        // A copy, because FileManager rewrites the path it is given. For a stick that has moved,
        // the old mount point is replaced by the present one and the rest, "/Docs/a.txt", is kept.
        QString path = c.path;
        EXPECT_EQ(DriveInfo::FileManager(path, c.stored), c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.shown().empty());
            EXPECT_EQ(path, c.openedPath);
        } else {
            // Exactly one message per refusal. If this fails, the whole test ends and the
            // remaining rows are not run.
            ASSERT_EQ(prompts.shown().size(), 1u);
            EXPECT_EQ(prompts.shown()[0].text, c.message);
            EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Critical);
            EXPECT_EQ(prompts.shown()[0].buttons, Prompts::Buttons::Ok);
        }
    }
}

TEST(Existence, FilesFoldersAndLinksAreFound)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    touch(base + QStringLiteral("/f.txt"));
    QDir().mkpath(base + QStringLiteral("/sub dir"));
    // The target is missing on purpose. The link itself must count as existing, so a check that
    // follows links would fail here.
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/missing"), base + QStringLiteral("/dangling")));
    struct Case {
        QString path;
        bool folderExist;
        bool fileExist;
    };
    // FolderExist is true for files as well, so it does not tell a folder from a file. The two
    // differ for the root of a disk entered by hand, such as "?:\\", which passes as a folder
    // although nothing is there to look at.
    const Case cases[] = {
        {base + QStringLiteral("/f.txt"), true, true},
        {base + QStringLiteral("/sub dir"), true, true},
        {base + QStringLiteral("/sub dir/"), true, true},
        {base + QStringLiteral("/dangling"), true, true},
        {base + QStringLiteral("/none"), false, false},
        {"?:\\", true, false}, // the root of a disk entered by hand
        {"Q:\\", true, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(FileChecks::FolderExist(c.path), c.folderExist);
        EXPECT_EQ(FileChecks::FileExist(c.path), c.fileExist);
    }
}

TEST(ComputerName, IsTheHostName)
{
    EXPECT_EQ(HostName::ComputerName(), QSysInfo::machineHostName());
}

namespace {

// The program's catalog, open on a new file.
class OpenCatalog : public ::testing::Test {
protected:
    void SetUp() override
    {
        CatalogPath = dir.filePath(QStringLiteral("cat.tnwc"));
        // Closed again before the program's own database object opens the same file.
        TestCatalog::create(CatalogPath).close();
        CatalogDatabase = Database::open(CatalogPath, OpenMode::ReadWrite);
        // Both flags are set by hand, because the catalog is opened here directly.
        WorkspaceOpen = DatabaseOpen = true;
    }
    void TearDown() override
    {
        // Comes before the close: a test that stops between BeginTrans and Rollback leaves its
        // transaction open. The path, the flags and the database are globals, so the rest is put
        // back for the tests that follow.
        CatalogWorkspace.rollbackQuietly();
        CatalogDatabase.close();
        CatalogPath.clear();
        WorkspaceOpen = DatabaseOpen = false;
    }

    // Reads through the program's own connection, so it sees changes of a transaction that is not
    // yet committed.
    QStringList column(const QString& sql) const
    {
        QStringList values;
        Statement s = CatalogDatabase.prepare(sql);
        while (s.step())
            values << s.columnText(0);
        return values;
    }

    // A member of the fixture, so the folder is still there when TearDown closes the database.
    QTemporaryDir dir;
};

} // namespace

// Moving disk 5 must change its own rows alone, and a rollback by the caller must undo all of it.
TEST_F(OpenCatalog, ADisksPathsMoveToItsNewRootInTheCallersTransaction)
{
    const auto run = [](const QString& sql) { CatalogDatabase.execute(sql); };
    // Disk 6 has the same root as disk 5, so a rewrite that looked at the root and not at the disk
    // would show up. Disk 7 has no stored root at all.
    run(QStringLiteral("INSERT INTO CDs (IDCD, Drive_Folder, DriveRoot) VALUES (5, '/media/u/OLD/Photos/', "
                       "'/media/u/OLD/'), (6, '/media/u/OLD/', '/media/u/OLD/'), (7, '?:\\', NULL)"));
    // The path of row 4 differs from the root in case alone and must stay as it is.
    run(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (1, 5, '/media/u/OLD/Photos/'), "
                       "(2, 5, '/media/u/OLD/Photos/2010/'), (3, 6, '/media/u/OLD/'), (4, 5, '/media/u/old/x/')"));
    // The row with Mode NULL follows the disk. The one with Mode 1 holds the same path and stays,
    // and so does the "-" entry.
    run(QStringLiteral("INSERT INTO SearchWhere (IDCD, Path, Mode) VALUES (5, '/media/u/OLD/Photos/', NULL), "
                       "(5, '-', 0), (5, '/media/u/OLD/Photos/', 1), (6, '/media/u/OLD/', NULL)"));
    const QString pathsSql = QStringLiteral("SELECT Path FROM Paths ORDER BY IDPATH");
    const QString scopesSql = QStringLiteral("SELECT Path FROM SearchWhere ORDER BY rowid");
    const QStringList pathsBefore = column(pathsSql);
    const QStringList scopesBefore = column(scopesSql);

    CatalogWorkspace.BeginTrans();
    // Given without a slash at the end, yet the results have one: "/media/u/OLD/" is replaced by
    // "/media/u/NEW/", and "Photos/2010/" after it is kept.
    DriveInfo::UpdateDriveDiskInPath(5, QStringLiteral("/media/u/NEW"));
    // Without a stored root there is nothing to replace, so this call changes no row and raises
    // nothing.
    DriveInfo::UpdateDriveDiskInPath(7, QStringLiteral("/media/u/NEW/"));
    EXPECT_EQ(column(pathsSql),
              (QStringList{"/media/u/NEW/Photos/", "/media/u/NEW/Photos/2010/", "/media/u/OLD/", "/media/u/old/x/"}));
    EXPECT_EQ(column(scopesSql), (QStringList{"/media/u/NEW/Photos/", "-", "/media/u/OLD/Photos/", "/media/u/OLD/"}));
    // The root in CDs is left as it was; a caller that wants it changed has to write it itself.
    EXPECT_EQ(column(QStringLiteral("SELECT DriveRoot FROM CDs WHERE IDCD = 5")), QStringList{"/media/u/OLD/"});
    // The rewrite must not commit or roll back by itself. If it did, the rollback below could not
    // restore the paths.
    EXPECT_TRUE(CatalogWorkspace.inTransaction());
    CatalogWorkspace.Rollback();

    EXPECT_EQ(column(pathsSql), pathsBefore);
    EXPECT_EQ(column(scopesSql), scopesBefore);
}

TEST_F(OpenCatalog, AFailedRewriteReachesTheCallerWithItsReportLine)
{
    CatalogDatabase.execute(QStringLiteral("INSERT INTO CDs (IDCD, DriveRoot) VALUES (5, '/media/u/OLD/')"));
    // Makes the rewrite of the search scopes fail, so that an error arises inside the function.
    CatalogDatabase.execute(QStringLiteral("DROP TABLE SearchWhere"));
    ErrorHandling::resetState();
    // Any error number will do, as the point is that the failure reaches the caller and is not
    // swallowed.
    EXPECT_NE(TestCatalog::errorNumber([] { DriveInfo::UpdateDriveDiskInPath(5, QStringLiteral("/mnt/x/")); }), 0);
    const QString report = ErrorHandling::ErrReportText();
    // The report line shows both arguments, with the new root as it was passed in.
    EXPECT_TRUE(
        report.contains(QStringLiteral("Call Stack: DriveInfo.UpdateDriveDiskInPath(IDCD=5, pDiskLetter='/mnt/x/')")))
        << report.toStdString();
    ErrorHandling::resetState();
}

TEST_F(OpenCatalog, SizeOfTheCatalogFile)
{
    // The file is given arbitrary lengths below, which must not happen under an open database.
    CatalogDatabase.close();
    struct Case {
        qint64 size;
        QString brief;
        QString full;
    };
    // 5368709120 is 5 * 1024 * 1024 * 1024 and lies beyond 32 bits, so the size has to be carried
    // in a wider type. Below 1000 bytes the brief and the full text are the same.
    const Case cases[] = {
        {999, "999 bytes", "999 bytes"},
        {1000, "0.97 KB", "0.97 KB (1,000 bytes)"},
        {1536, "1.50 KB", "1.50 KB (1,536 bytes)"},
        {5368709120, "5.00 GB", "5.00 GB (5,368,709,120 bytes)"},
    };
    for (const Case& c : cases) {
        QFile f(CatalogPath);
        // ReadWrite keeps the content, and the length is then set by resize, which can shorten the
        // file as well as extend it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(c.size));
        f.close();
        EXPECT_EQ(FileChecks::GetFileDBSize(false), c.brief);
        EXPECT_EQ(FileChecks::GetFileDBSize(true), c.full);
    }
    // A missing file counts as empty and gives "0 bytes", not an error.
    QFile::remove(CatalogPath);
    EXPECT_EQ(FileChecks::GetFileDBSize(true), QStringLiteral("0 bytes"));
}

TEST_F(OpenCatalog, FreeSpaceOfTheCatalogsVolumeWhenNoPathIsGiven)
{
    FakeVolumes fake;
    const QString mount = dir.path();
    // The mount point is the folder that holds the catalog file, so the catalog's volume is this
    // one.
    fake.addMount(QStringLiteral("0:70"), QStringLiteral("/"), mount, QStringLiteral("tmpfs"), QStringLiteral("tmpfs"));
    fake.setSpace(mount, VolumeSpace{1e9, 1536});
    EXPECT_EQ(DriveInfo::GetFreeSpace(), QStringLiteral("1.50 KB (1,536 bytes)"));
    fake.setSpace(mount, std::nullopt);
    // An empty path means the same as none: both ask for the volume of the catalog.
    EXPECT_EQ(DriveInfo::GetFreeSpace(QString()), QStringLiteral("0 bytes"));
}
