// The main window's access-mode commands on a real catalog, with a user at the login window
// and a frame that records what the window would show.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "catalog/AccessModeCommands.h"
#include "catalog/CatalogConnection.h"
#include "catalog/Program.h"
#include "platform/DbError.h"
#include "state/CatalogState.h"
#include "support/FileAccess.h"
#include "support/ScriptedAccessWindows.h"
#include "support/ScriptedPrompts.h"
#include "support/StubMainForm.h"
#include "support/TestCatalog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using TestCatalog::errorNumber;

namespace {

// Runs the access-mode commands on a catalog in a temporary folder and compares the global flags,
// what the frame was told and whether the database takes a write. SetUp installs the frame and
// opens the catalog; enter() then sets the starting mode and wipes the frame's records, so that
// what is counted later comes from the command under test. Answers for the login window are queued
// before the command that asks for them.
class RecordingFrame : public StubMainFormFrame {
public:
    // Empty until a command sets the check marks, which tells "not touched" from "set to full
    // access".
    std::optional<bool> checkedReadOnly; // the mode whose command carries the check mark
    int restrictions = 0;

    void setAccessModeChecks(bool readOnly) override { checkedReadOnly = readOnly; }
    void RORestrictions() override { ++restrictions; }
};

class AccessMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        MainFormFrame::install(&frame);
        CatalogPath = dir.filePath(QStringLiteral("cat.tnwc"));
        ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    }
    void TearDown() override
    {
        // The frame is a member of this fixture, so it is taken out before it is destroyed.
        MainFormFrame::uninstall(&frame);
        Program::Closing();
        CatalogPath.clear();
        // These flags are global and would carry one test's mode into the next.
        FileReadOnly = AccessReadOnly = ReadOnlyMode = LoginAccepted = ArchivesSupported = false;
        ErrorHandling::resetState();
    }

    // The state after an opening: the access mode decided and the read-only state computed.
    void enter(bool readOnly)
    {
        AccessReadOnly = readOnly;
        AccessModeCommands::ROSwitch();
        // ROSwitch() itself sets the check marks, so the records are cleared after it and not
        // before.
        frame.checkedReadOnly.reset();
        frame.restrictions = 0;
    }

    // Gives 0 when the write is stored, else the error number. An accepted call really changes the
    // comment of every box.
    static qint32 writeRefused()
    {
        return errorNumber([] { CatalogDatabase.execute(QStringLiteral("UPDATE Boxes SET Comment = 'x'")); });
    }

    QTemporaryDir dir;
    RecordingFrame frame;
    ScriptedPrompts prompts;
    ScriptedAccessWindows windows;
};

} // namespace

// Goes through all four combinations. A writable file entered read-only, or a read-only file
// entered with full access, both give ReadOnlyMode, and the database itself refuses the write.
TEST_F(AccessMode, TheReadOnlyStateIsTheFileOrTheAccessModeAndTheCatalogEnforcesIt)
{
    for (const bool file : {false, true}) {
        for (const bool access : {false, true}) {
            FileReadOnly = file;
            AccessReadOnly = access;
            AccessModeCommands::ROSwitch();
            EXPECT_EQ(ReadOnlyMode, file || access);
            EXPECT_EQ(frame.checkedReadOnly, std::optional<bool>(file || access));
            EXPECT_EQ(DbError::isAccessDenied(writeRefused()), file || access) << file << access;
        }
    }
}

TEST_F(AccessMode, AModeWithoutAPasswordIsEnteredAtOnce)
{
    enter(false);
    // The argument names the wanted mode: false asks for read-only access, true for full access.
    AccessModeCommands::SwithAccessMode(false);
    EXPECT_TRUE(windows.logins().empty());
    EXPECT_TRUE(AccessReadOnly && ReadOnlyMode);
    EXPECT_EQ(frame.checkedReadOnly, std::optional<bool>(true));
    EXPECT_EQ(frame.restrictions, 1);
    EXPECT_TRUE(DbError::isAccessDenied(writeRefused()));

    AccessModeCommands::SwithAccessMode(true);
    EXPECT_FALSE(AccessReadOnly || ReadOnlyMode);
    EXPECT_EQ(frame.checkedReadOnly, std::optional<bool>(false));
    EXPECT_EQ(writeRefused(), 0);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(AccessMode, ASwitchNeedsTheTargetModesPasswordAndAWrongOneChangesNothing)
{
    writeAccessRow(CatalogDatabase, QStringLiteral("Full pw"), QStringLiteral("Reader"), true);
    enter(false);

    // Wrong passwords, then Cancel: the mode, the check marks and the commands stay.
    windows.answerNextLogin({{false, QStringLiteral("Full pw")}, {false, QStringLiteral("reader")}});
    AccessModeCommands::SwithAccessMode(false);
    ASSERT_EQ(windows.logins().size(), 1u);
    EXPECT_TRUE(windows.logins()[0].pModeFromMenu);
    EXPECT_FALSE(windows.logins()[0].pFullMode);
    // The first answer is the other mode's password and the second differs from the right one in
    // its first letter's case; both count as refused.
    EXPECT_EQ(windows.logins()[0].refused, 2);
    EXPECT_FALSE(LoginAccepted);
    EXPECT_FALSE(AccessReadOnly || ReadOnlyMode);
    EXPECT_FALSE(frame.checkedReadOnly.has_value());
    EXPECT_EQ(frame.restrictions, 0);
    EXPECT_EQ(writeRefused(), 0);

    // The right one switches.
    windows.answerNextLogin({{false, QStringLiteral("Reader")}});
    AccessModeCommands::SwithAccessMode(false);
    EXPECT_TRUE(LoginAccepted);
    EXPECT_TRUE(AccessReadOnly && ReadOnlyMode);
    EXPECT_EQ(frame.checkedReadOnly, std::optional<bool>(true));
    EXPECT_EQ(frame.restrictions, 1);
    EXPECT_TRUE(DbError::isAccessDenied(writeRefused()));

    // Back to full access only with its own password; the user may pick the mode in the window.
    windows.answerNextLogin({{true, QStringLiteral("Reader")}});
    AccessModeCommands::SwithAccessMode(true);
    EXPECT_TRUE(ReadOnlyMode);
    // An empty password does not open a mode that has one; the second answer then does.
    windows.answerNextLogin({{true, QString()}, {true, QStringLiteral("Full pw")}});
    AccessModeCommands::SwithAccessMode(true);
    EXPECT_FALSE(AccessReadOnly || ReadOnlyMode);
    EXPECT_EQ(writeRefused(), 0);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(AccessMode, TheLoginMayGrantTheOtherModeAndTheStepsFollowIt)
{
    writeAccessRow(CatalogDatabase, QString(), QStringLiteral("Reader"), true);
    enter(false);
    // Asked for read-only access, the user chooses full access, which has no password.
    windows.answerNextLogin({{true, QString()}});
    AccessModeCommands::SwithAccessMode(false);
    EXPECT_TRUE(LoginAccepted);
    EXPECT_FALSE(AccessReadOnly || ReadOnlyMode);
    // The mode ends where it began, so it is the recorded check mark that shows the steps after
    // the login ran.
    EXPECT_EQ(frame.checkedReadOnly, std::optional<bool>(false));
}

TEST_F(AccessMode, WithoutLoginWindowsALoginCountsAsCancelled)
{
    writeAccessRow(CatalogDatabase, QString(), QStringLiteral("Reader"), true);
    enter(false);
    LoginAccepted = true; // left by an earlier login
    // Nobody can answer a login now. Had the earlier LoginAccepted been kept, it would pass for an
    // accepted login and the switch would go ahead.
    AccessWindows::install(nullptr);
    AccessModeCommands::SwithAccessMode(false);
    AccessWindows::install(&windows);
    EXPECT_FALSE(LoginAccepted);
    EXPECT_FALSE(AccessReadOnly || ReadOnlyMode);
    EXPECT_EQ(writeRefused(), 0);
}

TEST_F(AccessMode, FullAccessOnAFileOpenedReadOnlyIsExplained)
{
    // Permissions are checked when a file is opened, so the catalog is closed, protected and
    // opened again.
    Program::Closing();
    ASSERT_TRUE(QFile::setPermissions(CatalogPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Root passes over file modes, so the protection counts only while this object makes them
    // apply.
    FileModesApply modes;
    if (!modes.ok())
        GTEST_SKIP() << "running as root without the right to drop the file-mode overrides";
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    ASSERT_TRUE(FileReadOnly);
    enter(true);

    AccessModeCommands::SwithAccessMode(true);
    EXPECT_FALSE(AccessReadOnly);
    // The command did clear the access flag, but the state is file or access: true or false stays
    // true, and the warning tells the user why.
    EXPECT_TRUE(ReadOnlyMode);
    EXPECT_EQ(frame.checkedReadOnly, std::optional<bool>(true));
    EXPECT_EQ(frame.restrictions, 1);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, lngOpenedReadOnly);
    EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Warning);

    // Read-only access on the same file needs no explanation.
    prompts.clear();
    // Here the wanted mode and the file's state agree, so there is nothing to warn about.
    AccessModeCommands::SwithAccessMode(false);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(AccessMode, AccessOptionsShowTheirWindow)
{
    // Opening the options leaves the mode in force untouched.
    AccessModeCommands::OpenAccessOptions();
    EXPECT_EQ(windows.accessOptionsShown(), 1);
    EXPECT_FALSE(AccessReadOnly || ReadOnlyMode);
}
