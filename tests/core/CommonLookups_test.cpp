// The small catalog lookups of the scan dialogs, on a real catalog.

#include "base/ErrorHandling.h"
#include "core/Common.h"
#include "platform/DbError.h"
#include "state/CatalogState.h"
#include "support/TestCatalog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestCatalog::errorNumber;

namespace {

class CatalogLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CatalogPath = dir.filePath(QStringLiteral("cat.tnwc"));
        CatalogDatabase = TestCatalog::create(CatalogPath);
        DatabaseOpen = true;
    }
    void TearDown() override
    {
        CatalogDatabase.close();
        CatalogPath.clear();
        DatabaseOpen = false;
        ErrorHandling::resetState();
    }
    void addDisk(qint32 id, const QVariant& number, const QVariant& isAudio)
    {
        CatalogDatabase.execute(QStringLiteral("INSERT INTO CDs (IDCD, DiskNumber, IsAudio) VALUES (?, ?, ?)"),
                                {id, number, isAudio});
    }
    QTemporaryDir dir;
};

TEST_F(CatalogLookups, NextDiskNumberIsTheLargestPlusOne)
{
    EXPECT_EQ(Common::GetMaxDiskNumber(), QStringLiteral("1"));
    addDisk(1, QVariant(), QVariant());
    EXPECT_EQ(Common::GetMaxDiskNumber(), QStringLiteral("1"));
    addDisk(2, 1, QVariant());
    addDisk(3, 5, QVariant());
    EXPECT_EQ(Common::GetMaxDiskNumber(), QStringLiteral("6"));
    addDisk(4, 2147483647, QVariant());
    EXPECT_EQ(errorNumber([] { Common::GetMaxDiskNumber(); }), 6);
}

TEST_F(CatalogLookups, AudioFlagOfADisk)
{
    addDisk(1, 0, -1);
    addDisk(2, 0, 0);
    addDisk(3, 0, QVariant());
    EXPECT_TRUE(Common::DiskIsAudio(1));
    EXPECT_FALSE(Common::DiskIsAudio(2));
    EXPECT_FALSE(Common::DiskIsAudio(3));
    EXPECT_EQ(errorNumber([] { Common::DiskIsAudio(4); }), DbError::NoCurrentRecord);
}

} // namespace
