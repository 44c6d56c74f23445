// The main window's commands of a disk's properties and loan: Loan, Returned and Properties
// of the Disks menu and of the disk list's menu.

#include "core/Common.h"
#include "core/ErrorHandling.h"
#include "lists/Lists.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/Form1.h"
#include "properties/DiskAssignments.h"
#include "properties/PropertiesOpeners.h"
#include "trees/TreePane.h"

// A group row stands for a child node of the listed node: its own properties window.
bool Form1::groupRowProperties()
{
    const QString key = m_lists->selectedDiskKey();
    if (!Common::IsGroupRowKey(key))
        return false;
    QString node = key;
    node.remove(u'E');
    TreePane::GetCatProperties(Common::GetID1(node), true);
    return true;
}

void Form1::mnuEditBorrow_Click()
{
    ErrScope err("Form1.mnuEditBorrow_Click");
    try {
        Lists::PropertiesRequest = 3;
        ERR_LINE;
        mProperties::DiskProperties(this);
    } catch (...) {
        err.handle();
    }
}

void Form1::mnuDiskBorrow_Click()
{
    ErrScope err("Form1.mnuDiskBorrow_Click");
    try {
        Lists::PropertiesRequest = 3;
        // The request is carried out at once; the list's mouse-up then finds none pending.
        ERR_LINE;
        mProperties::DiskProperties(this);
    } catch (...) {
        err.handle();
    }
}

void Form1::mnuEditNoBorrow_Click()
{
    ErrScope err("Form1.mnuEditNoBorrow_Click");
    try {
        ERR_LINE;
        Common::NoBorrowByClick();
    } catch (...) {
        err.handle();
    }
}

void Form1::mnuDiskNoBorrow_Click()
{
    ErrScope err("Form1.mnuDiskNoBorrow_Click");
    try {
        ERR_LINE;
        Common::NoBorrowByClick();
    } catch (...) {
        err.handle();
    }
}

void Form1::mnuEditProperties_Click()
{
    ErrScope err("Form1.mnuEditProperties_Click");
    try {
        ERR_LINE;
        if (groupRowProperties())
            return;
        Lists::PropertiesRequest = 1;
        ERR_LINE;
        mProperties::DiskProperties(this);
    } catch (...) {
        err.handle();
    }
}

void Form1::mnuDiskProperties_Click()
{
    ErrScope err("Form1.mnuDiskProperties_Click");
    try {
        ERR_LINE;
        if (groupRowProperties()) {
            Lists::PropertiesRequest = 0;
            return;
        }
        Lists::PropertiesRequest = 1;
        ERR_LINE;
        mProperties::DiskProperties(this);
    } catch (...) {
        err.handle();
    }
}
