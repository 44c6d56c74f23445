#include "options/windows/QtOptionsWindows.h"

#include "lists/windows/ListHeader.h"
#include "options/windows/Form21.h"
#include "options/windows/Form4.h"
#include "options/windows/Form5.h"
#include "options/windows/Form6.h"
#include "options/windows/Form7.h"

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
    Form7 window(false, mainWindow());
    window.exec();
}

// Start-up without a catalog: the dialog stays open beside the main window, which remains
// usable, and goes when the user closes it (or with the main window, its owner).
void QtOptionsWindows::PreferencesDatabaseNotFound()
{
    auto* window = new Form7(true, mainWindow());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->show();
}

void QtOptionsWindows::Summary()
{
    Form4 window(mainWindow());
    window.exec();
}

void QtOptionsWindows::CustomizeColumns(int listId)
{
    // The list's columns: the main window's file list or disk list, or the result list of
    // the search window.
    const QString owner =
        listId == mOptions::CustomizeSearchList ? QStringLiteral("SearchWindow") : QStringLiteral("MainWindow");
    const Lists::ListKind kind = listId == mOptions::CustomizeFileList   ? Lists::ListKind::FileList
                                 : listId == mOptions::CustomizeDiskList ? Lists::ListKind::DiskList
                                                                         : Lists::ListKind::SearchList;
    Lists::ListHeader* target = nullptr;
    if (QWidget* window = topLevelNamed(owner))
        for (Lists::ListHeader* header : Lists::ListHeader::headersOf(window))
            if (header->columnSet().kind == kind)
                target = header;
    Form21 window(target, qint16(listId), mainWindow());
    window.exec();
}

void QtOptionsWindows::showCatalogInformation()
{
    Form6 window(mainWindow());
    window.exec();
}

void QtOptionsWindows::showCompactDialog()
{
    Form5 window(mainWindow());
    window.exec();
}
