/*
 * Shows the catalog's statistics in a fixed-size dialog: a list with a row per entry from
 * ReadStatistics and a bold total below them. The constructor builds the widgets and calls
 * loadWindow, which sets texts, fonts and column widths before it reads CatalogDatabase and adds
 * the rows. OK closes the window through the same done() that Esc reaches, so UnloadWindow runs on
 * either way out.
 */
#include "options/windows/Form4.h"

#include "catalog/CatalogState.h"
#include "core/DriveInfo.h"
#include "core/ErrorHandling.h"
#include "core/InterfaceTexts.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsLvTv.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "lists/ListImages.h"
#include "options/CatalogStatistics.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using WindowParts::pixels;

} // namespace

Form4::Form4(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form4"));
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setSortingEnabled(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setMinimumSize(pixels(this, 8775), pixels(this, 2535));
    bnOK = new QPushButton(this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListView1);
    layout->addLayout(buttons);
    connect(bnOK, &QPushButton::clicked, this, &Form4::confirm);
    loadWindow();
}

void Form4::loadWindow()
{
    ErrScope err("Form4.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngStatisticsCaption);
        bnOK->setText(lngOK);
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        // The labels come first because they also create the columns; a width set for a column
        // that does not exist yet would be lost. The widths add up to 8500, within the list's
        // minimum of 8775.
        ListView1->setHeaderLabels({lngDiskType, lngQuantity, lngFoldersColumn, lngFilesColumn, lngDataSize});
        const int widths[] = {2000, 1500, 1500, 1500, 2000};
        for (int c = 0; c < 5; ++c) {
            ListView1->setColumnWidth(c, pixels(this, widths[c]));
            if (c > 0)
                ListView1->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        ERR_LINE;
        UserSettings::ApplyPreferencesToLvTv(this);
        ERR_LINE;
        const mOptions::CatalogStatistics stats = mOptions::ReadStatistics(CatalogDatabase);
        // The item's constructor appends the row to the list, which then owns it. Sorting is off,
        // so the rows keep the order of the calls and the total, added last, stays at the bottom.
        const auto addRow = [this](const mOptions::StatisticsRow& row, bool total) {
            auto* item = new QTreeWidgetItem(ListView1, mOptions::StatisticsCells(row, total));
            for (int c = 1; c < 5; ++c)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            if (total) {
                for (int c = 0; c < 5; ++c) {
                    // The item has no font of its own yet, so only the weight is set here; family
                    // and size still come from the list when the row is drawn.
                    QFont bold = item->font(c);
                    bold.setBold(true);
                    item->setFont(c, bold);
                }
            } else {
                item->setIcon(
                    0, ListImages::icon(DriveInfo::strGetDriveIcon(row.DType == QLatin1String("FOLDER"), row.DType)));
            }
        };
        for (const mOptions::StatisticsRow& row : stats.rows)
            addRow(row, false);
        addRow(stats.total, true);
        ListView1->setCurrentItem(nullptr);
        ListView1->clearSelection();
    } catch (...) {
        err.handle();
    }
}

void Form4::confirm()
{
    ErrScope err("Form4.confirm");
    try {
        ERR_LINE;
        close();
    } catch (...) {
        err.handle();
    }
}

void Form4::done(int result)
{
    UserSettings::UnloadWindow(this, "Form4.unloadWindow(Cancel)");
    QDialog::done(result);
}
