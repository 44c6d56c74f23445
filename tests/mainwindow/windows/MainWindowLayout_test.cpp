// The main window's panes as the user sizes them: the folder tree's share of the disk contents
// from the first showing on and at every size, the panes growing and shrinking with the window,
// their dividers taken with the mouse anywhere between the panes, a drag on a pane's title that
// moves no pane, and the sizes coming back as the user left them at the next start.

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "core/UserSettings.h"
#include "mainwindow/windows/MainWindow.h"
#include "support/windows/MouseDrags.h"

#include <QDockWidget>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainWindowLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ErrorHandling::resetState();
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        UserSettings::IniPreferences();
        // Each window opens at the size the test gives it.
        SaveWindowLocationPref = SaveWindowSizePref = false;
    }
    void TearDown() override
    {
        SaveWindowLocationPref = SaveWindowSizePref = true;
        ErrorHandling::setReportPresenter({});
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    // The main window shown at a size, as start-up shows it.
    static std::unique_ptr<MainWindow> open(QSize size)
    {
        auto w = std::make_unique<MainWindow>();
        w->resize(size);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QTest::qWait(20);
        return w;
    }
    static void resize(MainWindow& w, QSize size)
    {
        w.resize(size);
        QTest::qWait(20);
    }
    static QSplitter* contentsSplitter(MainWindow& w) { return w.findChild<QSplitter*>(QStringLiteral("pbResize")); }
    // The folder tree's share of the disk contents pane, in percent.
    static double treeShare(MainWindow& w)
    {
        const QList<int> sizes = contentsSplitter(w)->sizes();
        return 100.0 * sizes.value(0) / (sizes.value(0) + sizes.value(1));
    }
    // The tree's share of the width it takes with the disk list, the upper panes' share of
    // the height they take with the disk contents.
    static double treeWidthShare(MainWindow& w)
    {
        return double(w.pane(1)->width()) / (w.pane(1)->width() + w.pane(2)->width());
    }
    static double upperHeightShare(MainWindow& w)
    {
        return double(w.pane(1)->height()) / (w.pane(1)->height() + w.pane(3)->height());
    }
    QTemporaryDir dir;
    QStringList reports;
};

TEST_F(MainWindowLayout, TheFolderTreeKeepsItsStoredShareOfTheDiskContentsAtEverySize)
{
    SettingsStore::write(SettingsStore::Section::Main, QStringLiteral("SXpc1"), QStringLiteral("40"));
    {
        auto w = open({1000, 700});
        EXPECT_NEAR(treeShare(*w), 40, 1.5);
        resize(*w, {1500, 950});
        EXPECT_NEAR(treeShare(*w), 40, 1.5);
        resize(*w, {800, 560});
        EXPECT_NEAR(treeShare(*w), 40, 1.5);

        // The user drags the splitter to 60 percent; it stays there at every size.
        QSplitter* splitter = contentsSplitter(*w);
        QSplitterHandle* handle = splitter->handle(1);
        const QPoint grip = handle->rect().center();
        const int to = splitter->width() * 60 / 100;
        MouseDrags::dragThroughWindow(handle, grip, grip + QPoint(to - handle->geometry().center().x(), 0));
        EXPECT_NEAR(treeShare(*w), 60, 1.5);
        resize(*w, {1200, 800});
        EXPECT_NEAR(treeShare(*w), 60, 1.5);
        w->close();
    }
    EXPECT_NEAR(SettingsStore::read(SettingsStore::Section::Main, QStringLiteral("SXpc1")).toDouble(), 60, 1.5);
    auto again = open({1000, 700});
    EXPECT_NEAR(treeShare(*again), 60, 1.5);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(MainWindowLayout, ThePanesGrowWithTheWindowAndTheirDividersAreTakenAnywhereBetweenThem)
{
    auto w = open({1000, 700});
    QDockWidget* tree = w->pane(1);
    QDockWidget* disks = w->pane(2);
    QDockWidget* contents = w->pane(3);
    // The tree is the narrowest pane; the upper panes have about half the height.
    EXPECT_LT(tree->width(), disks->width());
    EXPECT_GT(upperHeightShare(*w), 0.35);
    const double across = treeWidthShare(*w);
    const double down = upperHeightShare(*w);
    const int upperHeight = tree->height();

    // Maximised or made smaller, the window keeps the panes' proportions.
    resize(*w, {1600, 1000});
    EXPECT_NEAR(treeWidthShare(*w), across, 0.02);
    EXPECT_NEAR(upperHeightShare(*w), down, 0.02);
    EXPECT_GT(tree->height(), upperHeight * 13 / 10);
    resize(*w, {1000, 700});
    EXPECT_NEAR(upperHeightShare(*w), down, 0.02);

    // The divider below the upper panes moves from anywhere between them and the contents.
    for (int y = tree->geometry().bottom() + 1; y < contents->geometry().top(); ++y) {
        SCOPED_TRACE(y);
        const int before = contents->height();
        const QPoint at(tree->geometry().center().x(), y);
        MouseDrags::dragThroughWindow(w.get(), at, at + QPoint(0, 40));
        EXPECT_NEAR(contents->height(), before - 40, 2);
        MouseDrags::dragThroughWindow(w.get(), at + QPoint(0, 40), at);
    }
    // So does the one between the tree and the disk list.
    for (int x = tree->geometry().right() + 1; x < disks->geometry().left(); ++x) {
        SCOPED_TRACE(x);
        const int before = tree->width();
        const QPoint at(x, tree->geometry().center().y());
        MouseDrags::dragThroughWindow(w.get(), at, at + QPoint(40, 0));
        EXPECT_NEAR(tree->width(), before + 40, 2);
        MouseDrags::dragThroughWindow(w.get(), at + QPoint(40, 0), at);
    }

    // A drag on a pane's title that missed the divider moves no pane, nor puts it behind
    // another as a tab.
    const QRect before = disks->geometry();
    const QPoint title(disks->width() / 2, 5);
    MouseDrags::dragThroughWindow(disks, title, disks->mapFrom(w.get(), tree->geometry().center()));
    EXPECT_TRUE(w->tabifiedDockWidgets(tree).isEmpty());
    EXPECT_TRUE(w->tabifiedDockWidgets(disks).isEmpty());
    EXPECT_EQ(disks->geometry(), before);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(MainWindowLayout, ThePanesComeBackAsTheUserLeftThem)
{
    QRect tree;
    QRect disks;
    QRect contents;
    double across = 0;
    double down = 0;
    {
        auto w = open({1000, 700});
        // The user moves both dividers.
        const QRect t = w->pane(1)->geometry();
        const QPoint below(t.center().x(), (t.bottom() + w->pane(3)->geometry().top()) / 2);
        MouseDrags::dragThroughWindow(w.get(), below, below + QPoint(0, 60));
        const QPoint beside((t.right() + w->pane(2)->geometry().left()) / 2, t.center().y());
        MouseDrags::dragThroughWindow(w.get(), beside, beside + QPoint(80, 0));
        tree = w->pane(1)->geometry();
        disks = w->pane(2)->geometry();
        contents = w->pane(3)->geometry();
        across = treeWidthShare(*w);
        down = upperHeightShare(*w);
        ASSERT_NEAR(tree.width(), t.width() + 80, 2);
        w->close();
    }
    {
        // Opened at the same size: the same panes; opened larger: the same proportions.
        auto w = open({1000, 700});
        EXPECT_EQ(w->size(), QSize(1000, 700));
        EXPECT_EQ(w->pane(1)->geometry(), tree);
        EXPECT_EQ(w->pane(2)->geometry(), disks);
        EXPECT_EQ(w->pane(3)->geometry(), contents);
        w->close();
    }
    auto larger = open({1500, 1000});
    EXPECT_NEAR(treeWidthShare(*larger), across, 0.02);
    EXPECT_NEAR(upperHeightShare(*larger), down, 0.02);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

} // namespace
