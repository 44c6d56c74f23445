#include "options/windows/QtOptionsWindows.h"

#include "lists/windows/ListHeader.h"
#include "options/windows/CatalogInfoDialog.h"
#include "options/windows/CompactionDialog.h"
#include "options/windows/CustomizeColumnsDialog.h"
#include "options/windows/OptionsDialog.h"
#include "options/windows/StatisticsDialog.h"

#include <QApplication>
#include <QWidget>

namespace {

QWidget* topLevelNamed(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

} // namespace

void QtOptionsWindows::install()
{
    static QtOptionsWindows windows;
    OptionsWindows::install(&windows);
    CatalogWindows::install(&windows);
}

QWidget* QtOptionsWindows::mainWindow()
{
    return topLevelNamed(QStringLiteral("MainWindow"));
}

void QtOptionsWindows::Preferences()
{
    // The program has one options dialog: the one that start-up left open is brought forward.
    for (QWidget* open : QApplication::topLevelWidgets()) {
        if (qobject_cast<OptionsDialog*>(open) && open->isVisible()) {
            open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
            open->raise();
            open->activateWindow();
            return;
        }
    }
    OptionsDialog window(false, mainWindow());
    window.exec();
}

// Start-up without a catalog: the dialog stays open beside the main window, which remains
// usable, and goes when the user closes it (or with the main window, its owner).
void QtOptionsWindows::PreferencesDatabaseNotFound()
{
    auto* window = new OptionsDialog(true, mainWindow());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->show();
}

void QtOptionsWindows::Summary()
{
    StatisticsDialog window(mainWindow());
    window.exec();
}

void QtOptionsWindows::CustomizeColumns(int listId)
{
    // The list's columns: the main window's file list or disk list, or the result list of
    // the search window.
    const QString owner =
        listId == Options::CustomizeSearchList ? QStringLiteral("SearchWindow") : QStringLiteral("MainWindow");
    const Lists::ListKind kind = listId == Options::CustomizeFileList   ? Lists::ListKind::FileList
                                 : listId == Options::CustomizeDiskList ? Lists::ListKind::DiskList
                                                                        : Lists::ListKind::SearchList;
    Lists::ListHeader* target = nullptr;
    if (QWidget* window = topLevelNamed(owner))
        for (Lists::ListHeader* header : Lists::ListHeader::headersOf(window))
            if (header->columnSet().kind == kind)
                target = header;
    CustomizeColumnsDialog window(target, qint16(listId), mainWindow());
    window.exec();
}

void QtOptionsWindows::showCatalogInformation()
{
    CatalogInfoDialog window(mainWindow());
    window.exec();
}

void QtOptionsWindows::showCompactDialog()
{
    CompactionDialog window(mainWindow());
    window.exec();
}
