// The start-up sequence with the real main window and error window: a fresh home folder gets
// its catalog and the window, closing the window closes the catalog, a second start raises
// the first, and an error before the main window leaves the error window, whose closing ends
// the program.

#include "app/ProgramLoop.h"
#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/PreviousInstance.h"
#include "catalog/Program.h"
#include "catalog/RecentCatalogs.h"
#include "core/UserSettings.h"
#include "core/WindowPlacement.h"
#include "core/windows/DesktopLook.h"
#include "core/windows/ProgramErrorDialog.h"
#include "core/windows/QtPrompts.h"
#include "lists/ColumnLayout.h"
#include "lists/ListPanes.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/ListHeader.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/HeaderMenus.h"
#include "mainwindow/MainWindowSettings.h"
#include "mainwindow/windows/MainWindow.h"
#include "mainwindow/windows/TipOfTheDayDialog.h"
#include "options/windows/OptionsDialog.h"
#include "platform/SingleInstance.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "state/MainFormDisks.h"
#include "support/ChildTest.h"
#include "support/FakeVolumes.h"
#include "support/FileAccess.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/RealWindowLayers.h"
#include "support/windows/UserActions.h"
#include "support/windows/VirtualDesktop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using Program::StartupOutcome;

namespace {

MainWindow* mainWindow()
{
    return dynamic_cast<MainWindow*>(MainFormFrame::current());
}

QWidget* visibleWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

class StartupWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        SettingsStore::setFilePath(home.filePath(QStringLiteral("settings.ini")));
        // The tip of the day would wait for the user; the test that wants it turns it on.
        UserSettings::Pref::TipOfTheDayAtStart.write(false);
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        PreviousInstance::setSocketFolder(home.filePath(QStringLiteral("runtime")));
        MainWindow::installLoader();
        ErrorHandling::resetState();
    }

    void TearDown() override
    {
        delete mainWindow();
        MainFormFrame::setLoader({});
        Program::Closing();
        PreviousInstance::reset();
        qputenv("HOME", oldHome);
        SettingsStore::setFilePath(QString());
        CatalogPath.clear();
        FileReadOnly = AccessReadOnly = ReadOnlyMode = LoginAccepted = ArchivesSupported = false;
        IsNotConnected = false;
        Program::MainFormVisible = false;
        RecentCatalogs::MRUList.clear();
        ErrorHandling::resetState();
    }

    // A new catalog of two CDs (films.tnwc in the home) with the changes made to it, closed again
    // for a start to open; its path.
    QString catalogOfTwoDisks(const QStringList& changes)
    {
        const QString catalog = home.filePath(QStringLiteral("films.tnwc"));
        EXPECT_EQ(CatalogMaintenance::CreateDB(catalog, false), 1);
        TestCatalog::addDisks(CatalogDatabase, 1, 2, 0);
        for (const QString& change : changes)
            CatalogDatabase.execute(change);
        Program::Closing();
        return catalog;
    }

    QTemporaryDir home;
    QByteArray oldHome;
};

// The start-up tests that run on a virtual desktop (their suites end in "Desktop": they run one
// at a time, with nothing else beside them).
using StartupDesktop = StartupWindow;

// Every button of the main window's three bars is on its bar, none behind the bar's overflow
// menu.
void expectEveryButtonOnItsBar(MainWindow* window)
{
    for (QToolBar* bar : {window->Toolbar1, window->ToolBar2, window->ToolBar3}) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            QWidget* button = bar->widgetForAction(action);
            ASSERT_NE(button, nullptr) << action->text().toStdString();
            EXPECT_TRUE(button->isVisible() && bar->rect().contains(button->geometry()))
                << action->text().toStdString() << " is behind the bar's overflow menu";
        }
    }
}

} // namespace

TEST_F(StartupWindow, AFreshHomeShowsTheMainWindowOnItsNewCatalogAndClosingItClosesTheCatalog)
{
    EXPECT_EQ(Program::Main({QStringLiteral("tarnwick")}, home.path()), StartupOutcome::WithCatalog);
    const QString catalog = home.filePath(QStringLiteral("Documents/Tarnwick Deluxe/catalog.tnwc"));
    EXPECT_TRUE(QFileInfo(catalog).isFile());
    EXPECT_TRUE(DatabaseOpen);

    MainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnwick Deluxe - ") + catalog);
    EXPECT_EQ(MainFormDisks::current(), window);
    EXPECT_EQ(ListPanes::current(), window);

    const QPointer<MainWindow> watched(window);
    EXPECT_TRUE(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_FALSE(DatabaseOpen || WorkspaceOpen);
    EXPECT_EQ(MainFormFrame::current(), nullptr);
    EXPECT_EQ(MainFormDisks::current(), nullptr);
    EXPECT_EQ(ListPanes::current(), nullptr);
}

TEST_F(StartupWindow, TheTipOfTheDayOpensModalOverTheShownMainWindowWhenWanted)
{
    UserSettings::Pref::TipOfTheDayAtStart.write(true);
    QString owner;
    bool mainShown = false;
    const QStringList shown = ModalWindows::whileRunning(
        [&] { EXPECT_EQ(Program::Main({QStringLiteral("tarnwick")}, home.path()), StartupOutcome::WithCatalog); },
        [&](QWidget* window) {
            owner = window->parentWidget() ? window->parentWidget()->objectName() : QString();
            mainShown = mainWindow() && mainWindow()->isVisible();
            if (auto* tip = qobject_cast<TipOfTheDayDialog*>(window))
                tip->cmdOK->click();
            else
                ModalWindows::pressEscape(window);
        });
    EXPECT_EQ(shown, QStringList{QStringLiteral("TipOfTheDayDialog")});
    EXPECT_EQ(owner, QStringLiteral("MainWindow"));
    EXPECT_TRUE(mainShown);
    // Closing it kept its state (no tips file here, so the tip number stays as it was).
    EXPECT_EQ(UserSettings::Pref::TipOfTheDayCurrent.readStored(), 0);
}

// Ten starts on a desktop whose window manager frames the windows in its own time, as a user's
// does: the main window and the tip of the day open where they were when they closed.
TEST_F(StartupDesktop, TheWindowsComeBackToTheSamePixelAtEveryStart)
{
    if (!VirtualDesktop::inside()) {
        EXPECT_EQ(VirtualDesktop::run(QStringLiteral("StartupDesktop.TheWindowsComeBackToTheSamePixelAtEveryStart")),
                  0);
        return;
    }
    UserSettings::Pref::TipOfTheDayAtStart.write(true);
    QList<QRect> mains;
    QList<QRect> tips;
    for (int start = 0; start < 10; ++start) {
        const QStringList shown = ModalWindows::whileRunning(
            [&] { EXPECT_EQ(Program::Main({QStringLiteral("tarnwick")}, home.path()), StartupOutcome::WithCatalog); },
            [&](QWidget* tip) {
                // The user reads the tip before closing it.
                EXPECT_TRUE(VirtualDesktop::waitForFrame(tip));
                QTest::qWait(400);
                tips << tip->frameGeometry();
                QTest::mouseClick(tip->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            });
        ASSERT_EQ(shown, QStringList{QStringLiteral("TipOfTheDayDialog")}) << start;
        MainWindow* window = mainWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(VirtualDesktop::waitForFrame(window));
        QTest::qWait(400);
        mains << window->frameGeometry();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (int start = 1; start < 10; ++start) {
        EXPECT_EQ(tips[start], tips[0]) << "start " << start + 1;
        EXPECT_EQ(mains[start], mains[0]) << "start " << start + 1;
    }
}

// The main window and the tip of the day were left partly below the screen's bottom edge, or
// the main window taller than the screen (stored on a larger one): the next start pulls both
// whole onto the screen, title bars and frames included, the tall one made as high as the
// screen allows, and that place is what they keep, so the start after it shows them there again.
TEST_F(StartupDesktop, WindowsLeftPartlyBelowTheScreenComeBackWholeOnIt)
{
    if (!VirtualDesktop::inside()) {
        EXPECT_EQ(
            VirtualDesktop::run(QStringLiteral("StartupDesktop.WindowsLeftPartlyBelowTheScreenComeBackWholeOnIt")), 0);
        return;
    }
    namespace S = SettingsStore::Section;
    // Whole on the screen's available area, and still there a moment later.
    const auto wholeOnScreen = [](QWidget* window) {
        const QRect area = window->screen()->availableGeometry();
        const bool came = QTest::qWaitFor([&] { return area.contains(window->frameGeometry()); }, 5000);
        QTest::qWait(400);
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(came && area.contains(frame)) << window->objectName().toStdString() << " at " << frame.top()
                                                  << " + " << frame.height() << " on " << area.height();
        return frame;
    };
    const struct {
        const char* what;
        int mainTop;
        int mainHeight;
    } cases[] = {
        {"left partly below the screen", 700, 600},
        {"taller than the screen", 100, 1400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserSettings::Pref::TipOfTheDayAtStart.write(true);
        WindowPlacement::MainLeft(S::Main).write(100);
        WindowPlacement::MainTop(S::Main).write(c.mainTop);
        WindowPlacement::MainWidth(S::Main).write(900);
        WindowPlacement::MainHeight(S::Main).write(c.mainHeight);
        WindowPlacement::MainLeft(S::Tip).write(300);
        WindowPlacement::MainTop(S::Tip).write(900);
        QList<QRect> mains;
        QList<QRect> tips;
        for (int start = 0; start < 2; ++start) {
            const QStringList shown = ModalWindows::whileRunning(
                [&] {
                    EXPECT_EQ(Program::Main({QStringLiteral("tarnwick")}, home.path()), StartupOutcome::WithCatalog);
                },
                [&](QWidget* tip) {
                    EXPECT_TRUE(VirtualDesktop::waitForFrame(tip));
                    tips << wholeOnScreen(tip);
                    QTest::mouseClick(tip->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
                });
            ASSERT_EQ(shown, QStringList{QStringLiteral("TipOfTheDayDialog")}) << start;
            MainWindow* window = mainWindow();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(VirtualDesktop::waitForFrame(window));
            mains << wholeOnScreen(window);
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(WindowPlacement::MainTop(S::Main).read(), mains.last().top()) << "start " << start + 1;
            EXPECT_EQ(WindowPlacement::MainTop(S::Tip).read(), tips.last().top()) << "start " << start + 1;
        }
        ASSERT_EQ(tips.size(), 2);
        EXPECT_EQ(tips[1], tips[0]);
        EXPECT_EQ(mains[1], mains[0]);
    }
}

// The first start in the add mode "Add a disk manually", chosen at an earlier start, on a
// catalog of CDs: every button shows on the toolbars at the window's first size, and still does
// after the add button's menu switches the mode to scanning and back, with the buttons after it
// where they were.
TEST_F(StartupDesktop, InEitherAddModeTheFirstStartShowsEveryToolbarButton)
{
    if (!VirtualDesktop::inside()) {
        EXPECT_EQ(
            VirtualDesktop::run(QStringLiteral("StartupDesktop.InEitherAddModeTheFirstStartShowsEveryToolbarButton")),
            0);
        return;
    }
    DesktopLook::apply();
    RealWindowLayers layers;
    const QString catalog = catalogOfTwoDisks({QStringLiteral("UPDATE CDs SET DriveType = 'CDROM'")});
    MainWindowSettings::AddMode.write(AddModeManually);
    ASSERT_EQ(Program::Main({QStringLiteral("tarnwick"), catalog}, home.path()), StartupOutcome::WithCatalog);
    MainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(VirtualDesktop::waitForFrame(window));
    QApplication::processEvents();
    QAction* add = window->commandAction(cmd(CommandId::TbAdd));
    ASSERT_EQ(add->text(), lngAddDiskManually);
    ASSERT_TRUE(window->commandAction(cmd(CommandId::TbCdRom))->isVisible());
    EXPECT_LE(window->frameGeometry().width(), window->screen()->availableGeometry().width());
    expectEveryButtonOnItsBar(window);

    // The add button's menu, by the arrow beside its caption: each item opens its dialog, which
    // is closed, and the button keeps the mode; what follows it on the bar stays where it was.
    auto* button = qobject_cast<QToolButton*>(window->ToolBar3->widgetForAction(add));
    ASSERT_NE(button, nullptr);
    const QList<QAction*> bar = window->ToolBar3->actions();
    QWidget* next = nullptr;
    for (qsizetype i = bar.indexOf(add) + 1; i < bar.size() && !next; ++i) {
        QWidget* shown = window->ToolBar3->widgetForAction(bar[i]);
        if (shown && shown->isVisible())
            next = shown;
    }
    ASSERT_NE(next, nullptr);
    const int nextLeft = next->x();
    const struct {
        qint32 item;
        const QString& caption;
    } modes[] = {{cmd(CommandId::TbAddScan), lngScanDisk}, {cmd(CommandId::TbAddManually), lngAddDiskManually}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.caption.toStdString());
        ModalWindows::whileRunning(
            [&] {
                UserActions::choosePopupItems(
                    [button] {
                        QTest::mouseClick(button, Qt::LeftButton, {},
                                          QPoint(button->width() - 4, button->height() / 2));
                    },
                    {m.item});
            },
            [](QWidget* dialog) { ModalWindows::pressEscape(dialog); });
        QApplication::processEvents();
        EXPECT_EQ(add->text(), m.caption);
        expectEveryButtonOnItsBar(window);
        EXPECT_EQ(next->x(), nextLeft);
    }
}

// A display with two X screens, each a desktop of its own: on the first (1600 x 1000) the user
// moves the main window to 300,180 and makes it 1280 x 800, and the tip of the day to 985,715,
// and quits; the next start is on the second (1024 x 768). Both windows come back whole on the
// screen they are shown on, the main window made as large as that screen allows, and the first
// screen, where they would have shown whole, is not taken for theirs.
TEST_F(StartupDesktop, OnTheOtherXScreenTheWindowsComeBackWholeOnIt)
{
    const QString test = QStringLiteral("StartupDesktop.OnTheOtherXScreenTheWindowsComeBackWholeOnIt");
    if (!VirtualDesktop::inside()) {
        EXPECT_EQ(VirtualDesktop::run(test, VirtualDesktop::WithSecondScreen), 0);
        return;
    }
    namespace S = SettingsStore::Section;
    // The start on the second screen runs in a process of its own, on the home of the first.
    const QString firstHome = ChildTest::childArgument();
    if (!firstHome.startsWith(u'/')) {
        UserSettings::Pref::TipOfTheDayAtStart.write(true);
        const QStringList shown = ModalWindows::whileRunning(
            [&] { EXPECT_EQ(Program::Main({QStringLiteral("tarnwick")}, home.path()), StartupOutcome::WithCatalog); },
            [&](QWidget* tip) {
                // The user reads the tip, then drags it aside.
                EXPECT_TRUE(VirtualDesktop::waitForFrame(tip));
                QTest::qWait(400);
                tip->move(985, 715);
                EXPECT_TRUE(QTest::qWaitFor([tip] { return tip->frameGeometry().topLeft() == QPoint(985, 715); }));
                QTest::mouseClick(tip->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            });
        ASSERT_EQ(shown, QStringList{QStringLiteral("TipOfTheDayDialog")});
        MainWindow* window = mainWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(VirtualDesktop::waitForFrame(window));
        QTest::qWait(400);
        window->resize(1280, 800);
        window->move(300, 180);
        ASSERT_TRUE(QTest::qWaitFor([window] { return window->frameGeometry().topLeft() == QPoint(300, 180); }));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(WindowPlacement::MainLeft(S::Main).read(), 300);
        ASSERT_EQ(WindowPlacement::MainWidth(S::Main).read(), 1280);
        ASSERT_EQ(WindowPlacement::MainLeft(S::Tip).read(), 985);
        EXPECT_EQ(
            ChildTest::run(test, home.path(), {QStringLiteral("DISPLAY=") + VirtualDesktop::secondScreen()}, 120000),
            0);
        return;
    }

    qputenv("HOME", QFile::encodeName(firstHome));
    SettingsStore::setFilePath(firstHome + QStringLiteral("/settings.ini"));
    PreviousInstance::setSocketFolder(firstHome + QStringLiteral("/runtime"));
    // Whole on the available area of the screen it is shown on, the second one, and still there a
    // moment later.
    const auto wholeOnItsScreen = [](QWidget* window) {
        const QScreen* screen = window->windowHandle()->screen();
        EXPECT_EQ(screen->geometry().size(), QSize(1024, 768)) << window->objectName().toStdString();
        const QRect area = screen->availableGeometry();
        const bool came = QTest::qWaitFor([&] { return area.contains(window->frameGeometry()); }, 5000);
        QTest::qWait(400);
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(came && area.contains(frame))
            << window->objectName().toStdString() << " at " << frame.x() << "," << frame.y() << " " << frame.width()
            << "x" << frame.height() << " on " << area.width() << "x" << area.height();
    };
    const QStringList shown = ModalWindows::whileRunning(
        [&] { EXPECT_EQ(Program::Main({QStringLiteral("tarnwick")}, firstHome), StartupOutcome::WithCatalog); },
        [&](QWidget* tip) {
            EXPECT_TRUE(VirtualDesktop::waitForFrame(tip));
            wholeOnItsScreen(tip);
            QTest::mouseClick(tip->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
    ASSERT_EQ(shown, QStringList{QStringLiteral("TipOfTheDayDialog")});
    MainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(VirtualDesktop::waitForFrame(window));
    wholeOnItsScreen(window);
}

// The first start on a desktop of 1600 x 1000, with nothing stored: the window takes most of
// the screen, every toolbar button shows on its bar, the disk list's columns show their cells
// whole, and so do the fields of the disk's properties. The desktop's own fonts and icon theme
// decide those widths, so it runs on a real X desktop.
TEST_F(StartupDesktop, TheFirstStartGivesTheWindowAndItsColumnsRoom)
{
    if (!VirtualDesktop::inside()) {
        EXPECT_EQ(VirtualDesktop::run(QStringLiteral("StartupDesktop.TheFirstStartGivesTheWindowAndItsColumnsRoom")),
                  0);
        return;
    }
    // The look the program gives itself at start: the toolbars' pictures come from the icon theme.
    DesktopLook::apply();
    RealWindowLayers layers;
    const QString catalog = catalogOfTwoDisks(
        {QStringLiteral("UPDATE Boxes SET Name = 'Cabinet A-D/Shelf 3' WHERE ID = 1"),
         QStringLiteral("UPDATE CDs SET FolderName = 'Holiday photographs 2019', Label = 'PHOTOS_2019', "
                        "DriveType = 'CDROM', TotalSize = 238371344, Capacity = 700000000, FreeSpace = 461628656, "
                        "ContainsOfFiles = 12345, ContainsOfFolders = 678, Comment = 'Copied from the old laptop'")});
    ASSERT_EQ(Program::Main({QStringLiteral("tarnwick"), catalog}, home.path()), StartupOutcome::WithCatalog);
    MainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(VirtualDesktop::waitForFrame(window));
    QApplication::processEvents();

    const QSize area = window->screen()->availableGeometry().size();
    EXPECT_GE(window->width(), area.width() * 3 / 4);
    EXPECT_GE(window->height(), area.height() * 3 / 4);
    EXPECT_LE(window->frameGeometry().width(), area.width());
    QTreeView* disks = window->lists()->diskView();
    ASSERT_GT(disks->model()->rowCount(), 0);
    for (int c = 0; c < disks->model()->columnCount(); ++c) {
        if (!disks->isColumnHidden(c)) {
            EXPECT_LE(static_cast<QAbstractItemView*>(disks)->sizeHintForColumn(c), disks->columnWidth(c))
                << disks->model()->headerData(c, Qt::Horizontal).toString().toStdString();
        }
    }

    // Every button of the three bars is on the bar, none behind its overflow menu, with the
    // disk-type button of the catalog's CD shown too.
    ASSERT_TRUE(window->commandAction(cmd(CommandId::TbCdRom))->isVisible());
    expectEveryButtonOnItsBar(window);

    // The disk's properties show every text of their fields whole, on each page.
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            UserActions::clickDiskRow(window, 1);
            UserActions::chooseFromMenus(window, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskProperties)});
        },
        [&](QWidget* properties) {
            auto* pages = properties->findChild<QTabBar*>();
            for (int page = 0; pages && page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                QApplication::processEvents();
                for (QLineEdit* field : properties->findChildren<QLineEdit*>()) {
                    if (field->isReadOnly() && field->isVisibleTo(properties) && !field->text().isEmpty()) {
                        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->width() - 4)
                            << field->text().toStdString();
                    }
                }
            }
            ModalWindows::pressEscape(properties);
        });
    EXPECT_EQ(shown, QStringList{QStringLiteral("PropertiesDialog")});
}

TEST_F(StartupWindow, WithoutACatalogTheTitleIsTheApplicationTitleAlone)
{
    const QString missing = home.filePath(QStringLiteral("x.tnwc"));
    EXPECT_EQ(Program::Main({QStringLiteral("tarnwick"), missing}, home.path()), StartupOutcome::WithoutCatalog);
    EXPECT_FALSE(QFileInfo::exists(missing));
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_EQ(mainWindow()->windowTitle(), AppInfo::AppTitle);
}

TEST_F(StartupWindow, AMissingCatalogOpensTheOptionsDialogOnItsCatalogPageWhereANewOneCanBeMade)
{
    RealWindowLayers layers;
    ScriptedPrompts prompts;
    ScriptedFileDialogs files;
    const QString missing = home.filePath(QStringLiteral("gone.tnwc"));
    EXPECT_EQ(Program::Main({QStringLiteral("tarnwick"), missing}, home.path()), StartupOutcome::WithoutCatalog);
    EXPECT_EQ(prompts.texts(), QStringList{lngDatabaseNotFoundHint + QStringLiteral("\r\n") + missing});

    auto* dialog = qobject_cast<OptionsDialog*>(visibleWindow("OptionsDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), mainWindow());
    // The main window stays usable beside it.
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(dialog->List1->currentRow(), 5);
    EXPECT_EQ(dialog->pages->currentWidget(), dialog->Pref[6]);
    EXPECT_EQ(dialog->fdDatabasePath->toPlainText(), missing);
    EXPECT_EQ(dialog->fdSize->text(), lngDatabaseNotFound);
    EXPECT_TRUE(dialog->fdSize->font().bold());
    EXPECT_FALSE(dialog->bnMoveDatabase->isEnabled());
    EXPECT_FALSE(dialog->bnClearDatabase->isEnabled());

    // "Create new database" from here: the page and the main window show the new catalog.
    const QString made = home.filePath(QStringLiteral("new.tnwc"));
    files.chooseNext(made);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_EQ(dialog->fdDatabasePath->toPlainText(), made);
    EXPECT_FALSE(dialog->fdSize->font().bold());
    EXPECT_TRUE(dialog->bnMoveDatabase->isEnabled());
    EXPECT_TRUE(dialog->bnClearDatabase->isEnabled());
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("Tarnwick Deluxe - ") + made);

    // "Open Database" takes a catalog chosen in the file dialog back into the main window.
    const QString second = home.filePath(QStringLiteral("second.tnwc"));
    files.chooseNext(second);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    ASSERT_EQ(mainWindow()->windowTitle(), QStringLiteral("Tarnwick Deluxe - ") + second);
    files.chooseNext(made);
    QTest::mouseClick(dialog->bnDatabasePath, Qt::LeftButton);
    EXPECT_EQ(CatalogPath, made);
    EXPECT_EQ(dialog->fdDatabasePath->toPlainText(), made);
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("Tarnwick Deluxe - ") + made);

    // Esc closes it for good.
    const QPointer<OptionsDialog> watched(dialog);
    ModalWindows::pressEscape(dialog);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_NE(mainWindow(), nullptr);
}

TEST_F(StartupWindow, APathThatIsNoCatalogFileIsToldAndTheProgramStartsWithoutACatalog)
{
    RealWindowLayers layers;
    const QString folder = home.filePath(QStringLiteral("a folder.tnwc"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = home.filePath(QStringLiteral("pipe.tnwc"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = home.filePath(QStringLiteral("socket.tnwc"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::copy(socketName.cbegin(), socketName.cend(), address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const QString linkToFolder = home.filePath(QStringLiteral("folder link.tnwc"));
    ASSERT_TRUE(QFile::link(folder, linkToFolder));
    const QString danglingLink = home.filePath(QStringLiteral("gone link.tnwc"));
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("nothing here.tnwc")), danglingLink));

    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"a folder", folder},
        {"a named pipe", fifo},
        {"a character device", QStringLiteral("/dev/null")},
        {"a socket", socketPath},
        {"a link to a folder", linkToFolder},
        {"a link that leads nowhere", danglingLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompts prompts;
        EXPECT_EQ(Program::Main({QStringLiteral("tarnwick"), c.path}, home.path()), StartupOutcome::WithoutCatalog);
        EXPECT_EQ(prompts.texts(), (QStringList{lngNotADatabaseFile + QStringLiteral("\r\n") + c.path,
                                                lngDatabaseNotFoundHint + QStringLiteral("\r\n") + c.path}));
        EXPECT_EQ(visibleWindow("ProgramErrorDialog"), nullptr);
        ASSERT_NE(mainWindow(), nullptr);
        EXPECT_TRUE(mainWindow()->isVisible());
        EXPECT_EQ(mainWindow()->windowTitle(), AppInfo::AppTitle);
        EXPECT_NE(visibleWindow("OptionsDialog"), nullptr);
        EXPECT_FALSE(DatabaseOpen || WorkspaceOpen);

        delete mainWindow();
        PreviousInstance::reset();
        ErrorHandling::resetState();
    }
    // Nothing was made or changed at any of the paths.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QDir(folder).isEmpty());
    struct stat st;
    EXPECT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(QFileInfo::exists(danglingLink));
    EXPECT_TRUE(QFileInfo(danglingLink).isSymLink());
    ::close(listener);
}

// Runs in a second process: a start while the parent test's instance runs.
TEST(StartupWindowChild, ASecondStartHandsOverAndEnds)
{
    const QString runtime = ChildTest::childArgument();
    if (runtime.isEmpty() || runtime == QLatin1String("error"))
        GTEST_SKIP() << "runs only as the second process of another test";
    PreviousInstance::setSocketFolder(runtime);
    MainWindow::installLoader();
    EXPECT_EQ(Program::Main({QStringLiteral("tarnwick")}, QString()), StartupOutcome::Refused);
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(SettingsStore::filePath()));
    MainFormFrame::setLoader({});
    PreviousInstance::reset();
}

TEST_F(StartupWindow, ASecondStartBringsTheMinimizedFirstBack)
{
    ASSERT_EQ(Program::Main({QStringLiteral("tarnwick")}, home.path()), StartupOutcome::WithCatalog);
    MainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());

    EXPECT_EQ(ChildTest::run(QStringLiteral("StartupWindowChild.ASecondStartHandsOverAndEnds"),
                             home.filePath(QStringLiteral("runtime"))),
              0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isMinimized(); }, 5000));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window, 2000));
}

// Runs in a second process: the documents folder is a file, so start-up fails before the
// main window exists.
TEST(StartupWindowChild, AnErrorBeforeTheMainWindowLeavesTheErrorWindowWhoseClosingEndsTheProgram)
{
    if (ChildTest::childArgument() != QLatin1String("error"))
        GTEST_SKIP() << "runs only as the second process of another test";
    QFile documents(QDir::home().filePath(QStringLiteral("Documents")));
    ASSERT_TRUE(documents.open(QIODevice::WriteOnly));
    documents.close();
    ProgramErrorDialog::installReportPresenter();
    MainWindow::installLoader();

    EXPECT_EQ(Program::Main({QStringLiteral("tarnwick")}, QString()), StartupOutcome::Failed);
    EXPECT_EQ(mainWindow(), nullptr);
    QWidget* error = visibleWindow("ProgramErrorDialog");
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->isModal());
    QTimer::singleShot(100, [error] {
        // A start meanwhile does not hand over to this process, which has no main window.
        SingleInstance later;
        EXPECT_EQ(later.start(), SingleInstance::Role::First);
        QTest::mouseClick(error->findChild<QPushButton*>(QStringLiteral("bnOK")), Qt::LeftButton);
    });
    // A program that never ends is killed by the parent and counts as a failure.
    EXPECT_EQ(ProgramLoop::run(), 0);
}

// The user's right click on the program's tray icon, then the item of its menu.
void chooseFromTrayMenu(MainWindow* window, qint32 id)
{
    EXPECT_TRUE(VirtualDesktop::chooseFromTrayMenu(window->commandAction(id)));
}

// Runs in a second process on a desktop with a tray: the program as main.cpp starts it,
// minimized into the tray, ended with the tray menu's Exit.
TEST(StartupWindowChild, ExitFromTheTrayEndsTheProgramHiddenThere)
{
    if (!VirtualDesktop::inside())
        GTEST_SKIP() << "runs only as the second process of another test";
    RealWindowLayers layers;
    UserSettings::Pref::TipOfTheDayAtStart.write(false);
    UserSettings::Pref::MinimizeToTray.write(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    ASSERT_EQ(Program::Main({QStringLiteral("tarnwick")}, QString()), StartupOutcome::WithCatalog);
    MainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The title bar's minimize button: the window manager iconifies it and tells the program.
    window->windowHandle()->setWindowStates(Qt::WindowMinimized);
    ASSERT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }));

    QTimer::singleShot(100, [window] { chooseFromTrayMenu(window, cmd(CommandId::TrayExit)); });
    // A program that never ends is killed by the parent and counts as a failure.
    EXPECT_EQ(ProgramLoop::run(), 0);
    EXPECT_FALSE(DatabaseOpen || WorkspaceOpen);
    // Nothing of it answers a later start any more.
    SingleInstance later;
    EXPECT_EQ(later.start(), SingleInstance::Role::First);
}

TEST_F(StartupDesktop, ExitFromTheTrayEndsTheProgramWhileItsWindowIsHidden)
{
    EXPECT_EQ(VirtualDesktop::run(QStringLiteral("StartupWindowChild.ExitFromTheTrayEndsTheProgramHiddenThere"),
                                  VirtualDesktop::WithTray),
              0);
}

// Runs in a second process on a desktop with a tray: the program as main.cpp starts it, with
// real message boxes, minimized into the tray after the disk list's Comment column was hidden.
// The windows that the tray menu opens while the main window is hidden there are then the only
// ones shown; each is answered with a click, and the program stays in the tray. Its Exit ends
// it, and the closing stores the columns.
TEST(StartupWindowChild, WindowsClosedWhileTheMainWindowIsInTheTrayLeaveTheProgramThere)
{
    if (!VirtualDesktop::inside())
        GTEST_SKIP() << "runs only as the second process of another test";
    RealWindowLayers layers;
    QtPrompts messages;
    Prompts::setPresenter(&messages);
    // A machine without an optical drive, until the second case puts two in.
    FakeVolumes machine;
    UserSettings::Pref::TipOfTheDayAtStart.write(false);
    UserSettings::Pref::MinimizeToTray.write(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    ASSERT_EQ(Program::Main({QStringLiteral("tarnwick")}, QString()), StartupOutcome::WithCatalog);
    MainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const int comment = int(Lists::DiskColumn::Comment);
    ASSERT_FALSE(Lists::readColumnLayout(Lists::DiskListColumns()).isHidden(comment));
    // Comment hidden with the disk list's column menu: only the closing stores it.
    QHeaderView* header = window->lists()->diskView()->columns()->header();
    UserActions::choosePopupItems([header] { UserActions::rightClickHeader(header); },
                                  {HeaderMenus::DiskColumnCommand(comment + 1)});
    ASSERT_TRUE(header->isSectionHidden(comment));
    // The title bar's minimize button: the window manager iconifies it and tells the program.
    window->windowHandle()->setWindowStates(Qt::WindowMinimized);
    ASSERT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }));

    struct Case {
        const char* what;
        qint32 command;
        const char* window;
        std::function<void()> before;
        std::function<void(QWidget*)> answer;
    };
    const std::vector<Case> cases{
        {"Insert CD: the message that there is no drive", cmd(CommandId::TrayClose), "QMessageBox", [] {},
         [](QWidget* message) {
             EXPECT_EQ(static_cast<QMessageBox*>(message)->text(), lngNoOpticalDrive);
             QTest::mouseClick(static_cast<QMessageBox*>(message)->button(QMessageBox::Ok), Qt::LeftButton);
         }},
        {"Eject CD: the chooser between two drives", cmd(CommandId::TrayEject), "DriveChooser",
         [&machine] {
             machine.addDisk(QStringLiteral("sr0"), 11, 0, FakeVolumes::Bus::Sata, true, true);
             machine.addDisk(QStringLiteral("sr1"), 11, 1, FakeVolumes::Bus::Sata, true, true);
         },
         [](QWidget* chooser) { ModalWindows::pressEscape(chooser); }},
    };
    size_t answered = 0;
    bool exitChosen = false;
    std::function<void()> next = [&] {
        if (answered == cases.size()) {
            exitChosen = true;
            chooseFromTrayMenu(window, cmd(CommandId::TrayExit));
            return;
        }
        const Case& c = cases[answered];
        SCOPED_TRACE(c.what);
        c.before();
        const QStringList shown = ModalWindows::whileRunning([&] { chooseFromTrayMenu(window, c.command); }, c.answer);
        EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.window)});
        ++answered;
        // A moment later the program still runs, its window still in the tray.
        QTimer::singleShot(500, [&] {
            EXPECT_FALSE(window->isVisible());
            EXPECT_NE(VirtualDesktop::trayIconWindow(), nullptr);
            next();
        });
    };
    QTimer::singleShot(100, next);
    // A program that never ends is killed by the parent and counts as a failure.
    EXPECT_EQ(ProgramLoop::run(), 0);
    EXPECT_EQ(answered, cases.size()) << "the program ended when a window closed";
    EXPECT_TRUE(exitChosen);
    EXPECT_FALSE(DatabaseOpen || WorkspaceOpen);
    EXPECT_TRUE(Lists::readColumnLayout(Lists::DiskListColumns()).isHidden(comment))
        << "the closing did not store the columns";
    Prompts::setPresenter(nullptr);
}

TEST_F(StartupDesktop, WindowsClosedWhileTheMainWindowIsInTheTrayLeaveTheProgramThere)
{
    EXPECT_EQ(VirtualDesktop::run(
                  QStringLiteral("StartupWindowChild.WindowsClosedWhileTheMainWindowIsInTheTrayLeaveTheProgramThere"),
                  VirtualDesktop::WithTray),
              0);
}

// Runs in a second process on a desktop with a tray: the program as main.cpp starts it on a
// catalog that is not there, so the options dialog opens beside the main window. The main window
// goes into the tray and comes back with a click on the icon: the dialog comes back with it, not
// minimized, over it where the pointer reaches it. The toolbar's Options then brings that dialog
// forward, and no second one opens.
TEST(StartupWindowChild, TheOptionsDialogOfAMissingCatalogComesBackFromTheTrayWithTheMainWindow)
{
    if (!VirtualDesktop::inside())
        GTEST_SKIP() << "runs only as the second process of another test";
    RealWindowLayers layers;
    ScriptedPrompts prompts;
    UserSettings::Pref::TipOfTheDayAtStart.write(false);
    UserSettings::Pref::MinimizeToTray.write(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000));
    const QString missing = QDir::home().filePath(QStringLiteral("gone.tnwc"));
    ASSERT_EQ(Program::Main({QStringLiteral("tarnwick"), missing}, QString()), StartupOutcome::WithoutCatalog);
    MainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    auto* options = qobject_cast<OptionsDialog*>(visibleWindow("OptionsDialog"));
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));

    bool done = false;
    QTimer::singleShot(0, [&] {
        // Closed with its close box at the end, the main window ends the program.
        const auto end = qScopeGuard([window] { window->close(); });
        // The title bar's minimize button: the program puts the window into the tray.
        VirtualDesktop::minimize(window);
        ASSERT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }));
        ASSERT_TRUE(VirtualDesktop::clickTrayIcon(Qt::LeftButton));
        ASSERT_TRUE(QTest::qWaitFor([window] { return window->isVisible() && !window->isMinimized(); }));
        EXPECT_TRUE(QTest::qWaitFor([options] { return options->isVisible() && !options->isMinimized(); }));
        // Over the main window: the pointer's click on a page of its list reaches it.
        QListWidgetItem* item = options->List1->item(0);
        const QPoint onItem = options->List1->viewport()->mapToGlobal(options->List1->visualItemRect(item).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::topLevelAt(onItem) == options->windowHandle(); }));
        ASSERT_TRUE(VirtualDesktop::clickAt(onItem, Qt::LeftButton));
        EXPECT_TRUE(QTest::qWaitFor([&] { return options->List1->currentRow() == 0; }));
        // The toolbar's Options, clicked with the pointer: the dialog that is open comes forward,
        // no second one opens.
        QWidget* button = window->ToolBar3->widgetForAction(window->commandAction(cmd(CommandId::TbOptions)));
        const QStringList opened = ModalWindows::whileRunning(
            [button, options] {
                ASSERT_TRUE(VirtualDesktop::clickAt(button->mapToGlobal(button->rect().center()), Qt::LeftButton));
                EXPECT_TRUE(QTest::qWaitFor([options] { return options->isActiveWindow(); }));
            },
            ModalWindows::pressEscape);
        EXPECT_EQ(opened, QStringList{});
        int dialogs = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            dialogs += qobject_cast<OptionsDialog*>(w) && w->isVisible() ? 1 : 0;
        EXPECT_EQ(dialogs, 1);
        done = true;
    });
    // A program that never ends is killed by the parent and counts as a failure.
    EXPECT_EQ(ProgramLoop::run(), 0);
    EXPECT_TRUE(done);
}

TEST_F(StartupDesktop, TheOptionsDialogOfAMissingCatalogComesBackFromTheTrayWithTheMainWindow)
{
    EXPECT_EQ(
        VirtualDesktop::run(
            QStringLiteral("StartupWindowChild.TheOptionsDialogOfAMissingCatalogComesBackFromTheTrayWithTheMainWindow"),
            VirtualDesktop::WithTray),
        0);
}

TEST(StartupWindowErrors, AnErrorBeforeTheMainWindowEndsTheProgramWhenItsWindowCloses)
{
    EXPECT_EQ(ChildTest::run(
                  QStringLiteral(
                      "StartupWindowChild.AnErrorBeforeTheMainWindowLeavesTheErrorWindowWhoseClosingEndsTheProgram"),
                  QStringLiteral("error"), 15000),
              0);
}

// The catalog on the command line is held by another program (the sqlite3 shell after BEGIN
// EXCLUSIVE): start-up asks whether to wait for it. Cancel starts without a catalog and leaves
// the file as it was; Retry waits again and opens it once the other program has let go, with
// what that program wrote.
TEST_F(StartupWindow, ACatalogThatAnotherProgramHoldsIsWaitedForWhileTheUserSaysSo)
{
    RealWindowLayers layers;
    ScriptedPrompts prompts;
    ScriptedFileDialogs files;
    std::vector<std::string> reports;
    ErrorHandling::setReportPresenter([&](bool) { reports.push_back(ErrorHandling::ErrReportText().toStdString()); });
    Database::setDefaultBusyTimeout(100);
    const QString catalog = home.filePath(QStringLiteral("held.tnwc"));
    ASSERT_EQ(CatalogMaintenance::CreateDB(catalog, false), 1);
    Program::Closing();

    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry ? "Retry" : "Cancel");
        prompts.clear();
        const QByteArray before = TestCatalog::bytes(catalog);
        auto other = std::make_unique<TestCatalog::OtherProgramLock>(catalog);
        if (retry)
            other->connection().execute(
                QStringLiteral("UPDATE Categories SET Name = 'Renamed elsewhere' WHERE ID = 2"));
        prompts.whenShown = [&](const Prompts::Message& m) {
            if (m.text == lngCatalogInUse && prompts.shown().size() == 2)
                other->release();
        };
        if (retry) {
            prompts.answerNext(Prompts::Answer::Retry);
            prompts.answerNext(Prompts::Answer::Retry);
        } else {
            prompts.answerNext(Prompts::Answer::Cancel);
        }
        const StartupOutcome outcome = Program::Main({QStringLiteral("tarnwick"), catalog}, home.path());

        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.shown()[0].text, lngCatalogInUse);
        EXPECT_EQ(prompts.shown()[0].buttons, Prompts::Buttons::RetryCancel);
        EXPECT_TRUE(reports.empty()) << reports.front();
        ASSERT_NE(mainWindow(), nullptr);
        if (retry) {
            EXPECT_EQ(outcome, StartupOutcome::WithCatalog);
            EXPECT_EQ(prompts.texts(), (QStringList{lngCatalogInUse, lngCatalogInUse}));
            EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("Tarnwick Deluxe - ") + catalog);
            EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT Name FROM Categories WHERE ID = 2")).toString(),
                      QStringLiteral("Renamed elsewhere"));
        } else {
            // The no-catalog state, with the options dialog to open or make another.
            EXPECT_EQ(outcome, StartupOutcome::WithoutCatalog);
            EXPECT_EQ(prompts.texts(),
                      (QStringList{lngCatalogInUse, lngDatabaseNotFoundHint + QStringLiteral("\r\n") + catalog}));
            EXPECT_FALSE(DatabaseOpen);
            EXPECT_TRUE(IsNotConnected);
            EXPECT_EQ(mainWindow()->windowTitle(), AppInfo::AppTitle);
            EXPECT_NE(visibleWindow("OptionsDialog"), nullptr);
            other.reset();
            EXPECT_EQ(TestCatalog::bytes(catalog), before);
        }
        other.reset();
        delete visibleWindow("OptionsDialog");
        delete mainWindow();
        Program::Closing();
        PreviousInstance::reset();
        RecentCatalogs::MRUList.clear();
    }
    Database::setDefaultBusyTimeout(0);
    ErrorHandling::setReportPresenter({});
}

// The most recent catalog is no longer where the recent list says (moved or deleted by
// another program): start-up opens the options dialog on its catalog page, which says so.
TEST_F(StartupWindow, AMissingRecentCatalogOpensTheOptionsDialogOnItsCatalogPage)
{
    RealWindowLayers layers;
    ScriptedPrompts prompts;
    ScriptedFileDialogs files;
    const QString gone = home.filePath(QStringLiteral("moved away/films.tnwc"));
    // Another catalog, used before, is still where the recent list says.
    const QString kept = home.filePath(QStringLiteral("kept.tnwc"));
    ASSERT_EQ(CatalogMaintenance::CreateDB(kept, false), 1);
    Program::Closing();
    SettingsStore::write(SettingsStore::Section::Recent, QStringLiteral("1"), gone);
    SettingsStore::write(SettingsStore::Section::Recent, QStringLiteral("2"), kept);
    RecentCatalogs::MostRecentCatalog.write(gone);
    EXPECT_EQ(Program::Main({QStringLiteral("tarnwick")}, home.path()), StartupOutcome::WithoutCatalog);
    // The message names the catalog it looked for.
    EXPECT_EQ(prompts.texts(), QStringList{lngDatabaseNotFoundHint + QStringLiteral("\r\n") + gone});
    auto* dialog = qobject_cast<OptionsDialog*>(visibleWindow("OptionsDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->pages->currentWidget(), dialog->Pref[6]);
    EXPECT_EQ(dialog->fdDatabasePath->toPlainText(), gone);
    EXPECT_EQ(dialog->fdSize->text(), lngDatabaseNotFound);
    EXPECT_EQ(mainWindow()->windowTitle(), AppInfo::AppTitle);

    // The other catalog opened from File > Recent files, while the options window stays open
    // beside the main window: its catalog page shows the catalog in use.
    MainWindow* w = mainWindow();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QString digit;
    for (qint32 id = cmd(CommandId::RecentFirst); id <= cmd(CommandId::RecentLast); ++id) {
        if (QAction* item = w->commandAction(id); item && item->isVisible() && item->text().endsWith(kept))
            digit = item->text().mid(1, 1);
    }
    ASSERT_FALSE(digit.isEmpty());
    UserActions::chooseFromMenus(w, {cmd(CommandId::FileMenu), cmd(CommandId::FileRecentMenu)});
    QTest::keyClick(w->commandMenu(cmd(CommandId::FileRecentMenu)), Qt::Key(Qt::Key_0 + digit.toInt()));
    QApplication::processEvents();
    ASSERT_EQ(CatalogPath, kept);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->fdDatabasePath->toPlainText(), kept);
    EXPECT_NE(dialog->fdSize->text(), lngDatabaseNotFound);
    EXPECT_FALSE(dialog->fdSize->font().bold());
    EXPECT_TRUE(dialog->bnMoveDatabase->isEnabled());
    EXPECT_TRUE(dialog->bnClearDatabase->isEnabled());
    delete dialog;
}

// Runs in a second process: the program on films.tnwc of the parent's home (the argument),
// with the parent's settings, where File > New makes new.tnwc and is killed at its first
// write to the new catalog.
TEST_F(StartupWindow, NewCatalogKilledChild)
{
    const QString parentHome = ChildTest::childArgument();
    if (parentHome.isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    SettingsStore::setFilePath(parentHome + QStringLiteral("/settings.ini"));
    RealWindowLayers layers;
    ScriptedPrompts prompts;
    ScriptedFileDialogs files;
    ASSERT_EQ(Program::Main({QStringLiteral("tarnwick"), parentHome + QStringLiteral("/films.tnwc")}, home.path()),
              StartupOutcome::WithCatalog);
    files.chooseNext(parentHome + QStringLiteral("/new.tnwc"));
    if (!killAtFirstDatabaseWrite())
        std::_Exit(KillNotArranged);
    UserActions::chooseFromMenus(mainWindow(), {cmd(CommandId::FileMenu), cmd(CommandId::FileNew)});
    ADD_FAILURE() << "the new catalog was made without a write";
}

// What File > New left when it was killed while it made the catalog (the work file beside
// the new catalog and its journal) goes at the next start, and at the next File > New of a
// program that ran meanwhile. Files of such names that the program did not make stay, also
// one at the very name that the work file would take.
TEST_F(StartupWindow, WhatAKilledNewCatalogLeftGoesAtTheNextStartOrNew)
{
    RealWindowLayers layers;
    ScriptedPrompts prompts;
    ScriptedFileDialogs files;
    const QString films = home.filePath(QStringLiteral("films.tnwc"));
    const QString made = home.filePath(QStringLiteral("new.tnwc"));
    ASSERT_EQ(CatalogMaintenance::CreateDB(films, false), 1);
    Program::Closing();
    const QByteArray users = "the user's own";
    const QStringList usersFiles = {QStringLiteral("notes_New.tnwc"), QStringLiteral("notes_New.tnwc-journal"),
                                    QStringLiteral("new_New.tnwc")};
    const auto writeUsers = [&](const QString& name) {
        QFile f(home.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(users);
    };
    writeUsers(usersFiles[0]);
    writeUsers(usersFiles[1]);
    const auto catalogFiles = [this] {
        return QDir(home.path()).entryList({QStringLiteral("*.tnwc*")}, QDir::Files | QDir::Hidden);
    };
    // Names in order, as one text that a failure shows.
    const auto names = [](QStringList list) {
        list.sort();
        return list.join(u' ').toStdString();
    };
    const auto startOn = [&] {
        ASSERT_EQ(Program::Main({QStringLiteral("tarnwick"), films}, home.path()), StartupOutcome::WithCatalog);
    };
    const auto endProgram = [] {
        delete mainWindow();
        Program::Closing();
        PreviousInstance::reset();
        RecentCatalogs::MRUList.clear();
    };

    const struct {
        const char* what;
        bool usersFileAtTheName; // the user's own new_New.tnwc
        bool atStart;            // else at File > New of the program that ran meanwhile
    } cases[] = {
        {"the name free, removed at the next start", false, true},
        {"the name free, removed at the next File > New", false, false},
        {"the user's own file at the name, removed at the next start", true, true},
        {"the user's own file at the name, removed at the next File > New", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.usersFileAtTheName)
            writeUsers(usersFiles[2]);
        const QStringList before = catalogFiles();
        if (!c.atStart)
            startOn();
        const int rc = ChildTest::run(QStringLiteral("StartupWindow.NewCatalogKilledChild"), home.path());
        if (rc == KillNotArranged)
            GTEST_SKIP() << "this system refuses the filter that kills at a database write";
        EXPECT_EQ(rc, -1);
        // The work file and its journal, beside the user's file when that has the name.
        const QString work = c.usersFileAtTheName ? QStringLiteral("new_New(1).tnwc") : QStringLiteral("new_New.tnwc");
        EXPECT_EQ(names(catalogFiles()), names(before + QStringList{work, work + QStringLiteral("-journal")}));

        if (c.atStart) {
            startOn();
            EXPECT_EQ(names(catalogFiles()), names(before));
        } else {
            files.chooseNext(made);
            UserActions::chooseFromMenus(mainWindow(), {cmd(CommandId::FileMenu), cmd(CommandId::FileNew)});
            QApplication::processEvents();
            EXPECT_EQ(CatalogPath, made);
            EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("Tarnwick Deluxe - ") + made);
            ASSERT_TRUE(QFile::remove(made));
            EXPECT_EQ(names(catalogFiles()), names(before));
        }
        endProgram();
        for (const QString& name : usersFiles) {
            if (before.contains(name)) {
                EXPECT_EQ(TestCatalog::bytes(home.filePath(name)), users) << name.toStdString();
            }
        }
    }
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'|').toStdString();
}
