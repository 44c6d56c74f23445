/*
 * Runs the search window modally and hands each request for the disk browser to the opener that
 * was set, or else to the current BrowseWindows. install() makes one static object the program's
 * SearchWindows.
 */
#include "search/windows/QtSearchWindows.h"

#include "browse/BrowseWindows.h"
#include "core/windows/WindowParts.h"
#include "search/windows/SearchWindow.h"

#include <QPointer>

namespace {

QtSearchWindows::DiskBrowser& diskBrowser()
{
    static QtSearchWindows::DiskBrowser opener;
    return opener;
}

// The window that owns a new one: the given one when it is a window, else the main window.
QWidget* ownerWidget(const QObject* owner)
{
    if (auto* w = qobject_cast<QWidget*>(const_cast<QObject*>(owner)))
        return w->window();
    return WindowParts::mainWindow();
}

} // namespace

void QtSearchWindows::showSearch(const QObject* owner, const CatalogSearch::SearchPreset& preset)
{
    // The owner's window becomes the dialog's Qt parent and may be destroyed while exec() runs its
    // event loop, taking the dialog along. The QPointer is null then, and the delete does nothing.
    QPointer<SearchWindow> window = new SearchWindow(preset, ownerWidget(owner));
    window->exec();
    delete window.data();
}

void QtSearchWindows::showDiskBrowser(const QObject* owner, const DiskBrowserRequest& request)
{
    if (diskBrowser())
        diskBrowser()(ownerWidget(owner), request);
    else if (BrowseWindows* const browse = BrowseWindows::current())
        browse->browseDisk(owner, request.pIDCD, request.pIsDisk, request.pIDElement, request.pBrowseFolder);
}

void QtSearchWindows::setDiskBrowser(DiskBrowser opener)
{
    diskBrowser() = std::move(opener);
}

void QtSearchWindows::install()
{
    static QtSearchWindows windows;
    SearchWindows::install(&windows);
}
