/*
 * Writes the report as an HTML page or a CSV file, with files under their disks or with disks
 * alone. CreateReport picks one of four writers, and each hands run() a body that writes the rows.
 * run() owns the common frame: asking for the path, counting, opening the file, committing or
 * discarding it and reporting errors. The two writers with files share walkDisksWithFiles, which
 * decides what comes next and leaves the format to a Sink. The global ReportCancel stops a run
 * between two rows.
 */
#include "reports/ReportWriters.h"

#include "base/AppInfo.h"
#include "base/Clock.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogMaintenance.h"
#include "core/DateTimeTexts.h"
#include "core/DriveInfo.h"
#include "core/FileDialogs.h"
#include "core/WaitCursor.h"
#include "platform/DbError.h"
#include "platform/DesktopShell.h"
#include "platform/Recordset.h"
#include "reports/ReportCells.h"
#include "reports/ReportFile.h"
#include "reports/ReportQueries.h"
#include "state/CatalogState.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <functional>
#include <memory>
#include <optional>

namespace Reports {

namespace {

const SettingsStore::Setting<QString> ReportPath(SettingsStore::Section::ReportLocation, QStringLiteral("Path"),
                                                 QString());

const QByteArray Crlf("\r\n");
const QString RowGrey = QStringLiteral("#E6E6E6");

// Turns "<", ">", "&" and the double quote into entities, so that a text can stand in a cell or
// inside a quoted attribute such as the link address in htmlEnd.
QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

// A cell in double quotes, a double quote inside it doubled. A text of the catalog (a name
// from someone's disk) that a spreadsheet would take for a formula, one that begins with "=",
// "+", "-", "@", a tab or a carriage return, gets an apostrophe before it: the spreadsheet
// shows it as text and runs nothing.
QString csvCell(const QString& text, bool catalogText = false)
{
    static const QString FormulaStarts = QStringLiteral("=+-@\t\r");
    QString cell = catalogText && !text.isEmpty() && FormulaStarts.contains(text.front()) ? u'\'' + text : text;
    // Quotes are doubled after the apostrophe is added and before the outer quotes go on, so the
    // outer ones stay single. Example: the catalog text =2" becomes '=2" and then '=2"", and is
    // written as "'=2""".
    cell.replace(u'"', QStringLiteral("\"\""));
    return u'"' + cell + u'"';
}

// The attribute for a full-width cell: 5 gives "COLSPAN=5", while 1 or less gives "" because a
// plain cell is wide enough.
QString span(qint32 n)
{
    return n > 1 ? QStringLiteral("COLSPAN=") + QString::number(n) : QString();
}

// "FOLDER" is the value that diskColumns puts into DType for a disk whose IsFolder is not 0; any
// other type counts as a disk.
QString kindWord(const QString& dtype)
{
    return dtype == QLatin1String("FOLDER") ? lngFolderUpper : lngDiskUpper;
}

// The cell indexes of the ticked columns, in list order; a key that indexOf does not know is
// skipped. The sinks pair this list with captions() by position, so a known key must also have a
// caption, or the later captions would shift against their values.
std::vector<int> indexes(const ColumnList& list, int (*indexOf)(const QString&))
{
    std::vector<int> keys;
    for (const ColumnItem& item : list)
        if (item.checked && indexOf(item.key) >= 0)
            keys.push_back(indexOf(item.key));
    return keys;
}

// The captions of the ticked columns, in list order.
QStringList captions(const ColumnList& list, ColumnKind kind)
{
    QStringList texts;
    for (const ColumnItem& item : list)
        if (item.checked && !ColumnCaption(kind, item.key).isEmpty())
            texts << ColumnCaption(kind, item.key);
    return texts;
}

const int NameKey = FileColumnIndex(QStringLiteral("Name"));
const int CapacityKey = DiskColumnIndex(QStringLiteral("Capacity"));
const int FreeSpaceKey = DiskColumnIndex(QStringLiteral("FreeSpace"));

// --- the HTML page ---

QString styleSheet()
{
    // Opens a rule's brace and leaves it open: each class below adds its own line height and
    // colours and then closes it.
    const QString font = QStringLiteral("{  font-family: Verdana, Tahoma, Arial, Helvetica, sans-serif;"
                                        "   font-size: 11px; font-style: normal; text-align: Justify;");
    const QString link = QStringLiteral("    color : #0066CC;");
    return QStringLiteral(".text") + font + QStringLiteral("  line-height: normal;}") + QStringLiteral(".hreport") +
           font + QStringLiteral("font-weight: bold;  line-height: normal;   background: gray;  color: #FFFFFF;}") +
           QStringLiteral(".htable") + font +
           QStringLiteral("font-weight: bold;  line-height: normal;   background: #0066CC;  color: #FFFFFF;}") +
           QStringLiteral("A:VISITED {") + link + QStringLiteral("text-decoration : none;}") +
           QStringLiteral("A:HOVER {") + link + QStringLiteral("text-decoration : underline;}") +
           QStringLiteral("A:ACTIVE {") + link + QStringLiteral("text-decoration : none;}") +
           QStringLiteral("A:LINK {") + link + QStringLiteral("text-decoration : none;}");
}

// The head, the report table's opening, the title row and the comment row; full-width cells
// span spanCount columns.
QString htmlBeginning(const ReportPlan& plan, qint32 spanCount)
{
    // The page title falls back to a standard text, whereas the title cell in the table is written
    // only for a title the user gave.
    QString s = QStringLiteral("<html><head><title>") + esc(plan.title.isEmpty() ? lngReportHtmlTitle : plan.title) +
                QStringLiteral("</title><meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"
                               "<style type=\"Text/css\"><!--") +
                styleSheet() +
                QStringLiteral("--></style></head><body bgcolor=white>"
                               "<TABLE border=0 cellPadding=0 cellSpacing=1 WIDTH=\"100%\"><TR class=\"hreport\">");
    if (!plan.title.isEmpty())
        s += QStringLiteral("<TD ") + span(spanCount) + u'>' + esc(plan.title) + QStringLiteral("</TD>");
    s += QStringLiteral("</TR>");
    if (!plan.comment.isEmpty())
        s += QStringLiteral("<TR class=\"text\"><TD ") + span(spanCount) + u'>' + esc(plan.comment) +
             QStringLiteral("</TD></TR>");
    return s;
}

QString htmlEnd(const QLocale& locale)
{
    // Read once, so that the date and the time in the footer belong to the same moment.
    const QDateTime now = Clock::now();
    return QStringLiteral("</TD></TR></table><p align=\"right\"><span style=\"font-size:8pt;\">") + esc(lngCreatedBy) +
           QStringLiteral(" <a href=\"") + esc(AppInfo::websiteAddress()) + QStringLiteral("\">Tarnwick</a> ") +
           esc(lngOn) + u' ' + esc(locale.toString(now.date(), DateTimeTexts::shortDateFormat(locale))) + u' ' +
           esc(lngAt) + u' ' + esc(locale.toString(now.time(), QLocale::LongFormat)) +
           QStringLiteral("</span></p></body></html>");
}

// CR LF at every line break of a text the user typed over several lines.
QByteArray csvLines(const QString& text)
{
    QString t = text;
    // CR LF has to be reduced first; otherwise the next line would turn its CR into a second line
    // break. Example: "a", CR LF, "b", CR, "c" becomes three lines with LF between them, and each
    // LF is then written as CR LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t.toUtf8().replace('\n', Crlf) + Crlf;
}

QByteArray csvBeginning(const ReportPlan& plan)
{
    QByteArray s;
    if (!plan.title.isEmpty())
        s += csvLines(csvCell(plan.title));
    if (!plan.comment.isEmpty())
        s += csvLines(csvCell(plan.comment));
    // An empty line parts the title and comment from the data; with neither of them the file
    // starts directly with the data.
    if (!s.isEmpty())
        s += Crlf;
    return s;
}

// --- the frame every run shares ---

class Progress {
public:
    Progress(ReportHost& host, qint64 count)
        : m_host(host)
        , m_step(ProgressStep(count))
    {
        m_host.showProgress(count);
    }
    // At the start of each row: false once the run is to stop.
    bool nextRow()
    {
        // The flag is polled once per row, before the row is written. A cancel that arrives while
        // processEvents() runs therefore takes effect at the next row, after the current one is
        // complete.
        if (ReportCancel)
            return false;
        ++m_position;
        // Updating at every step rather than every row keeps the host's work small. With 2500 rows
        // the step is 3, so the position is shown at rows 3, 6, 9 and so on.
        if (m_position % m_step == 0) {
            m_host.setProgress(m_position);
            m_host.processEvents();
        }
        return true;
    }

private:
    ReportHost& m_host;
    qint64 m_step;
    qint64 m_position = 0;
};

// Writes into the file the rows of the opened report; false when ReportCancel stopped it.
using Body = std::function<bool(ReportFile& file, const ReportQuery& main, qint64 count)>;

// The frame around every writer. It leaves early, before a ReportFile exists, when no column group
// is chosen, no path is given or the count is zero. After that the body's result decides: true
// commits the file, false discards it. An AppError with a known message is shown and ends as
// Failed; any other goes on to the caller.
RunResult run(const ReportPlan& plan, ReportHost& host, bool hasRows, const Body& body)
{
    if (!hasRows) {
        Prompts::warning(lngNoDataToReport);
        return RunResult::NothingChosen;
    }
    const QString path = GetReportPath(plan.html ? 1 : 2);
    if (path.isEmpty())
        return RunResult::NoPath;
    try {
        // Stored before anything is queried, so the next dialog starts in this folder even if the
        // run is cancelled or fails.
        ReportPath.write(path);
        // Held in an optional so that the wait cursor can be taken away early, before a message is
        // shown or the report is opened. On the other ways out its destructor does this.
        std::optional<WaitCursor> wait;
        wait.emplace();
        ReportQuery count;
        const ReportQuery main = GetWhereReport(plan, count);
        qint64 rows = 0;
        {
            // The count runs first because the body needs it for the progress steps, and a zero
            // has to be known before the file is opened. The inner block closes this snapshot
            // before the main query starts.
            Snapshot counted(CatalogDatabase, count.sql, count.params);
            rows = counted.eof() ? 0 : counted.field(u"cnt").toLongLong();
        }
        if (rows == 0) {
            wait.reset();
            Prompts::warning(lngNoDataToReport);
            return RunResult::NoData;
        }
        ReportFile file(path);
        if (!body(file, main, rows)) {
            file.discard();
            return RunResult::Cancelled;
        }
        // Still inside the try block, so an AppError while committing is reported like one during
        // the writing. The report is opened only after this call.
        file.commit();
        host.hideProgress();
        wait.reset();
        if (plan.open)
            DesktopShell::openLocalPath(path);
        return RunResult::Written;
    } catch (const AppError& e) {
        // An empty message means the error is not one of those explained to the user here, so it
        // is thrown again instead of being hidden behind a general text.
        const QString message = ReportErrorMessage(e.number(), path, e.record().sysError);
        if (message.isEmpty()) {
            ErrorHandling::ErrPreserve();
            throw;
        }
        ErrClear();
        Prompts::error(message);
        return RunResult::Failed;
    }
}

// --- the walk of the writers of disks with their files ---

// What a writer of disks with their files puts into its file.
class Sink {
public:
    virtual ~Sink() = default;
    // The walk calls this first and end() after the last row. In between, each disk gets its
    // diskBlock() if disk columns are chosen, then fileHeader() and its fileRow() calls;
    // elementlessDisk() comes between two disks or after the last one.
    virtual void beginning() = 0;
    // The disk block of the disk on which row stands (element or disk row).
    virtual void diskBlock(const Statement& row, const DiskCells& cells) = 0;
    virtual void fileHeader() = 0;
    virtual void fileRow(const Statement& row, const FileCells& cells) = 0;
    // A chosen disk without entries (a row of the disk query).
    virtual void elementlessDisk(const Statement& row, const DiskCells& cells) = 0;
    virtual void end() = 0;
};

// Writes the walk as one HTML table. It keeps references to the plan and the file, so both must
// outlive it; the columns and captions are worked out once, in the constructor.
class HtmlSink : public Sink {
public:
    HtmlSink(const ReportPlan& plan, ReportFile& file)
        : m_plan(plan)
        , m_file(file)
        , m_span(span(plan.FileSpan()))
        , m_disk(indexes(plan.diskColumns, DiskColumnIndex))
        , m_files(indexes(plan.fileColumns, FileColumnIndex))
        , m_diskCaptions(captions(plan.diskColumns, ColumnKind::Disk))
        , m_fileCaptions(captions(plan.fileColumns, ColumnKind::File))
    {
    }
    void beginning() override
    {
        // The UTF-8 byte order mark, which has to be the very first bytes of the file.
        m_file.write(QByteArray("\xEF\xBB\xBF"));
        m_file.write(htmlBeginning(m_plan, m_plan.FileSpan()));
    }
    void diskBlock(const Statement& row, const DiskCells& cells) override
    {
        QString s = QStringLiteral("<TR class=\"htable\"><TD ") + m_span + u'>' + esc(kindWord(cells.kind(row))) +
                    QStringLiteral("</TD></TR><TR><TD ") + m_span +
                    QStringLiteral("><TABLE border=0 cellPadding=0 cellSpacing=0 WIDTH=\"100%\">");
        // Position i stands for the same column in m_disk and m_diskCaptions; see indexes().
        for (size_t i = 0; i < m_disk.size(); ++i)
            s += QStringLiteral("<TR class=\"text\"><TD width = \"110\"><b>") + esc(m_diskCaptions[qsizetype(i)]) +
                 QStringLiteral("</b></TD><TD >") +
                 esc(cells.text(m_disk[i], row, ReportForm::Html, m_plan.sizeType, m_plan.sizeFormat, m_plan.locale)) +
                 QStringLiteral("</TD></TR>");
        m_file.write(s + QStringLiteral("</table></TD></TR>"));
    }
    void fileHeader() override
    {
        QString s = QStringLiteral("<TR  class=\"htable\">");
        for (const QString& caption : m_fileCaptions)
            s += QStringLiteral("<TD >") + esc(caption) + QStringLiteral("</TD>");
        m_file.write(s + QStringLiteral("</TR>"));
    }
    void fileRow(const Statement& row, const FileCells& cells) override
    {
        QString s =
            QStringLiteral("<TR class=\"text\" bgcolor = ") + (m_grey ? RowGrey : QStringLiteral("white")) + u'>';
        // Rows alternate from white to grey. The flag is not reset at a new disk, so the pattern
        // runs on through the whole report.
        m_grey = !m_grey;
        const bool folder = cells.isFolder(row);
        for (const int key : m_files) {
            const QString text = esc(cells.text(key, row, m_plan.sizeType, m_plan.sizeFormat, m_plan.locale));
            if (key == NameKey && folder)
                s += QStringLiteral("<TD><b><font color=\"#FF9900\">") + text + QStringLiteral("</font></b></TD>");
            else
                s += QStringLiteral("<TD>") + text + QStringLiteral("</TD>");
        }
        m_file.write(s + QStringLiteral("</TR>"));
    }
    void elementlessDisk(const Statement& row, const DiskCells& cells) override
    {
        // Writes the block and the header itself, because the walk calls nothing else for such a
        // disk. The placeholder row is always grey and leaves m_grey alone, so the alternation of
        // the real rows is not disturbed.
        diskBlock(row, cells);
        fileHeader();
        QString s = QStringLiteral("<TR class=\"text\" bgcolor = ") + RowGrey + u'>';
        for (const int key : m_files)
            s += QStringLiteral("<TD>") + esc(PlaceholderCellText(key, row)) + QStringLiteral("</TD>");
        m_file.write(s + QStringLiteral("</TR>"));
    }
    void end() override { m_file.write(htmlEnd(m_plan.locale)); }

private:
    const ReportPlan& m_plan;
    ReportFile& m_file;
    QString m_span;
    std::vector<int> m_disk, m_files;
    QStringList m_diskCaptions, m_fileCaptions;
    bool m_grey = false;
};

// Writes the walk as CSV lines. Disk values stand one to a line, file values as cells joined by
// the plan's separator. Like HtmlSink it refers to a plan and a file that must outlive it.
class CsvSink : public Sink {
public:
    CsvSink(const ReportPlan& plan, ReportFile& file)
        : m_plan(plan)
        , m_file(file)
        , m_disk(indexes(plan.diskColumns, DiskColumnIndex))
        , m_files(indexes(plan.fileColumns, FileColumnIndex))
        , m_diskCaptions(captions(plan.diskColumns, ColumnKind::Disk))
        , m_fileCaptions(captions(plan.fileColumns, ColumnKind::File))
    {
    }
    void beginning() override { m_file.write(csvBeginning(m_plan)); }
    void diskBlock(const Statement& row, const DiskCells& cells) override
    {
        // Every disk section but the first follows an empty line.
        QString s = m_sections++ > 0 ? QStringLiteral("\r\n") : QString();
        s += csvCell(kindWord(cells.kind(row))) + QStringLiteral("\r\n");
        // Caption and value share one cell, as in "Label: Music". The cell begins with the caption
        // rather than the catalog text, so csvCell is called without its catalog flag.
        for (size_t i = 0; i < m_disk.size(); ++i)
            s += csvCell(
                     m_diskCaptions[qsizetype(i)] + QStringLiteral(": ") +
                     cells.text(m_disk[i], row, ReportForm::Csv, m_plan.sizeType, m_plan.sizeFormat, m_plan.locale)) +
                 QStringLiteral("\r\n");
        m_file.write(s);
    }
    void fileHeader() override
    {
        QStringList cells;
        for (const QString& caption : m_fileCaptions)
            cells << csvCell(caption);
        m_file.write(cells.join(m_plan.separator) + QStringLiteral("\r\n"));
    }
    void fileRow(const Statement& row, const FileCells& cells) override
    {
        QString s;
        for (size_t i = 0; i < m_files.size(); ++i) {
            if (i > 0)
                s += m_plan.separator;
            // Only columns that hold text are marked as catalog text, so a cell of another kind
            // that begins with "-" gets no apostrophe.
            s += csvCell(cells.text(m_files[i], row, m_plan.sizeType, m_plan.sizeFormat, m_plan.locale),
                         FileColumnHoldsText(m_files[i]));
        }
        m_file.write(s + QStringLiteral("\r\n"));
    }
    void elementlessDisk(const Statement& row, const DiskCells& cells) override
    {
        diskBlock(row, cells);
        // Without file columns there are no captions, and a header would only add an empty line.
        if (!m_files.empty())
            fileHeader();
        QStringList line;
        for (const int key : m_files)
            line << csvCell(PlaceholderCellText(key, row), PlaceholderHoldsText(key));
        m_file.write(line.join(m_plan.separator) + QStringLiteral("\r\n"));
    }
    // A CSV file has no footer, so nothing is left to write.
    void end() override { }

private:
    const ReportPlan& m_plan;
    ReportFile& m_file;
    std::vector<int> m_disk, m_files;
    QStringList m_diskCaptions, m_fileCaptions;
    int m_sections = 0;
};

// The element walk, with the chosen disks in step when the source is the disk list and disk
// columns are chosen; false when ReportCancel stopped it.
bool walkDisksWithFiles(const ReportPlan& plan, ReportHost& host, Sink& sink, const ReportQuery& main, qint64 count)
{
    const bool anyDisk = plan.AnyDisk();
    const bool anyFile = plan.AnyFile();
    // Merging needs the disk list as source, since only there can several disks be chosen; in
    // file-list mode the query is limited to one disk. Without disk columns a disk lacking entries
    // would have nothing to show.
    const bool merged = plan.diskMode && anyDisk && anyFile;
    std::optional<Snapshot> disks;
    std::optional<DiskCells> diskCells;
    if (merged) {
        const ReportQuery q = GetWhereDiskReport(plan);
        disks.emplace(CatalogDatabase, q.sql, q.params);
        // Needs a row to be built from, so it stays empty when the disk query returns nothing.
        // Each later use is guarded by a check that disks is not at its end.
        if (!disks->eof())
            diskCells.emplace(disks->row());
    }
    sink.beginning();
    Progress progress(host, count);
    Snapshot elements(CatalogDatabase, main.sql, main.params);
    // A flag still set from an earlier run would stop this one at its first row.
    ReportCancel = false;
    if (elements.eof())
        return true;
    // Built from the first row and then used for every row of the same query.
    const DiskCells cells(elements.row());
    const FileCells fileCells(elements.row());
    const bool withHeader = plan.FileSpan() > 0;
    bool headerWritten = false;
    qint32 lastDisk = 0;
    bool first = true;
    for (; !elements.eof(); elements.moveNext()) {
        if (!progress.nextRow())
            return false;
        const Statement& row = elements.row();
        const qint32 idcd = cells.idcd(row);
        // The first row needs its own flag, as lastDisk starts at 0 and no id is ruled out. The
        // change test works only because the disk order keeps the rows of one disk together.
        if (first || idcd != lastDisk) {
            first = false;
            if (anyDisk) {
                if (merged) {
                    // Brings the disk query up to the current disk and reports those passed on the
                    // way as disks without entries. Example: the disks are 4, 7 and 9, and
                    // elements exist on 4 and 9. At 9 the disk query stands on 7, which is written
                    // without entries, and the loop stops at 9. This relies on both queries using
                    // the same order, down to the closing disk id.
                    while (!disks->eof() && diskCells->idcd(disks->row()) != idcd) {
                        sink.elementlessDisk(disks->row(), *diskCells);
                        disks->moveNext();
                    }
                }
                sink.diskBlock(row, cells);
            }
            // With disk columns each disk block gets its own header; without them the rows form
            // one table with a single header at the top.
            if (withHeader && (anyDisk || !headerWritten)) {
                headerWritten = true;
                sink.fileHeader();
            }
            lastDisk = idcd;
            // Steps past the disk just written, so that neither the loop above nor the one after
            // the walk reports it again as a disk without entries.
            if (merged && !disks->eof())
                disks->moveNext();
        }
        if (anyFile)
            sink.fileRow(row, fileCells);
    }
    if (merged) {
        // What is left are the chosen disks that sort after the last one with a matching element.
        // They include disks whose entries were all filtered out, for instance a disk with only
        // files when only folders are ticked. They are not part of count, so the progress does not
        // move here.
        for (; !disks->eof(); disks->moveNext())
            sink.elementlessDisk(disks->row(), *diskCells);
    }
    sink.end();
    return true;
}

} // namespace

qint64 ProgressStep(qint64 count)
{
    // Rounds up so that at most 1000 updates are made: 1000 rows give 1, 1001 give 2. A count of
    // zero or less gives 1, because nextRow() divides by the step.
    return count <= 0 ? 1 : (count + 999) / 1000;
}

QString ReportErrorMessage(qint32 number, const QString& path, int sysError)
{
    if (DbError::isNotACatalog(number))
        return CatalogMaintenance::NotACatalogMessage(CatalogPath);
    if (number == DbError::Locked)
        return lngCatalogInUse;
    if (DbError::isAccessDenied(number))
        return lngAccessDenied;
    // Must come before the general test for lack of space, which the same error number would also
    // satisfy.
    if (DbError::isOutOfSpace(number) && sysError == EFBIG) {
        // A file-size limit, or the largest file the disk's file system holds: free space
        // would not help.
        const QString limit = DriveInfo::GetFileSizeLimit();
        return limit.isEmpty() ? lngFileSizeLimitExceeded
                               : lngFileSizeLimitExceeded + u'\r' + lngFileSizeLimitPrefix + limit;
    }
    if (DbError::isOutOfSpace(number))
        return lngNotEnoughFreeSpace + u'\r' + lngFreeSpacePrefix + DriveInfo::GetFreeSpace(path);
    // Tells run() to pass the error on.
    return QString();
}

QString GetReportPath(qint16 Ext)
{
    ErrScope err("ReportWizard.GetReportPath(Ext)", Ext);
    FileDialogs::Request request;
    request.kind = FileDialogs::Request::Kind::SaveFile;
    ERR_LINE;
    // The setting holds the last report's file: the dialog starts in its folder and proposes
    // no name, so a report never offers to overwrite the last one (of the other format, too).
    const QString last = ReportPath.read();
    if (last.isEmpty())
        request.directory = AppInfo::documentsSubfolder();
    else
        request.directory = QFileInfo(last).isDir() ? last : QFileInfo(last).absolutePath();
    request.caption = lngSaveAs;
    if (Ext == 1) {
        request.defaultSuffix = QStringLiteral("html");
        request.filter = lngHTMLFiles + QStringLiteral(" (*.html)");
    } else {
        request.defaultSuffix = QStringLiteral("csv");
        request.filter = lngCSVFiles + QStringLiteral(" (*.csv)");
    }
    request.confirmOverwrite = true;
    ERR_LINE;
    // No choice gives "", which run() turns into NoPath.
    return FileDialogs::choose(request).value_or(QString());
}

RunResult SaveReport(const ReportPlan& plan, ReportHost& host)
{
    ErrScope err("ReportWizard.SaveReport");
    ERR_LINE;
    return run(plan, host, plan.AnyDisk() || plan.AnyFile(),
               [&](ReportFile& file, const ReportQuery& main, qint64 count) {
                   // The sink is made inside the body because it needs the open file, which exists
                   // only once run() has found rows to write.
                   HtmlSink sink(plan, file);
                   return walkDisksWithFiles(plan, host, sink, main, count);
               });
}

RunResult SaveReport2(const ReportPlan& plan, ReportHost& host)
{
    ErrScope err("ReportWizard.SaveReport2");
    ERR_LINE;
    return run(plan, host, plan.AnyDisk() || plan.AnyFile(),
               [&](ReportFile& file, const ReportQuery& main, qint64 count) {
                   CsvSink sink(plan, file);
                   return walkDisksWithFiles(plan, host, sink, main, count);
               });
}

// One table row per disk. It expects a plan without file columns: GetWhereReport then returns the
// disk query. With file columns the main query would be the element query, and a disk would be
// repeated for each of its elements.
RunResult SaveReportDiskOnly(const ReportPlan& plan, ReportHost& host)
{
    ErrScope err("ReportWizard.SaveReportDiskOnly");
    ERR_LINE;
    return run(plan, host, plan.AnyDisk(), [&](ReportFile& file, const ReportQuery& main, qint64 count) {
        const std::vector<int> keys = indexes(plan.diskColumns, DiskColumnIndex);
        file.write(QByteArray("\xEF\xBB\xBF"));
        file.write(htmlBeginning(plan, plan.DiskSpan()));
        Progress progress(host, count);
        Snapshot disks(CatalogDatabase, main.sql, main.params);
        ReportCancel = false;
        QString header = QStringLiteral("<TR  class=\"htable\">");
        for (const QString& caption : captions(plan.diskColumns, ColumnKind::Disk))
            header += QStringLiteral("<TD>") + esc(caption) + QStringLiteral("</TD>");
        file.write(header + QStringLiteral("</TR>"));
        std::optional<DiskCells> cells;
        bool grey = false;
        for (; !disks.eof(); disks.moveNext()) {
            if (!progress.nextRow())
                return false;
            // Can only be built once a row exists, so this waits for the first pass and then
            // serves all rows.
            if (!cells)
                cells.emplace(disks.row());
            QString s =
                QStringLiteral("<TR class=\"text\" bgcolor = ") + (grey ? RowGrey : QStringLiteral("white")) + u'>';
            grey = !grey;
            for (const int key : keys) {
                s += key == CapacityKey || key == FreeSpaceKey ? QStringLiteral("<TD >") : QStringLiteral("<TD>");
                s += esc(cells->text(key, disks.row(), ReportForm::Html, plan.sizeType, plan.sizeFormat, plan.locale)) +
                     QStringLiteral("</TD>");
            }
            file.write(s + QStringLiteral("</TR>"));
        }
        file.write(htmlEnd(plan.locale));
        return true;
    });
}

// The CSV counterpart of SaveReportDiskOnly, with the same need for a plan without file columns.
// Here the disks are lines of cells under one header line, not the caption and value lines of
// CsvSink.
RunResult SaveReportDiskOnly2(const ReportPlan& plan, ReportHost& host)
{
    ErrScope err("ReportWizard.SaveReportDiskOnly2");
    ERR_LINE;
    return run(plan, host, plan.AnyDisk(), [&](ReportFile& file, const ReportQuery& main, qint64 count) {
        const std::vector<int> keys = indexes(plan.diskColumns, DiskColumnIndex);
        file.write(csvBeginning(plan));
        Progress progress(host, count);
        Snapshot disks(CatalogDatabase, main.sql, main.params);
        ReportCancel = false;
        QStringList header;
        for (const QString& caption : captions(plan.diskColumns, ColumnKind::Disk))
            header << csvCell(caption);
        file.write(header.join(plan.separator) + QStringLiteral("\r\n"));
        std::optional<DiskCells> cells;
        for (; !disks.eof(); disks.moveNext()) {
            if (!progress.nextRow())
                return false;
            if (!cells)
                cells.emplace(disks.row());
            QString s;
            for (size_t i = 0; i < keys.size(); ++i) {
                if (i > 0)
                    s += plan.separator;
                // Here a cell holds the bare value without its caption, so text from the catalog
                // has to be marked for csvCell.
                s += csvCell(
                    cells->text(keys[i], disks.row(), ReportForm::Csv, plan.sizeType, plan.sizeFormat, plan.locale),
                    DiskColumnHoldsText(keys[i]));
            }
            file.write(s + QStringLiteral("\r\n"));
        }
        return true;
    });
}

// The choice by AnyFile() matches the one in GetWhereReport, so each writer receives the kind of
// query whose rows it reads.
RunResult CreateReport(const ReportPlan& plan, ReportHost& host)
{
    if (plan.html)
        return plan.AnyFile() ? SaveReport(plan, host) : SaveReportDiskOnly(plan, host);
    return plan.AnyFile() ? SaveReport2(plan, host) : SaveReportDiskOnly2(plan, host);
}

} // namespace Reports
