#include "core/LvTvPreferences.h"

namespace UserSettings {

std::vector<LvTvControl> LvTvControls(const QString& windowName, bool diskMode)
{
    using I = LvTvIcons;
    const auto c = [](const char* name, I icons) { return LvTvControl{QString::fromLatin1(name), icons}; };
    const QString& w = windowName;
    if (w == QLatin1String("MainWindow"))
        return {c("ListView1", I::Files), c("ListView2", I::Disks), c("CatTree", I::Disks), c("TreeView1", I::Files)};
    if (w == QLatin1String("ScanDialog"))
        return {c("ListView1", I::Disks), c("CatTree", I::Disks)};
    if (w == QLatin1String("PropertiesDialog"))
        return {c("lvLoanHistory", I::Disks)};
    if (w == QLatin1String("StatisticsDialog"))
        return {c("ListView1", I::Disks)};
    if (w == QLatin1String("SearchWindow"))
        return {c("ListView1", I::Files), c("ListView3", I::Own)};
    if (w == QLatin1String("ContactChooserDialog") || w == QLatin1String("ManualEntryDialog"))
        return {c("CatTree", I::Disks)};
    if (w == QLatin1String("ReportWizard"))
        return {c("lvReport", diskMode ? I::Disks : I::Files)};
    if (w == QLatin1String("DriveChooser") || w == QLatin1String("DiscCodeDialog"))
        return {c("lvDiskToEject", I::Own)};
    if (w == QLatin1String("DiskBrowserWindow"))
        return {c("ListView1", I::Files), c("TreeView1", I::Files)};
    return {};
}

int LvTvIconSide(bool large)
{
    return large ? 32 : 16;
}

} // namespace UserSettings
