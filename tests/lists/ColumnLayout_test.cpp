// The column sets and their saved layout: defaults, a save followed by a read, hidden
// columns, and settings that make no sense.

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "lists/ColumnLayout.h"
#include "support/TestCatalog.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Lists;

// Checks how column layouts are built from their column sets, changed, saved to the settings and
// read back. Each test works on a settings file in its own temporary folder, which does not exist
// until something is written, so its absence proves that nothing was stored. Tests either save a
// layout and look at the raw entries, or plant raw entries and look at the layout read from them.
// Columns are numbered from 0 in the code, while their settings sections and display positions
// count from 1.
class ColumnLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assertion, so that a missing temporary folder ends the set-up before the settings are
        // pointed at a path in it.
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("settings.ini"));
        SettingsStore::setFilePath(file);
        ErrorHandling::resetState();
    }
    void TearDown() override
    {
        // The settings path outlives the fixture, so it is reset here before the temporary folder
        // is deleted with the members.
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    // Writes an entry directly, past saveColumnLayout, so that tests can plant values which a
    // normal save would not produce.
    static void put(const QString& section, const QString& key, const QString& value)
    {
        SettingsStore::write(section, key, value);
    }
    static QString get(const QString& section, const QString& key)
    {
        // The marker text as default tells an entry that is absent from one that is stored empty.
        return SettingsStore::read(section, key, QStringLiteral("<missing>"));
    }

    // The captions of a layout's columns in display order.
    static QStringList captionsInOrder(const ColumnLayout& layout)
    {
        // Display order, not column number, decides the sequence: for the file list, column 6
        // comes first by default.
        QStringList out;
        for (int c : layout.displayOrder())
            out << layout.columnSet().caption(c);
        return out;
    }

    QTemporaryDir dir;
    QString file;
};

TEST_F(ColumnLayoutTest, WithNothingSavedEveryColumnIsShownAtItsDefaults)
{
    const ColumnLayout disks = readColumnLayout(DiskListColumns());
    EXPECT_EQ(
        captionsInOrder(disks),
        (QStringList{"Name",        "Disk ID",       "Disk #",     "Category",  "Location",    "Comment", "Folders",
                     "Files",       "Data size",     "Free space", "Capacity",  "Mount point", "Label",   "Disk type",
                     "File system", "Serial number", "Computer",   "Scan date", "Description", "Loan"}));
    for (int c = 0; c < disks.count(); ++c) {
        EXPECT_FALSE(disks.isHidden(c)) << c;
        // Streams the column number, so that a failure inside the loop says which column it was.
        EXPECT_EQ(disks.width(c), DiskListColumns()[c].defaultWidth) << c;
    }
    EXPECT_EQ(disks.sortKey, 0);
    EXPECT_EQ(disks.sortOrder, 0);

    const ColumnLayout files = readColumnLayout(FileListColumns());
    EXPECT_EQ(captionsInOrder(files), (QStringList{"#", "Name", "Size", "Type", "Modified", "Comment", "Description"}));
    EXPECT_TRUE(FileListColumns()[int(FileColumn::Track)].rightAligned);
    EXPECT_EQ(files.width(int(FileColumn::Track)), 450);
    // The default sort key belongs to the column set and need not be column 0: here it is the
    // track column, number 6, which is also shown first.
    EXPECT_EQ(files.sortKey, int(FileColumn::Track));

    const ColumnLayout search = readColumnLayout(SearchListColumns());
    EXPECT_EQ(captionsInOrder(search),
              (QStringList{"Disk", "Item", "Path", "Size", "Type", "Modified", "Item comment", "Item description",
                           "Disk ID", "Disk #", "Disk comment", "Disk description", "Category", "Location", "Loan"}));
    EXPECT_EQ(search.sortKey, int(SearchColumn::Name));

    // Reading with nothing stored writes nothing either.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ColumnLayoutTest, TheDefaultPositionTablesHoldFromTheStart)
{
    // These tables count from 1, so 20 is the last place in the disk list, and the item
    // description is eighth in the search list.
    EXPECT_EQ(DiskListDefaultPos[int(DiskColumn::Borrow)], 20);
    EXPECT_EQ(DiskListDefaultPos[int(DiskColumn::Number)], 2);
    EXPECT_EQ(FileListDefaultPos[int(FileColumn::Track)], 1);
    EXPECT_EQ(SearchListDefaultPos[int(SearchColumn::ItemDescription)], 8);
}

TEST_F(ColumnLayoutTest, KeysFindTheirColumnsAndTheSimilarDiskListHasOnlyTwo)
{
    EXPECT_EQ(DiskListColumns().columnOfKey(QStringLiteral("Box")), int(DiskColumn::Box));
    // Keys are matched with their exact case, and -1 means that no column has the key.
    EXPECT_EQ(DiskListColumns().columnOfKey(QStringLiteral("box")), -1);
    // The similar-disk set has the same columns but knows fewer keys, so a key of the disk list
    // may find nothing here.
    EXPECT_EQ(SimilarDiskColumns().columnOfKey(QStringLiteral("Disk")), -1);
    EXPECT_EQ(SimilarDiskColumns().columnOfKey(QStringLiteral("Capacity")), int(DiskColumn::Capacity));
    EXPECT_EQ(SimilarDiskColumns().columnOfKey(QStringLiteral("FreeSpace")), int(DiskColumn::FreeSpace));
    // Same captions and alignment in the same order as the disk list.
    for (int c = 0; c < DiskListColumnCount; ++c) {
        // Equal numbering is what allows DiskColumn values to be used as indexes into both sets.
        EXPECT_EQ(SimilarDiskColumns().caption(c), DiskListColumns().caption(c));
        EXPECT_EQ(SimilarDiskColumns()[c].rightAligned, DiskListColumns()[c].rightAligned);
    }
    EXPECT_EQ(SimilarDiskColumns()[int(DiskColumn::Capacity)].defaultWidth, 0);
}

TEST_F(ColumnLayoutTest, ASavedLayoutComesBackAsItWas)
{
    ColumnLayout layout(DiskListColumns());
    layout.setWidth(int(DiskColumn::Comment), 1850.6);
    layout.setWidth(int(DiskColumn::Label), 2222);
    // Hiding comes after the width is set, because the width at that moment is the one to be
    // remembered.
    layout.hide(int(DiskColumn::Label));
    layout.moveToPosition(int(DiskColumn::DateScan), 1);
    layout.sortKey = 4;
    layout.sortOrder = 1;
    saveColumnLayout(layout);

    const QString comment = QStringLiteral("ColumnHeaders12\\5");
    // The fraction is cut off, not rounded: 1850.6 is stored as 1850 and reads back as 1850.
    EXPECT_EQ(get(comment, QStringLiteral("Width")), QStringLiteral("1850"));
    EXPECT_EQ(get(comment, QStringLiteral("Visible")), QStringLiteral("1"));
    const QString label = QStringLiteral("ColumnHeaders12\\11");
    // A hidden column is saved with the width it had when shown, not with the 0 it has while
    // hidden.
    EXPECT_EQ(get(label, QStringLiteral("Width")), QStringLiteral("2222"));
    EXPECT_EQ(get(label, QStringLiteral("Visible")), QStringLiteral("0"));
    // Section 9 belongs to column 8, the scan date. The section number stays with the column
    // wherever it is moved; only the Position entry changes.
    EXPECT_EQ(get(QStringLiteral("ColumnHeaders12\\9"), QStringLiteral("Position")), QStringLiteral("1"));
    EXPECT_EQ(get(QStringLiteral("ColumnHeaders12\\Other"), QStringLiteral("SortKey")), QStringLiteral("4"));
    EXPECT_EQ(get(QStringLiteral("ColumnHeaders12\\Other"), QStringLiteral("SortOrder")), QStringLiteral("1"));
    // The nesting is that of the settings store: groups inside groups.
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("ColumnHeaders12/11/Width")).toString(),
              QStringLiteral("2222"));

    ColumnLayout back = readColumnLayout(DiskListColumns());
    EXPECT_EQ(back.displayOrder(), layout.displayOrder());
    EXPECT_EQ(back.width(int(DiskColumn::Comment)), 1850);
    EXPECT_TRUE(back.isHidden(int(DiskColumn::Label)));
    // While hidden, the width reads 0 and the tag holds the width to return to. Showing the column
    // moves 2222 back into the width and empties the tag.
    EXPECT_EQ(back.width(int(DiskColumn::Label)), 0);
    EXPECT_EQ(back[int(DiskColumn::Label)].tag, QStringLiteral("2222"));
    EXPECT_EQ(back.sortKey, 4);
    EXPECT_EQ(back.sortOrder, 1);

    back.show(int(DiskColumn::Label));
    EXPECT_EQ(back.width(int(DiskColumn::Label)), 2222);
    EXPECT_TRUE(back[int(DiskColumn::Label)].tag.isEmpty());
}

TEST_F(ColumnLayoutTest, OnlyAVisibleOfOneShowsAColumn)
{
    const struct {
        const char* visible;
        // Numbers other than one hide the column, whereas a text that is no number, such as "yes",
        // leaves it shown.
        bool hidden;
    } cases[] = {{"1", false}, {"0", true}, {"2", true}, {"-1", true}, {"1.0", false}, {"yes", false}};
    for (const auto& c : cases) {
        put(QStringLiteral("ColumnHeaders11new\\3"), QStringLiteral("Visible"), QString::fromLatin1(c.visible));
        put(QStringLiteral("ColumnHeaders11new\\3"), QStringLiteral("Width"), QStringLiteral("900"));
        const ColumnLayout layout = readColumnLayout(FileListColumns());
        EXPECT_EQ(layout.isHidden(int(FileColumn::Type)), c.hidden) << c.visible;
        // Gives 900 in both states, unlike the plain width, which is 0 for a hidden column.
        EXPECT_EQ(layout.shownWidth(int(FileColumn::Type)), 900) << c.visible;
    }
}

TEST_F(ColumnLayoutTest, SettingsThatMakeNoSenseGiveTheDefaults)
{
    // Position 9 twice: not a permutation, so the whole list takes its default order.
    put(QStringLiteral("ColumnHeaders12\\1"), QStringLiteral("Position"), QStringLiteral("9"));
    put(QStringLiteral("ColumnHeaders12\\2"), QStringLiteral("Position"), QStringLiteral("9"));
    // A bad width affects its own column only: a text and a negative number each fall back to that
    // column's default of 800.
    put(QStringLiteral("ColumnHeaders12\\3"), QStringLiteral("Width"), QStringLiteral("wide"));
    put(QStringLiteral("ColumnHeaders12\\4"), QStringLiteral("Width"), QStringLiteral("-50"));
    // Sort keys are column numbers from 0 to 19, so 20 is the first value out of range and gives
    // the default key 0.
    put(QStringLiteral("ColumnHeaders12\\Other"), QStringLiteral("SortKey"), QStringLiteral("20"));
    put(QStringLiteral("ColumnHeaders12\\Other"), QStringLiteral("SortOrder"), QStringLiteral("maybe"));
    const ColumnLayout layout = readColumnLayout(DiskListColumns());
    EXPECT_EQ(layout.displayOrder(), ColumnLayout(DiskListColumns()).displayOrder());
    EXPECT_EQ(layout.width(int(DiskColumn::Files)), 800);
    EXPECT_EQ(layout.width(int(DiskColumn::Folders)), 800);
    EXPECT_EQ(layout.sortKey, 0);
    EXPECT_EQ(layout.sortOrder, 0);

    // With twenty columns the valid positions are 1 to 20; 0 and 21 lie just outside at either
    // end.
    for (const char* position : {"0", "21", "x", ""}) {
        put(QStringLiteral("ColumnHeaders12\\1"), QStringLiteral("Position"), QString::fromLatin1(position));
        put(QStringLiteral("ColumnHeaders12\\2"), QStringLiteral("Position"), QStringLiteral("1"));
        EXPECT_EQ(readColumnLayout(DiskListColumns()).displayOrder(), ColumnLayout(DiskListColumns()).displayOrder())
            << position;
    }
    // "2" and a negative number are descending orders too.
    put(QStringLiteral("ColumnHeaders12\\Other"), QStringLiteral("SortOrder"), QStringLiteral("2"));
    // The stored 2 is brought to 1, so callers meet only 0 or 1 here.
    EXPECT_EQ(readColumnLayout(DiskListColumns()).sortOrder, 1);
    // Unusable settings are replaced quietly: no error remains saved after all these reads.
    EXPECT_EQ(ErrorHandling::saved().number, 0);
}

TEST_F(ColumnLayoutTest, ListsWithoutALayoutStoreNothing)
{
    ColumnLayout similar(SimilarDiskColumns());
    // Changes the layout first, so that a save which did write something would be noticed both in
    // the file and in the layout read back.
    similar.hide(3);
    saveColumnLayout(similar);
    EXPECT_FALSE(QFile::exists(file));
    const ColumnLayout back = readColumnLayout(SimilarDiskColumns());
    EXPECT_FALSE(back.isHidden(3));
    EXPECT_EQ(back.displayOrder(), ColumnLayout(DiskListColumns()).displayOrder());
}

TEST_F(ColumnLayoutTest, MovingAColumnShiftsTheOnesBetween)
{
    ColumnLayout layout(FileListColumns());
    // Default order: Track, Name, Size, Type, Date, Comment, Description.
    layout.moveToPosition(int(FileColumn::Description), 2);
    // Description goes from place 7 to 2. Track keeps place 1, and the five columns from Name to
    // Comment each move one place to the right.
    EXPECT_EQ(layout.displayOrder(), (std::vector<int>{6, 5, 0, 1, 2, 3, 4}));
    EXPECT_EQ(layout.columnAtPosition(2), int(FileColumn::Description));
    // Place 8 is one past the seven columns. Asking for it just gives -1, while moving a column
    // there raises an error.
    EXPECT_EQ(layout.columnAtPosition(8), -1);
    EXPECT_EQ(TestCatalog::errorNumber([&] { layout.moveToPosition(0, 8); }), 5);
}

} // namespace
