#pragma once
// A disk's category, location and contact: read once when its editing starts
// (IniDiskCatParams), stored and carried into the main window when it ends (UpdateGlobalInfo),
// and the return of a lent disk from the main window's disk list (NoBorrowByClick). The main
// window is reached through MainFormDisks; without one only the catalog changes.
// User-interface thread only.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

namespace DiskAssignments {

// The assignment set of one disk: its kind (DriveType code, FOLDER for a scanned folder),
// and the NodeKeys ("ID7") of its category, location and contact as stored (Old) and as
// wanted (New); an empty contact means no loan. ID is the disk's IDCD in decimal.
struct DiskAssignment {
    QString DType;
    QString OldDiskCat, NewDiskCat;
    QString OldDiskBor, NewDiskBor;
    QString OldDiskBox, NewDiskBox;
    QString ID;
};

// The loan a disk is to carry: the contact's ID, the direction (True: lent to the contact),
// the start day and the comment (Null when empty). Stored with bound values by storeLoan. A
// start the catalog held as a value that is no date (storedStart) is stored back unchanged.
struct LoanUpdate {
    qint32 contactId = 0;
    bool isLend = true;
    QDate loanStart;
    std::optional<QVariant> storedStart;
    QString comment;
};

// Reads the kind and the three assignments of disk a.ID from its CDs row into both the Old
// and the New keys. A disk without a loan (IDB -1 or Null) leaves the contacts as passed; an
// ID without a row leaves everything as passed.
void IniDiskCatParams(DiskAssignment& a);

// Writes the disk's loan fields (IDB, IsLend, LoanStart as a whole day, LoanComment) in one
// statement, inside the caller's transaction.
void storeLoan(qint32 IDCD, const LoanUpdate& loan);

// Inside the caller's transaction: writes each changed assignment (category, location; a
// contact changed to none ends the loan, to another contact stores newLoan, which must then
// be given), then brings the main window's disk list, tree counts, contents pane, remembered
// key and loan commands up to date for the tree it shows, its drive-type filter, its
// selected node and the category mode. IsLend chooses the loan picture of the disk's row.
// The window's changes stay when the caller later rolls back.
void UpdateGlobalInfo(const DiskAssignment& a, bool IsLend, const std::optional<LoanUpdate>& newLoan);

// "Returned" of the main window: ends the loan of the disk selected in the disk list in one
// transaction, recording it in the loan history with today as its end; a group row or a disk
// not on loan records nothing. The window follows as for a loan ended in the properties
// window. On an error nothing of the catalog changes.
void NoBorrowByClick();

// The next free IDHistory: the largest stored one plus one, 1 for an empty history.
qint32 NextHistoryID();

} // namespace DiskAssignments
