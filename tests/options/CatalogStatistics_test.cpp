// The catalog statistics of real catalogs: one row per kind of disk with its sums, the
// totals, and the texts of the cells.

#include "base/InterfaceTexts.h"
#include "options/CatalogStatistics.h"
#include "support/TestCatalog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Options;

namespace {

// Inserts one row of CDs, binding the values in the order of the column list. Sizes and counts are
// QVariant so that a test can pass an empty QVariant() for a disk whose value is null.
void addDisk(Database& db, int id, const char* root, const char* type, bool folder, QVariant bytes, QVariant files,
             QVariant folders)
{
    db.execute(QStringLiteral("INSERT INTO CDs (IDCD, Drive_Folder, DriveType, IsFolder, TotalSize, ContainsOfFiles, "
                              "ContainsOfFolders) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {id, QString::fromLatin1(root), QString::fromLatin1(type), folder, bytes, files, folders});
}

// Finds a row by its kind, so the tests don't depend on the order of the rows. The pointer points
// into s.rows and holds only while s does; a missing kind gives nullptr, which callers check
// before use.
const StatisticsRow* rowOf(const CatalogStatistics& s, const char* type)
{
    for (const StatisticsRow& row : s.rows)
        if (row.DType == QLatin1String(type))
            return &row;
    return nullptr;
}

} // namespace

TEST(CatalogStatistics, EachKindHasItsSumsAndTheTotalAddsThemUp)
{
    QTemporaryDir dir;
    Database db = TestCatalog::create(dir.filePath(QStringLiteral("s.tnwc")));
    // Scanned folders count as folders whatever their drive; a mounted volume whose mount
    // point is a long path is still the disk it is.
    addDisk(db, 1, "/home/u/Photos/", "FIXED", true, 1000.0, 10, 2);
    // With the 1000 bytes of disk 1 this makes 1024, exactly 1 KB, so the size cell below needs no
    // rounding.
    addDisk(db, 2, "/home/u/Music/", "FIXED", true, 24.0, 5, 1);
    addDisk(db, 3, "/media/u/DISC/", "CDROM", false, 1234567.0, 100, 7);
    addDisk(db, 4, "/media/u/OLD/", "CDROM", false, QVariant(), QVariant(), QVariant());

    const CatalogStatistics s = ReadStatistics(db);
    // Four disks give two rows: disks 1 and 2 under FOLDER, though their drive type is FIXED, and
    // 3 and 4 under CDROM.
    ASSERT_EQ(s.rows.size(), 2u);
    const StatisticsRow* folders = rowOf(s, "FOLDER");
    const StatisticsRow* cds = rowOf(s, "CDROM");
    ASSERT_TRUE(folders && cds);
    EXPECT_EQ(folders->disks, 2);
    EXPECT_EQ(folders->bytes, 1024.0);
    EXPECT_EQ(folders->files, 15.0);
    EXPECT_EQ(folders->folders, 3.0);
    // Null sizes and counts add nothing.
    EXPECT_EQ(cds->disks, 2);
    EXPECT_EQ(cds->bytes, 1234567.0);
    EXPECT_EQ(s.total.disks, 4);
    EXPECT_EQ(s.total.bytes, 1234567.0 + 1024);
    EXPECT_EQ(s.total.files, 115.0);
    EXPECT_EQ(s.total.folders, 10.0);

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The cells hold folders before files: 3, then 15.
    EXPECT_EQ(StatisticsCells(*folders, false, us), (QStringList{lngFolders, "2", "3", "15", "1 KB"}));
    // 1234567 / 1024 is about 1205.6, shown as 1,206.
    EXPECT_EQ(StatisticsCells(*cds, false, us), (QStringList{lngCDsDVDs, "2", "7", "100", "1,206 KB"}));
}

TEST(CatalogStatistics, AnEmptyCatalogHasOnlyZeroTotals)
{
    QTemporaryDir dir;
    Database db = TestCatalog::create(dir.filePath(QStringLiteral("s.tnwc")));
    const CatalogStatistics s = ReadStatistics(db);
    EXPECT_TRUE(s.rows.empty());
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The second argument true puts the total label in the first cell in place of the name of a
    // kind.
    EXPECT_EQ(StatisticsCells(s.total, true, us), (QStringList{lngTotalLabel, "0", "0", "0", "0 KB"}));
}

TEST(CatalogStatistics, TheDiskCountIsUngroupedWhileTheOtherCountsAreGrouped)
{
    StatisticsRow row;
    row.DType = QStringLiteral("SOMETHING");
    row.disks = 1500;
    row.folders = 1500;
    row.files = 1234567;
    // One byte over 1 KB gives "2 KB": sizes round up, not to the nearest.
    row.bytes = 1025;
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(StatisticsCells(row, false, us), (QStringList{lngUnknownDisks, "1500", "1,500", "1,234,567", "2 KB"}));
}
