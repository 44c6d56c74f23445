// The four report writers on real catalogs: the exact bytes of the files, the merged walk of
// disks and entries, the rows the queries choose, and the ways a run ends (nothing chosen, no
// data, cancelled, a refused folder).

#include "ReportTestSupport.h"

#include "base/AppInfo.h"
#include "base/Clock.h"
#include "base/InterfaceTexts.h"
#include "reports/ReportQueries.h"
#include "support/FileAccess.h"

#include <QDir>
#include <QFileInfo>

using namespace Reports;

namespace {

// Returns what follows the opening body tag; 20 is the length of that tag, so the two must change
// together. A page without the tag gives an empty array, which fails the comparison with the
// expected rows instead of passing unnoticed.
QByteArray afterBody(const QByteArray& html)
{
    const qsizetype at = html.indexOf("<body bgcolor=white>");
    return at < 0 ? QByteArray() : html.mid(at + 20);
}

// Cuts the page at the right-aligned paragraph, the footer that carries the date of the run, so
// the rest can be compared byte for byte. Without a footer the whole input comes back.
QByteArray beforeFooter(const QByteArray& html)
{
    const qsizetype at = html.indexOf("<p align=\"right\">");
    return at < 0 ? html : html.left(at);
}

// The records of a CSV export whose cells are quoted and separated by ",", each as its cells
// with the quotes undone; an empty line gives an empty record.
QList<QStringList> csvRecords(const QByteArray& bytes)
{
    // One pass over the text with two flags. While quoted is set, separators and line breaks
    // belong to the cell; outside quotes they end a cell or a record. The any flag remembers that
    // the line held a quoted cell.
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList cells;
    QString cell;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and the index steps over the second:
            // "a""b" gives a"b. A quote followed by anything else closes the cell.
            if (c != u'"')
                cell += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                cell += text[++i];
            else
                quoted = false;
        } else if (c == u'"') {
            // Setting any here tells a line with one empty cell, "", which gives a record of one
            // empty text, from an empty line, which gives a record without cells.
            quoted = any = true;
        } else if (c == u',') {
            cells << cell;
            cell.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
            // A comma stores the cell before it, so the last cell of a line is still pending here
            // and is added only if the line had a quoted cell.
            if (any)
                cells << cell;
            records << cells;
            cells.clear();
            cell.clear();
            any = false;
        } else {
            // Text outside quotes is kept in the cell, so a cell that the export failed to quote
            // properly shows up in the comparisons.
            cell += c;
        }
    }
    // Only a line closed by CR LF becomes a record; the export ends its last line that way too.
    return records;
}

} // namespace

class ReportWriters : public ReportCatalog { };

// The disks are added as Music, Backup and come out sorted by name. Disk number 0 is shown as one
// space, and 1536 bytes, 1.5 KB, as 2 KB. The header line goes through the same quoting and
// separator as the disks.
TEST_F(ReportWriters, CsvOfTheDiskListIsOneQuotedLinePerDisk)
{
    addDisk(1, QStringLiteral("Music"), 12, 1536);
    addDisk(2, QStringLiteral("Backup"), 0, 1048576);
    ReportPlan plan = diskPlan({1, 2});
    plan.html = false;
    plan.folders = plan.files = false;
    plan.sortDisks = plan.sortDisks2 = 0;
    plan.diskColumns = columns({QStringLiteral("Name"), QStringLiteral("DiskNumber"), QStringLiteral("Size")});

    struct Case {
        QString separator;
        QByteArray expected;
    };
    // The separator is written between the cells as it stands, outside the quotes: two characters
    // stay two, and an empty one leaves the quoted cells touching.
    const Case cases[] = {
        {QStringLiteral(";"),
         "\"Name\";\"Disk ID\";\"Data size\"\r\n\"Backup\";\" \";\"1,024 KB\"\r\n\"Music\";\"12\";\"2 KB\"\r\n"},
        {QString(), "\"Name\"\"Disk ID\"\"Data size\"\r\n\"Backup\"\" \"\"1,024 KB\"\r\n\"Music\"\"12\"\"2 KB\"\r\n"},
        {QStringLiteral(", "),
         "\"Name\", \"Disk ID\", \"Data size\"\r\n\"Backup\", \" \", \"1,024 KB\"\r\n\"Music\", \"12\", \"2 KB\"\r\n"},
    };
    for (const Case& c : cases) {
        plan.separator = c.separator;
        EXPECT_EQ(write(plan, QStringLiteral("disks.csv")), c.expected) << c.separator.toStdString();
        EXPECT_EQ(lastResult, RunResult::Written);
    }
    // What is remembered is the full path of the last report, file name included, not only its
    // folder.
    EXPECT_EQ(SettingsStore::read(SettingsStore::Section::ReportLocation, QStringLiteral("Path")),
              dir.filePath(QStringLiteral("disks.csv")));
}

// The name contains the sequence "," itself, which would split the cell if its quotes were not
// doubled. Doubled, Say "hi","x" stays one cell, written as "Say ""hi"",""x""".
TEST_F(ReportWriters, CsvCellsDoubleTheirQuotesAndKeepLineBreaks)
{
    addDisk(1, QStringLiteral("Say \"hi\",\"x\""));
    // The leading = gets an apostrophe in front, while the CR LF inside the cell is kept. The
    // report's own comment differs in one point: its lone line feed comes out as CR LF.
    setDisk(1, QStringLiteral("Comment"), QStringLiteral("=1+1\r\nsecond line"));
    ReportPlan plan = diskPlan({1});
    plan.html = false;
    plan.folders = plan.files = false;
    plan.title = QStringLiteral("Title");
    // The report's comment is one cell like the title, so a comma or a quote typed in it adds
    // no cell and opens no quoted text that would run into the lines below.
    plan.comment = QStringLiteral("one, \"two\"\nthree");
    plan.diskColumns = columns({QStringLiteral("Name"), QStringLiteral("Comment")});
    EXPECT_EQ(write(plan), "\"Title\"\r\n\"one, \"\"two\"\"\r\nthree\"\r\n\r\n\"Name\",\"Comment\"\r\n"
                           "\"Say \"\"hi\"\",\"\"x\"\"\",\"'=1+1\r\nsecond line\"\r\n");
}

// Everything a CSV export takes from the catalog may come from other people's disks: whatever
// column holds it, and in the cells a disk without entries shows in the entry columns, a text
// that a spreadsheet would run as a formula reads as text; the program's own cells (numbers,
// sizes, dates, kinds, the "-" of a missing entry) stay as they are.
TEST_F(ReportWriters, EveryCsvCellOfACatalogTextReadsAsTextInEveryColumn)
{
    // One text for each character in formulaStarts. None contains a dot, so an entry named t.t has
    // exactly t as its extension, which the Type column relies on.
    const QString hostile[] = {QStringLiteral("=1+1"), QStringLiteral("+SUM(A1)"), QStringLiteral("-2+3"),
                               QStringLiteral("@cmd"), QStringLiteral("\tx"),      QStringLiteral("\rx")};
    const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The disk columns and the entry columns that show a text of the catalog, with what they
    // show of the disk or entry whose every text is t; placeholder marks the entry columns that
    // a disk without entries fills from the disk.
    struct Column {
        const char* key;
        // Builds the text expected in the cell before the apostrophe is added, so guarded is
        // applied to the complete cell and not to t inside it.
        std::function<QString(const QString& t)> shown;
        bool placeholder = false;
    };
    const auto same = [](const QString& t) -> QString { return t; };
    // Loan begins with the program's own words, so its cell needs no apostrophe although t
    // follows. Letter shows the place t/ without its closing slash, hence plain t.
    const std::vector<Column> diskTexts{
        {"Name", same},         {"Comment", same},
        {"Category", same},     {"Loan", [](const QString& t) -> QString { return lngLentTo + u' ' + t; }},
        {"Letter", same},       {"Label", same},
        {"FileSystem", same},   {"SN", same},
        {"ComputerName", same}, {"Box", same},
        {"DiskCase", same},     {"Description", same},
    };
    // Name, Type and Location add something after t, so t still comes first in the cell and the
    // guard must act on the composed text. Columns not marked as placeholders show "-" for a disk
    // without entries.
    const std::vector<Column> entryTexts{
        {"Category", same, true},
        {"Label", same, true},
        {"DiskName", same, true},
        {"Name", [](const QString& t) -> QString { return t + u'.' + t; }},
        // The kind of entry is named after the extension.
        {"Type", [](const QString& t) -> QString { return t.toUpper() + u' ' + lngFile; }},
        {"Location", [](const QString& t) -> QString { return t + u'/'; }},
        {"Comment", same},
        {"DiskCase", same, true},
        {"Description", same},
    };
    // A cell as the export writes a text that the catalog holds.
    const auto guarded = [&](const QString& text) -> QString {
        // The test for empty comes first because front() needs at least one character.
        return !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
    };
    // The cell of records[row] under caption in records[header].
    const auto cellOf = [](const QList<QStringList>& records, qsizetype header, const QString& caption, qsizetype row) {
        // Columns are found by caption, so the check does not depend on their order. A missing
        // column or a short record gives a marker text that no cell is expected to hold, so the
        // failure names the cause instead of reading out of range.
        const qsizetype column = records[header].indexOf(caption);
        return column < 0 ? QStringLiteral("<no column>")
                          : records.value(row).value(column, QStringLiteral("<no cell>"));
    };

    for (const QString& t : hostile) {
        // Tabs and carriage returns are spelled out in the trace, otherwise the last two texts
        // could not be read in a failure message.
        SCOPED_TRACE(
            QString(t).replace(u'\t', QStringLiteral("\\t")).replace(u'\r', QStringLiteral("\\r")).toStdString());
        // Each pass uses the disk IDs 1 and 2 and the entry ID 10 again, so the rows of the pass
        // before must go first. Entries go before their folders and folders before their disks, so
        // no row is left without its parent.
        for (const char* table : {"Elements", "Paths", "CDs"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // addDisk stores 1 in IDC and IDX, and IDB is set to 1 below, so the hostile text reaches
        // both disks through row 1 of these tables. Name and Catpath both change, whichever of
        // them a column shows.
        for (const char* tree : {"Categories", "Boxes", "Borrows"})
            exec(QStringLiteral("UPDATE %1 SET Name = ?, Catpath = ? WHERE ID = 1").arg(QLatin1String(tree)), {t, t});
        // Two disks whose every text is t, scanned from a place of that name: the first with
        // one entry named and typed after it, the second without entries.
        for (const int disk : {1, 2}) {
            const int root = addDisk(disk, t, 6 + disk, 1024, t + u'/');
            for (const char* field :
                 {"Comment", "Label", "FileSystem", "SN", "ComputerName", "DiskCase", "Description"})
                setDisk(disk, QString::fromLatin1(field), t);
            // addDisk stores -1 for IDB and 0 for IsLend. The loan text needs both a borrower and
            // the flag, which the catalog keeps as -1 for true.
            setDisk(disk, QStringLiteral("IDB"), 1);
            setDisk(disk, QStringLiteral("IsLend"), -1);
            if (disk == 1) {
                // addEntry takes the extension from the text after the last dot, so this one name
                // feeds both the Name and the Type column.
                addEntry(10, root, t + u'.' + t, 1024);
                setEntry(10, QStringLiteral("Comment"), t);
                setEntry(10, QStringLiteral("Description"), t);
            }
        }
        ReportPlan plan = diskPlan({1, 2});
        plan.html = false;
        plan.diskColumns = columns(DiskColumnKeys());
        plan.fileColumns = columns(FileColumnKeys());

        // The entries, in a section per disk: the disk's texts after their captions, then the
        // entry columns.
        QList<QStringList> records = csvRecords(write(plan, QStringLiteral("entries.csv")));
        ASSERT_EQ(lastResult, RunResult::Written);
        // The header line is repeated in each disk's section, and the full list of captions is
        // what identifies it among the title, caption and entry lines.
        QStringList captions;
        for (const QString& key : FileColumnKeys())
            captions << FileColumnCaption(key);
        int rows = 0;
        int placeholders = 0;
        // Stopping one short of the end keeps r + 1 valid, since the row under each header is
        // read.
        for (qsizetype r = 0; r + 1 < records.size(); ++r) {
            if (records[r] != captions)
                continue;
            // A stored entry always shows a size here, 1024 bytes, so "-" in the Size column marks
            // the row that stands in for a disk without entries.
            const bool empty = cellOf(records, r, FileColumnCaption(QStringLiteral("Size")), r + 1) == u"-";
            ++(empty ? placeholders : rows);
            for (const Column& c : entryTexts) {
                SCOPED_TRACE(c.key);
                EXPECT_EQ(cellOf(records, r, FileColumnCaption(QString::fromLatin1(c.key)), r + 1),
                          empty ? (c.placeholder ? guarded(t) : QStringLiteral("-")) : guarded(c.shown(t)));
            }
        }
        // Without these counts the test would pass if no header line were recognised, because the
        // checks inside the loop would never run.
        EXPECT_EQ(rows, 1);
        EXPECT_EQ(placeholders, 1);
        // No other cell begins as a formula would.
        for (const QStringList& record : records)
            for (const QString& cell : record)
                EXPECT_FALSE(!cell.isEmpty() && formulaStarts.contains(cell.front()) && cell != u"-")
                    << cell.toStdString();

        // The disks alone, a line each.
        plan.folders = plan.files = false;
        records = csvRecords(write(plan, QStringLiteral("disks.csv")));
        ASSERT_EQ(lastResult, RunResult::Written);
        // The header and one line for each of the two disks; with entries switched off there are
        // no sections.
        ASSERT_EQ(records.size(), 3);
        for (const qsizetype row : {1, 2}) {
            for (const Column& c : diskTexts) {
                SCOPED_TRACE(c.key);
                EXPECT_EQ(cellOf(records, 0, DiskColumnCaption(QString::fromLatin1(c.key)), row), guarded(c.shown(t)));
            }
            for (const QString& cell : records[row])
                EXPECT_FALSE(!cell.isEmpty() && formulaStarts.contains(cell.front())) << cell.toStdString();
        }
    }
}

// D2 has no entries but still gets its section, with "-" in each entry column. Its number 0 gives
// the line "Disk ID:  ", the blank after the colon plus the single space shown for 0. Folders come
// before files, so Sub stands above a.txt, and 10 bytes count as 1 KB.
TEST_F(ReportWriters, CsvOfDisksWithFilesHasOneSectionPerChosenDisk)
{
    const int root1 = addDisk(1, QStringLiteral("D1"), 3);
    addEntry(10, root1, QStringLiteral("a.txt"), 10);
    // The folder needs two rows: one in Paths for its own place, with IDPATH 101, and one entry in
    // the root folder that points to it.
    addEntry(11, root1, QStringLiteral("Sub"), 0, addFolder(1, 101, QStringLiteral("/media/cd/Sub/")));
    addDisk(2, QStringLiteral("D2"), 0);
    ReportPlan plan = diskPlan({1, 2});
    plan.html = false;
    plan.title = QStringLiteral("T");
    plan.sortDisks = plan.sortDisks2 = 0;
    plan.diskColumns = columns({QStringLiteral("Name"), QStringLiteral("DiskNumber")});
    plan.fileColumns = columns({QStringLiteral("Name"), QStringLiteral("Size")});
    EXPECT_EQ(write(plan), "\"T\"\r\n\r\n\"DISK\"\r\n\"Name: D1\"\r\n\"Disk ID: 3\"\r\n\"Name\",\"Size\"\r\n"
                           "\"Sub\",\"0 KB\"\r\n\"a.txt\",\"1 KB\"\r\n\r\n"
                           "\"DISK\"\r\n\"Name: D2\"\r\n\"Disk ID:  \"\r\n\"Name\",\"Size\"\r\n\"-\",\"-\"\r\n");

    // Without disk columns: one header line, then the entries; disks without entries are left out.
    plan.disks = false;
    // With no title the file starts at the header line, without the blank line that would follow a
    // title.
    plan.title.clear();
    EXPECT_EQ(write(plan), "\"Name\",\"Size\"\r\n\"Sub\",\"0 KB\"\r\n\"a.txt\",\"1 KB\"\r\n");
}

// The disks and their entries come from separate rows that the writer has to bring together in one
// order. A, without entries, must come before B, and C after it, rather than being gathered at
// either end.
TEST_F(ReportWriters, MergedWalkPutsDisksWithoutEntriesInTheirPlace)
{
    // Three disks sorted by name; only the second has entries. Two more tie on every key.
    addDisk(1, QStringLiteral("A"));
    const int root = addDisk(2, QStringLiteral("B"));
    addEntry(20, root, QStringLiteral("b.txt"), 1);
    addDisk(3, QStringLiteral("C"));
    // Disks 4 and 5 share name and number, so the sort keys alone cannot tell them apart. Each
    // file is named after its disk's ID, so an entry put in the wrong section, or two sections
    // merged into one, would show.
    const int tie1 = addDisk(4, QStringLiteral("T"), 5);
    const int tie2 = addDisk(5, QStringLiteral("T"), 5);
    addEntry(40, tie1, QStringLiteral("t4.txt"), 1);
    addEntry(50, tie2, QStringLiteral("t5.txt"), 1);
    // The rows are given out of order on purpose: the sort decides the order of the report, not
    // the order of the choice.
    ReportPlan plan = diskPlan({5, 3, 4, 2, 1});
    plan.html = false;
    plan.sortDisks = 0;
    plan.sortDisks2 = 7;
    plan.diskColumns = columns({QStringLiteral("Name")});
    plan.fileColumns = columns({QStringLiteral("Name")});
    EXPECT_EQ(write(plan), "\"DISK\"\r\n\"Name: A\"\r\n\"Name\"\r\n\"-\"\r\n\r\n"
                           "\"DISK\"\r\n\"Name: B\"\r\n\"Name\"\r\n\"b.txt\"\r\n\r\n"
                           "\"DISK\"\r\n\"Name: C\"\r\n\"Name\"\r\n\"-\"\r\n\r\n"
                           "\"DISK\"\r\n\"Name: T\"\r\n\"Name\"\r\n\"t4.txt\"\r\n\r\n"
                           "\"DISK\"\r\n\"Name: T\"\r\n\"Name\"\r\n\"t5.txt\"\r\n");
}

// Alpha has no Capacity and shows N/A, while Beta's 1048576 bytes show as 1,024 KB. The title is
// escaped both in the head and in the first row of the table, and that row spans the three chosen
// columns.
TEST_F(ReportWriters, HtmlOfTheDiskListEscapesEveryCatalogText)
{
    addDisk(1, QStringLiteral("Alpha"));
    setDisk(1, QStringLiteral("Label"), QStringLiteral("L<1>"));
    addDisk(2, QStringLiteral("Beta"), 0, 0);
    setDisk(2, QStringLiteral("Capacity"), 1048576.0);
    // QString("") is empty but not null, unlike QString(), so this is an empty label rather than a
    // missing one; its cell stays empty.
    setDisk(2, QStringLiteral("Label"), QString(""));
    ReportPlan plan = diskPlan({1, 2});
    plan.folders = plan.files = false;
    plan.title = QStringLiteral("A&B");
    plan.sortDisks = plan.sortDisks2 = 0;
    plan.diskColumns = columns({QStringLiteral("Name"), QStringLiteral("Capacity"), QStringLiteral("Label")});
    const QByteArray html = write(plan, QStringLiteral("disks.html"));
    // The file opens with the three bytes of the UTF-8 byte order mark, ahead of the first tag.
    EXPECT_TRUE(html.startsWith("\xEF\xBB\xBF<html><head><title>A&amp;B</title><meta http-equiv=\"content-type\" "
                                "content=\"text/html; charset=UTF-8\"><style type=\"Text/css\"><!--.text{"));
    EXPECT_EQ(beforeFooter(afterBody(html)),
              "<TABLE border=0 cellPadding=0 cellSpacing=1 WIDTH=\"100%\"><TR class=\"hreport\"><TD COLSPAN=3>"
              "A&amp;B</TD></TR><TR  class=\"htable\"><TD>Name</TD><TD>Capacity</TD><TD>Label</TD></TR>"
              "<TR class=\"text\" bgcolor = white><TD>Alpha</TD><TD >N/A</TD><TD>L&lt;1&gt;</TD></TR>"
              "<TR class=\"text\" bgcolor = #E6E6E6><TD>Beta</TD><TD >1,024 KB</TD><TD></TD></TR></TD></TR></table>");
    EXPECT_TRUE(html.endsWith("</span></p></body></html>"));
    // The page is written as a single line, so expected texts must contain no line breaks.
    EXPECT_FALSE(html.contains('\n'));

    // The footer's date has the whole year in every locale.
    Clock::setFixed(QDateTime(QDate(2026, 12, 24), QTime(9, 30)));
    const std::pair<QLocale, const char*> footers[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "on 12/24/2026 at "},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "on 24/12/2026 at "},
        {QLocale(QLocale::German, QLocale::Germany), "on 24.12.2026 at "},
        {QLocale::c(), "on 24 Dec 2026 at "},
    };
    // The same plan is run again with only its locale changed, which shows that the date follows
    // the plan and not the system's locale.
    for (const auto& [locale, footer] : footers) {
        SCOPED_TRACE(footer);
        plan.locale = locale;
        EXPECT_TRUE(write(plan, QStringLiteral("disks.html")).contains(footer));
    }
    // The fixed time is shared by the whole process and TearDown does not touch it, so it is taken
    // back here before another test runs.
    Clock::setFixed(QDateTime());
}

TEST_F(ReportWriters, HtmlOfDisksWithFilesAlternatesRowsAcrossDisks)
{
    const int root1 = addDisk(1, QStringLiteral("One"));
    addEntry(10, root1, QStringLiteral("a<b>.txt"), 1);
    addEntry(11, root1, QStringLiteral("Sub"), 0, addFolder(1, 101, QStringLiteral("/media/cd/Sub/")));
    addDisk(2, QStringLiteral("Empty"));
    // A disk flagged as a folder has FOLDER as the heading of its block; the others have DISK.
    setDisk(2, QStringLiteral("IsFolder"), -1);
    const int root3 = addDisk(3, QStringLiteral("Three"));
    addEntry(30, root3, QStringLiteral("c.txt"), 1);
    ReportPlan plan = diskPlan({1, 2, 3});
    plan.sortDisks = plan.sortDisks2 = 0;
    plan.diskColumns = columns({QStringLiteral("Name")});
    plan.fileColumns = columns({QStringLiteral("Name"), QStringLiteral("DiskName")});
    const QByteArray body = beforeFooter(afterBody(write(plan, QStringLiteral("files.html"))));
    // Builds the block the writer puts before each disk's entries. The COLSPAN of 2 is the number
    // of entry columns in this plan, and the block ends with the header of those columns.
    auto diskBlock = [](const QByteArray& kind, const QByteArray& name) -> QByteArray {
        return "<TR class=\"htable\"><TD COLSPAN=2>" + kind +
               "</TD></TR><TR><TD COLSPAN=2><TABLE border=0 cellPadding=0 cellSpacing=0 WIDTH=\"100%\">"
               "<TR class=\"text\"><TD width = \"110\"><b>Name</b></TD><TD >" +
               name + "</TD></TR></table></TD></TR><TR  class=\"htable\"><TD >Name</TD><TD >Disk name</TD></TR>";
    };
    const QByteArray expected =
        "<TABLE border=0 cellPadding=0 cellSpacing=1 WIDTH=\"100%\"><TR class=\"hreport\"></TR>" +
        diskBlock("FOLDER", "Empty") + "<TR class=\"text\" bgcolor = #E6E6E6><TD>-</TD><TD>Empty</TD></TR>" +
        diskBlock("DISK", "One") +
        "<TR class=\"text\" bgcolor = white><TD><b><font color=\"#FF9900\">Sub</font></b></TD><TD>One</TD></TR>"
        "<TR class=\"text\" bgcolor = #E6E6E6><TD>a&lt;b&gt;.txt</TD><TD>One</TD></TR>" +
        diskBlock("DISK", "Three") + "<TR class=\"text\" bgcolor = white><TD>c.txt</TD><TD>Three</TD></TR>" +
        "</TD></TR></table>";
    EXPECT_EQ(body, expected);
}

TEST_F(ReportWriters, EntryCellsFollowTheKindOfEntry)
{
    const int root = addDisk(1, QStringLiteral("Disc"), 0);
    addEntry(10, root, QStringLiteral("Track 1"), 0);
    setEntry(10, QStringLiteral("IsAudio"), -1);
    // A duration is stored as a fraction of a day: 245 seconds are 4 minutes 5 seconds, shown as
    // 0:04:05 in the Size column in place of a size.
    setEntry(10, QStringLiteral("Duration"), 245.0 / 86400.0);
    setEntry(10, QStringLiteral("TrackN"), 1);
    addEntry(11, root, QStringLiteral("Holiday"), 2048);
    // A renamed entry is listed under the name given in the catalog, Holiday; its RealName does
    // not appear in the Name column.
    setEntry(11, QStringLiteral("IsRenamed"), -1);
    setEntry(11, QStringLiteral("RealName"), QStringLiteral("IMG.doc"));
    addEntry(12, root, QStringLiteral("Photos"), 5000, addFolder(1, 101, QStringLiteral("/media/cd/Photos/")));
    setEntry(12, QStringLiteral("ContainsOfFiles"), 1234);
    setEntry(12, QStringLiteral("ContainsOfFolders"), 56);
    // A track whose length another tool wrote as a text has no length.
    addEntry(13, root, QStringLiteral("Track 2"), 0);
    setEntry(13, QStringLiteral("IsAudio"), -1);
    setEntry(13, QStringLiteral("Duration"), QStringLiteral("4:05"));
    setEntry(13, QStringLiteral("TrackN"), 2);
    ReportPlan plan = diskPlan({1});
    plan.html = false;
    plan.disks = false;
    plan.sizeFormat = 0; // no grouping: counts keep theirs
    plan.sortFiles = 1;  // folders first, then by size
    plan.fileColumns = columns({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("HaveFiles"),
                                QStringLiteral("HaveFolders"), QStringLiteral("TrackN"), QStringLiteral("DiskNumber"),
                                QStringLiteral("Location"), QStringLiteral("Modified")});
    const QByteArray csv = write(plan);
    // Splitting at the line feed leaves the carriage return at the end of each piece, which is why
    // the expected lines end in \r. The piece at index 0 is the header.
    const QList<QByteArray> lines = csv.split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[1], "\"Photos\",\"5 KB\",\"1,234\",\"56\",\"\",\" \",\"/media/cd/\",\"6/15/2009 3:45 PM\"\r");
    EXPECT_EQ(lines[2], "\"Holiday\",\"2 KB\",\"\",\"\",\"\",\" \",\"/media/cd/\",\"6/15/2009 3:45 PM\"\r");
    EXPECT_EQ(lines[3], "\"Track 1\",\"0:04:05\",\"\",\"\",\"1\",\" \",\"/media/cd/\",\"6/15/2009 3:45 PM\"\r");
    // Both tracks have a size of 0 and tie in the sort by size, so this line is looked for
    // anywhere. Its empty Size cell shows that the text 4:05 is neither read as a length nor
    // replaced by a size.
    EXPECT_TRUE(lines.contains("\"Track 2\",\"\",\"\",\"\",\"2\",\" \",\"/media/cd/\",\"6/15/2009 3:45 PM\"\r"))
        << csv.toStdString();
}

TEST_F(ReportWriters, DiskCellsOfLoansNumbersAndMissingSizes)
{
    // The loan cell shows the borrower's whole Catpath, Friends/Anna, and not only the Name, Anna.
    exec(QStringLiteral("INSERT INTO Borrows (ID, Name, IDPARENT, Pedigree, Catpath) "
                        "VALUES (7, 'Anna', 0, 'ID0EID7E', 'Friends/Anna')"));
    addDisk(1, QStringLiteral("Lent"), 0, 1048576);
    setDisk(1, QStringLiteral("IDB"), 7);
    setDisk(1, QStringLiteral("IsLend"), -1);
    // A stored zero is a real value and appears as 0 in the chosen unit, while Capacity, which is
    // never set, appears as N/A.
    setDisk(1, QStringLiteral("FreeSpace"), 0.0);
    // The disk type follows DriveType even though IsFolder is set as well: the cell reads Hard
    // disk.
    setDisk(1, QStringLiteral("DriveType"), QStringLiteral("FIXED"));
    setDisk(1, QStringLiteral("IsFolder"), -1);
    ReportPlan plan = diskPlan({1});
    plan.html = false;
    plan.folders = plan.files = false;
    plan.diskColumns = columns({QStringLiteral("Loan"), QStringLiteral("DiskNumber"), QStringLiteral("Capacity"),
                                QStringLiteral("FreeSpace"), QStringLiteral("DiskType"), QStringLiteral("Letter")});
    struct Case {
        qint32 sizeType;
        qint32 sizeFormat;
        QByteArray line;
    };
    const Case cases[] = {
        {SizeKB, 1, "\"Lent To Friends/Anna\",\" \",\"N/A\",\"0 KB\",\"Hard disk\",\"/media/cd\"\r\n"},
        {SizeBytes, 0, "\"Lent To Friends/Anna\",\" \",\"N/A\",\"0\",\"Hard disk\",\"/media/cd\"\r\n"},
        {SizeAuto, 1, "\"Lent To Friends/Anna\",\" \",\"N/A\",\"0 bytes\",\"Hard disk\",\"/media/cd\"\r\n"},
    };
    for (const Case& c : cases) {
        plan.sizeType = c.sizeType;
        plan.sizeFormat = c.sizeFormat;
        const QByteArray csv = write(plan);
        // Skips the header by cutting after the first CR LF, so only the disk's own line is
        // compared.
        EXPECT_EQ(csv.mid(csv.indexOf("\r\n") + 2), c.line) << c.sizeType;
    }
}

TEST_F(ReportWriters, RowsOfTheDiskListFollowIncludeSubfoldersAndKinds)
{
    const int root = addDisk(1, QStringLiteral("D"));
    const int sub = addFolder(1, 101, QStringLiteral("/media/cd/Sub/"));
    addEntry(10, root, QStringLiteral("top.txt"), 1);
    addEntry(11, root, QStringLiteral("Sub"), 0, sub);
    addEntry(12, sub, QStringLiteral("deep.txt"), 1);
    addDisk(2, QStringLiteral("Other"));
    // 200 is the root folder that addDisk made for disk 2 (100 * 2). That disk is not in the plan,
    // so other.txt must not turn up in any case.
    addEntry(20, 200, QStringLiteral("other.txt"), 1);
    ReportPlan plan = diskPlan({1});
    plan.html = false;
    plan.disks = false;
    plan.sortFiles = 0;
    plan.fileColumns = columns({QStringLiteral("Name")});
    struct Case {
        bool subfolders, folders, files;
        QByteArray names;
    };
    // The three switches act independently: without subfolders deep.txt is dropped but the entry
    // Sub stays, because Sub itself lies in the root. With files off only Sub remains, although
    // its folder is still searched.
    const Case cases[] = {
        {true, true, true, "\"Sub\"|\"deep.txt\"|\"top.txt\""},
        {false, true, true, "\"Sub\"|\"top.txt\""},
        {false, false, true, "\"top.txt\""},
        {true, true, false, "\"Sub\""},
    };
    for (const Case& c : cases) {
        plan.subfolders = c.subfolders;
        plan.folders = c.folders;
        plan.files = c.files;
        QList<QByteArray> lines = write(plan).split('\n');
        // Drops the header and the empty piece after the last line feed: a header and one entry
        // split into three pieces, of which only the middle one counts.
        lines.removeFirst();
        lines.removeLast();
        EXPECT_EQ(lines.join('|').replace("\r", ""), c.names) << c.subfolders << c.folders << c.files;
    }
}

TEST_F(ReportWriters, RowsOfTheFileListMatchTheirFoldersLiterally)
{
    // A folder whose name holds pattern characters and a quote, beside one that its name as a
    // pattern would also match.
    const int root = addDisk(5, QStringLiteral("D"));
    // Read as a pattern, [1] would match the 1 and * the x, so Year's 1x would be taken as well.
    // The apostrophe would end a quoted text in a query if the path were pasted in as it is.
    const int odd = addFolder(5, 501, QStringLiteral("/media/cd/Year's [1]*/"));
    const int near = addFolder(5, 502, QStringLiteral("/media/cd/Year's 1x/"));
    addEntry(40, root, QStringLiteral("Year's [1]*"), 0, odd);
    addEntry(41, root, QStringLiteral("Year's 1x"), 0, near);
    addEntry(42, root, QStringLiteral("file.txt"), 1);
    addEntry(43, odd, QStringLiteral("inside.txt"), 1);
    addEntry(44, near, QStringLiteral("nearby.txt"), 1);
    ReportPlan plan = diskPlan({});
    plan.diskMode = false;
    plan.currentFolderKey = Common::FolderNodeKey(root);
    // Rows 40 and 42 are marked as chosen and 41 is not. A folder row's key carries the folder's
    // own IDPATH, which leads to its contents; the file's key carries 0.
    plan.rows = {{Common::FileKey(40, odd), true, QStringLiteral("1")},
                 {Common::FileKey(41, near), false, QStringLiteral("1")},
                 {Common::FileKey(42, 0), true, QStringLiteral("2")}};
    plan.allRows = false;
    plan.html = false;
    plan.disks = false;
    plan.sortFiles = 0;
    plan.fileColumns = columns({QStringLiteral("Name")});
    struct Case {
        bool allRows, subfolders;
        QByteArray names;
    };
    // With only the marked rows, inside.txt comes in through the chosen folder and nearby.txt must
    // stay out. With allRows the marks no longer matter, and both folders are listed and searched.
    const Case cases[] = {
        {false, true, "\"Year's [1]*\"|\"file.txt\"|\"inside.txt\""},
        {false, false, "\"Year's [1]*\"|\"file.txt\""},
        {true, false, "\"Year's 1x\"|\"Year's [1]*\"|\"file.txt\""},
        {true, true, "\"Year's 1x\"|\"Year's [1]*\"|\"file.txt\"|\"inside.txt\"|\"nearby.txt\""},
    };
    for (const Case& c : cases) {
        plan.allRows = c.allRows;
        plan.subfolders = c.subfolders;
        QList<QByteArray> lines = write(plan).split('\n');
        lines.removeFirst();
        lines.removeLast();
        EXPECT_EQ(lines.join('|').replace("\r", ""), c.names) << c.allRows << c.subfolders;
    }

    // Without entry columns the report is the disk of the folder shown.
    plan.disks = true;
    // The plan has no disk rows at all, so disk 5 can only be found through currentFolderKey.
    plan.folders = plan.files = false;
    plan.diskColumns = columns({QStringLiteral("Name")});
    EXPECT_EQ(write(plan), "\"Name\"\r\n\"D\"\r\n");
}

TEST_F(ReportWriters, NothingToReportEndsBeforeOrAfterTheDialog)
{
    addDisk(1, QStringLiteral("Empty"));
    const QString target = dir.filePath(QStringLiteral("old.html"));
    {
        // The inner block closes the file, which puts its text on disk before the run and before
        // it is read back.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    ReportPlan plan = diskPlan({1});
    plan.disks = false;
    plan.folders = plan.files = false;
    ScriptedFileDialogs dialogs;
    RecordingHost host;
    // No columns at all: the message before any dialog, nothing stored.
    EXPECT_EQ(CreateReport(plan, host), RunResult::NothingChosen);
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(prompts.texts(), QStringList{lngNoDataToReport});

    // Disks chosen, only entries wanted, but the disk has none: the path is stored first.
    plan.disks = true;
    plan.files = true;
    dialogs.chooseNext(target);
    EXPECT_EQ(CreateReport(plan, host), RunResult::NoData);
    // The recorded messages add up over the whole test, so the second run appears as a second copy
    // of the same text, and the cancelled run below must leave the count at 2.
    EXPECT_EQ(prompts.texts(), (QStringList{lngNoDataToReport, lngNoDataToReport}));
    EXPECT_EQ(TestCatalog::bytes(target), "old report");
    EXPECT_EQ(SettingsStore::read(SettingsStore::Section::ReportLocation, QStringLiteral("Path")), target);
    // SetUp starts each test with a fresh settings file, so no report path is known yet and the
    // dialog opens in the documents subfolder. The next dialog opens in the folder of the path
    // stored by this run.
    EXPECT_EQ(dialogs.requests().back().directory, AppInfo::documentsSubfolder());

    // The dialog cancelled: nothing written, no message.
    dialogs.chooseNext(std::nullopt);
    EXPECT_EQ(CreateReport(plan, host), RunResult::NoPath);
    EXPECT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(dialogs.requests().back().directory, dir.path());
    EXPECT_EQ(dialogs.requests().back().defaultSuffix, QStringLiteral("html"));
}

// Cancelling must be harmless to a report that already exists, for both writers. The old file
// keeps its bytes, so the new text cannot have been written straight over it.
TEST_F(ReportWriters, CloseDuringTheRunLeavesTheOldFile)
{
    const int root = addDisk(1, QStringLiteral("Big"));
    for (int i = 0; i < 2500; ++i)
        addEntry(1000 + i, root, QStringLiteral("f%1.txt").arg(i), 1);
    for (const bool html : {true, false}) {
        const QString target = dir.filePath(html ? QStringLiteral("old.html") : QStringLiteral("old.csv"));
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old report");
        }
        ReportPlan plan = diskPlan({1});
        plan.html = html;
        ScriptedFileDialogs dialogs;
        dialogs.chooseNext(target);
        RecordingHost host;
        // The writer handles events after reporting progress, so this sets the flag once the
        // second value has been recorded, in the middle of the walk.
        host.onEvents = [&host] {
            if (host.values.size() == 2)
                ReportCancel = true;
        };
        ReportCancel = true; // left from an earlier Close: the run clears it
        EXPECT_EQ(CreateReport(plan, host), RunResult::Cancelled);
        EXPECT_EQ(host.max, 2500);
        // 2500 entries give a step of 3, so the first two values are 3 and 6. No third value
        // follows, which shows that the flag is noticed at the step where it was set.
        EXPECT_EQ(host.values, (QList<qint64>{3, 6}));
        EXPECT_TRUE(host.visible);
        EXPECT_EQ(TestCatalog::bytes(target), "old report");
        // Hidden files are listed too, since a temporary file may start with a dot. The target
        // itself does not match, because its name has no dot before "old".
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".old")), QStringList());
    }
}

TEST_F(ReportWriters, ARefusedFolderGetsItsMessageAndNoFile)
{
    // Some users, such as root on Unix, are not bound by file modes; the folder would then accept
    // the file and the test would prove nothing.
    FileModesApply modes;
    if (!modes.ok())
        GTEST_SKIP() << "file modes cannot be enforced";
    addDisk(1, QStringLiteral("D"));
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Reading and entering the folder stay allowed, only writing is not, so the run fails at
    // creating the file and not at finding the folder.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ReportPlan plan = diskPlan({1});
    plan.folders = plan.files = false;
    ScriptedFileDialogs dialogs;
    dialogs.chooseNext(folder + QStringLiteral("/r.html"));
    RecordingHost host;
    EXPECT_EQ(CreateReport(plan, host), RunResult::Failed);
    EXPECT_EQ(prompts.texts(), QStringList{lngAccessDenied});
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/r.html")));
    // The checks above are EXPECT and not ASSERT, so this line is reached even when one fails and
    // the folder is writable again before the temporary folder is removed.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ReportWriters, AFullDiskGetsItsMessageAndLeavesTheOldFile)
{
    const QString folder = dir.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // 256 * 1024 is 262,144 bytes, about 87 for each of the 3000 entries below, and a name alone
    // takes 49 to 52 of them. The other columns, quotes and separators use up the rest.
    ScratchMount mount(folder, 256 * 1024);
    if (!mount.available())
        GTEST_SKIP() << "no small file system can be mounted here";
    const QString target = folder + QStringLiteral("/r.csv");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    const int root = addDisk(1, QStringLiteral("Big"));
    for (int i = 0; i < 3000; ++i)
        addEntry(1000 + i, root, QStringLiteral("a rather long file name that fills the disk %1.txt").arg(i), 1);
    ReportPlan plan = diskPlan({1});
    plan.html = false;
    ScriptedFileDialogs dialogs;
    dialogs.chooseNext(target);
    RecordingHost host;
    EXPECT_EQ(CreateReport(plan, host), RunResult::Failed);
    ASSERT_EQ(prompts.texts().size(), 1);
    // Only the start is compared, because the text after the prefix depends on the space that is
    // left.
    EXPECT_TRUE(prompts.texts()[0].startsWith(lngNotEnoughFreeSpace + u'\r' + lngFreeSpacePrefix));
    EXPECT_EQ(TestCatalog::bytes(target), "old report");
    // The folder holds the old file and nothing else, so what was written before the space ran out
    // has been removed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("r.csv")});
}

// A missing TotalSize is not shown as N/A the way a missing Capacity is: the run ends with an
// error that leaves CreateReport instead of a RunResult, and no file is created.
TEST_F(ReportWriters, ANullWhereTheCatalogAlwaysHoldsAValueIsAnError)
{
    addDisk(1, QStringLiteral("D"));
    setDisk(1, QStringLiteral("TotalSize"), QVariant());
    ReportPlan plan = diskPlan({1});
    plan.folders = plan.files = false;
    plan.diskColumns = columns({QStringLiteral("Size")});
    ScriptedFileDialogs dialogs;
    dialogs.chooseNext(dir.filePath(QStringLiteral("r.html")));
    RecordingHost host;
    EXPECT_EQ(TestCatalog::errorNumber([&] { CreateReport(plan, host); }), InvalidUseOfNull);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("r.html"))));
}

// The step is the count divided by 1000, rounded up, and so at least 1 for these counts. 1000
// entries are reported one by one; 1001 already take steps of 2, about 500 reports, and 2500 take
// steps of 3, about 833. The number of reports therefore never exceeds 1000 here.
TEST(ReportRun, ProgressStepsAboutAThousandTimes)
{
    const std::pair<qint64, qint64> cases[] = {{1, 1}, {999, 1}, {1000, 1}, {1001, 2}, {2500, 3}, {1000000, 1000}};
    for (const auto& [count, step] : cases)
        EXPECT_EQ(ProgressStep(count), step) << count;
}
