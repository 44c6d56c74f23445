/*
 * Builds a fixed-size dialog around a five-column list and fills it before it is first shown. The
 * constructor creates the list and the OK button, then runs loadWindow, which sets texts,
 * settings, font and columns before it turns the result of Options::ReadStatistics into rows. The
 * OK button leads through confirm to close(), and from there Qt reaches done, where the window is
 * unloaded.
 */
#include "options/windows/StatisticsDialog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/DriveInfo.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsLvTv.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "lists/ListImages.h"
#include "options/CatalogStatistics.h"
#include "state/CatalogState.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using WindowParts::pixels;

} // namespace

StatisticsDialog::StatisticsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("StatisticsDialog"));
    WindowParts::closesWithCatalog(this);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    // Rows keep the order in which loadWindow adds them, so the total stays at the bottom.
    ListView1->setSortingEnabled(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setMinimumSize(pixels(this, 8775), pixels(this, 2535));
    // Enter closes the window as OK does.
    bnOK = WindowParts::okButton(this, "bnOK");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListView1);
    layout->addLayout(buttons);
    connect(bnOK, &QPushButton::clicked, this, &StatisticsDialog::confirm);
    // Comes last because loadWindow uses both ListView1 and bnOK.
    loadWindow();
}

void StatisticsDialog::loadWindow()
{
    ErrScope err("StatisticsDialog.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngStatisticsCaption);
        bnOK->setText(lngOK);
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        ListView1->setHeaderLabels({lngDiskType, lngQuantity, lngFoldersColumn, lngFilesColumn, lngDataSize});
        // Same unit as the minimum size set in the constructor: the widths add up to 8500, which
        // leaves 275 of the list's 8775.
        const int widths[] = {2000, 1500, 1500, 1500, 2000};
        for (int c = 0; c < 5; ++c) {
            ListView1->setColumnWidth(c, pixels(this, widths[c]));
            if (c > 0)
                ListView1->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        ERR_LINE;
        UserSettings::ApplyPreferencesToLvTv(this);
        ERR_LINE;
        const Options::CatalogStatistics stats = Options::ReadStatistics(CatalogDatabase);
        const auto addRow = [this](const Options::StatisticsRow& row, bool total) {
            // Given the list as parent, the item appends itself and belongs to the list, so the
            // order of the calls is the order of the rows.
            auto* item = new QTreeWidgetItem(ListView1, Options::StatisticsCells(row, total));
            for (int c = 1; c < 5; ++c)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            if (total) {
                for (int c = 0; c < 5; ++c) {
                    QFont bold = item->font(c);
                    bold.setBold(true);
                    item->setFont(c, bold);
                }
            } else {
                // Only rows of a disk type get an icon; the first argument is true just for the
                // type "FOLDER".
                item->setIcon(
                    0, ListImages::icon(DriveInfo::strGetDriveIcon(row.DType == QLatin1String("FOLDER"), row.DType)));
            }
        };
        for (const Options::StatisticsRow& row : stats.rows)
            addRow(row, false);
        addRow(stats.total, true);
        // The window opens with no row current or highlighted.
        ListView1->setCurrentItem(nullptr);
        ListView1->clearSelection();
    } catch (...) {
        err.handle();
    }
}

void StatisticsDialog::confirm()
{
    ErrScope err("StatisticsDialog.confirm");
    try {
        ERR_LINE;
        // For a visible dialog, close() goes through reject() to done(Rejected), so OK ends exec()
        // with the same result as Escape.
        close();
    } catch (...) {
        err.handle();
    }
}

void StatisticsDialog::done(int result)
{
    // Runs before QDialog::done hides the window and ends exec().
    UserSettings::UnloadWindow(this, "StatisticsDialog.unloadWindow(Cancel)");
    QDialog::done(result);
}
