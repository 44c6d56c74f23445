#pragma once
// The views of the disk lists: the main window's disk list (ListView2) over its DiskListModel,
// and the scan dialog's list of similar disks (ScanDialog's ListView1), which owns its model and
// is the SimilarDiskList that the duplicate check fills. User-interface thread.

#include "lists/DiskListModel.h"
#include "lists/SimilarDiskList.h"

#include <QTreeView>

namespace Lists {

class ListHeader;

// The main window's disk list: details only, rows selected whole, several at a time. A click
// on a header sorts the list (SwitchSortDisk, with the selected row kept in view); a right
// click on the header opens the column menu; the sort column is tinted. The view shows the
// rows the model asks it to scroll to.
class DiskListView : public QTreeView {
    Q_OBJECT
public:
    // owner: the window whose layout the list belongs to (the main window).
    DiskListView(DiskListModel* model, QObject* owner, QWidget* parent = nullptr);

    DiskListModel* diskModel() const { return m_model; }
    ListHeader* columns() const { return m_columns; }

protected:
    // A drag of the selected row onto the main window's tree (startDiskDrag, diskDragEnded).
    void startDrag(Qt::DropActions supportedActions) override;

private:
    DiskListModel* m_model;
    ListHeader* m_columns;
};

// The scan dialog's list of disks like the one being scanned: the disk list's 20 columns in
// their default order with fixed widths, no sorting, no column menu, nothing kept.
class SimilarDiskListView : public QTreeView, public SimilarDiskList {
    Q_OBJECT
public:
    explicit SimilarDiskListView(QWidget* parent = nullptr);

    DiskListModel& diskModel() { return m_model; }

    // IniDoubleList: the columns' widths (the disk list's default widths; the last two the
    // list's own) and the disk list's default order.
    void IniDoubleList();

    // SimilarDiskList
    void AddDriveRecordScanForm(const Snapshot& rstWork) override;
    int similarDiskCount() const override;
    void clearSimilarDiskSelection() override;

private:
    DiskListModel m_model{DiskListModel::Variant::SimilarDisks};
};

} // namespace Lists
