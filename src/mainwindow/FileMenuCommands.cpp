#include "mainwindow/FileMenuCommands.h"

#include "access/AccessWindows.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "base/RunTimeErrors.h"
#include "catalog/AccessModeCommands.h"
#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "catalog/RecentCatalogs.h"
#include "core/Common.h"
#include "core/FileChecks.h"
#include "core/FileDialogs.h"
#include "options/CatalogWindows.h"
#include "platform/DbError.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"

#include <optional>

namespace {

const QString CatalogExtension = QStringLiteral(".tnwc");

bool hasFixedMessage(qint32 number)
{
    return DbError::isNotACatalog(number) || DbError::isAccessDenied(number) || DbError::isOutOfSpace(number);
}

// A command that closes the open catalog either opens one again or leaves the program in the
// no-catalog state. Between closed() and settled() an error that ends the command gives the
// catalog up (abandon), so nothing stays half open. A title held meanwhile follows the
// catalog again when the command ends.
class CatalogSwitch {
public:
    ~CatalogSwitch() { ConnectionState::HoldCaption(false); }
    CatalogSwitch() = default;
    CatalogSwitch(const CatalogSwitch&) = delete;
    CatalogSwitch& operator=(const CatalogSwitch&) = delete;

    void closed() { m_away = true; }
    void settled() { m_away = false; }
    // The failure that ended the command is what its handler reports; a second one while
    // giving the catalog up is dropped.
    void abandon() noexcept
    {
        if (!m_away)
            return;
        m_away = false;
        try {
            ConnectionState::GiveUpCatalog();
        } catch (...) {
        }
    }

private:
    bool m_away = false;
};

// The path names the catalog that is open and shown now. A path whose opening failed, or a
// catalog that was given up, may be opened again.
bool catalogInUse(const QString& path)
{
    return DatabaseOpen && !IsNotConnected && path == CatalogPath;
}

// The main window after a catalog was opened by New, Open or a recent catalog: the read-only
// state, the title, the commands, the view reset to the root of the category tree with the
// catalog's drive types, and the loan commands and tree counts.
void ShowOpenedCatalog()
{
    ErrScope err("MainWindow.ShowOpenedCatalog");
    ERR_LINE;
    AccessModeCommands::ROSwitch();
    // The title names the catalog only once it counts as usable.
    ERR_LINE;
    ConnectionState::NotConnected(false);
    ERR_LINE;
    ConnectionState::EditCaption();
    MainFormFrame* const frame = MainFormFrame::current();
    MainFormDisks* const disks = MainFormDisks::current();
    if (disks) {
        ERR_LINE;
        disks->IniToolBar2();
    }
    if (frame) {
        ERR_LINE;
        frame->MenuUpdate();
    }
    if (disks) {
        ERR_LINE;
        disks->MenuNoBorrow();
        ERR_LINE;
        disks->UpdateCounters();
    }
}

// The start of New, Open and a recent catalog: the title stays as it is until the chosen file
// has opened as a catalog (and its login was accepted), so that it never names a file that did
// not open; what an earlier failure left open without being in use is closed. The caller then
// sets the catalog in use aside.
void BeginSwitch(CatalogSwitch& change)
{
    ErrScope err("MainWindow.BeginSwitch");
    ConnectionState::HoldCaption(true);
    change.closed();
    if (IsNotConnected) {
        ERR_LINE;
        Program::Closing();
    }
}

// The chosen catalog, open and entered, takes the place of the one in use in the window.
void ShowChosenCatalog()
{
    ErrScope err("MainWindow.ShowChosenCatalog");
    ConnectionState::HoldCaption(false);
    if (MainFormDisks* disks = MainFormDisks::current()) {
        ERR_LINE;
        disks->clearDiskContents();
        ERR_LINE;
        disks->clearDiskListAndTree();
    }
    ERR_LINE;
    ShowOpenedCatalog();
}

// The catalog that was set aside is the program's again, as it was; when the window had
// shown the chosen catalog (shown), it shows this one again.
void PutBack(CatalogConnection::SetAsideCatalog& previous, bool shown)
{
    ErrScope err("MainWindow.PutBack(shown)", shown);
    ERR_LINE;
    previous.restore();
    ConnectionState::HoldCaption(false);
    if (!shown) {
        ERR_LINE;
        ConnectionState::EditCaption();
        return;
    }
    ERR_LINE;
    ShowOpenedCatalog();
    if (MainFormFrame* frame = MainFormFrame::current()) {
        ERR_LINE;
        frame->RORestrictions();
    }
}

// Open and a recent catalog from the point where the path is taken: the chosen catalog is
// opened while the one in use is set aside, the login asked when its default access mode has
// a password, then the window shows it and the upgrades that ask first run. Only then the
// catalog that was in use is closed; a failed opening, a refused login or a refused upgrade
// puts it back, as it was. Without a catalog in use, such a failure leaves the program
// without one. True when the chosen path goes into the recent list: it is the catalog in use
// now, or it opened as a catalog where none was in use (whatever the login and upgrade
// decided).
bool SwitchToCatalog(const QString& path, bool FromStart, CatalogSwitch& change)
{
    ErrScope err("MainWindow.SwitchToCatalog(path,FromStart)", path, FromStart);
    ERR_LINE;
    BeginSwitch(change);
    CatalogConnection::SetAsideCatalog previous;
    const bool kept = previous.holdsCatalog();
    CatalogPath = path;
    ERR_LINE;
    bool entered = CatalogConnection::LoginCnn(FromStart);
    const bool opened = entered;
    if (entered) {
        ERR_LINE;
        if (Program::NeedPassword(false, false)) {
            ERR_LINE;
            AccessWindows::Login(false, false);
            entered = LoginAccepted;
        }
    }
    bool shown = false;
    if (entered) {
        ERR_LINE;
        ShowChosenCatalog();
        shown = true;
        ERR_LINE;
        entered = CatalogMaintenance::AddTableCombo();
    }
    if (entered) {
        previous.release();
    } else if (kept) {
        ERR_LINE;
        PutBack(previous, shown);
        change.settled();
        return false;
    } else {
        ERR_LINE;
        ConnectionState::GiveUpCatalog();
    }
    change.settled();
    return opened;
}

} // namespace

namespace FileMenuCommands {

QString CatalogFilesFilter()
{
    return lngCatalogFilesFilter + QStringLiteral(" (*") + CatalogExtension + u')';
}

QString CatalogDialogFolder()
{
    ErrScope err("MainWindow.CatalogDialogFolder");
    ERR_LINE;
    QString recent = RecentCatalogs::MostRecentCatalog.read();
    if (recent.isEmpty()) {
        ERR_LINE;
        recent = CatalogMaintenance::DefaultCatalogPath();
    }
    ERR_LINE;
    return Common::SplitingParentFolder(recent);
}

QString NewCatalogPath(const QString& chosen)
{
    const qsizetype slash = chosen.lastIndexOf(u'/');
    QString name = chosen.mid(slash + 1);
    name.remove(CatalogExtension, Qt::CaseSensitive);
    return chosen.left(slash + 1) + name + CatalogExtension;
}

void newCatalogFile()
{
    ErrScope err("MainWindow.newCatalogFile");
    CatalogSwitch change;
    try {
        FileDialogs::Request request;
        request.kind = FileDialogs::Request::Kind::SaveFile;
        request.caption = lngCreateCatalog;
        ERR_LINE;
        request.directory = CatalogDialogFolder();
        request.filter = CatalogFilesFilter();
        request.defaultSuffix = CatalogExtension.mid(1);
        request.confirmOverwrite = true;
        ERR_LINE;
        const std::optional<QString> chosen = FileDialogs::choose(request);
        if (!chosen || Common::SplitingFolder(*chosen, QStringLiteral("/")).isEmpty())
            return;
        const QString path = NewCatalogPath(*chosen);
        // The dialog asked about the file chosen there; a file at the path that the extension
        // rule made of it is asked about here, before anything changes.
        ERR_LINE;
        if (path != *chosen && FileChecks::FileExist(path)) {
            ERR_LINE;
            if (!Prompts::askYesNo(lngReplaceCatalogFile + QStringLiteral("\r\n") + path, Prompts::Answer::No,
                                   Prompts::Icon::Warning))
                return;
        }

        // The catalog in use stays until the new one is made and open.
        ERR_LINE;
        BeginSwitch(change);
        CatalogConnection::SetAsideCatalog previous;
        CatalogPath = path;
        // A file there was agreed to be replaced; it goes only once the new catalog is
        // complete, so a failed creation keeps it.
        ERR_LINE;
        const bool replacing = FileChecks::FileExist(path);
        ERR_LINE;
        if (!CatalogConnection::LoginCnn(false, false, replacing)) {
            if (previous.holdsCatalog()) {
                ERR_LINE;
                PutBack(previous, false);
            } else {
                ERR_LINE;
                ConnectionState::GiveUpCatalog();
            }
            change.settled();
            return;
        }
        previous.release();
        // A new catalog has no password and the current format: no login, no upgrade.
        ERR_LINE;
        ShowChosenCatalog();
        change.settled();
        // Only a catalog that was made goes into the recent list.
        ERR_LINE;
        RecentCatalogs::AddToMRUList(path, false);
    } catch (const AppError& e) {
        const qint32 number = e.number();
        if (!hasFixedMessage(number)) {
            ErrorHandling::ErrPreserve();
            change.abandon();
            err.handle();
            return;
        }
        ErrClear();
        change.abandon();
        try {
            ERR_LINE;
            Prompts::error(CatalogMaintenance::DatabaseErrorMessage(number, lngNotEnoughFreeSpace));
        } catch (...) {
            err.handle();
        }
    } catch (...) {
        change.abandon();
        err.handle();
    }
}

void openCatalogFile()
{
    ErrScope err("MainWindow.openCatalogFile");
    try {
        FileDialogs::Request request;
        request.kind = FileDialogs::Request::Kind::OpenFile;
        request.caption = lngOpenCatalog;
        ERR_LINE;
        request.directory = CatalogDialogFolder();
        request.filter = CatalogFilesFilter();
        ERR_LINE;
        const std::optional<QString> chosen = FileDialogs::choose(request);
        if (chosen) {
            ERR_LINE;
            openCatalogPath(*chosen);
        }
    } catch (...) {
        err.handle();
    }
}

void openCatalogPath(const QString& path)
{
    ErrScope err("MainWindow.openCatalogPath(path)", path);
    CatalogSwitch change;
    try {
        if (Common::SplitingFolder(path, QStringLiteral("/")).isEmpty() || catalogInUse(path))
            return;
        // Only a file that opened as a catalog goes into the recent list.
        ERR_LINE;
        if (SwitchToCatalog(path, false, change)) {
            ERR_LINE;
            RecentCatalogs::AddToMRUList(path, false);
        }
    } catch (const AppError&) {
        ErrorHandling::ErrPreserve();
        change.abandon();
        err.handle();
    } catch (...) {
        change.abandon();
        err.handle();
    }
}

void openRecentCatalog(qint16 Index)
{
    ErrScope err("MainWindow.openRecentCatalog(Index)", Index);
    CatalogSwitch change;
    try {
        if (Index < 1 || Index > RecentCatalogs::MRUList.size()) {
            ERR_LINE;
            RunTimeError::raise(RunTimeError::InvalidCall);
        }
        const QString path = RecentCatalogs::MRUList.at(Index - 1);
        ERR_LINE;
        const QString name = Common::SplitingFolder(path, QStringLiteral("/"));
        // The entry goes to the top also when nothing else happens.
        ERR_LINE;
        RecentCatalogs::AddToMRUList(path, false);
        if (name.isEmpty() || catalogInUse(path))
            return;
        ERR_LINE;
        SwitchToCatalog(path, true, change);
    } catch (const AppError&) {
        ErrorHandling::ErrPreserve();
        change.abandon();
        err.handle();
    } catch (...) {
        change.abandon();
        err.handle();
    }
}

void clearRecentList()
{
    ErrScope err("MainWindow.clearRecentList");
    try {
        ERR_LINE;
        RecentCatalogs::ClearMRUList();
        ERR_LINE;
        if (CatalogPath.isEmpty() || CatalogPath == CatalogMaintenance::DefaultCatalogPath())
            return;
        // The catalog in use, open or not, stays in the list.
        ERR_LINE;
        RecentCatalogs::AddToMRUList(CatalogPath, false);
    } catch (...) {
        err.handle();
    }
}

void showCatalogInfo()
{
    ErrScope err("MainWindow.showCatalogInfo");
    try {
        ERR_LINE;
        CatalogWindows::CatalogInformation();
    } catch (...) {
        err.handle();
    }
}

void clearCatalog()
{
    ErrScope err("MainWindow.clearCatalog");
    try {
        ERR_LINE;
        CatalogMaintenance::ClearAndCompactDB();
    } catch (...) {
        err.handle();
    }
}

void compactCatalog()
{
    ErrScope err("MainWindow.compactCatalog");
    CatalogSwitch change;
    try {
        MainFormFrame* const frame = MainFormFrame::current();
        // The dialog works on the closed file; the window's trees and lists stay as they are,
        // and nothing can use them while the modal dialog is open.
        change.closed();
        ERR_LINE;
        Program::Closing();
        ERR_LINE;
        CatalogWindows::CompactDialog();
        if (frame) {
            ERR_LINE;
            frame->MenuUpdate();
        }
        // The same catalog again, never a new one: the window keeps its lists, and the
        // read-only mode in force still holds.
        ERR_LINE;
        if (!CatalogConnection::LoginCnn(false, true)) {
            ERR_LINE;
            ConnectionState::GiveUpCatalog();
            change.settled();
            if (frame) {
                ERR_LINE;
                frame->unloadMainForm();
            }
            return;
        }
        change.settled();
    } catch (const AppError&) {
        ErrorHandling::ErrPreserve();
        change.abandon();
        err.handle();
    } catch (...) {
        change.abandon();
        err.handle();
    }
}

void exitProgram()
{
    ErrScope err("MainWindow.exitProgram");
    try {
        if (MainFormFrame* frame = MainFormFrame::current()) {
            ERR_LINE;
            frame->unloadMainForm();
        }
    } catch (...) {
        err.handle();
    }
}

} // namespace FileMenuCommands
