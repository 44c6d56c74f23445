// A catalog of an earlier version whose passwords are still stored as cipher text, opened by
// the assembled program: logins of both kinds in the real login window, at the start and from
// the File menu, leave each password that was typed stored as its hash, whichever mode was in
// force; a write-protected catalog file is not written at all.

#include "access/AccessPasswords.h"
#include "access/LegacyCipherText.h"
#include "access/windows/LoginDialog.h"
#include "base/InterfaceTexts.h"
#include "mainwindow/windows/MainWindow.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "support/FileAccess.h"
#include "support/QStringPrinting.h"
#include "support/TestCatalog.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

const QString CipherKey = QStringLiteral("kep-zo wax bid-QY");

// The answer of a user in the login window: the mode's password typed into the focused field,
// then Enter.
std::function<void(QWidget*)> typeIn(const QString& password, bool fullMode)
{
    return [password, fullMode](QWidget* window) {
        auto* dialog = qobject_cast<LoginDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        auto* mode = dialog->findChild<QComboBox*>(QStringLiteral("cmbMode"));
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->currentIndex(), fullMode ? 0 : 1);
        QWidget* field = QApplication::focusWidget();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, password);
        QTest::keyClick(field, Qt::Key_Return);
    };
}

// The running program's main window shown, then File > Access mode and the item of the other
// mode (108 read-only, 107 full access), answered with the password in the login window. The
// windows that showed.
QStringList switchAccess(AssembledProgram& program, bool toFull, const QString& password)
{
    MainWindow* w = program.mainWindow();
    EXPECT_NE(w, nullptr);
    if (!w)
        return {};
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::FileMenu), cmd(CommandId::AccessModeMenu),
                                             toFull ? cmd(CommandId::FullAccess) : cmd(CommandId::ReadOnlyAccess)});
        },
        typeIn(password, toFull));
}

// The two stored password fields, as they are in the file.
std::pair<QString, QString> storedPasswords(const QString& file)
{
    const Database db = Database::open(file, OpenMode::ReadOnly);
    const QStringList row = TestCatalog::rows(db, QStringLiteral("SELECT FullPW, ReadOnlyPW FROM AccessMode"));
    const QStringList fields = row.value(0).split(u'|');
    return {fields.value(0), fields.value(1)};
}

} // namespace

TEST(OldPasswordLogins, EachLoginStoresItsPasswordsHashWhicheverModeIsInForce)
{
    const QString full = LegacyCipherText::of(QStringLiteral("Owner"), CipherKey);
    const QString reader = LegacyCipherText::of(QStringLiteral("Guest"), CipherKey);
    // The catalog's default mode is the one the start asks for; the second login is the File
    // menu's other mode.
    for (const bool startFull : {false, true}) {
        SCOPED_TRACE(startFull ? "full access at the start, then read-only" : "read-only at the start, then full");
        AssembledProgram program;
        program.changeCatalog(QStringLiteral("UPDATE AccessMode SET FullPW = '%1', ReadOnlyPW = '%2', "
                                             "DefaultIsFull = %3")
                                  .arg(full, reader, startFull ? QStringLiteral("-1") : QStringLiteral("0")));
        const QString file = program.catalogPath();

        bool started = false;
        EXPECT_EQ(ModalWindows::whileRunning(
                      [&] { started = program.start(); },
                      typeIn(startFull ? QStringLiteral("Owner") : QStringLiteral("Guest"), startFull)),
                  QStringList{QStringLiteral("LoginDialog")});
        ASSERT_TRUE(started);
        EXPECT_EQ(ReadOnlyMode, !startFull);
        const auto [fullAfterStart, readerAfterStart] = storedPasswords(file);
        // The password typed is stored as its hash; the other mode's waits for its own login.
        EXPECT_TRUE(AccessPasswords::PasswordMatches(startFull ? fullAfterStart : readerAfterStart,
                                                     startFull ? QStringLiteral("Owner") : QStringLiteral("Guest")));
        EXPECT_FALSE(AccessPasswords::IsCipherText(startFull ? fullAfterStart : readerAfterStart));
        EXPECT_EQ(startFull ? readerAfterStart : fullAfterStart, startFull ? reader : full);

        EXPECT_EQ(switchAccess(program, !startFull, startFull ? QStringLiteral("Guest") : QStringLiteral("Owner")),
                  QStringList{QStringLiteral("LoginDialog")});
        EXPECT_EQ(ReadOnlyMode, startFull);
        const auto [fullStored, readerStored] = storedPasswords(file);
        for (const auto& [stored, password] :
             {std::pair(fullStored, QStringLiteral("Owner")), std::pair(readerStored, QStringLiteral("Guest"))}) {
            EXPECT_FALSE(AccessPasswords::IsCipherText(stored)) << stored.toStdString();
            EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
            EXPECT_TRUE(AccessPasswords::PasswordMatches(stored, password));
        }
        // The read-only mode is in force again for everything else.
        EXPECT_EQ(CatalogDatabase.isQueryOnly(), startFull);
        EXPECT_TRUE(program.prompts.texts().isEmpty()) << program.prompts.texts().join(u'|').toStdString();
    }
}

TEST(OldPasswordLogins, AWriteProtectedCatalogFileIsNotWrittenByAnyLogin)
{
    AssembledProgram program;
    program.changeCatalog(QStringLiteral("UPDATE AccessMode SET FullPW = '%1', ReadOnlyPW = '%2', DefaultIsFull = 0")
                              .arg(LegacyCipherText::of(QStringLiteral("Owner"), CipherKey),
                                   LegacyCipherText::of(QStringLiteral("Guest"), CipherKey)));
    const QString file = program.catalogPath();
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = TestCatalog::bytes(file);
    FileModesApply modes;
    if (!modes.ok())
        GTEST_SKIP() << "running as root without the right to drop the file-mode overrides";

    bool started = false;
    EXPECT_EQ(ModalWindows::whileRunning([&] { started = program.start(); }, typeIn(QStringLiteral("Guest"), false)),
              QStringList{QStringLiteral("LoginDialog")});
    ASSERT_TRUE(started);
    EXPECT_TRUE(FileReadOnly);
    EXPECT_EQ(switchAccess(program, true, QStringLiteral("Owner")), QStringList{QStringLiteral("LoginDialog")});
    // Full access granted, on a file that only opens read-only.
    EXPECT_FALSE(AccessReadOnly);
    EXPECT_EQ(program.prompts.texts(), QStringList{lngOpenedReadOnly});
    EXPECT_EQ(TestCatalog::bytes(file), before);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}
