// The checks before a disk is stored: catalogued disks like the medium about to be scanned,
// and free disk numbers, on real catalogs and a machine of fake volumes over real folders.

#include "scan/ScanTestSupport.h"

#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "support/FakeVolumes.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// The scan dialog's list of similar disks: each row as the disk's IDCD and its Cat, Box and
// Bor paths; a selection that the check must clear.
class RecordingList : public Lists::SimilarDiskList {
public:
    struct Row {
        qint64 idcd = 0;
        QVariant cat, box, bor;
    };
    QList<Row> rows;
    bool selected = true;
    int clears = 0;

    void AddDriveRecordScanForm(const Snapshot& rstWork) override
    {
        rows << Row{rstWork.field(u"IDCD").toLongLong(), rstWork.field(u"Cat"), rstWork.field(u"Box"),
                    rstWork.field(u"Bor")};
    }
    int similarDiskCount() const override { return int(rows.size()); }
    void clearSimilarDiskSelection() override
    {
        selected = false;
        ++clears;
    }
    QList<qint64> ids() const
    {
        QList<qint64> out;
        for (const Row& r : rows)
            out << r.idcd;
        std::sort(out.begin(), out.end());
        return out;
    }
};

class DiskChecks : public ScanTest {
protected:
    void SetUp() override
    {
        ScanTest::SetUp();
        stick = fake.folder(u"media/STICK"_s) + u'/';
        stickAgain = fake.folder(u"media/STICK1"_s) + u'/';
        cd = fake.folder(u"media/cdrom"_s) + u'/';
        fake.addMount(u"8:17"_s, u"/"_s, stick, u"vfat"_s, u"/dev/sdb1"_s);
        fake.addMount(u"8:33"_s, u"/"_s, stickAgain, u"vfat"_s, u"/dev/sdc1"_s);
        fake.addMount(u"11:0"_s, u"/"_s, cd, u"iso9660"_s, u"/dev/sr0"_s);
        // An optical drive holding an audio CD, which is not mounted.
        fake.addDisk(u"sr1"_s, 11, 1, FakeVolumes::Bus::Sata, true, true);
        fake.drives().setMedium(u"/dev/sr1"_s, OpticalDrives::Medium::Audio);
        QDir().mkpath(stickAgain + u"Photos/2004"_s);
        QDir().mkpath(stickAgain + u"Music"_s);
        QDir().mkpath(stickAgain + u"photos/2004"_s);
    }

    struct Disk {
        qint32 id;
        QString type, label, sn, driveFolder;
        QVariant driveRoot;
        bool isFolder = false;
        qint32 number = 0;
    };
    static void add(const Disk& d)
    {
        CatalogDatabase.execute(
            u"INSERT INTO CDs (IDCD, DriveType, Label, SN, Drive_Folder, DriveRoot, IsFolder, "
            "DiskNumber, IDC, IDX) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1)"_s,
            {d.id, d.type, d.label, d.sn, d.driveFolder, d.driveRoot, d.isFolder ? -1 : 0, d.number});
    }
    static ScanDiskTexts medium(const QString& type, const QString& label, const QString& sn)
    {
        ScanDiskTexts t;
        t.driveType = type;
        t.label = label;
        t.sn = sn;
        return t;
    }

    FakeVolumes fake;
    QString stick, stickAgain, cd;
};

TEST_F(DiskChecks, SimilarDisksByKindLabelFolderAndSerial)
{
    add({1, u"FIXED"_s, u"Kid's games"_s, u"1111-2222"_s, u"/media/u/KIDS/"_s, u"/media/u/KIDS/"_s});
    add({2, u"CDROM"_s, u"BACKUP"_s, u"AAAA-0001"_s, u"/media/cdrom/"_s, u"/media/cdrom/"_s});
    add({3, u"CDROM"_s, u"Audio CD"_s, u"CDDB-0001"_s, u"/dev/sr1/"_s, u"/dev/sr1/"_s});
    add({4, u"REMOVABLE"_s, u"STICK"_s, u"1234-5678"_s, u"/media/u/STICK/"_s, u"/media/u/STICK/"_s});
    add({5, u"REMOVABLE"_s, u"STICK"_s, u"1234-5678"_s, u"/media/u/STICK/Photos/2004/"_s, u"/media/u/STICK/"_s, true});
    // A folder disk that was given no particular volume, and a disk entered by hand.
    add({6, u"REMOVABLE"_s, u"STICK"_s, u"1234-5678"_s, u"?:\\Photos/2004/"_s, QVariant(), true});
    add({7, u"REMOVABLE"_s, u"STICK"_s, u"1234-5678"_s, u"?:\\"_s, QVariant()});
    // Another folder of the same volume, and the same folder of a volume of another kind.
    add({8, u"REMOVABLE"_s, u"STICK"_s, u"1234-5678"_s, u"/media/u/STICK/Music/"_s, u"/media/u/STICK/"_s, true});
    add({9, u"FIXED"_s, u"STICK"_s, u"1234-5678"_s, u"/data/Photos/2004/"_s, u"/data/"_s, true});
    // A folder beside it whose name differs only in letter case: another folder.
    add({10, u"REMOVABLE"_s, u"STICK"_s, u"1234-5678"_s, u"/media/u/STICK/photos/2004/"_s, u"/media/u/STICK/"_s, true});

    struct Case {
        const char* what;
        QString drive;
        ScanDiskTexts medium;
        QList<qint64> found;
    };
    const Case cases[] = {
        {"a quote in the label, other letter case", stick, medium(u"FIXED"_s, u"KID'S GAMES"_s, u"1111-2222"_s), {1}},
        {"a data CD: the serial is not compared", cd, medium(u"CDROM"_s, u"BACKUP"_s, u"FFFF-9999"_s), {2}},
        {"an audio CD with its serial", u"/dev/sr1/"_s, medium(u"CDROM"_s, u"AUDIO CD"_s, u"CDDB-0001"_s), {3}},
        {"an audio CD with another serial", u"/dev/sr1/"_s, medium(u"CDROM"_s, u"audio cd"_s, u"CDDB-0002"_s), {}},
        {"a stick with its serial, wherever it is mounted",
         stickAgain,
         medium(u"REMOVABLE"_s, u"STICK"_s, u"1234-5678"_s),
         {4, 7}},
        {"a stick with another serial", stickAgain, medium(u"REMOVABLE"_s, u"STICK"_s, u"9999-9999"_s), {}},
        {"a folder of the stick, not the whole stick",
         stickAgain + u"Photos/2004"_s,
         medium(u"REMOVABLE"_s, u"STICK"_s, u"1234-5678"_s),
         {5, 6}},
        {"the folder whose name differs only in letter case",
         stickAgain + u"photos/2004"_s,
         medium(u"REMOVABLE"_s, u"STICK"_s, u"1234-5678"_s),
         {10}},
        {"nothing alike", stick, medium(u"REMOVABLE"_s, u"OTHER"_s, u"1234-5678"_s), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingList list;
        EXPECT_EQ(Scanner::CheckDouble(c.drive, c.medium, list), !c.found.isEmpty());
        EXPECT_EQ(list.ids(), c.found);
        // No disk is chosen for an update until the user clicks one; an empty list is left alone.
        EXPECT_EQ(list.clears, c.found.isEmpty() ? 0 : 1);
    }
}

TEST_F(DiskChecks, AScannedFolderIsFoundUnderAnotherMountPoint)
{
    // The folder is catalogued by a real scan of the stick mounted at one place, then looked
    // for with the stick mounted at another.
    QDir().mkpath(stick + u"Photos/2004"_s);
    QFile f(stick + u"Photos/2004/beach.jpg"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    host.texts.driveType = u"REMOVABLE"_s;
    host.texts.label = u"STICK"_s;
    host.texts.sn = u"1A2B-3C4D"_s;
    ASSERT_FALSE(scan(stick + u"Photos/2004"_s));
    ASSERT_FALSE(scan(stick));

    RecordingList list;
    EXPECT_TRUE(Scanner::CheckDouble(stickAgain + u"Photos/2004/"_s, host.texts, list));
    ASSERT_EQ(list.ids(), QList<qint64>{1});
    EXPECT_EQ(list.rows[0].cat, QVariant(u"Others"_s));
    EXPECT_EQ(list.rows[0].box, QVariant(u"Others"_s));
    EXPECT_TRUE(list.rows[0].bor.isNull());

    list.rows.clear();
    EXPECT_TRUE(Scanner::CheckDouble(stickAgain, host.texts, list));
    EXPECT_EQ(list.ids(), QList<qint64>{2});
}

TEST_F(DiskChecks, ListedRowsCarryTheirCategoryLocationAndContactPaths)
{
    add({1, u"FIXED"_s, u"DATA"_s, u""_s, u"/x/"_s, u"/x/"_s});
    CatalogDatabase.execute(u"UPDATE CDs SET IDC = 4, IDX = 3, IDB = 1, IsLend = -1"_s);
    // A long label is compared as the scan stored it: cut to its field.
    const QString longLabel = QString(60, u'L');
    add({2, u"FIXED"_s, longLabel.left(50), u""_s, u"/y/"_s, u"/y/"_s});
    RecordingList list;
    ASSERT_TRUE(Scanner::CheckDouble(stick, medium(u"FIXED"_s, u"data"_s, u""_s), list));
    ASSERT_EQ(list.rows.size(), 1);
    EXPECT_EQ(list.rows[0].cat, QVariant(u"Photos"_s));
    EXPECT_EQ(list.rows[0].box, QVariant(u"Cabinet A-D/Shelf 1"_s));
    EXPECT_EQ(list.rows[0].bor, QVariant(u"Quilleran"_s));

    list.rows.clear();
    EXPECT_TRUE(Scanner::CheckDouble(stick, medium(u"FIXED"_s, longLabel, u""_s), list));
    EXPECT_EQ(list.ids(), QList<qint64>{2});
}

TEST_F(DiskChecks, LabelsAndSerialsAreDataNotSql)
{
    add({1, u"REMOVABLE"_s, u"x' OR '1'='1"_s, u"1' OR '1'='1"_s, u"/m/"_s, u"/m/"_s});
    add({2, u"REMOVABLE"_s, u"plain"_s, u"0000-0000"_s, u"/n/"_s, u"/n/"_s});
    RecordingList list;
    EXPECT_FALSE(Scanner::CheckDouble(stick, medium(u"REMOVABLE"_s, u"plain' OR '1'='1"_s, u"0000-0000"_s), list));
    EXPECT_TRUE(Scanner::CheckDouble(stick, medium(u"REMOVABLE"_s, u"x' OR '1'='1"_s, u"1' OR '1'='1"_s), list));
    EXPECT_EQ(list.ids(), QList<qint64>{1});
}

TEST_F(DiskChecks, AFailureReachesTheDialogWithTheCheckNamed)
{
    add({1, u"FIXED"_s, u"DATA"_s, u""_s, u"/x/"_s, u"/x/"_s});
    CatalogDatabase.execute(u"DROP TABLE Boxes"_s);
    RecordingList list;
    EXPECT_NE(
        TestCatalog::errorNumber([&] { Scanner::CheckDouble(stick, medium(u"FIXED"_s, u"DATA"_s, u""_s), list); }), 0);
    EXPECT_TRUE(list.rows.isEmpty());
    EXPECT_TRUE(ErrorHandling::ErrReportText().contains(u"Call Stack: Scanner.CheckDouble"_s))
        << ErrorHandling::ErrReportText().toStdString();
}

TEST_F(DiskChecks, FreeDiskNumbers)
{
    add({1, u"FIXED"_s, u"A"_s, u""_s, u"/a/"_s, u"/a/"_s, false, 12});
    add({2, u"FIXED"_s, u"B"_s, u""_s, u"/b/"_s, u"/b/"_s, false, 0});
    const std::pair<const char*, bool> cases[] = {
        {"0012", false},       {"12", false},        {" 12 ", false}, {"13", true},
        {"12abc", false},      {"0", false},         {"abc", false},  {"000000000000012", false},
        {"99999999999", true}, {"2147483647", true},
    };
    for (const auto& [text, free] : cases)
        EXPECT_EQ(Scanner::DiskNumberIsFree(QString::fromLatin1(text)), free) << text;

    // Without a disk lacking a number, 0 is free.
    CatalogDatabase.execute(u"DELETE FROM CDs WHERE IDCD = 2"_s);
    EXPECT_TRUE(Scanner::DiskNumberIsFree(u"0"_s));

    // A blank text is free without a look at the catalog.
    CatalogDatabase.execute(u"DROP TABLE CDs"_s);
    EXPECT_TRUE(Scanner::DiskNumberIsFree(QString()));
    EXPECT_TRUE(Scanner::DiskNumberIsFree(u"   "_s));
    const QString typed = u"5"_s;
    EXPECT_NE(TestCatalog::errorNumber([&] { Scanner::DiskNumberIsFree(typed); }), 0);
    EXPECT_TRUE(ErrorHandling::ErrReportText().contains(u"Call Stack: Scanner.DiskNumberIsFree(pNumber='5')"_s))
        << ErrorHandling::ErrReportText().toStdString();
}

TEST(FolderPart, BelowTheRootThePlaceholderOrNothing)
{
    struct Case {
        QString folder, root;
        bool isFolder;
        QString part;
    };
    const Case cases[] = {
        {u"/media/u/STICK/Photos/"_s, u"/media/u/STICK/"_s, true, u"Photos/"_s},
        {u"/media/u/STICK/"_s, u"/media/u/STICK/"_s, false, u""_s},
        {u"?:\\Photos/"_s, QString(), true, u"Photos/"_s},
        {u"?:\\"_s, QString(), false, u""_s},
        // The root is compared exactly; a path under no known root is its own part.
        {u"/media/u/stick/Photos/"_s, u"/media/u/STICK/"_s, true, u"/media/u/stick/Photos/"_s},
        {u"/srv/Photos/"_s, QString(), true, u"/srv/Photos/"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Scanner::FolderPart(c.folder, c.root, c.isFolder), c.part) << c.folder.toStdString();
}

} // namespace
