#pragma once
// The loan page of a disk's properties window, without its widgets: the loan shown (contact,
// direction, start and return day, comment), which buttons are on, the loan history, and what
// the page queues for OK: the history row of a returned loan, the history rows deleted, the
// contact the disk is to keep. Nothing is written here; the properties window's OK stores the
// queue in its one transaction. User-interface thread only.

#include "properties/DiskAssignments.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class LoanPage {
public:
    // The directions, as keys of the loan-type chooser and of the loan pictures.
    static inline const QString Lend = QStringLiteral("LEND");
    static inline const QString Borrow = QStringLiteral("BORROW");

    // One row of the history list; key "ID" and its IDHistory. pending: the row Returned
    // added, which exists only in the queue until OK.
    struct HistoryRow {
        QString key;
        QString contact;
        QString image; // Lend or Borrow
        QDate start;
        QDate end;
        QString comment;
        bool pending = false;
    };
    // The history row a Returned queues.
    struct HistoryInsert {
        qint32 IDHistory = 0;
        qint32 IDCD = 0;
        qint32 IDB = 0;
        bool isLend = true;
        QDate start;
        std::optional<QVariant> storedStart; // as LoanUpdate
        QDate end;
        QString comment; // Null when empty
    };

    // The disk (IDCD in decimal) and its contact at opening ("" when not on loan).
    QString ID;
    QString OldDiskBor;
    // The contact whose loan OK keeps; empty: no loan.
    QString NewDiskBor;
    // The direction of the loan loaded at opening.
    bool DiskIsLend = false;
    // The type, start or comment was edited, or a contact was picked for a new loan.
    bool LoanChanged = false;
    // A contact was created in the contact chooser.
    bool AddBor = false;
    std::optional<HistoryInsert> queuedHistory;
    QList<qint32> HistoryDeleteList;

    // The controls.
    QString borrower;
    QString loanType; // Lend, Borrow, or empty (nothing selected)
    QDate loanStart;
    // The start of the loaded loan when the catalog holds a value there that is no date (a
    // number outside the calendar, a text): the page shows no start day, and what it stores
    // keeps that value as it is until a day is chosen.
    std::optional<QVariant> unshownStart;
    QDate loanEnd;
    QString comment;
    bool newLoanEnabled = true;
    bool returnedEnabled = false;
    bool cancelLoanEnabled = false;
    bool infoEnabled = false;
    bool fieldsEnabled = false; // type, contact, both days and comment
    std::vector<HistoryRow> history;

    // IniLoanParams: shows the disk's loan when it has a contact and a start day; a disk
    // without a contact gets the no-loan state.
    void IniLoanParams();
    // FillLoanHistory: the disk's finished loans, oldest first, with their contacts' names.
    void FillLoanHistory();
    // LoanCancel: the no-loan state of the controls; the queue and the keys stay.
    void LoanCancel();
    // New loan, after the contact chooser closed: addBor as it said; a picked contact
    // (NodeKey and name) starts a new loan, none leaves the page without a loan.
    void startLoan(bool addBor, const QString& contactKey, const QString& contactName);
    // Returned: queues the loan as a history row (the next free IDHistory), adds it as the
    // last row of the list and leaves the page without a loan.
    void endLoan();
    // Cancel loan: no loan, nothing queued.
    void cancelLoan();
    // The contact's card was closed: its name as it is now.
    void contactRenamed(const QString& name) { borrower = name; }
    // A change of type, start day or comment.
    void edited() { LoanChanged = true; }
    void startChosen(const QDate& day)
    {
        loanStart = day;
        unshownStart.reset();
        edited();
    }
    // Delete of the history menu: the pending row drops the queued history row, a stored one
    // is added to the rows to delete; the row leaves the list.
    void deleteHistoryRow(int row);

    // What OK runs, in the caller's transaction: the queued history row, then the delete of
    // the deleted rows.
    void storeQueue() const;
    // The loan OK stores for NewDiskBor, from the controls.
    DiskAssignments::LoanUpdate loanUpdate() const;
};
