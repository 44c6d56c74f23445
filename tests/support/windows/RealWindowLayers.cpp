/*
 * Installs the window layers in one call and, at the end of its life, takes them down one by one,
 * then clears the two hooks that are set as functions.
 */
#include "support/windows/RealWindowLayers.h"

#include "access/AccessWindows.h"
#include "app/WindowLayers.h"
#include "base/ErrorHandling.h"
#include "browse/BrowseWindows.h"
#include "optical/OpticalDialogs.h"
#include "options/CatalogWindows.h"
#include "options/OptionsWindows.h"
#include "reports/ReportWindows.h"
#include "scan/ScanDialogs.h"
#include "search/SearchWindows.h"
#include "state/MainFormFrame.h"
#include "state/PropertiesWindows.h"
#include "trees/TreeWindows.h"

namespace {

// Removes whichever implementation is current at that moment, so the object keeps no pointers to
// what was installed.
template <class Interface> void uninstallCurrent()
{
    Interface::uninstall(Interface::current());
}

} // namespace

RealWindowLayers::RealWindowLayers()
{
    WindowLayers::install();
}

RealWindowLayers::~RealWindowLayers()
{
    uninstallCurrent<AccessWindows>();
    uninstallCurrent<OpticalDialogs>();
    uninstallCurrent<ReportWindows>();
    uninstallCurrent<BrowseWindows>();
    uninstallCurrent<SearchWindows>();
    uninstallCurrent<TreeWindows>();
    uninstallCurrent<PropertiesWindows>();
    uninstallCurrent<ScanDialogs>();
    uninstallCurrent<OptionsWindows>();
    uninstallCurrent<CatalogWindows>();
    // An empty function takes the place of the installed one.
    ErrorHandling::setReportPresenter({});
    MainFormFrame::setLoader({});
}
