#pragma once
// The real windows behind SearchWindows: the search window over the window that opens it,
// and the disk browser of the browsing windows (BrowseWindows) unless another opener is set.

#include "search/SearchWindows.h"

#include <functional>

class QWidget;

class QtSearchWindows : public SearchWindows {
public:
    using DiskBrowser = std::function<void(QWidget* owner, const DiskBrowserRequest&)>;

    void showSearch(const QObject* owner, const CatalogSearch::SearchPreset& preset) override;
    void showDiskBrowser(const QObject* owner, const DiskBrowserRequest& request) override;

    // The disk browser's opener, given by the browsing windows.
    static void setDiskBrowser(DiskBrowser opener);

    // Makes the program open these windows for as long as it runs.
    static void install();
};
