// Scans started from the assembled program's Disks menu: discs inserted while the scan options
// wait are scanned in the order they arrived, an error report while the scan dialog is up lets
// its OK/Cancel button close it, Esc before the scan has stored the disk stores nothing, the
// folder trees show long names deep down whole, the category and location picker of both add
// dialogs keeps its two choices, and the commands on a disk act on the disk just added.

#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "browse/windows/DiskContentsPane.h"
#include "core/Common.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "platform/Database.h"
#include "scan/ScanPresets.h"
#include "scan/ScanSession.h"
#include "scan/Scanner.h"
#include "scan/windows/DiskPickerPanel.h"
#include "scan/windows/ScanDialog.h"
#include "scan/windows/ScanOptionsDialog.h"
#include "state/CatalogState.h"
#include "support/QStringPrinting.h"
#include "support/TestCatalog.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ScansFromTheMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.start());
        w = program.mainWindow();
        w->show();
        QApplication::processEvents();
    }

    // A disc's tree with one file, in the fake machine, readable once it is mounted.
    QString disc(const QString& name)
    {
        const QString root = program.volumes.folder(QStringLiteral("media/") + name);
        program.volumes.setSpace(root + u'/', VolumeSpace{7e8, 0});
        QFile file(root + QStringLiteral("/readme.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("disc\n");
        return root;
    }

    // A folder of the home with one file, to scan.
    QString folderWithAFile(const QString& name)
    {
        const QString folder = program.home.filePath(name);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/a.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return folder;
    }

    // The scan dialog's OK/Cancel button, and its wait for the end of the scan (the button
    // says OK, and takes clicks a moment after it replaced Cancel).
    static QPushButton* okCancel(ScanDialog* scan)
    {
        return scan->findChild<QPushButton*>(QStringLiteral("bnOkCancel"));
    }
    // The scan runs inside the dialog's first activation (or, when disks like it are listed,
    // inside "Add new disk") and lets events through while it walks: act waits from the event
    // loop for its end, never inside it.
    static void whenScanned(ScanDialog* scan, const std::function<void()>& act)
    {
        if (!scan->isVisible() || (okCancel(scan)->text() == lngOK && okCancel(scan)->isEnabled())) {
            act();
            return;
        }
        auto* update = scan->findChild<QPushButton*>(QStringLiteral("bnUpdate"));
        auto* add = scan->findChild<QPushButton*>(QStringLiteral("bnScanCD"));
        if (update->isVisible() && update->isEnabled() && add->isVisible() && add->isEnabled()) {
            // Disks like it are listed: it is added as a new disk.
            QTimer::singleShot(0, add, [add] { QTest::mouseClick(add, Qt::LeftButton); });
        }
        QTimer::singleShot(50, scan, [scan, act] { whenScanned(scan, act); });
    }

    // Scan in the scan options; options that stay open (no scan started) are left with Esc.
    static void pressScan(ScanOptionsDialog* options)
    {
        QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("bnScanCD")), Qt::LeftButton);
        if (options->isVisible())
            ModalWindows::pressEscape(options);
    }
    // OK in the scan dialog once it has stored its disk.
    static void confirmWhenScanned(ScanDialog* scan)
    {
        const QPointer<ScanDialog> d(scan);
        whenScanned(scan, [d] {
            if (d && d->isVisible())
                QTest::mouseClick(okCancel(d), Qt::LeftButton);
        });
    }

    AssembledProgram program;
    MainWindow* w = nullptr;
};

TEST_F(ScansFromTheMainWindow, DiscsInsertedWhileTheScanOptionsWaitAreScannedInTheOrderTheyArrived)
{
    const QString first = disc(QStringLiteral("FIRST"));
    const QString second = disc(QStringLiteral("SECOND"));
    QPointer<QWidget> options;
    QStringList scanned;
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskScan)});
        }, // Disks > Scan
        [&](QWidget* window) {
            if (auto* o = qobject_cast<ScanOptionsDialog*>(window)) {
                options = o;
                // Automatic scanning of inserted discs, then two discs, one after the other.
                auto* autoScan = o->findChild<QCheckBox*>(QStringLiteral("chAutoScan"));
                QTest::mouseClick(autoScan, Qt::LeftButton, {}, QPoint(8, autoScan->height() / 2));
                ASSERT_TRUE(autoScan->isChecked());
                program.volumes.addMount(QStringLiteral("11:0"), QStringLiteral("/"), first, QStringLiteral("iso9660"),
                                         QStringLiteral("/dev/sr0"), QStringLiteral("ro"));
                w->volumesChanged();
                program.volumes.addMount(QStringLiteral("11:1"), QStringLiteral("/"), second, QStringLiteral("iso9660"),
                                         QStringLiteral("/dev/sr1"), QStringLiteral("ro"));
                w->volumesChanged();
            } else if (auto* scan = qobject_cast<ScanDialog*>(window)) {
                scanned << scan->findChild<QLineEdit*>(QStringLiteral("fdDriveShow"))->text();
                const bool last = scanned.size() == 2;
                whenScanned(scan, [&, scan, last] {
                    if (scan->isVisible())
                        QTest::mouseClick(okCancel(scan), Qt::LeftButton);
                    if (last && options)
                        QTimer::singleShot(0, options, [&] { ModalWindows::pressEscape(options); });
                });
            }
        },
        30000);
    EXPECT_EQ(shown.value(0), QStringLiteral("ScanOptionsDialog"));
    ASSERT_EQ(scanned.size(), 2) << shown.join(u' ').toStdString();
    EXPECT_TRUE(scanned[0].startsWith(first)) << scanned[0].toStdString();
    EXPECT_TRUE(scanned[1].startsWith(second)) << scanned[1].toStdString();
}

TEST_F(ScansFromTheMainWindow, AfterAnErrorReportTheScanDialogsButtonClosesIt)
{
    // Adding a category fails in the catalog in a way the program does not expect: the engine
    // meets a text it cannot read.
    CatalogDatabase.execute(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON Categories "
                                           "BEGIN SELECT json('no JSON'); END"));
    // A folder not catalogued yet.
    const QString fresh = program.home.filePath(QStringLiteral("Fresh"));
    QDir().mkpath(fresh);
    QFile file(fresh + QStringLiteral("/new.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    bool recovered = false;
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskScan)});
        }, // Disks > Scan
        [&](QWidget* window) {
            if (auto* options = qobject_cast<ScanOptionsDialog*>(window)) {
                options->chooseFolder(fresh);
                // Esc closes the options when the scan dialog is gone.
                pressScan(options);
            } else if (auto* scan = qobject_cast<ScanDialog*>(window)) {
                whenScanned(scan, [&, scan] {
                    // "Add category" of the scan dialog meets the error; its report is confirmed.
                    const QStringList report = ModalWindows::whileRunning(
                        [&] { QTest::mouseClick(scan->findChild<DiskPickerPanel*>()->addButton(), Qt::LeftButton); },
                        [](QWidget* error) {
                            QTest::mouseClick(error->findChild<QPushButton*>(QStringLiteral("bnOK")), Qt::LeftButton);
                        });
                    EXPECT_EQ(report, QStringList{QStringLiteral("ProgramErrorDialog")});
                    EXPECT_TRUE(scan->ErrorOccured);
                    // The button now closes the dialog and leaves the scan state clean.
                    QTest::mouseClick(okCancel(scan), Qt::LeftButton);
                    EXPECT_TRUE(QTest::qWaitFor([&] { return !scan->isVisible(); }));
                    recovered = true;
                });
            }
        });
    EXPECT_TRUE(recovered) << shown.join(u' ').toStdString();
    EXPECT_FALSE(Scanner::ScanRunning);
    EXPECT_EQ(Scanner::IDCDCounter, 0);
}

// Disks > Scan and Disks > Add manually each open a dialog of their own: the one before is gone
// when the next comes, and what the user typed there without storing it is not in the next.
TEST_F(ScansFromTheMainWindow, EachAddCommandOpensItsDialogAfresh)
{
    struct Opening {
        qint32 command;
        const char* window;
        const char* field;
    };
    const Opening openings[] = {
        {cmd(CommandId::DiskScan), "ScanOptionsDialog", "cmbIncludeFiles"},
        {cmd(CommandId::DiskScan), "ScanOptionsDialog", "cmbIncludeFiles"},
        {cmd(CommandId::DiskAddManually), "ManualEntryDialog", "fdUserDiskName"},
        {cmd(CommandId::DiskAddManually), "ManualEntryDialog", "fdUserDiskName"},
    };
    QPointer<QWidget> previous;
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.window);
        QString found;
        bool previousGone = false;
        const QStringList shown = ModalWindows::whileRunning(
            [&] {
                UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), o.command});
            },
            [&](QWidget* window) {
                previousGone = previous.isNull();
                previous = window;
                // The masks are on the scan options' second page.
                if (auto* pages = window->findChild<QTabWidget*>(QStringLiteral("TabControl1"))) {
                    QTabBar* tabs = pages->tabBar();
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
                }
                QWidget* field = window->findChild<QWidget*>(QString::fromLatin1(o.field));
                ASSERT_NE(field, nullptr);
                QLineEdit* edit = qobject_cast<QLineEdit*>(field);
                if (auto* combo = qobject_cast<QComboBox*>(field))
                    edit = combo->lineEdit();
                ASSERT_NE(edit, nullptr);
                found = edit->text();
                QTest::mouseClick(edit, Qt::LeftButton);
                QTest::keyClicks(edit, QStringLiteral("typed, never stored"));
                ModalWindows::pressEscape(window);
            });
        EXPECT_EQ(shown, QStringList{QString::fromLatin1(o.window)});
        EXPECT_TRUE(previousGone);
        EXPECT_EQ(found, QString());
    }
    EXPECT_TRUE(previous.isNull());
}

TEST_F(ScansFromTheMainWindow, EscBeforeTheScanIsStoredStoresNothingAndTheNextScanRuns)
{
    // A small folder, the one the scan options highlight when they open.
    const QString folder = program.home.filePath(QStringLiteral("Small"));
    QDir().mkpath(folder);
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SettingsStore::write(SettingsStore::Section::ScanOptions, QStringLiteral("PreviousPath"), folder);
    const auto disks = [] { return CatalogDatabase.lookup(QStringLiteral("SELECT Count(*) FROM CDs")).toInt(); };
    const int before = disks();

    // Disks > Scan, then Scan in the options, which are closed afterwards; a scan dialog that
    // waits with OK is confirmed. Returns whether the scan dialog closed by itself.
    const auto scan = [&] {
        bool confirmed = false;
        // Disks > Scan.
        const QStringList shown = ModalWindows::whileRunning(
            [&] {
                UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskScan)});
            },
            [&](QWidget* window) {
                if (auto* options = qobject_cast<ScanOptionsDialog*>(window)) {
                    pressScan(options);
                } else if (auto* dialog = qobject_cast<ScanDialog*>(window)) {
                    const QPointer<ScanDialog> d(dialog);
                    whenScanned(dialog, [&, d] {
                        if (d && d->isVisible() && okCancel(d)->text() == lngOK) {
                            QTest::mouseClick(okCancel(d), Qt::LeftButton);
                            confirmed = true;
                        }
                    });
                }
            });
        EXPECT_EQ(shown.value(0), QStringLiteral("ScanOptionsDialog"));
        return !confirmed;
    };

    // The moments of the Esc: waiting in the queue when the dialog comes up, before its scan
    // starts; and handled while the scan lets events through for the last time before it
    // commits.
    const struct {
        const char* moment;
        std::function<void()> arm;
    } moments[] = {
        {"waiting when the dialog comes up",
         [] {
             // The key events of an Esc pressed while the dialog was on its way.
             struct Poster : QObject {
                 using QObject::QObject;
                 bool eventFilter(QObject* watched, QEvent* event) override
                 {
                     if (event->type() == QEvent::Show && qobject_cast<ScanDialog*>(watched)) {
                         QCoreApplication::postEvent(watched, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
                         QCoreApplication::postEvent(watched, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, {}));
                         deleteLater();
                     }
                     return false;
                 }
             };
             qApp->installEventFilter(new Poster(qApp));
         }},
        {"during the scan's last look at the events",
         [] {
             auto* poll = new QTimer(qApp);
             QObject::connect(poll, &QTimer::timeout, poll, [poll] {
                 auto* dialog = qobject_cast<ScanDialog*>(QApplication::activeModalWidget());
                 auto* bar = dialog ? dialog->findChild<QProgressBar*>() : nullptr;
                 if (!bar || !Scanner::ScanRunning || bar->maximum() <= 1 || bar->value() != bar->maximum())
                     return;
                 QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
                 poll->deleteLater();
             });
             poll->start(0);
         }},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.moment);
        m.arm();
        EXPECT_TRUE(scan());
        EXPECT_EQ(disks(), before);
        EXPECT_FALSE(Scanner::ScanCancel);
        EXPECT_FALSE(Scanner::ScanRunning);
        EXPECT_EQ(Scanner::IDCDCounter, 0);
    }
    // Without Esc the folder is stored: no cancel is left over for it.
    EXPECT_FALSE(scan());
    EXPECT_EQ(disks(), before + 1);
}

TEST_F(ScansFromTheMainWindow, LongNamesDeepDownShowWholeInTheFolderTrees)
{
    // A narrow main window, and a folder three long names deep.
    w->showNormal();
    w->resize(700, 500);
    QApplication::processEvents();
    const QStringList names = {QStringLiteral("Photographs of the family archive 2024"),
                               QStringLiteral("Summer holidays at the seaside with everyone"),
                               QStringLiteral("Second week, the boat trip and the lighthouse")};
    QString deepest = program.home.filePath(QStringLiteral("Archive"));
    for (const QString& name : names)
        deepest += u'/' + name;
    ASSERT_TRUE(QDir().mkpath(deepest));
    QFile file(deepest + QStringLiteral("/boat.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SettingsStore::write(SettingsStore::Section::ScanOptions, QStringLiteral("PreviousPath"), deepest);

    // The node's whole name has room in the tree's column: nothing of it is cut off.
    const auto shownWhole = [](QTreeView* tree, const QModelIndex& node) {
        tree->scrollTo(node);
        QApplication::processEvents();
        const int room = tree->visualRect(node).width();
        const int needed = tree->sizeHintForIndex(node).width();
        EXPECT_GE(room, needed) << node.data().toString().toStdString();
    };

    // The scan options open on the folder; then it is scanned, named and filed.
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskScan)});
        }, // Disks > Scan
        [&](QWidget* window) {
            if (auto* options = qobject_cast<ScanOptionsDialog*>(window)) {
                auto* tree = options->findChild<QTreeView*>(QStringLiteral("FolderTreeview1"));
                ASSERT_NE(tree, nullptr);
                ASSERT_TRUE(QTest::qWaitFor([&] { return tree->currentIndex().data().toString() == names.last(); }));
                shownWhole(tree, tree->currentIndex());
                pressScan(options);
            } else if (auto* scan = qobject_cast<ScanDialog*>(window)) {
                confirmWhenScanned(scan);
            }
        });
    EXPECT_EQ(shown.value(0), QStringLiteral("ScanOptionsDialog"));

    // The disk's folder tree in the main window, walked down with the keys.
    QTreeView* tree = w->diskContentsPane()->treeView();
    ASSERT_TRUE(tree->currentIndex().isValid());
    tree->setFocus();
    for (int level = 0; level < names.size(); ++level) {
        QTest::keyClick(tree, Qt::Key_Right);
        QTest::keyClick(tree, Qt::Key_Down);
    }
    ASSERT_EQ(tree->currentIndex().data().toString(), names.last());
    shownWhole(tree, tree->currentIndex());
}

TEST_F(ScansFromTheMainWindow, TheFolderScannedLastIsInSightWhenTheOptionsOpen)
{
    // The folder last scanned comes after many others at each level of the tree.
    QString folder = program.home.filePath(QStringLiteral("zz Archive"));
    for (const QString& parent : {program.home.path(), folder}) {
        for (int n = 0; n < 40; ++n)
            QDir().mkpath(parent + QStringLiteral("/folder %1").arg(n, 2, 10, QLatin1Char('0')));
    }
    folder += QStringLiteral("/zz Last scanned");
    QDir().mkpath(folder);
    SettingsStore::write(SettingsStore::Section::ScanOptions, QStringLiteral("PreviousPath"), folder);

    bool inSight = false;
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskScan)});
        }, // Disks > Scan
        [&](QWidget* window) {
            auto* tree = window->findChild<QTreeView*>(QStringLiteral("FolderTreeview1"));
            ASSERT_NE(tree, nullptr);
            ASSERT_EQ(tree->currentIndex().data().toString(), QStringLiteral("zz Last scanned"));
            // Once the tree has read the folders above it, the folder is still in sight.
            const auto visible = [&] {
                // Its row whole, and the start of its name (a long name may reach past the edge).
                const QRect at = tree->visualRect(tree->currentIndex());
                const QRect view = tree->viewport()->rect();
                return !at.isEmpty() && at.top() >= view.top() && at.bottom() <= view.bottom() &&
                       view.contains(at.topLeft() + QPoint(4, 0));
            };
            const QModelIndex parent = tree->currentIndex().parent();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return tree->model()->rowCount(parent) > 40 && tree->model()->rowCount(parent.parent()) > 40; }));
            inSight = QTest::qWaitFor(visible, 2000);
            ModalWindows::pressEscape(window);
        });
    EXPECT_EQ(shown, QStringList{QStringLiteral("ScanOptionsDialog")});
    EXPECT_TRUE(inSight);
}

// The picker of both add dialogs, clicked as the user clicks: nodes of its tree (which gives the
// tree the focus) and its Categories and Locations buttons. Switching keeps both choices: the
// chosen node is selected again when its tree comes back, the keys filed and stored are the
// ones chosen, and a switch without a choice keeps the saved ones. A location refused as the
// root leaves the chosen category as it was, for the confirmation that follows the user's next
// choice.
TEST_F(ScansFromTheMainWindow, ThePickerKeepsBothChoicesWhenItSwitchesTrees)
{
    const QString folder = folderWithAFile(QStringLiteral("Picked"));
    // The scan waits for the user's texts after the scan, with the folder highlighted.
    const QString scanSection = SettingsStore::Section::ScanOptions;
    SettingsStore::write(scanSection, QStringLiteral("Presets"), QStringLiteral("3"));
    for (int o = 0; o < ScanPresets::OptionCount; ++o) {
        const auto option = ScanPresets::Option(o);
        const bool on = option == ScanPresets::Subfolders || option == ScanPresets::EditDiskInfo;
        SettingsStore::write(scanSection, ScanPresets::optionKey(option),
                             on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    SettingsStore::write(scanSection, QStringLiteral("PreviousPath"), folder);

    // Steps: a node of the tree shown, by its name, one of the two buttons, or the Down key.
    const QString categories = QStringLiteral("[Categories]");
    const QString locations = QStringLiteral("[Locations]");
    const struct Case {
        const char* what;
        QStringList steps;
        QString selected; // the node selected at the end
        QString category; // the keys filed and stored
        QString location;
        QStringList afterRefusal = {}; // the steps after a refused confirmation
    } cases[] = {
        {"a category chosen, then Locations and back",
         {QStringLiteral("Games"), locations, categories},
         QStringLiteral("Games"),
         QStringLiteral("ID6"),
         QStringLiteral("ID4")},
        {"a category chosen, then Locations, confirmed there",
         {QStringLiteral("Games"), locations},
         QStringLiteral("Shelf 2"),
         QStringLiteral("ID6"),
         QStringLiteral("ID4")},
        {"a location chosen after a switch",
         {locations, QStringLiteral("Cabinet A-D"), categories},
         QStringLiteral("Software"),
         QStringLiteral("ID5"),
         QStringLiteral("ID2")},
        {"both chosen, back and forth",
         {QStringLiteral("Games"), locations, QStringLiteral("Cabinet A-D"), categories, locations},
         QStringLiteral("Cabinet A-D"),
         QStringLiteral("ID6"),
         QStringLiteral("ID2")},
        {"a category reached with the keys",
         {QStringLiteral("Games"), QStringLiteral("[Down]")},
         QStringLiteral("Movies"),
         QStringLiteral("ID3"),
         QStringLiteral("ID4")},
        {"switches without a choice",
         {locations, categories, locations, categories},
         QStringLiteral("Software"),
         QStringLiteral("ID5"),
         QStringLiteral("ID4")},
        {"a category chosen, then the root of the locations, refused, then a location",
         {QStringLiteral("Games"), locations, QStringLiteral("All locations")},
         QStringLiteral("Cabinet A-D"),
         QStringLiteral("ID6"),
         QStringLiteral("ID2"),
         {QStringLiteral("Cabinet A-D")}},
    };

    // Runs the steps on the picker of an open dialog.
    const auto pick = [](DiskPickerPanel* panel, const QStringList& steps) {
        QTreeView* tree = panel->tree();
        auto* bar = panel->findChild<QToolBar*>(QStringLiteral("ToolBar2"));
        for (const QString& step : steps) {
            SCOPED_TRACE(step.toStdString());
            if (step == QLatin1String("[Down]")) {
                QTest::keyClick(tree, Qt::Key_Down);
                continue;
            }
            if (step.startsWith(u'[')) {
                const int id =
                    step == QLatin1String("[Categories]") ? cmd(CommandId::TbCategories) : cmd(CommandId::TbLocations);
                for (QAction* a : bar->actions())
                    if (a->data().toInt() == id)
                        QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
                continue;
            }
            const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, step, 1,
                                                               Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(found.front()).center());
            EXPECT_TRUE(tree->hasFocus());
        }
    };

    const struct Dialog {
        const char* name;
        qint32 command;
        QString section;
        const char* confirm;
    } dialogs[] = {
        {"the manual entry dialog", cmd(CommandId::DiskAddManually), SettingsStore::Section::ManuallyOptions, "bnAdd"},
        {"the scan dialog", cmd(CommandId::DiskScan), scanSection, "bnOkCancel"}};
    for (const Dialog& d : dialogs) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(d.name) + ": " + c.what);
            // Software and Shelf 2 were chosen the last time.
            SettingsStore::write(d.section, QStringLiteral("PreviousCategory"), QStringLiteral("ID5"));
            SettingsStore::write(d.section, QStringLiteral("PreviousBox"), QStringLiteral("ID4"));
            program.prompts.clear();
            const qint32 before = CatalogDatabase.lookup(QStringLiteral("SELECT Max(IDCD) FROM CDs")).toInt();
            QString selected;
            QStringList refusals;
            const auto act = [&](const QPointer<QWidget>& dialog) {
                auto* panel = dialog->findChild<DiskPickerPanel*>();
                auto* confirm = dialog->findChild<QPushButton*>(QLatin1String(d.confirm));
                pick(panel, c.steps);
                if (!c.afterRefusal.isEmpty()) {
                    QTest::mouseClick(confirm, Qt::LeftButton);
                    refusals = program.prompts.texts();
                    pick(panel, c.afterRefusal);
                }
                selected = panel->tree()->currentIndex().data().toString();
                QTest::mouseClick(confirm, Qt::LeftButton);
            };
            ModalWindows::whileRunning(
                [&] {
                    UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), d.command});
                },
                [&](QWidget* window) {
                    if (auto* options = qobject_cast<ScanOptionsDialog*>(window)) {
                        pressScan(options);
                        return;
                    }
                    const QPointer<QWidget> dialog(window);
                    if (auto* scan = qobject_cast<ScanDialog*>(window))
                        whenScanned(scan, [&, dialog] { act(dialog); });
                    else
                        act(dialog);
                });
            EXPECT_EQ(selected, c.selected);
            EXPECT_EQ(refusals, c.afterRefusal.isEmpty() ? QStringList() : QStringList{lngSelectLocation});
            EXPECT_EQ(TestCatalog::rows(
                          CatalogDatabase,
                          QStringLiteral("SELECT 'ID' || IDC, 'ID' || IDX FROM CDs WHERE IDCD > %1").arg(before)),
                      QStringList{c.category + u'|' + c.location});
            EXPECT_EQ(SettingsStore::read(d.section, QStringLiteral("PreviousCategory"), QString()), c.category);
            EXPECT_EQ(SettingsStore::read(d.section, QStringLiteral("PreviousBox"), QString()), c.location);
        }
    }
}

} // namespace

namespace {

// A disk added through the menu or the toolbar is the selected row of the disk list once its
// dialog has closed, and the commands on a disk act on it: the toolbar's Delete and Properties
// too, whichever control had the keys before (the contents pane's folder tree at the start).
TEST_F(ScansFromTheMainWindow, TheCommandsOfTheAddedDiskCanBeUsedAtOnce)
{
    const QString folder = folderWithAFile(QStringLiteral("Added"));
    SettingsStore::write(SettingsStore::Section::ScanOptions, QStringLiteral("PreviousPath"), folder);
    const struct {
        const char* how;
        std::function<void()> open;
    } adds[] = {
        {"Disks > Add a disk manually",
         [&] {
             UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskAddManually)});
         }},
        {"Disks > Scan a disk",
         [&] {
             UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskScan)});
         }},
        {"the toolbar's add button",
         [&] {
             QTest::mouseClick(w->ToolBar3->widgetForAction(w->commandAction(cmd(CommandId::TbAdd))), Qt::LeftButton);
         }},
    };
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (const auto& add : adds) {
        SCOPED_TRACE(add.how);
        const QStringList shown = ModalWindows::whileRunning(add.open, [&](QWidget* window) {
            if (auto* options = qobject_cast<ScanOptionsDialog*>(window)) {
                pressScan(options);
            } else if (auto* scan = qobject_cast<ScanDialog*>(window)) {
                confirmWhenScanned(scan);
            } else {
                QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("bnAdd")), Qt::LeftButton);
            }
        });
        ASSERT_FALSE(shown.isEmpty());
        // The desktop gives the main window the keys back once the dialog over it has closed.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QApplication::processEvents();
        const qint32 added = CatalogDatabase.lookup(QStringLiteral("SELECT Max(IDCD) FROM CDs")).toInt();
        EXPECT_EQ(w->lists()->selectedDiskKey(), Common::DiskKey(added));
        for (const qint32 command : {cmd(CommandId::TbDelete), cmd(CommandId::TbProperties), cmd(CommandId::DiskDelete),
                                     cmd(CommandId::DiskProperties)}) // the toolbar's Delete and Properties, the menu's
            EXPECT_TRUE(w->commandAction(command)->isEnabled()) << command;
    }
}

} // namespace
