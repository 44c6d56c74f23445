// The access-options window over a real catalog: what it shows of the stored row, a password
// kept, replaced or removed, the default mode, Cancel, a read-only catalog and a failed store.

#include "access/AccessWindows.h"
#include "access/windows/AccessOptionsDialog.h"
#include "access/windows/AccessWindowsTestSupport.h"
#include "access/windows/QtAccessWindows.h"
#include "base/InterfaceTexts.h"
#include "catalog/AccessModeCommands.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using AccessPasswords::PasswordMatches;

namespace {

// Drives the real dialog by its widgets' object names and judges it by the access row in the
// catalog, the scripted prompts and the error report. A test that depends on stored passwords
// writes the row before it builds the dialog, acts on the fields, presses OK or cancels, and then
// reads the row back. The dialogs are opened with show(), so the test keeps control while they are
// visible; only the run through the main window's command is modal and needs whileModal. The
// fixture resets the access globals around each test.
class AccessOptionsWindow : public AccessWindowTest {
protected:
    template <class W> static W* child(const QWidget* window, const char* name)
    {
        // A missing widget is recorded under its name, but null is still returned, since ASSERT
        // cannot be used in a function that returns a value. Callers use the result at once, so
        // the names here must be the dialog's object names.
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void clickOK(const QWidget* window)
    {
        QTest::mouseClick(child<QPushButton>(window, "bnOK"), Qt::LeftButton);
    }
    // The field beside a password field, where the password is typed once more.
    static QLineEdit* again(const QLineEdit* field)
    {
        // "fdFullPW" leads to "fdFullPWAgain". The byte array made here lives until the call has
        // returned, so the pointer into it stays valid for the lookup.
        return child<QLineEdit>(field->window(),
                                (field->objectName() + QStringLiteral("Again")).toLatin1().constData());
    }
};

} // namespace

TEST_F(AccessOptionsWindow, ShowsTheDefaultModeAndWhichModesHaveAPassword)
{
    // Only full access gets a password and the default is read-only, so the two modes must look
    // different below: Option1(1) checked, and only the full-access field filled.
    setAccessRow(QStringLiteral("Secret"), QString(), false);
    AccessOptionsDialog window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Access options"));
    EXPECT_EQ(child<QLabel>(&window, "Label2")->text(), QStringLiteral("Current catalog access options"));
    EXPECT_EQ(child<QGroupBox>(&window, "Frame1")->title(), QStringLiteral("Default access mode"));
    EXPECT_EQ(child<QLabel>(&window, "Label1")->text(), QStringLiteral("Password:"));
    EXPECT_EQ(child<QRadioButton>(&window, "Option1(0)")->text(), lngFullAccess);
    EXPECT_EQ(child<QRadioButton>(&window, "Option1(1)")->text(), lngReadOnlyAccess);
    EXPECT_FALSE(child<QRadioButton>(&window, "Option1(0)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&window, "Option1(1)")->isChecked());
    const QLineEdit* full = child<QLineEdit>(&window, "fdFullPW");
    EXPECT_EQ(full->echoMode(), QLineEdit::Password);
    // A stored password shows as some masked text that is not the password itself, while a mode
    // without one shows an empty field.
    EXPECT_FALSE(full->text().isEmpty());
    EXPECT_NE(full->text(), QStringLiteral("Secret"));
    EXPECT_TRUE(child<QLineEdit>(&window, "fdReadOnlyPW")->text().isEmpty());
    EXPECT_TRUE(child<QPushButton>(&window, "bnOK")->isEnabled());
    window.reject();
}

TEST_F(AccessOptionsWindow, AFieldLeftAloneKeepsItsPasswordAndTheFirstKeyReplacesIt)
{
    struct Case {
        const char* name;
        // Receives the two first fields; the repeat fields are reached through again().
        std::function<void(QLineEdit* full, QLineEdit* readOnly)> edit;
        QString full; // a password that matches afterwards; null: none (Null)
        QString readOnly;
    };
    const Case cases[] = {
        {"no change", [](QLineEdit*, QLineEdit*) {}, QStringLiteral("Secret"), QStringLiteral("Reader")},
        {"typed over",
         [](QLineEdit* full, QLineEdit*) {
             // Nothing is cleared before typing: the first key has to replace the text shown for
             // the stored password, so the field ends as exactly "New one".
             QTest::keyClicks(full, QStringLiteral("New one"));
             QTest::keyClicks(again(full), QStringLiteral("New one"));
         },
         QStringLiteral("New one"), QStringLiteral("Reader")},
        {"emptied", [](QLineEdit*, QLineEdit* readOnly) { QTest::keyClick(readOnly, Qt::Key_Backspace); },
         QStringLiteral("Secret"), QString()},
        {"both emptied, then blanks",
         [](QLineEdit* full, QLineEdit* readOnly) {
             // One Delete or Backspace empties the whole field, not one character. Full access
             // thus ends without a password, while the two blanks typed twice for read-only are
             // kept as a real password, neither trimmed nor taken as empty.
             QTest::keyClick(full, Qt::Key_Delete);
             QTest::keyClick(readOnly, Qt::Key_Backspace);
             QTest::keyClicks(readOnly, QStringLiteral("  "));
             QTest::keyClicks(again(readOnly), QStringLiteral("  "));
         },
         QString(), QStringLiteral("  ")},
    };
    for (const Case& c : cases) {
        // Written anew in each round, so that a case does not start from the passwords the one
        // before it stored.
        setAccessRow(QStringLiteral("Secret"), QStringLiteral("Reader"), true);
        const AccessPasswords::AccessModeRow before = accessRow();
        AccessOptionsDialog window;
        window.show();
        QLineEdit* full = child<QLineEdit>(&window, "fdFullPW");
        QLineEdit* readOnly = child<QLineEdit>(&window, "fdReadOnlyPW");
        c.edit(full, readOnly);
        // The name is a plain char pointer; wrapping it in a QByteArray compares the characters
        // instead of the addresses.
        if (QByteArray(c.name) == "typed over") {
            EXPECT_EQ(full->text(), QStringLiteral("New one"));
        }
        clickOK(&window);
        EXPECT_FALSE(window.isVisible()) << c.name;

        const AccessPasswords::AccessModeRow after = accessRow();
        EXPECT_TRUE(after.DefaultIsFull) << c.name;
        // Both modes go through the same checks, as stored value now, stored value before and
        // expected password. A null expected value means the column must be Null, so "  " and no
        // password stay distinct.
        for (const auto& [stored, old, expected] : {std::tuple(after.FullPW, before.FullPW, c.full),
                                                    std::tuple(after.ReadOnlyPW, before.ReadOnlyPW, c.readOnly)}) {
            EXPECT_EQ(stored.isNull(), expected.isNull()) << c.name;
            if (!expected.isNull()) {
                EXPECT_TRUE(PasswordMatches(stored, expected)) << c.name;
            }
            // A password left alone is not even written again.
            if (expected == QStringLiteral("Secret") || expected == QStringLiteral("Reader")) {
                // An argon2id hash carries a random salt, so hashing the same password again would
                // give a different text. Equal texts therefore show that the old hash was left in
                // place.
                EXPECT_EQ(stored, old) << c.name;
            }
        }
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(AccessOptionsWindow, OKStoresTheDefaultModeAndCancelStoresNothing)
{
    setAccessRow(QStringLiteral("Secret"), QString(), true);
    {
        AccessOptionsDialog window;
        window.show();
        QTest::mouseClick(child<QRadioButton>(&window, "Option1(1)"), Qt::LeftButton);
        QTest::keyClicks(child<QLineEdit>(&window, "fdReadOnlyPW"), QStringLiteral("Reader"));
        // QDialog turns Escape into reject(), so both the chosen mode and the typed password must
        // be dropped.
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    }
    {
        AccessOptionsDialog window;
        window.show();
        QTest::mouseClick(child<QRadioButton>(&window, "Option1(1)"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&window, "bnCancel"), Qt::LeftButton);
    }
    // Checked after both cancelled windows; either of them storing its choice would have turned
    // the default to read-only.
    EXPECT_TRUE(accessRow().DefaultIsFull);
    EXPECT_TRUE(accessRow().ReadOnlyPW.isNull());

    // Through the main window's command: modal, and OK stores.
    QtAccessWindows windows;
    // The installed object is local to this test, so the previous one has to be put back before
    // the test ends, or the global would point to a destroyed object.
    AccessWindows* const previous = AccessWindows::current();
    AccessWindows::install(&windows);
    // The command returns only when its modal window has closed, so the clicks are made from the
    // second function while the first is still running. That function must end with a click that
    // closes the window.
    whileModal([] { AccessModeCommands::OpenAccessOptions(); },
               [](QWidget* modal) {
                   EXPECT_EQ(modal->objectName(), QStringLiteral("AccessOptionsDialog"));
                   QTest::mouseClick(modal->findChild<QRadioButton*>(QStringLiteral("Option1(1)")), Qt::LeftButton);
                   QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("bnOK")), Qt::LeftButton);
               });
    AccessWindows::install(previous);
    EXPECT_FALSE(accessRow().DefaultIsFull);
    EXPECT_TRUE(PasswordMatches(accessRow().FullPW, QStringLiteral("Secret")));
    // The access mode in force stays.
    EXPECT_FALSE(AccessReadOnly || ReadOnlyMode);
}

TEST_F(AccessOptionsWindow, OKIsRefusedWhileTheCatalogIsReadOnly)
{
    // Set before the dialog is built, so that it opens on a catalog already read-only; TearDown
    // sets the flag back.
    ReadOnlyMode = true;
    AccessOptionsDialog window;
    window.show();
    EXPECT_FALSE(child<QPushButton>(&window, "bnOK")->isEnabled());
    window.reject();
}

TEST_F(AccessOptionsWindow, AFailedStoreIsReportedWithoutThePasswordAndTheWindowStaysOpen)
{
    setAccessRow(QStringLiteral("Secret"), QString(), true);
    AccessOptionsDialog window;
    window.show();
    // Deleted only after the window is shown: opening still finds the row, and the store on OK
    // finds none to change.
    CatalogDatabase.execute(QStringLiteral("DELETE FROM AccessMode"));
    const QString typed = QStringLiteral("my secret words");
    // Both fields get the same text, so that OK gets past the comparison of the two and reaches
    // the store.
    QTest::keyClicks(child<QLineEdit>(&window, "fdFullPW"), typed);
    QTest::keyClicks(child<QLineEdit>(&window, "fdFullPWAgain"), typed);
    clickOK(&window);
    EXPECT_TRUE(window.isVisible());
    const QString report = reportFile();
    // reportFile() gives an empty string when there is no report, and that would not contain the
    // password either. Finding the routine's name first proves that the next check looks at a real
    // report.
    EXPECT_TRUE(report.contains(QStringLiteral("AccessOptionsDialog.confirm"))) << report.toStdString();
    EXPECT_FALSE(report.contains(typed));
    window.reject();
}

TEST_F(AccessOptionsWindow, ANewPasswordIsTypedTwiceAndTwoDifferentTextsAreRefused)
{
    struct Case {
        const char* name;
        QString stored;    // the full-access password before; null: none
        const char* first; // the field typed into first
        // This text belongs to fdFullPW and typedAgain to fdFullPWAgain, whichever of the two
        // fields is typed into first.
        QString typed;
        QString typedAgain;
    };
    const Case cases[] = {
        {"one character mistyped", QString(), "fdFullPW", QStringLiteral("Secret"), QStringLiteral("Secrte")},
        {"typed only once", QString(), "fdFullPW", QStringLiteral("Secret"), QString()},
        {"typed only in the second field", QString(), "fdFullPWAgain", QString(), QStringLiteral("Secret")},
        {"a stored one replaced, mistyped", QStringLiteral("Old"), "fdFullPW", QStringLiteral("New one"),
         QStringLiteral("New one ")},
        {"a stored one replaced from its second field", QStringLiteral("Old"), "fdFullPWAgain", QStringLiteral("abc"),
         QStringLiteral("abd")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAccessRow(c.stored, QString(), true);
        const AccessPasswords::AccessModeRow before = accessRow();
        prompts.clear();
        AccessOptionsDialog window;
        window.show();
        // A widget has focus only in the active window, so the focus checks below mean nothing
        // until this has succeeded.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QLineEdit* full = child<QLineEdit>(&window, "fdFullPW");
        QLineEdit* fullAgain = child<QLineEdit>(&window, "fdFullPWAgain");
        EXPECT_EQ(fullAgain->echoMode(), QLineEdit::Password);
        const bool againFirst = QByteArray(c.first) == "fdFullPWAgain";
        // Typed as the user types: the first field, then Tab to the second one.
        QLineEdit* const order[] = {againFirst ? fullAgain : full, againFirst ? full : fullAgain};
        // Kept in step with the order of the fields. For "typed only in the second field" the
        // order is fdFullPWAgain, fdFullPW and the texts are "Secret" and empty.
        const QString texts[] = {againFirst ? c.typedAgain : c.typed, againFirst ? c.typed : c.typedAgain};
        order[0]->setFocus();
        for (int i = 0; i < 2; ++i) {
            // keyClicks with an empty text sends no key at all, so Backspace stands for the user
            // leaving this field empty, also where it showed a stored password.
            if (texts[i].isEmpty())
                QTest::keyClick(order[i], Qt::Key_Backspace);
            QTest::keyClicks(order[i], texts[i]);
        }
        clickOK(&window);

        // Refused: told, nothing stored, both fields empty for a new try.
        EXPECT_EQ(prompts.texts(), QStringList{lngPasswordsDiffer});
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(accessRow().FullPW, before.FullPW);
        EXPECT_TRUE(full->text().isEmpty());
        EXPECT_TRUE(fullAgain->text().isEmpty());
        // Focus returns to the first field even when the typing began in the second.
        EXPECT_TRUE(full->hasFocus());

        // The same text twice is taken.
        prompts.clear();
        // Typed into the same window without clearing anything, which works because the refusal
        // emptied both fields.
        QTest::keyClicks(full, QStringLiteral("Right"));
        QTest::keyClick(full, Qt::Key_Tab);
        ASSERT_TRUE(fullAgain->hasFocus());
        QTest::keyClicks(fullAgain, QStringLiteral("Right"));
        clickOK(&window);
        EXPECT_TRUE(prompts.shown().empty());
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(PasswordMatches(accessRow().FullPW, QStringLiteral("Right")));
    }
}
