#include "core/WindowPlacement.h"

#include "base/RunTimeErrors.h"
#include "core/UserSettings.h"
#include "state/MainFormFrame.h"

#include <cmath>
#include <limits>

namespace WindowPlacement {

namespace {

namespace S = SettingsStore::Section;

struct Row {
    const char* window;
    const QString& section;
    bool saves;
    bool keepsSize;
};

// Every window of the program but the program-error window (ProgramErrorDialog), which keeps none.
const Row Rows[] = {
    {"MainWindow", S::Main, true, true},
    {"ScanDialog", S::Scan, true, false},
    {"PropertiesDialog", S::Prop, true, false},
    {"StatisticsDialog", S::Stat, true, false},
    {"CompactionDialog", S::Compact, true, false},
    {"CatalogInfoDialog", S::Info, true, false},
    {"OptionsDialog", S::PreferencesNew, true, false},
    {"SearchWindow", S::Search, true, true},
    {"TipOfTheDayDialog", S::Tip, true, false},
    {"AboutDialog", S::About, true, false},
    {"ContactChooserDialog", S::Borrower, true, false},
    {"ReportWizard", S::Report, true, false},
    {"Form16", S::PreReport, true, false},
    {"ScanOptionsDialog", S::PreScan, true, false},
    {"DriveChooser", S::CDToEject, true, false},
    {"NodePropertiesDialog", S::CategoryProperties, true, false},
    {"CustomizeColumnsDialog", S::CustomizeColumns, true, false},
    {"DiskBrowserWindow", S::BrowseDisk, true, true},
    {"ManualEntryDialog", S::AddDiskManually, true, false},
    {"LoginDialog", S::Login, true, false},
    {"AccessOptionsDialog", S::LoginOptions, true, false},
    {"CddbMatchDialog", S::CDDB, true, false},
    {"PaneClosedNotice", S::RestorePanes, false, false},
    {"CddbFailureDialog", S::CddbFailureDialog, false, false},
    {"DiscCodeDialog", S::DiscCodeDialog, false, false},
};

const QString KeepsNone = QStringLiteral("ProgramErrorDialog");
const QString Login = QStringLiteral("LoginDialog");

qint64 squaredDistance(const QPoint& p, const QRect& r)
{
    const qint64 dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
    const qint64 dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
    return dx * dx + dy * dy;
}

} // namespace

std::optional<WindowSection> sectionOf(const QString& windowName)
{
    if (windowName == KeepsNone)
        return std::nullopt;
    for (const Row& row : Rows) {
        if (windowName == QLatin1String(row.window)) {
            WindowSection w;
            w.section = row.section;
            w.saves = row.saves;
            w.keepsSize = row.keepsSize;
            w.followsMainWindow = windowName != Login;
            return w;
        }
    }
    RunTimeError::raise(RunTimeError::InvalidCall, QStringLiteral("no window placement for \"%1\"").arg(windowName));
}

SettingsStore::Setting<qint32> MainLeft(const QString& section)
{
    return {section, QStringLiteral("MainLeft"), 0};
}

SettingsStore::Setting<qint32> MainTop(const QString& section)
{
    return {section, QStringLiteral("MainTop"), 0};
}

SettingsStore::Setting<qint32> MainWidth(const QString& section, qint32 current)
{
    return {section, QStringLiteral("MainWidth"), current};
}

SettingsStore::Setting<qint32> MainHeight(const QString& section, qint32 current)
{
    return {section, QStringLiteral("MainHeight"), current};
}

SettingsStore::Setting<qint16> WindowState(const QString& section)
{
    return {section, QStringLiteral("WindowState"), vbNormal};
}

StoredPlacement readPlacement(const WindowSection& window, const QSize& currentSize)
{
    const SettingsStore::Batch batch; // one reading of the file
    StoredPlacement out;
    if (window.keepsSize)
        out.size = QSize(MainWidth(window.section, currentSize.width()).read(),
                         MainHeight(window.section, currentSize.height()).read());
    const std::optional<qint32> left = MainLeft(window.section).readStored();
    // A left edge without a top edge is no position; the window is placed as a new one.
    const std::optional<qint32> top = left ? MainTop(window.section).readStored() : std::nullopt;
    if (left && top)
        out.position = QPoint(*left, *top);
    const qint16 state = WindowState(window.section).read();
    out.windowState = (state == vbMinimized || state == vbMaximized) ? state : vbNormal;
    return out;
}

void savePlacement(const WindowSection& window, const ClosingPlacement& placement)
{
    if (!window.saves || placement.windowState == vbMinimized)
        return;
    SettingsStore::Batch batch;
    if (placement.windowState != vbMaximized) {
        if (SaveWindowLocationPref) {
            MainLeft(window.section).write(placement.position.x());
            MainTop(window.section).write(placement.position.y());
        }
        if (window.keepsSize && SaveWindowSizePref) {
            MainWidth(window.section).write(placement.size.width());
            MainHeight(window.section).write(placement.size.height());
        }
    }
    if (SaveWindowSizePref)
        WindowState(window.section).write(placement.windowState == vbMaximized ? vbMaximized : vbNormal);
    batch.commit();
}

QSize firstSize(const QSize& designed, const QSize& screenArea)
{
    return (screenArea * 4 / 5).expandedTo(designed);
}

QPoint centredOver(const QSize& window, const QRect& owner, const QRect& screen)
{
    const int left = owner.left() + int(std::floor((owner.width() - window.width()) / 2.0));
    const int top = owner.top() + int(std::floor((owner.height() - window.height()) / 2.0));
    return pulledIntoScreen(QRect(QPoint(left, top), window), screen);
}

QPoint pulledIntoScreen(const QRect& window, const QRect& screen)
{
    int left = window.left();
    int top = window.top();
    if (left < screen.left())
        left = screen.left();
    if (top < screen.top())
        top = screen.top();
    if (left + window.width() > screen.left() + screen.width())
        left = screen.left() + screen.width() - window.width();
    if (top + window.height() > screen.top() + screen.height())
        top = screen.top() + screen.height() - window.height();
    // Once more, so that a window larger than the screen starts at its top-left corner.
    if (left < screen.left())
        left = screen.left();
    if (top < screen.top())
        top = screen.top();
    return {left, top};
}

QPoint keptOnScreens(const QRect& window, const QList<QRect>& screens)
{
    const QRect* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect& screen : screens) {
        if (screen.intersects(window))
            return window.topLeft();
        const qint64 d = squaredDistance(window.center(), screen);
        if (d < best) {
            best = d;
            nearest = &screen;
        }
    }
    return nearest ? pulledIntoScreen(window, *nearest) : window.topLeft();
}

} // namespace WindowPlacement
