// The dialogs of the assembled program open on the screen: each, opened through its menu item on
// the running main window, is centred over the main window with the size its layout gives it,
// and stays inside the screen's available area, also over a main window that reaches out of the
// screen and after the dialog has grown.

#include "base/SettingsStore.h"
#include "core/WindowPlacement.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "properties/windows/PropertiesDialog.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"
#include "trees/windows/ContactChooserDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

class DialogPlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.start());
        w = program.mainWindow();
        ASSERT_NE(w, nullptr);
        w->showNormal();
        QApplication::processEvents();
    }

    AssembledProgram program;
    MainWindow* w = nullptr;
};

struct Opening {
    const char* dialog;
    std::function<void(MainWindow*)> open;
    // Done in the dialog before its placement is checked a second time (the dialog grows).
    std::function<void(QWidget*)> grow;
};

TEST_F(DialogPlacement, EachDialogOpensCentredOverTheMainWindowInsideTheScreen)
{
    const auto menus = [](std::vector<qint32> path) {
        return [path](MainWindow* w) { UserActions::chooseFromMenus(w, path); };
    };
    // Opened on its loan page: the general page (taller than this screen) and then "New loan"
    // with the first contact; the dialog grows.
    const auto growProperties = [](QWidget* dialog) {
        auto* properties = qobject_cast<PropertiesDialog*>(dialog);
        ASSERT_NE(properties, nullptr);
        QTabBar* tabs = properties->TabControl1;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QApplication::processEvents();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->count() - 1).center());
        EXPECT_EQ(UserActions::lendToFirstContact(properties), QStringList{QStringLiteral("ContactChooserDialog")});
        EXPECT_FALSE(properties->fdBorrower->text().isEmpty());
    };
    const Opening openings[] = {
        {"StatisticsDialog",
         menus({cmd(CommandId::ToolsMenu), cmd(CommandId::ToolsStatistics)}),
         {}}, // Tools > Statistics
        {"CatalogInfoDialog",
         menus({cmd(CommandId::FileMenu), cmd(CommandId::FileInfo)}),
         {}}, // File > Catalog information
        {"CompactionDialog",
         menus({cmd(CommandId::FileMenu), cmd(CommandId::FileCompactDB)}),
         {}}, // File > Compact catalog
        {"AccessOptionsDialog",
         menus({cmd(CommandId::FileMenu), cmd(CommandId::AccessModeMenu), cmd(CommandId::AccessOptions)}),
         {}}, // File > Access mode > Access options
        {"ReportWizard", menus({cmd(CommandId::ToolsMenu), cmd(CommandId::ToolsReport)}), {}},   // Tools > Report
        {"OptionsDialog", menus({cmd(CommandId::ToolsMenu), cmd(CommandId::ToolsOptions)}), {}}, // Tools > Options
        {"AboutDialog", menus({cmd(CommandId::HelpMenu), cmd(CommandId::HelpAbout)}), {}},       // Help > About
        {"ScanOptionsDialog", menus({cmd(CommandId::DisksMenu), cmd(CommandId::DiskScan)}), {}}, // Disks > Scan
        {"ManualEntryDialog",
         menus({cmd(CommandId::DisksMenu), cmd(CommandId::DiskAddManually)}),
         {}}, // Disks > Add manually
        {"PropertiesDialog",
         [](MainWindow* w) {
             UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
             UserActions::chooseFromMenus(
                 w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskProperties)}); // Disks > Properties
         },
         {}},
        {"PropertiesDialog",
         [](MainWindow* w) {
             UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
             UserActions::chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskLoan)}); // Disks > Loan
         },
         growProperties},
    };
    const QRect area = screenArea();
    // The main window in the middle of the screen, then reaching out of its bottom-right corner.
    const QPoint middle = area.center() - QPoint(390, 280);
    const QPoint corner = area.bottomRight() - QPoint(300, 200);
    for (const QPoint& mainAt : {middle, corner}) {
        w->setGeometry(QRect(mainAt, QSize(780, 560)));
        QApplication::processEvents();
        const QRect owner = w->frameGeometry();
        const bool ownerInside = area.contains(owner);
        for (const Opening& o : openings) {
            SCOPED_TRACE(std::string(o.dialog) + (ownerInside ? " over the main window" : " at the corner"));
            // Opened as for the first time: no placement of its own stored.
            SettingsStore::remove(WindowPlacement::sectionOf(QString::fromLatin1(o.dialog))->section,
                                  QStringLiteral("MainLeft"));
            bool checked = false;
            const auto placedWell = [&](QWidget* dialog, bool opening) {
                const QRect frame = dialog->frameGeometry();
                if (frame.height() <= area.height()) {
                    EXPECT_TRUE(area.contains(frame)) << text(frame) << " outside " << text(area);
                } else {
                    // Taller than the screen even at its smallest: its title bar and top stay
                    // on the screen.
                    EXPECT_EQ(frame.top(), area.top()) << text(frame);
                    EXPECT_GE(frame.left(), area.left()) << text(frame);
                    EXPECT_LE(frame.right(), area.right()) << text(frame);
                }
                if (!opening)
                    return;
                if (ownerInside) {
                    const QPoint off = frame.center() - owner.center();
                    EXPECT_LE(std::abs(off.x()), 1) << text(frame) << " over " << text(owner);
                    EXPECT_LE(std::abs(off.y()), 1) << text(frame) << " over " << text(owner);
                } else {
                    // Pulled in only as far as needed: to the screen's right and bottom edges.
                    EXPECT_EQ(frame.bottomRight(), area.bottomRight()) << text(frame);
                }
            };
            const QStringList shown = ModalWindows::whileRunning([&] { o.open(w); },
                                                                 [&](QWidget* dialog) {
                                                                     if (dialog->objectName() != o.dialog)
                                                                         return;
                                                                     placedWell(dialog, true);
                                                                     if (o.grow) {
                                                                         const QSize before = dialog->size();
                                                                         o.grow(dialog);
                                                                         QApplication::processEvents();
                                                                         EXPECT_GT(dialog->height(), before.height());
                                                                         placedWell(dialog, false);
                                                                     }
                                                                     checked = true;
                                                                     ModalWindows::pressEscape(dialog);
                                                                 });
            EXPECT_EQ(shown.value(0), QString::fromLatin1(o.dialog));
            EXPECT_TRUE(checked);
        }
    }
}

} // namespace
