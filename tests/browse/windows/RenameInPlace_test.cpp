// Renaming in the main window's file list with the editor the list opens: Enter stores the new
// name, also one that differs from the old only in letter case, and ends the edit there,
// whatever a double click on the row would do.

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "browse/windows/DiskContentsPane.h"
#include "catalog/ConnectionState.h"
#include "core/UserSettings.h"
#include "lists/FileListModel.h"
#include "lists/ListColumns.h"
#include "lists/windows/FileListView.h"
#include "mainwindow/windows/MainWindow.h"
#include "scan/ScanTestSupport.h"
#include "state/CatalogState.h"
#include "state/ViewState.h"
#include "support/FakeOpener.h"
#include "support/ScriptedPrompts.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/RealWindowLayers.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a real main window over a scanned folder and renames rows through the line edit that F2
// opens in the file list. A test first fills the catalog with scan(), then calls showMainWindow(),
// clicks a row and sends keys to the view and its editor. The outcome is read back twice: names()
// gives what the list model holds, storedName() what the catalog holds. Preferences, view state
// and the report presenter are global, so TearDown puts them back after the window has gone.
class RenameInPlace : public ScanTest {
protected:
    void SetUp() override
    {
        ScanTest::SetUp();
        // The settings path is set ahead of the preferences, so that they are initialised with a
        // file in the test's own folder in force.
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        UserSettings::IniPreferences();
        // QFile::open creates a file but no folder, so docs must exist before the loop reaches
        // docs/inner.txt.
        QDir(tree()).mkpath(QStringLiteral("docs"));
        for (const char* name : {"a.txt", "b.txt", "c.txt", "readme", "docs/inner.txt"}) {
            QFile f(tree() + u'/' + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("text");
        }
        // Read after the preferences are initialised: this is the value that TearDown restores
        // once a test has changed it.
        oldDoubleClick = FileDoubleClickPref;
    }
    void TearDown() override
    {
        // The reverse of showMainWindow(): the window goes while the layers it was built on still
        // exist.
        w.reset();
        layers.reset();
        FileDoubleClickPref = oldDoubleClick;
        IsNotConnected = false;
        ViewState::CurrentTreeMode.clear();
        ViewState::CurrentDType.clear();
        ViewState::CurrentNodeKey.clear();
        // The presenter captured this fixture, so it is dropped here; a report coming later would
        // write to a list that no longer exists.
        ErrorHandling::setReportPresenter({});
        SettingsStore::setFilePath(QString());
        ScanTest::TearDown();
    }

    // Returns void because the fatal assertion inside needs it. The catalog must have been filled
    // before the call.
    void showMainWindow()
    {
        layers = std::make_unique<RealWindowLayers>();
        // Reports are collected as text instead of being shown; the tests end by requiring that
        // none came.
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        IsNotConnected = false;
        w = std::make_unique<MainWindow>();
        ConnectionState::NotConnected(false);
        w->IniToolBar2();
        w->MenuUpdate();
        w->resize(1000, 700);
        w->show();
        // Without an active window QApplication::focusWidget() gives null, and the tests find the
        // rename editor through it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->PreFillTree(QStringLiteral("ID1"));
    }
    Lists::FileListModel& list() const { return w->diskContentsPane()->contents().fileList(); }
    QTreeView* view() const { return w->diskContentsPane()->fileView()->details(); }
    // Names come in the model's row order, so comparing the whole list checks the sort as well as
    // the content.
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < list().rowCount(); ++r)
            out << list().row(r).name;
        return out;
    }
    // Clicks the row that shows name; false when the list has none.
    bool click(const QString& name)
    {
        for (int r = 0; r < list().rowCount(); ++r) {
            if (list().row(r).name != name)
                continue;
            // visualRect() is in viewport coordinates, so the click goes to the viewport and not
            // to the view around it.
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(list().index(r, 0)).center());
            QCoreApplication::processEvents();
            return true;
        }
        return false;
    }
    // Finds an element by either of its two names. After a.txt has become alpha.txt, asking for
    // "a.txt" no longer matches ElementName but still matches RealName, and the answer is
    // "alpha.txt".
    static QString storedName(const QString& oldOrNew)
    {
        return CatalogDatabase
            .lookup(QStringLiteral("SELECT ElementName FROM Elements WHERE ElementName = ? OR RealName = ?"),
                    {oldOrNew, oldOrNew})
            .toString();
    }

    // Declared before the window, so that destruction in reverse order also removes the window
    // first.
    std::unique_ptr<RealWindowLayers> layers;
    std::unique_ptr<MainWindow> w;
    ScriptedPrompts prompts;
    QStringList reports;
    qint16 oldDoubleClick = 0;
};

// Each thing a double click could do leaves its own trace: opening a file or its folder shows in
// the opener, properties show as a modal window, and entering a folder changes the tree's selected
// key.
TEST_F(RenameInPlace, EnterThatConfirmsANewNameDoesNotAlsoOpenTheRow)
{
    struct Case {
        const char* what;
        QString name;
        QString newName;
        qint16 doubleClick; // 0 opens a file, 1 its folder, 2 its properties; a folder is entered
    };
    const Case cases[] = {
        {"a file that a double click opens", QStringLiteral("a.txt"), QStringLiteral("alpha.txt"), 0},
        {"a file whose folder a double click opens", QStringLiteral("b.txt"), QStringLiteral("beta.txt"), 1},
        {"a file whose properties a double click opens", QStringLiteral("c.txt"), QStringLiteral("gamma.txt"), 2},
        {"a folder, which a double click enters", QStringLiteral("docs"), QStringLiteral("papers"), 0},
        {"a name changed in letter case only", QStringLiteral("readme"), QStringLiteral("README"), 0},
    };
    ASSERT_FALSE(scan(tree()));
    showMainWindow();
    const QString root = w->diskContentsPane()->contents().tree().selectedKey();
    ASSERT_FALSE(root.isEmpty());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileDoubleClickPref = c.doubleClick;
        FakeOpener opener;
        ASSERT_TRUE(click(c.name)) << names().join(u' ').toStdString();
        QTest::keyClick(view(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor && view()->isAncestorOf(editor));
        // Selecting everything first makes the typed name replace the whole old one, its ending
        // included, whatever part the editor had selected.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, c.newName);
        // Enter is pressed under a watcher that notes modal windows and closes them with Escape,
        // so an unwanted window fails the check below instead of blocking the test.
        const QStringList windows = ModalWindows::whileRunning(
            [&] {
                QTest::keyClick(editor, Qt::Key_Return);
                // An opening that was queued rather than made at once gets time to happen before
                // the checks.
                QTest::qWait(50);
            },
            ModalWindows::pressEscape);
        EXPECT_TRUE(windows.isEmpty()) << windows.join(u' ').toStdString();
        EXPECT_TRUE(opener.staysUnused()) << opener.calls(0, 0).value(0).join(u' ').toStdString();
        EXPECT_EQ(storedName(c.name), c.newName);
        EXPECT_EQ(w->diskContentsPane()->contents().tree().selectedKey(), root);
        EXPECT_TRUE(names().contains(c.newName)) << names().join(u' ').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), view());
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

// A row renamed in a list sorted by name moves to its place in the sort, and the selection and
// the view go with it.
TEST_F(RenameInPlace, ARenamedRowTakesItsPlaceInTheSortedList)
{
    // More rows than the list shows, so that the row's place in the sort lies out of sight.
    QStringList middle;
    for (int i = 0; i < 60; ++i) {
        // Two digits with a leading zero (7 gives m07.txt) make the order of creation the sorted
        // order, so middle can stand in the expected lists as it is.
        middle << QStringLiteral("m%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        QFile f(tree() + u'/' + middle.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_FALSE(scan(tree()));
    showMainWindow();
    QHeaderView* header = view()->header();
    const int nameColumn = int(Lists::FileColumn::Name);
    // Five pixels into the section keeps the click off its border, where a press could start a
    // resize instead of a sort.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(nameColumn) + 5, header->height() / 2));
    // Folders come ahead of files: docs stands before a.txt although d follows a.
    ASSERT_EQ(names(), QStringList({"docs", "a.txt", "b.txt", "c.txt"}) + middle + QStringList{"readme"});
    ASSERT_TRUE(click(QStringLiteral("a.txt")));
    QTest::keyClick(view(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && view()->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("zeta.txt"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(storedName(QStringLiteral("a.txt")), QStringLiteral("zeta.txt"));
    // The renamed row goes from row 1 to row 64, behind docs, two files, the 60 in the middle and
    // readme.
    EXPECT_EQ(names(), QStringList({"docs", "b.txt", "c.txt"}) + middle + QStringList({"readme", "zeta.txt"}));
    const QList<int> selected = list().selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(list().row(selected[0]).name, QStringLiteral("zeta.txt"));
    // The model's selection and the view's current index are separate, so both are compared with
    // the new row.
    EXPECT_EQ(view()->currentIndex().row(), selected[0]);
    // contains() needs the whole cell inside the viewport, so a row cut off at the edge fails too.
    EXPECT_TRUE(view()->viewport()->rect().contains(view()->visualRect(list().index(selected[0], 0))));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

} // namespace
