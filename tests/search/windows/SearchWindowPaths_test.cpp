// The search window opened for folders of a volume scanned from the shared table of path
// cases, through the program's window layer, searched with Enter: each folder, its twin that
// differs only in letter case and names outside the Basic Multilingual Plane find exactly the
// entries below them, and the scope list keeps the twins apart when the user ticks them.

#include "search/windows/SearchWindow.h"

#include "scan/ScanTestSupport.h"
#include "search/SearchTestSupport.h"
#include "support/FakeVolumes.h"
#include "support/PathCases.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/RealWindowLayers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>

using Lists::SearchColumn;

namespace {

class SearchWindowPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorHandling::resetState();
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ASSERT_EQ(CatalogMaintenance::CreateDB(dir.filePath(QStringLiteral("paths.tnwc")), false), 1);
        ArchivesSupported = true;
        root = PathCases::mount(fake);
        ASSERT_FALSE(root.isEmpty());
        TestHost host;
        host.texts.driveType = QStringLiteral("REMOVABLE");
        host.texts.userDiskName = QStringLiteral("Paths");
        QString path = root;
        ASSERT_FALSE(Scanner::Scan(path, {}, host));
        IDCD = Scanner::IDCDCounter;
    }
    void TearDown() override
    {
        Program::Closing();
        CatalogPath.clear();
        ArchivesSupported = false;
        Clock::setFixed(QDateTime());
        SettingsStore::setFilePath(QString());
        Scanner::ClearBuffers();
        Scanner::IDCDCounter = Scanner::IDPATHCounter = Scanner::ElementIDCounter = 0;
        ErrorHandling::resetState();
    }

    // The entries of the window's results, as paths below the volume's root, sorted.
    QStringList entries(SearchWindow& w) const
    {
        Statement entry = CatalogDatabase.prepare(
            QStringLiteral("SELECT Paths.Path, Elements.ElementName, Elements.IsFolder FROM Elements "
                           "INNER JOIN Paths ON Paths.IDPATH = Elements.IDPATH WHERE Elements.ID = ?"));
        QStringList out;
        for (int r = 0; r < w.results().rowCount(); ++r) {
            entry.bind(1, Common::GetID1(w.results().keyOf(r)));
            if (entry.step())
                out << PathCases::entryOf(root, entry.columnText(0), entry.columnText(1), entry.columnBool(2));
            entry.reset();
        }
        out.sort();
        return out;
    }

    // Opens the search window for the folder (relative to the volume's root) as the folder
    // commands do, lets act work in it, and closes it.
    void searchFolder(const QString& folder, const std::function<void(SearchWindow&)>& act)
    {
        // A minute after the opening before, so that the newest scope comes first.
        Clock::setFixed(now = now.addSecs(60));
        const QStringList shown =
            ModalWindows::whileRunning([&] { CatalogSearch::FolderSearch(nullptr, IDCD, root + folder); },
                                       [&](QWidget* window) {
                                           auto* w = qobject_cast<SearchWindow*>(window);
                                           if (w)
                                               act(*w);
                                           window->close();
                                       });
        EXPECT_EQ(shown, QStringList{QStringLiteral("SearchWindow")});
    }

    static void pressEnter(SearchWindow& w)
    {
        w.cmbName->lineEdit()->setFocus();
        QTest::keyClick(w.cmbName->lineEdit(), Qt::Key_Return);
    }

    // The scope list's row that shows the folder's path; -1 when none does.
    int scopeRow(SearchWindow& w, const QString& folder) const
    {
        CatalogSearch::ScopeRow row;
        row.path = root + folder;
        for (int r = 0; r < w.scopeList()->rowCount(); ++r) {
            if (w.scopeList()->item(r, 1)->text() == row.shownPath())
                return r;
        }
        return -1;
    }
    // A click on the check box of a row of the scope list.
    static void clickCheckBox(SearchWindow& w, int row)
    {
        auto* view = w.findChild<QTreeView*>(QStringLiteral("ListView4"));
        ASSERT_NE(view, nullptr);
        const QModelIndex index = w.scopeList()->index(row, 0);
        view->scrollTo(index);
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.widget = view;
        option.rect = view->visualRect(index);
        option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
        option.decorationSize = view->iconSize();
        const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    }

    QTemporaryDir dir;
    FakeVolumes fake;
    RealWindowLayers layers;
    ScriptedPrompts prompts;
    QString root;
    qint32 IDCD = 0;
    QDateTime now{QDate(2024, 5, 1), QTime(12, 0)};
};

} // namespace

TEST_F(SearchWindowPaths, SearchThisFolderFindsExactlyTheEntriesBelowTheFolder)
{
    // One folder after the other, so that each twin is opened after the other one was.
    for (const PathCases::Case& c : PathCases::cases()) {
        SCOPED_TRACE(c.what);
        searchFolder(c.folder, [&](SearchWindow& w) {
            // The opening scope is listed first, ticked.
            ASSERT_EQ(scopeRow(w, c.folder), 0);
            EXPECT_EQ(w.scopeList()->item(0)->checkState(), Qt::Checked);
            pressEnter(w);
            EXPECT_EQ(entries(w), c.entries);
            // Times show hours and minutes only, also under the C locale.
            const QString date = w.results().index(0, int(SearchColumn::Date)).data().toString();
            EXPECT_TRUE(QRegularExpression(QStringLiteral(" \\d\\d:\\d\\d$")).match(date).hasMatch())
                << date.toStdString();
            EXPECT_FALSE(QRegularExpression(QStringLiteral(":\\d\\d:\\d\\d$")).match(date).hasMatch())
                << date.toStdString();
        });
    }
}

TEST_F(SearchWindowPaths, TickedTwinsAreSearchedEachForItself)
{
    searchFolder(QStringLiteral("Photos/"), [](SearchWindow&) {});
    searchFolder(QStringLiteral("photos/"), [&](SearchWindow& w) {
        const int lower = scopeRow(w, QStringLiteral("photos/"));
        const int upper = scopeRow(w, QStringLiteral("Photos/"));
        ASSERT_EQ(lower, 0);
        ASSERT_EQ(upper, 1);
        EXPECT_EQ(w.scopeList()->item(upper)->checkState(), Qt::Unchecked);

        // The other twin instead of the opening folder, without its subfolders.
        clickCheckBox(w, lower);
        clickCheckBox(w, upper);
        EXPECT_EQ(w.scopeList()->item(lower)->checkState(), Qt::Unchecked);
        EXPECT_EQ(w.scopeList()->item(upper)->checkState(), Qt::Checked);
        QTest::mouseClick(w.chSubFolders, Qt::LeftButton);
        ASSERT_FALSE(w.chSubFolders->isChecked());
        pressEnter(w);
        EXPECT_EQ(entries(w), (QStringList{QStringLiteral("Photos/2019/"), QStringLiteral("Photos/a.jpg")}));

        // Both twins with their subfolders.
        clickCheckBox(w, lower);
        QTest::mouseClick(w.chSubFolders, Qt::LeftButton);
        pressEnter(w);
        QStringList both = PathCases::cases().at(1).entries + PathCases::cases().at(2).entries;
        both.sort();
        EXPECT_EQ(entries(w), both);
    });
}
