// The File menu's commands on real catalog files: New, Open and the recent catalogs switching
// from one catalog to another (with the login, the upgrades that ask first and each way an
// opening fails), the recent list, the catalog information, compacting with its dialog and
// Exit. The main window and the catalog windows are recording stand-ins.

#include "access/AccessWindows.h"
#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/AccessModeCommands.h"
#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "catalog/RecentCatalogs.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/FileMenuCommands.h"
#include "options/CatalogWindows.h"
#include "platform/DbError.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "support/ChildTest.h"
#include "support/FileAccess.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedAccessWindows.h"
#include "support/ScriptedPrompts.h"
#include "support/StubMainForm.h"
#include "support/TestCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>

using namespace FileMenuCommands;

namespace {

// Commands that work without a catalog (recent catalog 1, New, Open, Clear list, Exit) and
// some that need one (Catalog information, Clear, Compact, Access options, Scan).
const qint32 LastingCommands[] = {cmd(CommandId::RecentFirst), cmd(CommandId::FileNew), cmd(CommandId::FileOpen),
                                  cmd(CommandId::FileClearList), cmd(CommandId::FileExit)};
const qint32 CatalogCommands[] = {cmd(CommandId::FileInfo), cmd(CommandId::FileClearDB), cmd(CommandId::FileCompactDB),
                                  cmd(CommandId::AccessOptions), cmd(CommandId::DiskScan)};

// The exit code of a child that could not make renames fail.
constexpr int RenamesCannotFail = 77;

// The main window as the commands drive it: what it was asked, in order.
class RecordingMainWindow : public StubMainFormFrame, public MainFormDisks {
public:
    QStringList calls;
    QString caption;
    QMap<qint32, bool> enabled;
    QMap<int, QString> shownRecent;  // the recent-catalog commands shown, by number
    QMap<int, QString> hiddenRecent; // the captions of those hidden
    std::optional<bool> checkedReadOnly;

    RecordingMainWindow()
    {
        for (const qint32 id : LastingCommands)
            enabled.insert(id, true);
        for (const qint32 id : CatalogCommands)
            enabled.insert(id, true);
    }

    void setAccessModeChecks(bool readOnly) override { checkedReadOnly = readOnly; }
    void RORestrictions() override { calls << QStringLiteral("RORestrictions"); }
    void setCaption(const QString& c) override { caption = c; }
    QList<qint32> commandIds() const override { return enabled.keys(); }
    void setCommandEnabled(qint32 id, bool on) override { enabled[id] = on; }
    void setRecentCatalogCommand(int n, const QString& c, bool visible) override
    {
        if (visible) {
            shownRecent.insert(n, c);
            hiddenRecent.remove(n);
        } else {
            shownRecent.remove(n);
            hiddenRecent.insert(n, c);
        }
    }
    void MenuUpdate() override { calls << QStringLiteral("MenuUpdate"); }
    void unloadMainForm() override { calls << QStringLiteral("unloadMainForm"); }

    QString selectedDiskKey() const override { return {}; }
    QString rememberedKey() const override { return {}; }
    void clearDiskSelection() override { }
    void MenuNoBorrow() override { calls << QStringLiteral("MenuNoBorrow"); }
    void removeDiskRow(const QString&) override { }
    void clearDiskContents() override { calls << QStringLiteral("clearDiskContents"); }
    void clearDiskListAndTree() override { calls << QStringLiteral("clearDiskListAndTree"); }
    void clearDiskList() override { calls << QStringLiteral("clearDiskList"); }
    void UpdateCounters() override { calls << QStringLiteral("UpdateCounters"); }
    void IniToolBar2() override { calls << QStringLiteral("IniToolBar2"); }

    bool all(std::span<const qint32> ids, bool on) const
    {
        return std::all_of(ids.begin(), ids.end(), [&](qint32 id) { return enabled.value(id) == on; });
    }
};

// The catalog information window and the compaction dialog: how often each was shown, and
// whether the catalog was closed while the dialog was open. The dialog does what compact
// says, as a user would with its buttons; without it the user cancels.
class RecordingCatalogWindows : public CatalogWindows {
public:
    int informationShown = 0;
    int compactShown = 0;
    bool closedDuringDialog = false;
    std::function<void()> compact;

    void showCatalogInformation() override { ++informationShown; }
    void showCompactDialog() override
    {
        ++compactShown;
        closedDuringDialog = !DatabaseOpen && !WorkspaceOpen;
        if (compact)
            compact();
    }
};

// What the compaction dialog's compact button does.
void compactButton()
{
    if (CatalogMaintenance::CompactDB(CatalogPath, false, false))
        Prompts::information(lngDatabaseCompacted);
}

bool askingStepRefuses()
{
    return false;
}

qint64 disks()
{
    return CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toLongLong();
}

// The disk list, the tree and the contents are emptied when a catalog is given up.
const QStringList GivenUp = {QStringLiteral("clearDiskContents"), QStringLiteral("clearDiskListAndTree")};
// The window after a catalog was opened and entered.
const QStringList Shown = {QStringLiteral("IniToolBar2"), QStringLiteral("MenuUpdate"), QStringLiteral("MenuNoBorrow"),
                           QStringLiteral("UpdateCounters")};

class FileCommands : public ::testing::Test {
protected:
    // Catalogs made once and copied for each test: "first" with 1 disk, "second" with 2,
    // "guarded" with 3 and a full-access password.
    static void SetUpTestSuite()
    {
        templates = std::make_unique<QTemporaryDir>();
        makeCatalog(QStringLiteral("first"), 1, {});
        makeCatalog(QStringLiteral("second"), 2, {});
        makeCatalog(QStringLiteral("guarded"), 3, QStringLiteral("secret"));
        AccessReadOnly = FileReadOnly = ArchivesSupported = false;
        CatalogPath.clear();
    }
    static void TearDownTestSuite() { templates.reset(); }

    static void makeCatalog(const QString& name, int count, const QString& fullPW)
    {
        const QString file = templates->filePath(name + QStringLiteral(".tnwc"));
        ASSERT_EQ(CatalogMaintenance::CreateDB(file, false), 1);
        TestCatalog::addDisks(CatalogDatabase, 1, count, 2);
        writeAccessRow(CatalogDatabase, fullPW, {}, -1);
        Program::Closing();
    }

    void SetUp() override
    {
        ErrorHandling::resetState();
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        for (const char* name : {"first", "second", "guarded"}) {
            const QString file = QString::fromLatin1(name) + QStringLiteral(".tnwc");
            ASSERT_TRUE(QFile::copy(templates->filePath(file), path(file)));
        }
        MainFormFrame::install(&window);
        MainFormDisks::install(&window);
        CatalogWindows::install(&catalogWindows);

        // The program runs with "first" open and shown, the only recent catalog.
        CatalogPath = path(QStringLiteral("first.tnwc"));
        ASSERT_TRUE(CatalogConnection::LoginCnn(false));
        ASSERT_FALSE(Program::NeedPassword(false, false));
        AccessModeCommands::ROSwitch();
        ConnectionState::NotConnected(false);
        ConnectionState::EditCaption();
        RecentCatalogs::AddToMRUList(CatalogPath, false);
        window.calls.clear();
    }

    void TearDown() override
    {
        CatalogWindows::uninstall(&catalogWindows);
        MainFormDisks::uninstall(&window);
        MainFormFrame::uninstall(&window);
        Program::Closing();
        CatalogMaintenance::setAskingSteps({});
        ErrorHandling::setReportPresenter({});
        SettingsStore::setFilePath(QString());
        CatalogPath.clear();
        FileReadOnly = AccessReadOnly = ReadOnlyMode = LoginAccepted = ArchivesSupported = false;
        IsNotConnected = false;
        RecentCatalogs::MRUList.clear();
        ErrorHandling::resetState();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void writeFile(const QString& name, const QByteArray& content) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    static QStringList storedRecent() { return SettingsStore::readList(SettingsStore::Section::Recent, 1, 20); }

    // The program shows the catalog at file, open and usable.
    void expectShown(const QString& file, qint64 diskCount) const
    {
        EXPECT_EQ(CatalogPath, file);
        ASSERT_TRUE(DatabaseOpen);
        EXPECT_EQ(CatalogDatabase.path(), file);
        EXPECT_EQ(disks(), diskCount);
        EXPECT_FALSE(IsNotConnected);
        EXPECT_EQ(window.caption, AppInfo::AppTitle + QStringLiteral(" - ") + file);
        EXPECT_TRUE(window.all(CatalogCommands, true));
    }

    // The program runs without a catalog: nothing open, the title without a path, the
    // commands that need a catalog disabled and the others not.
    void expectNoCatalog() const
    {
        EXPECT_TRUE(IsNotConnected);
        EXPECT_FALSE(DatabaseOpen);
        EXPECT_FALSE(WorkspaceOpen);
        EXPECT_EQ(window.caption, AppInfo::AppTitle);
        EXPECT_TRUE(window.all(CatalogCommands, false));
        EXPECT_TRUE(window.all(LastingCommands, true));
    }

    // Nothing changed: "first" still open and shown, the list and the window untouched.
    void expectUnchanged() const
    {
        expectShown(path(QStringLiteral("first.tnwc")), 1);
        EXPECT_EQ(RecentCatalogs::MRUList, QStringList{path(QStringLiteral("first.tnwc"))});
        EXPECT_TRUE(window.calls.isEmpty()) << window.calls.join(u',').toStdString();
        EXPECT_TRUE(reports.isEmpty());
    }

    static inline std::unique_ptr<QTemporaryDir> templates;
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
    ScriptedAccessWindows logins;
    RecordingMainWindow window;
    RecordingCatalogWindows catalogWindows;
    QStringList reports;
};

} // namespace

TEST_F(FileCommands, TheFileDialogsOfferCatalogsFromTheMostRecentCatalogsFolder)
{
    newCatalogFile();
    openCatalogFile();
    ASSERT_EQ(dialogs.requests().size(), 2u);
    const FileDialogs::Request& save = dialogs.requests()[0];
    EXPECT_EQ(save.kind, FileDialogs::Request::Kind::SaveFile);
    EXPECT_EQ(save.caption, QStringLiteral("Create Catalog"));
    EXPECT_EQ(save.filter, QStringLiteral("Tarnwick Deluxe files (*.tnwc)"));
    EXPECT_EQ(save.defaultSuffix, QStringLiteral("tnwc"));
    EXPECT_TRUE(save.confirmOverwrite);
    EXPECT_EQ(save.directory, dir.path());
    const FileDialogs::Request& open = dialogs.requests()[1];
    EXPECT_EQ(open.kind, FileDialogs::Request::Kind::OpenFile);
    EXPECT_EQ(open.caption, QStringLiteral("Open Catalog"));
    EXPECT_EQ(open.filter, save.filter);
    EXPECT_TRUE(open.defaultSuffix.isEmpty());
    EXPECT_EQ(open.directory, dir.path());
    // Cancelling either changes nothing.
    expectUnchanged();

    // Without a recent catalog the dialogs start in the default catalog's folder.
    RecentCatalogs::ClearMRUList();
    openCatalogFile();
    EXPECT_EQ(dialogs.requests().back().directory, AppInfo::documentsSubfolder());
}

TEST_F(FileCommands, NewCreatesAnEmptyCatalogUnderItsNameWithTheExtension)
{
    struct Case {
        const char* chosen;
        const char* created;
    };
    const Case cases[] = {
        {"films", "films.tnwc"},
        {"Cat.TNWC", "Cat.TNWC.tnwc"},
        {"music.tnwc", "music.tnwc"},
        {"sub/a.tnwc.tnwc", "sub/a.tnwc"},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QByteArray first = TestCatalog::bytes(path(QStringLiteral("first.tnwc")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        const QString created = path(QString::fromLatin1(c.created));
        window.calls.clear();
        dialogs.chooseNext(path(QString::fromLatin1(c.chosen)));
        newCatalogFile();

        expectShown(created, 0);
        EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM Categories")).toInt(), 7);
        EXPECT_EQ(RecentCatalogs::MRUList.first(), created);
        EXPECT_EQ(storedRecent().first(), created);
        EXPECT_EQ(window.calls, GivenUp + Shown);
        EXPECT_EQ(window.checkedReadOnly, false);
    }
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(logins.logins().empty());
    EXPECT_TRUE(reports.isEmpty());
    // The catalog that was open is closed, not changed.
    EXPECT_EQ(TestCatalog::bytes(path(QStringLiteral("first.tnwc"))), first);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("films"))));
}

TEST_F(FileCommands, NewReplacesAChosenFileAlsoTheOpenCatalog)
{
    // The dialog has asked before overwriting the file chosen there.
    writeFile(QStringLiteral("notes.tnwc"), QByteArray("some other file"));
    for (const char* name : {"notes.tnwc", "first.tnwc"}) {
        SCOPED_TRACE(name);
        dialogs.chooseNext(path(QString::fromLatin1(name)));
        newCatalogFile();
        expectShown(path(QString::fromLatin1(name)), 0);
    }
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("_New")), QStringList{});
}

TEST_F(FileCommands, NewAsksBeforeReplacingAFileItsExtensionRuleLeadsTo)
{
    // "a.tnwc.tnwc" was chosen, and the dialog asked about that name; the catalog is made as
    // "a.tnwc", where a file exists that nobody was asked about.
    writeFile(QStringLiteral("a.tnwc"), QByteArray("keep me"));
    const QString chosen = path(QStringLiteral("a.tnwc.tnwc"));
    const QString target = path(QStringLiteral("a.tnwc"));
    dialogs.chooseNext(chosen);
    newCatalogFile(); // Enter answers No
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, lngReplaceCatalogFile + QStringLiteral("\r\n") + target);
    EXPECT_EQ(prompts.shown()[0].buttons, Prompts::Buttons::YesNo);
    EXPECT_EQ(prompts.shown()[0].defaultAnswer, Prompts::Answer::No);
    EXPECT_EQ(TestCatalog::bytes(target), QByteArray("keep me"));
    expectUnchanged();

    prompts.answerNext(Prompts::Answer::Yes);
    dialogs.chooseNext(chosen);
    newCatalogFile();
    expectShown(target, 0);
}

TEST_F(FileCommands, ANewCatalogThatCannotTakeTheFilesPlaceKeepsTheFile)
{
    // In a child process the rename that puts the new catalog in place fails.
    writeFile(QStringLiteral("keep.tnwc"), QByteArray("an old file the user agreed to replace"));
    const int rc = ChildTest::run(QStringLiteral("FileCommandsChild.NewWhoseCatalogCannotBePutInPlace"),
                                  path(QStringLiteral("keep.tnwc")));
    if (rc == RenamesCannotFail)
        GTEST_SKIP() << "this system refuses the filter that makes renames fail";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(TestCatalog::bytes(path(QStringLiteral("keep.tnwc"))),
              QByteArray("an old file the user agreed to replace"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("keep")),
              QStringList{QStringLiteral("keep.tnwc")});
}

namespace {
class FileCommandsChild : public FileCommands { };
} // namespace

TEST_F(FileCommandsChild, NewWhoseCatalogCannotBePutInPlace)
{
    const QString file = ChildTest::childArgument();
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as the child of FileCommands.ANewCatalogThatCannotTakeTheFilesPlaceKeepsTheFile";
    if (!failEveryRename())
        std::_Exit(RenamesCannotFail);
    dialogs.chooseNext(file);
    newCatalogFile();
    EXPECT_EQ(prompts.texts(), QStringList{lngAccessDenied});
    // The catalog in use stays.
    expectShown(path(QStringLiteral("first.tnwc")), 1);
    EXPECT_TRUE(window.calls.isEmpty()) << window.calls.join(u',').toStdString();
    // A catalog that was not made is not listed.
    EXPECT_FALSE(RecentCatalogs::MRUList.contains(file));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FileCommands, NewAfterReadOnlyAccessGivesFullAccessToTheNewCatalog)
{
    AccessReadOnly = true;
    AccessModeCommands::ROSwitch();
    ASSERT_TRUE(ReadOnlyMode);
    dialogs.chooseNext(path(QStringLiteral("new.tnwc")));
    newCatalogFile();
    expectShown(path(QStringLiteral("new.tnwc")), 0);
    EXPECT_FALSE(AccessReadOnly);
    EXPECT_FALSE(ReadOnlyMode);
    EXPECT_EQ(window.checkedReadOnly, false);
    EXPECT_FALSE(CatalogDatabase.isQueryOnly());
}

TEST_F(FileCommands, OpenSwitchesToTheChosenCatalog)
{
    // The access mode of the catalog open before does not carry over.
    AccessReadOnly = true;
    AccessModeCommands::ROSwitch();
    const QString second = path(QStringLiteral("second.tnwc"));
    dialogs.chooseNext(second);
    openCatalogFile();

    expectShown(second, 2);
    EXPECT_FALSE(AccessReadOnly || ReadOnlyMode);
    EXPECT_EQ(window.checkedReadOnly, false);
    EXPECT_EQ(window.calls, GivenUp + Shown + QStringList{QStringLiteral("RORestrictions")});
    EXPECT_EQ(RecentCatalogs::MRUList, (QStringList{second, path(QStringLiteral("first.tnwc"))}));
    EXPECT_EQ(storedRecent(), RecentCatalogs::MRUList);
    EXPECT_TRUE(logins.logins().empty());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(FileCommands, OpeningTheOpenCatalogDoesNothingButAFailedOneMayBeTriedAgain)
{
    dialogs.chooseNext(path(QStringLiteral("first.tnwc")));
    openCatalogFile();
    expectUnchanged();

    writeFile(QStringLiteral("bad.tnwc"), QByteArray("Not a catalog.\n").repeated(100));
    const QString bad = path(QStringLiteral("bad.tnwc"));
    const auto openBad = [&] {
        prompts.clear();
        dialogs.chooseNext(bad);
        openCatalogFile();
        EXPECT_EQ(prompts.texts(), QStringList{lngNotADatabaseFile + QStringLiteral("\r\n") + bad});
    };
    // A file that does not open leaves the catalog in use as it was, each time.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        openBad();
        expectUnchanged();
    }
    // Without a catalog in use the program stays without one.
    ConnectionState::GiveUpCatalog();
    window.calls.clear();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        openBad();
        expectNoCatalog();
        EXPECT_EQ(CatalogPath, bad);
        // A file that did not open is not listed.
        EXPECT_EQ(RecentCatalogs::MRUList, QStringList{path(QStringLiteral("first.tnwc"))});
    }

    // Once the file is a catalog, the same path opens.
    ASSERT_TRUE(QFile::remove(bad));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("second.tnwc")), bad));
    dialogs.chooseNext(bad);
    openCatalogFile();
    expectShown(bad, 2);
    EXPECT_EQ(RecentCatalogs::MRUList, (QStringList{bad, path(QStringLiteral("first.tnwc"))}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FileCommands, AGuardedCatalogOpensOnlyAfterTheLogin)
{
    const QString guarded = path(QStringLiteral("guarded.tnwc"));
    dialogs.chooseNext(guarded);
    openCatalogFile(); // the login is cancelled
    ASSERT_EQ(logins.logins().size(), 1u);
    EXPECT_FALSE(logins.logins()[0].pModeFromMenu);
    // The catalog in use stays, first in the list.
    expectUnchanged();

    logins.answerNextLogin({{true, QStringLiteral("wrong")}, {true, QStringLiteral("secret")}});
    dialogs.chooseNext(guarded);
    openCatalogFile();
    ASSERT_EQ(logins.logins().size(), 2u);
    EXPECT_TRUE(logins.logins()[1].accepted);
    expectShown(guarded, 3);
    EXPECT_FALSE(ReadOnlyMode);
}

TEST_F(FileCommands, ARefusedUpgradePutsTheCatalogInUseBack)
{
    static constexpr CatalogMaintenance::AskingStep Refusing[] = {askingStepRefuses};
    CatalogMaintenance::setAskingSteps(Refusing);
    dialogs.chooseNext(path(QStringLiteral("second.tnwc")));
    openCatalogFile();
    // The catalog was shown before the upgrade was offered; the one in use is shown again after.
    EXPECT_EQ(window.calls, GivenUp + Shown + Shown + QStringList{QStringLiteral("RORestrictions")});
    window.calls.clear();
    expectUnchanged();

    // Without a catalog in use, the refusal leaves none.
    ConnectionState::GiveUpCatalog();
    window.calls.clear();
    dialogs.chooseNext(path(QStringLiteral("second.tnwc")));
    openCatalogFile();
    expectNoCatalog();
    EXPECT_EQ(window.calls, GivenUp + Shown + GivenUp);
    EXPECT_EQ(RecentCatalogs::MRUList.first(), path(QStringLiteral("second.tnwc")));
}

TEST_F(FileCommands, ARecentCatalogMovesToTheTopAndIsOpenedUnlessItIsOpenAlready)
{
    const QString first = path(QStringLiteral("first.tnwc"));
    const QString second = path(QStringLiteral("second.tnwc"));
    const QString gone = path(QStringLiteral("gone.tnwc"));
    RecentCatalogs::AddToMRUList(gone, false);
    RecentCatalogs::AddToMRUList(second, false);
    ASSERT_EQ(RecentCatalogs::MRUList, (QStringList{second, gone, first}));

    // The open catalog: only its place in the list changes.
    openRecentCatalog(3);
    EXPECT_EQ(RecentCatalogs::MRUList, (QStringList{first, second, gone}));
    EXPECT_EQ(window.shownRecent.value(1), QStringLiteral("&1 ") + first);
    EXPECT_TRUE(window.calls.isEmpty());
    expectShown(first, 1);

    // Another one is opened after the open one was given up.
    openRecentCatalog(2);
    EXPECT_EQ(RecentCatalogs::MRUList, (QStringList{second, first, gone}));
    EXPECT_EQ(window.calls, GivenUp + Shown + QStringList{QStringLiteral("RORestrictions")});
    expectShown(second, 2);

    // A file that is gone: no message, the catalog in use stays, and the entry stays, at the
    // top.
    window.calls.clear();
    openRecentCatalog(3);
    EXPECT_EQ(RecentCatalogs::MRUList, (QStringList{gone, second, first}));
    expectShown(second, 2);
    EXPECT_TRUE(window.calls.isEmpty()) << window.calls.join(u',').toStdString();
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FileCommands, AMissingRecentCatalogIsCreatedOnlyAtTheDefaultPath)
{
    ASSERT_TRUE(QDir().mkpath(AppInfo::documentsSubfolder()));
    const QString defaultCatalog = CatalogMaintenance::DefaultCatalogPath();
    RecentCatalogs::AddToMRUList(defaultCatalog, false);
    openRecentCatalog(1);
    expectShown(defaultCatalog, 0);
    EXPECT_TRUE(prompts.shown().empty());
    Program::Closing();
    QDir(AppInfo::documentsSubfolder()).removeRecursively();
}

TEST_F(FileCommands, ARecentEntryWithoutAFileNameOnlyMovesToTheTop)
{
    for (const QString& entry : QStringList{QStringLiteral("catalog"), dir.path() + u'/'}) {
        SCOPED_TRACE(entry.toStdString());
        RecentCatalogs::MRUList = {path(QStringLiteral("first.tnwc")), entry};
        openRecentCatalog(2);
        EXPECT_EQ(RecentCatalogs::MRUList, (QStringList{entry, path(QStringLiteral("first.tnwc"))}));
        EXPECT_TRUE(window.calls.isEmpty());
        expectShown(path(QStringLiteral("first.tnwc")), 1);
    }
}

TEST_F(FileCommands, ARecentCommandBeyondTheListIsReported)
{
    openRecentCatalog(5);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Call Stack: MainWindow.openRecentCatalog(Index=5)")))
        << reports[0].toStdString();
    reports.clear();
    expectUnchanged();
}

TEST_F(FileCommands, ClearingTheRecentListKeepsOnlyTheCatalogInUseUnlessItIsTheDefault)
{
    const QString first = path(QStringLiteral("first.tnwc"));
    struct Case {
        const char* what;
        QString catalogPath;
        bool open;
        QStringList left;
    };
    const Case cases[] = {
        {"the open catalog", first, true, {first}},
        {"a catalog that failed to open", path(QStringLiteral("bad.tnwc")), false, {path(QStringLiteral("bad.tnwc"))}},
        {"the default catalog", CatalogMaintenance::DefaultCatalogPath(), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecentCatalogs::MRUList = {path(QStringLiteral("x.tnwc")), first, path(QStringLiteral("y.tnwc"))};
        RecentCatalogs::SaveMRUList();
        // A key beyond a gap, which the list never loaded.
        SettingsStore::write(SettingsStore::Section::Recent, QStringLiteral("7"), path(QStringLiteral("z.tnwc")));
        RecentCatalogs::ShowMRUList();
        CatalogPath = c.catalogPath;
        if (!c.open)
            ConnectionState::GiveUpCatalog();

        clearRecentList();
        EXPECT_EQ(RecentCatalogs::MRUList, c.left);
        EXPECT_EQ(storedRecent(), c.left);
        EXPECT_TRUE(SettingsStore::read(SettingsStore::Section::Recent, QStringLiteral("7")).isEmpty());
        EXPECT_EQ(window.shownRecent.keys(), c.left.isEmpty() ? QList<int>{} : QList<int>{1});
        EXPECT_EQ(window.hiddenRecent.value(3), QStringLiteral("-"));
        EXPECT_EQ(DatabaseOpen, c.open);
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FileCommands, CatalogInformationShowsItsWindow)
{
    showCatalogInfo();
    EXPECT_EQ(catalogWindows.informationShown, 1);
    expectUnchanged();
}

TEST_F(FileCommands, CompactingReopensTheSameCatalogWithTheWindowAsItWas)
{
    // The catalog is used read-only by its access mode: that stays so after the reopening.
    AccessReadOnly = true;
    AccessModeCommands::ROSwitch();
    window.calls.clear();

    // Cancelled in the dialog, then compacted.
    const QString first = path(QStringLiteral("first.tnwc"));
    compactCatalog();
    catalogWindows.compact = compactButton;
    compactCatalog();

    EXPECT_EQ(catalogWindows.compactShown, 2);
    EXPECT_TRUE(catalogWindows.closedDuringDialog);
    EXPECT_EQ(prompts.texts(), QStringList{lngDatabaseCompacted});
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("MenuUpdate"), QStringLiteral("MenuUpdate")}));
    expectShown(first, 1);
    EXPECT_TRUE(ReadOnlyMode);
    EXPECT_TRUE(CatalogDatabase.isQueryOnly());
    EXPECT_EQ(RecentCatalogs::MRUList, QStringList{first});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("first")),
              QStringList{QStringLiteral("first.tnwc")});
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FileCommands, ACatalogThatCannotBeReopenedAfterTheDialogEndsTheProgram)
{
    const QString file = path(QStringLiteral("first.tnwc"));
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        QString message;
    };
    const Case cases[] = {
        {"the file is gone", [file] { QFile::remove(file); }, lngDatabaseNotFound + QStringLiteral("\r\n") + file},
        {"the file is no catalog any more",
         [file] {
             QFile f(file);
             if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                 f.write(QByteArray("Not a catalog any more.\n").repeated(100));
         },
         lngNotADatabaseFile + QStringLiteral("\r\n") + file},
    };
    const QByteArray original = TestCatalog::bytes(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // "first" open and shown again.
        Program::Closing();
        writeFile(QStringLiteral("first.tnwc"), original);
        ASSERT_TRUE(CatalogConnection::LoginCnn(false));
        ConnectionState::NotConnected(false);
        prompts.clear();
        window.calls.clear();
        catalogWindows.compact = c.meanwhile;

        compactCatalog();
        EXPECT_EQ(prompts.texts(), QStringList{c.message});
        EXPECT_EQ(window.calls,
                  QStringList{QStringLiteral("MenuUpdate")} + GivenUp + QStringList{QStringLiteral("unloadMainForm")});
        expectNoCatalog();
        // No catalog was made in the place of the one that is gone.
        EXPECT_FALSE(TestCatalog::bytes(file).startsWith("SQLite format 3"));
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FileCommands, AFailedClearingIsReportedAndKeepsTheCatalogOpen)
{
    // A failure of the engine that has no message of its own (a text it cannot read).
    CatalogDatabase.execute(QStringLiteral("CREATE TEMP TRIGGER CDsFailDeletes BEFORE DELETE ON main.CDs "
                                           "BEGIN SELECT json('no JSON'); END"));
    prompts.answerNext(Prompts::Answer::Yes);
    clearCatalog();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Call Stack: CatalogMaintenance.ClearDB(")))
        << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Call Stack: MainWindow.clearCatalog(")))
        << reports[0].toStdString();
    reports.clear();
    prompts.clear();
    expectUnchanged();

    // Cleared once the cause is gone.
    CatalogDatabase.execute(QStringLiteral("DROP TRIGGER temp.CDsFailDeletes"));
    prompts.answerNext(Prompts::Answer::Yes);
    clearCatalog();
    expectShown(path(QStringLiteral("first.tnwc")), 0);
    EXPECT_EQ(prompts.texts(), (QStringList{lngConfirmClearCatalog, lngCatalogCleared}));
}

TEST_F(FileCommands, ExitUnloadsTheMainWindow)
{
    exitProgram();
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("unloadMainForm")});
}
