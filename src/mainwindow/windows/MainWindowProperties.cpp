// The main window's commands of a disk's properties and loan: Loan, Returned and Properties
// of the Disks menu and of the disk list's menu.

#include "base/ErrorHandling.h"
#include "core/Common.h"
#include "lists/Lists.h"
#include "lists/PropertiesOpeners.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"
#include "properties/DiskAssignments.h"
#include "trees/TreePane.h"

// A group row stands for a child node of the listed node: its own properties window.
bool MainWindow::groupRowProperties()
{
    const QString key = m_lists->selectedDiskKey();
    if (!Common::IsGroupRowKey(key))
        return false;
    QString node = key;
    node.remove(u'E');
    TreePane::GetCatProperties(Common::GetID1(node), true);
    return true;
}

void MainWindow::lendDisk()
{
    ErrScope err("MainWindow.lendDisk");
    try {
        Lists::PropertiesRequest = 3;
        ERR_LINE;
        PropertiesOpeners::DiskProperties(this);
    } catch (...) {
        err.handle();
    }
}

void MainWindow::lendListedDisk()
{
    ErrScope err("MainWindow.lendListedDisk");
    try {
        Lists::PropertiesRequest = 3;
        // The request is carried out at once; the list's mouse-up then finds none pending.
        ERR_LINE;
        PropertiesOpeners::DiskProperties(this);
    } catch (...) {
        err.handle();
    }
}

void MainWindow::returnDisk()
{
    ErrScope err("MainWindow.returnDisk");
    try {
        ERR_LINE;
        DiskAssignments::NoBorrowByClick();
    } catch (...) {
        err.handle();
    }
}

void MainWindow::returnLoanedDisk()
{
    ErrScope err("MainWindow.returnLoanedDisk");
    try {
        ERR_LINE;
        DiskAssignments::NoBorrowByClick();
    } catch (...) {
        err.handle();
    }
}

void MainWindow::showDiskProperties()
{
    ErrScope err("MainWindow.showDiskProperties");
    try {
        ERR_LINE;
        if (groupRowProperties())
            return;
        Lists::PropertiesRequest = 1;
        ERR_LINE;
        PropertiesOpeners::DiskProperties(this);
    } catch (...) {
        err.handle();
    }
}

void MainWindow::showListedDiskProperties()
{
    ErrScope err("MainWindow.showListedDiskProperties");
    try {
        ERR_LINE;
        if (groupRowProperties()) {
            Lists::PropertiesRequest = 0;
            return;
        }
        Lists::PropertiesRequest = 1;
        ERR_LINE;
        PropertiesOpeners::DiskProperties(this);
    } catch (...) {
        err.handle();
    }
}
