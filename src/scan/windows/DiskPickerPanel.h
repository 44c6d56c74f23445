#pragma once
// The category and location picker of the add dialogs as a panel: the Categories/Locations
// toolbar, the tree, and the add button below it, over a DiskPicker. The tree's context menu
// holds Quick add; a new node opens for its name at once.

#include "scan/DiskPicker.h"

#include <QWidget>

class QAction;
class QPushButton;
class QToolBar;
class QTreeView;

class DiskPickerPanel : public QWidget {
    Q_OBJECT
public:
    // section and form as for DiskPicker.
    DiskPickerPanel(const QString& section, const QString& form, QWidget* parent = nullptr);

    DiskPicker& picker() { return m_picker; }
    QTreeView* tree() const { return CatTree; }
    QPushButton* addButton() const { return bnNewCategory; }
    // The picker's load: the toolbar with Categories checked and the category tree.
    void load();
    // The tree and the add button take part in the dialog's input or not (the toolbar stays).
    void setChoosingEnabled(bool enabled);

    // The toolbar's two commands (TbCategories, TbLocations) and Quick add (CategoryQuickAdd).
    void runPickerCommand(int id);
    void addCategory();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GroupChange(int buttonId);
    void pickNode(const QModelIndex& index);
    void treeReleased(const QPoint& pos);
    bool editorOpen() const;
    void storeEditedNodeName(const QString& NewString);
    // The tree's focus, keys and clicks: a sort waiting since the last rename runs.
    void enableTreeCommands();

    DiskPicker m_picker;
    QToolBar* ToolBar2;
    QAction* m_categories;
    QAction* m_locations;
    QTreeView* CatTree;
    QPushButton* bnNewCategory;
};
