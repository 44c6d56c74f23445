// The program-wide catalog state and the layer's own refusal of writes in read-only mode.

#include "platform/DbError.h"
#include "state/CatalogState.h"
#include "support/TestCatalog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestCatalog::errorNumber;

namespace {

// Checks the global catalog variables and how CatalogDatabase, CatalogWorkspace and the read-only
// flag act together on a real catalog in a temporary directory. The globals outlive each test, so
// TearDown closes the database and resets the path and flags; the first test relies on finding
// them in their initial state. Tests that need a catalog call openCatalog first, which sets the
// open flags by hand.
class CatalogStateTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CatalogDatabase.close();
        CatalogPath.clear();
        WorkspaceOpen = DatabaseOpen = FileReadOnly = AccessReadOnly = ReadOnlyMode = false;
    }

    // Opens a new catalog as the program's catalog.
    void openCatalog()
    {
        CatalogPath = dir.filePath(QStringLiteral("cat.tnwc"));
        TestCatalog::create(CatalogPath);
        CatalogDatabase = Database::open(CatalogPath, OpenMode::ReadWrite);
        WorkspaceOpen = DatabaseOpen = true;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(CatalogStateTest, BeforeTheFirstOpeningNothingIsOpenAndThePathIsEmpty)
{
    EXPECT_FALSE(DatabaseOpen);
    EXPECT_FALSE(WorkspaceOpen);
    EXPECT_FALSE(CatalogDatabase.isOpen());
    EXPECT_TRUE(CatalogPath.isEmpty());
    EXPECT_FALSE(FileReadOnly || AccessReadOnly || ReadOnlyMode || LoginAccepted || ArchivesSupported);
    EXPECT_EQ(CDDBMatchCapacity, 0);
    EXPECT_FALSE(AllowSubGroups);
    EXPECT_NO_THROW(ApplyReadOnlyMode()); // nothing to apply to
}

TEST_F(CatalogStateTest, InReadOnlyModeTheCatalogItselfRefusesEveryWrite)
{
    openCatalog();
    // If the INSERT throws, CommitTrans is not reached and the transaction stays open, hence the
    // rollback after the refused attempt.
    const auto insert = [] {
        CatalogWorkspace.BeginTrans();
        CatalogDatabase.execute(QStringLiteral("INSERT INTO CDs (IDCD) VALUES (1)"));
        CatalogWorkspace.CommitTrans();
    };
    ReadOnlyMode = true;
    // Setting the flag alone is not enough; this call carries it over to the open database, in
    // both directions.
    ApplyReadOnlyMode();
    EXPECT_TRUE(DbError::isAccessDenied(errorNumber(insert)));
    CatalogWorkspace.rollbackQuietly();
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toInt(), 0);

    ReadOnlyMode = false;
    ApplyReadOnlyMode();
    EXPECT_EQ(errorNumber(insert), 0);
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toInt(), 1);
}

TEST_F(CatalogStateTest, TheWorkspaceFollowsTheCatalogThatIsOpenNow)
{
    openCatalog();
    CatalogDatabase.close();
    // The workspace has no connection of its own, so it fails as soon as the catalog is closed.
    EXPECT_EQ(errorNumber([] { CatalogWorkspace.BeginTrans(); }), DbError::ObjectClosed);
    // Reopened, as after compaction: the same workspace runs its transactions there.
    CatalogDatabase = Database::open(CatalogPath, OpenMode::ReadWrite);
    CatalogWorkspace.BeginTrans();
    CatalogDatabase.execute(QStringLiteral("INSERT INTO CDs (IDCD) VALUES (3)"));
    CatalogWorkspace.Rollback();
    // The count of 0 shows that the rollback reached the reopened database.
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toInt(), 0);
    // After the catalog is given up the path stays.
    CatalogDatabase.close();
    DatabaseOpen = false;
    EXPECT_FALSE(CatalogPath.isEmpty());
}
