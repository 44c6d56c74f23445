// The column menus of the main window's file list and disk list: their column items run as
// the window's commands (FileHeaderFirst to FileHeaderLast, DiskHeaderFirst to DiskHeaderLast), which show or hide the
// column.

#include "base/ErrorHandling.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/ListHeader.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/HeaderMenus.h"
#include "mainwindow/windows/MainWindow.h"

void MainWindow::installColumnMenus()
{
    for (const bool fileList : {true, false}) {
        Lists::ListHeader* header = fileList ? m_lists->fileView()->columns() : m_lists->diskView()->columns();
        header->setCommandRunner([this, header, fileList](qint32 id) {
            // The menu showed the check marks of the columns as they are now.
            const int count = fileList ? HeaderMenus::FileColumns : HeaderMenus::DiskColumns;
            for (int i = 1; i <= count; ++i)
                m_commands.setChecked(fileList ? HeaderMenus::FileColumnCommand(i) : HeaderMenus::DiskColumnCommand(i),
                                      !header->isColumnHidden(i - 1));
            executeCommand(id);
        });
    }
}

void MainWindow::toggleFileColumn(qint16 Index)
{
    ErrScope err("MainWindow.toggleFileColumn(Index)", Index);
    try {
        ERR_LINE;
        columnCommand(true, Index);
    } catch (...) {
        err.handle();
    }
}

void MainWindow::toggleDiskColumn(qint16 Index)
{
    ErrScope err("MainWindow.toggleDiskColumn(Index)", Index);
    try {
        ERR_LINE;
        columnCommand(false, Index);
    } catch (...) {
        err.handle();
    }
}

// Flips the check mark of the column's command; checked shows the column with the width it
// had, unchecked hides it and keeps its width.
void MainWindow::columnCommand(bool fileList, qint16 Index)
{
    const qint32 id = fileList ? HeaderMenus::FileColumnCommand(Index) : HeaderMenus::DiskColumnCommand(Index);
    if (id == 0)
        return;
    m_commands.setChecked(id, !m_commands.checked(id));
    Lists::ListHeader* header = fileList ? m_lists->fileView()->columns() : m_lists->diskView()->columns();
    if (m_commands.checked(id))
        header->showColumn(Index - 1);
    else
        header->hideColumn(Index - 1);
}
