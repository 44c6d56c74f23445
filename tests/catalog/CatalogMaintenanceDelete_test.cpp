// Deleting disks from a real catalog: one disk, the disks of a category or location subtree
// and every disk, with their folders, elements, search scopes and loan history; the scopes of
// a deleted subtree; and the delete command, whose question comes before the transaction and
// whose window changes come after the commit.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/RunTimeErrors.h"
#include "catalog/CatalogMaintenance.h"
#include "core/UserSettings.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using TestCatalog::errorNumber;

namespace {

// A main window that records what it is asked to do, and whether the catalog was still in
// a transaction at that moment.
class RecordingDisks : public MainFormDisks {
public:
    // Key of the disk the command acts on, "ID" followed by the disk number, as in "ID1". An empty
    // text stands for no selection.
    QString selected;
    // Compared with the selected key: when both name the same disk, its contents are on show and
    // have to be emptied as well.
    QString remembered;
    // Calls in the order they arrive. removeDiskRow adds its key, so a test also sees which row
    // went.
    QStringList calls;
    // Sticky: one call inside a transaction keeps it true for the rest of the test, whatever
    // follows.
    bool changedInTransaction = false;
    // Starts at -1 so that a refresh that never came differs from one that found an empty catalog.
    qint64 disksSeenByCounters = -1;

    QString selectedDiskKey() const override { return selected; }
    QString rememberedKey() const override { return remembered; }
    void clearDiskSelection() override { record(QStringLiteral("clearDiskSelection")); }
    void MenuNoBorrow() override { record(QStringLiteral("MenuNoBorrow")); }
    void removeDiskRow(const QString& key) override { record(QStringLiteral("removeDiskRow ") + key); }
    void clearDiskContents() override { record(QStringLiteral("clearDiskContents")); }
    void UpdateCounters() override
    {
        record(QStringLiteral("UpdateCounters"));
        // Counts the rows at the moment of the call. A refresh that ran ahead of the deletion
        // would see 2 disks instead of 1.
        disksSeenByCounters = CatalogDatabase.lookup(QStringLiteral("SELECT Count(*) FROM CDs")).toLongLong();
    }

private:
    void record(const QString& call)
    {
        calls << call;
        changedInTransaction = changedInTransaction || CatalogDatabase.inTransaction();
    }
};

// Answers questions like ScriptedPrompts and notes whether a transaction was open meanwhile.
class PromptsWatchingTheTransaction : public ScriptedPrompts {
public:
    bool askedInTransaction = false;
    Prompts::Answer show(const Prompts::Message& message) override
    {
        // Looks at the transaction before the scripted answer is given, and keeps an earlier hit.
        askedInTransaction = askedInTransaction || CatalogDatabase.inTransaction();
        return ScriptedPrompts::show(message);
    }
};

// Gives each test a fresh catalog file in its own temporary folder, with the three trees filled
// and no disks. The catalog, its path and the open flags are globals, so SetUp and TearDown have
// to set and clear them in pairs.
class DeletingDisks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorHandling::resetState();
        CatalogPath = dir.filePath(QStringLiteral("disks.tnwc"));
        CatalogDatabase = TestCatalog::create(CatalogPath);
        WorkspaceOpen = DatabaseOpen = true;
        // The rows of each test need not reach the disk one by one.
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
        seedTrees();
    }
    // Runs for every test, including those that never installed the window or already took it out.
    // The window is a member of the fixture, so it must be uninstalled here, before it is
    // destroyed.
    void TearDown() override
    {
        MainFormDisks::uninstall(&window);
        // A test that threw between BeginTrans and CommitTrans leaves its transaction open; it has
        // to end before the database is closed.
        CatalogWorkspace.rollbackQuietly();
        CatalogDatabase.close();
        CatalogPath.clear();
        WorkspaceOpen = DatabaseOpen = false;
        // A global preference: left on, it would make the command ask in a later test that expects
        // no question.
        DeleteDiskWarningPref = false;
        ErrorHandling::resetState();
    }

    static void exec(const QString& sql, const QVariantList& params = {}) { CatalogDatabase.execute(sql, params); }

    // Categories 0 (root), 1, 2, 5 with 7 below it and 9 below 7, 12 and 22; locations 0, 1
    // with 3 below it, and 5; contacts 0 and 5.
    static void seedTrees()
    {
        // The table name is put into the text because SQL cannot bind identifiers; the values are
        // bound.
        const auto node = [](const char* table, int id, const char* pedigree) {
            exec(QStringLiteral("INSERT INTO %1 (ID, Name, Pedigree) VALUES (?, ?, ?)").arg(QLatin1String(table)),
                 {id, QStringLiteral("Node %1").arg(id), QString::fromLatin1(pedigree)});
        };
        // A pedigree lists the IDs from the root down to the node itself, each between "ID" and
        // "E". The two marks keep numbers apart: "ID2E" occurs neither in "ID0EID12E" nor in
        // "ID0EID22E", while "ID5E" occurs in the pedigrees of 5, 7 and 9.
        node("Categories", 0, "ID0E");
        node("Categories", 1, "ID0EID1E");
        node("Categories", 2, "ID0EID2E");
        node("Categories", 5, "ID0EID5E");
        node("Categories", 7, "ID0EID5EID7E");
        node("Categories", 9, "ID0EID5EID7EID9E");
        node("Categories", 12, "ID0EID12E");
        node("Categories", 22, "ID0EID22E");
        // Boxes holds the locations and Borrows the contacts. IDs such as 5 occur in all three
        // trees on purpose, so work done in the wrong tree shows.
        node("Boxes", 0, "ID0E");
        node("Boxes", 1, "ID0EID1E");
        node("Boxes", 3, "ID0EID1EID3E");
        node("Boxes", 5, "ID0EID5E");
        node("Borrows", 0, "ID0E");
        node("Borrows", 5, "ID0EID5E");
    }

    // A disk in category idc and location idx with `folders` folders of three entries each,
    // one disk scope and one finished loan.
    static void addDisk(int IDCD, int idc, int idx, int folders = 2)
    {
        exec(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX) VALUES (?, ?, ?, ?)"),
             {IDCD, QStringLiteral("Disk %1").arg(IDCD), idc, idx});
        for (int f = 0; f < folders; ++f) {
            // Derives unique keys from the disk number: disk 12 gets folders 1200 and 1201, and
            // folder 1201 gets elements 12010 to 12012. This holds for up to 100 folders a disk.
            const int IDPATH = IDCD * 100 + f;
            exec(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (?, ?, ?)"),
                 {IDPATH, IDCD, QStringLiteral("/f%1/").arg(f)});
            for (int e = 0; e < 3; ++e)
                exec(QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName) VALUES (?, ?, 'x')"),
                     {IDPATH * 10 + e, IDPATH});
        }
        addScope(IDCD, std::nullopt);
        exec(QStringLiteral("INSERT INTO LoanHistory (IDHistory, IDCD, IDB) VALUES (?, ?, 5)"), {IDCD, IDCD});
    }

    // Without a mode the row is stored with a NULL Mode and IDCD is a disk number. With mode 0, 1
    // or 2, IDCD is the ID of a category, location or contact instead, so the same number can mean
    // four different things.
    static void addScope(int IDCD, std::optional<int> mode)
    {
        exec(QStringLiteral("INSERT INTO SearchWhere (IDCD, Path, Mode) VALUES (?, 'scope', ?)"),
             {IDCD, mode ? QVariant(*mode) : QVariant()});
    }

    // The keys of a table in order, as one text ("1 2 5").
    static QString keys(const QString& sql)
    {
        // Reads the first column only. A query without rows gives an empty text, which is what the
        // case that deletes every disk expects.
        Statement s = CatalogDatabase.prepare(sql);
        QStringList out;
        while (s.step())
            out << s.columnText(0);
        return out.join(u' ');
    }
    static QString disks() { return keys(QStringLiteral("SELECT IDCD FROM CDs ORDER BY IDCD")); }
    // The disks that still own folders, elements, disk scopes and loans.
    static QString disksWithFolders() { return keys(QStringLiteral("SELECT DISTINCT IDCD FROM Paths ORDER BY IDCD")); }
    // The disk number is not taken from Elements but reached through the folder that holds the
    // element.
    static QString disksWithElements()
    {
        return keys(QStringLiteral("SELECT DISTINCT IDCD FROM Elements INNER JOIN Paths ON Elements.IDPATH = "
                                   "Paths.IDPATH ORDER BY IDCD"));
    }
    static QString disksWithScopes()
    {
        return keys(QStringLiteral("SELECT IDCD FROM SearchWhere WHERE Mode IS NULL ORDER BY IDCD"));
    }
    static QString disksWithLoans() { return keys(QStringLiteral("SELECT IDCD FROM LoanHistory ORDER BY IDCD")); }
    // Gives mode and node as pairs, "0:1 1:1 2:1" for node 1 in each of the three trees.
    static QString nodeScopes()
    {
        return keys(QStringLiteral("SELECT Mode || ':' || IDCD FROM SearchWhere WHERE Mode IS NOT NULL "
                                   "ORDER BY Mode, IDCD"));
    }
    // The letter tells the trees apart where IDs are equal: C5, B5 and P5 are three nodes.
    static QString trees()
    {
        return keys(QStringLiteral("SELECT 'C' || ID FROM Categories UNION ALL SELECT 'B' || ID FROM Boxes "
                                   "UNION ALL SELECT 'P' || ID FROM Borrows"));
    }

    // Every disk owns folders, elements, a disk scope and a loan: all five lists are equal.
    void expectDisks(const QString& expected)
    {
        // A disk added with no folders is missing from the folder and element lists, so these
        // checks can only pass once such a disk is gone.
        EXPECT_EQ(disks(), expected);
        EXPECT_EQ(disksWithFolders(), expected);
        EXPECT_EQ(disksWithElements(), expected);
        EXPECT_EQ(disksWithScopes(), expected);
        EXPECT_EQ(disksWithLoans(), expected);
    }

    // DeleteCD and SearchWhereCat work inside a transaction their caller opens, and this plays the
    // caller. If f throws, the commit is skipped and TearDown rolls back. PreDeleteCD is called
    // without it, since the command runs its own transaction.
    static void inTransaction(const std::function<void()>& f)
    {
        CatalogWorkspace.BeginTrans();
        f();
        CatalogWorkspace.CommitTrans();
    }

    // Removes the folder with the catalog file when the fixture is destroyed, which is after
    // TearDown has closed the database.
    QTemporaryDir dir;
    RecordingDisks window;
};

TEST_F(DeletingDisks, OneDiskGoesWithWhatHangsOnItAndNodeScopesStay)
{
    // Both disks share category and location, so only the disk number can tell them apart.
    addDisk(1, 1, 1);
    addDisk(2, 1, 1);
    // Node scopes whose node ID equals the disk's.
    addScope(1, 0);
    addScope(1, 1);
    addScope(1, 2);

    inTransaction([] { CatalogMaintenance::DeleteCD(1, CatalogMaintenance::DiskMode); });
    expectDisks(QStringLiteral("2"));
    // All three rows hold IDCD 1, the number of the deleted disk, and stay because their Mode is
    // not NULL.
    EXPECT_EQ(nodeScopes(), QStringLiteral("0:1 1:1 2:1"));
}

TEST_F(DeletingDisks, ADiskAddedByHandWithoutFoldersIsDeleted)
{
    // Disk 4 has a scope and a loan but no folders or elements, so a deletion that started from
    // its folders would find nothing.
    addDisk(4, 1, 1, 0);
    addDisk(6, 1, 1);
    inTransaction([] { CatalogMaintenance::DeleteCD(4, CatalogMaintenance::DiskMode); });
    expectDisks(QStringLiteral("6"));
}

TEST_F(DeletingDisks, ASubtreeTakesTheDisksOfItsNodesOnly)
{
    struct Case {
        qint16 mode;
        qint32 node;
        const char* left;
    };
    // The last field lists the disks that must remain. Category 5 takes disks 13, 15 and 16, which
    // lie in 5, 7 and 9. Category 2 takes only disk 12, though disks 10 and 11 lie in 12 and 22.
    // Location 1 takes 10, 14 and 16 directly and 12 through location 3. The root takes
    // everything, and location 4 does not exist, so nothing goes.
    const Case cases[] = {
        // Category 5 with 7 and 9 below it; 12 and 22 hold the digits but are not below it.
        {CatalogMaintenance::CategoryTree, 5, "10 11 12 14"},
        {CatalogMaintenance::CategoryTree, 2, "10 11 13 14 15 16"},
        {CatalogMaintenance::CategoryTree, 9, "10 11 12 13 14 15"},
        {CatalogMaintenance::CategoryTree, 0, ""},
        // Location 1 with 3 below it.
        {CatalogMaintenance::LocationTree, 1, "11 13 15"},
        {CatalogMaintenance::LocationTree, 3, "10 11 13 14 15 16"},
        {CatalogMaintenance::LocationTree, 4, "10 11 12 13 14 15 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", node " << c.node);
        // SetUp runs once for the whole test, not per case, so the disks of the previous case are
        // cleared before the same numbers are added again.
        exec(QStringLiteral("DELETE FROM CDs"));
        exec(QStringLiteral("DELETE FROM Paths"));
        exec(QStringLiteral("DELETE FROM Elements"));
        exec(QStringLiteral("DELETE FROM SearchWhere"));
        exec(QStringLiteral("DELETE FROM LoanHistory"));
        addDisk(10, 12, 1); // disk, category, location
        addDisk(11, 22, 5);
        addDisk(12, 2, 3);
        addDisk(13, 5, 5);
        addDisk(14, 1, 1);
        addDisk(15, 7, 5);
        addDisk(16, 9, 1);
        inTransaction([&] { CatalogMaintenance::DeleteCD(c.node, c.mode); });
        expectDisks(QString::fromLatin1(c.left));
        // Only disks go; the nodes of the deleted subtree stay in their tree.
        EXPECT_EQ(trees(), QStringLiteral("C0 C1 C2 C5 C7 C9 C12 C22 B0 B1 B3 B5 P0 P5"));
    }
}

TEST_F(DeletingDisks, ClearingEmptiesTheDiskTablesAndKeepsTheTrees)
{
    addDisk(1, 1, 1);
    addDisk(2, 5, 3, 0);
    // A category scope, which deleting a single disk would keep; clearing the catalog removes it
    // too.
    addScope(5, 0);
    inTransaction([] { CatalogMaintenance::DeleteCD(CatalogMaintenance::AllDisks, CatalogMaintenance::DiskMode); });
    // Counts the rows of each table directly, because the lists in expectDisks leave out node
    // scopes.
    for (const char* table : {"Elements", "Paths", "SearchWhere", "LoanHistory", "CDs"})
        EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT Count(*) FROM ") + QLatin1String(table)).toInt(), 0)
            << table;
    EXPECT_EQ(trees(), QStringLiteral("C0 C1 C2 C5 C7 C9 C12 C22 B0 B1 B3 B5 P0 P5"));
}

TEST_F(DeletingDisks, TheScopesOfASubtreeGoInItsOwnTreeOnly)
{
    struct Case {
        qint16 mode;
        qint32 node;
        const char* left;
    };
    // Category 5 loses 0:5, 0:7 and 0:9, while 1:5 and 2:5 keep the same number in other trees.
    // Location 1 has no scope of its own here, but loses 1:3 from the node below it; 0:1 stays.
    const Case cases[] = {
        {CatalogMaintenance::CategoryTree, 5, "0:1 0:12 1:5 1:3 2:5"},
        {CatalogMaintenance::LocationTree, 1, "0:1 0:5 0:7 0:9 0:12 1:5 2:5"},
        {CatalogMaintenance::ContactTree, 5, "0:1 0:5 0:7 0:9 0:12 1:5 1:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", node " << c.node);
        exec(QStringLiteral("DELETE FROM SearchWhere"));
        for (const int node : {1, 5, 7, 9, 12})
            addScope(node, 0);
        addScope(5, 1);
        addScope(3, 1);
        addScope(5, 2);
        addScope(5, std::nullopt); // the scope of disk 5
        inTransaction([&] { CatalogMaintenance::SearchWhereCat(c.node, c.mode); });
        // Sorted by rowid, the order of insertion, so 1:5 comes before 1:3. nodeScopes would sort
        // them by number.
        EXPECT_EQ(keys(QStringLiteral("SELECT Mode || ':' || IDCD FROM SearchWhere WHERE Mode IS NOT NULL "
                                      "ORDER BY Mode, rowid")),
                  QString::fromLatin1(c.left));
        // The scope of disk 5 survives even where node 5 is the one deleted.
        EXPECT_EQ(disksWithScopes(), QStringLiteral("5"));
    }
}

TEST_F(DeletingDisks, AnUnknownModeIsRefusedAndDeletesNothing)
{
    addDisk(1, 1, 1);
    CatalogWorkspace.BeginTrans();
    // The two functions accept different modes: SearchWhereCat also handles contacts, while
    // DeleteCD knows disks, categories and locations and refuses 2.
    EXPECT_EQ(errorNumber([] { CatalogMaintenance::DeleteCD(1, 2); }), RunTimeError::InvalidCall);
    EXPECT_EQ(errorNumber([] { CatalogMaintenance::SearchWhereCat(1, 3); }), RunTimeError::InvalidCall);
    CatalogWorkspace.Rollback();
    expectDisks(QStringLiteral("1"));
}

// --- the delete command ---

class DeleteCommand : public DeletingDisks {
protected:
    void SetUp() override
    {
        // The base comes first, since the disks need the open catalog and its trees. Disk 1 is
        // selected and disk 2 remembered, so by default the deleted disk is not the one on show.
        DeletingDisks::SetUp();
        addDisk(1, 5, 1);
        addDisk(2, 7, 3);
        window.selected = QStringLiteral("ID1");
        window.remembered = QStringLiteral("ID2");
        MainFormDisks::install(&window);
    }
};

TEST_F(DeleteCommand, WithoutASelectedDiskNothingIsAskedOrDeleted)
{
    PromptsWatchingTheTransaction prompts;
    // With the warning on, a command that got past its first checks would show up as a question.
    DeleteDiskWarningPref = true;
    window.selected.clear();
    CatalogMaintenance::PreDeleteCD(true);
    // Now the other way round: a disk is selected, but no window is installed to report it.
    MainFormDisks::uninstall(&window);
    window.selected = QStringLiteral("ID1");
    CatalogMaintenance::PreDeleteCD(true); // no main window
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(window.calls.isEmpty());
    expectDisks(QStringLiteral("1 2"));
}

TEST_F(DeleteCommand, TheQuestionDefaultsToNoAndComesBeforeTheTransaction)
{
    PromptsWatchingTheTransaction prompts;
    DeleteDiskWarningPref = true;
    // No answer is queued, so the default is taken and the disk stays.
    CatalogMaintenance::PreDeleteCD(false); // Enter takes the default
    ASSERT_EQ(prompts.shown().size(), 1u);
    const Prompts::Message& asked = prompts.shown()[0];
    EXPECT_EQ(asked.text, lngConfirmDeleteDisk + QStringLiteral("\n\nDisk 1")); // it names the disk
    EXPECT_EQ(asked.buttons, Prompts::Buttons::YesNo);
    EXPECT_EQ(asked.defaultAnswer, Prompts::Answer::No);
    EXPECT_EQ(asked.icon, Prompts::Icon::Warning);
    EXPECT_FALSE(prompts.askedInTransaction);
    EXPECT_TRUE(window.calls.isEmpty());
    expectDisks(QStringLiteral("1 2"));

    // The answer has to be queued before the command runs, because the question is asked during
    // the call.
    prompts.answerNext(Prompts::Answer::Yes);
    CatalogMaintenance::PreDeleteCD(false);
    EXPECT_FALSE(prompts.askedInTransaction);
    expectDisks(QStringLiteral("2"));
}

TEST_F(DeleteCommand, TheWindowChangesAfterTheCommit)
{
    struct Case {
        bool fromTab;
        const char* remembered;
        bool contentsEmptied;
    };
    // Disk 1 is selected in every case. Its contents are emptied when the command comes from the
    // tab, or when the remembered key is also ID1; only the first case meets neither condition.
    const Case cases[] = {
        {false, "ID2", false}, // the context menu on another disk than the one shown
        {false, "ID1", true},
        {true, "ID2", true}, // the Disks menu
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fromTab " << c.fromTab << ", remembered " << c.remembered);
        // Each case deletes disk 1, so from the second case on it has to be put back. Disk 2 stays
        // throughout.
        if (disks() != QStringLiteral("1 2"))
            addDisk(1, 5, 1);
        window.calls.clear();
        window.remembered = QString::fromLatin1(c.remembered);
        ScriptedPrompts prompts;
        DeleteDiskWarningPref = false;

        CatalogMaintenance::PreDeleteCD(c.fromTab);
        EXPECT_TRUE(prompts.shown().empty());
        expectDisks(QStringLiteral("2"));
        QStringList expected{QStringLiteral("clearDiskSelection"), QStringLiteral("MenuNoBorrow"),
                             QStringLiteral("removeDiskRow ID1")};
        if (c.contentsEmptied)
            expected << QStringLiteral("clearDiskContents");
        // The counters come last in every case, after the row is gone.
        expected << QStringLiteral("UpdateCounters");
        EXPECT_EQ(window.calls, expected);
        EXPECT_FALSE(window.changedInTransaction);
        // Only disk 2 is left when the counters are read, so the deletion had already taken
        // effect.
        EXPECT_EQ(window.disksSeenByCounters, 1);
        EXPECT_FALSE(CatalogDatabase.inTransaction());
    }
}

TEST_F(DeleteCommand, AFailureInTheMiddleLeavesTheCatalogAndTheWindowAsTheyWere)
{
    // The loans go fourth, after the disk's elements and folders are already gone.
    exec(QStringLiteral("CREATE TEMP TRIGGER LoanHistoryRefusesDeletes BEFORE DELETE ON main.LoanHistory "
                        "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    // The trigger is a TEMP one and lives outside the catalog file, so creating it does not
    // disturb this byte comparison.
    const QByteArray before = TestCatalog::bytes(CatalogPath);
    // Two empty reads would also be equal, so the comparison below needs a file with content.
    ASSERT_FALSE(before.isEmpty());

    // ABORT undoes only the failing statement and leaves the transaction open. The elements and
    // folders already deleted come back only because the command rolls back before passing the
    // error on.
    EXPECT_NE(errorNumber([] { CatalogMaintenance::PreDeleteCD(true); }), 0);
    EXPECT_FALSE(CatalogDatabase.inTransaction());
    EXPECT_TRUE(window.calls.isEmpty());
    expectDisks(QStringLiteral("1 2"));
    EXPECT_EQ(TestCatalog::bytes(CatalogPath), before);
    const QString report = ErrorHandling::ErrReportText();
    // The report names both levels with their arguments; DiskMode appears as -1.
    EXPECT_TRUE(report.contains(QStringLiteral("Call Stack: CatalogMaintenance.DeleteCD(IDCD=1, mode=-1)")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Call Stack: CatalogMaintenance.PreDeleteCD(fromTab=True)")))
        << report.toStdString();

    // The same command works once the cause is gone.
    exec(QStringLiteral("DROP TRIGGER temp.LoanHistoryRefusesDeletes"));
    CatalogMaintenance::PreDeleteCD(true);
    expectDisks(QStringLiteral("2"));
    // Five calls, because fromTab is true and so clearDiskContents is among them.
    EXPECT_EQ(window.calls.size(), 5);
}

} // namespace
