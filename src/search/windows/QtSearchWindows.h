#pragma once
// The real windows behind SearchWindows: the search window over the window that opens it.
// The disk browser is the browsing windows' own; until one is installed through
// setDiskBrowser, Open in catalog and the double click on a disk or folder show nothing.

#include "search/SearchWindows.h"

#include <functional>

class QWidget;

class QtSearchWindows : public SearchWindows {
public:
    using DiskBrowser = std::function<void(QWidget* owner, const DiskBrowserRequest&)>;

    void showSearch(const QObject* owner, const mSearch::SearchPreset& preset) override;
    void showDiskBrowser(const QObject* owner, const DiskBrowserRequest& request) override;

    // The disk browser's opener, given by the browsing windows.
    static void setDiskBrowser(DiskBrowser opener);

    // Makes the program open these windows for as long as it runs.
    static void install();
};
