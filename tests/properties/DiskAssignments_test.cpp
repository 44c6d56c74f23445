// A disk's category, location and loan: reading them, storing them, the main window's disk
// list and counts afterwards, and the return of a disk from the disk list.

#include "properties/DiskAssignments.h"

#include "PropertiesTestSupport.h"

namespace {

// Checks how a disk's category, location and borrower are read and stored, and how a lent disk is
// returned. A storing test fills the catalog, chooses which tree the recording window shows, reads
// an assignment, edits its New fields and stores it, then compares the CDs row with the disk list
// and the calls the window recorded. Tree, selection and listed rows have to be set up before the
// store or return, because they decide whether a row stays, goes or appears.
class Assignments : public PropertiesCatalog {
protected:
    // The ID is the bare number, such as "1", while the category, location and borrower keys that
    // come back carry the "ID" prefix.
    DiskAssignments::DiskAssignment read(int IDCD)
    {
        DiskAssignments::DiskAssignment a;
        a.ID = QString::number(IDCD);
        DiskAssignments::IniDiskCatParams(a);
        return a;
    }
    // Stores a in a transaction of its own, as OK does.
    void store(const DiskAssignments::DiskAssignment& a, bool isLend = true,
               const std::optional<DiskAssignments::LoanUpdate>& loan = std::nullopt)
    {
        // The commit is reached only when UpdateGlobalInfo returns normally; an exception leaves
        // the function before it.
        Transaction t(CatalogWorkspace);
        DiskAssignments::UpdateGlobalInfo(a, isLend, loan);
        t.commit();
    }
    // Finds the row by the disk's key rather than by position, so the disk must already be in the
    // list.
    QString cell(int IDCD, Lists::DiskColumn c) const
    {
        return list.row(list.rowOf(Common::DiskKey(IDCD))).cellText(c);
    }
};

TEST_F(Assignments, ReadsTheStoredKeysAndLeavesAMissingDiskAlone)
{
    addDisk(1, 2, 3);
    addDisk(2, 1, 1, 2, QStringLiteral("FIXED"), true);
    const DiskAssignments::DiskAssignment plain = read(1);
    EXPECT_EQ(plain.DType, QStringLiteral("CDROM"));
    // Joining both fields checks them at once: after a read, Old and New hold the same key, so a
    // later difference between them is the test's own edit.
    EXPECT_EQ(plain.OldDiskCat + plain.NewDiskCat, QStringLiteral("ID2ID2"));
    EXPECT_EQ(plain.OldDiskBox + plain.NewDiskBox, QStringLiteral("ID3ID3"));
    EXPECT_TRUE(plain.OldDiskBor.isEmpty() && plain.NewDiskBor.isEmpty());
    const DiskAssignments::DiskAssignment lent = read(2);
    EXPECT_EQ(lent.DType, QStringLiteral("FOLDER"));
    EXPECT_EQ(lent.OldDiskBor + lent.NewDiskBor, QStringLiteral("ID2ID2"));
    DiskAssignments::DiskAssignment none;
    none.ID = QStringLiteral("99");
    // A value set beforehand tells "left alone" from "cleared", which an empty field could not.
    none.OldDiskCat = QStringLiteral("kept");
    DiskAssignments::IniDiskCatParams(none);
    EXPECT_EQ(none.OldDiskCat, QStringLiteral("kept"));
    EXPECT_TRUE(none.DType.isEmpty());
}

TEST_F(Assignments, RootOfTheCategoriesKeepsTheRowAndRewritesItsCells)
{
    addDisk(1, 1, 1, 1);
    lend(1, 1, true, QDate(2024, 1, 2));
    listDisk(1);
    DiskAssignments::DiskAssignment a = read(1);
    a.NewDiskCat = QStringLiteral("ID2");
    a.NewDiskBox = QStringLiteral("ID3");
    // An empty borrower key means no loan: the store turns it into IDB -1 and a NULL LoanStart.
    a.NewDiskBor.clear();
    store(a);
    // IFNULL is needed because joining a NULL with || would make the whole result NULL.
    EXPECT_EQ(column(QStringLiteral("SELECT IDC || ' ' || IDX || ' ' || IDB || ' ' || IFNULL(LoanStart, '-') "
                                    "FROM CDs")),
              QStringLiteral("2 3 -1 -"));
    EXPECT_EQ(cell(1, Lists::DiskColumn::Category), lngMusic);
    // The cell shows the whole path of the location, so key ID3 appears as the cabinet, a slash
    // and the shelf below it.
    EXPECT_EQ(cell(1, Lists::DiskColumn::Box), lngCabinetAD + QStringLiteral("/") + lngShelf1);
    EXPECT_EQ(cell(1, Lists::DiskColumn::Borrow), QString());
    EXPECT_TRUE(window.calls.contains(QStringLiteral("UpdateCounters")));
    EXPECT_TRUE(window.calls.contains(QStringLiteral("MenuNoBorrow")));
}

TEST_F(Assignments, AMoveOutOfTheListedCategoryTakesTheRowAndTheContentsAway)
{
    addDisk(1, 1, 1);
    addDisk(2, 1, 1);
    showTree(Categories, QStringLiteral("ID1"));
    listDisk(1);
    listDisk(2);
    // Remembering the very disk that is about to move makes the clearing visible afterwards.
    window.remembered = QStringLiteral("ID1");
    DiskAssignments::DiskAssignment a = read(1);
    a.NewDiskCat = QStringLiteral("ID2");
    store(a);
    EXPECT_FALSE(list.contains(QStringLiteral("ID1")));
    EXPECT_TRUE(list.contains(QStringLiteral("ID2")));
    EXPECT_TRUE(window.remembered.isEmpty());
    EXPECT_TRUE(window.calls.contains(QStringLiteral("removeDiskRow ID1")));
    EXPECT_EQ(field(Categories, 2, "ID"), QStringLiteral("2"));
    // Here "ID2" is the key of category 2 in the tree, not of disk 2 as in the list checks above;
    // its count of 1 is the moved disk.
    EXPECT_EQ(window.tree.countOf(QStringLiteral("ID2")), 1);
}

TEST_F(Assignments, ANewLoanWhileAllLoansAreShownAddsTheRow)
{
    addDisk(1, 1, 1);
    // With the root of the contacts selected every loan is in view, so a disk that was never
    // listed has to gain a row.
    showTree(Contacts);
    DiskAssignments::DiskAssignment a = read(1);
    a.NewDiskBor = QStringLiteral("ID2");
    DiskAssignments::LoanUpdate loan;
    loan.contactId = 2;
    loan.isLend = false;
    loan.loanStart = today();
    // The apostrophe would end a quoted SQL text early if the comment were pasted into the
    // statement.
    loan.comment = QStringLiteral("Bob's");
    store(a, false, loan);
    EXPECT_EQ(column(QStringLiteral("SELECT IDB || ' ' || IsLend || ' ' || LoanComment FROM CDs")),
              QStringLiteral("2 0 Bob's"));
    EXPECT_EQ(column(QStringLiteral("SELECT LoanStart FROM CDs")), day(today()));
    EXPECT_TRUE(list.contains(QStringLiteral("ID1")));
    EXPECT_EQ(cell(1, Lists::DiskColumn::Borrow), QStringLiteral("Bob"));
}

TEST_F(Assignments, TheDriveTypeFilterLeavesTheWindowAlone)
{
    addDisk(1, 1, 1);
    listDisk(1);
    // The disk is a CDROM, so this filter excludes it. The catalog and the listed cell still
    // change, but no call reaches the window.
    ViewState::CurrentDType = QStringLiteral("FIXED");
    DiskAssignments::DiskAssignment a = read(1);
    a.NewDiskCat = QStringLiteral("ID3");
    store(a);
    EXPECT_EQ(column(QStringLiteral("SELECT IDC FROM CDs")), QStringLiteral("3"));
    EXPECT_EQ(cell(1, Lists::DiskColumn::Category), lngOthers);
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(Assignments, ReturningRecordsTheLoanAndEndsIt)
{
    addDisk(1, 1, 1);
    addDisk(2, 1, 1);
    addDisk(3, 1, 1);
    lend(1, 1, true, QDate(2024, 1, 2));
    // The new history row must get 10, one above the highest number in the whole table, although
    // both existing rows belong to another disk.
    exec(QStringLiteral("INSERT INTO LoanHistory (IDHistory, IDCD, IDB, IsLend) VALUES (3, 2, 1, 0), (9, 2, 1, 0)"));
    showTree(Contacts, QStringLiteral("ID1"));
    listDisk(1);
    window.selected = QStringLiteral("ID1");
    DiskAssignments::NoBorrowByClick();
    EXPECT_EQ(column(QStringLiteral("SELECT IDHistory || ' ' || IDCD || ' ' || IDB || ' ' || IsLend || ' ' || "
                                    "LoanStart || ' ' || LoanEnd || ' ' || IFNULL(LoanComment, '-') "
                                    "FROM LoanHistory WHERE IDHistory = 10")),
              QStringLiteral("10 1 1 -1 %1 %2 -").arg(day(QDate(2024, 1, 2)), day(today())));
    // Reads as -1 for no borrower, followed by one dash each for the NULL IsLend and LoanStart.
    EXPECT_EQ(column(QStringLiteral("SELECT IDB || IFNULL(IsLend, '-') || IFNULL(LoanStart, '-') FROM CDs "
                                    "WHERE IDCD = 1")),
              QStringLiteral("-1--"));
    EXPECT_FALSE(list.contains(QStringLiteral("ID1")));

    // A group row and a disk without a loan record nothing.
    for (const char* key : {"ID1E", "ID3"}) {
        window.selected = QString::fromLatin1(key);
        DiskAssignments::NoBorrowByClick();
        // Three is the two rows inserted above plus the one return, so neither of these clicks
        // added any.
        EXPECT_EQ(column(QStringLiteral("SELECT Count(*) FROM LoanHistory")), QStringLiteral("3"));
    }
}

TEST_F(Assignments, AFailedReturnLeavesTheCatalogAsItWas)
{
    addDisk(1, 1, 1);
    lend(1, 1, true, QDate(2024, 1, 2));
    listDisk(1);
    window.selected = QStringLiteral("ID1");
    // The end of the loan fails after the history row was written.
    exec(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE OF IDB ON CDs BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_NE(TestCatalog::errorNumber([] { DiskAssignments::NoBorrowByClick(); }), 0);
    ErrorHandling::resetState();
    // The trigger refuses only updates of IDB, so the history insert itself succeeded; a count of
    // 0 shows that it was undone together with the failed update.
    EXPECT_EQ(column(QStringLiteral("SELECT Count(*) FROM LoanHistory")), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("SELECT IDB FROM CDs")), QStringLiteral("1"));
}

} // namespace
