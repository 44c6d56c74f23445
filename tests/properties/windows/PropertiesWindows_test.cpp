// The properties window offscreen: its pages for each kind of item, OK by F2, Escape, the
// loan page's buttons, the read-only restrictions, and OK on an entry keeping what the window
// does not let the user edit.

#include "../PropertiesTestSupport.h"

#include "core/windows/DateField.h"
#include "lists/ListColumns.h"
#include "properties/windows/PropertiesDialog.h"
#include "properties/windows/QtPropertiesWindows.h"
#include "support/ContentsPane.h"
#include "support/QStringPrinting.h"
#include "support/windows/IconThemes.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Drives a PropertiesDialog through its widgets, then compares what the window shows, what SQL
// reads back from the catalog and what the list rows show. The fixture puts disk 1 into both the
// catalog and the disk list before a test starts, so a test can tell whether OK also updated a row
// that was already listed. Disk windows are loaded through open(), which returns while the window
// stays up. Windows for entries can also be started by showEntries of the installed
// QtPropertiesWindows, and are then answered from a callback while they run. Program errors end up
// in reports, which a test expects to be empty where storing must succeed.
class PropertiesWindow : public PropertiesCatalog {
protected:
    void SetUp() override
    {
        PropertiesCatalog::SetUp();
        // Error reports become texts in reports, so a test can check that none came and print them
        // if one did. The lambda holds this fixture's address, which is why TearDown has to remove
        // it.
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        addDisk(1, 1, 1);
        exec(QStringLiteral("UPDATE CDs SET Drive_Folder = '/media/usb/', DriveRoot = '/media/usb/' WHERE IDCD = 1"));
        listDisk(1);
    }
    void TearDown() override
    {
        // The presenter goes first, so that nothing reported later can reach a fixture that is
        // being destroyed.
        ErrorHandling::setReportPresenter({});
        PropertiesCatalog::TearDown();
    }
    // Sets the logic's fields before load(), which works from them, and waits until the window is
    // exposed so that visibility and key checks hold. The ASSERT ends only this helper: after a
    // failure here the calling test still goes on.
    void open(PropertiesDialog& w, bool callBorrow = false)
    {
        w.logic().IsRoot = true;
        // A disk is named by its plain number together with IsRoot; an entry is named by a text
        // such as in(5), as the file test below does.
        w.logic().ID = QStringLiteral("1");
        // With true the window opens on its second tab, the loan page, even for a disk that is not
        // lent.
        w.logic().IsCallBorrow = callBorrow;
        w.load();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    static QStringList tabs(const PropertiesDialog& w)
    {
        QStringList out;
        for (int i = 0; i < w.TabControl1->count(); ++i)
            out << w.TabControl1->tabText(i);
        return out;
    }

    // The texts of the errors reported since SetUp, in the order they came.
    QStringList reports;
};

TEST_F(PropertiesWindow, ADiskShowsItsPagesAndF2StoresItsTexts)
{
    PropertiesDialog w;
    open(w);
    EXPECT_EQ(tabs(w), (QStringList{lngGeneral, lngLoanMenu}));
    // The first tab of a disk shows Frame2 and Frame3, the second Frame4 alone. Frame1 belongs to
    // entries and stays hidden on both.
    EXPECT_TRUE(w.Frame2->isVisible() && w.Frame3->isVisible());
    EXPECT_FALSE(w.Frame1->isVisible() || w.Frame4->isVisible());
    w.TabControl1->setCurrentIndex(1);
    EXPECT_TRUE(w.Frame4->isVisible());
    EXPECT_FALSE(w.Frame2->isVisible() || w.Frame3->isVisible());
    // The disk has no loan yet, so one can only be started; ending and cancelling need a current
    // loan.
    EXPECT_TRUE(w.bnLoanStart->isEnabled());
    EXPECT_FALSE(w.bnLoanEnd->isEnabled() || w.bnLoanCancel->isEnabled());
    w.TabControl1->setCurrentIndex(0);

    w.fdDriveShow->setText(QStringLiteral("Renamed"));
    w.fdComment->setPlainText(QStringLiteral("A comment"));
    w.fdDiskNumber->setFocus();
    // The x is refused while the digits around it are taken, which leaves 042 in the field. The
    // catalog then holds the number 42, without the leading zero.
    QTest::keyClicks(w.fdDiskNumber, QStringLiteral("0x42"));
    EXPECT_EQ(w.fdDiskNumber->text(), QStringLiteral("042"));
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT FolderName || '|' || Comment || '|' || DiskNumber FROM CDs")),
              QStringLiteral("Renamed|A comment|42"));
    // The list was not filled again here: OK itself has to bring the new name into the row.
    EXPECT_EQ(list.row(0).name, QStringLiteral("Renamed"));
}

TEST_F(PropertiesWindow, ACommentTypedOverTwoLinesShowsItsFirstLineInTheDiskList)
{
    PropertiesDialog w;
    open(w);
    w.fdComment->setFocus();
    QTest::keyClicks(w.fdComment, QStringLiteral("first"));
    QTest::keyClick(w.fdComment, Qt::Key_Return);
    QTest::keyClicks(w.fdComment, QStringLiteral("second"));
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(column(QStringLiteral("SELECT Comment FROM CDs")), QStringLiteral("first\nsecond"));
    // The cell ends at the first line break and marks the rest with " ...". This first check reads
    // the row as OK updated it, the one after the refill reads it as built from the catalog, and
    // the two must agree.
    EXPECT_EQ(list.index(0, int(Lists::DiskColumn::Comment)).data().toString(), QStringLiteral("first ..."));
    // The list filled anew from the catalog shows the same.
    list.clear();
    listDisk(1);
    EXPECT_EQ(list.index(0, int(Lists::DiskColumn::Comment)).data().toString(), QStringLiteral("first ..."));
}

// The comment box takes as many characters as the field holds, typed or pasted, a character
// outside the basic plane whole or not at all; OK stores what it holds, and the disk list shows
// its beginning, again with whole characters, as it does when it is filled from the catalog.
TEST_F(PropertiesWindow, ACommentTakesTheWholeFieldAndTheDiskListShowsItsBeginningWithWholeCharacters)
{
    // Both lengths count QChars, that is UTF-16 units, not visible characters.
    const qsizetype field = Common::FieldTextLength;
    const qsizetype cell = Common::ShownTextLength;
    // This character lies outside the basic plane and takes two units, so smiles(n) is 2n units
    // long, and smiles(field) is twice what the box can hold.
    const QString smile = QStringLiteral("\U0001F600");
    const auto smiles = [&](qsizetype n) { return smile.repeated(n); };
    // How a text that differs ends, for the message.
    const auto ending = [](const QString& text) {
        // The last unit tells a split pair from a whole one: a text cut inside the character ends
        // in U+d83d, a whole one in U+de00. The empty text is handled apart because back() needs
        // at least one character.
        return QStringLiteral("%1 characters ending in U+%2")
            .arg(text.size())
            .arg(text.isEmpty() ? 0 : text.back().unicode(), 4, 16, QLatin1Char('0'))
            .toStdString();
    };
    const struct {
        const char* what;
        QString pasted;
        QString typed;
        // The row with one letter before the pairs relies on an odd field length. With 5 units,
        // the letter and 5 / 2 = 2 pairs fill it exactly, while pairs alone leave one unit unused.
        // With an even length the letter would leave room for one pair fewer.
        QString held;  // what the box holds, and OK stores
        // The same row relies on an even cell length. With 4 units, the letter and 4 / 2 - 1 = 1
        // pair take 3, and a second pair would end at 5, so it is left out whole. If either length
        // changes between odd and even, these rows need new values.
        QString shown; // the disk list's cell
    } cases[] = {
        {"typed up to the last character", QString(field - 1, u'x'), QStringLiteral("yz"),
         QString(field - 1, u'x') + u'y', QString(cell, u'x')},
        {"pasted beyond the field", QString(field + 1000, u'p'), QStringLiteral("q"), QString(field, u'p'),
         QString(cell, u'p')},
        {"pairs from the first character", smiles(field), QString(), smiles(field / 2), smiles(cell / 2)},
        {"pairs after one letter", u'n' + smiles(field), QString(), u'n' + smiles(field / 2),
         u'n' + smiles(cell / 2 - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens a new window on the same disk, so from the second case on the box starts
        // with the comment that the case before stored.
        PropertiesDialog w;
        open(w);
        w.fdComment->setFocus();
        QWidget* box = QApplication::focusWidget();
        ASSERT_EQ(box, w.fdComment);
        // All of what an earlier case stored is selected, and the paste replaces it.
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // These keys arrive after the paste. In the first case one unit is still free, so y is
        // taken and z refused; in the second the paste has filled the box and q is refused.
        QTest::keyClicks(box, c.typed);
        const QString held = w.fdComment->toPlainText();
        // Compared inside EXPECT_TRUE so that a failure prints the length and the last unit rather
        // than two texts as long as the field.
        EXPECT_TRUE(held == c.held) << ending(held);
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(column(QStringLiteral("SELECT Comment FROM CDs")) == c.held);
        const auto shown = [this] { return list.index(0, int(Lists::DiskColumn::Comment)).data().toString(); };
        EXPECT_TRUE(shown() == c.shown) << ending(shown());
        // Filling the list again drops the cell that OK wrote, so the second check sees the text
        // as cut on reading from the catalog.
        list.clear();
        listDisk(1);
        EXPECT_TRUE(shown() == c.shown) << ending(shown());
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST_F(PropertiesWindow, ADiskNumberBeyondTheFieldCannotBeTypedOrPasted)
{
    PropertiesDialog w;
    open(w);
    w.fdDiskNumber->setFocus();
    // Eleven nines are typed and nine stay, since a tenth would pass 2147483647. The limit is the
    // value and not a count of digits: the ten digits of 2147483647 are accepted below.
    QTest::keyClicks(w.fdDiskNumber, QStringLiteral("99999999999"));
    EXPECT_EQ(w.fdDiskNumber->text(), QStringLiteral("999999999"));
    w.fdDiskNumber->clear();
    // One more than the largest 32-bit signed number. The paste is refused as a whole, not
    // shortened to the digits that would fit, so the field stays empty for the next paste.
    QApplication::clipboard()->setText(QStringLiteral("2147483648"));
    w.fdDiskNumber->paste();
    EXPECT_EQ(w.fdDiskNumber->text(), QString());
    QApplication::clipboard()->setText(QStringLiteral("2147483647"));
    w.fdDiskNumber->paste();
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT DiskNumber FROM CDs")), QStringLiteral("2147483647"));
}

TEST_F(PropertiesWindow, EscapeStoresNothingAndTheLoanPageOpensWhenAsked)
{
    PropertiesDialog w;
    open(w, true);
    EXPECT_EQ(w.TabControl1->currentIndex(), 1);
    EXPECT_TRUE(w.Frame4->isVisible());
    w.fdComment->setPlainText(QStringLiteral("dropped"));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // IFNULL turns a missing comment into a dash, so a comment that was never stored can be told
    // from one stored as empty text.
    EXPECT_EQ(column(QStringLiteral("SELECT IFNULL(Comment, '-') FROM CDs")), QStringLiteral("-"));
}

// The loan page draws the contact as a person on the icon theme of each desktop, never with
// the picture of the command that adds a contact.
TEST_F(PropertiesWindow, TheLoanPageDrawsTheContactAsAPerson)
{
    for (const QString& theme : IconThemes::desktopThemes()) {
        SCOPED_TRACE(theme.toStdString());
        // The theme is set before the window is built and, being declared first, outlives it, so
        // the window draws its picture under this theme.
        DesktopIconTheme desktop(theme);
        PropertiesDialog w;
        open(w, true);
        ASSERT_TRUE(w.pbUser->isVisible());
        // QImage compares size and format as well as pixels. The drawn picture is therefore
        // brought to a fixed format, and the command's picture is asked for at the same width.
        const QImage drawn = w.pbUser->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        // An empty picture would also differ from the command's and let the next check pass, so it
        // is ruled out here.
        EXPECT_FALSE(drawn.isNull());
        EXPECT_TRUE(drawn != IconThemes::picture(QIcon::fromTheme(QStringLiteral("contact-new")), drawn.width()))
            << "drawn as the command that adds a contact";
    }
}

TEST_F(PropertiesWindow, AReturnedLoanGoesToTheHistoryOnOk)
{
    lend(1, 1, true, QDate(2024, 1, 2), QStringLiteral("lent"));
    PropertiesDialog w;
    open(w, true);
    EXPECT_EQ(w.fdBorrower->text(), QStringLiteral("Quilleran"));
    EXPECT_TRUE(w.bnLoanEnd->isEnabled() && w.bnInfo->isEnabled());
    // The click changes the page at once: the loan moves into the history list, the contact is
    // emptied and a new loan can be started. The catalog is read after OK.
    QTest::mouseClick(w.bnLoanEnd, Qt::LeftButton);
    EXPECT_EQ(w.lvLoanHistory->topLevelItemCount(), 1);
    EXPECT_TRUE(w.bnLoanStart->isEnabled());
    EXPECT_FALSE(w.bnLoanEnd->isEnabled());
    EXPECT_TRUE(w.fdBorrower->text().isEmpty());
    QTest::mouseClick(w.bnOK, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(column(QStringLiteral("SELECT IDHistory || ' ' || LoanComment FROM LoanHistory")),
              QStringLiteral("1 lent"));
    // A disk without a current loan holds -1 as its contact.
    EXPECT_EQ(column(QStringLiteral("SELECT IDB FROM CDs")), QStringLiteral("-1"));
}

// A current loan edited on its page while it keeps its contact, then OK: the disk holds the
// new comment, start day or direction with the same contact, and the loan stays current (no
// history row). The disk list's loan picture follows the direction.
TEST_F(PropertiesWindow, ALoanEditedWithoutAnotherContactIsStoredOnOk)
{
    struct Case {
        const char* what;
        std::function<void(PropertiesDialog&)> edit;
        // Whether the edit leaves a start day other than since in the field; it catches an edit
        // that did not reach the field.
        bool newDay;
        bool lent;
        QString comment;
        // The start day the edit gives, where it is typed.
        QDate typed = {};
    };
    const QDate since(2024, 1, 2);
    const Case cases[] = {
        {"a longer comment",
         [](PropertiesDialog& w) {
             w.fdLoanComment->setFocus();
             QTest::keyClick(w.fdLoanComment, Qt::Key_End, Qt::ControlModifier);
             QTest::keyClicks(w.fdLoanComment, QStringLiteral(", late"));
         },
         false, true, QStringLiteral("lent, late")},
        {"another start day",
         [](PropertiesDialog& w) {
             w.fdLoanStart->setFocus();
             // The key steps whichever part of the date is current, so this case names no expected
             // day. The day is read from the field before OK and compared with what was stored.
             QTest::keyClick(w.fdLoanStart, Qt::Key_Up);
         },
         true, true, QStringLiteral("lent")},
        {"borrowed instead of lent",
         [](PropertiesDialog& w) { UserActions::chooseInComboBox(w.icmbLoanType, lngBorrowedFrom); }, false, false,
         QStringLiteral("lent")},
        {"a start day typed over the day",
         [](PropertiesDialog& w) {
             // The click makes the day the current part, so 05 replaces only the 02 of 2 January
             // 2024 and gives 5 January 2024.
             UserActions::clickDatePart(w.fdLoanStart, QDateTimeEdit::DaySection);
             QTest::keyClicks(w.fdLoanStart, QStringLiteral("05"));
         },
         true, true, QStringLiteral("lent"), QDate(2024, 1, 5)},
        {"a whole start date typed over the field",
         [](PropertiesDialog& w) {
             UserActions::clickDatePart(w.fdLoanStart, QDateTimeEdit::YearSection);
             // Selecting everything lets the typed text replace all three parts, not just the year
             // that was clicked.
             QTest::keyClick(w.fdLoanStart, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(w.fdLoanStart, QStringLiteral("09 Dec 2023"));
         },
         true, true, QStringLiteral("lent"), QDate(2023, 12, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lends the disk anew with the same contact, day and comment, so that no case starts from
        // what the one before stored. The list is filled again for the same reason: its picture
        // must start out as lent.
        lend(1, 1, true, since, QStringLiteral("lent"));
        list.clear();
        listDisk(1);
        PropertiesDialog w;
        open(w, true);
        ASSERT_EQ(w.fdBorrower->text(), QStringLiteral("Quilleran"));
        c.edit(w);
        const QDate start = w.fdLoanStart->date();
        EXPECT_EQ(start != since, c.newDay);
        if (c.typed.isValid()) {
            EXPECT_EQ(start, c.typed) << w.fdLoanStart->text().toStdString();
        }
        QTest::mouseClick(w.bnOK, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
        // IsLend is -1 for a lent disk and 0 for a borrowed one. IDB must still be 1, as changing
        // the direction does not change the contact.
        EXPECT_EQ(column(QStringLiteral("SELECT IDB || '|' || IsLend || '|' || LoanStart || '|' || LoanComment "
                                        "FROM CDs WHERE IDCD = 1")),
                  QStringLiteral("1|%1|%2|%3").arg(c.lent ? -1 : 0).arg(day(start), c.comment));
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM LoanHistory")), QStringLiteral("0"));
        EXPECT_EQ(list.row(0).loanImage, c.lent ? LoanPage::Lend : LoanPage::Borrow);
    }
}

TEST_F(PropertiesWindow, ReadOnlyLeavesNothingToSave)
{
    // Both flags are globals that the window consults, so they are set before it is loaded and put
    // back at the end of the test; left set, they would make the tests after this one read-only
    // too.
    ReadOnlyMode = true;
    DatabaseOpen = true;
    PropertiesDialog w;
    open(w);
    EXPECT_FALSE(w.bnOK->isEnabled());
    EXPECT_FALSE(w.bnLoanStart->isEnabled());
    // Set from code, so there is a changed text that F2 could try to store. F2 must respect the
    // disabled OK button and leave the window open.
    w.fdComment->setPlainText(QStringLiteral("x"));
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_TRUE(w.isVisible());
    ReadOnlyMode = false;
    DatabaseOpen = false;
    w.reject();
}

TEST_F(PropertiesWindow, AFileShowsOneTabAndItsRows)
{
    addFolder(10, 1, QStringLiteral("/media/usb/"));
    addEntry(5, 10, QStringLiteral("song.mp3"), false, 12);
    PropertiesDialog w;
    // open() is not used here because it would set IsRoot and ask for a disk.
    w.logic().ID = QStringLiteral("in(5)");
    w.load();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(tabs(w), QStringList{lngGeneral});
    EXPECT_TRUE(w.Frame1->isVisible() && w.Frame3->isVisible());
    EXPECT_FALSE(w.fdContains->isVisible() || w.icmbCategory->isVisible() || w.fdDescription->isVisible());
    EXPECT_TRUE(w.fdComment->isVisible());
    EXPECT_EQ(w.fdName->text(), QStringLiteral("song.mp3"));
    EXPECT_TRUE(w.fdName->isReadOnly());
    w.reject();
}

// An entry's description (an audio track's title from the disc lookup) is shown as stored but
// cannot be edited here: a comment added through the window opened as the program opens it,
// then OK, stores the comment and leaves the description as it was.
TEST_F(PropertiesWindow, OkOnAnEntryKeepsItsStoredDescription)
{
    struct Case {
        const char* what;
        int id;
        bool descriptionShown;
    };
    // The folder comes first, since both entries are placed in it by its number, 10.
    addFolder(10, 1, QStringLiteral("/dev/sr0/"));
    addEntry(5, 10, QStringLiteral("Track 01"), false, 0,
             QStringLiteral("IsAudio = -1, TrackN = 1, Description = 'Opening Theme\r\nLive'"));
    addEntry(6, 10, QStringLiteral("Extras"), true, 0, QStringLiteral("Description = 'Bonus material'"));
    QtPropertiesWindows::install();
    for (const Case& c : {Case{"an audio track", 5, true}, Case{"a folder", 6, false}}) {
        SCOPED_TRACE(c.what);
        // Read before the window opens, with its line break still as \r\n, to be compared with the
        // column after OK.
        const QString stored = column(QStringLiteral("SELECT Description FROM Elements WHERE ID = %1").arg(c.id));
        // Set at the callback's last step. A failed ASSERT inside the callback leaves only the
        // callback, so this shows that the steps up to OK were all reached.
        bool answered = false;
        const QStringList windows = ModalWindows::whileRunning(
            [&] { PropertiesWindows::current()->showEntries(nullptr, {c.id}); },
            [&](QWidget* window) {
                auto* w = qobject_cast<PropertiesDialog*>(window);
                ASSERT_TRUE(w);
                EXPECT_EQ(w->fdDescription->isVisible(), c.descriptionShown);
                EXPECT_TRUE(w->fdDescription->isReadOnly());
                if (c.descriptionShown) {
                    // The stored \r\n appears as \n in the field. Writing the shown text back
                    // would therefore change the description, which the comparison after OK would
                    // notice.
                    EXPECT_EQ(w->fdDescription->toPlainText(), QStringLiteral("Opening Theme\nLive"));
                }
                w->fdComment->setFocus();
                QTest::keyClicks(w->fdComment, QStringLiteral("my note"));
                QTest::mouseClick(w->bnOK, Qt::LeftButton);
                answered = true;
            });
        EXPECT_EQ(windows, QStringList{QStringLiteral("PropertiesDialog")});
        EXPECT_TRUE(answered);
        EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
        EXPECT_EQ(column(QStringLiteral("SELECT Comment FROM Elements WHERE ID = %1").arg(c.id)),
                  QStringLiteral("my note"));
        EXPECT_EQ(column(QStringLiteral("SELECT Description FROM Elements WHERE ID = %1").arg(c.id)), stored);
    }
    PropertiesWindows::uninstall(PropertiesWindows::current());
}

// An alias given in the window renames the entry's row in the main window's contents pane;
// the row's type still follows the name on the medium, as it does when the folder is listed
// again, and choosing the real name again gives the row its own name back.
TEST_F(PropertiesWindow, AnAliasRenamesTheListedRowWhichKeepsTheTypeOfTheNameOnTheMedium)
{
    // Hands the window a contents pane of the test's own, so that OK finds a row to update there.
    struct Panes : ListPanes {
        ContentsPane pane{true};
        Lists::FileListWindow* contentsPane() override { return &pane; }
    } panes;
    addFolder(10, 1, QStringLiteral("/media/usb/"));
    addEntry(5, 10, QStringLiteral("readme.txt"), false, 12);
    ListPanes::install(&panes);
    // Puts the fixture's own panes back however the test ends, also after a failed ASSERT. It is
    // declared after panes and so runs before they are destroyed.
    const auto restore = qScopeGuard([this] { ListPanes::install(&window); });
    Lists::FillList(10, panes.pane);
    ASSERT_EQ(panes.pane.list.rowCount(), 1);
    // The row is looked up by its key from here on, because its name is what changes.
    const QString key = panes.pane.list.keyOf(0);
    const QString type = panes.pane.cell(key, Lists::FileColumn::Type);
    ASSERT_FALSE(type.isEmpty());
    // The type must be more specific than the general one for files. The alias typed below has no
    // extension, so a type wrongly taken from it could otherwise look the same and go unnoticed.
    ASSERT_NE(type, lngFile);
    QtPropertiesWindows::install();
    const auto uninstall = qScopeGuard([] { PropertiesWindows::uninstall(PropertiesWindows::current()); });

    // Opens entry 5, picks a name option (0 the real name, 1 the alias), types over the name if a
    // text is given, and presses OK. An empty text leaves the name field untouched.
    auto nameIt = [&](int option, const QString& typed) {
        ModalWindows::whileRunning([&] { PropertiesWindows::current()->showEntries(nullptr, {5}); },
                                   [&](QWidget* window) {
                                       auto* w = qobject_cast<PropertiesDialog*>(window);
                                       ASSERT_TRUE(w);
                                       // On the button's circle: a wide button takes no click
                                       // beyond its text.
                                       QTest::mouseClick(w->opName[option], Qt::LeftButton, {},
                                                         QPoint(8, w->opName[option]->height() / 2));
                                       ASSERT_TRUE(w->opName[option]->isChecked());
                                       if (!typed.isEmpty()) {
                                           w->fdName->selectAll();
                                           QTest::keyClicks(w->fdName, typed);
                                       }
                                       QTest::mouseClick(w->bnOK, Qt::LeftButton);
                                   });
    };
    nameIt(1, QStringLiteral("Read Me First"));
    EXPECT_EQ(panes.pane.cell(key, Lists::FileColumn::Name), QStringLiteral("Read Me First"));
    EXPECT_EQ(panes.pane.cell(key, Lists::FileColumn::Type), type);
    // Lists the folder again from the catalog, to compare that type with the one the row kept
    // after OK.
    Lists::FillList(10, panes.pane);
    EXPECT_EQ(panes.pane.cell(key, Lists::FileColumn::Type), type);

    nameIt(0, QString());
    EXPECT_EQ(panes.pane.cell(key, Lists::FileColumn::Name), QStringLiteral("readme.txt"));
    EXPECT_EQ(panes.pane.cell(key, Lists::FileColumn::Type), type);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

// A disk renamed or an entry's comment edited in the window: the row moves to its place in the
// list sorted by that column, as rows do after a scan.
TEST_F(PropertiesWindow, AnEditedRowTakesItsPlaceInTheSortedList)
{
    addDisk(2, 1, 1);
    exec(QStringLiteral("UPDATE CDs SET FolderName = 'Alpha' WHERE IDCD = 1"));
    exec(QStringLiteral("UPDATE CDs SET FolderName = 'Bravo' WHERE IDCD = 2"));
    // SetUp listed disk 1 before it was named Alpha, so the list is emptied and both disks are
    // added under their new names.
    list.clear();
    listDisk(1);
    listDisk(2);
    // Sorted by name, ascending, as a click on the header sorts it.
    list.sortBy(int(Lists::DiskColumn::Disk));
    // Choosing the column that is already sorted turns the order round, so a second call gives
    // ascending order if the first did not.
    if (list.sortOrder() != 0)
        list.sortBy(int(Lists::DiskColumn::Disk));
    auto diskNames = [this] {
        QStringList out;
        for (int r = 0; r < list.rowCount(); ++r)
            out << list.row(r).name;
        return out;
    };
    ASSERT_EQ(diskNames(), (QStringList{"Alpha", "Bravo"}));
    {
        PropertiesDialog w;
        open(w);
        // Alpha becomes Zulu and must move behind Bravo without the list being sorted again by the
        // test.
        UserActions::typeOver(w.fdDriveShow, QStringLiteral("Zulu"));
        QTest::mouseClick(w.bnOK, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(diskNames(), (QStringList{"Bravo", "Zulu"}));

    struct Panes : ListPanes {
        ContentsPane pane{true};
        Lists::FileListWindow* contentsPane() override { return &pane; }
    } panes;
    addFolder(10, 1, QStringLiteral("/media/usb/"));
    addEntry(5, 10, QStringLiteral("first.txt"), false, 12, QStringLiteral("Comment = 'a note'"));
    addEntry(6, 10, QStringLiteral("second.txt"), false, 12, QStringLiteral("Comment = 'b note'"));
    ListPanes::install(&panes);
    const auto restore = qScopeGuard([this] { ListPanes::install(&window); });
    Lists::FillList(10, panes.pane);
    // By comment, 'a note' puts first.txt before second.txt. Once it reads 'z note' it belongs
    // after 'b note', and the two rows change places.
    panes.pane.list.sortBy(int(Lists::FileColumn::Comment));
    auto entryNames = [&] {
        QStringList out;
        for (int r = 0; r < panes.pane.list.rowCount(); ++r)
            out << panes.pane.list.row(r).name;
        return out;
    };
    ASSERT_EQ(entryNames(), (QStringList{"first.txt", "second.txt"}));
    QtPropertiesWindows::install();
    const auto uninstall = qScopeGuard([] { PropertiesWindows::uninstall(PropertiesWindows::current()); });
    ModalWindows::whileRunning([&] { PropertiesWindows::current()->showEntries(nullptr, {5}); },
                               [&](QWidget* window) {
                                   auto* w = qobject_cast<PropertiesDialog*>(window);
                                   ASSERT_TRUE(w);
                                   w->fdComment->setFocus();
                                   QTest::keyClick(w->fdComment, Qt::Key_A, Qt::ControlModifier);
                                   QTest::keyClicks(w->fdComment, QStringLiteral("z note"));
                                   QTest::mouseClick(w->bnOK, Qt::LeftButton);
                               });
    EXPECT_EQ(entryNames(), (QStringList{"second.txt", "first.txt"}));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

} // namespace

// Another program takes the catalog while the window is open (the sqlite3 shell after BEGIN
// EXCLUSIVE): OK asks whether to wait; Cancel leaves the window open with what the user typed
// and nothing stored, and OK again, once the other program let go, stores it. No program error
// either way.
TEST_F(PropertiesWindow, OkWhileAnotherProgramHoldsTheCatalogAsksAndLosesNothing)
{
    ScriptedPrompts prompts;
    // A short wait for the lock, so that each attempt to store gives up soon and the question
    // appears without holding up the test.
    CatalogDatabase.setBusyTimeout(100);
    PropertiesDialog w;
    open(w);
    // Taken only after the window has loaded, so the lock meets the storing and not the reading.
    auto other = std::make_unique<TestCatalog::OtherProgramLock>(CatalogDatabase.path());
    w.fdDriveShow->setText(QStringLiteral("Renamed"));
    w.fdComment->setPlainText(QStringLiteral("typed while locked"));

    // Answers are queued before the click, because the question is asked and answered while OK is
    // still being handled.
    prompts.answerNext(Prompts::Answer::Cancel);
    QTest::mouseClick(w.bnOK, Qt::LeftButton);
    // An ASSERT, since the lines below read the first prompt and need it to exist.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, lngCatalogInUse);
    EXPECT_EQ(prompts.shown()[0].buttons, Prompts::Buttons::RetryCancel);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.fdDriveShow->text(), QStringLiteral("Renamed"));
    EXPECT_EQ(w.fdComment->toPlainText(), QStringLiteral("typed while locked"));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();

    // Retry waits again; the other program lets go while the second question is open.
    prompts.clear();
    // prompts.clear() has restarted the count, so 2 means the second question of this click. The
    // first Retry still meets the lock and asks again; the lock goes while the second question is
    // up, and the second Retry stores. The arrow matters: other->release() frees the catalog,
    // whereas other.release() would only give up the pointer.
    prompts.whenShown = [&](const Prompts::Message&) {
        if (prompts.shown().size() == 2)
            other->release();
    };
    prompts.answerNext(Prompts::Answer::Retry);
    prompts.answerNext(Prompts::Answer::Retry);
    QTest::mouseClick(w.bnOK, Qt::LeftButton);
    EXPECT_EQ(prompts.texts(), (QStringList{lngCatalogInUse, lngCatalogInUse}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT FolderName || '|' || Comment FROM CDs")),
              QStringLiteral("Renamed|typed while locked"));
}
