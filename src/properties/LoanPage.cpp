// The loan page's state and queue.

#include "properties/LoanPage.h"

#include "base/Clock.h"
#include "base/ErrorHandling.h"
#include "core/Common.h"
#include "platform/JetValues.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QDate today()
{
    return Clock::now().date();
}

QDate dayOf(const QVariant& stored)
{
    return Jet::toDateAndTime(Jet::storedDate(stored)).date;
}

} // namespace

void LoanPage::IniLoanParams()
{
    ErrScope err("PropertiesDialog.IniLoanParams");
    ERR_LINE;
    Snapshot rs(CatalogDatabase,
                QStringLiteral("SELECT CDs.IsLend, CDs.LoanStart, CDs.LoanComment, Borrows.Name AS Borrower "
                               "FROM CDs INNER JOIN Borrows ON CDs.IDB = Borrows.ID WHERE IDCD = ?"),
                {QVariant(ID.toLongLong())});
    if (rs.eof()) {
        ERR_LINE;
        LoanCancel();
    } else if (!rs.field(u"LoanStart").isNull()) {
        borrower = rs.field(u"Borrower").toString();
        loanStart = dayOf(rs.field(u"LoanStart"));
        if (!loanStart.isValid())
            unshownStart = rs.field(u"LoanStart");
        loanEnd = today();
        comment = rs.field(u"LoanComment").toString();
        const bool isLend = Jet::toBool(rs.field(u"IsLend").toLongLong());
        loanType = isLend ? Lend : Borrow;
        DiskIsLend = isLend;
        infoEnabled = true;
        newLoanEnabled = false;
        returnedEnabled = !OldDiskBor.isEmpty();
        cancelLoanEnabled = true;
        fieldsEnabled = true;
    }
    // A contact without a start day: the page stays as the loading left it.
    rs.close();
}

void LoanPage::FillLoanHistory()
{
    ErrScope err("PropertiesDialog.FillLoanHistory");
    ERR_LINE;
    Snapshot rs(CatalogDatabase,
                QStringLiteral("SELECT LoanHistory.*, Borrows.Name AS Borrower "
                               "FROM LoanHistory INNER JOIN Borrows ON LoanHistory.IDB = Borrows.ID "
                               "WHERE LoanHistory.IDCD = ? ORDER BY LoanHistory.LoanStart"),
                {QVariant(ID.toLongLong())});
    history.clear();
    while (!rs.eof()) {
        ERR_LINE;
        HistoryRow row;
        row.key = Common::HistoryRowKey(rs.field(u"IDHistory").toInt());
        row.contact = rs.field(u"Borrower").toString();
        row.image = Jet::toBool(rs.field(u"IsLend").toLongLong()) ? Lend : Borrow;
        row.start = dayOf(rs.field(u"LoanStart"));
        row.end = dayOf(rs.field(u"LoanEnd"));
        row.comment = rs.field(u"LoanComment").toString();
        history.push_back(row);
        rs.moveNext();
    }
    rs.close();
}

void LoanPage::LoanCancel()
{
    infoEnabled = false;
    returnedEnabled = false;
    cancelLoanEnabled = false;
    newLoanEnabled = true;
    fieldsEnabled = false;
    loanType = Lend;
    borrower.clear();
    loanStart = today();
    unshownStart.reset();
    loanEnd = today();
    comment.clear();
}

void LoanPage::startLoan(bool addBor, const QString& contactKey, const QString& contactName)
{
    AddBor = addBor;
    NewDiskBor = contactKey;
    if (NewDiskBor.isEmpty())
        return;
    borrower = contactName;
    LoanChanged = true;
    infoEnabled = true;
    newLoanEnabled = false;
    cancelLoanEnabled = true;
    fieldsEnabled = true;
    // A page that never showed a loan (a contact without a start day) starts from today.
    if (loanType.isEmpty())
        loanType = Lend;
    if (!loanStart.isValid())
        loanStart = today();
    if (!loanEnd.isValid())
        loanEnd = today();
}

void LoanPage::endLoan()
{
    ErrScope err("PropertiesDialog.endLoan");
    ERR_LINE;
    HistoryInsert h;
    h.IDHistory = DiskAssignments::NextHistoryID();
    h.IDCD = ID.toInt();
    h.IDB = Common::GetID1(OldDiskBor);
    h.isLend = loanType == Lend;
    h.start = loanStart;
    h.storedStart = unshownStart;
    h.end = loanEnd;
    h.comment = comment;
    queuedHistory = h;
    HistoryRow row;
    row.key = Common::HistoryRowKey(h.IDHistory);
    row.contact = borrower;
    row.image = loanType.isEmpty() ? Borrow : loanType;
    row.start = h.start;
    row.end = h.end;
    row.comment = comment;
    row.pending = true;
    history.push_back(row);
    LoanCancel();
    NewDiskBor.clear();
}

void LoanPage::cancelLoan()
{
    LoanCancel();
    NewDiskBor.clear();
}

void LoanPage::deleteHistoryRow(int row)
{
    ErrScope err("PropertiesDialog.deleteHistoryRow", row);
    ERR_LINE;
    if (row < 0 || size_t(row) >= history.size())
        return;
    const HistoryRow& r = history[size_t(row)];
    if (r.pending)
        queuedHistory.reset();
    else
        HistoryDeleteList << Common::GetID1(r.key);
    history.erase(history.begin() + row);
}

void LoanPage::storeQueue() const
{
    ErrScope err("PropertiesDialog.storeQueue");
    if (queuedHistory) {
        const HistoryInsert& h = *queuedHistory;
        ERR_LINE;
        CatalogDatabase.execute(
            QStringLiteral("INSERT INTO LoanHistory (IDHistory, IDCD, IDB, IsLend, LoanStart, LoanEnd, LoanComment) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QVariant(h.IDHistory), QVariant(h.IDCD), QVariant(h.IDB), QVariant(Jet::fromBool(h.isLend)),
             h.storedStart ? *h.storedStart : QVariant(Jet::fromDate(h.start)), QVariant(Jet::fromDate(h.end)),
             h.comment.isEmpty() ? QVariant() : QVariant(h.comment)});
    }
    if (!HistoryDeleteList.isEmpty()) {
        QJsonArray ids;
        for (const qint32 id : HistoryDeleteList)
            ids.append(id);
        ERR_LINE;
        CatalogDatabase.execute(
            QStringLiteral("DELETE FROM LoanHistory WHERE IDHistory IN (SELECT value FROM json_each(?))"),
            {QVariant(QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)))});
    }
}

DiskAssignments::LoanUpdate LoanPage::loanUpdate() const
{
    DiskAssignments::LoanUpdate u;
    u.contactId = Common::GetID1(NewDiskBor);
    u.isLend = loanType == Lend;
    u.loanStart = loanStart.isValid() ? loanStart : today();
    u.storedStart = unshownStart;
    u.comment = comment;
    return u;
}
