// The properties window's logic: what it shows for each kind of item, the loan page's queue,
// and OK's one-transaction save.

#include "properties/ItemProperties.h"

#include "PropertiesTestSupport.h"
#include "base/RunTimeErrors.h"
#include "scan/Scanner.h"

namespace {

// Drives the properties window's logic without a window: a test fills the catalog, loads an item
// through disk() or entries(), edits the public fields as a user would, and calls confirm(). The
// results are then read back from the catalog, the disk list and the scripted prompts. Loan
// changes are only queued on the item's loan page until confirm() writes them with everything
// else. Failures are provoked with a trigger on CDs.IDB, a column written late in the save, so
// that earlier writes have something to lose.
class Properties : public PropertiesCatalog {
protected:
    void SetUp() override
    {
        PropertiesCatalog::SetUp();
        Prompts::setPresenter(&prompts);
    }
    void TearDown() override
    {
        // Withdrawn before the fixture goes away, since the presenter is a pointer to its prompts
        // member.
        Prompts::setPresenter(nullptr);
        PropertiesCatalog::TearDown();
    }
    ItemProperties disk(int IDCD, bool callBorrow = false)
    {
        // IsRoot makes ID a disk number instead of a list of entries. The flags must be set before
        // load(), which works from them; IsCallBorrow decides the page that opens first.
        ItemProperties d;
        d.IsRoot = true;
        d.ID = QString::number(IDCD);
        d.IsCallBorrow = callBorrow;
        d.load();
        return d;
    }
    ItemProperties entries(const QList<qint32>& ids)
    {
        ItemProperties d;
        d.ID = ItemProperties::ElementIdList(ids);
        d.load();
        return d;
    }
    // A whole-volume disk mounted at /media/usb with one folder and a file in it.
    void volumeDisk(int IDCD)
    {
        addDisk(IDCD, 1, 1);
        // Drive_Folder equal to DriveRoot is what makes this a whole volume; the folder disk in a
        // later test has two different paths.
        exec(QStringLiteral("UPDATE CDs SET Drive_Folder = '/media/usb/', DriveRoot = '/media/usb/', "
                            "Label = 'USB', TotalSize = 1234567, ContainsOfFiles = 1, ContainsOfFolders = 1 "
                            "WHERE IDCD = ?"),
             {IDCD});
        // Folder numbers follow from the disk number: disk 1 gets 10 for its root and 11 for
        // Music, which the entry tests rely on.
        addFolder(IDCD * 10, IDCD, QStringLiteral("/media/usb/"));
        addFolder(IDCD * 10 + 1, IDCD, QStringLiteral("/media/usb/Music/"));
        exec(QStringLiteral("INSERT INTO SearchWhere (IDCD, Path) VALUES (?, '/media/usb/Music/')"), {IDCD});
    }
    QString paths(int IDCD)
    {
        // Gathers each place that holds a path of the disk, so one comparison shows whether they
        // moved together. UNION ALL keeps the Music path twice, from Paths and from SearchWhere; a
        // plain UNION would merge them and hide a missed table.
        return column(QStringLiteral("SELECT Path FROM Paths WHERE IDCD = ? UNION ALL "
                                     "SELECT Path FROM SearchWhere WHERE IDCD = ? UNION ALL "
                                     "SELECT Drive_Folder || '|' || IFNULL(DriveRoot, '-') FROM CDs WHERE IDCD = ?"),
                      {IDCD, IDCD, IDCD});
    }

    ScriptedPrompts prompts;
};

TEST_F(Properties, ADiskOfAWholeVolume)
{
    volumeDisk(1);
    exec(QStringLiteral("UPDATE CDs SET Description = 'About', FreeSpace = 999 WHERE IDCD = 1"));
    const ItemProperties d = disk(1);
    EXPECT_EQ(d.ItemKind, 1);
    EXPECT_TRUE(d.generalShowsDisk);
    EXPECT_EQ(d.pages.size(), 2u);
    EXPECT_EQ(d.fdDriveShow, QStringLiteral("Disk 1"));
    EXPECT_TRUE(d.driveShowEditable && d.diskNumberEditable && d.diskCaseEditable);
    // The short size is cut, not rounded: 1,234,567 / 1,048,576 is 1.177, shown as 1.17.
    EXPECT_EQ(d.fdTotalSize, QStringLiteral("1.17 MB (1,234,567 bytes)"));
    EXPECT_EQ(d.fdFreeSpace, QStringLiteral("999 bytes"));
    EXPECT_EQ(d.fdCapacity, lngNA);
    EXPECT_EQ(d.fdContains1, Scanner::LanguageConvertedScanResults(1, 1));
    EXPECT_EQ(d.fdDiskNumber, QString());
    // The stored path ends in a slash, but the chooser shows the mount point without it.
    EXPECT_EQ(d.cmbLetter, QStringLiteral("/media/usb"));
    EXPECT_EQ(d.letters.last(), QStringLiteral("?:"));
    EXPECT_TRUE(d.letters.contains(QStringLiteral("/media/usb")));
    EXPECT_EQ(d.layouts, QList<int>{6});
    EXPECT_TRUE(d.rows().description && d.rows().categoryAndLocation);
    // The choosers list every node below the root in tree order, indented by depth.
    QStringList boxes;
    for (const auto& item : d.boxes)
        boxes << QStringLiteral("%1%2").arg(QString(item.indent, u'>'), item.text);
    EXPECT_EQ(boxes.join(u','), QStringLiteral("%1,>%2,>%3,%4").arg(lngCabinetAD, lngShelf1, lngShelf2, lngOthers));
    // The loan page is the last one: index 1 of two pages here, index 2 of three for a disk of a
    // folder.
    EXPECT_EQ(disk(1, true).startPage, 1);
}

TEST_F(Properties, ADiskEnteredByHandAndADiskOfAFolder)
{
    addDisk(1, 1, 1);
    exec(QStringLiteral("UPDATE CDs SET Drive_Folder = '?:\\', DiskNumber = 7 WHERE IDCD = 1"));
    const ItemProperties hand = disk(1);
    EXPECT_EQ(hand.ItemKind, 1);
    EXPECT_EQ(hand.cmbLetter, QStringLiteral("?:"));
    // The placeholder is both the current letter and a fixed choice, yet must be offered just
    // once.
    EXPECT_EQ(hand.letters.count(QStringLiteral("?:")), 1);
    EXPECT_EQ(hand.fdDiskNumber, QStringLiteral("7"));
    EXPECT_FALSE(hand.rows().description);

    addDisk(2, 1, 1, -1, QStringLiteral("FIXED"), true);
    exec(QStringLiteral("UPDATE CDs SET Drive_Folder = '/home/Photos/', DriveRoot = '/', Label = '' "
                        "WHERE IDCD = 2"));
    const ItemProperties folder = disk(2, true);
    EXPECT_EQ(folder.ItemKind, 2);
    EXPECT_EQ(folder.fdName, QStringLiteral("Disk 2"));
    EXPECT_TRUE(folder.nameEditable);
    // The location is the parent of the catalogued folder: /home/Photos/ gives /home.
    EXPECT_EQ(folder.fdLocation, QStringLiteral("/home"));
    EXPECT_EQ(folder.fdDriveShow, QStringLiteral("Disk /"));
    EXPECT_EQ(folder.fdContains1, lngNA);
    EXPECT_EQ(folder.pages.size(), 3u);
    EXPECT_EQ(folder.startPage, 2);
    EXPECT_EQ(folder.layouts, (QList<int>{4, 6}));
    EXPECT_FALSE(folder.rows().modified);
}

TEST_F(Properties, EntriesOneByOneAndTogether)
{
    volumeDisk(1);
    addEntry(1, 11, QStringLiteral("a.txt"), false, 999, QStringLiteral("Hidden = -1"));
    addEntry(2, 11, QStringLiteral("b.txt"), false, 1000);
    addEntry(3, 11, QStringLiteral("Sub"), true, 5, QStringLiteral("ContainsOfFiles = 1"));
    addEntry(4, 10, QStringLiteral("Track01.cda"), false, 1,
             QStringLiteral("IsAudio = -1, TrackN = 1, IsRenamed = -1, RealName = 'r.cda', ElementName = 'Song'"));

    const ItemProperties several = entries({1, 2, 3});
    // Three files are a.txt, b.txt and the one counted inside Sub; the one folder is Sub itself.
    EXPECT_EQ(several.fdName, Scanner::LanguageConvertedScanResults(3, 1));
    EXPECT_EQ(several.fdLocation, lngAllInPrefix + QStringLiteral(" /media/usb/Music"));
    EXPECT_EQ(several.fdType, lngMultipleTypes);
    // Only a.txt is hidden among the three, which gives the mixed state 2 rather than 0 or 1.
    EXPECT_EQ(several.chH, 2);
    EXPECT_EQ(several.chR, 0);
    // The sum is 999 + 1000 + 5 = 2004 bytes; 2004 / 1024 is 1.957, cut to 1.95.
    EXPECT_EQ(several.fdSize, QStringLiteral("1.95 KB (2,004 bytes)"));
    EXPECT_TRUE(several.fdComment.isEmpty());
    EXPECT_FALSE(several.rows().comment || several.rows().created);

    const ItemProperties two = entries({1, 4});
    // Entry 1 lies in folder 11 and entry 4 in folder 10, so no single location fits.
    EXPECT_EQ(two.fdLocation, lngVariousFolders);

    const ItemProperties files = entries({1, 2});
    EXPECT_TRUE(files.fdType.startsWith(lngAllOfTypePrefix + u' '));

    const ItemProperties track = entries({4});
    EXPECT_EQ(track.ItemKind, 4);
    EXPECT_EQ(track.fdTrackN, lngTrack + QStringLiteral(" 1"));
    EXPECT_TRUE(track.aliasSelected && track.nameEditable);
    // For a renamed entry ElementName holds the alias and RealName the scanned name, so the real
    // name is r.cda and not Song.
    EXPECT_EQ(track.ElementRealName, QStringLiteral("r.cda"));
    EXPECT_EQ(track.fdLocation, QStringLiteral("/media/usb"));

    const ItemProperties sub = entries({3});
    EXPECT_EQ(sub.ItemKind, 3);
    EXPECT_EQ(sub.layouts, QList<int>{2});
}

TEST_F(Properties, TheSummaryReadsNothing)
{
    ItemProperties d;
    d.IsTrash = true;
    d.pDisks = 2;
    d.pFolders = 3;
    d.pFiles = 4;
    d.pTotalSize = 1234567;
    d.load();
    // Nine is the sum of 2 disks, 3 folders and 4 files set by the test; no catalog row stands
    // behind these totals.
    EXPECT_EQ(d.fdName, Lists::LanguageConvertedObjects(9));
    EXPECT_EQ(d.lbType, lngDisksLabel);
    EXPECT_EQ(d.lbContains, lngTotalSizePrefix + u' ');
    EXPECT_EQ(d.fdContains, QStringLiteral("1.17 MB (1,234,567 bytes)"));
    EXPECT_EQ(d.ItemKind, 0);
    // OK closes without a transaction, also on a catalog that refuses writes.
    CatalogDatabase.setQueryOnly(true);
    EXPECT_TRUE(d.confirm());
    CatalogDatabase.setQueryOnly(false);
}

TEST_F(Properties, TheDiskNumberField)
{
    struct Case {
        const char* typed;
        // Leading zeros are dropped, and 0 becomes empty because an empty field stands for no
        // number.
        const char* kept;
    } cases[] = {{"007", "7"}, {"0", ""}, {"", ""}, {"12", "12"}};
    for (const Case& c : cases)
        EXPECT_EQ(ItemProperties::normalizedDiskNumber(QString::fromLatin1(c.typed)), QString::fromLatin1(c.kept));
    EXPECT_TRUE(ItemProperties::diskNumberKeyAllowed(u'5'));
    // Character 8 is Backspace, which must pass the filter or a typed digit could not be deleted.
    EXPECT_TRUE(ItemProperties::diskNumberKeyAllowed(QChar(8)));
    EXPECT_FALSE(ItemProperties::diskNumberKeyAllowed(u'a'));
}

TEST_F(Properties, OkStoresTheDiskTextsAndMovesItsPathsWithItsRoot)
{
    volumeDisk(1);
    listDisk(1);
    ItemProperties d = disk(1);
    // The outer spaces are typed on purpose: the stored name has to come out trimmed.
    d.fdDriveShow = QStringLiteral("  Holiday  ");
    d.fdComment = QStringLiteral("first\rsecond");
    d.fdDiskNumber = QStringLiteral("12");
    d.cmbLetter = QStringLiteral("?:");
    ASSERT_TRUE(d.confirm());
    EXPECT_EQ(column(QStringLiteral("SELECT FolderName || '|' || Comment || '|' || DiskNumber FROM CDs")),
              QStringLiteral("Holiday|first\rsecond|12"));
    // Only the root at the start of each path is exchanged, so /media/usb/Music/ becomes ?:\Music/
    // and keeps its own slash. The final dash is DriveRoot, which is NULL while the disk has no
    // volume.
    EXPECT_EQ(paths(1), QStringLiteral("?:\\ ?:\\Music/ ?:\\Music/ ?:\\|-"));
    const Lists::DiskRow& row = list.row(0);
    EXPECT_EQ(row.name, QStringLiteral("Holiday"));
    // The list shows only the first line of a comment with several lines and marks the rest with
    // dots, while the catalog keeps the full text.
    EXPECT_EQ(row.comment, QStringLiteral("first ..."));
    EXPECT_EQ(row.letter, QStringLiteral("?:"));

    // Back onto a volume: the placeholder is replaced everywhere.
    ItemProperties again = disk(1);
    EXPECT_EQ(again.cmbLetter, QStringLiteral("?:"));
    again.cmbLetter = QStringLiteral("/media/disk");
    ASSERT_TRUE(again.confirm());
    EXPECT_EQ(paths(1), QStringLiteral("/media/disk/ /media/disk/Music/ /media/disk/Music/ /media/disk/|/media/disk/"));
}

TEST_F(Properties, ANumberOfAnotherDiskIsRefusedAndAFailedSaveStoresNothing)
{
    volumeDisk(1);
    addDisk(2, 1, 1);
    exec(QStringLiteral("UPDATE CDs SET DiskNumber = 5 WHERE IDCD = 2"));
    lend(1, 1, true, QDate(2024, 1, 2), QStringLiteral("old"));
    ItemProperties d = disk(1);
    d.fdDiskNumber = QStringLiteral("5");
    EXPECT_FALSE(d.confirm());
    // The prompt list holds this one text, so the refusal was reported exactly once.
    EXPECT_EQ(prompts.texts(), QStringList{lngDiskIDExists});
    EXPECT_EQ(prompts.shown().front().icon, Prompts::Icon::Warning);

    // A number beyond the field is refused before anything is written.
    d.fdDiskNumber = QStringLiteral("99999999999");
    // 99,999,999,999 is far above 2,147,483,647, the largest signed 32-bit number, so the
    // conversion raises an overflow instead of storing a wrapped value.
    EXPECT_EQ(TestCatalog::errorNumber([&] { d.confirm(); }), RunTimeError::Overflow);
    ErrorHandling::resetState();
    // Returned, then a save that fails at its last statement (the end of the loan): the
    // catalog stays as it was, and the queue stays for another OK.
    d.loan.endLoan();
    d.fdComment = QStringLiteral("new");
    d.fdDiskNumber = QStringLiteral("6");
    exec(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE OF IDB ON CDs BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_NE(TestCatalog::errorNumber([&] { d.confirm(); }), 0);
    ErrorHandling::resetState();
    exec(QStringLiteral("DROP TRIGGER Refuse"));
    // No comment, borrower 1 and number 0 are the values from before OK: the new comment and the
    // number 6 were undone with the loan.
    EXPECT_EQ(column(QStringLiteral("SELECT IFNULL(Comment, '-') || ' ' || IDB || ' ' || DiskNumber FROM CDs "
                                    "WHERE IDCD = 1")),
              QStringLiteral("- 1 0"));
    EXPECT_EQ(column(QStringLiteral("SELECT Count(*) FROM LoanHistory")), QStringLiteral("0"));
    // The same object is confirmed again without another endLoan(), which works only if the failed
    // attempt kept the queued return.
    ASSERT_TRUE(d.confirm());
    EXPECT_EQ(column(QStringLiteral("SELECT Comment || IDB || IFNULL(LoanStart, '-') FROM CDs WHERE IDCD = 1")),
              QStringLiteral("new-1-"));
    // The history was empty, so numbering starts at 1; the comment comes from the loan that ended.
    EXPECT_EQ(column(QStringLiteral("SELECT IDHistory || ' ' || LoanComment FROM LoanHistory")),
              QStringLiteral("1 old"));
}

TEST_F(Properties, AFailedSaveLeavesTheListedTextsAsTheCatalogHoldsThem)
{
    volumeDisk(1);
    lend(1, 1, true, QDate(2024, 1, 2));
    listDisk(1);
    ItemProperties d = disk(1);
    d.loan.endLoan();
    d.fdDriveShow = QStringLiteral("Holiday");
    d.fdComment = QStringLiteral("new");
    exec(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE OF IDB ON CDs BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_NE(TestCatalog::errorNumber([&] { d.confirm(); }), 0);
    ErrorHandling::resetState();
    // The list is not covered by the database's rollback, so its texts may change only once the
    // save has succeeded.
    EXPECT_EQ(list.row(0).name, QStringLiteral("Disk 1"));
    EXPECT_EQ(list.row(0).comment, QString());

    exec(QStringLiteral("DROP TRIGGER Refuse"));
    ASSERT_TRUE(d.confirm());
    EXPECT_EQ(list.row(0).name, QStringLiteral("Holiday"));
    EXPECT_EQ(list.row(0).comment, QStringLiteral("new"));
}

TEST_F(Properties, TheLoanPageQueuesAndOkStores)
{
    addDisk(1, 1, 1);
    lend(1, 1, false, QDate(2024, 1, 2), QStringLiteral("c"));
    // The start days run against the numbers, 12 before 7, so sorting by number would be noticed.
    // Row 13 names contact 99, which does not exist.
    exec(QStringLiteral("INSERT INTO LoanHistory (IDHistory, IDCD, IDB, IsLend, LoanStart) VALUES "
                        "(7, 1, 1, 0, 2), (12, 1, 2, -1, 1), (13, 1, 99, 0, 3)"));
    ItemProperties d = disk(1);
    LoanPage& l = d.loan;
    EXPECT_EQ(l.borrower, QStringLiteral("Quilleran"));
    EXPECT_EQ(l.loanType, LoanPage::Borrow);
    EXPECT_EQ(l.loanEnd, today());
    EXPECT_TRUE(l.returnedEnabled && l.cancelLoanEnabled && l.infoEnabled && !l.newLoanEnabled);
    // Oldest first; a contact that no longer exists is not listed.
    ASSERT_EQ(l.history.size(), 2u);
    EXPECT_EQ(l.history[0].key + l.history[1].key, QStringLiteral("ID12ID7"));

    l.endLoan();
    // The number is 14 because row 13 counts although the page does not list it; going by the
    // listed rows would give 13 and clash.
    EXPECT_EQ(l.queuedHistory->IDHistory, 14);
    EXPECT_TRUE(l.history.back().pending);
    EXPECT_TRUE(l.NewDiskBor.isEmpty() && l.newLoanEnabled && !l.returnedEnabled);
    // The higher index goes first, so index 0 still means row 12 afterwards. Both numbers are only
    // noted for deletion until OK.
    l.deleteHistoryRow(1);
    l.deleteHistoryRow(0);
    EXPECT_EQ(l.HistoryDeleteList, (QList<qint32>{7, 12}));
    // A new loan to Bob, with a quote in its comment.
    l.startLoan(false, QStringLiteral("ID2"), QStringLiteral("Bob"));
    l.comment = QStringLiteral("Bob's copy");
    EXPECT_TRUE(l.LoanChanged && l.cancelLoanEnabled && !l.returnedEnabled);
    ASSERT_TRUE(d.confirm());
    // Rows 7 and 12 are gone, the unlisted 13 is untouched, and 14 is the ended loan with its old
    // comment, not the one typed for Bob.
    EXPECT_EQ(column(QStringLiteral("SELECT IDHistory || ' ' || IFNULL(LoanComment, '-') FROM LoanHistory "
                                    "ORDER BY IDHistory")),
              QStringLiteral("13 - 14 c"));
    // The false given to startLoan is stored as IsLend -1, a disk lent out, so that argument must
    // not be read as an isLend flag.
    EXPECT_EQ(column(QStringLiteral("SELECT IDB || ' ' || IsLend || ' ' || LoanComment FROM CDs")),
              QStringLiteral("2 -1 Bob's copy"));

    // The pending row deleted: the loan still ends, no history row is written.
    ItemProperties again = disk(1);
    again.loan.endLoan();
    // The pending return is the last row of the history. Deleting it drops the queued record but
    // leaves the borrower cleared.
    again.loan.deleteHistoryRow(int(again.loan.history.size()) - 1);
    EXPECT_FALSE(again.loan.queuedHistory);
    ASSERT_TRUE(again.confirm());
    EXPECT_EQ(column(QStringLiteral("SELECT Count(*) FROM LoanHistory")), QStringLiteral("2"));
    EXPECT_EQ(column(QStringLiteral("SELECT IDB FROM CDs")), QStringLiteral("-1"));
}

TEST_F(Properties, OkStoresAnEntrysNames)
{
    volumeDisk(1);
    addEntry(1, 11, QStringLiteral("a.txt"), false, 1);
    ItemProperties d = entries({1});
    EXPECT_FALSE(d.nameEditable);
    // Option 1 selects the alias and makes the name count as typed; option 0 goes back to the real
    // name.
    d.chooseNameOption(1);
    d.fdName = QStringLiteral("mine.txt");
    d.fdComment = QStringLiteral("note");
    ASSERT_TRUE(d.confirm());
    // Read as mine.txt, a.txt, -1 and note: the alias takes over ElementName while the scanned
    // name moves to RealName.
    EXPECT_EQ(column(QStringLiteral("SELECT ElementName || RealName || IsRenamed || Comment FROM Elements")),
              QStringLiteral("mine.txta.txt-1note"));
    // The alias typed back to the scanned name keeps no other name; "Real name" keeps a
    // typed alias for a switch back.
    ItemProperties back = entries({1});
    back.chooseNameOption(0);
    EXPECT_EQ(back.fdName, QStringLiteral("a.txt"));
    back.chooseNameOption(1);
    EXPECT_EQ(back.fdName, QStringLiteral("mine.txt"));
    back.fdName = QStringLiteral("a.txt");
    ASSERT_TRUE(back.confirm());
    // The dash is a NULL RealName and 0 is IsRenamed: an alias equal to the scanned name counts as
    // no renaming, even with the alias option selected.
    EXPECT_EQ(column(QStringLiteral("SELECT ElementName || IFNULL(RealName, '-') || IsRenamed FROM Elements")),
              QStringLiteral("a.txt-0"));
}

} // namespace
