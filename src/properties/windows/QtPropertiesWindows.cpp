/*
 * Turns each request for the properties window into an ItemProperties and passes it to
 * PropertiesDialog::ShowModal, so a call returns only when that window has closed. Entries travel
 * as an id list, a disk as its number with IsRoot set, and a summary as ready totals with IsTrash
 * set. An empty entry list opens nothing.
 */
#include "properties/windows/QtPropertiesWindows.h"

#include "core/windows/WindowParts.h"
#include "properties/windows/PropertiesDialog.h"

#include <QApplication>
#include <QWidget>

namespace {

// The owner of the window: the given window, else the main window.
QWidget* ownerWindow(const QObject* owner)
{
    // A null owner, or one that is no widget, makes qobject_cast give null, so the search goes on.
    // The last fallback can be null too, when no window is active.
    if (auto* w = qobject_cast<QWidget*>(const_cast<QObject*>(owner)))
        return w->window();
    if (QWidget* main = WindowParts::mainWindow())
        return main;
    return QApplication::activeWindow();
}

void showDiskWindow(const QObject* owner, qint32 IDCD, bool callBorrow)
{
    ItemProperties request;
    request.IsRoot = true;
    request.ID = QString::number(IDCD);
    request.IsCallBorrow = callBorrow;
    PropertiesDialog::ShowModal(ownerWindow(owner), request);
}

} // namespace

void QtPropertiesWindows::showEntries(const QObject* owner, const QList<qint32>& ids)
{
    if (ids.isEmpty())
        return;
    ItemProperties request;
    request.ID = ItemProperties::ElementIdList(ids);
    PropertiesDialog::ShowModal(ownerWindow(owner), request);
}

void QtPropertiesWindows::showDisk(const QObject* owner, qint32 IDCD)
{
    showDiskWindow(owner, IDCD, false);
}

void QtPropertiesWindows::showDiskLoan(const QObject* owner, qint32 IDCD)
{
    showDiskWindow(owner, IDCD, true);
}

void QtPropertiesWindows::showSummary(const QObject* owner, double disks, double folders, double files,
                                      double totalSize)
{
    ItemProperties request;
    request.IsTrash = true;
    request.pDisks = disks;
    request.pFolders = folders;
    request.pFiles = files;
    request.pTotalSize = totalSize;
    PropertiesDialog::ShowModal(ownerWindow(owner), request);
}

void QtPropertiesWindows::install()
{
    // A function static lives on after the return, so the installed pointer stays valid.
    static QtPropertiesWindows windows;
    PropertiesWindows::install(&windows);
}
