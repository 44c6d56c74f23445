#pragma once
// The scan dialog's list of similar disks (ScanDialog.ListView1), as the duplicate check fills it.

class Snapshot;

namespace Lists {

class SimilarDiskList {
public:
    virtual ~SimilarDiskList() = default;

    // AddDriveRecordScanForm: appends one row for the disk on which rstWork stands. The row
    // reads the CDs fields by name, and the paths of the disk's category, location and
    // contact under the names Cat, Box and Bor (Bor is Null for a disk not on loan).
    virtual void AddDriveRecordScanForm(const Snapshot& rstWork) = 0;
    // The number of rows the list holds.
    virtual int similarDiskCount() const = 0;
    // Leaves the list without a selected row, so that no disk is chosen for an update until
    // the user clicks one.
    virtual void clearSimilarDiskSelection() = 0;
};

} // namespace Lists
