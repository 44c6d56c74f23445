// The keys of the dialogs a user fills, opened through the running main window's menus: the
// properties window of a disk, the contact chooser of its loan page, the scan options and the
// scan dialog, and the manual entry dialog. Each opens with the keys in the first field a user fills, Enter presses its
// default button, the choices a user makes are reached with the keys (the picker's Categories and
// Locations, the kinds of disk), and Tab passes over the fields that only show.

#include "base/SettingsStore.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "platform/Database.h"
#include "properties/windows/PropertiesDialog.h"
#include "scan/windows/DiskPickerPanel.h"
#include "scan/windows/ScanDialog.h"
#include "state/CatalogState.h"
#include "support/QStringPrinting.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"
#include "trees/windows/ContactChooserDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

class DialogKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.start());
        w = program.mainWindow();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    AssembledProgram program;
    MainWindow* w = nullptr;
};

QWidget* focus()
{
    return QApplication::focusWidget();
}

// Keys pressed one after the other on the control that has the focus, as a user presses them.
void press(std::initializer_list<QKeyCombination> keys)
{
    for (const QKeyCombination key : keys) {
        ASSERT_NE(focus(), nullptr);
        QTest::keyClick(focus(), key.key(), key.keyboardModifiers());
    }
}

void type(const QString& text)
{
    ASSERT_NE(focus(), nullptr);
    QTest::keyClicks(focus(), text);
}

template <class W> W* child(QWidget* window, const char* name)
{
    W* found = window->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The picker's button of a command (TbCategories, TbLocations).
QToolButton* pickerButton(QWidget* window, int command)
{
    auto* bar = window->findChild<DiskPickerPanel*>()->findChild<QToolBar*>(QStringLiteral("ToolBar2"));
    for (QAction* a : bar->actions()) {
        if (a->data().toInt() == command)
            return qobject_cast<QToolButton*>(bar->widgetForAction(a));
    }
    return nullptr;
}

// The kind's button on the manual entry's bar of kinds.
QToolButton* kindButton(QWidget* window, const QString& caption)
{
    auto* bar = child<QToolBar>(window, "CommandBars23");
    for (QAction* a : bar->actions()) {
        if (a->text() == caption)
            return qobject_cast<QToolButton*>(bar->widgetForAction(a));
    }
    return nullptr;
}

// Tab round the window from the control with the focus: every control it stops at can be used,
// none is a field that only shows, and it comes back where it began.
void tabRound(QWidget* window)
{
    QWidget* const start = focus();
    ASSERT_NE(start, nullptr);
    for (int stop = 0; stop < 40; ++stop) {
        QTest::keyClick(focus(), Qt::Key_Tab);
        QWidget* at = focus();
        ASSERT_NE(at, nullptr);
        ASSERT_TRUE(window->isAncestorOf(at)) << at->objectName().toStdString();
        if (at == start)
            return;
        const auto* line = qobject_cast<QLineEdit*>(at);
        const auto* text = qobject_cast<QPlainTextEdit*>(at);
        EXPECT_FALSE((line && line->isReadOnly()) || (text && text->isReadOnly()))
            << "Tab stops at a field that only shows: " << at->objectName().toStdString() << " ("
            << (line ? line->text() : text->toPlainText()).toStdString() << ")";
        EXPECT_TRUE(at->isEnabled() && at->isVisible()) << at->objectName().toStdString();
    }
    ADD_FAILURE() << "Tab does not come back to " << start->objectName().toStdString();
}

// The scan runs inside the dialog's first activation and lets events through while it walks:
// act waits from the event loop for the stored disk (the OK/Cancel button says OK and takes
// Enter), never inside the scan. Disks like it listed, it is added as a new disk.
void afterTheScan(ScanDialog* scan, const std::function<void()>& act)
{
    auto* ok = scan->findChild<QPushButton*>(QStringLiteral("bnOkCancel"));
    if (ok->isEnabled() && ok->isDefault()) {
        act();
        return;
    }
    auto* add = scan->findChild<QPushButton*>(QStringLiteral("bnScanCD"));
    if (add->isVisible() && add->isEnabled())
        QTimer::singleShot(0, add, [add] { QTest::mouseClick(add, Qt::LeftButton); });
    QTimer::singleShot(50, scan, [scan, act] { afterTheScan(scan, act); });
}

// One row of the table: in the dialog of that name, the keys, and what they do.
struct KeyRow {
    const char* dialog;
    const char* keys;
    std::function<void()> press;
    std::function<void(QWidget*)> effect;
};

struct DialogWalk {
    const char* how;
    std::function<void()> open;
    std::vector<KeyRow> rows;
    // What the catalog holds once the dialogs have closed.
    std::function<void()> stored;
};

QString diskName(qint32 IDCD)
{
    return CatalogDatabase.lookup(QStringLiteral("SELECT FolderName FROM CDs WHERE IDCD = ?"), {IDCD}).toString();
}

TEST_F(DialogKeys, EachDialogTakesTheKeysOfTheFieldsAUserFills)
{
    // A folder never scanned before, which the scan dialog waits with after its scan.
    const QString fresh = program.home.filePath(QStringLiteral("Fresh"));
    QDir().mkpath(fresh);
    QFile file(fresh + QStringLiteral("/a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SettingsStore::write(SettingsStore::Section::ScanOptions, QStringLiteral("PreviousPath"), fresh);
    const auto newest = [] { return CatalogDatabase.lookup(QStringLiteral("SELECT Max(IDCD) FROM CDs")).toInt(); };
    const qint32 before = newest();

    const auto closed = [](QWidget* window) {
        EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }, 5000));
    };
    QString chosenContact;
    const DialogWalk walks[] = {
        {"Disks > Properties of a disk",
         [&] {
             UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
             UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskProperties)});
         },
         {
             {"PropertiesDialog", "none, as it opens", [] {},
              [](QWidget* window) {
                  EXPECT_EQ(focus(), child<QLineEdit>(window, "fdDriveShow"));
                  EXPECT_EQ(child<QLineEdit>(window, "fdDriveShow")->selectedText(), u"Holiday music"_s);
              }},
             {"PropertiesDialog", "a new name typed at once", [] { type(u"Trip"_s); },
              [](QWidget* window) { EXPECT_EQ(child<QLineEdit>(window, "fdDriveShow")->text(), u"Trip"_s); }},
             {"PropertiesDialog", "Tab round the window", {}, tabRound},
             {"PropertiesDialog", "Enter in the name", [] { press({Qt::Key_Return}); }, closed},
         },
         [] { EXPECT_EQ(diskName(AssembledProgram::StickDisk), u"Trip"_s); }},
        {"Disks > Properties of a folder",
         [&] {
             UserActions::clickDiskRow(w, AssembledProgram::FolderDisk);
             UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskProperties)});
         },
         {
             {"PropertiesDialog", "a new name typed at once", [] { type(u"Sources"_s); },
              [](QWidget* window) {
                  EXPECT_EQ(focus(), child<QLineEdit>(window, "fdName"));
                  EXPECT_EQ(child<QLineEdit>(window, "fdName")->text(), u"Sources"_s);
              }},
             {"PropertiesDialog", "Tab round the window", {}, tabRound},
             {"PropertiesDialog", "Enter in the name", [] { press({Qt::Key_Return}); }, closed},
         },
         [] { EXPECT_EQ(diskName(AssembledProgram::FolderDisk), u"Sources"_s); }},
        {"Disks > Loan, then New loan",
         [&] {
             UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
             UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskLoan)});
         },
         {
             {"PropertiesDialog", "Tab round the loan page", {}, tabRound},
             {"PropertiesDialog", "Enter on New loan, which has the keys as the page opens",
              [] { press({Qt::Key_Return}); },
              [&](QWidget* window) {
                  auto* properties = qobject_cast<PropertiesDialog*>(window);
                  EXPECT_FALSE(chosenContact.isEmpty());
                  EXPECT_EQ(properties->fdBorrower->text(), chosenContact);
              }},
             {"ContactChooserDialog", "none, as it opens", [] {},
              [](QWidget* window) {
                  auto* chooser = qobject_cast<ContactChooserDialog*>(window);
                  EXPECT_EQ(focus(), chooser->CatTree);
                  EXPECT_FALSE(chooser->bnOK->isEnabled());
              }},
             {"ContactChooserDialog", "Down to the first contact", [] { press({Qt::Key_Down}); },
              [&](QWidget* window) {
                  auto* chooser = qobject_cast<ContactChooserDialog*>(window);
                  chosenContact = chooser->CatTree->currentIndex().data().toString();
                  EXPECT_TRUE(chooser->bnOK->isEnabled());
              }},
             {"ContactChooserDialog", "Enter on the contact", [] { press({Qt::Key_Return}); }, closed},
             {"PropertiesDialog", "Enter", [] { press({Qt::Key_Return}); }, closed},
         },
         [] {
             EXPECT_NE(CatalogDatabase.lookup(QStringLiteral("SELECT IDB FROM CDs WHERE IDCD = ?"),
                                              {AssembledProgram::StickDisk}),
                       QVariant(-1));
         }},
        {"Disks > Scan a disk",
         [&] {
             UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskScan)});
         },
         {
             {"ScanOptionsDialog", "Enter on the folder chosen as the options open", [] { press({Qt::Key_Return}); },
              [](QWidget*) {}},
             {"ScanDialog", "a name typed once the scan has stored the disk", [] { type(u"Fresh disk"_s); },
              [](QWidget* window) {
                  EXPECT_EQ(focus(), child<QLineEdit>(window, "fdUserDiskName"));
                  EXPECT_EQ(child<QLineEdit>(window, "fdUserDiskName")->text(), u"Fresh disk"_s);
              }},
             {"ScanDialog", "Tab, Tab from the name",
              [] {
                  press({Qt::Key_Tab, Qt::Key_Tab});
              },
              [](QWidget* window) { EXPECT_EQ(focus(), pickerButton(window, cmd(CommandId::TbCategories))); }},
             {"ScanDialog", "Right on Categories", [] { press({Qt::Key_Right}); },
              [](QWidget* window) {
                  EXPECT_EQ(focus(), pickerButton(window, cmd(CommandId::TbLocations)));
                  EXPECT_FALSE(window->findChild<DiskPickerPanel*>()->picker().showsCategories());
              }},
             {"ScanDialog", "Left on Locations", [] { press({Qt::Key_Left}); },
              [](QWidget* window) {
                  EXPECT_EQ(focus(), pickerButton(window, cmd(CommandId::TbCategories)));
                  EXPECT_TRUE(window->findChild<DiskPickerPanel*>()->picker().showsCategories());
              }},
             {"ScanDialog", "Tab round the window", {}, tabRound},
             {"ScanDialog", "Enter", [] { press({Qt::Key_Return}); }, closed},
         },
         [&] {
             EXPECT_EQ(newest(), before + 1);
             EXPECT_EQ(diskName(newest()), u"Fresh disk"_s);
         }},
        {"Disks > Add a disk manually",
         [&] {
             UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskAddManually)});
         },
         {
             {"ManualEntryDialog", "a name typed at once", [] { type(u"By hand"_s); },
              [](QWidget* window) {
                  EXPECT_EQ(focus(), child<QLineEdit>(window, "fdUserDiskName"));
                  EXPECT_EQ(child<QLineEdit>(window, "fdUserDiskName")->text(), u"By hand"_s);
              }},
             {"ManualEntryDialog", "Tab four times from the name",
              [] {
                  press({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab});
              },
              [](QWidget* window) { EXPECT_EQ(focus(), pickerButton(window, cmd(CommandId::TbCategories))); }},
             {"ManualEntryDialog", "Right on Categories", [] { press({Qt::Key_Right}); },
              [](QWidget* window) {
                  EXPECT_EQ(focus(), pickerButton(window, cmd(CommandId::TbLocations)));
                  EXPECT_FALSE(window->findChild<DiskPickerPanel*>()->picker().showsCategories());
              }},
             {"ManualEntryDialog", "Tab three times, to the chosen kind",
              [] {
                  press({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab});
              },
              [](QWidget* window) { EXPECT_EQ(focus(), kindButton(window, u"CD/DVD"_s)); }},
             {"ManualEntryDialog", "Left on CD/DVD", [] { press({Qt::Key_Left}); },
              [](QWidget* window) {
                  QToolButton* network = kindButton(window, u"Network disk"_s);
                  EXPECT_EQ(focus(), network);
                  EXPECT_TRUE(network->isChecked());
                  EXPECT_FALSE(kindButton(window, u"CD/DVD"_s)->isChecked());
              }},
             {"ManualEntryDialog", "Tab round the window", {}, tabRound},
             {"ManualEntryDialog", "Enter on the kind", [] { press({Qt::Key_Return}); }, closed},
         },
         [&] {
             EXPECT_EQ(diskName(newest()), u"By hand"_s);
             EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT DriveType FROM CDs WHERE IDCD = ?"), {newest()}),
                       QVariant(u"REMOTE"_s));
         }},
    };

    for (const DialogWalk& o : walks) {
        SCOPED_TRACE(o.how);
        QStringList answered;
        const std::function<void(QWidget*)> runRows = [&](QWidget* window) {
            const QPointer<QWidget> alive(window);
            for (const KeyRow& row : o.rows) {
                if (window->objectName() != QLatin1String(row.dialog))
                    continue;
                SCOPED_TRACE(std::string(row.dialog) + ": " + row.keys);
                // The desktop gives a dialog the keys once it is up, and back once a dialog over
                // it has closed.
                if (!window->isActiveWindow()) {
                    window->activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
                }
                answered << QString::fromLatin1(row.keys);
                if (row.press)
                    row.press();
                QApplication::processEvents();
                ASSERT_FALSE(alive.isNull());
                row.effect(window);
            }
            if (alive && alive->isVisible())
                ModalWindows::pressEscape(window);
        };
        const QStringList shown = ModalWindows::whileRunning(
            o.open,
            [&](QWidget* window) {
                if (auto* scan = qobject_cast<ScanDialog*>(window)) {
                    afterTheScan(scan, [&runRows, scan] { runRows(scan); });
                } else {
                    runRows(window);
                }
            },
            30000);
        EXPECT_EQ(answered.size(), qsizetype(o.rows.size())) << shown.join(u' ').toStdString();
        o.stored();
    }
}

} // namespace
