#include "options/CatalogStatistics.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "platform/Recordset.h"

namespace Options {

namespace {

double number(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

CatalogStatistics ReadStatistics(const Database& db)
{
    ErrScope err("Options.ReadStatistics");
    // A disk is a scanned folder by its folder flag: a mount point is a path longer than a
    // drive letter's root, so the length of the stored root cannot tell. The counts are summed
    // as floating-point numbers (Total), which never overflow as a sum of whole numbers does.
    static const QString sql = QStringLiteral(
        "SELECT Count(CDs.IDCD) AS CNT, Total(CDs.TotalSize) AS TotalSize, Total(CDs.ContainsOfFiles) AS TotalFiles, "
        "Total(CDs.ContainsOfFolders) AS TotalFolders, "
        "CASE WHEN CDs.IsFolder <> 0 THEN 'FOLDER' ELSE CDs.DriveType END AS DType "
        "FROM CDs GROUP BY CASE WHEN CDs.IsFolder <> 0 THEN 'FOLDER' ELSE CDs.DriveType END");
    CatalogStatistics out;
    ERR_LINE;
    Snapshot rst(db, sql);
    while (!rst.eof()) {
        StatisticsRow row;
        row.DType = rst.field(u"DType").toString();
        row.disks = qint32(number(rst.field(u"CNT")));
        row.folders = number(rst.field(u"TotalFolders"));
        row.files = number(rst.field(u"TotalFiles"));
        row.bytes = number(rst.field(u"TotalSize"));
        out.total.disks += row.disks;
        out.total.folders += row.folders;
        out.total.files += row.files;
        out.total.bytes += row.bytes;
        out.rows.push_back(row);
        ERR_LINE;
        rst.moveNext();
    }
    rst.close();
    return out;
}

QStringList StatisticsCells(const StatisticsRow& row, bool total, const QLocale& locale)
{
    return {total ? lngTotalLabel : DriveInfo::strGetDriveTypeS(row.DType), QString::number(row.disks),
            Common::SizeCorrectView(row.folders, 0, false, locale).trimmed(),
            Common::SizeCorrectView(row.files, 0, false, locale).trimmed(),
            Common::StoredSizeView(row.bytes, 2, false, locale)};
}

} // namespace Options
