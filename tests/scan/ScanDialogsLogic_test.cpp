// The rules of the scan dialogs without their windows: the checks of a source, how it is
// described, the number box, the presets and mask histories, the picker, a disk entered by
// hand and a rescan that takes a catalogued disk's place, on real catalogs and real trees.

#include "scan/ScanTestSupport.h"

#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogMaintenance.h"
#include "core/Common.h"
#include "scan/DiskPicker.h"
#include "scan/ScanPresets.h"
#include "scan/ScanSession.h"
#include "support/FakeVolumes.h"
#include "support/ScriptedPrompts.h"
#include "trees/Trees.h"

using namespace Qt::Literals::StringLiterals;
using Scanner::SourceRefusal;

namespace {

// Every test works on four faked mounts: e and f carry the same tree, empty holds nothing, and
// gone is the volume that cannot be read. The Scanner and SettingsStore values that the tests
// change are shared by the whole process, so TearDown puts them back.
class ScanDialogsLogic : public ScanTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because the settings file and the faked mounts build
        // on it.
        ScanTest::SetUp();
        SettingsStore::setFilePath(dir.filePath(u"settings.ini"_s));
        // All four roots end in a slash, because the tests append relative paths directly, as in e
        // + "Docs".
        e = fake.folder(u"media/E"_s) + u'/';
        f = fake.folder(u"media/F"_s) + u'/';
        empty = fake.folder(u"media/EMPTY"_s) + u'/';
        gone = fake.folder(u"media/GONE"_s) + u'/';
        // Device number 8:17 matches partition sdb1 added below, which is how this mount gets the
        // label BACKUP. The mount at f has no such partition or label and serves as the unlabelled
        // volume.
        fake.addMount(u"8:17"_s, u"/"_s, e, u"vfat"_s, u"/dev/sdb1"_s);
        fake.addMount(u"8:33"_s, u"/"_s, f, u"vfat"_s, u"/dev/sdc1"_s);
        fake.addMount(u"8:49"_s, u"/"_s, empty, u"vfat"_s, u"/dev/sdd1"_s);
        fake.addMount(u"8:65"_s, u"/"_s, gone, u"vfat"_s, u"/dev/sde1"_s);
        fake.addDisk(u"sdb"_s, 8, 16, FakeVolumes::Bus::Usb, true);
        fake.addPartition(u"sdb"_s, u"sdb1"_s, 8, 17);
        fake.addLabel(u"sdb1"_s, u"BACKUP"_s);
        // The volume gone is left out on purpose: with no space set for it, the source check is
        // expected to answer NoDisk.
        for (const QString& m : {e, f, empty})
            fake.setSpace(m, VolumeSpace{1e9, 5e8});
        // The same tree on both volumes, as after copying a disk onto another.
        for (const QString& root : {e, f}) {
            QDir().mkpath(root + u"Docs/Old"_s);
            // Photos holds nothing but a dot folder.
            QDir().mkpath(root + u"Photos/.thumbs"_s);
            // a.txt and A.TXT differ only in letter case, so the tree needs a file system that
            // tells them apart. The rescan test uses the pair to show that a comment goes to the
            // right one.
            for (const char* name : {"Docs/a.txt", "Docs/A.TXT", "Docs/Old/b.txt", "Docs/c.txt", "top.txt"}) {
                QFile file(root + QString::fromLatin1(name));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        // Only e gets this folder, so the two trees are the same except for it.
        QDir().mkpath(e + u"Empty/.hidden"_s);
    }
    void TearDown() override
    {
        // Both outlive a test, so a path or medium left here would turn up in the next one.
        Scanner::ScanPath.clear();
        Scanner::NewMediaDrives.clear();
        SettingsStore::setFilePath(QString());
        ScanTest::TearDown();
    }

    // The ID of the entry name in the folder below root of disk IDCD.
    static qint64 entry(qint32 IDCD, const QString& folderBelowRoot, const QString& name)
    {
        // Paths.Path holds the full path, so the folder is put behind the disk's DriveRoot:
        // "Docs/" on e looks for e + "Docs/". COLLATE BINARY keeps a.txt from finding A.TXT. An
        // entry that is not found gives 0, as a null value converts to 0.
        return CatalogDatabase
            .lookup(u"SELECT e.ID FROM Elements e JOIN Paths p ON p.IDPATH = e.IDPATH JOIN CDs c ON c.IDCD = p.IDCD "
                    "WHERE c.IDCD = ? AND p.Path = c.DriveRoot || ? AND e.ElementName = ? COLLATE BINARY"_s,
                    {IDCD, folderBelowRoot, name})
            .toLongLong();
    }

    FakeVolumes fake;
    QString e, f, empty, gone;
    ScriptedPrompts prompts;
};

TEST_F(ScanDialogsLogic, SourceChecksRefuseWithTheirMessages)
{
    // path is what the user chose, and closed is what the same string must hold after the check.
    struct Case {
        const char* what;
        QString path;
        SourceRefusal refusal;
        QString closed;
    };
    // Only folder paths without a closing slash come back changed. The empty choice and "Computer"
    // stay as they are, although both are refused with NoPath.
    const Case cases[] = {
        {"nothing chosen", QString(), SourceRefusal::NoPath, QString()},
        {"the computer itself, no path", u"Computer"_s, SourceRefusal::NoPath, u"Computer"_s},
        {"a volume that cannot be read", gone, SourceRefusal::NoDisk, gone},
        {"a volume without entries", empty, SourceRefusal::DiskEmpty, empty},
        {"a folder holding only a dot folder", e + u"Empty"_s, SourceRefusal::FolderEmpty, e + u"Empty/"_s},
        {"a folder to scan, closed by /", e + u"Docs"_s, SourceRefusal::None, e + u"Docs/"_s},
        {"a volume to scan", e, SourceRefusal::None, e},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The check writes to its argument, so it gets a copy: e + "Docs" comes back as e +
        // "Docs/", which the next lines compare with closed.
        QString path = c.path;
        EXPECT_EQ(Scanner::CheckScanSource(path), c.refusal);
        EXPECT_EQ(path, c.closed);
    }

    // The order counts, since the prompt at index i is compared with messages[i] below.
    const std::pair<SourceRefusal, QString> messages[] = {{SourceRefusal::NoPath, lngSelectFolderOrDisk},
                                                          {SourceRefusal::NoDisk, lngNoDiskInDriveScan},
                                                          {SourceRefusal::FolderEmpty, lngFolderIsEmpty},
                                                          {SourceRefusal::DiskEmpty, lngDiskIsEmpty}};
    for (const auto& [refusal, text] : messages)
        Scanner::ShowRefusal(refusal);
    // This fifth call must show nothing, which is why the count below stays at four.
    Scanner::ShowRefusal(SourceRefusal::None);
    // An assertion rather than an expectation, so that the loop does not read past the end of the
    // shown prompts.
    ASSERT_EQ(prompts.shown().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(prompts.shown().at(i).text, messages[i].second);
    // A missing choice is only a warning, while a volume that cannot be read is critical.
    EXPECT_EQ(prompts.shown().at(0).icon, Prompts::Icon::Warning);
    EXPECT_EQ(prompts.shown().at(1).icon, Prompts::Icon::Critical);
}

TEST_F(ScanDialogsLogic, SourceDescriptionOfVolumesAndFolders)
{
    const Scanner::SourceDescription disk = Scanner::AnalysePath(e);
    EXPECT_TRUE(disk.isDisk);
    EXPECT_EQ(disk.caption, lngScanningDisk);
    EXPECT_EQ(disk.updateCaption, lngUpdateDisk);
    EXPECT_EQ(disk.sizeLabel, lngDataSizeLabel);
    EXPECT_EQ(disk.label, u"BACKUP"_s);
    EXPECT_EQ(disk.fileSystem, u"vfat"_s);
    // For a labelled volume the label comes first and the mount point follows in brackets, without
    // its closing slash.
    EXPECT_EQ(disk.driveShow, u"BACKUP ("_s + e.chopped(1) + u')');
    EXPECT_EQ(disk.proposedName, u"BACKUP"_s);
    EXPECT_EQ(disk.drive, e);

    // With no label, the mount point alone is shown, and the proposed name is "Disk " with the
    // last part of the mount point, here F.
    const Scanner::SourceDescription unlabelled = Scanner::AnalysePath(f);
    EXPECT_EQ(unlabelled.driveShow, f.chopped(1));
    EXPECT_EQ(unlabelled.proposedName, u"Disk F"_s);

    // A folder proposes its own name, Old, while label still belongs to the volume that holds it,
    // BACKUP.
    const Scanner::SourceDescription folder = Scanner::AnalysePath(e + u"Docs/Old/"_s);
    EXPECT_FALSE(folder.isDisk);
    EXPECT_EQ(folder.caption, lngScanningFolder);
    EXPECT_EQ(folder.updateCaption, lngUpdateFolder);
    EXPECT_EQ(folder.sizeLabel, lngSizePrefix);
    EXPECT_EQ(folder.iconKey, u"FOLDER"_s);
    EXPECT_EQ(folder.driveShow, e + u"Docs/Old"_s);
    EXPECT_EQ(folder.proposedName, u"Old"_s);
    EXPECT_EQ(folder.label, u"BACKUP"_s);

    EXPECT_TRUE(Scanner::AnalysePath(QString()).caption.isEmpty());
}

TEST_F(ScanDialogsLogic, NumberBoxKeepsDigitsAndTheirValue)
{
    // Besides the ten digits, backspace and the control character \x16 must pass.
    for (const QChar c : u"0123456789\b\x16"_s)
        EXPECT_TRUE(Scanner::NumberBoxAccepts(c));
    // The character code goes into the failure message because a blank would not be visible there.
    for (const QChar c : u"a -.,x"_s)
        EXPECT_FALSE(Scanner::NumberBoxAccepts(c)) << int(c.unicode());

    // The leading digits count and the rest is dropped: "12.5" gives 12 and "12abc" gives 12.
    // Blanks in front are skipped, a sign is not a digit, so "-5" gives nothing, and a value of
    // zero such as "000" also leaves the box empty. QString() equals any empty string here.
    const std::pair<QString, QString> cases[] = {{u"0042"_s, u"42"_s}, {u"000"_s, QString()}, {u"12abc"_s, u"12"_s},
                                                 {u"  7"_s, u"7"_s},   {u"abc"_s, QString()}, {QString(), QString()},
                                                 {u"-5"_s, QString()}, {u"12.5"_s, u"12"_s}};
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(Scanner::NumberBoxValidate(typed), kept) << typed.toStdString();
}

TEST_F(ScanDialogsLogic, MediaQueueOldestFirstEachOnce)
{
    Scanner::QueueNewMedium(e);
    Scanner::QueueNewMedium(f);
    // Queuing e a second time neither adds it again nor moves it behind f.
    Scanner::QueueNewMedium(e);
    EXPECT_EQ(Scanner::NewMediaDrives, QStringList({e, f}));
    Scanner::RemoveQueuedMedium(f);
    // Taking a medium also removes it from the queue: f was removed before, so after e the next
    // call finds the queue empty and gives an empty string.
    EXPECT_EQ(Scanner::TakeQueuedMedium(), e);
    EXPECT_EQ(Scanner::TakeQueuedMedium(), QString());
}

TEST_F(ScanDialogsLogic, PresetsAndOptionBoxesKeepEachOtherConsistent)
{
    using namespace ScanPresets;
    OptionState state;
    int changes = 0;
    // Set before load(), because the first load is already expected to report a change.
    state.changed = [&] { ++changes; };

    // First opening without settings: Multiple disk scan, no folder.
    EXPECT_EQ(state.load(), QString());
    EXPECT_EQ(state.preset(), MultipleDisk);
    EXPECT_EQ(state.boxes(), presetBoxes(MultipleDisk));
    EXPECT_TRUE(state.option(Continue));
    EXPECT_FALSE(state.option(FoldersOnly));
    EXPECT_TRUE(state.scanEnabled());
    EXPECT_GT(changes, 0);

    // User-defined before any set was saved: every box unticked.
    state.selectPreset(UserDefined);
    // Boxes{} has every option false.
    EXPECT_EQ(state.boxes(), Boxes{});
    EXPECT_TRUE(state.scanEnabled());

    // An option under a fixed preset: User-defined with the values shown, the click included.
    state.selectPreset(SingleDisk);
    // The click turns the fixed preset into User-defined, starting from the boxes of SingleDisk
    // instead of the empty user-defined set selected before.
    state.setOption(FoldersOnly, true);
    Boxes expected = presetBoxes(SingleDisk);
    expected[FoldersOnly] = true;
    EXPECT_EQ(state.preset(), UserDefined);
    EXPECT_EQ(state.boxes(), expected);
    // The fixed preset must come back unchanged: the click above altered only the user-defined
    // set.
    state.selectPreset(SingleDisk);
    EXPECT_EQ(state.boxes(), presetBoxes(SingleDisk));

    // Auto mode disables Scan and unticks Edit disk info.
    state.selectPreset(AutoMode);
    // Scan is disabled both by this preset and, further down, by ticking AutoScan alone, so
    // scanEnabled() follows the boxes and not just the preset.
    EXPECT_FALSE(state.scanEnabled());
    EXPECT_FALSE(state.option(EditDiskInfo));
    state.selectPreset(MultipleDisk);
    EXPECT_TRUE(state.scanEnabled());
    state.selectPreset(7); // no preset: nothing changes
    EXPECT_EQ(state.preset(), MultipleDisk);

    // Saved under User-defined, the set comes back; a fixed preset keeps it stored.
    state.setOption(AutoScan, true);
    EXPECT_FALSE(state.scanEnabled());
    // The first save stores the user-defined set. The second one, made under SingleDisk, replaces
    // the folder and the preset but must leave that set alone.
    state.save(e);
    state.selectPreset(SingleDisk);
    state.save(f);
    // A fresh object can only know what the settings file holds, so this checks the stored state
    // and not what is left in memory.
    OptionState again;
    EXPECT_EQ(again.load(), f);
    EXPECT_EQ(again.preset(), SingleDisk);
    again.selectPreset(UserDefined);
    // The set grew out of MultipleDisk, the preset active when AutoScan was ticked, so it is those
    // boxes with one more tick.
    Boxes saved = presetBoxes(MultipleDisk);
    saved[AutoScan] = true;
    EXPECT_EQ(again.boxes(), saved);

    // Settings of the wrong form fall back to the defaults.
    SettingsStore::write(SettingsStore::Section::ScanOptions, u"Presets"_s, u"lots"_s);
    OptionState broken;
    broken.load();
    EXPECT_EQ(broken.preset(), MultipleDisk);
    // "lots" is no number, whereas "9" is one but names no preset. Both must end at MultipleDisk.
    SettingsStore::write(SettingsStore::Section::ScanOptions, u"Presets"_s, u"9"_s);
    broken.load();
    EXPECT_EQ(broken.preset(), MultipleDisk);
}

TEST_F(ScanDialogsLogic, MaskHistoriesNewestFirstWithoutRepeatsAtMostFifteen)
{
    using namespace ScanPresets;
    QStringList h;
    // A mask of blanks only is not remembered.
    UpdateCombo(h, u"   "_s);
    EXPECT_TRUE(h.isEmpty());
    UpdateCombo(h, u"*.txt"_s);
    // The blank in front is kept, since entries are stored as typed.
    UpdateCombo(h, u" *.doc *.odt"_s);
    // Repeating *.txt moves it to the front instead of listing it twice, while *.TXT on the next
    // line counts as another entry because letter case matters.
    UpdateCombo(h, u"*.txt"_s);
    UpdateCombo(h, u"*.TXT"_s);
    EXPECT_EQ(h, QStringList({u"*.TXT"_s, u"*.txt"_s, u" *.doc *.odt"_s}));
    // With three entries already there, twenty more make 23. The limit of fifteen keeps 19 down to
    // 5, so the three masks and 0 to 4 drop out.
    for (int i = 0; i < 20; ++i)
        UpdateCombo(h, QString::number(i));
    EXPECT_EQ(h.size(), MaskHistoryLimit);
    EXPECT_EQ(h.first(), u"19"_s);
    EXPECT_EQ(h.last(), u"5"_s);

    const QString section = SettingsStore::Section::ScanOptionsIncludeFiles;
    SaveMRUFileList(section, h);
    EXPECT_EQ(GetMRUFileList(section), h);
    // A shorter list ends where it ends; the exclude list is another section.
    SaveMRUFileList(section, {u"*.a"_s});
    EXPECT_EQ(GetMRUFileList(section), QStringList({u"*.a"_s}));
    EXPECT_TRUE(GetMRUFileList(SettingsStore::Section::ScanOptionsExcludeFiles).isEmpty());
}

TEST_F(ScanDialogsLogic, PickerKeepsBothChoicesAndAddsNodes)
{
    const qint32 music = Trees::CreateCategory(CatalogMaintenance::CategoryTree, 0, u"Music"_s);
    const qint32 shelf = Trees::CreateCategory(CatalogMaintenance::LocationTree, 0, u"Shelf 9"_s);
    const QString section = SettingsStore::Section::ScanOptions;

    // Saved keys of deleted nodes open as "ID1"; the root stays and is refused.
    SettingsStore::write(section, u"PreviousCategory"_s, u"ID999"_s);
    SettingsStore::write(section, u"PreviousBox"_s, u"nonsense"_s);
    DiskPicker picker(section, u"ScanDialog"_s);
    picker.load();
    EXPECT_EQ(picker.ChosenCatKey, u"ID1"_s);
    EXPECT_EQ(picker.ChosenBoxKey, u"ID1"_s);
    EXPECT_EQ(picker.tree().selectedKey(), u"ID1"_s);
    EXPECT_TRUE(picker.refusal().isEmpty());

    // Noting the choice and marking the node in the tree are separate calls, so the test makes
    // both for every click.
    picker.nodeClicked(Common::NodeKey(music));
    picker.tree().select(Common::NodeKey(music));
    picker.showCategories(false);
    EXPECT_EQ(picker.addCaption(), lngAddLocation);
    // The tree now shows the location chosen on loading, not the category just clicked, as the
    // picker holds one key for each tree.
    EXPECT_EQ(picker.tree().selectedKey(), u"ID1"_s);
    picker.tree().select(Common::NodeKey(shelf));
    picker.nodeClicked(Common::NodeKey(shelf));
    picker.showCategories(true);
    // Switching back finds the category again, although a location was clicked in between.
    EXPECT_EQ(picker.tree().selectedKey(), Common::NodeKey(music));
    EXPECT_EQ(picker.categoryId(), music);
    EXPECT_EQ(picker.boxId(), shelf);

    // Two adds under the root: the second under the first, both stored at once.
    picker.tree().select(u"ID0"_s);
    picker.nodeClicked(u"ID0"_s);
    EXPECT_EQ(picker.refusal(), lngSelectCategory);
    const qint64 categories = count("Categories");
    picker.addNode();
    // Adding a node also chooses it. That is why the second add ends up below the first, and why
    // this key has to be kept before the second call.
    const QString first = picker.ChosenCatKey;
    picker.addNode();
    // Each tree has its own flag, and only categories were showing during the adds.
    EXPECT_TRUE(picker.CatAdded);
    EXPECT_FALSE(picker.BoxAdded);
    EXPECT_EQ(picker.tree().parentKey(picker.ChosenCatKey), first);
    EXPECT_EQ(count("Categories"), categories + 2);
    QString name = u"Zebra"_s;
    // The new name is expected in the catalog at once, before save() is called.
    picker.labelEdited(name);
    EXPECT_EQ(CatalogDatabase.lookup(u"SELECT Name FROM Categories WHERE ID = ?"_s, {picker.categoryId()}).toString(),
              u"Zebra"_s);
    picker.save();

    // A second picker on the same section sees only what save() stored.
    DiskPicker reopened(section, u"ScanDialog"_s);
    reopened.load();
    EXPECT_EQ(reopened.ChosenCatKey, picker.ChosenCatKey);
    EXPECT_EQ(reopened.ChosenBoxKey, Common::NodeKey(shelf));

    // Unlike the key of a deleted node, the root's key is kept by load(), so the refusal now
    // concerns the location while the category is still valid.
    SettingsStore::write(section, u"PreviousBox"_s, u"ID0"_s);
    reopened.load();
    EXPECT_EQ(reopened.refusal(), lngSelectLocation);
}

TEST_F(ScanDialogsLogic, ManualDiskIsOneRowFiledAtOnce)
{
    Scanner::ManualDisk d;
    // Blanks around the name and the case are dropped on storing, giving "Holiday" and "Box A",
    // and the number typed as text becomes 12.
    d.userDiskName = u"  Holiday  "_s;
    d.diskNumber = u"12"_s;
    d.diskCase = u" Box A "_s;
    d.categoryId = Trees::CreateCategory(CatalogMaintenance::CategoryTree, 0, u"Music"_s);
    // The new ID is both returned and left in IDCDCounter, as after a scan. The catalog is empty,
    // so it is 1.
    EXPECT_EQ(Scanner::AddDiskManually(d), 1);
    EXPECT_EQ(Scanner::IDCDCounter, 1);
    // ComputerName depends on the machine running the test, so only its not being empty is
    // compared, which SQL gives as 1.
    const QList<QVariantList> r =
        rows(u"SELECT DriveType, FileSystem, Drive_Folder, Label, TotalSize, Comment, DiskNumber, DiskCase, IDC, "
             "IDX, IDB, FolderName, IsFolder, DriveRoot, ComputerName <> '' FROM CDs"_s);
    ASSERT_EQ(r.size(), 1);
    // What the test did not fill in gets a default: drive type CDROM, root "?:\" and IDB -1, while
    // Comment and DriveRoot stay Null.
    EXPECT_EQ(r[0], QVariantList({u"CDROM"_s, u""_s, u"?:\\"_s, u""_s, 0.0, QVariant(), 12, u"Box A"_s, d.categoryId, 1,
                                  -1, u"Holiday"_s, 0, QVariant(), 1}));
    // Nothing was read from a medium, so the disk has no folders.
    EXPECT_EQ(count("Paths"), 0);

    // Blanks only stay an empty name, not Null; an empty number is 0, as often as wanted.
    Scanner::ManualDisk blank;
    blank.userDiskName = u"   "_s;
    blank.driveType = u"FLOPPY"_s;
    EXPECT_EQ(Scanner::AddDiskManually(blank), 2);
    EXPECT_EQ(Scanner::AddDiskManually(blank), 3);
    EXPECT_EQ(rows(u"SELECT FolderName, DiskNumber, DriveType FROM CDs WHERE IDCD = 3"_s)[0],
              QVariantList({u""_s, 0, u"FLOPPY"_s}));

    // A number no disk can hold stores nothing.
    Scanner::ManualDisk big;
    // The value is far above 2147483647, the largest 32-bit number. The call must fail before a
    // row is left behind, so the count stays at the three disks added above.
    big.diskNumber = u"99999999999"_s;
    EXPECT_NE(TestCatalog::errorNumber([&] { Scanner::AddDiskManually(big); }), 0);
    EXPECT_EQ(count("CDs"), 3);
    // The error was provoked, so its state is cleared rather than left for later code.
    ErrorHandling::resetState();
}

TEST_F(ScanDialogsLogic, RescanTakesTheOldDisksPlaceInOneStep)
{
    // The disk as first catalogued from E, with the user's texts, loan and scopes.
    ASSERT_FALSE(scan(e));
    // Read at once, because the next scan sets the counter to its own disk.
    const qint32 oldId = Scanner::IDCDCounter;
    const qint32 music = Trees::CreateCategory(CatalogMaintenance::CategoryTree, 0, u"Music"_s);
    CatalogDatabase.execute(u"UPDATE CDs SET Comment = 'mine', Description = 'desc', FolderName = 'Kept', IDC = ?, "
                            "IDB = 0, IsLend = -1, LoanStart = 45000, LoanComment = 'to Ann', DiskNumber = 42, "
                            "DiskCase = 'C3' WHERE IDCD = ?"_s,
                            {music, oldId});
    CatalogDatabase.execute(u"UPDATE Elements SET Comment = 'note a' WHERE ID = ?"_s,
                            {entry(oldId, u"Docs/"_s, u"a.txt"_s)});
    // The right-hand sides use the row as it was before the update, so RealName receives b.txt
    // although ElementName is changed in the same statement.
    CatalogDatabase.execute(u"UPDATE Elements SET IsRenamed = -1, RealName = ElementName, ElementName = 'Bee' "
                            "WHERE ID = ?"_s,
                            {entry(oldId, u"Docs/Old/"_s, u"b.txt"_s)});
    CatalogDatabase.execute(u"UPDATE Elements SET Description = 'only a description' WHERE ID = ?"_s,
                            {entry(oldId, u"Docs/"_s, u"c.txt"_s)});
    CatalogDatabase.execute(u"UPDATE Elements SET Comment = 'top note' WHERE ID = ?"_s,
                            {entry(oldId, QString(), u"top.txt"_s)});
    CatalogDatabase.execute(u"INSERT INTO LoanHistory (IDHistory, IDCD, IDB, IsLend) VALUES (1, ?, 0, -1)"_s, {oldId});
    // Two scopes for the same disk: one with Mode Null and a real path, and one with a Mode set.
    // Only the first is expected to move.
    CatalogDatabase.execute(u"INSERT INTO SearchWhere (IDCD, Path, Mode) VALUES (?, ?, NULL), (?, 'x', 0)"_s,
                            {oldId, QVariant(e + u"Docs/"_s), oldId});
    // On the medium top.txt moved away meanwhile.
    QFile::rename(f + u"top.txt"_s, f + u"Docs/top.txt"_s);

    ASSERT_FALSE(scan(f));
    const qint32 newId = Scanner::IDCDCounter;
    ASSERT_GT(newId, oldId);
    // The new row and its ID stay. The user's data is carried over from the old disk, and then the
    // old one goes.
    Scanner::ReplaceDisk(oldId, newId);

    // There is no WHERE, so the single row also shows that the old disk is gone. The user's values
    // come from the old disk and DriveRoot from the new scan.
    EXPECT_EQ(
        rows(u"SELECT Comment, Description, FolderName, IDC, IDB, IsLend, LoanStart, LoanComment, "
             "DiskNumber, DiskCase, DriveRoot FROM CDs"_s),
        QList<QVariantList>({{u"mine"_s, u"desc"_s, u"Kept"_s, music, 0, -1, 45000.0, u"to Ann"_s, 42, u"C3"_s, f}}));
    EXPECT_EQ(CatalogDatabase.lookup(u"SELECT IDCD FROM CDs"_s).toInt(), newId);
    // Found again by folder below the root and name on the medium, letter case counting.
    EXPECT_EQ(
        CatalogDatabase.lookup(u"SELECT Comment FROM Elements WHERE ID = ?"_s, {entry(newId, u"Docs/"_s, u"a.txt"_s)}),
        QVariant(u"note a"_s));
    EXPECT_TRUE(
        CatalogDatabase.lookup(u"SELECT Comment FROM Elements WHERE ID = ?"_s, {entry(newId, u"Docs/"_s, u"A.TXT"_s)})
            .isNull());
    // The new scan found b.txt on the medium, so finding Bee here means the entry was matched by
    // its real name and then renamed again. A 0 would mean it was not.
    const qint64 bee = entry(newId, u"Docs/Old/"_s, u"Bee"_s);
    ASSERT_NE(bee, 0);
    EXPECT_EQ(rows(u"SELECT RealName, IsRenamed FROM Elements WHERE ID = ?"_s, {bee})[0],
              QVariantList({u"b.txt"_s, -1}));
    // A description alone is not kept; a moved entry loses its comment.
    EXPECT_TRUE(CatalogDatabase
                    .lookup(u"SELECT Description FROM Elements WHERE ID = ?"_s, {entry(newId, u"Docs/"_s, u"c.txt"_s)})
                    .isNull());
    EXPECT_TRUE(
        CatalogDatabase.lookup(u"SELECT Comment FROM Elements WHERE ID = ?"_s, {entry(newId, u"Docs/"_s, u"top.txt"_s)})
            .isNull());
    // Nothing refers to the old disk; its loan history and its own scope moved to F.
    for (const char* table : {"CDs", "Paths", "LoanHistory"})
        EXPECT_EQ(CatalogDatabase
                      .lookup(u"SELECT Count(*) FROM "_s + QString::fromLatin1(table) + u" WHERE IDCD = ?"_s, {oldId})
                      .toInt(),
                  0)
            << table;
    EXPECT_EQ(rows(u"SELECT IDCD, Path FROM SearchWhere WHERE Mode IS NULL"_s),
              QList<QVariantList>({QVariantList{newId, QVariant(f + u"Docs/"_s)}}));
    // The row with a Mode keeps the old ID, so the replacement does not touch it.
    EXPECT_EQ(rows(u"SELECT IDCD FROM SearchWhere WHERE Mode IS NOT NULL"_s), QList<QVariantList>({{oldId}}));
    // The outer join finds entries whose folder is gone. None may remain, so the old disk's
    // elements have to go together with its paths.
    EXPECT_EQ(CatalogDatabase
                  .lookup(u"SELECT Count(*) FROM Elements e LEFT JOIN Paths p ON p.IDPATH = e.IDPATH "
                          "WHERE p.IDPATH IS NULL"_s)
                  .toInt(),
              0);
}

TEST_F(ScanDialogsLogic, AFailedReplacementLeavesBothDisks)
{
    ASSERT_FALSE(scan(e));
    const qint32 oldId = Scanner::IDCDCounter;
    ASSERT_FALSE(scan(f));
    const qint32 newId = Scanner::IDCDCounter;
    const qint64 elements = count("Elements");
    // A write the catalog refuses in the middle of the replacement.
    CatalogDatabase.execute(u"CREATE TRIGGER refuse BEFORE DELETE ON CDs BEGIN SELECT RAISE(ABORT, 'no'); END"_s);
    // The error must reach the caller and not be swallowed by the rollback.
    EXPECT_NE(TestCatalog::errorNumber([&] { Scanner::ReplaceDisk(oldId, newId); }), 0);
    ErrorHandling::resetState();
    EXPECT_EQ(count("CDs"), 2);
    EXPECT_EQ(count("Elements"), elements);
    // A transaction left open would hold back whatever is written next.
    EXPECT_FALSE(CatalogDatabase.inTransaction());
}

} // namespace
