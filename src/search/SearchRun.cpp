// The search run: the disk phase, then the element phase, into the result model.

#include "search/SearchRun.h"

#include "catalog/CatalogState.h"
#include "core/HuntERR31.h"
#include "core/mCommon.h"
#include "core/mLanguageGobals.h"
#include "core/mRegSettings.h"
#include "platform/JetValues.h"
#include "search/SearchResultModel.h"

#include <QHash>

namespace mSearch {

namespace {

QString text(const Statement& row, int column)
{
    return row.columnIsNull(column) ? QString() : row.columnText(column);
}

QString firstLine(const Statement& row, int column)
{
    return row.columnIsNull(column) ? QString() : mCommon::NzMultiline(row.columnText(column), QString()).toString();
}

bool flag(const Statement& row, int column)
{
    return !row.columnIsNull(column) && row.columnBool(column);
}

Statement open(const SqlQuery& q)
{
    Statement s = CatalogDatabase.prepare(q.sql);
    s.bindAll(q.values);
    return s;
}

// The rows being read: the disks seen so far (one record each, shared by their rows) and the
// folder paths as shown (one text per folder).
class RowReader {
public:
    std::vector<SearchDisk> disks;
    std::vector<SearchRow> rows;

    // The disk of the record, read once per disk. The column numbers are those of the two
    // queries' column lists.
    int diskOf(const Statement& q, int idcd, int dtype, int name, int comment, int number, int diskCase,
               int description, int cat, int box, int bor, int isLend)
    {
        const qint32 id = q.columnInt(idcd);
        const auto found = m_diskIndex.constFind(id);
        if (found != m_diskIndex.cend())
            return found.value();
        SearchDisk d;
        d.idcd = id;
        d.dtype = text(q, dtype);
        d.name = text(q, name);
        d.comment = firstLine(q, comment);
        d.number = q.columnIsNull(number) ? 0 : q.columnInt(number);
        d.diskCase = text(q, diskCase);
        d.description = firstLine(q, description);
        d.cat = text(q, cat);
        d.box = text(q, box);
        d.onLoan = !q.columnIsNull(bor);
        d.bor = text(q, bor);
        d.isLend = flag(q, isLend);
        disks.push_back(std::move(d));
        const int index = int(disks.size() - 1);
        m_diskIndex.insert(id, index);
        return index;
    }

    // A folder's path as the Path cell shows it: without its closing "/", except the root.
    QString shownPath(const Statement& q, int idpath, int path)
    {
        const qint32 id = q.columnInt(idpath);
        const auto found = m_paths.constFind(id);
        if (found != m_paths.cend())
            return found.value();
        QString p = text(q, path);
        if (p.size() > 1 && p.endsWith(u'/'))
            p.chop(1);
        m_paths.insert(id, p);
        return p;
    }

private:
    QHash<qint32, int> m_diskIndex;
    QHash<qint32, QString> m_paths;
};

// Disk query columns: 0 DType, 1 IsLend, 2 IDCD, 3 Drive_Folder, 4 Label, 5 FolderName,
// 6 TotalSize, 7 LastWriteTime, 8 Comment, 9 DiskNumber, 10 DiskCase, 11 Description, 12 Cat,
// 13 Bor, 14 Box.
void addDiskRow(RowReader& reader, const Statement& q)
{
    SearchRow row;
    row.kind = SearchRow::Disk;
    row.id = q.columnInt(2);
    row.disk = reader.diskOf(q, 2, 0, 5, 8, 9, 10, 11, 12, 14, 13, 1);
    row.size = q.columnIsNull(6) ? 0 : q.columnDouble(6);
    if (reader.disks[size_t(row.disk)].dtype == DriveTypeCode::FOLDER) {
        // A scanned folder shows its own name and the folder that holds it.
        const QString folder = mDrive::GetPathWithNoSlash(text(q, 3));
        row.name = mCommon::SplitingFolder(folder, QStringLiteral("/"));
        row.path = mCommon::SplitingParentFolder(folder);
        if (!q.columnIsNull(7))
            row.date = mLV::ListDate::fromStored(q.columnDouble(7));
    }
    reader.rows.push_back(std::move(row));
}

// Element query columns: 0 DType, 1 IsLend, 2 IDCD, 3 Drive_Folder, 4 FolderName,
// 5 DiskComment, 6 DiskNumber, 7 DiskCase, 8 DiskDescription, 9 Cat, 10 Bor, 11 Box,
// 12 IDPATH, 13 Path, 14 ID, 15 ElementName, 16 ElementSize, 17 LastWriteTime, 18 Comment,
// 19 IsFolder, 20 IsAudio, 21 IsRenamed, 22 RealName, 23 Duration, 24 ItemDescription.
bool addElementRow(RowReader& reader, const Statement& q)
{
    SearchRow row;
    const bool folder = flag(q, 19);
    row.kind = folder ? SearchRow::Folder : SearchRow::File;
    row.id = q.columnInt(14);
    row.disk = reader.diskOf(q, 2, 0, 4, 5, 6, 7, 8, 9, 11, 10, 1);
    row.name = text(q, 15);
    row.path = reader.shownPath(q, 12, 13);
    row.size = q.columnIsNull(16) ? 0 : q.columnDouble(16);
    if (!q.columnIsNull(17))
        row.date = mLV::ListDate::fromStored(q.columnDouble(17));
    row.comment = firstLine(q, 18);
    row.audio = flag(q, 20);
    row.renamed = flag(q, 21);
    row.realName = text(q, 22);
    if (!q.columnIsNull(23))
        row.duration = Jet::toDateAndTime(q.columnDouble(23)).time;
    row.description = firstLine(q, 24);
    reader.rows.push_back(std::move(row));
    return folder;
}

} // namespace

qint64 YieldInterval(qint64 count)
{
    if (count <= 0)
        return 1;
    return (count + 999) / 1000;
}

SearchCounts StartSearch(const SearchCriteria& criteria, SearchResultModel& results, SearchProgress& progress,
                         const QLocale& locale)
{
    ErrScope err("Form8.StartSearch");
    SearchCounts counts;
    RowReader reader;
    bool progressShown = false;
    results.clear();
    try {
        // Disk phase: no yield, no stop.
        ERR_LINE;
        const SqlQuery diskQuery = GetWhereDisk(criteria, locale);
        if (!diskQuery.isEmpty()) {
            ERR_LINE;
            Statement q = open(diskQuery);
            while (q.step()) {
                addDiskRow(reader, q);
                counts.disks += 1;
            }
        }

        // Element phase.
        SqlQuery countQuery;
        ERR_LINE;
        const SqlQuery elementQuery = GetWhere(criteria, countQuery, locale);
        qint64 count = 0;
        if (!elementQuery.isEmpty()) {
            ERR_LINE;
            Statement c = open(countQuery);
            if (c.step())
                count = c.columnInt64(0);
        }
        if (count > 0) {
            progress.showProgress(count);
            progressShown = true;
            const qint64 interval = YieldInterval(count);
            ERR_LINE;
            Statement q = open(elementQuery);
            qint64 position = 0;
            while (q.step()) {
                if (progress.stopRequested())
                    break;
                ++position;
                if (position % interval == 0)
                    progress.yieldAt(position);
                ERR_LINE;
                (addElementRow(reader, q) ? counts.folders : counts.files) += 1;
            }
            progress.hideProgress();
            progressShown = false;
        }
    } catch (...) {
        HuntERR31::ErrPreserve();
        if (progressShown)
            progress.hideProgress();
        results.setRows(std::move(reader.disks), std::move(reader.rows), ShowFolderSizePref);
        throw;
    }

    ERR_LINE;
    results.setRows(std::move(reader.disks), std::move(reader.rows), ShowFolderSizePref);
    if (results.rowCount() > 0) {
        results.resort();
        results.clearCurrent();
    }
    return counts;
}

QString LanguageConvertedSearchStatusbar(double cntFiles, double cntFolders, double cntDisks, const QLocale& locale)
{
    ErrScope err("Form8.LanguageConvertedSearchStatusbar(cntFiles,cntFolders,cntDisks)", cntFiles, cntFolders,
                 cntDisks);
    const auto part = [&](double n, const QString& one, const QString& many) -> QString {
        return mCommon::SizeCorrectView(n, 0, false, locale) + u' ' + (n == 1 ? one : many);
    };
    return part(cntFiles, lngCountFile, lngCountFiles) + QStringLiteral(", ") +
           part(cntFolders, lngCountFolder, lngCountFolders) + QStringLiteral(", ") +
           part(cntDisks, lngCountDisk, lngCountDisks);
}

QString LanguageConvertedSelectedObjects(double cnt, const QLocale& locale)
{
    ErrScope err("Form8.LanguageConvertedSelectedObjects(cnt)", cnt);
    return mCommon::SizeCorrectView(cnt, 0, false, locale) + u' ' + (cnt == 1 ? lngObjectSelected : lngObjectsSelected);
}

QString SelectionStatusText(double count, double totalSize, const QLocale& locale)
{
    const QString size = totalSize < 1000 ? mCommon::SizeCorrectView(totalSize, 1, false, locale)
                                          : mCommon::RoundEx(totalSize, false, locale);
    return LanguageConvertedSelectedObjects(count, locale) + QStringLiteral(" (") + lngSizePrefix + size + u')';
}

} // namespace mSearch
