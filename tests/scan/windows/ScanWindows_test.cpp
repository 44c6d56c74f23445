// The scan dialogs as real windows, offscreen: a scan from the scan-options dialog through the
// scan dialog into the catalog, the refusals, the similar-disks list with its update, and the
// manual entry dialog, on real catalogs and real trees of fake volumes.

#include "scan/ScanTestSupport.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "core/WindowPlacement.h"
#include "lists/Lists.h"
#include "scan/ScanPresets.h"
#include "scan/ScanSession.h"
#include "scan/windows/ManualEntryDialog.h"
#include "scan/windows/ScanDialog.h"
#include "scan/windows/ScanOptionsDialog.h"
#include "state/CommandNumbers.h"
#include "state/PropertiesWindows.h"
#include "support/FakeVolumes.h"
#include "support/GeneratedTree.h"
#include "support/ScriptedPrompts.h"
#include "support/windows/RealWindowLayers.h"
#include "support/windows/VirtualDesktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QValidator>

#include <memory>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using ScanPresets::Option;

class ScanWindows : public ScanTest {
protected:
    void SetUp() override
    {
        ScanTest::SetUp();
        SettingsStore::setFilePath(dir.filePath(u"settings.ini"_s));
        e = fake.folder(u"media/E"_s) + u'/';
        fake.addDisk(u"sdb"_s, 8, 16, FakeVolumes::Bus::Usb, true);
        fake.addPartition(u"sdb"_s, u"sdb1"_s, 8, 17);
        fake.addLabel(u"sdb1"_s, u"BACKUP"_s);
        fake.addMount(u"8:17"_s, u"/"_s, e, u"vfat"_s, u"/dev/sdb1"_s);
        fake.setSpace(e, VolumeSpace{1e9, 5e8});
        QDir().mkpath(e + u"Docs"_s);
        for (const char* name : {"Docs/a.txt", "Docs/b.doc", "top.txt"}) {
            QFile file(e + QString::fromLatin1(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        Scanner::DiskAdded = false;
    }
    void TearDown() override
    {
        Scanner::ScanPath.clear();
        Scanner::NewMediaDrives.clear();
        Scanner::DiskAdded = false;
        Scanner::ScanSequenceBusy = false;
        SettingsStore::setFilePath(QString());
        ScanTest::TearDown();
    }

    // The user-defined preset with these boxes ticked, as the dialog will load it.
    static void userDefined(std::initializer_list<Option> ticked)
    {
        const QString section = SettingsStore::Section::ScanOptions;
        SettingsStore::write(section, u"Presets"_s, u"3"_s);
        for (int o = 0; o < ScanPresets::OptionCount; ++o)
            SettingsStore::write(section, ScanPresets::optionKey(Option(o)), u"0"_s);
        for (Option o : ticked)
            SettingsStore::write(section, ScanPresets::optionKey(o), u"1"_s);
    }

    // Runs act on the modal window that shows while opener runs, once ready(modal) is true.
    static void whileModal(const std::function<void()>& opener, const std::function<bool(QWidget*)>& ready,
                           const std::function<void(QWidget*)>& act)
    {
        bool acted = false;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && !acted && ready(modal)) {
                acted = true;
                act(modal);
            } else if (modal && !acted && waited.elapsed() > 10000) {
                // Never ready: end the dialog rather than wait for ever.
                acted = true;
                ADD_FAILURE() << "the dialog never became ready";
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->done(QDialog::Rejected);
            }
        });
        poll.start(10);
        opener();
        EXPECT_TRUE(acted);
    }
    // Music and Photos beside Docs on the volume, Docs scanned last, the scan options set to
    // several scans in a row.
    void docsMusicAndPhotos()
    {
        userDefined({Option::Subfolders, Option::Continue});
        for (const char* name : {"Music/song.mp3", "Photos/beach.jpg"}) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(e + QString::fromLatin1(name)).path()));
            QFile file(e + QString::fromLatin1(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        SettingsStore::write(SettingsStore::Section::ScanOptions, u"PreviousPath"_s, e + u"Docs"_s);
    }
    template <class W> static W* child(QWidget* w, const char* name)
    {
        return w->findChild<W*>(QString::fromLatin1(name));
    }

    FakeVolumes fake;
    QString e;
    ScriptedPrompts prompts;
};

// A first scan of the volume, with the texts the scan dialog would give it.
void describeAsTheDialogDoes(TestHost& host, const QString& path)
{
    const Scanner::SourceDescription d = Scanner::AnalysePath(path);
    host.texts.driveType = d.driveType;
    host.texts.label = d.label;
    host.texts.sn = d.sn;
    host.texts.fileSystem = d.fileSystem;
}

TEST_F(ScanWindows, ScanWithoutEditingFilesTheDiskAndCloses)
{
    userDefined({Option::Subfolders});
    SettingsStore::write(SettingsStore::Section::ScanOptions, u"PreviousCategory"_s, u"ID2"_s);
    ScanOptionsDialog options;
    EXPECT_EQ(options.windowTitle(), lngScanDiskOrFolder);
    EXPECT_TRUE(child<QPushButton>(&options, "bnScanCD")->isEnabled());
    child<QComboBox>(&options, "cmbIncludeFiles")->setEditText(u"*.txt"_s);
    options.chooseFolder(e);
    QElapsedTimer clock;
    clock.start();
    options.startScan();

    // Only the masked files, filed under the saved category, named after the label.
    EXPECT_GE(clock.elapsed(), 1200);
    EXPECT_TRUE(Scanner::DiskAdded);
    EXPECT_EQ(rows(u"SELECT FolderName, IDC, IDX, DiskNumber, Label FROM CDs"_s),
              QList<QVariantList>({QVariantList{u"BACKUP"_s, 2, 1, 1, u"BACKUP"_s}}));
    EXPECT_EQ(count("Elements"), 3); // Docs, Docs/a.txt and top.txt
    EXPECT_FALSE(options.isVisible());
    EXPECT_EQ(ScanPresets::GetMRUFileList(SettingsStore::Section::ScanOptionsIncludeFiles), QStringList({u"*.txt"_s}));
    EXPECT_EQ(SettingsStore::read(SettingsStore::Section::ScanOptions, u"Presets"_s), u"3"_s);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ScanWindows, TheFolderScannedIsTheOneShownSelectedHoweverItWasSelected)
{
    docsMusicAndPhotos();
    ScanOptionsDialog options;
    options.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    auto* tree = child<QTreeView>(&options, "FolderTreeview1");
    auto* scan = child<QPushButton>(&options, "bnScanCD");
    const auto name = [](const QModelIndex& index) { return index.data().toString(); };
    // The volume's folders, once the tree has read them, in the order it shows them.
    const QModelIndex volume = tree->currentIndex().parent();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QModelIndex below = tree->indexBelow(tree->currentIndex());
        return name(below) == u"Music"_s && name(tree->indexBelow(below)) == u"Photos"_s;
    }));
    const auto scannedFolders = [&] {
        QStringList out;
        for (const QVariantList& row : rows(u"SELECT Drive_Folder FROM CDs ORDER BY IDCD"_s))
            out << row[0].toString();
        return out;
    };

    // The first opening highlights the saved folder, and Scan takes it.
    EXPECT_EQ(name(tree->currentIndex()), u"Docs"_s);
    QTest::mouseClick(scan, Qt::LeftButton);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(scannedFolders(), QStringList({e + u"Docs/"_s}));

    // A click on one folder, then the arrow key up to the folder above it.
    const QModelIndex photos = tree->indexBelow(tree->indexBelow(tree->currentIndex()));
    tree->scrollTo(photos);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(photos).center());
    ASSERT_EQ(name(tree->currentIndex()), u"Photos"_s);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Up);
    ASSERT_EQ(name(tree->currentIndex()), u"Music"_s);
    QTest::mouseClick(scan, Qt::LeftButton);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(scannedFolders(), QStringList({e + u"Docs/"_s, e + u"Music/"_s}));

    // Down to the next folder with the keys alone.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::mouseClick(scan, Qt::LeftButton);
    EXPECT_EQ(scannedFolders(), QStringList({e + u"Docs/"_s, e + u"Music/"_s, e + u"Photos/"_s}));
    EXPECT_EQ(tree->currentIndex().parent(), volume);

    // What is shown selected is what the next opening shows.
    QTest::mouseClick(child<QPushButton>(&options, "bnClose"), Qt::LeftButton);
    EXPECT_EQ(SettingsStore::read(SettingsStore::Section::ScanOptions, u"PreviousPath"_s), e + u"Photos"_s);
}

// Between the look at the tree and the click on it, the rows stay where they were seen: folders
// that appear meanwhile on the volume, above and between the rows shown, push none of them
// away, and the click scans the folder that was under the pointer.
TEST_F(ScanWindows, TheTreeStaysPutBetweenTheLookAndTheClick)
{
    docsMusicAndPhotos();
    ScanOptionsDialog options;
    options.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    auto* tree = child<QTreeView>(&options, "FolderTreeview1");
    const auto name = [](const QModelIndex& index) { return index.data().toString(); };
    // The user looks once the tree shows the folders: the highlighted one, and below it, in
    // sight, the one to scan.
    // The start of a row, where its name is.
    const auto startOf = [&](const QModelIndex& index) {
        const QRect row = tree->visualRect(index);
        return QPoint(row.left() + 4, row.center().y());
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QModelIndex below = tree->indexBelow(tree->currentIndex());
        return name(below) == u"Music"_s && name(tree->indexBelow(below)) == u"Photos"_s &&
               tree->viewport()->rect().contains(startOf(below));
    }));
    const QModelIndex highlighted = tree->currentIndex();
    ASSERT_EQ(name(highlighted), u"Docs"_s);
    const QRect highlight = tree->visualRect(highlighted);
    const QPoint aim = startOf(tree->indexBelow(highlighted));

    // Meanwhile folders appear before the highlighted one and between it and the one aimed at,
    // and the tree has all the time it wants to notice them.
    for (const char* folder : {"Albums", "Books", "Drafts", "Letters"})
        ASSERT_TRUE(QDir().mkpath(e + QString::fromLatin1(folder)));
    QTest::qWait(1500);
    EXPECT_EQ(tree->currentIndex(), highlighted);
    EXPECT_EQ(tree->visualRect(tree->currentIndex()), highlight);
    EXPECT_EQ(name(tree->indexAt(aim)), u"Music"_s);

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, aim);
    QTest::mouseClick(child<QPushButton>(&options, "bnScanCD"), Qt::LeftButton);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(rows(u"SELECT Drive_Folder FROM CDs"_s), QList<QVariantList>({QVariantList{QString(e + u"Music/"_s)}}));
    options.endDialog();
}

// An optical drive that holds no mounted disc is offered beside "/", and only such a drive: a
// mounted disc, a folder under "/" like any mounted volume, is not offered a second time, and a
// partition that is not mounted is not offered. An audio CD in the drive is scanned as its
// tracks, an empty drive is refused with its message, and the drive chosen is the one the next
// opening shows.
TEST_F(ScanWindows, AnOpticalDriveWithoutAMountedDiscIsChosenInTheTree)
{
    fake.addDisk(u"sr0"_s, 11, 0, FakeVolumes::Bus::Sata, true, true);
    fake.addDisk(u"sr1"_s, 11, 1, FakeVolumes::Bus::Usb, true, true);
    fake.addDisk(u"sr2"_s, 11, 2, FakeVolumes::Bus::Sata, true, true);
    fake.addMount(u"11:2"_s, u"/"_s, fake.folder(u"media/DATA_DISC"_s), u"iso9660"_s, u"/dev/sr2"_s, u"ro"_s);
    fake.addDisk(u"sdc"_s, 8, 32, FakeVolumes::Bus::Usb, true);
    fake.addPartition(u"sdc"_s, u"sdc1"_s, 8, 33);
    fake.drives().setToc(u"/dev/sr0"_s, recordedToc({{0, "00:02:00"}, {0, "03:10:20"}}, "07:10:31"));
    userDefined({Option::Subfolders, Option::Continue});
    const auto topRows = [](QTreeView* tree) {
        QStringList out;
        for (int r = 0; r < tree->model()->rowCount(); ++r)
            out << tree->model()->index(r, 0).data().toString();
        return out;
    };
    const auto click = [](QTreeView* tree, int row) {
        const QModelIndex at = tree->model()->index(row, 0);
        tree->scrollTo(at);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(at).center());
    };
    {
        ScanOptionsDialog options;
        options.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
        auto* tree = child<QTreeView>(&options, "FolderTreeview1");
        auto* scan = child<QPushButton>(&options, "bnScanCD");
        ASSERT_EQ(topRows(tree), (QStringList{u"/"_s, u"CD/DVD (/dev/sr0)"_s, u"CD/DVD (/dev/sr1)"_s}));

        // The audio CD: its two tracks, stored under the drive's root.
        click(tree, 1);
        EXPECT_TRUE(child<QPushButton>(&options, "bnEjectCD")->isEnabled());
        QTest::mouseClick(scan, Qt::LeftButton);
        EXPECT_TRUE(prompts.texts().isEmpty());
        EXPECT_EQ(rows(u"SELECT Drive_Folder, DriveType, Label FROM CDs"_s),
                  QList<QVariantList>({QVariantList{u"/dev/sr0/"_s, u"CDROM"_s, u"Audio CD"_s}}));
        EXPECT_EQ(rows(u"SELECT ElementName FROM Elements ORDER BY ElementName"_s),
                  QList<QVariantList>({QVariantList{u"Track01.cda"_s}, QVariantList{u"Track02.cda"_s}}));

        // The empty drive.
        click(tree, 2);
        QTest::mouseClick(scan, Qt::LeftButton);
        EXPECT_EQ(prompts.texts(), QStringList{lngNoDiskInDriveScan});
        EXPECT_EQ(count("CDs"), 1);
        QTest::mouseClick(child<QPushButton>(&options, "bnClose"), Qt::LeftButton);
    }
    ScanOptionsDialog again;
    EXPECT_EQ(child<QTreeView>(&again, "FolderTreeview1")->currentIndex().data().toString(), u"CD/DVD (/dev/sr1)"_s);
    again.endDialog();
}

// The masks are scanned as typed: the boxes never complete a text from their history nor
// swap it for an entry in other letter case when the focus leaves them.
TEST_F(ScanWindows, TheMasksAreScannedAsTyped)
{
    struct Case {
        QString typed;
        int entries; // what the scan stores besides the disk's root
    };
    const Case cases[] = {
        {u"*"_s, 4},     // Docs, Docs/a.txt, Docs/b.doc, top.txt: "*" is not "*.txt"
        {u"*.DOC"_s, 2}, // Docs and Docs/b.doc
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        userDefined({Option::Subfolders});
        ScanPresets::SaveMRUFileList(SettingsStore::Section::ScanOptionsIncludeFiles, {u"*.txt"_s, u"*.doc"_s});
        // A catalog without the disk of the case before.
        CatalogDatabase.execute(u"DELETE FROM Elements"_s);
        CatalogDatabase.execute(u"DELETE FROM CDs"_s);
        ScanOptionsDialog options;
        options.show();
        QApplication::setActiveWindow(&options);
        options.chooseFolder(e);
        auto* include = child<QComboBox>(&options, "cmbIncludeFiles");
        include->setFocus();
        QTest::keyClicks(include->lineEdit(), c.typed);
        EXPECT_EQ(include->currentText(), c.typed);
        // The click on Scan takes the focus from the box.
        QTest::mouseClick(child<QPushButton>(&options, "bnScanCD"), Qt::LeftButton);
        EXPECT_EQ(count("Elements"), c.entries);
        EXPECT_EQ(ScanPresets::GetMRUFileList(SettingsStore::Section::ScanOptionsIncludeFiles).value(0), c.typed);
    }
}

TEST_F(ScanWindows, RefusedScansSayWhyAndKeepTheMasks)
{
    ScanOptionsDialog options;
    child<QComboBox>(&options, "cmbExcludeFiles")->setEditText(u"*.bak"_s);
    Scanner::ScanPath.clear();
    options.startScan();
    QDir().mkpath(e + u"Docs/nothing"_s);
    options.chooseFolder(e + u"Docs/nothing"_s);
    options.startScan();
    EXPECT_EQ(prompts.texts(), QStringList({lngSelectFolderOrDisk, lngFolderIsEmpty}));
    EXPECT_EQ(count("CDs"), 0);
    // Ticking automatic scanning disables Scan at once.
    child<QCheckBox>(&options, "chAutoScan")->click();
    EXPECT_FALSE(child<QPushButton>(&options, "bnScanCD")->isEnabled());
    EXPECT_EQ(child<QComboBox>(&options, "cmbPresets")->currentIndex(), int(ScanPresets::UserDefined));
    options.endDialog();
    EXPECT_EQ(ScanPresets::GetMRUFileList(SettingsStore::Section::ScanOptionsExcludeFiles), QStringList({u"*.bak"_s}));
}

// The scan dialogs on a desktop whose window manager frames them (a suite ending in "Desktop"
// runs alone).
using ScanDesktop = ScanWindows;

// The scan dialog, placed low on the screen, grows when it lists the similar disks: it stays
// whole on the screen, its title bar and frame included.
TEST_F(ScanDesktop, TheDialogGrownForItsSimilarDisksStaysWholeOnTheScreen)
{
    if (!VirtualDesktop::inside()) {
        EXPECT_EQ(VirtualDesktop::run(u"ScanDesktop.TheDialogGrownForItsSimilarDisksStaysWholeOnTheScreen"_s), 0);
        return;
    }
    describeAsTheDialogDoes(host, e);
    ASSERT_FALSE(scan(e));
    userDefined({Option::Subfolders, Option::Duplicates, Option::EditDiskInfo});
    WindowPlacement::MainLeft(SettingsStore::Section::Scan).write(400);
    WindowPlacement::MainTop(SettingsStore::Section::Scan).write(344);
    ScanOptionsDialog options;
    options.chooseFolder(e);
    whileModal([&] { options.startScan(); },
               [&](QWidget* modal) { return child<QPushButton>(modal, "bnUpdate")->isVisible(); },
               [&](QWidget* modal) {
                   EXPECT_TRUE(VirtualDesktop::waitForFrame(modal));
                   const QRect area = modal->screen()->availableGeometry();
                   const auto whole = [&] { return area.contains(modal->frameGeometry()); };
                   EXPECT_TRUE(QTest::qWaitFor(whole, 5000));
                   // And it stays there.
                   QTest::qWait(500);
                   const QRect frame = modal->frameGeometry();
                   EXPECT_TRUE(whole()) << frame.top() << " + " << frame.height() << " on " << area.height();
                   qobject_cast<QDialog*>(modal)->reject();
               });
}

TEST_F(ScanWindows, SimilarDiskIsReplacedByTheUpdate)
{
    describeAsTheDialogDoes(host, e);
    ASSERT_FALSE(scan(e));
    const qint32 oldId = Scanner::IDCDCounter;
    CatalogDatabase.execute(u"UPDATE CDs SET FolderName = 'My backup', DiskNumber = 9 WHERE IDCD = ?"_s, {oldId});
    userDefined({Option::Subfolders, Option::Duplicates, Option::EditDiskInfo});
    ScanOptionsDialog options;
    options.chooseFolder(e);
    whileModal([&] { options.startScan(); },
               [&](QWidget* modal) { return child<QPushButton>(modal, "bnUpdate")->isVisible(); },
               [&](QWidget* modal) {
                   EXPECT_EQ(child<QPushButton>(modal, "bnScanCD")->text(), lngAddNewDisk);
                   EXPECT_FALSE(child<QLineEdit>(modal, "fdUserDiskName")->isEnabled());
                   child<QPushButton>(modal, "bnUpdate")->click();
               });
    EXPECT_TRUE(Scanner::DiskAdded);
    const QList<QVariantList> disks = rows(u"SELECT IDCD, FolderName, DiskNumber FROM CDs"_s);
    ASSERT_EQ(disks.size(), 1);
    EXPECT_GT(disks[0][0].toInt(), oldId);
    EXPECT_EQ(disks[0][1], QVariant(u"My backup"_s));
    EXPECT_EQ(disks[0][2], QVariant(9));
}

// Records the disks whose properties window was asked for.
class RecordingDiskProperties : public PropertiesWindows {
public:
    QList<qint32> disks;
    void showEntries(const QObject*, const QList<qint32>&) override { }
    void showDisk(const QObject*, qint32 IDCD) override { disks << IDCD; }
};

TEST_F(ScanWindows, PropertiesOfASimilarDiskOpenItsWindow)
{
    describeAsTheDialogDoes(host, e);
    ASSERT_FALSE(scan(e));
    const qint32 oldId = Scanner::IDCDCounter;
    userDefined({Option::Subfolders, Option::Duplicates, Option::EditDiskInfo});
    RecordingDiskProperties properties;
    PropertiesWindows::install(&properties);
    QStringList menus;
    bool choose = false;
    ScanDialog::execMenu = [&](QMenu& menu) -> QAction* {
        for (QAction* a : menu.actions())
            menus << a->iconText();
        return choose ? menu.actions().first() : nullptr;
    };
    ScanOptionsDialog options;
    options.chooseFolder(e);
    whileModal([&] { options.startScan(); },
               [&](QWidget* modal) { return child<QPushButton>(modal, "bnUpdate")->isVisible(); },
               [&](QWidget* modal) {
                   auto* list = child<QTreeView>(modal, "ListView1");
                   const QPoint row = list->visualRect(list->model()->index(0, 0)).center();
                   // The empty part of the list, a menu closed without a choice, then Properties.
                   Q_EMIT list->customContextMenuRequested(QPoint(2, list->viewport()->height() - 2));
                   Q_EMIT list->customContextMenuRequested(row);
                   choose = true;
                   Q_EMIT list->customContextMenuRequested(row);
                   qobject_cast<QDialog*>(modal)->reject();
               });
    ScanDialog::execMenu = nullptr;
    PropertiesWindows::uninstall(&properties);
    EXPECT_EQ(menus, (QStringList{lngProperties, lngProperties}));
    EXPECT_EQ(properties.disks, QList<qint32>{oldId});
    EXPECT_EQ(Lists::PropertiesRequest, 0);
}

TEST_F(ScanWindows, AddNewDiskWaitsForTheUsersTextsAndCancelStoresNothing)
{
    describeAsTheDialogDoes(host, e);
    ASSERT_FALSE(scan(e));
    userDefined({Option::Subfolders, Option::Duplicates, Option::EditDiskInfo, Option::Continue});
    ScanOptionsDialog options;
    options.chooseFolder(e);
    // Cancel while the similar disks are listed: nothing scanned, the dialog stays.
    const qint32 before = Scanner::IDCDCounter = 77;
    whileModal([&] { options.startScan(); },
               [&](QWidget* modal) { return child<QPushButton>(modal, "bnUpdate")->isVisible(); },
               [&](QWidget* modal) { child<QPushButton>(modal, "bnOkCancel")->click(); });
    EXPECT_EQ(Scanner::IDCDCounter, before);
    EXPECT_EQ(count("CDs"), 1);
    EXPECT_FALSE(Scanner::DiskAdded);

    // Add new disk, then the user's texts and a number another disk has, then a free one.
    bool typed = false;
    whileModal([&] { options.startScan(); },
               [&](QWidget* modal) { return child<QPushButton>(modal, "bnUpdate")->isVisible(); },
               [&](QWidget* modal) {
                   child<QPushButton>(modal, "bnScanCD")->click();
                   auto* ok = child<QPushButton>(modal, "bnOkCancel");
                   EXPECT_EQ(ok->text(), lngOK);
                   // OK takes clicks a moment after it replaced Cancel.
                   ASSERT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }));
                   child<QLineEdit>(modal, "fdUserDiskName")->setText(u"Second copy"_s);
                   child<QPlainTextEdit>(modal, "fdComment")->setPlainText(u"from the drawer"_s);
                   child<QLineEdit>(modal, "fdDiskNumber")->setText(u"7"_s); // the first disk's
                   ok->click();
                   EXPECT_EQ(prompts.texts(), QStringList({lngDiskIDExists}));
                   child<QLineEdit>(modal, "fdDiskNumber")->setText(u"0042"_s);
                   ok->click();
                   typed = true;
               });
    EXPECT_TRUE(typed);
    EXPECT_TRUE(Scanner::DiskAdded);
    EXPECT_EQ(rows(u"SELECT FolderName, Comment, DiskNumber FROM CDs WHERE IDCD = ?"_s, {Scanner::IDCDCounter}),
              QList<QVariantList>({QVariantList{u"Second copy"_s, u"from the drawer"_s, 42}}));
    // With "Show this dialog again" the options dialog is still there for the next disk.
    options.endDialog();
}

// The OK/Cancel button turns from Cancel into OK where it stands when the scan has stored the
// disk (the long paths the status line shows meanwhile move nothing). A click meant as Cancel
// that arrives as it turns is no OK: neither a press begun on Cancel and let go on OK, nor a
// click right after it turned. The disk waits, unfiled, with OK; a click a moment later files it.
TEST_F(ScanWindows, AClickAimedAtCancelAsItTurnsIntoOKIsNoOK)
{
    const QString folder = e + QString(100, u'n');
    ASSERT_TRUE(GeneratedTree::make(folder, {3000, 60, 11}));
    userDefined({Option::Subfolders, Option::EditDiskInfo});
    ScanOptionsDialog options;
    options.chooseFolder(folder);
    enum class Step { Scanning, Pressed, LateClicks, Confirmed };
    Step step = Step::Scanning;
    bool stillWaiting = false;
    // Where the button is in the dialog, and the dialog's size: when it shows (before the scan
    // begins), and when the button says OK.
    QRect shownAt;
    QRect okAt;
    QRect movedAt;
    const auto place = [](QWidget* dialog) {
        return QRect(child<QPushButton>(dialog, "bnOkCancel")->mapTo(dialog, QPoint()), dialog->size());
    };
    struct ShowWatch : QObject {
        std::function<void(QWidget*)> shown;
        bool eventFilter(QObject* o, QEvent* event) override
        {
            if (event->type() == QEvent::Show && o->objectName() == u"ScanDialog"_s)
                shown(static_cast<QWidget*>(o));
            return false;
        }
    } watch;
    watch.shown = [&](QWidget* dialog) { shownAt = place(dialog); };
    qApp->installEventFilter(&watch);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != u"ScanDialog"_s)
            return;
        auto* ok = child<QPushButton>(modal, "bnOkCancel");
        // The layout follows what the status line shows, as the window system lets it.
        if (!child<QLabel>(modal, "StatusPanel1")->text().isEmpty()) {
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (place(modal) != shownAt)
                movedAt = place(modal);
        }
        switch (step) {
        case Step::Scanning:
            if (Scanner::ScanRunning && ok->text() == lngCancel) {
                QTest::mousePress(ok, Qt::LeftButton);
                step = Step::Pressed;
            }
            break;
        case Step::Pressed:
            if (ok->text() == lngOK) {
                // Let go where Cancel was, then a click at once.
                okAt = place(modal);
                QTest::mouseRelease(ok, Qt::LeftButton);
                QTest::mouseClick(ok, Qt::LeftButton);
                stillWaiting = modal->isVisible() && !Scanner::DiskAdded && ok->text() == lngOK;
                step = Step::LateClicks;
            }
            break;
        case Step::LateClicks:
            if (ok->isEnabled()) {
                QTest::mouseClick(ok, Qt::LeftButton);
                step = Step::Confirmed;
            }
            break;
        case Step::Confirmed:
            break;
        }
    });
    poll.start(0);
    QTest::mouseClick(child<QPushButton>(&options, "bnScanCD"), Qt::LeftButton);
    poll.stop();
    EXPECT_EQ(step, Step::Confirmed);
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(okAt, shownAt) << "the button moved";
    EXPECT_EQ(movedAt, QRect()) << "the button moved while the status line showed a long path";
    EXPECT_TRUE(stillWaiting) << "a click aimed at Cancel filed the disk";
    EXPECT_TRUE(Scanner::DiskAdded);
    EXPECT_EQ(rows(u"SELECT IDC, IDX FROM CDs"_s), QList<QVariantList>({QVariantList{1, 1}}));
}

// After a scan, Enter in a single-line field stores the texts and files the disk, as OK does;
// in the comment Enter begins a new line.
TEST_F(ScanWindows, EnterAfterTheScanConfirmsTheTexts)
{
    userDefined({Option::Subfolders, Option::EditDiskInfo});
    ScanOptionsDialog options;
    options.chooseFolder(e + u"Docs"_s);
    QString title;
    whileModal([&] { QTest::mouseClick(child<QPushButton>(&options, "bnScanCD"), Qt::LeftButton); },
               [&](QWidget* modal) {
                   auto* ok = child<QPushButton>(modal, "bnOkCancel");
                   return ok->text() == lngOK && ok->isEnabled();
               },
               [&](QWidget* modal) {
                   title = modal->windowTitle();
                   auto* comment = child<QPlainTextEdit>(modal, "fdComment");
                   QTest::mouseClick(comment->viewport(), Qt::LeftButton);
                   QTest::keyClicks(comment, u"first line"_s);
                   QTest::keyClick(comment, Qt::Key_Return);
                   QTest::keyClicks(comment, u"second line"_s);
                   EXPECT_TRUE(modal->isVisible());
                   auto* name = child<QLineEdit>(modal, "fdUserDiskName");
                   QTest::mouseClick(name, Qt::LeftButton);
                   name->selectAll();
                   QTest::keyClicks(name, u"Letters"_s);
                   QTest::keyClick(name, Qt::Key_Return);
                   // Confirmed: the dialog is closing, with every input disabled.
                   auto* button = child<QPushButton>(modal, "bnOkCancel");
                   EXPECT_FALSE(button->isEnabled()) << "Enter did not confirm";
                   if (button->isEnabled())
                       button->click();
               });
    EXPECT_EQ(title, lngScanningFolder);
    EXPECT_TRUE(Scanner::DiskAdded);
    EXPECT_EQ(rows(u"SELECT FolderName, Comment, IDC FROM CDs"_s),
              QList<QVariantList>({QVariantList{u"Letters"_s, u"first line\nsecond line"_s, 1}}));
}

// While the scan writes its rows inside its transaction (a tree big enough for the write to
// begin during the walk), the user adds a category in the scan dialog and names it in the
// editor the tree opens. Enter stores the name at once. The category stays with the disk filed
// under it, or goes with the scan when the scan is cancelled or its write fails, also while
// its name is still being typed; no program error but the failed write's own.
TEST_F(ScanWindows, ACategoryAddedWhileTheScanWritesGoesWithTheScan)
{
    ASSERT_TRUE(GeneratedTree::make(e + u"many"_s, {10000, 100, 11}));
    QStringList reports;
    ErrorHandling::setReportPresenter([&](bool) { reports << ErrorHandling::ErrReportText(); });
    userDefined({Option::Subfolders, Option::EditDiskInfo});
    const auto named = [](const QString& name) {
        return rows(u"SELECT COUNT(*) FROM Categories WHERE Name = ?"_s, {name}).value(0).value(0).toInt();
    };

    enum class End { Finish, Cancel, WriteFails };
    struct Case {
        const char* what;
        bool enter; // the name ended with Enter, or still being typed
        End end;
    };
    const Case cases[] = {
        {"named, then the scan ends", true, End::Finish},
        {"named, then Cancel", true, End::Cancel},
        {"still typing, then Cancel", false, End::Cancel},
        {"still typing, then an entry's row cannot be written", false, End::WriteFails},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        prompts.clear();
        const qint64 disksBefore = count("CDs");
        const qint64 categoriesBefore = count("Categories");
        const QString name = c.enter ? u"Jazz"_s : u"Jaz"_s;
        const int namedBefore = named(name);
        ScanOptionsDialog options;
        options.chooseFolder(e);
        if (c.end == End::WriteFails) {
            // The scan's entries are written with keys that count up from the highest one; one
            // near their end fails in a way the program does not expect (the engine meets a
            // text it cannot read), long after the category was added.
            const qint64 last = rows(u"SELECT Coalesce(Max(ID), 0) FROM Elements"_s, {}).value(0).value(0).toLongLong();
            CatalogDatabase.execute(u"CREATE TEMP TRIGGER fail BEFORE INSERT ON Elements WHEN NEW.ID > %1 "
                                    "BEGIN SELECT json('no room for the entry'); END"_s.arg(last + 9000));
        }
        bool added = false;
        bool answered = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != u"ScanDialog"_s)
                return;
            auto* ok = child<QPushButton>(modal, "bnOkCancel");
            // While the scan writes: from the first stretches of the walk to the last rows.
            if (!added && Scanner::ScanRunning && CatalogWorkspace.inTransaction()) {
                added = true;
                // The add button, then the name typed into the editor the tree opened.
                QTest::mouseClick(child<QPushButton>(modal, "bnNewCategory"), Qt::LeftButton);
                auto* tree = child<QTreeView>(modal, "CatTree");
                QPointer<QLineEdit> editor;
                for (QLineEdit* open : tree->viewport()->findChildren<QLineEdit*>())
                    if (open->isVisible())
                        editor = open;
                if (!editor) {
                    ADD_FAILURE() << "no name editor opened in the category tree";
                    return;
                }
                editor->selectAll();
                QTest::keyClicks(editor, name);
                if (c.enter) {
                    QTest::keyClick(editor, Qt::Key_Return);
                    EXPECT_TRUE(!editor || !editor->isVisible()) << "Enter left the editor open";
                    EXPECT_EQ(named(name), namedBefore + 1) << "Enter did not store the name";
                }
                EXPECT_TRUE(CatalogWorkspace.inTransaction()) << "the write ended before the category was named";
                if (c.end == End::Cancel)
                    QTest::mouseClick(ok, Qt::LeftButton);
            } else if (added && !answered && ((ok->text() == lngOK && ok->isEnabled()) || !reports.isEmpty())) {
                // OK for the stored disk; after the error report the button closes the dialog.
                answered = true;
                QTest::mouseClick(ok, Qt::LeftButton);
            }
        });
        poll.start();
        options.startScan();
        poll.stop();
        if (c.end == End::WriteFails) {
            CatalogDatabase.execute(u"DROP TRIGGER IF EXISTS temp.fail"_s);
            EXPECT_EQ(reports.size(), 1) << reports.join(u'\n').toStdString();
            // The failure of the entry's row, whatever the writer thread did on the connection
            // meanwhile (its message may then be the engine's general one).
            EXPECT_TRUE(reports.value(0).contains(u"Method: Scanner.Scan"_s)) << reports.value(0).toStdString();
            EXPECT_TRUE(reports.value(0).contains(u"malformed JSON"_s) ||
                        reports.value(0).contains(u"SQL logic error"_s))
                << reports.value(0).toStdString();
        } else {
            EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
        }
        EXPECT_TRUE(added);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the scan dialog is still open";
        if (c.end == End::Finish) {
            EXPECT_TRUE(answered);
            EXPECT_EQ(named(name), namedBefore + 1);
            EXPECT_EQ(rows(u"SELECT Categories.Name FROM CDs JOIN Categories ON Categories.ID = CDs.IDC "
                           "WHERE CDs.IDCD = ?"_s,
                           {Scanner::IDCDCounter}),
                      QList<QVariantList>({QVariantList{name}}));
        } else {
            EXPECT_EQ(count("CDs"), disksBefore);
            EXPECT_EQ(count("Categories"), categoriesBefore) << "the category stayed without its scan";
        }
        if (options.isVisible())
            options.endDialog();
    }
    ErrorHandling::setReportPresenter({});
}

// While a new disk is scanned beside its similar disks, their list waits for the end of the
// write: the Properties of a listed disk would store their edits inside the scan's
// transaction. Once the disk is stored, they open from the list and store as usual.
TEST_F(ScanWindows, TheSimilarDisksWaitUntilTheScanHasWritten)
{
    ASSERT_TRUE(GeneratedTree::make(e + u"many"_s, {3000, 60, 11}));
    describeAsTheDialogDoes(host, e);
    ASSERT_FALSE(scan(e));
    const qint32 oldId = Scanner::IDCDCounter;
    RealWindowLayers layers;
    QStringList reports;
    ErrorHandling::setReportPresenter([&](bool) { reports << ErrorHandling::ErrReportText(); });
    userDefined({Option::Subfolders, Option::Duplicates, Option::EditDiskInfo});
    ScanDialog::execMenu = [](QMenu& menu) -> QAction* { return menu.actions().value(0); };
    // A right click on the first listed disk, with the context menu event that the press
    // brings as the window system delivers it.
    const auto rightClickFirstRow = [](QWidget* form2) {
        auto* list = child<QTreeView>(form2, "ListView1");
        QWidget* viewport = list->viewport();
        const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
        QTest::mousePress(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &menu);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
    };

    // The properties window, whenever it shows: a comment, then OK.
    QStringList propertiesShown;
    QTimer properties;
    QObject::connect(&properties, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != u"PropertiesDialog"_s)
            return;
        propertiesShown << (CatalogWorkspace.inTransaction() ? u"during the write"_s : u"after the scan"_s);
        child<QPlainTextEdit>(modal, "fdComment")->setPlainText(u"the old copy"_s);
        const QList<QPushButton*> buttons = modal->findChildren<QPushButton*>();
        for (const QString& caption : {lngOK, lngCancel}) // Cancel when OK could not store
            for (QPushButton* b : buttons)
                if (b->text() == caption && QApplication::activeModalWidget() == modal)
                    QTest::mouseClick(b, Qt::LeftButton);
    });
    properties.start(0);
    // During the write: a right click on the listed disk.
    bool triedDuringWrite = false;
    QTimer duringWrite;
    QObject::connect(&duringWrite, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (triedDuringWrite || !modal || modal->objectName() != u"ScanDialog"_s || !CatalogWorkspace.inTransaction())
            return;
        triedDuringWrite = true;
        EXPECT_FALSE(child<QTreeView>(modal, "ListView1")->isEnabled());
        rightClickFirstRow(modal);
    });

    ScanOptionsDialog options;
    options.chooseFolder(e);
    whileModal([&] { options.startScan(); },
               [&](QWidget* modal) { return child<QPushButton>(modal, "bnUpdate")->isVisible(); },
               [&](QWidget* modal) {
                   duringWrite.start(0);
                   QTest::mouseClick(child<QPushButton>(modal, "bnScanCD"), Qt::LeftButton);
                   duringWrite.stop();
                   auto* ok = child<QPushButton>(modal, "bnOkCancel");
                   EXPECT_EQ(ok->text(), lngOK);
                   EXPECT_TRUE(child<QTreeView>(modal, "ListView1")->isEnabled());
                   rightClickFirstRow(modal);
                   ASSERT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }));
                   QTest::mouseClick(ok, Qt::LeftButton);
               });
    properties.stop();
    ScanDialog::execMenu = nullptr;
    ErrorHandling::setReportPresenter({});
    EXPECT_TRUE(triedDuringWrite);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
    EXPECT_EQ(propertiesShown, QStringList{u"after the scan"_s});
    EXPECT_TRUE(Scanner::DiskAdded);
    EXPECT_EQ(count("CDs"), 2);
    EXPECT_EQ(rows(u"SELECT Comment FROM CDs WHERE IDCD = ?"_s, {oldId}),
              QList<QVariantList>({QVariantList{u"the old copy"_s}}));
}

TEST_F(ScanWindows, ManualEntryAddsOneDiskOfTheChosenKind)
{
    {
        ManualEntryDialog manual;
        EXPECT_EQ(manual.windowTitle(), lngAddDiskManually);
        EXPECT_EQ(manual.ChosenDriveType, u"CDROM"_s);
        EXPECT_EQ(child<QLineEdit>(&manual, "fdDiskNumber")->text(), u"1"_s);
        manual.chooseDiskType(cmd(CommandId::TbFixed));
        EXPECT_EQ(manual.ChosenDriveType, u"FIXED"_s);
        child<QLineEdit>(&manual, "fdUserDiskName")->setText(u" Old drive "_s);
        manual.addEnteredDisk();
        EXPECT_TRUE(Scanner::DiskAdded);
    }
    EXPECT_EQ(rows(u"SELECT DriveType, FolderName, DiskNumber, Drive_Folder FROM CDs"_s),
              QList<QVariantList>({QVariantList{u"FIXED"_s, u"Old drive"_s, 1, u"?:\\"_s}}));

    // The next opening proposes the next number and starts with CD/DVD again; a taken number
    // is refused, a saved root location too.
    SettingsStore::write(SettingsStore::Section::ManuallyOptions, u"PreviousBox"_s, u"ID0"_s);
    ManualEntryDialog again;
    EXPECT_EQ(child<QLineEdit>(&again, "fdDiskNumber")->text(), u"2"_s);
    EXPECT_EQ(again.ChosenDriveType, u"CDROM"_s);
    // A number beyond the catalog's field is never taken in.
    const QValidator* validator = child<QLineEdit>(&again, "fdDiskNumber")->validator();
    ASSERT_NE(validator, nullptr);
    for (const auto& [text, state] :
         {std::pair{u"2147483647"_s, QValidator::Acceptable}, std::pair{u"2147483648"_s, QValidator::Invalid},
          std::pair{u"99999999999999999999"_s, QValidator::Invalid}}) {
        QString input = text;
        int pos = 0;
        EXPECT_EQ(validator->validate(input, pos), state) << text.toStdString();
    }
    child<QLineEdit>(&again, "fdDiskNumber")->setText(u"1"_s);
    again.addEnteredDisk();
    child<QLineEdit>(&again, "fdDiskNumber")->setText(u"2"_s);
    again.addEnteredDisk();
    EXPECT_EQ(prompts.texts(), QStringList({lngDiskIDExists, lngSelectLocation}));
    EXPECT_EQ(count("CDs"), 1);
    again.endDialog();
    EXPECT_EQ(Scanner::IDCDCounter, 0);
}

} // namespace

// Another program holds the catalog while a scan runs: the user is asked whether to wait.
// Held exclusively (the sqlite3 shell after BEGIN EXCLUSIVE), the question comes before the
// walk, at the scan's first read. Held by a program in the middle of a write, it comes when
// the walk is written: Retry then writes what the walk found without walking again (a file
// added meanwhile is not in it). Cancel stores nothing and says nothing more; what the other
// program wrote stays.
TEST_F(ScanWindows, AScanWhileAnotherProgramHoldsTheCatalogAsksAndWritesItsWalkWithoutWalkingAgain)
{
    using Kind = TestCatalog::OtherProgramLock::Kind;
    using Prompts::Answer;
    CatalogDatabase.setBusyTimeout(100);
    userDefined({Option::Subfolders});
    std::vector<std::string> reports;
    ErrorHandling::setReportPresenter([&](bool) { reports.push_back(ErrorHandling::ErrReportText().toStdString()); });
    struct Case {
        const char* name;
        Kind kind;
        std::vector<Answer> answers;
        int releaseAt; // the other program commits at this question (from 1; 0 never)
        bool walkedWhenAsked;
    };
    const Case cases[] = {
        {"held exclusively, given up", Kind::Exclusive, {Answer::Cancel}, 0, false},
        {"held exclusively, waited for", Kind::Exclusive, {Answer::Retry}, 1, false},
        {"being written, given up", Kind::Writing, {Answer::Cancel}, 0, true},
        {"being written, waited for twice", Kind::Writing, {Answer::Retry, Answer::Retry}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        auto other = std::make_unique<TestCatalog::OtherProgramLock>(CatalogPath, c.kind);
        other->connection().execute(u"UPDATE Categories SET Name = 'Renamed elsewhere' WHERE ID = 2"_s);
        std::vector<bool> walked;
        prompts.whenShown = [&](const Prompts::Message& m) {
            if (m.text != lngCatalogInUse)
                return;
            walked.push_back(Scanner::ScanElementBuffer.size() > 0);
            if (walked.size() == 1) {
                QFile late(e + u"late.txt"_s);
                EXPECT_TRUE(late.open(QIODevice::WriteOnly));
            }
            if (int(walked.size()) == c.releaseAt)
                other->release();
        };
        for (const Answer a : c.answers)
            prompts.answerNext(a);
        ScanOptionsDialog options;
        options.chooseFolder(e);
        options.startScan();
        other.reset();

        const bool stored = c.answers.back() == Answer::Retry;
        EXPECT_EQ(prompts.texts(), QStringList(qsizetype(c.answers.size()), lngCatalogInUse));
        EXPECT_EQ(prompts.shown().at(0).buttons, Prompts::Buttons::RetryCancel);
        EXPECT_EQ(walked, std::vector<bool>(c.answers.size(), c.walkedWhenAsked));
        EXPECT_EQ(Scanner::DiskAdded, stored);
        EXPECT_EQ(count("CDs"), stored ? 1 : 0);
        // A walk that was made before the question is written as it was; one made after it
        // sees the file added meanwhile.
        QList<QVariantList> entries = {{u"a.txt"_s}, {u"b.doc"_s}, {u"Docs"_s}};
        if (!c.walkedWhenAsked)
            entries << QVariantList{u"late.txt"_s};
        entries << QVariantList{u"top.txt"_s};
        EXPECT_EQ(rows(u"SELECT ElementName FROM Elements ORDER BY ElementName"_s),
                  stored ? entries : QList<QVariantList>());
        EXPECT_EQ(rows(u"SELECT Name FROM Categories WHERE ID = 2"_s),
                  QList<QVariantList>({QVariantList{u"Renamed elsewhere"_s}}));
        EXPECT_TRUE(reports.empty()) << reports.front();
        QFile::remove(e + u"late.txt"_s);
        CatalogDatabase.execute(u"DELETE FROM Elements"_s);
        CatalogDatabase.execute(u"DELETE FROM Paths"_s);
        CatalogDatabase.execute(u"DELETE FROM CDs"_s);
        Scanner::DiskAdded = false;
    }
    prompts.whenShown = nullptr;
    ErrorHandling::setReportPresenter({});
}
