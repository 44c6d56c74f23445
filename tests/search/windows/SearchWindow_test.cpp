// The search window offscreen: its defaults, a search from the Search button and from Enter,
// the notice, Stop and closing during a run, the menus, and what it keeps when it closes.

#include "search/windows/SearchWindow.h"

#include "base/InterfaceTexts.h"
#include "core/windows/DateField.h"
#include "lists/ListColumns.h"
#include "lists/windows/ListHeader.h"
#include "search/SearchTestSupport.h"
#include "search/windows/QtSearchWindows.h"
#include "state/CommandNumbers.h"
#include "support/ChildTest.h"
#include "support/TestLocales.h"
#include "support/windows/IconThemes.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using Lists::SearchColumn;

namespace {

// Drives one real SearchWindow at a time on the catalog that SearchCatalog sets up, mostly with
// simulated clicks and keys. A search runs to its end inside the key press or click that starts
// it, so a test reads the result list and the status text straight afterwards. Whatever has to
// happen during a run or while a menu is open is therefore queued or connected beforehand. What a
// window keeps goes through SettingsStore and the catalog, and tests check it by deleting the
// window and opening another.
QStringList menuTexts(const QMenu* menu)
{
    // iconText() gives an item's text without the mnemonic ampersand, so the results compare
    // directly with the plain interface texts. A checked item gets a trailing asterisk.
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            out << QStringLiteral("-");
        else
            out << a->iconText() + (a->isChecked() ? QStringLiteral("*") : QString());
    }
    return out;
}

} // namespace

class SearchWindowTest : public SearchCatalog {
protected:
    void SetUp() override
    {
        SearchCatalog::SetUp();
        // Needs the catalog from the base set-up, so it comes second. The scope tests expect
        // exactly one and three rows in the scope list, so they have to start without recorded
        // scopes.
        exec(QStringLiteral("DELETE FROM SearchWhere"));
    }
    void TearDown() override
    {
        // The window goes before the catalog it works on. A test may already have deleted it; the
        // pointer is then null and the delete does nothing.
        delete window.data();
        SearchCatalog::TearDown();
    }
    // Only the latest window is remembered. A test that opens a second one deletes the first
    // itself, because TearDown would no longer reach it.
    SearchWindow* open(const CatalogSearch::SearchPreset& preset = {})
    {
        window = new SearchWindow(preset);
        window->show();
        return window;
    }
    // How the user starts the search after typing.
    enum class Start { Enter, SearchButton };
    // The user's way into the search text: a click into it, its text replaced by typing, then
    // Enter on the control that has the focus or a click on Search.
    void type(const QString& text, Start start = Start::Enter)
    {
        window->activateWindow();
        // A failed ASSERT in this helper leaves only the helper; the calling test goes on and
        // fails at its own checks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::mouseClick(window->cmbName->lineEdit(), Qt::LeftButton);
        QWidget* focus = QApplication::focusWidget();
        // The click goes to the line edit, but the combo box is its focus proxy and holds the
        // focus, so the keys are sent to the combo box.
        ASSERT_EQ(focus, window->cmbName);
        // Clearing by keys also serves an empty text: type(QString()) deletes what is there, types
        // nothing and then starts the search.
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_Delete);
        QTest::keyClicks(focus, text);
        // Guards against completion from the history: with "*.jpg" stored, a typed "*" has to stay
        // "*".
        EXPECT_EQ(window->cmbName->currentText(), text);
        if (start == Start::Enter)
            QTest::keyClick(focus, Qt::Key_Return);
        else
            QTest::mouseClick(window->bnSearch, Qt::LeftButton);
    }
    // A right click on the result list at p; answers the menu that opens: clicks the items of
    // choose in turn (an item of a submenu after the submenu's own), or closes it with Escape.
    // Returns the texts of the menu of the last item clicked (without one: the menu's).
    QStringList rightClick(const QPoint& p, const QStringList& choose = {})
    {
        QStringList texts;
        bool opened = false;
        // The menu runs an event loop of its own inside the mouse click below, which returns only
        // when the menu has closed. The answer is therefore queued first and runs from that inner
        // loop, filling the locals captured by reference.
        QTimer::singleShot(0, window, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            opened = menu != nullptr;
            if (!menu)
                return;
            // Read before anything is clicked, so the marks show the state in which the menu
            // opened, not the effect of the choice.
            texts = menuTexts(menu);
            if (choose.isEmpty())
                QTest::keyClick(menu, Qt::Key_Escape);
            for (const QString& text : choose) {
                QAction* item = nullptr;
                for (QAction* a : menu->actions())
                    if (a->iconText() == text)
                        item = a;
                // Escape closes the menu here as well; otherwise its event loop would keep the
                // outer click from returning.
                if (!item) {
                    ADD_FAILURE() << "no menu item " << text.toStdString();
                    QTest::keyClick(menu, Qt::Key_Escape);
                    return;
                }
                const QPoint at = menu->actionGeometry(item).center();
                QTest::mouseMove(menu, at);
                QTest::mouseClick(menu, Qt::LeftButton, {}, at);
                // An item with a submenu opens it rather than ending the menu, so the next text is
                // looked up there once it is the active popup. For {lngSortBy, lngArrangeByLoan}
                // the returned texts are those of the Sort by submenu.
                if (item->menu()) {
                    menu = item->menu();
                    EXPECT_TRUE(QTest::qWaitFor([menu] { return QApplication::activePopupWidget() == menu; }));
                    texts = menuTexts(menu);
                }
            }
        });
        QTest::mouseClick(window->resultView()->viewport(), Qt::RightButton, {}, p);
        EXPECT_TRUE(opened);
        return texts;
    }
    // Where the row of key is drawn; a click with ctrl (or without) there selects it.
    QPoint rowPoint(const QString& key) const
    {
        const int row = window->results().rowOf(key);
        EXPECT_GE(row, 0) << key.toStdString();
        // Takes the first column that is not hidden, since a hidden column has no area to click.
        // This keeps the point usable after a test hides columns.
        for (int c = 0; c < window->results().columnCount(); ++c)
            if (!window->resultView()->isColumnHidden(c))
                return window->resultView()->visualRect(window->results().index(row, c)).center();
        return {};
    }
    QStringList history() const
    {
        QStringList out;
        for (int i = 0; i < window->cmbName->count(); ++i)
            out << window->cmbName->itemText(i);
        return out;
    }
    // Keys in row order, joined by blanks, so a comparison checks the order of the results as well
    // as their number. An empty list gives an empty string.
    QString windowKeys() const
    {
        QStringList out;
        for (int r = 0; r < window->results().rowCount(); ++r)
            out << window->results().keyOf(r);
        return out.join(u' ');
    }

    // Becomes null by itself when the window is deleted, which lets tests delete the window early.
    QPointer<SearchWindow> window;
};

TEST_F(SearchWindowTest, OpensWithTheDefaultCriteriaTheHistoryAndTheSavedSort)
{
    // The settings have to be in place before open(), because the new window reads its history and
    // sort from them.
    SettingsStore::write(QStringLiteral("SearchName"), QStringLiteral("0"), QStringLiteral("older"));
    SettingsStore::write(QStringLiteral("ColumnHeaders81\\Other"), QStringLiteral("SortKey"), QStringLiteral("5"));
    SettingsStore::write(QStringLiteral("ColumnHeaders81\\Other"), QStringLiteral("SortOrder"), QStringLiteral("1"));
    open();
    EXPECT_EQ(window->windowTitle(), lngSearch);
    EXPECT_TRUE(window->chName->isChecked());
    EXPECT_TRUE(window->chFolders->isChecked());
    EXPECT_TRUE(window->chFiles->isChecked());
    EXPECT_TRUE(window->chSubFolders->isChecked());
    EXPECT_FALSE(window->chDisks->isChecked());
    EXPECT_FALSE(window->chComment->isChecked());
    EXPECT_FALSE(window->chArchives->isVisible());
    EXPECT_FALSE(window->bnStop->isEnabled());
    EXPECT_FALSE(window->fdDateMin->isEnabled());
    EXPECT_FALSE(window->fdSizeMax->isEnabled());
    EXPECT_FALSE(window->chR->isEnabled());
    EXPECT_EQ(window->cmbSizeMin->currentText(), lngKB);
    EXPECT_EQ(window->cmbAttr->currentIndex(), 0);
    EXPECT_EQ(window->fdDateMax->date(), QDate::currentDate());
    // The one stored entry is offered in the list but not placed in the edit field, which starts
    // empty.
    EXPECT_EQ(window->cmbName->count(), 1);
    EXPECT_EQ(window->cmbName->currentText(), "");
    EXPECT_EQ(window->results().sortKey(), 5);
    EXPECT_EQ(window->results().sortOrder(), 1);
    // Without a preset every drive type is ticked.
    EXPECT_EQ(window->driveTypeList()->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(window->driveTypeList()->item(r)->checkState(), Qt::Checked);
    EXPECT_GE(window->minimumWidth(), 700);

    // A limit box enables its inputs and keeps their values while it is off.
    window->chSizeMin->setChecked(true);
    window->fdSizeMin->setText(QStringLiteral("12"));
    EXPECT_TRUE(window->fdSizeMin->isEnabled());
    EXPECT_TRUE(window->cmbSizeMin->isEnabled());
    window->chSizeMin->setChecked(false);
    EXPECT_FALSE(window->cmbSizeMin->isEnabled());
    EXPECT_EQ(window->fdSizeMin->text(), "12");
    // The 12 is still in the field, but with its box off it is no limit for the search.
    EXPECT_FALSE(window->criteria().sizeMin.on);
}

// The dates of the Advanced page as the user types them: a click on the day and two digits
// change the day; the whole date typed over the selected field is the date, day included. In
// the C locale and in three whose dates have other parts, each in a process of its own.
namespace {

// One locale with the keys to type in it and the text the field should then show. The year in
// wholeDate has to be written as 2024, because the test replaces those digits to get a second
// date.
struct TypedParts {
    const char* locale;
    const char* month;     // February typed over the month
    const char* wholeDate; // 1 January 2024 typed over the whole field
    const char* shown;     // how the field shows 1 February 2023
};
// The parent process passes a row's index to the child as its argument, so the child finds its
// locale and texts here again.
const TypedParts PartsTyped[] = {
    {"C.UTF-8", "Feb", "01 Jan 2024", "1 Feb 2023"},
    {"en_US.UTF-8", "2", "1/1/2024", "2/1/2023"},
    {"en_GB.UTF-8", "02", "01/01/2024", "01/02/2023"},
    {"de_DE.UTF-8", "02", "01.01.2024", "01.02.2023"},
};

} // namespace

TEST_F(SearchWindowTest, ADateTypedIntoADateFieldIsTheDateSearched)
{
    // Without an argument this is the parent: it runs this same test once per locale in a child
    // process, expects exit code 0 from each and checks nothing else itself.
    if (ChildTest::childArgument().isEmpty()) {
        for (int i = 0; i < int(std::size(PartsTyped)); ++i) {
            EXPECT_EQ(TestLocales::runIn(QString::fromLatin1(PartsTyped[i].locale),
                                         QStringLiteral("SearchWindowTest.ADateTypedIntoADateFieldIsTheDateSearched"),
                                         QString::number(i)),
                      0)
                << PartsTyped[i].locale;
        }
        return;
    }
    const TypedParts& c = PartsTyped[ChildTest::childArgument().toInt()];
    // Stops the child if the locale did not take effect, since the typed parts fit only their own
    // locale.
    ASSERT_TRUE(TestLocales::runningIn(QString::fromLatin1(c.locale)));
    open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTabBar* tabs = window->TabControl1->tabBar();
    // The date fields are on the second tab and do not count as visible until its page is shown.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_TRUE(window->fdDateMin->isVisible());
    // The fields are disabled while their boxes are off, so both boxes are ticked before anything
    // is typed.
    QTest::mouseClick(window->chDateMin, Qt::LeftButton);
    QTest::mouseClick(window->chDateMax, Qt::LeftButton);
    // The starting date differs from every date expected later in day, month and year, so a part
    // that was not taken over shows up.
    window->fdDateMin->setDate(QDate(2025, 3, 19));
    window->fdDateMax->setDate(QDate(2025, 3, 19));

    UserActions::clickDatePart(window->fdDateMin, QDateTimeEdit::DaySection);
    ASSERT_EQ(QApplication::focusWidget(), window->fdDateMin);
    // Only the day may change: 19 March 2025 becomes 1 March 2025.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01"));
    EXPECT_EQ(window->fdDateMin->date(), QDate(2025, 3, 1)) << window->fdDateMin->text().toStdString();
    // The month, then the year, each clicked and typed over.
    UserActions::clickDatePart(window->fdDateMin, QDateTimeEdit::MonthSection);
    // Continues from 1 March 2025: the month gives 1 February 2025, and the year typed next gives
    // 1 February 2023.
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.month));
    UserActions::clickDatePart(window->fdDateMin, QDateTimeEdit::YearSection);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2023"));
    EXPECT_EQ(window->fdDateMin->date(), QDate(2023, 2, 1)) << window->fdDateMin->text().toStdString();
    EXPECT_EQ(window->fdDateMin->text(), QString::fromUtf8(c.shown));

    UserActions::clickDatePart(window->fdDateMax, QDateTimeEdit::MonthSection);
    ASSERT_EQ(QApplication::focusWidget(), window->fdDateMax);
    // Ctrl+A widens the selection from the clicked month to the whole field, so the typed date
    // replaces all of it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.wholeDate));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window->fdDateMax->date(), QDate(2024, 1, 1)) << window->fdDateMax->text().toStdString();
    // Tab from the year of From into To selects To's first part; the parts typed one after
    // the other, each whole part or separator moving on to the next, give the date.
    UserActions::clickDatePart(window->fdDateMin, QDateTimeEdit::YearSection);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window->fdDateMax);
    // The year 2022 differs from the 2024 entered before, so a date left over from the first entry
    // would fail the check.
    QTest::keyClicks(QApplication::focusWidget(),
                     QString::fromUtf8(c.wholeDate).replace(QStringLiteral("2024"), QStringLiteral("2022")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window->fdDateMax->date(), QDate(2022, 1, 1)) << window->fdDateMax->text().toStdString();

    // From is now later than To, and the criteria still hand over both dates as entered, neither
    // swapped nor adjusted.
    const CatalogSearch::SearchCriteria criteria = window->criteria();
    EXPECT_EQ(criteria.dateMin, QDate(2023, 2, 1));
    EXPECT_EQ(criteria.dateMax, QDate(2022, 1, 1));
}

TEST_F(SearchWindowTest, OpenedForAScopeTicksOnlyThatScopeAndRecordsIt)
{
    CatalogSearch::SearchPreset preset;
    preset.pIDCD = 1;
    // The path is given with a trailing slash, and the scope list shows it without one.
    preset.pPath = QStringLiteral("/media/cd/Music/");
    open(preset);
    for (int r = 0; r < window->driveTypeList()->rowCount(); ++r)
        EXPECT_EQ(window->driveTypeList()->item(r)->checkState(), Qt::Unchecked);
    ASSERT_EQ(window->scopeList()->rowCount(), 1);
    EXPECT_EQ(window->scopeList()->item(0, 0)->text(), "Holiday CD");
    EXPECT_EQ(window->scopeList()->item(0, 1)->text(), "/media/cd/Music");
    EXPECT_EQ(window->scopeList()->item(0, 0)->checkState(), Qt::Checked);
    // An empty text finds everything within the scope, here the two files under the Music folder.
    type(QString());
    EXPECT_EQ(windowKeys(), "ID110 ID111");
    EXPECT_EQ(window->statusText(1), "2 Files, 0 Folders, 0 Disks");
}

// A category, a location and a contact with the same ID, each searched once, are three rows of
// the scope list, each with the picture of its own tree, on every desktop's icon theme: the
// category "Others" and the location "Others" are told apart.
TEST_F(SearchWindowTest, GroupScopesOfTheThreeTreesShowThePicturesOfTheirTrees)
{
    // Opening a window with a preset is enough to record its scope; no search is run. The ID stays
    // 1 while the mode changes, so the three scopes must not be merged into one row.
    for (const qint16 mode : {0, 1, 2}) {
        CatalogSearch::SearchPreset preset;
        preset.pIDCD = 1;
        preset.pPath = QStringLiteral("-");
        preset.pInCat = true;
        preset.pCatMode = mode;
        open(preset);
        delete window.data();
    }
    for (const QString& theme : IconThemes::desktopThemes()) {
        SCOPED_TRACE(theme.toStdString());
        DesktopIconTheme desktop(theme);
        // A new window for each theme, opened without a preset, so the three rows come from what
        // was recorded and their icons from the theme now set.
        open();
        const QStandardItemModel* scopes = window->scopeList();
        ASSERT_EQ(scopes->rowCount(), 3);
        QStringList names;
        std::vector<QImage> pictures;
        for (int r = 0; r < 3; ++r) {
            names << scopes->item(r, 0)->text();
            EXPECT_EQ(scopes->item(r, 1)->text(), QString());
            const QImage picture = IconThemes::picture(scopes->item(r, 0)->icon());
            // A single empty picture would still differ from the other two, so each one must also
            // draw something.
            EXPECT_TRUE(IconThemes::drawsSomething(picture)) << r;
            // Compares each picture with all those before it: none for row 0, one for row 1 and
            // two for row 2, which covers every pair.
            for (size_t before = 0; before < pictures.size(); ++before)
                EXPECT_NE(picture, pictures[before]) << "row " << r << " looks like row " << before;
            pictures.push_back(picture);
        }
        // Sorted because the test makes no claim about the order of the rows.
        names.sort();
        EXPECT_EQ(names,
                  (QStringList{QStringLiteral("Others"), QStringLiteral("Others"), QStringLiteral("Quilleran")}));
        delete window.data();
    }
}

TEST_F(SearchWindowTest, EnterSearchesAndNothingFoundShowsTheNotice)
{
    open();
    type(QStringLiteral("red"));
    EXPECT_EQ(windowKeys(), "ID100");
    EXPECT_EQ(window->statusText(1), "1 File, 0 Folders, 0 Disks");
    EXPECT_FALSE(window->resultView()->notice());
    EXPECT_EQ(window->cmbName->itemText(0), "red");
    EXPECT_TRUE(window->bnSearch->isEnabled());
    EXPECT_FALSE(window->bnStop->isEnabled());

    window->cmbName->setEditText(QStringLiteral("no such thing"));
    window->bnSearch->click();
    EXPECT_EQ(window->results().rowCount(), 0);
    EXPECT_TRUE(window->resultView()->notice());
    EXPECT_EQ(window->statusText(1), "0 Files, 0 Folders, 0 Disks");
    // A text that finds nothing still enters the history, next to "red".
    EXPECT_EQ(window->cmbName->count(), 2);

    // An invalid pattern is told, and nothing runs.
    ScriptedPrompts prompts;
    window->cmbName->setEditText(QStringLiteral("[abc"));
    window->bnSearch->click();
    // The unclosed bracket brings up exactly one message. The history keeps its two entries, since
    // a refused text is not recorded.
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(window->cmbName->count(), 2);
}

TEST_F(SearchWindowTest, TheSearchRunsTheTextAsTypedAndPutsItFirstInTheHistory)
{
    QStringList fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen << QStringLiteral("t%1").arg(i);
    // With fifteen entries stored, the new text takes the first place and the last one, t14, drops
    // out, so fifteen remain.
    QStringList fifteenAfter = QStringList{QStringLiteral("new")} + fifteen;
    fifteenAfter.removeLast();
    const QString noneFound = QStringLiteral("0 Files, 0 Folders, 0 Disks");
    const QString everything = QStringLiteral("6 Files, 4 Folders, 0 Disks");
    const QString oneFile = QStringLiteral("1 File, 0 Folders, 0 Disks");
    const QString withA = QStringLiteral("4 Files, 1 Folder, 0 Disks");
    // Each case gives the stored history, the text, how it is started, and the history and counts
    // expected. History entries are compared exactly, so "RED" and "red" are two entries although
    // both find the same file. Blanks around a text are kept in the history; a text of blanks only
    // finds everything and is not recorded.
    const struct {
        const char* what;
        QStringList before;
        QString typed;
        Start start;
        QStringList after;
        QString found;
    } cases[] = {
        {"an entry that begins with the text", {"*.jpg"}, "*", Start::SearchButton, {"*", "*.jpg"}, everything},
        {"the same with Enter", {"*.jpg"}, "*", Start::Enter, {"*", "*.jpg"}, everything},
        {"an entry in other letter case", {"p1", "red"}, "RED", Start::SearchButton, {"RED", "p1", "red"}, oneFile},
        {"the same with Enter", {"p1", "red"}, "RED", Start::Enter, {"RED", "p1", "red"}, oneFile},
        {"blanks only", {"a"}, "   ", Start::Enter, {"a"}, everything},
        {"the first text", {}, "red", Start::Enter, {"red"}, oneFile},
        {"a text searched before", {"a", "red", "c"}, "red", Start::Enter, {"red", "a", "c"}, oneFile},
        {"a text with blanks around it", {"a"}, " a ", Start::Enter, {" a ", "a"}, withA},
        {"a new text with fifteen kept", fifteen, "new", Start::SearchButton, fifteenAfter, noneFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString section = QStringLiteral("SearchName");
        // Each window saves its history on closing, so the keys left by the previous case are
        // removed first, including key 16 written below.
        for (int i = 0; i <= 16; ++i)
            SettingsStore::remove(section, QString::number(i));
        for (int i = 0; i < c.before.size(); ++i)
            SettingsStore::write(section, QString::number(i), c.before[i]);
        // Loading ends at the first key that is missing.
        SettingsStore::write(section, QStringLiteral("16"), QStringLiteral("after a gap"));
        open();
        EXPECT_EQ(history(), c.before);
        type(c.typed, c.start);
        EXPECT_EQ(window->cmbName->currentText(), c.typed);
        EXPECT_EQ(window->statusText(1), c.found);
        EXPECT_EQ(history(), c.after);
        window->close();
        QStringList saved;
        for (int i = 0; i < 15; ++i)
            saved << SettingsStore::read(section, QString::number(i));
        EXPECT_EQ(saved.mid(0, c.after.size()), c.after);
        // The keys after the last entry must read as empty; a case with two entries afterwards has
        // thirteen empty ones.
        EXPECT_EQ(saved.mid(c.after.size()), QStringList(15 - c.after.size(), QString()));
        delete window.data();
    }
}

TEST_F(SearchWindowTest, StopAndCloseDuringARunEndItSafely)
{
    // Adds 5000 files named "many 1" to "many 5000" with IDs 1001 to 6000, enough for a run to
    // yield before it is finished.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                        "INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IsFolder) "
                        "SELECT 1000 + i, 1, 'many ' || i, i, 0 FROM n"));
    open();
    // Enter during a run starts nothing; Stop ends the run at the next entry. The progress
    // bar moves at each yield, while events run.
    int yields = 0;
    QMetaObject::Connection during =
        QObject::connect(window->ProgressBar1, &QProgressBar::valueChanged, window, [&](int value) {
            // Zero is skipped, and of the other values only the first one acts, so Enter and Stop
            // are each sent once.
            if (value == 0 || ++yields != 1)
                return;
            EXPECT_TRUE(window->running());
            EXPECT_TRUE(window->progressVisible());
            QTest::keyClick(window->cmbName, Qt::Key_Return);
            window->bnStop->click();
        });
    type(QStringLiteral("many"));
    // Removes the handler before the second run, which must be ended by the close alone and not by
    // Stop.
    QObject::disconnect(during);
    const int found = window->results().rowCount();
    EXPECT_GT(found, 0);
    EXPECT_LT(found, 5000);
    // The entries found before the stop stay in the list and are counted, all of them files.
    EXPECT_EQ(window->statusText(1), CatalogSearch::LanguageConvertedSearchStatusbar(found, 0, 0));
    EXPECT_FALSE(window->progressVisible());

    // A close during a run ends it and closes the window once the run has returned.
    QObject::connect(window->ProgressBar1, &QProgressBar::valueChanged, window, [this](int value) {
        if (value > 0)
            window->close();
    });
    type(QStringLiteral("many"));
    EXPECT_FALSE(window->isVisible());
    // The results are still readable after the close, so closing must not delete the window
    // object.
    EXPECT_LT(window->results().rowCount(), 5000);
}

TEST_F(SearchWindowTest, TheResultMenuOffersWhatTheSelectionAllows)
{
    open();
    window->chDisks->setChecked(true);
    type(QStringLiteral("red holiday"));
    // The two words are matched separately: "red" finds the file ID100 and "holiday" the disk CD1,
    // which appears only because chDisks is ticked.
    ASSERT_EQ(windowKeys().split(u' ').size(), 2) << windowKeys().toStdString();
    const QStringList common = {lngSortBy, QStringLiteral("-"), lngSelectAll, lngInvertSelection};
    QAbstractItemView* list = window->resultView();
    // Below the rows.
    EXPECT_EQ(rightClick(QPoint(5, list->viewport()->height() - 5)), common);
    // A file.
    EXPECT_EQ(rightClick(rowPoint(QStringLiteral("ID100"))),
              (QStringList{lngExecute, lngOpenInExplorer, lngOpenInCatalog, QStringLiteral("-")} + common +
               QStringList{QStringLiteral("-"), lngProperties}));
    // A disk.
    EXPECT_EQ(rightClick(rowPoint(QStringLiteral("CD1"))).front(), lngOpenInExplorer);
    // Two rows, the second added with ctrl.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(QStringLiteral("ID100")));
    EXPECT_EQ(window->results().selectedRows().size(), 2);
    // A right click on a row that is already selected keeps the whole selection, so the entries
    // for a single row are missing.
    EXPECT_EQ(rightClick(rowPoint(QStringLiteral("ID100"))),
              (common + QStringList{QStringLiteral("-"), lngProperties}));

    // Sort by: the columns in display order, the sort column marked.
    rightClick(rowPoint(QStringLiteral("ID100")), {lngSortBy, lngArrangeByLoan});
    EXPECT_EQ(window->results().sortKey(), int(SearchColumn::Loan));
    window->columns()->hideColumn(int(SearchColumn::Path));
    // The texts are read before the click, so the mark on Loan comes from the first choice above,
    // not from this one.
    const QStringList sortItems = rightClick(rowPoint(QStringLiteral("ID100")), {lngSortBy, lngArrangeByLoan});
    EXPECT_EQ(sortItems.size(), 15);
    EXPECT_EQ(sortItems.value(7), lngArrangeByItemDescription);
    EXPECT_EQ(sortItems.filter(QStringLiteral("*")), QStringList{lngArrangeByLoan + u'*'});
    // Choosing the column that is already marked keeps it as the sort column.
    EXPECT_EQ(window->results().sortKey(), int(SearchColumn::Loan));
    // The two functions are each other's inverse for sort commands; a command that is not one of
    // them gives -1.
    EXPECT_EQ(SearchWindow::sortColumnOf(cmd(CommandId::SearchSortTenth)), int(SearchColumn::DiskCase));
    EXPECT_EQ(SearchWindow::sortCommand(int(SearchColumn::DiskCase)), cmd(CommandId::SearchSortTenth));
    EXPECT_EQ(SearchWindow::sortColumnOf(cmd(CommandId::SearchSelectAll)), -1);

    rightClick(rowPoint(QStringLiteral("ID100")), {lngSelectAll});
    EXPECT_EQ(window->results().selectedRows().size(), window->results().rowCount());
    // Every row was selected just before, so inverting leaves none.
    rightClick(rowPoint(QStringLiteral("ID100")), {lngInvertSelection});
    EXPECT_TRUE(window->results().selectedRows().isEmpty());
}

TEST_F(SearchWindowTest, ClosingKeepsTheHistoryAndTheColumns)
{
    open();
    type(QStringLiteral("red"));
    window->columns()->hideColumn(int(SearchColumn::Comment2));
    window->results().sortBy(int(SearchColumn::Date));
    // Closing writes the settings, and the checks below read them without the window's help.
    window->close();
    EXPECT_EQ(SettingsStore::read(QStringLiteral("SearchName"), QStringLiteral("0")), "red");
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders81\\9"), QStringLiteral("Visible")), "0");
    EXPECT_EQ(SettingsStore::read(QStringLiteral("ColumnHeaders81\\Other"), QStringLiteral("SortKey")), "5");

    // A new window starts from the stored values, so this shows that they are also read back.
    delete window.data();
    open();
    EXPECT_TRUE(window->columns()->isColumnHidden(int(SearchColumn::Comment2)));
    EXPECT_EQ(window->results().sortKey(), int(SearchColumn::Date));
    EXPECT_EQ(window->cmbName->itemText(0), "red");
}

TEST_F(SearchWindowTest, TheProgramsOpenerShowsTheWindowModally)
{
    QtSearchWindows windows;
    // DiskSearch is given no window; it reaches one through the SearchWindows object installed
    // here.
    SearchWindows::install(&windows);
    // DiskSearch returns only when its modal window has closed, so the second function closes each
    // one as it appears.
    const QStringList shown = ModalWindows::whileRunning([] { CatalogSearch::DiskSearch(nullptr, 1); },
                                                         [](QWidget* modal) { modal->close(); });
    // Uninstalled while the local object still exists, so no pointer to it remains after the test.
    SearchWindows::uninstall(&windows);
    EXPECT_EQ(shown, QStringList{QStringLiteral("SearchWindow")});
}
