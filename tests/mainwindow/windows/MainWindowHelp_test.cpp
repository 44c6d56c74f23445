// The Help menu's windows on real windows: the tip of the day from the menu and at start-up,
// its views and what it keeps; the About box, its texts, its links and its placement.

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "core/UserSettings.h"
#include "core/WindowPlacement.h"
#include "mainwindow/AboutTexts.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/AboutDialog.h"
#include "mainwindow/windows/MainWindow.h"
#include "mainwindow/windows/TipOfTheDayDialog.h"
#include "support/FakeOpener.h"
#include "support/windows/ModalWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Tests the tip-of-the-day dialog and the About box, partly by building the dialogs directly and
// partly through commands of a main window. A temporary folder holds the settings file and a
// four-line tips file, so a test can store values, let a dialog act and read back what it kept. A
// command that opens a modal window returns only once that window closes, so runModal takes a
// callback that works on the dialog while it is up and has to close it. Error reports are counted
// instead of shown, and tests compare the count with 0.
class HelpWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its own settings file.
        ASSERT_TRUE(dir.isValid());
        // Set before IniPreferences, so that whatever the preferences read or write goes to this
        // test's file, which does not exist yet.
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ErrorHandling::resetState();
        UserSettings::IniPreferences();
        // The lambda captures this, so TearDown has to take it out before the fixture is
        // destroyed.
        ErrorHandling::setReportPresenter([this](bool) { ++reports; });
        tips = dir.filePath(QStringLiteral("Tips.txt"));
        QFile f(tips);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One line is one tip, numbered from 1. The file is flushed and closed when f goes out of
        // scope, before a test body opens it.
        f.write("first\nsecond\nthird\nfourth\n");
    }
    void TearDown() override
    {
        SettingsStore::setFilePath(QString());
        ErrorHandling::setReportPresenter({});
        ErrorHandling::resetState();
    }

    // Runs command id of the main window and answers the modal window it opens with answer;
    // gives the name of that window ("" when none opened).
    static QString runModal(MainWindow& w, qint32 id, const std::function<void(QDialog*)>& answer)
    {
        const QStringList opened = ModalWindows::whileRunning([&] { w.executeCommand(id); },
                                                              [&](QWidget* window) {
                                                                  // answer needs a QDialog; another kind of modal
                                                                  // window gets Escape, so that the command does not
                                                                  // wait on it forever.
                                                                  if (auto* d = qobject_cast<QDialog*>(window))
                                                                      answer(d);
                                                                  else
                                                                      ModalWindows::pressEscape(window);
                                                              });
        // ASSERT_LE would not compile here, since the fatal assertions need a function returning
        // void.
        EXPECT_LE(opened.size(), 1) << opened.join(u' ').toStdString();
        return opened.value(0);
    }

    QTemporaryDir dir;
    QString tips;
    int reports = 0;
};

TEST_F(HelpWindows, FirstOpeningShowsTipOneInTheOneTipViewAndStoresIt)
{
    TipOfTheDayDialog w(nullptr, tips);
    // The dialog is not shown in this test, so isVisible would be false for both views;
    // isVisibleTo tells which one would appear with the dialog.
    EXPECT_TRUE(w.fdTipTextOne->isVisibleTo(&w));
    EXPECT_FALSE(w.fdTipTextAll->isVisibleTo(&w));
    EXPECT_EQ(w.fdTipTextOne->toPlainText(), QStringLiteral("first"));
    EXPECT_EQ(w.bnShowAll->text(), lngShowAll);
    EXPECT_TRUE(w.cmdNextTip->isEnabled());
    EXPECT_TRUE(w.chkLoadTipsAtStartup->isChecked());
    EXPECT_EQ(w.windowTitle(), lngTipOfTheDayCaption);
    w.cmdOK->click();
    EXPECT_EQ(UserSettings::Pref::TipOfTheDayCurrent.read(), 1);
    // The flag says what the button offers, not what is on view: true goes with the one-tip view
    // and its "show all" button, false with the all-tips view.
    EXPECT_TRUE(UserSettings::Pref::TipOfTheDayShowAll.read());
    EXPECT_EQ(reports, 0);
}

TEST_F(HelpWindows, TheAllTipsViewKeepsTheTipUntilShowOneAndNextTip)
{
    // Both values are stored before the dialog is built, because its constructor already chooses
    // the view and the tip from them.
    UserSettings::Pref::TipOfTheDayCurrent.write(3);
    UserSettings::Pref::TipOfTheDayShowAll.write(false);
    TipOfTheDayDialog w(nullptr, tips);
    EXPECT_TRUE(w.fdTipTextAll->isVisibleTo(&w));
    EXPECT_FALSE(w.fdTipTextOne->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdNextTip->isEnabled());
    EXPECT_EQ(w.bnShowAll->text(), lngShowOne);
    // Two line breaks follow each tip, the last one included.
    EXPECT_EQ(w.fdTipTextAll->toPlainText(), QStringLiteral("first\n\nsecond\n\nthird\n\nfourth\n\n"));

    w.bnShowAll->click();
    EXPECT_TRUE(w.fdTipTextOne->isVisibleTo(&w));
    EXPECT_EQ(w.fdTipTextOne->toPlainText(), QStringLiteral("third"));
    // From tip 3 the first click leads to 4; the second passes the end of the four tips and wraps
    // to 1, the number expected in the settings after closing.
    w.cmdNextTip->click();
    EXPECT_EQ(w.fdTipTextOne->toPlainText(), QStringLiteral("fourth"));
    w.cmdNextTip->click();
    EXPECT_EQ(w.fdTipTextOne->toPlainText(), QStringLiteral("first"));

    // Esc saves as OK does.
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(UserSettings::Pref::TipOfTheDayCurrent.read(), 1);
    EXPECT_TRUE(UserSettings::Pref::TipOfTheDayShowAll.read());
    // No position was stored before, so a value here shows that closing with Esc saves the
    // placement too.
    EXPECT_TRUE(WindowPlacement::MainLeft(SettingsStore::Section::Tip).readStored().has_value());
}

TEST_F(HelpWindows, HelpTipOpensEvenWhenTipsAtStartAreOffAndItsBoxDecidesTheNextStart)
{
    MainWindow main;
    UserSettings::SavePreference(TipOfTheDayAtStartPref, UserSettings::Pref::TipOfTheDayAtStart, false);
    // At start-up the window stays closed.
    EXPECT_TRUE(ModalWindows::whileRunning([&] { main.StartupTip(false); }, ModalWindows::pressEscape).isEmpty());

    // From the Help menu it opens; ticking its box makes it open at the next start.
    EXPECT_EQ(runModal(main, cmd(CommandId::HelpTip),
                       [](QDialog* d) {
                           // The cast is unchecked: it relies on HelpTip opening this dialog, and
                           // the name is compared only after runModal has returned.
                           static_cast<TipOfTheDayDialog*>(d)->chkLoadTipsAtStartup->setChecked(true);
                           static_cast<TipOfTheDayDialog*>(d)->cmdOK->click();
                       }),
              QStringLiteral("TipOfTheDayDialog"));
    // The tick has to reach both the variable in memory and the stored setting; either check alone
    // would miss a change made only to the other.
    EXPECT_TRUE(TipOfTheDayAtStartPref);
    EXPECT_TRUE(UserSettings::Pref::TipOfTheDayAtStart.read());
    EXPECT_EQ(reports, 0);
}

TEST_F(HelpWindows, TheTipTakesNoTypingAndEnterPressesOk)
{
    UserSettings::Pref::TipOfTheDayCurrent.write(1);
    MainWindow main;
    for (const bool allTips : {false, true}) {
        SCOPED_TRACE(allTips ? "all tips" : "one tip");
        // Negated because true stands for the one-tip view: allTips false stores true, and
        // fdTipTextOne is the view to test.
        UserSettings::Pref::TipOfTheDayShowAll.write(!allTips);
        QString before;
        QString after;
        bool closedByEnter = false;
        runModal(main, cmd(CommandId::HelpTip), [&](QDialog* d) {
            auto* tip = static_cast<TipOfTheDayDialog*>(d);
            // QApplication::focusWidget gives null while no window of the application has the
            // keyboard focus, so the dialog must be active first.
            ASSERT_TRUE(QTest::qWaitForWindowActive(tip));
            QPlainTextEdit* text = allTips ? tip->fdTipTextAll : tip->fdTipTextOne;
            ASSERT_TRUE(text->isVisible());
            before = text->toPlainText();
            QTest::mouseClick(text->viewport(), Qt::LeftButton);
            // The keys go to whatever holds the focus after the click, as a user's typing would,
            // whether or not the text took it.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClicks(focus, QStringLiteral("typed"));
            QTest::keyClick(focus, Qt::Key_Return);
            // Read after Return as well, so a line break added to the tip would also show as a
            // difference.
            after = text->toPlainText();
            closedByEnter = !tip->isVisible();
            // Closes a dialog that Enter left open, so the command returns and the test fails on
            // closedByEnter instead of hanging.
            if (!closedByEnter)
                tip->reject();
        });
        EXPECT_EQ(after, before);
        EXPECT_TRUE(closedByEnter);
    }
    EXPECT_EQ(reports, 0);
}

TEST_F(HelpWindows, TheAboutBoxShowsTheVersionAndItsLinksOpenTheSiteAndAMail)
{
    MainWindow main;
    EXPECT_EQ(runModal(main, cmd(CommandId::HelpAbout),
                       [](QDialog* d) {
                           auto* about = static_cast<AboutDialog*>(d);
                           EXPECT_EQ(about->windowTitle(), lngAboutCaption);
                           EXPECT_EQ(about->Label2->text(),
                                     AboutTexts::VersionText(AppInfo::versionMajor(), AppInfo::versionMinor(),
                                                             AppInfo::versionRevision()));
                           EXPECT_EQ(about->Label3->text(), lngLegalNotice);
                           EXPECT_EQ(about->Label4->text(), AppInfo::websiteAddress());
                           EXPECT_EQ(about->Label5->text(), AppInfo::supportEmail());
                           QTest::keyClick(about, Qt::Key_Escape);
                       }),
              QStringLiteral("AboutDialog"));
    EXPECT_TRUE(WindowPlacement::MainLeft(SettingsStore::Section::About).readStored().has_value());

    FakeOpener opener;
    // Shown with show() rather than run modally, so the test itself can go on to click the links.
    AboutDialog about;
    about.show();
    QTest::mouseClick(about.Label4, Qt::LeftButton);
    QTest::mouseClick(about.Label4, Qt::LeftButton);
    QTest::mouseClick(about.Label5, Qt::LeftButton);
    const QList<QStringList> calls = opener.calls(3);
    ASSERT_EQ(calls.size(), 3);
    // The opener is started detached, so its records may come in any order.
    const QString subject = AboutTexts::SupportMailSubject(AppInfo::versionMajor(), AppInfo::versionMinor());
    // replace changes the string it is called on, hence the copy of the const subject; each space
    // becomes %20, as a mailto address may hold none.
    const QStringList mail{QStringLiteral("mailto:") + AppInfo::supportEmail() + QStringLiteral("?Subject=") +
                           QString(subject).replace(u' ', QStringLiteral("%20"))};
    EXPECT_EQ(calls.count(QStringList{AppInfo::websiteAddress()}), 2);
    EXPECT_EQ(calls.count(mail), 1);
    // Following a link leaves the box open.
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(reports, 0);
}

} // namespace
