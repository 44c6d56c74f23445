#pragma once
// The queries of a report, built from the wizard's choices: the element query (one row per
// folder, file or audio track, with its disk's columns), the disk query (one row per disk) and
// the count query that goes with the main query. Every value is bound: the chosen ids go in as
// one list, stored folder paths as values of their own (in a pattern, their wildcard
// characters stand for themselves).
//
// The disk order ends with the disk's id, so that disks that tie on every chosen key still
// come in one order in the element query and the disk query, and the element rows of a disk
// always follow one another. Needs the open catalog (file-list mode reads the current folder).

#include "reports/ReportPlan.h"

#include <QString>
#include <QVariantList>

namespace Reports {

struct ReportQuery {
    QString sql;
    QVariantList params;
};

// The main query of the report: the element query when the report has entry rows, else the
// disk query. strCount receives the count query, with the same condition and no order.
ReportQuery GetWhereReport(const ReportPlan& plan, ReportQuery& strCount);
// The disk query of the chosen disks in the disk order (disk-list mode).
ReportQuery GetWhereDiskReport(const ReportPlan& plan);
// The second disk key ("CDs.FolderName", "CDs.TotalSize DESC", ...); "" for an unknown code.
QString SortDisk2(const ReportPlan& plan);
// The disk number as the last of the chosen disk keys: ", CDs.DiskNumber", or "" when the
// second key is the disk number already.
QString SortDisk3(const ReportPlan& plan);

} // namespace Reports
