#include "mainwindow/DiskListPane.h"

#include "base/ErrorHandling.h"
#include "catalog/ClassificationTree.h"
#include "lists/CatTreeModel.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "mainwindow/CommandIds.h"
#include "scan/ScanSession.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"
#include "state/ViewState.h"

namespace {

// Makes key the tree's selected node and lists its disks.
void listNode(MainFormDisks& window, const QString& key)
{
    if (CatTreeModel* const tree = ListPanes::currentTree()) {
        if (!tree->contains(key))
            return;
        tree->select(key);
    }
    window.CheckTab(ViewState::CurrentDType, key, false, true);
}

} // namespace

namespace DiskListPane {

bool isGroupRow(const QString& key)
{
    return key.contains(QLatin1Char('E'));
}

QString nodeKeyOfGroupRow(const QString& key)
{
    QString node = key;
    return node.remove(QLatin1Char('E'));
}

void openGroupRow()
{
    ErrScope err("MainWindow.openGroupRow");
    try {
        MainFormDisks* const window = MainFormDisks::current();
        if (!window)
            return;
        const QString key = window->selectedDiskKey();
        if (key.isEmpty() || !isGroupRow(key))
            return;
        ERR_LINE;
        listNode(*window, nodeKeyOfGroupRow(key));
    } catch (...) {
        err.handle();
    }
}

void diskListKeyPressed(int KeyAscii)
{
    ErrScope err("MainWindow.diskListKeyPressed(KeyAscii)", KeyAscii);
    try {
        if (KeyAscii != 8)
            return;
        MainFormDisks* const window = MainFormDisks::current();
        CatTreeModel* const tree = ListPanes::currentTree();
        if (!window || !tree)
            return;
        const QString selected = tree->selectedKey();
        if (selected.isEmpty() || selected == ClassificationTree::RootKey)
            return;
        ERR_LINE;
        const QString parent = tree->parentKey(selected);
        if (parent.isEmpty())
            return;
        ERR_LINE;
        listNode(*window, parent);
    } catch (...) {
        err.handle();
    }
}

void enableDiskListCommands()
{
    ErrScope err("MainWindow.enableDiskListCommands");
    try {
        MainFormDisks* const window = MainFormDisks::current();
        MainFormFrame* const frame = MainFormFrame::current();
        if (!frame)
            return;
        const bool chosen = window && window->diskRowCount() > 0 && !window->selectedDiskKey().isEmpty();
        ERR_LINE;
        frame->setCommandEnabled(cmd(CommandId::TbProperties), chosen);
        frame->setCommandEnabled(cmd(CommandId::TbDelete), chosen && !ReadOnlyMode);
    } catch (...) {
        err.handle();
    }
}

void diskListPressed(Qt::MouseButton Button)
{
    const int button = Button;
    ErrScope err("MainWindow.diskListPressed(Button,Shift,x,y)", button);
    try {
        if (MainFormDisks* const window = MainFormDisks::current()) {
            ERR_LINE;
            window->setRememberedKey(window->diskRowCount() > 0 ? window->selectedDiskKey() : QString());
            window->setDiskListMouseDown(true);
        }
        RightButtonDown = Button == Qt::RightButton;
    } catch (...) {
        err.handle();
    }
}

void showChosenDisk(const QString& key)
{
    ErrScope err("MainWindow.showChosenDisk(Item)", key);
    try {
        MainFormDisks* const window = MainFormDisks::current();
        if (!window)
            return;
        if (!RightButtonDown && !window->diskListMouseDown()) {
            ERR_LINE;
            window->PreFillTree(key);
        }
        ERR_LINE;
        window->MenuNoBorrow();
        if (MainFormFrame* const frame = MainFormFrame::current()) {
            ERR_LINE;
            frame->MenuUpdate();
        }
    } catch (...) {
        err.handle();
    }
}

void diskListReleased(Qt::MouseButton Button, bool rowUnderPointer, const std::function<void()>& showMenu,
                      const std::function<void()>& executors)
{
    const int button = Button;
    ErrScope err("MainWindow.diskListReleased(Button,Shift,x,y)", button, rowUnderPointer);
    try {
        MainFormDisks* const window = MainFormDisks::current();
        if (window && rowUnderPointer) {
            if (Button == Qt::LeftButton) {
                const QString selected = window->diskRowCount() > 0 ? window->selectedDiskKey() : QString();
                if (!selected.isEmpty()) {
                    ERR_LINE;
                    window->PreFillTree(selected);
                    window->setRememberedKey(QString());
                }
            } else if (Button == Qt::RightButton) {
                // Only a disk added from this menu keeps the selection its add made: an add
                // made earlier (from the Disks menu, the toolbar, another menu) counts for
                // nothing here.
                Scanner::DiskAdded = false;
                if (showMenu) {
                    ERR_LINE;
                    showMenu();
                }
                if (executors) {
                    ERR_LINE;
                    executors();
                }
                if (Scanner::DiskAdded) {
                    Scanner::DiskAdded = false;
                } else {
                    ERR_LINE;
                    Lists::RestoreSelectionBeforePress(*window);
                }
            }
        }
        if (MainFormFrame* const frame = MainFormFrame::current()) {
            ERR_LINE;
            frame->MenuUpdate();
        }
        RightButtonDown = false;
        if (window)
            window->setDiskListMouseDown(false);
    } catch (...) {
        err.handle();
    }
}

} // namespace DiskListPane
