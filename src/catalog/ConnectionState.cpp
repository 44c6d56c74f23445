/*
 * Switches the main window between working with a catalog and running without one. IsNotConnected
 * is the shared flag: NotConnected sets it and the title text is chosen from it, so the flag has
 * to change before the title is refreshed. GiveUpCatalog ties the steps together, from emptying
 * the window and closing the catalog to telling the listeners.
 */
#include "catalog/ConnectionState.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "catalog/Program.h"
#include "core/FileChecks.h"
#include "core/UserSettings.h"
#include "state/CatalogGivenUp.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"

namespace ConnectionState {

bool StaysWhenNotConnected(qint32 id)
{
    struct Range {
        CommandId first;
        CommandId last;
    };
    using C = CommandId;
    // Both ends of a range are included and compared as numbers, so the numbering of CommandId
    // matters: a command numbered between two ends is left alone without being listed here.
    static constexpr Range Stay[] = {
        {C::RecentFirst, C::RecentLast},
        {C::FileNew, C::FileOpen},
        {C::FileRecentMenu, C::FileExit},
        {C::FileClearList, C::FileClearList},
        {C::FileMenu, C::FileMenu},
        {C::CategoriesMenu, C::CategoriesMenu},
        {C::DisksMenu, C::DisksMenu},
        {C::ViewMenu, C::ViewMenu},
        {C::ToolsMenu, C::ToolsMenu},
        {C::HelpMenu, C::HelpMenu},
        {C::ViewToolTips, C::ViewRestorePanes}, // the bar and pane toggles of View
        {C::ToolsOptions, C::ToolsOptions},
        {C::HelpContents, C::HelpTip}, // the Help commands
        {C::HelpWebsite, C::HelpAbout},
        {C::FileHeaderFirst, C::FileHeaderLast}, // the column-header menus of the file list and the disk list
        {C::DiskHeaderFirst, C::DiskHeaderLast},
        {C::TrayRestore, C::TrayExit},
        {C::TbEject, C::TbHelp}, // the toolbar's eject, insert, options and help buttons
        {C::ToolbarList, C::ToolbarList},
    };
    for (const Range& r : Stay) {
        if (id >= cmd(r.first) && id <= cmd(r.last))
            return true;
    }
    return false;
}

void NotConnected(bool mode)
{
    ErrScope err("ConnectionState.NotConnected(mode)", mode);
    // Set before the window is looked up, so the flag is right even when no main window exists.
    IsNotConnected = mode;
    MainFormFrame* frame = MainFormFrame::current();
    if (!frame)
        return;
    ERR_LINE;
    const QList<qint32> ids = frame->commandIds();
    for (const qint32 id : ids) {
        if (StaysWhenNotConnected(id))
            continue;
        ERR_LINE;
        frame->setCommandEnabled(id, !mode);
    }
}

QString CaptionText()
{
    if (IsNotConnected)
        return AppInfo::AppTitle;
    QString caption = AppInfo::AppTitle + QStringLiteral(" - ") + CatalogPath;
    if (BDSizeOnTitlePref)
        caption += QStringLiteral(" - ") + lngDatabaseSizePrefix + FileChecks::GetFileDBSize(false);
    return caption;
}

namespace {

bool captionHeld = false;

} // namespace

void EditCaption()
{
    ErrScope err("ConnectionState.EditCaption");
    MainFormFrame* frame = MainFormFrame::current();
    if (!frame || captionHeld)
        return;
    ERR_LINE;
    frame->setCaption(CaptionText());
}

void HoldCaption(bool held)
{
    // Letting go does not redraw the title; the next EditCaption does.
    captionHeld = held;
}

void Disconnect()
{
    ErrScope err("ConnectionState.Disconnect");
    // The window is emptied while the catalog is still open; closing it comes last.
    if (MainFormDisks* disks = MainFormDisks::current()) {
        ERR_LINE;
        disks->clearDiskContents();
        ERR_LINE;
        disks->clearDiskListAndTree();
    }
    ERR_LINE;
    Program::Closing();
}

void GiveUpCatalog()
{
    ErrScope err("ConnectionState.GiveUpCatalog");
    // EditCaption returns early while the title is held, so the hold must end before the call
    // below.
    HoldCaption(false);
    ERR_LINE;
    Disconnect();
    // The user was told why the catalog went: work still under way that reaches it ends
    // quietly, and the windows that work on it close.
    CatalogDatabase.giveUp();
    ERR_LINE;
    NotConnected(true);
    ERR_LINE;
    EditCaption();
    // Told last, so that listeners find the catalog closed, the flag set and the title refreshed.
    CatalogGivenUp::notifier().tell();
}

} // namespace ConnectionState
