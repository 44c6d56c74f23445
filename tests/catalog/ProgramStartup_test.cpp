// The start-up sequence, run whole with its own home folder, program folder and current
// folder: which catalog it takes, what it opens or refuses to create, the login, the main
// window it leaves (a recording stand-in until the real window has its lists and commands),
// and each way it can end.

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/ErrorReport.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/MainListSorts.h"
#include "catalog/PreviousInstance.h"
#include "catalog/Program.h"
#include "catalog/RecentCatalogs.h"
#include "core/Common.h"
#include "core/UserSettings.h"
#include "options/MoveCatalog.h"
#include "platform/FileMove.h"
#include "platform/OsVersion.h"
#include "reports/ReportFile.h"
#include "reports/ReportWriters.h"
#include "scan/ScanTestSupport.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"
#include "support/ChildTest.h"
#include "support/FileAccess.h"
#include "support/ScriptedAccessWindows.h"
#include "support/ScriptedPrompts.h"
#include "support/StubMainForm.h"
#include "support/TestCatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

using Program::StartupOutcome;

namespace {

// Commands of the main window: some that work without a catalog (recent catalog 1, New,
// Open, Exit, Options, the toolbar's help button) and some that need one (Clear, the access
// modes and options, Add category, Scan).
const qint32 SampleCommands[] = {
    cmd(CommandId::RecentFirst),   cmd(CommandId::FileNew),      cmd(CommandId::FileOpen),
    cmd(CommandId::FileExit),      cmd(CommandId::ToolsOptions), cmd(CommandId::TbHelp),
    cmd(CommandId::FileClearDB),   cmd(CommandId::FullAccess),   cmd(CommandId::ReadOnlyAccess),
    cmd(CommandId::AccessOptions), cmd(CommandId::CategoryAdd),  cmd(CommandId::DiskScan)};
const qint32 CatalogCommands[] = {cmd(CommandId::FileClearDB),    cmd(CommandId::FullAccess),
                                  cmd(CommandId::ReadOnlyAccess), cmd(CommandId::AccessOptions),
                                  cmd(CommandId::CategoryAdd),    cmd(CommandId::DiskScan)};

// The main window as start-up drives it: what it was asked, in order.
class RecordingMainWindow : public StubMainFormFrame, public MainFormDisks {
public:
    QStringList calls;
    QString caption;
    QMap<qint32, bool> enabled;
    QMap<int, QString> recentCommands; // the shown recent-catalog commands by number
    std::optional<bool> checkedReadOnly;
    int activated = 0;
    // Raised by IniList when set: an unexpected error after the window exists.
    bool failInIniList = false;

    RecordingMainWindow()
    {
        for (const qint32 id : SampleCommands)
            enabled.insert(id, true);
    }

    void activateMainForm() override { ++activated; }
    void setAccessModeChecks(bool readOnly) override { checkedReadOnly = readOnly; }
    void RORestrictions() override { calls << QStringLiteral("RORestrictions"); }
    void setCaption(const QString& c) override { caption = c; }
    QList<qint32> commandIds() const override { return enabled.keys(); }
    void setCommandEnabled(qint32 id, bool on) override { enabled[id] = on; }
    void setRecentCatalogCommand(int n, const QString& c, bool visible) override
    {
        if (visible)
            recentCommands.insert(n, c);
    }
    void MenuUpdate() override { calls << QStringLiteral("MenuUpdate"); }
    void StartupTip(bool ShowTip) override { calls << QStringLiteral("StartupTip %1").arg(ShowTip); }
    void showOptionsDatabaseNotFound() override { calls << QStringLiteral("showOptionsDatabaseNotFound"); }

    QString selectedDiskKey() const override { return {}; }
    QString rememberedKey() const override { return {}; }
    void clearDiskSelection() override { }
    void MenuNoBorrow() override { }
    void removeDiskRow(const QString&) override { }
    void clearDiskContents() override { calls << QStringLiteral("clearDiskContents"); }
    void UpdateCounters() override { }
    void IniToolBar2() override { calls << QStringLiteral("IniToolBar2"); }
    void clearDiskListAndTree() override { calls << QStringLiteral("clearDiskListAndTree"); }
    void IniList() override
    {
        calls << QStringLiteral("IniList");
        if (failInIniList)
            ErrRaise(3000, QStringLiteral("MainWindow"), QStringLiteral("The columns cannot be made."));
    }
    void setDiskListSort(qint16 key, qint16 order) override
    {
        calls << QStringLiteral("setDiskListSort %1 %2").arg(key).arg(order);
    }
    void setFileListSort(qint16 key, qint16 order) override
    {
        calls << QStringLiteral("setFileListSort %1 %2").arg(key).arg(order);
    }
    void SwitchSortDisk(qint16 sort, bool ensVis) override
    {
        calls << QStringLiteral("SwitchSortDisk %1 %2").arg(sort).arg(ensVis);
    }
    void SwitchSort(qint16 sort) override { calls << QStringLiteral("SwitchSort %1").arg(sort); }
    void showDiskList() override { calls << QStringLiteral("showDiskList"); }

    bool commandsEnabled(std::initializer_list<qint32> ids) const
    {
        return std::all_of(ids.begin(), ids.end(), [this](qint32 id) { return enabled.value(id); });
    }
    bool catalogCommandsEnabled() const
    {
        return std::all_of(std::begin(CatalogCommands), std::end(CatalogCommands),
                           [this](qint32 id) { return enabled.value(id); });
    }
    bool catalogCommandsDisabled() const
    {
        return std::none_of(std::begin(CatalogCommands), std::end(CatalogCommands),
                            [this](qint32 id) { return enabled.value(id); });
    }
};

RecordingMainWindow* shownWindow()
{
    return dynamic_cast<RecordingMainWindow*>(MainFormFrame::current());
}

// The calls of a start-up that ended with a catalog, after the main window was loaded.
QStringList withCatalogCalls()
{
    return {QStringLiteral("Load"),
            QStringLiteral("IniToolBar2"),
            QStringLiteral("MenuUpdate"),
            QStringLiteral("IniList"),
            QStringLiteral("setDiskListSort 0 1"),
            QStringLiteral("SwitchSortDisk 0 1"),
            QStringLiteral("setFileListSort 6 1"),
            QStringLiteral("SwitchSort 6"),
            QStringLiteral("showDiskList"),
            QStringLiteral("StartupTip 0"),
            QStringLiteral("RORestrictions")};
}

QStringList withoutCatalogCalls()
{
    return {QStringLiteral("Load"),
            QStringLiteral("MenuUpdate"),
            QStringLiteral("IniList"),
            QStringLiteral("setDiskListSort 0 1"),
            QStringLiteral("SwitchSortDisk 0 1"),
            QStringLiteral("setFileListSort 6 1"),
            QStringLiteral("SwitchSort 6"),
            QStringLiteral("showDiskList"),
            QStringLiteral("StartupTip 0"),
            QStringLiteral("showOptionsDatabaseNotFound")};
}

bool askingStepRefuses()
{
    shownWindow()->calls << QStringLiteral("asking step");
    return false;
}

bool askingStepUpgrades()
{
    shownWindow()->calls << QStringLiteral("asking step");
    CatalogMaintenance::UpgradeConfirmed = CatalogMaintenance::UpgradeDone = true;
    return true;
}

bool askingStepFails()
{
    ErrRaise(3000, QStringLiteral("DAO.Database"), QStringLiteral("Reserved error."));
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        oldHome = qgetenv("HOME");
        oldCurrent = QDir::currentPath();
        qputenv("HOME", QFile::encodeName(home.path()));
        SettingsStore::setFilePath(settingsFile());
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        PreviousInstance::setSocketFolder(home.filePath(QStringLiteral("runtime")));
        QDir(home.path()).mkpath(QStringLiteral("program"));
        QDir(home.path()).mkpath(QStringLiteral("work"));
        QDir::setCurrent(home.filePath(QStringLiteral("work")));
        MainFormFrame::setLoader([this] {
            window.emplace();
            window->calls << QStringLiteral("Load");
            MainFormFrame::install(&*window);
            MainFormDisks::install(&*window);
            RecentCatalogs::LoadMRUList();
            RecentCatalogs::ShowMRUList();
        });
        ErrorHandling::resetState();
    }

    void TearDown() override
    {
        MainFormFrame::setLoader({});
        if (window) {
            MainFormDisks::uninstall(&*window);
            MainFormFrame::uninstall(&*window);
        }
        Program::Closing();
        PreviousInstance::reset();
        CatalogMaintenance::setAskingSteps({});
        OsVersion::setVersionSource({});
        QDir::setCurrent(oldCurrent);
        qputenv("HOME", oldHome);
        SettingsStore::setFilePath(QString());
        CatalogPath.clear();
        FileReadOnly = AccessReadOnly = ReadOnlyMode = LoginAccepted = ArchivesSupported = false;
        ManifestFound = RuntimeDllFound = AllowSubGroups = false;
        CDDBMatchCapacity = 0;
        IsNotConnected = false;
        Program::MainFormVisible = false;
        RecentCatalogs::MRUList.clear();
#define TARNWICK_RESET_PREFERENCE(key, type, def, withFont) key##Pref = type{};
        TARNWICK_PREFERENCES(TARNWICK_RESET_PREFERENCE)
#undef TARNWICK_RESET_PREFERENCE
        DeleteDiskWarningPref = false;
        ErrorHandling::resetState();
    }

    QString settingsFile() const
    {
        return home.filePath(QStringLiteral("config/settings.ini"));
    }
    QString programFolder() const
    {
        return home.filePath(QStringLiteral("program"));
    }
    QString path(const QString& relative) const
    {
        return home.filePath(relative);
    }
    static QString defaultCatalog()
    {
        return CatalogMaintenance::DefaultCatalogPath();
    }

    StartupOutcome start(const QStringList& commandLine = {})
    {
        return Program::Main(QStringList{QStringLiteral("tarnwick")} + commandLine, programFolder());
    }
    // After a start: the program's window and catalog go, as for the next start.
    void endStart()
    {
        MainFormDisks::uninstall(&*window);
        MainFormFrame::uninstall(&*window);
        window.reset();
        Program::Closing();
        RecentCatalogs::MRUList.clear();
        PreviousInstance::reset();
    }
    // The program started on the catalog under a file-size limit a little above the catalog's
    // size, then a scan of a tree of 3,000 long names, which outgrows it: told is the one
    // message the scan gave, of the full disk.
    void scanPastTheFileSizeLimit(const QString& catalog, QString& told)
    {
        const QString tree = path(QStringLiteral("tree"));
        QDir().mkpath(tree);
        for (int i = 0; i < 3000; ++i)
            writeText(tree + u'/' + QString(200, u'x') + QString::number(i), {});
        const struct rlimit limit {
            rlim_t(QFileInfo(catalog).size() + 64 * 1024), RLIM_INFINITY
        };
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        ASSERT_EQ(start({catalog}), StartupOutcome::WithCatalog);

        TestHost host;
        QString drive = tree;
        EXPECT_TRUE(Scanner::Scan(drive, {}, host));
        ASSERT_EQ(prompts.texts().size(), 1);
        told = prompts.texts().at(0);
        ASSERT_TRUE(told.startsWith(lngCannotSaveDataSpace + u'\r' + lngFreeSpacePrefix)) << told.toStdString();
    }

    // In a child process: the home of the parent (the argument), whose settings it takes
    // over; empty in a normal test run.
    static QString parentsHome()
    {
        const QString parentHome = ChildTest::childArgument();
        if (!parentHome.isEmpty())
            SettingsStore::setFilePath(parentHome + QStringLiteral("/config/settings.ini"));
        return parentHome;
    }

    // A new catalog at path, closed again; passwords and the default mode as given.
    static void makeCatalog(const QString& file, const QString& fullPW = {}, const QString& readOnlyPW = {},
                            bool defaultIsFull = true)
    {
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_EQ(CatalogMaintenance::CreateDB(file, false), 1);
        writeAccessRow(CatalogDatabase, fullPW, readOnlyPW, defaultIsFull ? -1 : 0);
        Program::Closing();
    }

    static void writeText(const QString& file, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    static QStringList recentList()
    {
        return SettingsStore::readList(SettingsStore::Section::Recent, 1, 20);
    }

    QTemporaryDir home;
    QByteArray oldHome;
    QString oldCurrent;
    std::optional<RecordingMainWindow> window;
    ScriptedPrompts prompts;
    ScriptedAccessWindows logins;
};

} // namespace

TEST_F(Startup, AFreshHomeGetsTheDefaultCatalogCreatedAndOpened)
{
    EXPECT_EQ(start(), StartupOutcome::WithCatalog);

    EXPECT_EQ(defaultCatalog(), path(QStringLiteral("Documents/Tarnwick Deluxe/catalog.tnwc")));
    EXPECT_EQ(CatalogPath, defaultCatalog());
    EXPECT_TRUE(QFileInfo(defaultCatalog()).isFile());
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_FALSE(AccessReadOnly || ReadOnlyMode || IsNotConnected);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_TRUE(logins.logins().empty());

    ASSERT_TRUE(window);
    EXPECT_EQ(window->calls, withCatalogCalls());
    EXPECT_EQ(window->caption, QStringLiteral("Tarnwick Deluxe - ") + defaultCatalog());
    EXPECT_TRUE(window->catalogCommandsEnabled());
    EXPECT_EQ(window->checkedReadOnly, false);
    EXPECT_TRUE(Program::MainFormVisible);

    // The fixed values, the preferences and the version record.
    EXPECT_EQ(CDDBMatchCapacity, 20);
    EXPECT_TRUE(AllowSubGroups);
    EXPECT_FALSE(ManifestFound);
    EXPECT_TRUE(TipOfTheDayAtStartPref);
    EXPECT_EQ(AnimationSpeedPref, 300);
    EXPECT_EQ(UserSettings::VersionMajor.read(), AppInfo::versionMajor());
    EXPECT_EQ(UserSettings::AppPath.read(), AppInfo::programFolder());
    // The catalog that start-up made is the first recent entry.
    EXPECT_EQ(recentList(), QStringList{defaultCatalog()});
}

TEST_F(Startup, TheCatalogComesFromTheCommandLineTheRecentListBesideTheProgramOrTheDefault)
{
    const QString blanks = path(QStringLiteral("some dir/my cat.tnwc"));
    const QString relative = path(QStringLiteral("work/sub/rel.tnwc"));
    const QString recent = path(QStringLiteral("elsewhere/recent.tnwc"));
    const QString beside = path(QStringLiteral("program/catalog.tnwc"));
    makeCatalog(blanks);
    makeCatalog(relative);
    makeCatalog(recent);
    makeCatalog(beside);

    struct Case {
        const char* name;
        QStringList commandLine;
        bool recentStored;
        bool besideExists;
        QString opened;
    };
    const QString dirPart = path(QStringLiteral("some"));
    const Case cases[] = {
        // The shell split the quoted path into words; joined again and without the quotes.
        {"quoted with blanks",
         {u'"' + dirPart, QStringLiteral("dir/my"), QStringLiteral("cat.tnwc\"")},
         true,
         true,
         blanks},
        {"blanks without quotes", {dirPart + QStringLiteral(" dir/my cat.tnwc")}, true, true, blanks},
        {"relative to the current folder", {QStringLiteral("sub/rel.tnwc")}, true, true, relative},
        {"the most recent catalog first", {}, true, true, recent},
        {"then the one beside the program", {}, false, true, beside},
        {"then the default", {}, false, false, defaultCatalog()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settingsFile());
        QDir(path(QStringLiteral("Documents"))).removeRecursively();
        if (c.recentStored)
            RecentCatalogs::MostRecentCatalog.write(recent);
        if (!c.besideExists)
            QFile::rename(beside, beside + QStringLiteral(".away"));

        EXPECT_EQ(start(c.commandLine), StartupOutcome::WithCatalog);
        EXPECT_EQ(CatalogPath, c.opened);
        EXPECT_TRUE(DatabaseOpen);
        EXPECT_EQ(window->caption, QStringLiteral("Tarnwick Deluxe - ") + c.opened);
        // The documents subfolder is made whenever the command line names no catalog.
        EXPECT_EQ(QFileInfo(AppInfo::documentsSubfolder()).isDir(), c.commandLine.isEmpty());
        // A catalog from the command line becomes the first recent entry, as a full path.
        if (!c.commandLine.isEmpty()) {
            EXPECT_EQ(recentList(), (QStringList{c.opened, recent}));
            EXPECT_EQ(window->recentCommands.value(1), QStringLiteral("&1 ") + c.opened);
            EXPECT_EQ(window->recentCommands.value(2), QStringLiteral("&2 ") + recent);
        } else if (c.opened == defaultCatalog()) {
            // Made by this start: listed too.
            EXPECT_EQ(recentList(), QStringList{defaultCatalog()});
        } else {
            // Found by start-up: the list stays as it was.
            EXPECT_EQ(recentList(), c.recentStored ? QStringList{recent} : QStringList{});
        }

        endStart();
        if (!c.besideExists)
            QFile::rename(beside + QStringLiteral(".away"), beside);
    }
}

TEST_F(Startup, AMissingCatalogIsNotCreatedAndTheProgramRunsWithoutOne)
{
    struct Case {
        const char* name;
        QStringList commandLine;
        QString recent;
        QString missing;
    };
    const QString inExistingFolder = path(QStringLiteral("some dir/x.tnwc"));
    const QString inMissingFolder = path(QStringLiteral("no dir/x.tnwc"));
    const QString deletedRecent = path(QStringLiteral("elsewhere/gone.tnwc"));
    QDir().mkpath(path(QStringLiteral("some dir")));
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    RecentCatalogs::MostRecentCatalog.write(deletedRecent);
    const Case cases[] = {
        {"named on the command line", {inExistingFolder}, deletedRecent, inExistingFolder},
        {"in a folder that does not exist", {inMissingFolder}, deletedRecent, inMissingFolder},
        // Further words are part of the one path.
        {"with further words",
         {inExistingFolder, QStringLiteral("--verbose")},
         deletedRecent,
         inExistingFolder + QStringLiteral(" --verbose")},
        {"the most recent catalog was deleted", {}, deletedRecent, deletedRecent},
        // Even the default path is created only when it is the default.
        {"the default path spelled otherwise",
         {path(QStringLiteral("Documents/Tarnwick Deluxe/Catalog.tnwc"))},
         deletedRecent,
         path(QStringLiteral("Documents/Tarnwick Deluxe/Catalog.tnwc"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(AppInfo::documentsSubfolder());
        EXPECT_EQ(start(c.commandLine), StartupOutcome::WithoutCatalog);
        EXPECT_EQ(CatalogPath, c.missing);
        EXPECT_FALSE(QFileInfo::exists(c.missing));
        EXPECT_FALSE(DatabaseOpen || WorkspaceOpen);
        EXPECT_TRUE(IsNotConnected);
        EXPECT_TRUE(prompts.texts().isEmpty());

        ASSERT_TRUE(window);
        EXPECT_EQ(window->calls, withoutCatalogCalls());
        EXPECT_EQ(window->caption, AppInfo::AppTitle);
        EXPECT_TRUE(window->catalogCommandsDisabled());
        EXPECT_TRUE(
            window->commandsEnabled({cmd(CommandId::RecentFirst), cmd(CommandId::FileNew), cmd(CommandId::FileOpen),
                                     cmd(CommandId::FileExit), cmd(CommandId::ToolsOptions), cmd(CommandId::TbHelp)}));
        // The path is not added to the recent list.
        EXPECT_EQ(recentList(), QStringList{deletedRecent});
        EXPECT_TRUE(Program::MainFormVisible);

        MainFormDisks::uninstall(&*window);
        MainFormFrame::uninstall(&*window);
        window.reset();
        RecentCatalogs::MRUList.clear();
        PreviousInstance::reset();
    }
}

TEST_F(Startup, AFileThatIsNotACatalogIsToldAndLeftAsItWas)
{
    const QString file = path(QStringLiteral("some dir/x.tnwc"));
    writeText(file, QByteArray("A line of text, not a catalog.\n").repeated(30));
    const QByteArray before = TestCatalog::bytes(file);

    EXPECT_EQ(start({file}), StartupOutcome::WithoutCatalog);
    EXPECT_EQ(prompts.texts(), QStringList{lngNotADatabaseFile + QStringLiteral("\r\n") + file});
    EXPECT_EQ(TestCatalog::bytes(file), before);
    EXPECT_FALSE(DatabaseOpen || WorkspaceOpen || CatalogDatabase.isOpen());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->calls, withoutCatalogCalls());
    EXPECT_TRUE(window->catalogCommandsDisabled());
    EXPECT_TRUE(recentList().isEmpty());
}

TEST_F(Startup, TheLoginComesBeforeTheMainWindowWhenTheStartupModeHasAPassword)
{
    const QString file = path(QStringLiteral("guarded.tnwc"));
    makeCatalog(file, QStringLiteral("full secret"), QStringLiteral("reader"), true);

    // Cancelled: the catalog is closed and no window opens.
    EXPECT_EQ(start({file}), StartupOutcome::LoginCancelled);
    ASSERT_EQ(logins.logins().size(), 1u);
    EXPECT_FALSE(logins.logins()[0].pModeFromMenu);
    EXPECT_FALSE(window);
    EXPECT_FALSE(DatabaseOpen || WorkspaceOpen);
    EXPECT_FALSE(Program::MainFormVisible);
    EXPECT_TRUE(recentList().isEmpty());
    PreviousInstance::reset();

    // The user picks read-only access with its password.
    logins.answerNextLogin({{true, QStringLiteral("wrong")}, {false, QStringLiteral("reader")}});
    EXPECT_EQ(start({file}), StartupOutcome::WithCatalog);
    ASSERT_EQ(logins.logins().size(), 2u);
    EXPECT_TRUE(logins.logins()[1].accepted);
    EXPECT_TRUE(AccessReadOnly && ReadOnlyMode);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->checkedReadOnly, true);
    EXPECT_EQ(window->calls, withCatalogCalls());
}

TEST_F(Startup, AReadOnlyStartupModeWithoutAPasswordOpensReadOnlyWithoutALogin)
{
    const QString file = path(QStringLiteral("reader.tnwc"));
    makeCatalog(file, QStringLiteral("full secret"), QString(), false);

    EXPECT_EQ(start({file}), StartupOutcome::WithCatalog);
    EXPECT_TRUE(logins.logins().empty());
    EXPECT_TRUE(AccessReadOnly && ReadOnlyMode);
    EXPECT_FALSE(FileReadOnly);
    EXPECT_TRUE(prompts.texts().isEmpty());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->checkedReadOnly, true);
}

TEST_F(Startup, AWriteProtectedCatalogOpenedWithFullAccessIsExplained)
{
    const QString file = path(QStringLiteral("protected/cat.tnwc"));
    makeCatalog(file);
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    FileModesApply modes;
    if (!modes.ok())
        GTEST_SKIP() << "running as root without the right to drop the file-mode overrides";

    EXPECT_EQ(start({file}), StartupOutcome::WithCatalog);
    EXPECT_TRUE(FileReadOnly && ReadOnlyMode);
    EXPECT_FALSE(AccessReadOnly);
    EXPECT_EQ(prompts.texts(), QStringList{lngOpenedReadOnly});
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Warning);
}

TEST_F(Startup, TheAskingUpgradesComeLastAndARefusalGivesTheCatalogUp)
{
    const CatalogMaintenance::AskingStep refuses[] = {askingStepRefuses};
    CatalogMaintenance::setAskingSteps(refuses);

    EXPECT_EQ(start(), StartupOutcome::WithoutCatalog);
    ASSERT_TRUE(window);
    QStringList expected = withCatalogCalls();
    expected.removeLast(); // no restrictions after a refusal
    expected << QStringLiteral("asking step") << QStringLiteral("clearDiskContents")
             << QStringLiteral("clearDiskListAndTree");
    // Given up: no options dialog.
    EXPECT_EQ(window->calls, expected);
    EXPECT_EQ(window->caption, AppInfo::AppTitle);
    EXPECT_TRUE(window->catalogCommandsDisabled());
    EXPECT_TRUE(IsNotConnected);
    EXPECT_FALSE(DatabaseOpen || WorkspaceOpen);
    EXPECT_EQ(CatalogPath, defaultCatalog());
    EXPECT_FALSE(CatalogMaintenance::UpgradeConfirmed || CatalogMaintenance::UpgradeDone);
    EXPECT_TRUE(Program::MainFormVisible);
}

TEST_F(Startup, AnUpgradeThatWasDoneIsReported)
{
    const CatalogMaintenance::AskingStep upgrades[] = {askingStepUpgrades};
    CatalogMaintenance::setAskingSteps(upgrades);

    EXPECT_EQ(start(), StartupOutcome::WithCatalog);
    EXPECT_EQ(prompts.texts(), QStringList{lngFormatUpdated});
    EXPECT_EQ(prompts.shown().at(0).icon, Prompts::Icon::None);
    EXPECT_FALSE(CatalogMaintenance::UpgradeConfirmed || CatalogMaintenance::UpgradeDone);
    EXPECT_TRUE(DatabaseOpen);
}

TEST_F(Startup, TheSavedSortOrdersAreRestoredAndBadOnesTakeTheirDefaults)
{
    struct Case {
        const char* diskKey;
        const char* diskOrder;
        const char* fileKey;
        const char* fileOrder;
        QStringList calls;
    };
    // Each list is set to the inverse of its saved order and then switched on its column,
    // which toggles the order back.
    const Case cases[] = {
        {"3", "0", "2", "1", {"setDiskListSort 3 1", "SwitchSortDisk 3 1", "setFileListSort 2 0", "SwitchSort 2"}},
        {"19", "-1", "0", "5", {"setDiskListSort 19 0", "SwitchSortDisk 19 1", "setFileListSort 0 0", "SwitchSort 0"}},
        {"abc", "maybe", "", "", {"setDiskListSort 0 1", "SwitchSortDisk 0 1", "setFileListSort 6 1", "SwitchSort 6"}},
        {"20", "1", "7", "1", {"setDiskListSort 0 0", "SwitchSortDisk 0 1", "setFileListSort 6 0", "SwitchSort 6"}},
        {"-1", "0", "99999", "0", {"setDiskListSort 0 1", "SwitchSortDisk 0 1", "setFileListSort 6 1", "SwitchSort 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diskKey);
        SettingsStore::write(MainListSorts::DiskListSortSection, QStringLiteral("SortKey"),
                             QString::fromLatin1(c.diskKey));
        SettingsStore::write(MainListSorts::DiskListSortSection, QStringLiteral("SortOrder"),
                             QString::fromLatin1(c.diskOrder));
        SettingsStore::write(MainListSorts::FileListSortSection, QStringLiteral("SortKey"),
                             QString::fromLatin1(c.fileKey));
        SettingsStore::write(MainListSorts::FileListSortSection, QStringLiteral("SortOrder"),
                             QString::fromLatin1(c.fileOrder));
        EXPECT_EQ(start(), StartupOutcome::WithCatalog);
        ASSERT_TRUE(window);
        const qsizetype first = window->calls.indexOf(QStringLiteral("IniList")) + 1;
        EXPECT_EQ(window->calls.mid(first, 4), c.calls);

        MainFormDisks::uninstall(&*window);
        MainFormFrame::uninstall(&*window);
        window.reset();
        Program::Closing();
        PreviousInstance::reset();
    }
    EXPECT_FALSE(QFileInfo::exists(ErrReportFilePath()));
}

TEST_F(Startup, SettingsThatDoNotConvertNeverStopIt)
{
    const QString old = SettingsStore::Section::Preferences;
    const QString now = SettingsStore::Section::PreferencesNew;
    SettingsStore::write(now, QStringLiteral("TipOfTheDayAtStart"), QStringLiteral("perhaps"));
    SettingsStore::write(now, QStringLiteral("AnimationSpeed"), QStringLiteral("fast"));
    SettingsStore::write(now, QStringLiteral("ToolbarTheme"), QStringLiteral("99999999999"));
    SettingsStore::write(now, QStringLiteral("FontName"), QStringLiteral("Sans"));
    SettingsStore::write(now, QStringLiteral("FontSize"), QStringLiteral("big"));
    SettingsStore::write(old, QStringLiteral("TipOfTheDayAtStart"), QStringLiteral("True"));

    EXPECT_EQ(start(), StartupOutcome::WithCatalog);
    EXPECT_TRUE(TipOfTheDayAtStartPref);
    EXPECT_EQ(AnimationSpeedPref, 300);
    EXPECT_EQ(ToolbarThemePref, 1);
    EXPECT_EQ(FontSizePref, 0.0);
    EXPECT_FALSE(QFileInfo::exists(ErrReportFilePath()));
    EXPECT_TRUE(Program::MainFormVisible);
}

TEST_F(Startup, SettingsOfAnEarlierVersionAreReadUnderTheirCurrentSectionNames)
{
    writeText(settingsFile(), "[PreferencesNew]\n"
                              "AnimationSpeed=500\n"
                              "\n"
                              "[ScanOptions%252FIncludeFiles]\n"
                              "0=*.mp3\n");

    EXPECT_EQ(start(), StartupOutcome::WithCatalog);

    EXPECT_EQ(AnimationSpeedPref, 500);
    EXPECT_EQ(SettingsStore::readList(SettingsStore::Section::ScanOptionsIncludeFiles, 0, 15),
              QStringList{QStringLiteral("*.mp3")});
    EXPECT_FALSE(TestCatalog::bytes(settingsFile()).contains("%25"));
}

TEST_F(Startup, ASettingsStoreThatCannotBeWrittenDoesNotStopIt)
{
    const QString file = path(QStringLiteral("cat.tnwc"));
    makeCatalog(file);
    RecentCatalogs::MostRecentCatalog.write(path(QStringLiteral("older.tnwc")));
    const QByteArray before = TestCatalog::bytes(settingsFile());
    ASSERT_TRUE(QFile::setPermissions(settingsFile(), QFile::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("config")), QFile::ReadOwner | QFile::ExeOwner));
    {
        FileModesApply modes;
        if (!modes.ok())
            GTEST_SKIP() << "running as root without the right to drop the file-mode overrides";
        EXPECT_EQ(start({file}), StartupOutcome::WithCatalog);
    }
    QFile::setPermissions(path(QStringLiteral("config")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner);

    EXPECT_TRUE(DatabaseOpen);
    EXPECT_EQ(TestCatalog::bytes(settingsFile()), before);
    // The recent list of this run has the catalog, though it could not be stored.
    EXPECT_EQ(RecentCatalogs::MRUList, (QStringList{file, path(QStringLiteral("older.tnwc"))}));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->calls, withCatalogCalls());
    EXPECT_FALSE(QFileInfo::exists(ErrReportFilePath()));
    EXPECT_TRUE(Program::MainFormVisible);
}

TEST_F(Startup, AnUnexpectedErrorIsReportedAndEndsTheSequenceWhereItHappened)
{
    // Before the main window: the documents folder is a file, so its subfolder cannot be made.
    writeText(path(QStringLiteral("Documents")), "not a folder");
    EXPECT_EQ(start(), StartupOutcome::Failed);
    EXPECT_FALSE(window);
    EXPECT_FALSE(DatabaseOpen);
    EXPECT_FALSE(Program::MainFormVisible);
    EXPECT_TRUE(ErrorHandling::ErrReportText().contains(QStringLiteral("Call Stack: Program.Main()")));
    EXPECT_EQ(ErrorHandling::saved().number, 75);
    QFile::remove(path(QStringLiteral("Documents")));
    ErrorHandling::resetState();
    PreviousInstance::reset();

    // After it: the window and the catalog stay as the steps before left them.
    MainFormFrame::setLoader([this] {
        window.emplace();
        window->failInIniList = true;
        MainFormFrame::install(&*window);
        MainFormDisks::install(&*window);
    });
    EXPECT_EQ(start(), StartupOutcome::Failed);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->calls,
              (QStringList{QStringLiteral("IniToolBar2"), QStringLiteral("MenuUpdate"), QStringLiteral("IniList")}));
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_FALSE(IsNotConnected);
    EXPECT_FALSE(Program::MainFormVisible);
    QFile report(ErrReportFilePath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(report.readAll()).contains(QStringLiteral("Call Stack: Program.Main()")));
}

TEST_F(Startup, AnErrorOfAnAskingUpgradeIsReportedWithTheCatalogGivenUp)
{
    const CatalogMaintenance::AskingStep fails[] = {askingStepFails};
    CatalogMaintenance::setAskingSteps(fails);
    EXPECT_EQ(start(), StartupOutcome::Failed);
    EXPECT_FALSE(DatabaseOpen || WorkspaceOpen);
    EXPECT_TRUE(IsNotConnected);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->catalogCommandsDisabled());
    EXPECT_FALSE(CatalogMaintenance::UpgradeConfirmed || CatalogMaintenance::UpgradeDone);
    QFile report(ErrReportFilePath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Call Stack: CatalogMaintenance.AddTableCombo()")));
    EXPECT_TRUE(text.contains(QStringLiteral("Call Stack: Program.Main()")));
}

TEST_F(Startup, AnUnsupportedSystemIsRefusedBeforeAnySettingIsTouched)
{
    OsVersion::setVersionSource([] {
        return std::optional<OsVersion::SystemVersion>(
            OsVersion::SystemVersion{OsVersion::VER_PLATFORM_WIN32_WINDOWS, 4, 10, 2222, QString()});
    });
    EXPECT_EQ(start(), StartupOutcome::Refused);
    EXPECT_EQ(prompts.texts(), QStringList{lngUnsupportedWindows});
    EXPECT_EQ(prompts.shown().at(0).icon, Prompts::Icon::Warning);
    EXPECT_FALSE(window);
    EXPECT_FALSE(QFileInfo::exists(settingsFile()));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Documents"))));
    EXPECT_TRUE(CatalogPath.isEmpty());
}

// Runs in a second process: a start while the parent test's instance runs.
TEST(StartupChild, ASecondStartHandsOverAndEnds)
{
    const QString runtime = ChildTest::childArgument();
    if (runtime.isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    PreviousInstance::setSocketFolder(runtime);
    ScriptedPrompts prompts;
    bool loaded = false;
    MainFormFrame::setLoader([&loaded] { loaded = true; });
    EXPECT_EQ(Program::Main({QStringLiteral("tarnwick")}, QString()), StartupOutcome::Refused);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(prompts.texts().isEmpty());
    // Nothing was read or written: neither the settings nor the documents folder exist.
    EXPECT_FALSE(QFileInfo::exists(SettingsStore::filePath()));
    EXPECT_FALSE(QFileInfo::exists(AppInfo::documentsSubfolder()));
    EXPECT_TRUE(CatalogPath.isEmpty());
    MainFormFrame::setLoader({});
}

TEST_F(Startup, ASecondStartRaisesTheFirst)
{
    ASSERT_EQ(start(), StartupOutcome::WithCatalog);
    ASSERT_TRUE(window);
    EXPECT_EQ(ChildTest::run(QStringLiteral("StartupChild.ASecondStartHandsOverAndEnds"),
                             home.filePath(QStringLiteral("runtime"))),
              0);
    // The message reaches this instance through its event loop, which may be after the second
    // start has ended.
    QElapsedTimer waited;
    waited.start();
    while (window->activated == 0 && !waited.hasExpired(5000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(window->activated, 1);
}

// Runs in a second process: the program under a file-size limit below what a scan writes.
TEST_F(Startup, FileSizeLimitChild)
{
    if (ChildTest::childArgument().isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    const QString catalog = path(QStringLiteral("cats/limited.tnwc"));
    // The scan wrote nothing: the catalog stays as it was made.
    makeCatalog(catalog);
    const qint64 before = QFileInfo(catalog).size();
    QString told;
    scanPastTheFileSizeLimit(catalog, told);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT Count(*) FROM CDs")).toLongLong(), 0);
    EXPECT_EQ(QFileInfo(catalog).size(), before);
}

TEST_F(Startup, UnderAFileSizeLimitAWriteThatOutgrowsItIsToldAsAFullDisk)
{
    EXPECT_EQ(ChildTest::run(QStringLiteral("Startup.FileSizeLimitChild"), QStringLiteral("child"), 60000), 0);
}

// Runs in a second process: the same on a disk that keeps a quarter of its blocks for the
// superuser, mounted by the parent at the argument.
TEST_F(Startup, FullDiskWithReservedSpaceChild)
{
    if (ChildTest::childArgument().isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    const QString disk = ChildTest::childArgument();
    const QString catalog = disk + QStringLiteral("/cat.tnwc");
    makeCatalog(catalog);
    QString told;
    scanPastTheFileSizeLimit(catalog, told);
    if (HasFatalFailure())
        return;
    // The exact count of bytes in the message, beside what the disk has now (the scan's
    // rollback changed it by a few kilobytes at most).
    const QRegularExpressionMatch exact = QRegularExpression(QStringLiteral("\\(([0-9,]+) bytes\\)$")).match(told);
    ASSERT_TRUE(exact.hasMatch()) << told.toStdString();
    const double shown = QString(exact.captured(1)).remove(u',').toDouble();
    struct statvfs fs { };
    ASSERT_EQ(::statvfs(QFile::encodeName(disk).constData(), &fs), 0);
    const double writable = double(fs.f_bavail) * fs.f_frsize;
    const double free = double(fs.f_bfree) * fs.f_frsize;
    ASSERT_GT(free - writable, 1e6);
    EXPECT_LT(std::abs(shown - writable), 2e5) << told.toStdString() << " where a user may write " << writable;
}

// The disk-full message gives the free space that the user can write, not the blocks the disk
// keeps for the superuser.
TEST_F(Startup, AFullDiskIsToldWithTheSpaceTheUserCanWrite)
{
    const QString disk = path(QStringLiteral("disk"));
    QDir().mkpath(disk);
    ReservedSpaceMount mount(disk, path(QStringLiteral("disk.img")));
    if (!mount.available())
        GTEST_SKIP() << "no ext4 file system can be loop-mounted here";
    EXPECT_EQ(ChildTest::run(QStringLiteral("Startup.FullDiskWithReservedSpaceChild"), disk, 60000), 0);
}

namespace {

class QuietReportHost : public Reports::ReportHost {
public:
    void showProgress(qint64) override { }
    void setProgress(qint64) override { }
    void hideProgress() override { }
    void processEvents() override { }
};

} // namespace

// Runs in a second process: a CSV report of one disk into the parent's home (the argument),
// with the parent's settings, killed the moment the report is complete.
TEST_F(Startup, KilledReportChild)
{
    const QString parentHome = parentsHome();
    if (parentHome.isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    ASSERT_EQ(CatalogMaintenance::CreateDB(path(QStringLiteral("reports.tnwc")), false), 1);
    CatalogDatabase.execute(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX, IDB, DriveType, IsFolder, "
                                           "IsLend, Drive_Folder, DriveRoot, TotalSize, ContainsOfFiles, "
                                           "ContainsOfFolders, DiskNumber, DateScan) "
                                           "VALUES (1, 'A', 1, 1, -1, 'CDROM', 0, 0, '/media/cd/', '/media/cd/', 0, "
                                           "0, 0, 1, 40000)"));
    Reports::ReportPlan plan;
    plan.rows.push_back({Common::DiskKey(1), false, QString()});
    plan.diskColumns = {{QStringLiteral("Name"), true}};
    plan.html = false;
    plan.separator = QStringLiteral(",");
    plan.open = false;
    ScriptedFileDialogs dialogs;
    dialogs.chooseNext(parentHome + QStringLiteral("/w.csv"));
    if (!killAtFirstFileSync())
        std::_Exit(KillNotArranged);
    QuietReportHost host;
    Reports::CreateReport(plan, host);
}

// What a killed report left goes at the next start, and only that: a file of that kind of
// name that no report recorded stays. The work file carries its mark also where the file
// system keeps no extended attributes: at its end.
TEST_F(Startup, WhatAKilledReportLeftGoesAtTheNextStart)
{
    writeText(path(QStringLiteral(".w.csv.Zz0123")), "not a report's");
    const auto workFiles = [this] {
        return QDir(home.path()).entryList({QStringLiteral(".w.csv.*")}, QDir::Files | QDir::Hidden);
    };
    for (const bool attributesKept : {true, false}) {
        SCOPED_TRACE(attributesKept ? "with extended attributes" : "without extended attributes");
        const int rc = ChildTest::run(QStringLiteral("Startup.KilledReportChild"), home.path());
        if (rc == KillNotArranged)
            GTEST_SKIP() << "this system refuses the filter that kills at a file sync";
        EXPECT_EQ(rc, -1);
        ASSERT_EQ(workFiles().size(), 2) << workFiles().join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("w.csv"))));
        for (const QString& name : workFiles()) {
            if (!attributesKept)
                ::removexattr(QFile::encodeName(path(name)).constData(), "user.tarnwick.work");
        }

        ASSERT_EQ(start(), StartupOutcome::WithCatalog);
        EXPECT_EQ(workFiles(), QStringList{QStringLiteral(".w.csv.Zz0123")});
        endStart();
    }
}

// Runs in a second process: a compaction of the catalog in the parent's home (the argument),
// with the parent's settings, killed at the moment that KILL_AT names: as it begins to write
// the compacted copy (unset), as the copy commits before its header ("commit"), right after
// the header ("header"), as the complete copy is synced ("complete"), or once the copy has
// taken the catalog's place, before its record goes ("placed").
TEST_F(Startup, KilledCompactionChild)
{
    const QString parentHome = parentsHome();
    if (parentHome.isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    CatalogPath = parentHome + QStringLiteral("/films.tnwc");
    const QByteArray at = qgetenv("KILL_AT");
    if (at == "commit" || at == "header")
        killAtTheCommitOfANewDatabase(at == "header" ? 1 : 0);
    else if (!(at == "complete" ? killAtFirstFileSync()
               : at == "placed" ? killAtFirstAttributeRemoval()
                                : killAtFirstDatabaseWrite()))
        std::_Exit(KillNotArranged);
    CatalogMaintenance::CompactDB(CatalogPath, false, false);
}

// What a killed compaction left (the compacted copy and its journal) goes at the next start,
// and at the next compaction; so does the journal when the copy was removed by hand, or
// replaced by a catalog of the user's, which SQLite would otherwise empty as it rolls that
// journal back. A user's own "_Temp" file stays, also one at the very name the compaction
// gives its copy.
TEST_F(Startup, WhatAKilledCompactionLeftGoesAtTheNextStartOrCompaction)
{
    const QString file = path(QStringLiteral("films.tnwc"));
    ASSERT_EQ(CatalogMaintenance::CreateDB(file, false), 1);
    TestCatalog::addDisks(CatalogDatabase, 1, 4, 500);
    Program::Closing();
    const QByteArray users = "the user's own";
    const QStringList usersFiles = {QStringLiteral("notes_Temp.tnwc"), QStringLiteral("notes_Temp.tnwc-journal"),
                                    QStringLiteral("films_Temp.tnwc")};
    const auto files = [this] { return QDir(home.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    writeText(path(usersFiles[0]), users);
    writeText(path(usersFiles[1]), users);

    const QByteArray usersCatalog = TestCatalog::bytes(file);
    enum class ByHand { Nothing, Removed, ReplacedByACatalog, OverwrittenInPlace };
    enum class Kill { AtTheFirstWrite, AtTheCommit, AfterTheHeader, WhenComplete };
    struct Case {
        const char* name;
        bool usersTempThere;             // the user's own films_Temp.tnwc
        bool atStart;                    // else at the next compaction
        ByHand byHand = ByHand::Nothing; // the work file, not its journal
        Kill kill = Kill::AtTheFirstWrite;
    };
    const Case cases[] = {
        {"the name free, removed at the next start", false, true},
        {"the name free, removed at the next compaction", false, false},
        {"the user's own file at the name, removed at the next start", true, true},
        {"the user's own file at the name, removed at the next compaction", true, false},
        {"the work file removed by hand, its journal removed at the next start", false, true, ByHand::Removed},
        {"killed at the commit, removed at the next start", false, true, ByHand::Nothing, Kill::AtTheCommit},
        {"killed at the commit, the work file removed by hand", false, true, ByHand::Removed, Kill::AtTheCommit},
        {"killed at the commit, the work file replaced by a catalog of the user's", false, true,
         ByHand::ReplacedByACatalog, Kill::AtTheCommit},
        {"the same, at the next compaction", false, false, ByHand::ReplacedByACatalog, Kill::AtTheCommit},
        {"killed after the copy's header, removed at the next start", false, true, ByHand::Nothing,
         Kill::AfterTheHeader},
        {"killed after the copy's header, a catalog of the user's copied over it in place", false, true,
         ByHand::OverwrittenInPlace, Kill::AfterTheHeader},
        {"killed with the copy complete, removed at the next start", false, true, ByHand::Nothing, Kill::WhenComplete},
        {"killed with the copy complete, a catalog of the user's copied over it in place", false, true,
         ByHand::OverwrittenInPlace, Kill::WhenComplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.usersTempThere)
            writeText(path(usersFiles[2]), users);
        QStringList before = files();
        const char* const killAt[] = {"", "commit", "header", "complete"};
        const int rc = ChildTest::run(QStringLiteral("Startup.KilledCompactionChild"), home.path(),
                                      {QStringLiteral("KILL_AT=") + QLatin1String(killAt[int(c.kill)])});
        if (rc == KillNotArranged)
            GTEST_SKIP() << "this system refuses the filter that kills at a database write";
        EXPECT_EQ(rc, -1);
        QStringList added = files();
        added.removeIf([&](const QString& name) { return before.contains(name); });
        // The copy and its journal; once the copy is complete, the copy alone.
        ASSERT_EQ(added.size(), c.kill == Kill::WhenComplete ? 1 : 2) << added.join(u' ').toStdString();
        if (c.kill != Kill::WhenComplete) {
            EXPECT_EQ(added[1], added[0] + QStringLiteral("-journal"));
        }
        const QString workFile = path(added[0]);
        if (c.kill == Kill::AfterTheHeader) {
            EXPECT_TRUE(TestCatalog::bytes(workFile).startsWith("SQLite format 3"));
        }
        if (c.kill == Kill::AtTheCommit) {
            // The journal that SQLite would roll back: its header is written.
            EXPECT_EQ(TestCatalog::bytes(workFile + QStringLiteral("-journal")).left(4),
                      QByteArray("\xd9\xd5\x05\xf9"));
        }
        if (c.byHand == ByHand::Removed || c.byHand == ByHand::ReplacedByACatalog) {
            ASSERT_TRUE(QFile::remove(workFile));
        }
        if (c.byHand == ByHand::ReplacedByACatalog || c.byHand == ByHand::OverwrittenInPlace) {
            writeText(workFile, usersCatalog);
            before.append(added[0]);
            before.sort();
        }

        if (c.atStart) {
            ASSERT_EQ(start({file}), StartupOutcome::WithCatalog);
            endStart();
        } else {
            CatalogPath = file;
            EXPECT_TRUE(CatalogMaintenance::CompactDB(file, false, false));
        }
        EXPECT_EQ(files(), before);
        for (const QString& name : usersFiles) {
            if (before.contains(name)) {
                EXPECT_EQ(TestCatalog::bytes(path(name)), users) << name.toStdString();
            }
        }
        if (c.byHand == ByHand::ReplacedByACatalog || c.byHand == ByHand::OverwrittenInPlace) {
            // The user's catalog opens whole.
            EXPECT_EQ(TestCatalog::bytes(workFile), usersCatalog);
            const Database users = Database::open(workFile, OpenMode::ReadOnly);
            EXPECT_EQ(users.lookup(QStringLiteral("SELECT Count(*) FROM CDs")).toLongLong(), 4);
            ASSERT_TRUE(QFile::remove(workFile));
        }
    }
    EXPECT_TRUE(prompts.shown().empty());
}

// A compaction killed once its copy had taken the catalog's place, before its record went: the
// compacted catalog then still carries what proved the copy the program's. A copy of the
// catalog that the user makes at the copy's old name, keeping its attributes and time (cp -a),
// is the user's and stays; the record goes, and so does the catalog's mark.
TEST_F(Startup, AKilledCompactionWhoseCopyWasInPlaceLeavesTheUsersCopyOfTheCatalog)
{
    const QString file = path(QStringLiteral("films.tnwc"));
    ASSERT_EQ(CatalogMaintenance::CreateDB(file, false), 1);
    TestCatalog::addDisks(CatalogDatabase, 1, 4, 500);
    Program::Closing();
    const int rc = ChildTest::run(QStringLiteral("Startup.KilledCompactionChild"), home.path(),
                                  {QStringLiteral("KILL_AT=placed")});
    if (rc == KillNotArranged)
        GTEST_SKIP() << "this system refuses the filter that kills at the removal of an attribute";
    ASSERT_EQ(rc, -1);
    const QString temp = path(QStringLiteral("films_Temp.tnwc"));
    ASSERT_FALSE(QFileInfo::exists(temp));
    ASSERT_FALSE(SettingsStore::read(SettingsStore::Section::WorkFiles, QStringLiteral("Compaction")).isEmpty());
    const QByteArray fileName = QFile::encodeName(file);
    ASSERT_GT(::getxattr(fileName.constData(), "user.tarnwick.work", nullptr, 0), 0);

    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), file, temp}), 0);
    const QByteArray copy = TestCatalog::bytes(temp);
    ASSERT_EQ(copy, TestCatalog::bytes(file));

    ASSERT_EQ(start({file}), StartupOutcome::WithCatalog);
    endStart();
    EXPECT_EQ(TestCatalog::bytes(temp), copy);
    EXPECT_TRUE(SettingsStore::read(SettingsStore::Section::WorkFiles, QStringLiteral("Compaction")).isEmpty());
    EXPECT_LT(::getxattr(fileName.constData(), "user.tarnwick.work", nullptr, 0), 0);
    const Database catalog = Database::open(file, OpenMode::ReadOnly);
    EXPECT_EQ(catalog.lookup(QStringLiteral("SELECT Count(*) FROM CDs")).toLongLong(), 4);
    EXPECT_TRUE(prompts.shown().empty());
}

namespace {

// The main window of a move that is killed the moment the recent list would show the new
// path: the copy onto the other file system is in place, the list still names the old path.
class KilledAtTheNewRecentPath : public StubMainFormFrame {
public:
    QString newPath;
    void setRecentCatalogCommand(int n, const QString& caption, bool visible) override
    {
        if (n == 1 && visible && caption.endsWith(newPath))
            ::kill(::getpid(), SIGKILL);
    }
};

} // namespace

// Runs in a second process: the catalog old/films.tnwc of the parent's home (the argument),
// with the parent's settings, moved to the folder big on another file system.
TEST_F(Startup, KilledMoveChild)
{
    const QString parentHome = parentsHome();
    if (parentHome.isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    CatalogPath = parentHome + QStringLiteral("/old/films.tnwc");
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    IsNotConnected = false;
    KilledAtTheNewRecentPath killer;
    killer.newPath = parentHome + QStringLiteral("/big/films.tnwc");
    MainFormFrame::install(&killer);
    Options::MoveDatabaseTo(parentHome + QStringLiteral("/big"));
}

// A move onto another file system killed once its copy was in place, the recent list still
// naming the old path: the next start opens the old path and removes the copy, only while the
// target is still that copy, and a move into that folder works again.
TEST_F(Startup, TheCopyAKilledMoveLeftInPlaceGoesAtTheNextStart)
{
    const QString old = path(QStringLiteral("old/films.tnwc"));
    const QString big = path(QStringLiteral("big"));
    const QString copy = big + QStringLiteral("/films.tnwc");
    makeCatalog(old);
    ASSERT_TRUE(QDir().mkpath(big));
    ScratchMount mount(big, 16 << 20);
    if (!mount.available())
        GTEST_SKIP() << "no file system of its own can be mounted";
    RecentCatalogs::MostRecentCatalog.write(old);
    const auto killAMove = [&] {
        EXPECT_EQ(ChildTest::run(QStringLiteral("Startup.KilledMoveChild"), home.path()), -1);
        EXPECT_TRUE(QFileInfo::exists(old));
        EXPECT_EQ(QDir(big).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("films.tnwc")});
        EXPECT_EQ(RecentCatalogs::MostRecentCatalog.read(), old);
    };
    const auto startAndClose = [&] {
        ASSERT_EQ(start(), StartupOutcome::WithCatalog);
        EXPECT_EQ(CatalogPath, old);
        endStart();
    };

    // A file that took the copy's place meanwhile is not the program's: it stays.
    killAMove();
    ASSERT_TRUE(QFile::remove(copy));
    writeText(copy, "the user's own");
    startAndClose();
    EXPECT_EQ(TestCatalog::bytes(copy), QByteArray("the user's own"));
    ASSERT_TRUE(QFile::remove(copy));

    killAMove();
    startAndClose();
    EXPECT_TRUE(QDir(big).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(old));

    // The folder takes the catalog again.
    CatalogPath = old;
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    IsNotConnected = false;
    EXPECT_TRUE(Options::MoveDatabaseTo(big));
    EXPECT_EQ(CatalogPath, copy);
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(prompts.shown().empty());
}

// Records of a move that no move of this program left: records of an earlier version or of
// another machine (no mark), or records whose mark the files do not carry (none, or another
// move's). Whichever name the start opens, it removes no name of the user's: a hard link of
// the catalog, a copy, a symbolic link, another file, or the catalog itself (with a backup
// tool's hard link beside); the records go. A copy with the catalog's bytes at the target may
// be what a move left on a file system that keeps no mark: the start tells where it lies.
TEST_F(Startup, AMoveRecordThatTheFilesDoNotProveRemovesNoNameOfTheUsers)
{
    const QString catalog = path(QStringLiteral("d/catalog.tnwc"));
    enum class Target { HardLink, Copy, SymbolicLink, UsersFile, TheCatalog };
    enum class Mark { NoneRecorded, NotOnTheFile, AnotherMovesOnTheFile };
    const struct {
        const char* what;
        Target target;
        QString name;
        bool startedWithTheTarget; // else with the catalog
    } targets[] = {
        {"a hard link", Target::HardLink, path(QStringLiteral("u/cat-hardlink.tnwc")), false},
        {"a hard link, started with it", Target::HardLink, path(QStringLiteral("u/cat-hardlink.tnwc")), true},
        {"a copy", Target::Copy, path(QStringLiteral("u/cat-copy.tnwc")), false},
        {"a copy, started with it", Target::Copy, path(QStringLiteral("u/cat-copy.tnwc")), true},
        {"a symbolic link", Target::SymbolicLink, path(QStringLiteral("u/cat-link.tnwc")), false},
        {"a symbolic link, started with it", Target::SymbolicLink, path(QStringLiteral("u/cat-link.tnwc")), true},
        {"a file of the user's", Target::UsersFile, path(QStringLiteral("u/notes.tnwc")), false},
        {"the catalog itself", Target::TheCatalog, catalog, false},
    };
    const struct {
        const char* what;
        Mark mark;
    } marks[] = {
        {"no mark recorded", Mark::NoneRecorded},
        {"a mark the files lack", Mark::NotOnTheFile},
        {"another move's mark on the file", Mark::AnotherMovesOnTheFile},
    };
    const QString snapshot = path(QStringLiteral("backup/catalog.tnwc"));
    const auto stateOf = [](const QString& file) {
        struct stat st { };
        ::lstat(QFile::encodeName(file).constData(), &st);
        return std::tuple(st.st_ino, st.st_nlink, S_ISLNK(st.st_mode), TestCatalog::bytes(file));
    };
    for (const auto& t : targets) {
        for (const auto& m : marks) {
            SCOPED_TRACE(std::string(t.what) + ", " + m.what);
            QDir(path(QStringLiteral("d"))).removeRecursively();
            QDir(path(QStringLiteral("u"))).removeRecursively();
            QDir(path(QStringLiteral("backup"))).removeRecursively();
            makeCatalog(catalog);
            ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("u"))) && QDir().mkpath(path(QStringLiteral("backup"))));
            switch (t.target) {
            case Target::HardLink:
                ASSERT_EQ(::link(QFile::encodeName(catalog).constData(), QFile::encodeName(t.name).constData()), 0);
                break;
            case Target::Copy:
                ASSERT_TRUE(QFile::copy(catalog, t.name));
                break;
            case Target::SymbolicLink:
                ASSERT_TRUE(QFile::link(catalog, t.name));
                break;
            case Target::UsersFile:
                writeText(t.name, "the user's own notes");
                break;
            case Target::TheCatalog:
                // A backup tool's snapshot ("cp -al") gives the catalog a second name.
                ASSERT_EQ(::link(QFile::encodeName(catalog).constData(), QFile::encodeName(snapshot).constData()), 0);
                break;
            }
            if (m.mark == Mark::AnotherMovesOnTheFile) {
                for (const QString& file : {t.name, catalog}) {
                    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
                    ASSERT_GE(fd, 0);
                    EXPECT_TRUE(FileMove::setMark(fd, FileMove::newMark()));
                    ::close(fd);
                }
            }
            // The records as a move onto another file system writes them, naming the target as
            // its copy, with the catalog's state as the copied file's.
            CatalogMaintenance::MoveSourceSetting.write(catalog);
            CatalogMaintenance::MoveTargetSetting.write(t.name);
            struct stat st { };
            ASSERT_EQ(::lstat(QFile::encodeName(t.name).constData(), &st), 0);
            CatalogMaintenance::MoveCopySetting.write(FileMove::identity(st));
            CatalogMaintenance::MoveCopiedFileSetting.write(FileMove::stateOf(catalog));
            if (m.mark != Mark::NoneRecorded)
                CatalogMaintenance::MoveMarkSetting.write(FileMove::markText(FileMove::newMark()));
            const auto catalogBefore = stateOf(catalog);
            const auto targetBefore = stateOf(t.name);
            const auto snapshotBefore = stateOf(snapshot);

            ASSERT_EQ(start({t.startedWithTheTarget ? t.name : catalog}), StartupOutcome::WithCatalog)
                << prompts.texts().join(u'|').toStdString();
            endStart();
            EXPECT_EQ(stateOf(catalog), catalogBefore);
            EXPECT_EQ(stateOf(t.name), targetBefore);
            EXPECT_EQ(stateOf(snapshot), snapshotBefore);
            if (t.target == Target::Copy) {
                EXPECT_EQ(prompts.texts(), QStringList{lngMoveLeftSecondCopy + QStringLiteral("\r\n") +
                                                       (t.startedWithTheTarget ? catalog : t.name)});
            } else {
                EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'|').toStdString();
            }
            EXPECT_TRUE(CatalogMaintenance::MoveTargetSetting.read().isEmpty());
            EXPECT_TRUE(CatalogMaintenance::MoveMarkSetting.read().isEmpty());
            prompts.clear();
        }
    }
}

// Runs in a second process: a compaction of films.tnwc in the parent's home (the argument)
// with a backup first, killed the moment the backup's copy is complete.
TEST_F(Startup, KilledBackupChild)
{
    const QString parentHome = parentsHome();
    if (parentHome.isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    CatalogPath = parentHome + QStringLiteral("/films.tnwc");
    if (!killAtFirstFileSync())
        std::_Exit(KillNotArranged);
    CatalogMaintenance::CompactDB(CatalogPath, true, false);
}

// Runs in a second process: a new catalog new.tnwc made in the parent's home (the argument),
// killed at its first write.
TEST_F(Startup, KilledCreationChild)
{
    const QString parentHome = parentsHome();
    if (parentHome.isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    if (!killAtFirstDatabaseWrite())
        std::_Exit(KillNotArranged);
    CatalogMaintenance::CreateDB(parentHome + QStringLiteral("/new.tnwc"), false);
}

namespace {

// What a user keeps under a name: a file with its bytes, or a symbolic link to a file of
// the user's.
struct UsersFile {
    const char* what;
    QByteArray bytes;
    bool link = false;
};

} // namespace

// The start removes the work files that killed reports, copies, compactions and creations
// left, with their journals, and nothing of the user's: not a file named like a work file
// that no record names, not one that the user put at a recorded name (also on the inode of
// the work file it replaced), not one that a record of a kind of work the program does not
// have names, nor one at a path that is no work file's. Each of them as a copy of the
// catalog, an empty file, one byte, a text and a symbolic link.
TEST_F(Startup, OnlyTheProgramsOwnLeftoversGoNothingOfTheUsers)
{
    const QString films = path(QStringLiteral("films.tnwc"));
    makeCatalog(films);
    const QString mine = path(QStringLiteral("mine.txt"));
    writeText(mine, "the file that a link of the user's leads to");
    const UsersFile kinds[] = {
        {"a copy of the catalog", TestCatalog::bytes(films)},
        {"an empty file", QByteArray()},
        {"one byte", "x"},
        {"a text", "the user's own notes\n"},
        {"a symbolic link", QByteArray(), true},
    };
    const auto plant = [&](const QString& file, const UsersFile& kind) {
        QFile::remove(file);
        if (kind.link) {
            ASSERT_TRUE(QFile::link(mine, file));
        } else {
            writeText(file, kind.bytes);
        }
    };
    const auto expectKept = [&](const QString& file, const UsersFile& kind) {
        SCOPED_TRACE(QFileInfo(file).fileName().toStdString() + ", " + kind.what);
        if (kind.link) {
            EXPECT_TRUE(QFileInfo(file).isSymLink());
            EXPECT_EQ(QFileInfo(file).symLinkTarget(), mine);
            EXPECT_EQ(TestCatalog::bytes(mine), QByteArray("the file that a link of the user's leads to"));
        } else {
            EXPECT_TRUE(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink());
            EXPECT_EQ(TestCatalog::bytes(file), kind.bytes);
        }
    };
    const auto files = [this] {
        return QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    };
    const auto records = [] {
        QMap<QString, QString> found;
        for (const QString& key : SettingsStore::keys(SettingsStore::Section::WorkFiles))
            found.insert(key, SettingsStore::read(SettingsStore::Section::WorkFiles, key));
        return found;
    };
    // Each kind of work killed once: the work files it left, journals apart, by key.
    const auto killEach = [&](QMap<QString, QString>& workFiles) {
        const QStringList before = files();
        for (const char* child : {"Startup.KilledReportChild", "Startup.KilledBackupChild",
                                  "Startup.KilledCompactionChild", "Startup.KilledCreationChild"}) {
            const int rc = ChildTest::run(QString::fromLatin1(child), home.path());
            if (rc == KillNotArranged)
                return false;
            EXPECT_EQ(rc, -1) << child;
        }
        QStringList added = files();
        added.removeIf([&](const QString& name) { return before.contains(name); });
        const QRegularExpression report(QStringLiteral("^\\.w\\.csv\\.[A-Za-z0-9]{6}$"));
        const QRegularExpression copy(QStringLiteral("^\\.films_Backup\\.tnwc\\.[A-Za-z0-9]{6}$"));
        workFiles.clear();
        for (const QString& name : added) {
            if (report.match(name).hasMatch())
                workFiles.insert(QStringLiteral("Report"), path(name));
            else if (copy.match(name).hasMatch())
                workFiles.insert(QStringLiteral("Copy"), path(name));
        }
        workFiles.insert(QStringLiteral("Compaction"), path(QStringLiteral("films_Temp.tnwc")));
        workFiles.insert(QStringLiteral("Creation"), path(QStringLiteral("new_New.tnwc")));
        QStringList expected;
        for (const QString& file : workFiles)
            expected << QFileInfo(file).fileName();
        expected << QStringLiteral("films_Temp.tnwc-journal") << QStringLiteral("new_New.tnwc-journal");
        expected.sort();
        EXPECT_EQ(added, expected);
        EXPECT_EQ(records().keys(), workFiles.keys());
        return true;
    };
    const auto startAndEnd = [&] {
        ASSERT_EQ(start({films}), StartupOutcome::WithCatalog);
        endStart();
    };

    // The leftovers of the kills go; files of the names that work files have, and of names
    // like them, that no record names stay.
    QMap<QString, QString> workFiles;
    if (!killEach(workFiles))
        GTEST_SKIP() << "this system refuses the filters that kill at a file sync or a database write";
    const QMap<QString, QString> killedRecords = records();
    const QMap<QString, QString> killedFiles = workFiles;
    const QString lookAlikes[] = {QStringLiteral(".films.tnwc.%1"),
                                  QStringLiteral(".films.tnwc.moving.%1"),
                                  QStringLiteral(".films_Backup.tnwc.%1"),
                                  QStringLiteral(".films_Backup(1).tnwc.%1"),
                                  QStringLiteral(".w.csv.%1"),
                                  QStringLiteral("films_Temp(1).tnwc%1"),
                                  QStringLiteral("notes%1_Temp.tnwc"),
                                  QStringLiteral("notes%1_New.tnwc-journal")};
    QList<std::pair<QString, const UsersFile*>> planted;
    for (const UsersFile& kind : kinds) {
        const QString suffix = QStringLiteral("User%1").arg(planted.size() / std::size(lookAlikes));
        for (const QString& name : lookAlikes)
            planted.append({path(name.arg(suffix)), &kind});
    }
    planted.append({path(QStringLiteral(".films.tnwc.backup")), &kinds[0]});
    planted.append({path(QStringLiteral(".films.tnwc.notes1")), &kinds[1]});
    for (const auto& [file, kind] : planted)
        plant(file, *kind);
    const QStringList users = files();
    QStringList kept = users;
    kept.removeIf([&](const QString& name) {
        return std::any_of(workFiles.begin(), workFiles.end(), [&](const QString& w) {
            return name == QFileInfo(w).fileName() || name == QFileInfo(w).fileName() + QStringLiteral("-journal");
        });
    });
    startAndEnd();
    EXPECT_EQ(files(), kept);
    EXPECT_TRUE(records().isEmpty());
    for (const auto& [file, kind] : planted)
        expectKept(file, *kind);

    // The user removed a work file and made one of his own there, on the same inode where the
    // file system gives it again.
    ASSERT_TRUE(killEach(workFiles));
    int n = 0;
    for (const QString& file : workFiles) {
        const UsersFile& kind = kinds[n++ % std::size(kinds)];
        ASSERT_TRUE(QFile::remove(file));
        plant(file, kind);
    }
    startAndEnd();
    EXPECT_TRUE(records().isEmpty());
    n = 0;
    for (const QString& file : workFiles)
        expectKept(file, kinds[n++ % std::size(kinds)]);
    // The journals of the program's work files went all the same: SQLite would have rolled
    // them back into the user's files.
    for (const char* journal : {"films_Temp.tnwc-journal", "new_New.tnwc-journal"})
        EXPECT_FALSE(QFileInfo::exists(path(QString::fromLatin1(journal)))) << journal;

    // The user wrote a file of his own over each work file, in place: the work file's inode and
    // its extended attributes stay, the content is his. An empty file written over a database
    // work file is not among them: it is the very state in which the program left it.
    for (const UsersFile& kind : kinds) {
        if (kind.link)
            continue;
        for (const QString& file : workFiles)
            QFile::remove(file);
        ASSERT_TRUE(killEach(workFiles));
        QMap<QString, QString> overwritten;
        for (auto work = workFiles.begin(); work != workFiles.end(); ++work) {
            const bool database = work.key() == QLatin1String("Compaction") || work.key() == QLatin1String("Creation");
            if (database && kind.bytes.isEmpty())
                continue;
            struct stat before;
            ASSERT_EQ(::stat(QFile::encodeName(*work).constData(), &before), 0);
            QFile f(*work);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(kind.bytes), kind.bytes.size());
            f.close();
            struct stat after;
            ASSERT_EQ(::stat(QFile::encodeName(*work).constData(), &after), 0);
            ASSERT_EQ(after.st_ino, before.st_ino);
            overwritten.insert(work.key(), *work);
        }
        startAndEnd();
        EXPECT_TRUE(records().isEmpty());
        for (const QString& file : overwritten)
            expectKept(file, kind);
    }

    // The records of the kills back, each naming a file that the user put at its path.
    for (const UsersFile& kind : kinds) {
        for (auto record = killedRecords.begin(); record != killedRecords.end(); ++record) {
            plant(killedFiles.value(record.key()), kind);
            SettingsStore::write(SettingsStore::Section::WorkFiles, record.key(), record.value());
        }
        startAndEnd();
        EXPECT_TRUE(records().isEmpty());
        for (const QString& file : killedFiles)
            expectKept(file, kind);
    }

    // Records that the program did not write: a key that no kind of work has, paths that no
    // work file has (as an earlier version recorded them).
    const QString diary = path(QStringLiteral(".diary.txt.backup"));
    const QString empty = path(QStringLiteral("empty.txt"));
    const QString other = path(QStringLiteral("other.txt"));
    plant(diary, kinds[3]);
    plant(empty, kinds[1]);
    plant(other, kinds[2]);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &st), 0);
    SettingsStore::write(SettingsStore::Section::WorkFiles, QStringLiteral("Foo"), diary);
    SettingsStore::write(SettingsStore::Section::WorkFiles, QStringLiteral("Creation"), empty + QStringLiteral(" -"));
    SettingsStore::write(SettingsStore::Section::WorkFiles, QStringLiteral("Compaction"),
                         other + QStringLiteral(" %1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino)));
    SettingsStore::write(SettingsStore::Section::WorkFiles, QStringLiteral("Foo2"),
                         killedRecords.value(QStringLiteral("Report")));
    plant(killedFiles.value(QStringLiteral("Report")), kinds[4]);
    startAndEnd();
    EXPECT_TRUE(records().isEmpty());
    expectKept(diary, kinds[3]);
    expectKept(empty, kinds[1]);
    expectKept(other, kinds[2]);
    expectKept(killedFiles.value(QStringLiteral("Report")), kinds[4]);

    // Records naming the program's own work files, but under a key that no kind of work has,
    // by a path with a detour or at a name that the kind never gives its files: no such work
    // wrote there, and the files stay. The record left as the kill wrote it still removes its
    // file.
    for (const QString& file : killedFiles)
        QFile::remove(file);
    ASSERT_TRUE(killEach(workFiles));
    const QMap<QString, QString> fresh = records();
    const QString reportName = QFileInfo(workFiles.value(QStringLiteral("Report"))).fileName();
    QString detour = fresh.value(QStringLiteral("Report"));
    detour.replace(u'/' + reportName, QStringLiteral("/work/../") + reportName);
    ASSERT_NE(detour, fresh.value(QStringLiteral("Report")));
    SettingsStore::write(SettingsStore::Section::WorkFiles, QStringLiteral("Report"), detour);
    SettingsStore::write(SettingsStore::Section::WorkFiles, QStringLiteral("Copy"),
                         fresh.value(QStringLiteral("Creation")));
    SettingsStore::remove(SettingsStore::Section::WorkFiles, QStringLiteral("Creation"));
    SettingsStore::write(SettingsStore::Section::WorkFiles, QStringLiteral("Foo"), fresh.value(QStringLiteral("Copy")));
    startAndEnd();
    EXPECT_TRUE(records().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(workFiles.value(QStringLiteral("Report"))));
    EXPECT_TRUE(QFileInfo::exists(workFiles.value(QStringLiteral("Creation"))));
    EXPECT_TRUE(QFileInfo::exists(workFiles.value(QStringLiteral("Copy"))));
    EXPECT_FALSE(QFileInfo::exists(workFiles.value(QStringLiteral("Compaction"))));
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'|').toStdString();
}

// A work file that a running program writes stays at a start meanwhile, and is put in place
// when it is complete.
TEST_F(Startup, AWorkFileThatIsBeingWrittenStaysAtAStart)
{
    const QString report = path(QStringLiteral("live.csv"));
    const auto workFiles = [this] {
        return QDir(home.path()).entryList({QStringLiteral(".live.csv.*")}, QDir::Files | QDir::Hidden);
    };
    Reports::ReportFile live(report);
    live.write(QByteArray("\"DISK\"\n"));
    ASSERT_EQ(workFiles().size(), 1);
    ASSERT_EQ(start(), StartupOutcome::WithCatalog);
    endStart();
    EXPECT_EQ(workFiles().size(), 1);
    live.write(QByteArray("\"A\"\n"));
    live.commit();
    EXPECT_TRUE(workFiles().isEmpty());
    EXPECT_EQ(TestCatalog::bytes(report), QByteArray("\"DISK\"\n\"A\"\n"));
}

namespace {

// The main window of a move that is killed just after the recent list took the new path: the
// copy onto the other file system is in place and the old file not yet removed. The kill
// comes at the first removal of a name, the lock file of the settings store once the list
// is stored.
class KilledAfterTheNewRecentPath : public StubMainFormFrame {
public:
    QString newPath;
    void setRecentCatalogCommand(int n, const QString& caption, bool visible) override
    {
        if (n == 1 && visible && caption.endsWith(newPath) && !killAtFirstRemoval())
            std::_Exit(KillNotArranged);
    }
};

} // namespace

// Runs in a second process: the catalog old/films.tnwc of the parent's home (the argument),
// with the parent's settings, moved to the folder big on another file system and killed once
// the recent list names the new path.
TEST_F(Startup, KilledMoveBeforeTheOldFileGoesChild)
{
    const QString parentHome = parentsHome();
    if (parentHome.isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    CatalogPath = parentHome + QStringLiteral("/old/films.tnwc");
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    IsNotConnected = false;
    KilledAfterTheNewRecentPath killer;
    killer.newPath = parentHome + QStringLiteral("/big/films.tnwc");
    MainFormFrame::install(&killer);
    Options::MoveDatabaseTo(parentHome + QStringLiteral("/big"));
}

// A move onto another file system killed after the recent list took the new path and before
// the old file went. The next start opens the copy and completes the move, or, started with the
// old path, opens that and undoes the move, while the old file is the very file that was copied
// and both hold the same bytes. Otherwise both stay and the start tells once where the second
// copy lies: the old file was written to meanwhile, or replaced by another file with the same
// bytes, or the copy was written to at its new place.
TEST_F(Startup, AMoveKilledBeforeTheOldFileWentIsCompletedAtTheNextStart)
{
    const QString old = path(QStringLiteral("old/films.tnwc"));
    const QString big = path(QStringLiteral("big"));
    const QString copy = big + QStringLiteral("/films.tnwc");
    ASSERT_TRUE(QDir().mkpath(big));
    ScratchMount mount(big, 16 << 20);
    if (!mount.available())
        GTEST_SKIP() << "no file system of its own can be mounted";
    const auto disksIn = [](const QString& file) {
        Database db = Database::open(file, OpenMode::ReadOnly);
        return db.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toLongLong();
    };
    enum class Meanwhile { Nothing, OldWritten, OldReplacedBySameBytes, CopyWritten, MarksLost };
    const struct {
        const char* what;
        Meanwhile meanwhile;
        bool startedWithOldPath;
        bool oldStays;
        bool copyStays;
        QString told; // the second copy the start tells of
    } cases[] = {
        {"the old file as it was copied", Meanwhile::Nothing, false, false, true, {}},
        {"started with the old path", Meanwhile::Nothing, true, true, false, {}},
        {"the old file written to by another program", Meanwhile::OldWritten, false, true, true, old},
        {"the old file replaced by one with the same bytes", Meanwhile::OldReplacedBySameBytes, false, true, true, old},
        {"started with the old path, the copy written to", Meanwhile::CopyWritten, true, true, true, copy},
        // As on file systems that keep no extended attributes of the user's: nothing proves the
        // copy the move's.
        {"the marks not kept", Meanwhile::MarksLost, false, true, true, old},
        {"started with the old path, the marks not kept", Meanwhile::MarksLost, true, true, true, copy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        makeCatalog(old);
        RecentCatalogs::MostRecentCatalog.write(old);
        const int rc = ChildTest::run(QStringLiteral("Startup.KilledMoveBeforeTheOldFileGoesChild"), home.path());
        if (rc == KillNotArranged)
            GTEST_SKIP() << "this system refuses the filter that kills at a removal";
        EXPECT_EQ(rc, -1);
        ASSERT_TRUE(QFileInfo::exists(old));
        ASSERT_EQ(QDir(big).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("films.tnwc")});
        ASSERT_EQ(RecentCatalogs::MostRecentCatalog.read(), copy);
        switch (c.meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::OldWritten: {
            Database db = Database::open(old, OpenMode::ReadWrite);
            TestCatalog::addDisks(db, 1, 1, 1);
            break;
        }
        case Meanwhile::OldReplacedBySameBytes: {
            // As a tool that restores a file does: the same bytes under a new name, renamed over it.
            QFile restored(old + QStringLiteral(".restored"));
            ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
            ASSERT_EQ(restored.write(TestCatalog::bytes(old)), QFileInfo(old).size());
            restored.close();
            ASSERT_EQ(
                std::rename(QFile::encodeName(restored.fileName()).constData(), QFile::encodeName(old).constData()), 0);
            break;
        }
        case Meanwhile::CopyWritten: {
            Database db = Database::open(copy, OpenMode::ReadWrite);
            TestCatalog::addDisks(db, 1, 1, 1);
            break;
        }
        case Meanwhile::MarksLost:
            for (const QString& file : {old, copy})
                ::removexattr(QFile::encodeName(file).constData(), "user.tarnwick.move");
            break;
        }

        ASSERT_EQ(start(c.startedWithOldPath ? QStringList{old} : QStringList()), StartupOutcome::WithCatalog)
            << prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(CatalogPath, c.startedWithOldPath ? old : copy);
        endStart();
        EXPECT_EQ(QFileInfo::exists(old), c.oldStays);
        EXPECT_EQ(QFileInfo::exists(copy), c.copyStays);
        EXPECT_EQ(prompts.texts(), c.told.isEmpty()
                                       ? QStringList()
                                       : QStringList{lngMoveLeftSecondCopy + QStringLiteral("\r\n") + c.told});
        if (c.meanwhile == Meanwhile::CopyWritten && QFileInfo::exists(copy)) {
            EXPECT_EQ(disksIn(copy), 1) << "what was written to the copy is kept";
        }
        // Told once.
        prompts.clear();
        ASSERT_EQ(start(c.startedWithOldPath ? QStringList{old} : QStringList()), StartupOutcome::WithCatalog);
        endStart();
        EXPECT_TRUE(prompts.texts().isEmpty());
        EXPECT_EQ(QFileInfo::exists(old), c.oldStays);
        EXPECT_EQ(QFileInfo::exists(copy), c.copyStays);
        QFile::remove(old);
        QFile::remove(copy);
    }
}

// Runs in a second process: the catalog films.tnwc of the parent's home (the argument) is
// cleared, and the program is killed when the clearing commits.
TEST_F(Startup, KilledClearChild)
{
    const QString parentHome = parentsHome();
    if (parentHome.isEmpty())
        GTEST_SKIP() << "runs only as the second process of another test";
    CatalogPath = parentHome + QStringLiteral("/films.tnwc");
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    IsNotConnected = false;
    prompts.answerNext(Prompts::Answer::Yes);
    if (!killAtFirstDatabaseSync())
        std::_Exit(KillNotArranged);
    CatalogMaintenance::ClearAndCompactDB();
}

// A clearing killed at its commit leaves a journal whose header SQLite had not written yet:
// none to roll back, as large as what was deleted. The next start removes it, and the
// catalog has all its disks.
TEST_F(Startup, TheJournalOfAKilledClearingGoesAtTheNextStart)
{
    const QString films = path(QStringLiteral("films.tnwc"));
    const QString journal = films + QStringLiteral("-journal");
    makeCatalog(films);
    CatalogPath = films;
    ASSERT_TRUE(CatalogConnection::LoginCnn(false));
    TestCatalog::addDisks(CatalogDatabase, 1, 3, 2000);
    Program::Closing();
    const QByteArray before = TestCatalog::bytes(films);
    // The catalog opened by its own path, and through a link beside which the user keeps an
    // empty file that merely has the name a journal of the link would have.
    const QString link = path(QStringLiteral("link.tnwc"));
    const QString usersFile = link + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::link(films, link));
    writeText(usersFile, QByteArray());

    for (const QString& opened : {films, link}) {
        SCOPED_TRACE(opened.toStdString());
        const int rc = ChildTest::run(QStringLiteral("Startup.KilledClearChild"), home.path());
        if (rc == KillNotArranged)
            GTEST_SKIP() << "this system refuses the filter that kills at a database sync";
        EXPECT_EQ(rc, -1);
        const QByteArray left = TestCatalog::bytes(journal);
        ASSERT_GT(left.size(), 64 * 1024);
        EXPECT_EQ(left.left(12), QByteArray(12, '\0'));
        EXPECT_EQ(TestCatalog::bytes(films), before);

        ASSERT_EQ(start({opened}), StartupOutcome::WithCatalog);
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toLongLong(), 3);
        endStart();
        EXPECT_TRUE(QFileInfo(usersFile).isFile());
        EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'|').toStdString();
    }
}
