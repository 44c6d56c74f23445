// The windows of the optical drives and the CDDB lookup, real and offscreen: the match
// chooser, the failure dialog, the disc-code window and the drive chooser.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "base/SettingsStore.h"
#include "core/UserSettings.h"
#include "optical/Cddb.h"
#include "optical/windows/CddbFailureDialog.h"
#include "optical/windows/CddbMatchDialog.h"
#include "optical/windows/DiscCodeDialog.h"
#include "optical/windows/DriveChooser.h"
#include "optical/windows/OpticalWindows.h"
#include "optical/windows/OpticalWindowsTestSupport.h"
#include "state/CatalogState.h"
#include "support/FakeOpener.h"
#include "support/FakeVolumes.h"
#include "support/ScriptedPrompts.h"
#include "support/windows/ModalWindows.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList rowsOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Reads the text of column 0 of the top-level rows, from top to bottom; child items and further
// columns are left out. A tree without rows gives an empty list, as the overload for QListWidget
// does.
QStringList rowsOf(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

// Builds a match as a lookup would leave it, without a server. With tracks at 0 the titles, the
// count and the description stay unset, which stands for a match whose entry could not be read.
Cddb::CDDBMatch match(const QString& category, const QString& title, int tracks)
{
    Cddb::CDDBMatch m;
    m.Category = category;
    m.Title = title;
    m.MatchLine = category + u" 1a2b3c4d "_s + title;
    if (tracks > 0) {
        // Titles are counted from 1, so index 0 holds a blank. With tracks at 3 the list becomes
        // "", "Intro", "Song 2", "Finale": four entries for a TrackCount of 3.
        m.TrackTitles << QString();
        for (int t = 1; t <= tracks; ++t)
            m.TrackTitles << (t == 1 ? u"Intro"_s : t == tracks ? u"Finale"_s : u"Song %1"_s.arg(t));
        m.TrackCount = qint16(tracks);
        // The lines end in CR LF, as the texts handed to the description field may; the text field
        // turns each pair into one line break, so five lines stay five.
        m.Description = u"Artiste A\r\nAlbum B\r\nYear 1999\r\nGenre Rock\r\nDuration 0:47:13"_s;
    }
    return m;
}

// Gives each test two optical drives, sr0 with a two-track audio disc and sr1 empty, and three
// matches in the global Cddb state that the chooser reads. The settings path, the location
// preference, the matches and the last query are globals too, so SetUp fills what the windows need
// and TearDown puts it back for the next test.
class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test's body, but TearDown still runs.
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(u"settings.ini"_s));
        // With the preference on, windows that remember their place write MainLeft to the settings
        // when they close; several tests look for that value.
        SaveWindowLocationPref = true;
        ErrorHandling::resetState();
        fake.addDisk(u"sr0"_s, 11, 0, FakeVolumes::Bus::Sata, true, true);
        fake.addDisk(u"sr1"_s, 11, 1, FakeVolumes::Bus::Usb, true, true);
        // Times are minutes:seconds:frames at 75 frames a second. Track 1 starts at frame 150,
        // track 2 at 190 * 75 + 20 = 14270, and the lead-out lies at second 430.
        fake.drives().setToc(u"/dev/sr0"_s, recordedToc({{0, "00:02:00"}, {0, "03:10:20"}}, "07:10:31"));
        Cddb::CDDBMatches = {match(u"rock"_s, u"Artist / Album"_s, 14), match(u"misc"_s, u"Best of 2000"_s, 3),
                             match(u"newage"_s, u"Unread"_s, 0)};
        // The count is kept apart from the list and decides how many rows the chooser shows, so
        // the two have to be set and cleared together.
        Cddb::CDDBMatchCount = 3;
    }
    void TearDown() override
    {
        Cddb::CDDBMatches.clear();
        Cddb::CDDBMatchCount = 0;
        LastCDDBQuery.clear();
        // Takes the settings off the temporary file before dir, destroyed after TearDown, removes
        // it.
        SettingsStore::setFilePath(QString());
        SaveWindowLocationPref = false;
        ErrorHandling::resetState();
    }

    QTemporaryDir dir;
    FakeVolumes fake;
    ScriptedPrompts prompts;
};

// Runs opener, whose one modal window, named name, action answers.
void answering(const QString& name, const std::function<void()>& opener, const std::function<void(QWidget*)>& action)
{
    // The opener blocks in its modal window while the action answers it. Comparing the whole list
    // of names fails the test when no window came up, when a second one followed or when the name
    // differs.
    EXPECT_EQ(ModalWindows::whileRunning(opener, action), QStringList{name});
}

} // namespace

TEST_F(Windows, TheChooserListsTheMatchesAndShowsTheSelectedOne)
{
    CddbMatchDialog w;
    w.fillMatches();
    w.show();
    auto* categories = w.findChild<QListWidget*>(u"lstCategories"_s);
    auto* tracks = w.findChild<QListWidget*>(u"lstTracks"_s);
    auto* description = w.findChild<QPlainTextEdit*>(u"fdDescription"_s);
    EXPECT_EQ(w.windowTitle(), u"CDDB online database"_s);
    EXPECT_EQ(rowsOf(categories),
              (QStringList{u"Rock\tArtist / Album"_s, u"Misc\tBest of 2000"_s, u"Newage\tUnread"_s}));
    // The first row is selected from the start, which is why the track list and the description
    // are already filled without a click.
    EXPECT_EQ(categories->currentRow(), 0);
    const QStringList trackRows = rowsOf(tracks);
    // Stops the test here on a wrong count, since first() and last() must not be called on an
    // empty list. The blank title at index 0 gets no row: 15 titles give 14 rows.
    ASSERT_EQ(trackRows.size(), 14);
    EXPECT_EQ(trackRows.first(), u"1 Intro"_s);
    EXPECT_EQ(trackRows.last(), u"14 Finale"_s);
    EXPECT_EQ(description->toPlainText().split(u'\n').size(), 5);
    EXPECT_TRUE(description->isReadOnly());

    // A match whose read failed shows empty, and choosing goes on.
    categories->setCurrentRow(2);
    EXPECT_TRUE(rowsOf(tracks).isEmpty());
    EXPECT_TRUE(description->toPlainText().isEmpty());
    categories->setCurrentRow(1);
    EXPECT_EQ(rowsOf(tracks), (QStringList{u"1 Intro"_s, u"2 Song 2"_s, u"3 Finale"_s}));

    // Neither Escape nor the frame close it.
    QTest::keyClick(&w, Qt::Key_Escape);
    w.close();
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(w.findChild<QPushButton*>(u"bnOK"_s), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    // The answer is the index of the selected row as text, counted from 0; row 1 was the last one
    // selected above.
    EXPECT_EQ(w.ReturnString, u"1"_s);
    EXPECT_TRUE(SettingsStore::read(SettingsStore::Section::CDDB, u"MainLeft"_s).size() > 0);
}

TEST_F(Windows, TheChooserReturnsTheChosenIndex)
{
    OpticalWindows dialogs;
    QString chosen;
    // OpenCDDBDialog returns after the window has been answered, so chosen is set by the time
    // answering() comes back.
    const auto choose = [&] { chosen = dialogs.OpenCDDBDialog(); };
    answering(u"CddbMatchDialog"_s, choose,
              [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(u"bnOK"_s), Qt::LeftButton); });
    EXPECT_EQ(chosen, u"0"_s);

    answering(u"CddbMatchDialog"_s, choose, [](QWidget* w) {
        // Row 2 is the match without tracks; it can be chosen like the others, and its index is
        // returned.
        w->findChild<QListWidget*>(u"lstCategories"_s)->setCurrentRow(2);
        QTest::mouseClick(w->findChild<QPushButton*>(u"bnOK"_s), Qt::LeftButton);
    });
    EXPECT_EQ(chosen, u"2"_s);

    // A listing of one match still shows the chooser, with its one row.
    Cddb::CDDBMatchCount = 1;
    // The rows are copied while the window is up, because the dialog belongs to the call and
    // cannot be looked at afterwards.
    QStringList seen;
    answering(u"CddbMatchDialog"_s, choose, [&](QWidget* w) {
        seen = rowsOf(w->findChild<QListWidget*>(u"lstCategories"_s));
        QTest::mouseClick(w->findChild<QPushButton*>(u"bnOK"_s), Qt::LeftButton);
    });
    EXPECT_EQ(chosen, u"0"_s);
    EXPECT_EQ(seen, QStringList{u"Rock\tArtist / Album"_s});
}

TEST_F(Windows, TheFailureDialogAnswersWithItsButtons)
{
    CddbFailureDialog w;
    EXPECT_EQ(w.windowTitle(), u"Tarnwick Deluxe"_s);
    EXPECT_EQ(w.findChild<QLabel*>(u"Label1"_s)->text(), lngCDDBRetrieveFailed);
    EXPECT_EQ(w.findChild<QLabel*>(u"Label4"_s)->text(), lngCDDBConnectFailed);
    EXPECT_EQ(w.findChild<QLabel*>(u"Label5"_s)->text(), lngFirewallHelpLink);
    EXPECT_EQ(w.findChild<QLabel*>(u"Label3"_s)->text(), lngCDDBRetryHint);
    // No button is preset as the default, the one a dialog presses on Enter. The name is streamed
    // so that a failure tells which button it was.
    for (const char* name : {"bnRetry", "bnIgnore", "bnCancel"})
        EXPECT_FALSE(w.findChild<QPushButton*>(QString::fromLatin1(name))->isDefault()) << name;
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    w.close();
    EXPECT_TRUE(w.isVisible());
    // 0 means not answered yet; the buttons set 1 for retry, 2 for ignore and 3 for cancel.
    EXPECT_EQ(w.iAction, 0);

    struct Case {
        const char* button;
        qint16 action;
    };
    for (const Case& c : {Case{"bnRetry", 1}, Case{"bnIgnore", 2}, Case{"bnCancel", 3}}) {
        // Starts at 0, which is none of the expected answers, so a call that never delivers one
        // cannot pass.
        qint16 action = 0;
        answering(
            u"CddbFailureDialog"_s, [&] { action = OpticalWindows().ShowCDDBFailure(); },
            [&](QWidget* dialog) {
                QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
            });
        // Each failure shows a fresh dialog, which starts with no answer.
        EXPECT_EQ(action, c.action) << c.button;
    }
}

TEST_F(Windows, TheHelpLinkOpensTheFirewallPageAndLeavesTheDialogOpen)
{
    // Records what would be opened, so no browser starts; it has to exist before the click.
    FakeOpener opener;
    CddbFailureDialog w;
    w.show();
    QTest::mouseClick(w.findChild<QLabel*>(u"Label5"_s), Qt::LeftButton);
    const QList<QStringList> calls = opener.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], QStringList{u"https://tarnwick.example/help/firewall.html"_s});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.iAction, 0);
    // The page depends on the name of the system. Names with a page of their own get it, while
    // Win2003 gets the general page, the same one the click opened.
    EXPECT_EQ(Cddb::FirewallHelpPage(u"WinXP"_s), u"/help/firewall-xp.html"_s);
    EXPECT_EQ(Cddb::FirewallHelpPage(u"WinVista"_s), u"/help/firewall-v.html"_s);
    EXPECT_EQ(Cddb::FirewallHelpPage(u"Win7"_s), u"/help/firewall-7.html"_s);
    EXPECT_EQ(Cddb::FirewallHelpPage(u"Win2003"_s), u"/help/firewall.html"_s);
}

TEST_F(Windows, TheDiscCodeWindowGivesTheCodeOfTheChosenDrive)
{
    DiscCodeDialog w;
    w.show();
    EXPECT_EQ(w.windowTitle(), lngCDCode);
    auto* list = w.findChild<QTreeWidget*>(u"lvDiskToEject"_s);
    auto* code = w.findChild<QPlainTextEdit*>(u"fdCDCode"_s);
    auto* button = w.findChild<QPushButton*>(u"Command1"_s);
    // The drive with an audio disc is named after it, the empty one by its device path alone.
    EXPECT_EQ(rowsOf(list), (QStringList{u"Audio CD (/dev/sr0)"_s, u"/dev/sr1"_s}));
    EXPECT_EQ(list->headerItem()->text(0), lngDrive);
    EXPECT_TRUE(list->selectedItems().isEmpty());

    // Nothing is selected yet, so the click brings a warning instead of a code.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, lngSelectDrive);
    EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Warning);

    list->topLevelItem(0)->setSelected(true);
    QTest::mouseClick(button, Qt::LeftButton);
    // The disc ID is built from three parts. The digits of the start seconds 2 and 190 add up to 2
    // + 10 = 12, or 0c; the playing time is 430 - 2 = 428 seconds, or 01ac; and there are 02
    // tracks. After it come the track count, the start frames and the lead-out's second.
    EXPECT_EQ(code->toPlainText(), u"cddb+query+0c01ac02+2+150+14270+430"_s);
    EXPECT_TRUE(code->isReadOnly());

    // The empty drive: said, and the code shown stays.
    list->topLevelItem(0)->setSelected(false);
    list->topLevelItem(1)->setSelected(true);
    // Forgets the first warning, so that the count of 1 below speaks for this click alone.
    prompts.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, lngNoDiskInDriveScan);
    EXPECT_EQ(code->toPlainText(), u"cddb+query+0c01ac02+2+150+14270+430"_s);

    // Another disc replaces the code.
    fake.drives().setToc(u"/dev/sr1"_s, recordedToc({{0, "00:02:00"}}, "03:00:00"));
    // The drive is read again at the click: sr1 is still selected and now has a disc, without the
    // list being filled anew.
    QTest::mouseClick(button, Qt::LeftButton);
    // One track from second 2 to second 180: digit sum 02, 178 seconds or 00b2, 01 track.
    EXPECT_EQ(code->toPlainText(), u"cddb+query+0200b201+1+150+180"_s);

    w.close();
    // Unlike the match chooser, this window stores no position, even with the preference on.
    EXPECT_TRUE(SettingsStore::read(SettingsStore::Section::DiscCodeDialog, u"MainLeft"_s).isEmpty());
}

TEST_F(Windows, TheDriveChooserActsOnTheClickedDriveAndClosesOnRelease)
{
    // The first argument chooses between ejecting (true) and closing the tray (false), which also
    // sets the title; the second keeps the window on top.
    DriveChooser w(false, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), lngInsertCD);
    EXPECT_EQ(w.findChild<QLabel*>(u"Label2"_s)->text(), lngSelectDriveTo);
    auto* list = w.findChild<QTreeWidget*>(u"lvDiskToEject"_s);
    EXPECT_EQ(rowsOf(list), (QStringList{u"Audio CD (/dev/sr0)"_s, u"/dev/sr1"_s}));
    EXPECT_TRUE(list->selectedItems().isEmpty());

    // The rectangle is in the viewport's coordinates, so the mouse events go to the viewport and
    // not to the tree itself.
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    // Press and release are sent apart because they do different things: the press sends the
    // request to the drive, the release closes the window.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(fake.drives().requests().size(), 1);
    EXPECT_EQ(fake.drives().requests()[0].device, u"/dev/sr1"_s);
    EXPECT_EQ(fake.drives().requests()[0].action, u"close"_s);
    EXPECT_TRUE(w.isVisible());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(SettingsStore::read(SettingsStore::Section::CDToEject, u"MainLeft"_s).isEmpty());
}

TEST_F(Windows, TheDriveChooserFollowsTheKeysAndEscapeClosesItWithoutActing)
{
    {
        DriveChooser w(true, true);
        w.show();
        EXPECT_EQ(w.windowTitle(), lngEjectCD);
        EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        auto* list = w.findChild<QTreeWidget*>(u"lvDiskToEject"_s);
        list->setFocus();
        // NoUpdate makes row 0 current without selecting it, so no drive is acted on yet. Down
        // then moves to row 1 and causes the single request checked below.
        list->setCurrentItem(list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
        QTest::keyPress(list, Qt::Key_Down);
        ASSERT_EQ(fake.drives().requests().size(), 1);
        EXPECT_EQ(fake.drives().requests()[0].device, u"/dev/sr1"_s);
        EXPECT_EQ(fake.drives().requests()[0].action, u"eject"_s);
        EXPECT_TRUE(w.isVisible());
        QTest::keyRelease(list, Qt::Key_Down);
        EXPECT_FALSE(w.isVisible());
    }
    {
        DriveChooser w(true, false);
        w.show();
        EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QTest::keyClick(w.findChild<QTreeWidget*>(u"lvDiskToEject"_s), Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        // The fake drives are shared by both blocks: the one request is the eject from the first,
        // and Escape has added none.
        EXPECT_EQ(fake.drives().requests().size(), 1);
    }
}
