/*
 * Answers a pending request for a disk's properties window: the selected row's key becomes a disk
 * ID, which goes to PropertiesWindows together with the owner. Both openers share
 * Lists::PropertiesRequest, leave at once when it is 0, and reset it before they look at the row,
 * so a request is used up even when no window opens.
 */
#include "lists/PropertiesOpeners.h"

#include "base/ErrorHandling.h"
#include "core/Common.h"
#include "lists/Lists.h"
#include "state/MainFormDisks.h"
#include "state/PropertiesWindows.h"

namespace {

void showDisk(const QObject* owner, const QString& key, bool callBorrow)
{
    const qint32 IDCD = Common::GetID1(key);
    PropertiesWindows* const windows = PropertiesWindows::current();
    if (!windows)
        return;
    if (callBorrow)
        windows->showDiskLoan(owner, IDCD);
    else
        windows->showDisk(owner, IDCD);
}

} // namespace

namespace PropertiesOpeners {

void DiskProperties(const QObject* owner)
{
    ErrScope err("MainWindow.DiskProperties");
    if (Lists::PropertiesRequest == 0)
        return;
    // The request is answered or dropped here, never left for an unrelated later click.
    const bool callBorrow = Lists::PropertiesRequest == 3;
    Lists::PropertiesRequest = 0;
    MainFormDisks* const win = MainFormDisks::current();
    if (!win || win->diskRowCount() == 0)
        return;
    const QString key = win->selectedDiskKey();
    if (key.isEmpty())
        return;
    ERR_LINE;
    showDisk(owner, key, callBorrow);
}

void DiskPropertiesScan(const QObject* owner, const QString& selectedKey)
{
    ErrScope err("MainWindow.DiskPropertiesScan");
    if (Lists::PropertiesRequest == 0)
        return;
    // The number is not read before it is cleared, so here a 3 opens the same page as a 1.
    Lists::PropertiesRequest = 0;
    if (selectedKey.isEmpty())
        return;
    ERR_LINE;
    showDisk(owner, selectedKey, false);
}

} // namespace PropertiesOpeners
