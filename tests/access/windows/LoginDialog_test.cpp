// The login window over a real catalog: the mode it preselects, the password check with its
// message, Enter and Esc, and what reaches the error report.

#include "access/AccessWindows.h"
#include "access/windows/AccessWindowsTestSupport.h"
#include "access/windows/LoginDialog.h"
#include "access/windows/QtAccessWindows.h"
#include "base/InterfaceTexts.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sodium.h>

namespace {

// Runs the login window against a stored access row and reads the outcome from LoginAccepted,
// AccessReadOnly, the window's visibility and the scripted prompts. A wrong password leaves the
// window open with a message; a right one closes it and sets the globals. Most tests use show()
// and go on working with the visible window, while the one on cancelling opens it through
// AccessWindows::Login and acts from within the modal loop.
class LoginWindow : public AccessWindowTest {
protected:
    template <class W> static W* child(const QWidget* window, const char* name)
    {
        // Null is returned after the failure is recorded, so a wrong object name ends in a null
        // pointer at the caller.
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void typePassword(const QWidget* window, const QString& text)
    {
        QLineEdit* field = child<QLineEdit>(window, "fdPW");
        // A refused password stays in the field, so it is cleared to make each try independent of
        // the one before.
        field->clear();
        QTest::keyClicks(field, text);
    }
};

} // namespace

TEST_F(LoginWindow, PreselectsTheModeOfTheMenuOrTheCatalogsDefault)
{
    struct Case {
        // Decides which of the next two values counts: true takes fullMode, false takes the stored
        // default. With {false, true, false} fullMode is ignored and the read-only default gives
        // index 1; a Null default also gives read-only.
        bool fromMenu;
        bool fullMode;
        QVariant defaultIsFull;
        int index;
    };
    const Case cases[] = {
        {false, false, true, 0}, {false, true, false, 1}, {false, true, QVariant(), 1},
        {true, true, false, 0},  {true, false, true, 1},
    };
    for (const Case& c : cases) {
        setAccessRow(QStringLiteral("Full"), QStringLiteral("Reader"), c.defaultIsFull);
        LoginDialog window;
        // Set after construction and before show(). The choice made in the menu must still win
        // here, so the preselection cannot be settled in the constructor.
        window.pModeFromMenu = c.fromMenu;
        window.pFullMode = c.fullMode;
        window.show();
        const QComboBox* mode = child<QComboBox>(&window, "cmbMode");
        ASSERT_EQ(mode->count(), 2);
        EXPECT_EQ(mode->itemText(0), lngFullAccess);
        EXPECT_EQ(mode->itemText(1), lngReadOnlyAccess);
        EXPECT_FALSE(mode->isEditable());
        EXPECT_EQ(mode->currentIndex(), c.index)
            << c.fromMenu << c.fullMode << c.defaultIsFull.toString().toStdString();
        window.reject();
    }

    LoginDialog window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarnwick Deluxe"));
    EXPECT_EQ(child<QLabel>(&window, "Label3")->text(), QStringLiteral("Please select an access mode"));
    EXPECT_EQ(child<QLabel>(&window, "Label2")->text(), QStringLiteral("Access mode:"));
    EXPECT_EQ(child<QLabel>(&window, "Label1")->text(), QStringLiteral("Password:"));
    EXPECT_EQ(child<QLineEdit>(&window, "fdPW")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(child<QLineEdit>(&window, "fdPW")->text().isEmpty());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    // The window is modal although show() returned at once; only exec() would have held the test
    // up until it closed.
    EXPECT_TRUE(window.isModal());
    window.reject();
}

TEST_F(LoginWindow, OnlyThePasswordOfTheChosenModeGrantsItAndAWrongOneMayBeTriedAgain)
{
    setAccessRow(QStringLiteral("Secret"), QStringLiteral("Reader"), false);
    // Starts as read-only, so that a refused try can be seen to leave the flag alone and the right
    // password to clear it.
    AccessReadOnly = true;
    LoginDialog window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* field = child<QLineEdit>(&window, "fdPW");

    child<QComboBox>(&window, "cmbMode")->setCurrentIndex(0);
    // In turn: other letter case, a leading blank, the password of the other mode, and nothing at
    // all. "Reader" would be right for read-only access, but full access is the mode chosen.
    for (const QString& wrong :
         {QStringLiteral("secret"), QStringLiteral(" Secret"), QStringLiteral("Reader"), QString()}) {
        prompts.clear();
        typePassword(&window, wrong);
        QTest::mouseClick(child<QPushButton>(&window, "bnOK"), Qt::LeftButton);
        EXPECT_EQ(prompts.texts(), QStringList{lngPasswordInvalid}) << wrong.toStdString();
        // Asserted before the first prompt is read, so that a missing prompt ends the test instead
        // of indexing an empty list.
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Critical);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(field->text(), wrong);
        // The wrong text stays and is wholly selected, so the next key typed replaces it.
        EXPECT_EQ(field->selectedText(), wrong);
        EXPECT_TRUE(field->hasFocus());
        EXPECT_FALSE(LoginAccepted);
        EXPECT_TRUE(AccessReadOnly);
    }

    // Enter in the password field acts as OK.
    prompts.clear();
    typePassword(&window, QStringLiteral("Secret"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(LoginAccepted);
    EXPECT_FALSE(AccessReadOnly);
}

TEST_F(LoginWindow, TheTryAfterAWrongPasswordReplacesIt)
{
    setAccessRow(QStringLiteral("Secret"), QString(), true);
    LoginDialog window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* field = child<QLineEdit>(&window, "fdPW");
    ASSERT_TRUE(field->hasFocus());
    // Typed straight into the field, not with typePassword, whose clear() would hide whether the
    // refused text is replaced by the next one.
    QTest::keyClicks(field, QStringLiteral("Secrte"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(prompts.texts(), QStringList{lngPasswordInvalid});
    ASSERT_TRUE(window.isVisible());

    // Replaces the selected "Secrte". Were it appended, the field would hold "SecrteSecret" and be
    // refused a second time.
    QTest::keyClicks(field, QStringLiteral("Secret"));
    QTest::keyClick(field, Qt::Key_Return);
    // The prompts were not cleared in between, so this one message is still that of the first try.
    EXPECT_EQ(prompts.texts(), QStringList{lngPasswordInvalid});
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(LoginAccepted);
}

TEST_F(LoginWindow, AModeWithoutAPasswordTakesTheEmptyFieldWhicheverModeWasPreselected)
{
    // Read-only by default and protected; full access has no password.
    setAccessRow(QString(), QStringLiteral("Reader"), false);
    AccessReadOnly = true;
    LoginDialog window;
    window.show();
    EXPECT_EQ(child<QComboBox>(&window, "cmbMode")->currentIndex(), 1);
    // Moves from the protected mode that was preselected to the open one. The empty field must be
    // judged by the mode chosen when OK is pressed.
    child<QComboBox>(&window, "cmbMode")->setCurrentIndex(0);
    QTest::mouseClick(child<QPushButton>(&window, "bnOK"), Qt::LeftButton);
    EXPECT_TRUE(LoginAccepted);
    EXPECT_FALSE(AccessReadOnly);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(LoginWindow, EscAndEveryOtherEndingCancelWhateverAnEarlierLoginLeft)
{
    setAccessRow(QStringLiteral("Secret"), QString(), true);
    QtAccessWindows windows;
    // Kept to be installed again at the end, because the object installed below lives only as long
    // as this test.
    AccessWindows* const previous = AccessWindows::current();
    AccessWindows::install(&windows);

    // Opened from the menu: modal, with the mode asked for; a right password first.
    whileModal([] { AccessWindows::Login(true, true); },
               [](QWidget* modal) {
                   EXPECT_EQ(modal->objectName(), QStringLiteral("LoginDialog"));
                   EXPECT_EQ(modal->findChild<QComboBox*>(QStringLiteral("cmbMode"))->currentIndex(), 0);
                   QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("fdPW")), QStringLiteral("Secret"));
                   QTest::keyClick(modal->findChild<QLineEdit*>(QStringLiteral("fdPW")), Qt::Key_Return);
               });
    EXPECT_TRUE(LoginAccepted);

    // LoginAccepted is still true from the login above, so cancelling has to set it to false and
    // not merely leave it. The right password is typed as well, to show that it grants nothing
    // without OK or Enter.
    whileModal([] { AccessWindows::Login(false, false); },
               [](QWidget* modal) {
                   QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("fdPW")), QStringLiteral("Secret"));
                   QTest::keyClick(modal, Qt::Key_Escape);
               });
    EXPECT_FALSE(LoginAccepted);

    // Closed from code with neither button nor key, which must count as a cancel too.
    whileModal([] { AccessWindows::Login(false, false); }, [](QWidget* modal) { modal->close(); });
    EXPECT_FALSE(LoginAccepted);
    whileModal([] { AccessWindows::Login(false, false); },
               [](QWidget* modal) {
                   QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("bnCancel")), Qt::LeftButton);
               });
    EXPECT_FALSE(LoginAccepted);
    EXPECT_TRUE(prompts.shown().empty());
    AccessWindows::install(previous);
}

TEST_F(LoginWindow, AFailedCheckIsReportedWithoutTheTypedPassword)
{
    setAccessRow(QStringLiteral("Secret"), QString(), true);
    LoginDialog window;
    window.show();
    // Called once the window is up, so that it opens normally and only the password check fails.
    // TearDown calls it again, so a second call has to be harmless.
    Program::Closing();
    const QString typed = QStringLiteral("my secret words");
    typePassword(&window, typed);
    // The check is tried by Enter and by the OK button, and the report must afterwards name both
    // the key handler and confirm.
    QTest::keyClick(child<QLineEdit>(&window, "fdPW"), Qt::Key_Return);
    QTest::mouseClick(child<QPushButton>(&window, "bnOK"), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(LoginAccepted);
    const QString report = reportFile();
    // The key code is redacted, since the codes of successive keys would spell out the password.
    EXPECT_TRUE(report.contains(QStringLiteral("LoginDialog.passwordKeyPressed(KeyAscii={redacted})")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("LoginDialog.confirm"))) << report.toStdString();
    EXPECT_FALSE(report.contains(typed));
    window.reject();
}

TEST_F(LoginWindow, AStoredHashThatAsksForMoreWorkThanTheProgramsOwnIsAWrongPasswordAtOnce)
{
    // Real hashes of "Secret", made with the program's own cost and with more passes or more
    // memory than it ever asks for; and a hash whose cost was raised by hand far beyond.
    const auto hashOf = [](unsigned long long passes, size_t memory) {
        // The library writes a zero-terminated ASCII string that fits this size, settings and salt
        // included. The 6 in the call is the length of "Secret" without its terminator.
        char hash[crypto_pwhash_STRBYTES];
        EXPECT_EQ(crypto_pwhash_str_alg(hash, "Secret", 6, passes, memory, crypto_pwhash_ALG_ARGON2ID13), 0);
        return QString::fromLatin1(hash);
    };
    const unsigned long long passes = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    const QString own = hashOf(passes, memory);
    QString huge = own;
    // Only the cost settings in the text change; salt and digest stay. Memory is counted in KiB,
    // so 65536 is 64 MiB and 4194304 is 4 GiB. replace() does nothing when the text is not found,
    // which is why the result is then asserted to differ.
    huge.replace(QStringLiteral("m=65536,t=2,p=1"), QStringLiteral("m=4194304,t=200,p=1"));
    ASSERT_NE(huge, own);
    QString lanes = own;
    lanes.replace(QStringLiteral("p=1$"), QStringLiteral("p=4$"));
    struct Case {
        const char* name;
        QString stored;
        bool accepted;
    };
    const Case cases[] = {
        {"the program's own cost", own, true},
        {"one pass more", hashOf(passes + 1, memory), false},
        {"twice the memory", hashOf(passes, memory * 2), false},
        {"four gigabytes and two hundred passes", huge, false},
        {"four lanes", lanes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written directly, because setAccessRow would hash the given text once more. The default
        // of -1 means full access, so the window preselects the mode whose hash is under test.
        CatalogDatabase.execute(QStringLiteral("UPDATE AccessMode SET FullPW = ?, DefaultIsFull = -1"), {c.stored});
        // The first case is accepted and leaves this true, which would spoil the check in the next
        // round.
        LoginAccepted = false;
        prompts.clear();
        LoginDialog window;
        window.show();
        typePassword(&window, QStringLiteral("Secret"));
        QElapsedTimer took;
        // Started after the typing, so it measures only what OK does.
        took.start();
        QTest::mouseClick(child<QPushButton>(&window, "bnOK"), Qt::LeftButton);
        EXPECT_EQ(LoginAccepted, c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(prompts.texts().isEmpty());
        } else {
            // The refusal has to come from reading the settings in the hash; working through two
            // hundred passes over four gigabytes would take far longer than this.
            EXPECT_LT(took.elapsed(), 1000);
            EXPECT_EQ(prompts.texts(), QStringList{lngPasswordInvalid});
            EXPECT_TRUE(window.isVisible());
            window.reject();
        }
    }
}
