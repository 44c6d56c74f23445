// The file list: the entries of one catalogued folder, the status bar's texts, and opening
// the disk browser at an entry.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "core/UserSettings.h"
#include "core/WaitCursor.h"
#include "lists/FileListModel.h"
#include "lists/FileListWindow.h"
#include "lists/ListRoles.h"
#include "lists/Lists.h"
#include "platform/DbError.h"
#include "platform/JetValues.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"

#include <QObject>

namespace {

// How far up the walk from an entry to its disk's root goes: deeper than any real folder
// tree, so that a damaged catalog whose folders form a loop still ends.
constexpr int MaxFolderDepth = 4096;

bool flag(const Statement& row, int column)
{
    return !row.columnIsNull(column) && row.columnBool(column);
}

} // namespace

namespace Lists {

void FillList(qint32 IDPATH, FileListWindow& frm)
{
    const QObject* const window = frm.windowObject();
    ErrScope err("Lists.FillList(IDPATH,frm)", IDPATH, window);
    std::vector<FileRow> rows;
    double total = 0;
    {
        const WaitCursor busy;
        ERR_LINE;
        Statement q = CatalogDatabase.prepare(
            QStringLiteral("SELECT ID, ElementName, ElementSize, LastWriteTime, IDPATHSELF, IsFolder, IsAudio, "
                           "Duration, Description, IsRenamed, RealName, Comment, TrackN "
                           "FROM Elements WHERE IDPATH = ?"));
        q.bind(1, IDPATH);
        while (q.step()) {
            FileRow r;
            r.id = q.columnInt(0);
            r.name = Common::shownColumnText(q, 1);
            r.size = q.columnIsNull(2) ? 0 : q.columnDouble(2);
            r.lastWrite = ListDate::fromStored(q.columnStoredDate(3));
            r.idPathSelf = q.columnIsNull(4) ? 0 : q.columnInt(4);
            r.isFolder = flag(q, 5);
            r.isAudio = flag(q, 6);
            // A track without a stored length shows none rather than some other time.
            if (!q.columnIsNull(7))
                r.duration = Jet::toDateAndTime(q.columnStoredDate(7)).time;
            r.description = Common::shownFirstLine(q, 8);
            r.isRenamed = flag(q, 9);
            r.realName = Common::shownColumnText(q, 10);
            r.comment = Common::shownFirstLine(q, 11);
            if (!q.columnIsNull(12))
                r.track = q.columnInt(12);
            total += r.size;
            rows.push_back(std::move(r));
        }
    }
    const double count = double(rows.size());
    ERR_LINE;
    frm.fileList().setRows(std::move(rows), ShowFolderSizePref);
    ERR_LINE;
    ShowListTotals(frm, count, total);
}

void ShowListTotals(FileListWindow& frm, double count, double total)
{
    frm.setStatusText(1, LanguageConvertedObjects(count));
    frm.setStatusText(2, lngTotalSizePrefix + DriveInfo::sizeText(total, true));
}

QString LanguageConvertedObjects(double cnt)
{
    ErrScope err("Lists.LanguageConvertedObjects(cnt)", cnt);
    // Grouped as the sizes beside it are: "100,000 objects".
    return Common::groupedNumberText(cnt) + u' ' + (cnt == 1 ? lngObject : lngObjects);
}

void BrowseCatalog(FileListWindow& frm, qint32 IDItem, bool BrowseFolder)
{
    const QObject* const window = frm.windowObject();
    ErrScope err("Lists.BrowseCatalog(frm,IDItem,BrowseFolder)", window, IDItem, BrowseFolder);
    ERR_LINE;
    Snapshot item(CatalogDatabase,
                  QStringLiteral("SELECT Elements.IDPATH, Elements.IDPATHSELF FROM Paths INNER JOIN Elements "
                                 "ON Paths.IDPATH = Elements.IDPATH WHERE Elements.ID = ?"),
                  {IDItem});
    ERR_LINE;
    const qint32 folder = item.field(u"IDPATH").toInt();
    const QVariant self = item.field(u"IDPATHSELF");
    item.close();
    QString target;
    if (self.isNull())
        target = Common::FileKey(IDItem, 0);
    else if (BrowseFolder)
        target = Common::FolderNodeKey(self.toInt());
    else
        target = Common::FileKey(IDItem, self.toInt());

    // The folders from the disk's root down to the entry's own folder: each folder's parent
    // is the folder of the entry that stands for it.
    ERR_LINE;
    Snapshot chain(CatalogDatabase,
                   QStringLiteral("WITH RECURSIVE up(IDPATH, depth) AS (SELECT ?, 0 UNION ALL "
                                  "SELECT Elements.IDPATH, up.depth + 1 FROM Elements INNER JOIN up "
                                  "ON Elements.IDPATHSELF = up.IDPATH WHERE up.depth < ?) "
                                  "SELECT IDPATH FROM up ORDER BY depth DESC"),
                   {folder, MaxFolderDepth});
    QList<qint32> folders;
    for (; !chain.eof(); chain.moveNext())
        folders << chain.row().columnInt(0);
    chain.close();

    for (qint32 f : folders) {
        ERR_LINE;
        frm.expandFolder(Common::FolderNodeKey(f));
    }
    if (BrowseFolder && !self.isNull()) {
        ERR_LINE;
        frm.expandFolder(target);
        frm.selectFolder(target);
        ERR_LINE;
        frm.SelectNode(target);
        return;
    }
    const QString own = Common::FolderNodeKey(folder);
    ERR_LINE;
    frm.selectFolder(own);
    ERR_LINE;
    frm.SelectNode(own);
    FileListModel& list = frm.fileList();
    const int r = list.rowOf(target);
    if (r < 0)
        ErrRaise(ListErrors::ElementNotFound, QStringLiteral("Lists"), QStringLiteral("Element not found: ") + target);
    list.selectRow(r);
    Q_EMIT list.scrollRequested(list.index(r, 0));
}

} // namespace Lists
