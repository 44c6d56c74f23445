// The working copy of the Customize columns dialog over the real column sets: the rows in
// display order, hidden columns, moving rows, the defaults, the width field's rules, and OK
// laying the list out.

#include "lists/ColumnLayout.h"
#include "lists/ListColumns.h"
#include "options/ColumnCustomizer.h"

#include <gtest/gtest.h>

using namespace Options;
using Lists::ColumnLayout;

namespace {

// Reduces the rows to their captions in row order, so that one comparison checks both which
// columns there are and their order.
QStringList captions(const ColumnCustomizer& c)
{
    QStringList out;
    for (const CustomizeRow& row : c.rows())
        out << row.caption;
    return out;
}

} // namespace

TEST(ColumnCustomizer, RowsFollowTheDisplayOrderAndAHiddenColumnShowsTheWidthItGetsBack)
{
    ColumnLayout layout(Lists::DiskListColumns());
    ColumnCustomizer fresh(layout);
    EXPECT_EQ(captions(fresh), (QStringList{"Name",          "Disk ID",     "Disk #",    "Category",    "Location",
                                            "Comment",       "Folders",     "Files",     "Data size",   "Free space",
                                            "Capacity",      "Mount point", "Label",     "Disk type",   "File system",
                                            "Serial number", "Computer",    "Scan date", "Description", "Loan"}));
    EXPECT_EQ(fresh.selected(), -1);

    const int comment = int(Lists::DiskColumn::Comment);
    // The width is set before the column is hidden, since it is the width at hiding that the row
    // must show. The fraction is cut, not rounded: 1234.9 gives "1234".
    layout.setWidth(comment, 1234.9);
    layout.hide(comment);
    const ColumnCustomizer c(layout);
    // Comment is still row 5, as in the fresh list: hiding a column doesn't move its row.
    const CustomizeRow& row = c.rows()[5];
    EXPECT_EQ(row.caption, "Comment");
    EXPECT_FALSE(row.checked);
    EXPECT_EQ(row.widthText, "1234");
    // The default width stays 1800 whatever width the column was given.
    EXPECT_EQ(row.defaultWidth, 1800);
}

TEST(ColumnCustomizer, OkShowsHidesAndReordersTheColumns)
{
    ColumnLayout layout(Lists::FileListColumns());
    const int name = int(Lists::FileColumn::Name);
    const int size = int(Lists::FileColumn::Size);
    const int track = int(Lists::FileColumn::Track);
    // Hidden before the customizer is made, so that the row of Size starts unchecked and one
    // toggle checks it.
    layout.hide(size);

    ColumnCustomizer c(layout);
    // Rows: "#", "Name", "Size", ...
    c.toggle(2); // Size shown again
    // toggle names its row, but setWidthText writes to the selected one, so each width needs a
    // select first.
    c.select(2);
    c.setWidthText(QStringLiteral("900"));
    c.toggle(1); // Name hidden with the width in its cell
    c.select(1);
    c.setWidthText(QStringLiteral("3000"));
    c.select(0);
    c.moveDown(); // "#" after Name
    // The selection goes with the moved row, from 0 to 1.
    EXPECT_EQ(c.selected(), 1);
    c.applyTo(layout);

    EXPECT_FALSE(layout.isHidden(size));
    EXPECT_EQ(layout.width(size), 900);
    EXPECT_TRUE(layout.isHidden(name));
    // A hidden column has width 0 in the layout; the 3000 typed in its unchecked row is kept apart
    // as the width it gets when shown again.
    EXPECT_EQ(layout.width(name), 0);
    EXPECT_EQ(layout.shownWidth(name), 3000);
    // Positions count from 1 and rows from 0: Name, now row 0, is at position 1.
    EXPECT_EQ(layout.columnAtPosition(1), name);
    EXPECT_EQ(layout.columnAtPosition(2), track);

    // A checked row of width 0 is a shown column of width 0.
    ColumnCustomizer again(layout);
    // The order is now Name, "#", Size, so row 2 is still Size.
    again.select(2);
    again.setWidthText(QStringLiteral("0"));
    again.applyTo(layout);
    EXPECT_FALSE(layout.isHidden(size));
    EXPECT_EQ(layout.width(size), 0);
}

TEST(ColumnCustomizer, UpAndDownStopAtTheEndsAndNeedASelectedRow)
{
    // Nothing is selected yet, so the moves that follow have no row to act on.
    ColumnCustomizer c{ColumnLayout(Lists::SearchListColumns())};
    const QStringList before = captions(c);
    c.moveUp();
    c.moveDown();
    c.setWidthText(QStringLiteral("5")); // no row selected: no row changes
    EXPECT_EQ(captions(c), before);
    for (const CustomizeRow& row : c.rows())
        EXPECT_NE(row.widthText, "5");
    c.select(0);
    c.moveUp();
    c.select(int(c.rows().size()) - 1);
    c.moveDown();
    EXPECT_EQ(captions(c), before);
    // The refused move down left the last row selected, so this moves "Loan" up to the row before
    // the last.
    c.moveUp();
    EXPECT_EQ(c.rows()[c.rows().size() - 2].caption, "Loan");
}

TEST(ColumnCustomizer, DefaultRestoresTheOrderAndChecksEveryRowButKeepsTheWidths)
{
    ColumnLayout layout(Lists::DiskListColumns());
    // Puts Loan in row 0, so the width 77 typed below goes to Loan. After the reset that width is
    // found in the last row, where Loan is by default.
    layout.moveToPosition(int(Lists::DiskColumn::Borrow), 1);
    layout.hide(int(Lists::DiskColumn::Label));
    ColumnCustomizer c(layout);
    c.select(0);
    c.setWidthText(QStringLiteral("77"));
    c.resetToDefaults();
    EXPECT_EQ(captions(c), captions(ColumnCustomizer(ColumnLayout(Lists::DiskListColumns()))));
    EXPECT_EQ(c.selected(), -1);
    for (const CustomizeRow& row : c.rows())
        EXPECT_TRUE(row.checked) << row.caption.toStdString();
    EXPECT_EQ(c.rows().back().caption, "Loan");
    EXPECT_EQ(c.rows().back().widthText, "77");
}

TEST(ColumnCustomizer, TheWidthFieldKeepsDigitsAndTakesTheLeadingNumber)
{
    // The filter for typed keys lets the backspace through along with the digits; the letter and
    // the minus sign are dropped.
    EXPECT_EQ(ColumnCustomizer::widthKeys(QStringLiteral("1a2-3\b")), QStringLiteral("123\b"));
    // Leading zeros go, reading stops at the first character that is no digit, and a text without
    // a leading number gives "0".
    const struct {
        const char* text;
        const char* valid;
    } cases[] = {{"007", "7"}, {"", "0"}, {"0", "0"}, {"000", "0"}, {"12abc", "12"}, {"abc", "0"}, {"1500", "1500"}};
    for (const auto& c : cases)
        EXPECT_EQ(ColumnCustomizer::validatedWidth(QString::fromLatin1(c.text)), QString::fromLatin1(c.valid))
            << c.text;
}
