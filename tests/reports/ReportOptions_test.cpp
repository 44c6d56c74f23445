// The report options in the settings store: defaults, sort names of earlier versions,
// completion of stored column lists, and a round trip through Save and Get.

#include "ReportTestSupport.h"

#include "reports/ReportCells.h"

using namespace Reports;

// Checks how report options survive in a settings file and how sizes turn into text. The fixture
// points the settings store at a file in a temporary directory of its own, so values stored by one
// test don't reach the next. Tests write raw texts with store and read them back as typed options
// through GetReportOptions, or go the other way through SaveReportOptions and look at the raw text
// with stored. The size test at the end needs no store and stands outside the fixture.
class ReportOptionsStore : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini"))); }
    // Runs while dir still exists, since members are destroyed after TearDown; the store thus
    // stops using the file before its directory is removed.
    void TearDown() override { SettingsStore::setFilePath(QString()); }
    static void store(const QString& key, const QString& value)
    {
        SettingsStore::write(SettingsStore::Section::ReportOptions, key, value);
    }
    static QString stored(const QString& key)
    {
        // The fallback text sets a key that was never written apart from one written with an empty
        // value.
        return SettingsStore::read(SettingsStore::Section::ReportOptions, key, QStringLiteral("<none>"));
    }
    QTemporaryDir dir;
};

TEST_F(ReportOptionsStore, WithoutASectionEveryDefaultApplies)
{
    // The locale is passed in because the default separator depends on it: a comma for US English
    // here, a semicolon for German at the end of the test.
    const ReportOptions o = GetReportOptions(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(o.sizeTypeFile, SizeKB);
    EXPECT_EQ(o.sizeFormatFile, 1);
    EXPECT_EQ(o.sizeTypeDisk, SizeKB);
    EXPECT_EQ(o.sizeFormatDisk, 1);
    EXPECT_TRUE(o.disks && o.folders && o.files && o.subfolders && o.open);
    EXPECT_FALSE(o.shortLocation || o.shortCategory || o.summary);
    EXPECT_EQ(o.sortDisks, 5);
    EXPECT_EQ(o.sortDisks2, 0);
    EXPECT_EQ(o.sortFiles, 4);
    EXPECT_EQ(o.format, 0);
    EXPECT_EQ(o.separator, QStringLiteral(","));
    EXPECT_EQ(ColumnListText(o.diskColumns), DefaultDiskColumns());
    EXPECT_EQ(ColumnListText(o.fileColumns), DefaultFileColumns());
    EXPECT_EQ(GetReportOptions(QLocale(QLocale::German, QLocale::Germany)).separator, QStringLiteral(";"));
}

TEST_F(ReportOptionsStore, StoredSortTextsBecomeCodes)
{
    struct Case {
        const char* key;
        QString text;
        qint32 code;
    };
    // A stored sort is either a name or a number. A number within range is taken as the code
    // itself, so 12 stays 12, while 25 falls back to the default 5. For files 9 is still accepted
    // and 10 gives the default 4. An empty text is not treated as a missing key: it gives 0, not
    // 5.
    const Case cases[] = {
        {"SortDisks", QStringLiteral("Scan date"), 8},
        {"SortDisks", QStringLiteral("Free space"), 19},
        {"SortDisks", QStringLiteral("Disk #"), 7},
        {"SortDisks", QStringLiteral("Case"), 16},
        {"SortDisks", QString(), 0},
        {"SortDisks", QStringLiteral("12"), 12},
        {"SortDisks", QStringLiteral("25"), 5},
        {"SortDisks2", QStringLiteral("-1"), 0},
        {"SortFiles", QStringLiteral("Path (variant 2)"), 4},
        {"SortFiles", QStringLiteral("Track #"), 0},
        {"SortFiles", QStringLiteral("9"), 9},
        {"SortFiles", QStringLiteral("10"), 4},
    };
    for (const Case& c : cases) {
        store(QLatin1String(c.key), c.text);
        const ReportOptions o = GetReportOptions();
        // The last branch takes any key other than the two disk sorts, so a case with a new key
        // needs its own branch here.
        const qint32 got = QLatin1String(c.key) == QLatin1String("SortDisks")    ? o.sortDisks
                           : QLatin1String(c.key) == QLatin1String("SortDisks2") ? o.sortDisks2
                                                                                 : o.sortFiles;
        EXPECT_EQ(got, c.code) << c.key << " " << c.text.toStdString();
    }
}

TEST_F(ReportOptionsStore, ValuesThatDoNotFitTheirBoxGiveTheDefault)
{
    store(QStringLiteral("SizeTypeFile"), QStringLiteral("3"));
    store(QStringLiteral("SizeFormatFile"), QStringLiteral("x"));
    store(QStringLiteral("Format"), QStringLiteral("2"));
    store(QStringLiteral("Disks"), QStringLiteral("maybe"));
    // The one value here that fits; it shows that bad neighbours don't send the whole section back
    // to defaults.
    store(QStringLiteral("SizeTypeDisk"), QStringLiteral("2"));
    const ReportOptions o = GetReportOptions();
    EXPECT_EQ(o.sizeTypeFile, SizeKB);
    EXPECT_EQ(o.sizeFormatFile, 1);
    EXPECT_EQ(o.format, 0);
    EXPECT_TRUE(o.disks);
    EXPECT_EQ(o.sizeTypeDisk, SizeAuto);
}

TEST_F(ReportOptionsStore, StoredColumnListsAreCompleted)
{
    struct Case {
        ColumnKind kind;
        QString stored;
        QString filled;
    };
    // Stored columns keep their order and marks, and missing ones are added, for files both before
    // and after the stored ones. In the last case name, Nope, Boxes and the Name with a leading
    // space are dropped, since names must match exactly; ++Size becomes +Size and the repeated
    // Name stays twice. Box is not added there, although an empty list gets it: its letters
    // already occur in Boxes.
    const Case cases[] = {
        {ColumnKind::File, QStringLiteral("+Name|+Size|+Type|+Modified|+Location|HaveFiles|HaveFolders|Comment"),
         QStringLiteral("DiskCase|DiskNumber|DiskName|Label|Category|+Name|+Size|+Type|+Modified|+Location|"
                        "HaveFiles|HaveFolders|Comment|+Description|TrackN")},
        {ColumnKind::Disk, QString(), QStringLiteral("+Box|+DiskCase|+Description|+Capacity|+FreeSpace")},
        {ColumnKind::Disk, QStringLiteral("name|Nope| Name|++Size|Name|Name|Boxes"),
         QStringLiteral("+Size|Name|Name|+DiskCase|+Description|+Capacity|+FreeSpace")},
    };
    for (const Case& c : cases) {
        const QString completed =
            c.kind == ColumnKind::Disk ? CompleteDiskColumns(c.stored) : CompleteFileColumns(c.stored);
        EXPECT_EQ(ColumnListText(FillColumnList(c.kind, completed)), c.filled) << c.stored.toStdString();
    }
    // Captions depend on the list: Size has a different one for disks than for files, and
    // lngLocation belongs to the disk column Box, while the file column Location shows lngPath.
    EXPECT_EQ(DiskColumnCaption(QStringLiteral("DiskNumber")), lngDiskID);
    EXPECT_EQ(DiskColumnCaption(QStringLiteral("Box")), lngLocation);
    EXPECT_EQ(FileColumnCaption(QStringLiteral("Location")), lngPath);
    EXPECT_EQ(FileColumnCaption(QStringLiteral("Size")), lngSize);
    EXPECT_EQ(DiskColumnCaption(QStringLiteral("Size")), lngDataSize);
}

TEST_F(ReportOptionsStore, SavedOptionsComeBackAsTheyWere)
{
    ReportOptions o = GetReportOptions();
    // The simple values set here differ from the defaults, so one lost on the way would come back
    // as its default and fail below.
    o.sizeTypeFile = SizeAuto;
    o.sizeFormatFile = 0;
    o.folders = false;
    o.shortCategory = true;
    o.sortDisks = 18;
    o.sortDisks2 = 7;
    o.sortFiles = 9;
    o.format = 1;
    o.separator = QStringLiteral(";");
    // One list changes its order and the other a mark, as both must survive the trip through text.
    std::swap(o.diskColumns[0], o.diskColumns[3]);
    o.fileColumns[0].checked = true;
    SaveReportOptions(o);
    EXPECT_EQ(stored(QStringLiteral("Separator")), QStringLiteral(";"));
    EXPECT_EQ(stored(QStringLiteral("Format")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("Folders")), QStringLiteral("0"));

    // The separator is written but not read back: the semicolon is in the store, yet the US locale
    // decides and gives a comma.
    ReportOptions back = GetReportOptions(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(back.separator, QStringLiteral(","));
    back.separator = o.separator;
    EXPECT_EQ(back.sizeTypeFile, o.sizeTypeFile);
    EXPECT_EQ(back.sizeFormatFile, o.sizeFormatFile);
    EXPECT_EQ(back.folders, o.folders);
    EXPECT_EQ(back.shortCategory, o.shortCategory);
    EXPECT_EQ(back.sortDisks, 18);
    EXPECT_EQ(back.sortDisks2, 7);
    EXPECT_EQ(back.sortFiles, 9);
    EXPECT_EQ(back.format, 1);
    EXPECT_EQ(back.diskColumns, o.diskColumns);
    EXPECT_EQ(back.fileColumns, o.fileColumns);
}

TEST(ReportSizes, SizeTextsFollowTheSizeOptions)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    struct Case {
        double size;
        const char* bytes;
        const char* bytesGrouped;
        const char* kb;
        const char* kbGrouped;
        const char* automatic;
    };
    // KB sizes are rounded up: 123456789 / 1024 is about 120563.3 and gives 120564. Automatic
    // sizes show three digits, cut off and not rounded: 1000 / 1024 is 0.976 and gives 0.97, and
    // 117.7 MB gives 117. They leave bytes at 1000, not at 1024, which is why 999 and 1000 are
    // both listed.
    const Case cases[] = {
        {0, "0", "0", "0 KB", "0 KB", "0 bytes"},
        {999, "999", "999", "1 KB", "1 KB", "999 bytes"},
        {1000, "1000", "1,000", "1 KB", "1 KB", "0.97 KB"},
        {1024, "1024", "1,024", "1 KB", "1 KB", "1.00 KB"},
        {1536, "1536", "1,536", "2 KB", "2 KB", "1.50 KB"},
        {10240, "10240", "10,240", "10 KB", "10 KB", "10.0 KB"},
        {1048576, "1048576", "1,048,576", "1024 KB", "1,024 KB", "1.00 MB"},
        {123456789, "123456789", "123,456,789", "120564 KB", "120,564 KB", "117 MB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SizeCorrectView2(c.size, SizeBytes, 0, en), QLatin1String(c.bytes));
        EXPECT_EQ(SizeCorrectView2(c.size, SizeBytes, 1, en), QLatin1String(c.bytesGrouped));
        EXPECT_EQ(SizeCorrectView2(c.size, SizeKB, 0, en), QLatin1String(c.kb));
        EXPECT_EQ(SizeCorrectView2(c.size, SizeKB, 1, en), QLatin1String(c.kbGrouped));
        EXPECT_EQ(SizeCorrectView2(c.size, SizeAuto, 0, en), QLatin1String(c.automatic));
        // A size type outside the known ones gives an empty text, whatever the size.
        EXPECT_EQ(SizeCorrectView2(c.size, -1, 1, en), QString());
    }
}
