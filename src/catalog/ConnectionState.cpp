#include "catalog/ConnectionState.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "catalog/Program.h"
#include "core/FileChecks.h"
#include "core/UserSettings.h"
#include "state/CatalogGivenUp.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"

namespace ConnectionState {

bool StaysWhenNotConnected(qint32 id)
{
    struct Range {
        qint32 first;
        qint32 last;
    };
    static constexpr Range Stay[] = {
        {1, 20},    // the recent catalogs
        {100, 101}, // New, Open
        {105, 106}, // the recent-files submenu, Exit
        {117, 117}, // Clear list
        {199, 199}, // the menus File, Categories, Disks, View, Tools and Help
        {299, 299},     {399, 399},     {599, 599},
        {699, 699},     {799, 799},     {512, 520}, // the bar and pane toggles of View
        {603, 603},                                 // Options
        {700, 701},                                 // the Help commands
        {703, 706},     {10101, 10108},             // the column-header menus of the file list and the disk list
        {10200, 10220}, {10300, 10307},             // the tray menu
        {10417, 10420},                             // the toolbar's eject, insert, options and help buttons
        {59392, 59392},                             // the toolbar list placeholder
    };
    for (const Range& r : Stay) {
        if (id >= r.first && id <= r.last)
            return true;
    }
    return false;
}

void NotConnected(bool mode)
{
    ErrScope err("ConnectionState.NotConnected(mode)", mode);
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
    captionHeld = held;
}

void Disconnect()
{
    ErrScope err("ConnectionState.Disconnect");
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
    CatalogGivenUp::notifier().tell();
}

} // namespace ConnectionState
