// The main window's disk commands: refresh, delete and the commands that act on the control
// that has the focus.

#include "catalog/CatalogState.h"
#include "catalog/mAccess.h"
#include "core/HuntERR31.h"
#include "lists/mLV.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/mToolBar.h"
#include "mainwindow/windows/Form1.h"
#include "trees/mTV.h"

#include <QApplication>
#include <QShortcut>

namespace {

bool holdsFocus(const QWidget* w)
{
    const QWidget* focus = QApplication::focusWidget();
    return w && focus && (focus == w || w->isAncestorOf(focus));
}

} // namespace

Form1::FocusedControl Form1::focusedControl() const
{
    if (holdsFocus(m_lists->diskView()))
        return FocusedControl::DiskList;
    if (holdsFocus(m_catTreeView))
        return FocusedControl::CatTree;
    if (holdsFocus(m_folderTree))
        return FocusedControl::FolderTree;
    if (holdsFocus(m_lists->fileView()))
        return FocusedControl::FileList;
    return FocusedControl::None;
}

// Refresh of the disk list's menu: filled again, the selected row kept.
void Form1::mnuDiskRefresh_Click()
{
    ErrScope err("Form1.mnuDiskRefresh_Click");
    try {
        ERR_LINE;
        mToolBar::CheckTab(mToolBar::CurrentDType, mToolBar::CurrentNodeKey, true, true);
    } catch (...) {
        err.handle();
    }
}

// Delete of the disk list's menu (fromTab False) and of the Disks menu (fromTab True): a disk
// row deletes the disk, a group row the node with its subtree.
void Form1::deleteSelectedRow(bool fromTab)
{
    const QString key = m_lists->selectedDiskKey();
    if (key.isEmpty())
        return;
    if (key.contains(QLatin1Char('E')))
        mTV::CatTreeDelete(true, fromTab);
    else
        mAccess::PreDeleteCD(fromTab);
}

void Form1::mnuDiskDelete_Click()
{
    ErrScope err("Form1.mnuDiskDelete_Click");
    try {
        ERR_LINE;
        deleteSelectedRow(false);
    } catch (...) {
        err.handle();
    }
}

void Form1::mnuEditDelete_Click()
{
    ErrScope err("Form1.mnuEditDelete_Click");
    try {
        ERR_LINE;
        deleteSelectedRow(true);
        ERR_LINE;
        MenuUpdate();
    } catch (...) {
        err.handle();
    }
}

// Delete of the main toolbar and the Delete key: for the disk list's selected row, or the
// category tree's node; nothing in the other panes.
void Form1::DeleteFromTab()
{
    ErrScope err("Form1.DeleteFromTab");
    switch (focusedControl()) {
    case FocusedControl::DiskList:
        if (m_lists->selectedDiskKey().isEmpty())
            return;
        ERR_LINE;
        deleteSelectedRow(true);
        break;
    case FocusedControl::CatTree:
        ERR_LINE;
        mTV::CatTreeDelete(false, false);
        break;
    default:
        return;
    }
    ERR_LINE;
    MenuUpdate();
}

// Properties of the main toolbar, for the focused control. The disk's and the node's
// properties windows come with their subsystems; the file list's is there.
void Form1::PropertiesFromTab()
{
    ErrScope err("Form1.PropertiesFromTab");
    if (focusedControl() == FocusedControl::FileList) {
        ERR_LINE;
        mLV::ListView1Properties(*contentsPane());
    }
}

// The Delete key, wherever the focus is in the window, with any modifiers; nothing in
// read-only mode. A name being edited keeps its own Delete key.
void Form1::installDeleteKey()
{
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Delete), QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete),
          QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), QKeyCombination(Qt::AltModifier, Qt::Key_Delete),
          QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Delete),
          QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_Delete),
          QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Delete),
          QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::Key_Delete)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, &Form1::Form_KeyDown);
    }
}

void Form1::Form_KeyDown()
{
    ErrScope err("Form1.Form_KeyDown(KeyCode,Shift)");
    try {
        if (!ReadOnlyMode) {
            ERR_LINE;
            DeleteFromTab();
        }
    } catch (...) {
        err.handle();
    }
}
