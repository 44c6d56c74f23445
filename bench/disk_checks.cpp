// The checks before a scan on a catalog of 100,000 disks: the catalogued disks like the medium
// (one query over every disk, with the category, location and contact joins), and whether a
// disk number is free. The disks are whole volumes and folders of 1,000 labels, so a check
// lists about a hundred of them.

#include "catalog/CatalogMaintenance.h"
#include "catalog/Program.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "scan/Scanner.h"
#include "state/CatalogState.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Disks = 100000;
constexpr int Labels = 1000;

// The scan dialog's list: it only counts the rows, reading one field of each as a row would.
class CountingList : public Lists::SimilarDiskList {
public:
    int rows = 0;
    void AddDriveRecordScanForm(const Snapshot& rstWork) override
    {
        benchmark::DoNotOptimize(rstWork.field(u"FolderName"));
        ++rows;
    }
    int similarDiskCount() const override { return rows; }
    void clearSimilarDiskSelection() override { }
};

void fill()
{
    CatalogWorkspace.BeginTrans();
    Statement disk = CatalogDatabase.prepare(
        QStringLiteral("INSERT INTO CDs (IDCD, DriveType, Label, SN, Drive_Folder, DriveRoot, IsFolder, FolderName, "
                       "DiskNumber, IDC, IDX) VALUES (?, 'REMOVABLE', ?, ?, ?, ?, ?, ?, ?, 1, 1)"));
    for (int d = 1; d <= Disks; ++d) {
        const QString root = QStringLiteral("/media/u/VOL%1/").arg(d % Labels);
        const bool isFolder = d % 2 == 0;
        disk.bind(1, d)
            .bind(2, QStringLiteral("VOL%1").arg(d % Labels))
            .bind(3, QStringLiteral("%1-0000").arg(d % Labels, 4, 10, QChar(u'0')))
            .bind(4, isFolder ? root + QStringLiteral("Photos/") : root)
            .bind(5, root)
            .bind(6, isFolder)
            .bind(7, QStringLiteral("Disk %1").arg(d))
            .bind(8, d);
        disk.exec();
        disk.reset();
    }
    CatalogWorkspace.CommitTrans();
}

void CheckDouble(benchmark::State& state)
{
    ScanDiskTexts medium;
    medium.driveType = QStringLiteral("REMOVABLE");
    medium.label = QStringLiteral("vol7");
    medium.sn = QStringLiteral("0007-0000");
    const QString drive = QStringLiteral("/");
    int found = 0;
    for (auto _ : state) {
        CountingList list;
        Scanner::CheckDouble(drive, medium, list);
        found = list.rows;
    }
    state.counters["listed"] = found;
}
BENCHMARK(CheckDouble)->Unit(benchmark::kMillisecond);

// A taken number is found where its disk stands; a free one reads every disk.
void DiskNumberIsFree(benchmark::State& state)
{
    const QString number = state.range(0) ? QStringLiteral("0") : QStringLiteral("0042");
    for (auto _ : state)
        benchmark::DoNotOptimize(Scanner::DiskNumberIsFree(number));
}
BENCHMARK(DiskNumberIsFree)->ArgName("free")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CatalogPath = dir.filePath(QStringLiteral("bench.tnwc"));
    if (CatalogMaintenance::CreateDB(CatalogPath, false) != 1)
        return 1;
    fill();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Program::Closing();
    return 0;
}
