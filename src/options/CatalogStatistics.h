#pragma once
// The catalog statistics: for every kind of disk in the catalog, how many disks there are and
// how many folders, files and bytes they hold, and the totals. Read with one grouping query;
// the statistics window (StatisticsDialog) shows the rows as they come.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class Database;

namespace Options {

struct StatisticsRow {
    // The kind: FOLDER for a scanned folder, otherwise the disk's stored drive type.
    QString DType;
    qint32 disks = 0;
    double folders = 0;
    double files = 0;
    double bytes = 0;
};

struct CatalogStatistics {
    // One row per kind present, in the order the query returns them.
    std::vector<StatisticsRow> rows;
    // The sums of the rows (the kind is empty).
    StatisticsRow total;
};

// The statistics of the catalog db. A sum over Null values counts as 0. Database errors are
// passed on.
CatalogStatistics ReadStatistics(const Database& db);

// The five cells of a row as the window shows them: the plural name of the kind ("CDs/DVDs";
// the total row lngTotalLabel), the disk count without digit grouping, the folder and file
// counts with it, and the size in whole kilobytes rounded up ("1,206 KB").
QStringList StatisticsCells(const StatisticsRow& row, bool total, const QLocale& locale = QLocale::system());

} // namespace Options
