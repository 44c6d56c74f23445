#include "catalog/Program.h"

#include "access/AccessPasswords.h"
#include "access/AccessWindows.h"
#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "base/RunTimeErrors.h"
#include "base/SettingsStore.h"
#include "catalog/AccessModeCommands.h"
#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/MainListSorts.h"
#include "catalog/PreviousInstance.h"
#include "catalog/RecentCatalogs.h"
#include "core/EnglishTexts.h"
#include "core/FileChecks.h"
#include "core/UserSettings.h"
#include "platform/OsVersion.h"
#include "platform/WorkFile.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"

#include <QDir>
#include <QLoggingCategory>

#include <csignal>

namespace {

Q_LOGGING_CATEGORY(lcStartup, "tarnwick.startup")

// The files whose presence the error report's environment lines tell: the program's manifest
// and the run-time support library it loads (Qt's core library here). Both are looked for by
// their bare names, in the current folder.
const QString ManifestFileName = QStringLiteral("TarnwickDeluxe.exe.manifest");
const QString RuntimeLibraryFileName = QStringLiteral("libQt6Core.so.6");

// A path from the command line is taken from the current folder, where the user typed it;
// it is made absolute before anything uses it, so that the catalog's folder is known and the
// recent list keeps a path that still holds after a start from elsewhere.
QString absoluteCommandLinePath(const QString& path)
{
    if (path.isEmpty() || !QDir::isRelativePath(path))
        return path;
    return QDir::current().absoluteFilePath(path);
}

// The catalog that start-up opens: the command line's, else the most recent catalog, else
// "catalog.tnwc" beside the program, else the default catalog. The program's documents
// subfolder is made whenever the command line names no catalog. On this platform the
// documents folder itself may be missing in a new home folder; it is made with it.
QString startupCatalogPath(const QString& commandLine, const QString& programFolder)
{
    if (!commandLine.isEmpty())
        return absoluteCommandLinePath(commandLine);
    const QString subfolder = AppInfo::documentsSubfolder();
    if (!FileChecks::FolderExist(subfolder) && !QDir().mkpath(subfolder))
        RunTimeError::raise(RunTimeError::PathFileAccess, subfolder);
    const QString recent = RecentCatalogs::MostRecentCatalog.read();
    if (!recent.isEmpty())
        return recent;
    const QString beside = QDir(programFolder).filePath(QStringLiteral("catalog.tnwc"));
    if (FileChecks::FileExist(beside))
        return beside;
    return CatalogMaintenance::DefaultCatalogPath();
}

// A settings store that cannot be written loses what the program would record there, but it
// does not keep the program from starting: the failure is logged and start-up goes on with
// the settings it could read. Every other error is passed on.
template <class F> void writeSettingsOrLog(const char* what, F&& write)
{
    try {
        write();
    } catch (const AppError& e) {
        if (e.number() != RunTimeError::PathFileAccess)
            throw;
        qCWarning(lcStartup).noquote()
            << QStringLiteral("%1 could not be stored: %2").arg(QLatin1String(what), e.description());
        ErrClear();
    }
}

// A saved sort column outside the list's columns is taken as the default column.
qint16 savedSortColumn(const SettingsStore::Setting<qint16>& setting, qint16 columns)
{
    const qint16 column = setting.read();
    if (column >= 0 && column < columns)
        return column;
    qCWarning(lcStartup).noquote() << QStringLiteral("Setting %1\\%2 names column %3, which the list does not have; "
                                                     "its default is used.")
                                          .arg(setting.section(), setting.key())
                                          .arg(column);
    return setting.defaultValue();
}

// The list is sorted by the saved column in the inverse of the saved order; switching the
// sort on the column that is already the sort column toggles the order, which leaves the
// saved one in force.
qint16 inverseOrder(bool savedDescending)
{
    return savedDescending ? 0 : 1;
}

} // namespace

namespace Program {

StartupOutcome Main(const QStringList& arguments, const QString& programFolder)
{
    ErrScope err("Program.Main");
    try {
        // Under a file-size limit (ulimit -f) the system would end the program in the middle
        // of a write; ignored, the write fails with EFBIG and is told like a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        ERR_LINE;
        EnglishTexts::lngEng();
        ERR_LINE;
        EnglishTexts::lngEng2();

        ERR_LINE;
        if (!OsVersion::IsSupportedOS()) {
            ERR_LINE;
            Prompts::warning(lngUnsupportedWindows);
            return StartupOutcome::Refused;
        }
        // A catalog named on the command line is handed to the running instance, which opens
        // it; without one it only comes to the front.
        ERR_LINE;
        const QString commandLine = absoluteCommandLinePath(commandLinePath(arguments));
        ERR_LINE;
        if (PreviousInstance::PrevInstance()) {
            ERR_LINE;
            PreviousInstance::ShowPrevInstance(commandLine);
            return StartupOutcome::Refused;
        }

        ERR_LINE;
        ManifestFound = FileChecks::FileExist(ManifestFileName);
        ERR_LINE;
        RuntimeDllFound = FileChecks::FileExist(RuntimeLibraryFileName);
        CDDBMatchCapacity = 20;
        AllowSubGroups = true;

        ERR_LINE;
        writeSettingsOrLog("The settings under their current section names",
                           [] { SettingsStore::upgradeSectionNames(); });
        ERR_LINE;
        UserSettings::CorrectingPreferencesFormat();
        ERR_LINE;
        UserSettings::IniPreferences();
        ERR_LINE;
        writeSettingsOrLog("The program's version", [] { UserSettings::SaveVersion(); });
        // The work files that a kill left (a report's) go; a running program's stay.
        ERR_LINE;
        WorkFiles::removeLeftovers();

        ERR_LINE;
        CatalogPath = startupCatalogPath(commandLine, programFolder);

        // A catalog that start-up makes (the first start) goes into the recent list too.
        ERR_LINE;
        const bool catalogExisted = FileChecks::FileExist(CatalogPath);
        ERR_LINE;
        bool connected = CatalogConnection::LoginCnn(true);
        if (!connected) {
            // Whatever the failed opening had opened is closed: the program runs without a
            // catalog.
            ERR_LINE;
            Closing();
        } else {
            ERR_LINE;
            if (NeedPassword(false, false)) {
                ERR_LINE;
                AccessWindows::Login(false, false);
                if (!LoginAccepted) {
                    ERR_LINE;
                    Closing();
                    return StartupOutcome::LoginCancelled;
                }
            }
        }

        ERR_LINE;
        MainFormFrame::Load();
        MainFormFrame* const frame = MainFormFrame::current();
        MainFormDisks* const disks = MainFormDisks::current();
        ERR_LINE;
        AccessModeCommands::ROSwitch();
        IsNotConnected = !connected;

        if (!connected) {
            ERR_LINE;
            ConnectionState::NotConnected(true);
            ERR_LINE;
            ConnectionState::EditCaption();
        } else {
            ERR_LINE;
            ConnectionState::EditCaption();
            ERR_LINE;
            ConnectionState::NotConnected(false);
            if (disks) {
                ERR_LINE;
                disks->IniToolBar2();
            }
            if (!commandLine.isEmpty() || !catalogExisted) {
                ERR_LINE;
                writeSettingsOrLog("The recent-catalog list", [] { RecentCatalogs::AddToMRUList(CatalogPath, false); });
            }
        }
        if (frame) {
            ERR_LINE;
            frame->MenuUpdate();
        }
        if (disks) {
            ERR_LINE;
            disks->IniList();
            ERR_LINE;
            const qint16 diskSort = savedSortColumn(MainListSorts::DiskListSortKey, MainListSorts::DiskListColumns);
            disks->setDiskListSort(diskSort, inverseOrder(MainListSorts::DiskListSortOrder.read()));
            ERR_LINE;
            disks->SwitchSortDisk(diskSort, true);
            ERR_LINE;
            const qint16 fileSort = savedSortColumn(MainListSorts::FileListSortKey, MainListSorts::FileListColumns);
            disks->setFileListSort(fileSort, inverseOrder(MainListSorts::FileListSortOrder.read()));
            ERR_LINE;
            disks->SwitchSort(fileSort);
            ERR_LINE;
            disks->showDiskList();
        }
        if (frame) {
            ERR_LINE;
            frame->StartupTip(false);
        }

        StartupOutcome outcome = StartupOutcome::WithCatalog;
        if (connected) {
            bool upgraded = false;
            try {
                ERR_LINE;
                upgraded = CatalogMaintenance::AddTableCombo();
            } catch (...) {
                // A catalog whose upgrade failed is not left open in a format the program
                // cannot use: it is given up before the error is reported.
                ErrorHandling::ErrPreserve();
                try {
                    ConnectionState::GiveUpCatalog();
                } catch (...) {
                }
                throw;
            }
            if (!upgraded) {
                ERR_LINE;
                ConnectionState::GiveUpCatalog();
                outcome = StartupOutcome::WithoutCatalog;
            }
        } else {
            outcome = StartupOutcome::WithoutCatalog;
            if (frame) {
                ERR_LINE;
                frame->showOptionsDatabaseNotFound();
            }
        }
        MainFormVisible = true;
        return outcome;
    } catch (...) {
        err.handle();
        // Without a main window this process only shows the error: a later start runs on
        // its own instead of handing over to it.
        if (!MainFormFrame::current())
            PreviousInstance::release();
        return StartupOutcome::Failed;
    }
}

QString commandLinePath(const QStringList& arguments)
{
    QString path = arguments.mid(1).join(u' ');
    path.remove(u'"');
    return path;
}

bool NeedPassword(bool pModeFromMenu, bool pFullMode)
{
    ErrScope err("Program.NeedPassword(pModeFromMenu,pFullMode)", pModeFromMenu, pFullMode);
    ERR_LINE;
    const AccessPasswords::AccessModeRow row = AccessPasswords::ReadAccessMode();
    const bool full = pModeFromMenu ? pFullMode : row.DefaultIsFull;
    if (full && row.FullPW.isNull()) {
        AccessReadOnly = false;
        return false;
    }
    if (!full && row.ReadOnlyPW.isNull()) {
        AccessReadOnly = true;
        return false;
    }
    return true;
}

void Closing()
{
    ErrScope err("Program.Closing");
    if (DatabaseOpen) {
        ERR_LINE;
        CatalogDatabase.close();
        DatabaseOpen = false;
    }
    CatalogDatabase.close();
    if (WorkspaceOpen) {
        // Closing the workspace ends a transaction that is still open.
        ERR_LINE;
        CatalogWorkspace.rollbackQuietly();
        WorkspaceOpen = false;
    }
}

} // namespace Program

namespace Program {

void MainFormHide()
{
    ErrScope err("Program.MainFormHide");
    ERR_LINE;
    MainFormFrame* frame = MainFormFrame::current();
    if (!frame || !frame->trayAvailable())
        return;
    ERR_LINE;
    frame->hideMainForm();
    MainFormVisible = false;
}

void MainFormShow()
{
    ErrScope err("Program.MainFormShow");
    ERR_LINE;
    MainFormFrame* frame = MainFormFrame::current();
    if (!frame)
        return;
    ERR_LINE;
    frame->removeTrayIcon();
    // The state first: a window shown while it still counts as minimized is handed to the
    // desktop minimized, and the state set after that can be lost on its way.
    ERR_LINE;
    frame->setMainFormState(MainFormState);
    ERR_LINE;
    frame->showMainForm();
    MainFormVisible = true;
    if (frame->mainFormVisible()) {
        ERR_LINE;
        frame->activateMainForm();
    }
}

qint32 GetCDAutoplayFromPresets()
{
    ErrScope err("Program.GetCDAutoplayFromPresets");
    ERR_LINE;
    const qint32 preset = ScanPresets.read();
    switch (preset) {
    case 0:
    case 1:
    case 2:
        return 1;
    case 3:
        ERR_LINE;
        return ScanDisableAutoRun.read();
    default:
        return 0;
    }
}

} // namespace Program
