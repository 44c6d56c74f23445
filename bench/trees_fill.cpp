// Filling the main window's category tree with its disk counts from a large catalog, the
// counts refreshed in place, moving a large subtree and storing every Catpath again. The
// catalog holds 21,101 categories three levels deep and 500,000 disks of three kinds.

#include "catalog/CatalogMaintenance.h"
#include "catalog/CatalogSchema.h"
#include "catalog/Catpaths.h"
#include "lists/CatTreeModel.h"
#include "platform/Database.h"
#include "platform/Workspace.h"
#include "state/CatalogState.h"
#include "state/ViewState.h"
#include "trees/NodePaths.h"
#include "trees/Trees.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int TopLevel = 100;
constexpr int Children = 10;      // per top-level node
constexpr int GrandChildren = 20; // per child
constexpr int Disks = 500000;

// Categories 1..100 under the root, 10 below each, 20 below each of those; the disks are
// spread over every node (every 50th filed nowhere), a third each CDROM, FIXED and folders.
void makeCatalog(const QString& path)
{
    CatalogDatabase = Database::create(path);
    Transaction t(CatalogWorkspace);
    CatalogSchema::createAll(CatalogDatabase);
    Statement node = CatalogDatabase.prepare(
        QStringLiteral("INSERT INTO Categories (ID, Name, IDPARENT, Pedigree, Catpath) VALUES (?, ?, ?, ?, ?)"));
    const auto add = [&node](qint32 id, const QString& name, qint32 parent, const QString& pedigree,
                             const QString& catpath) {
        node.bind(1, id).bind(2, name).bind(3, parent).bind(4, pedigree).bind(5, catpath).exec();
        node.reset();
    };
    add(0, QStringLiteral("All categories"), -1, QStringLiteral("ID0E"), QString());
    qint32 next = 1;
    std::vector<qint32> ids{0};
    for (int a = 0; a < TopLevel; ++a) {
        const qint32 ia = next++;
        const QString na = QStringLiteral("Shelf %1").arg(a);
        const QString pa = QStringLiteral("ID0EID%1E").arg(ia);
        add(ia, na, 0, pa, na);
        ids.push_back(ia);
        for (int b = 0; b < Children; ++b) {
            const qint32 ib = next++;
            const QString nb = QStringLiteral("Box %1").arg(b);
            const QString pb = pa + QStringLiteral("ID%1E").arg(ib);
            add(ib, nb, ia, pb, na + u'/' + nb);
            ids.push_back(ib);
            for (int c = 0; c < GrandChildren; ++c) {
                const qint32 ic = next++;
                const QString nc = QStringLiteral("Disc wallet %1").arg(c);
                add(ic, nc, ib, pb + QStringLiteral("ID%1E").arg(ic), na + u'/' + nb + u'/' + nc);
                ids.push_back(ic);
            }
        }
    }
    Statement disk = CatalogDatabase.prepare(
        QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX, DriveType, IsFolder) VALUES (?, ?, ?, 1, ?, ?)"));
    const QString kinds[] = {QStringLiteral("CDROM"), QStringLiteral("FIXED"), QStringLiteral("FIXED")};
    for (int d = 1; d <= Disks; ++d) {
        disk.bind(1, d).bind(2, QStringLiteral("Disk %1").arg(d));
        if (d % 50 == 0)
            disk.bindNull(3);
        else
            disk.bind(3, ids[size_t(d * 7919) % ids.size()]);
        disk.bind(4, kinds[d % 3]).bind(5, d % 3 == 2).exec();
        disk.reset();
    }
    t.commit();
}

void BM_CategoryFillMainWindow(benchmark::State& state, const char* filter)
{
    ViewState::CurrentDType = QString::fromLatin1(filter);
    for (auto _ : state) {
        CatTreeModel tree(CatTreeModel::Kind::Main);
        Trees::CategoryFill(tree, CatalogMaintenance::CategoryTree);
        benchmark::DoNotOptimize(tree.countOf(QStringLiteral("ID0")));
    }
}
BENCHMARK_CAPTURE(BM_CategoryFillMainWindow, all_types, "ALL")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CategoryFillMainWindow, cdrom, "CDROM")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdateCounters(benchmark::State& state)
{
    ViewState::CurrentDType = QStringLiteral("ALL");
    CatTreeModel tree(CatTreeModel::Kind::Main);
    Trees::CategoryFill(tree, CatalogMaintenance::CategoryTree);
    for (auto _ : state)
        Trees::UpdateCounters(tree);
}
BENCHMARK(BM_UpdateCounters)->Unit(benchmark::kMillisecond)->UseRealTime();

// A top-level node with its 210 descendants moves under another one and back (two moves per
// iteration, each its own transaction and commit).
void BM_MoveCategory(benchmark::State& state)
{
    for (auto _ : state) {
        NodePaths::MoveCategory(QStringLiteral("ID0"), QStringLiteral("ID212"), QStringLiteral("ID1E"),
                                CatalogMaintenance::CategoryTree);
        NodePaths::MoveCategory(QStringLiteral("ID212"), QStringLiteral("ID0"), QStringLiteral("ID1E"),
                                CatalogMaintenance::CategoryTree);
    }
}
BENCHMARK(BM_MoveCategory)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every Catpath of the three tables, in one transaction that is rolled back.
void BM_UpdateCatPathAll(benchmark::State& state)
{
    for (auto _ : state) {
        CatalogWorkspace.BeginTrans();
        Catpaths::UpdateCatPathAll();
        CatalogWorkspace.Rollback();
    }
}
BENCHMARK(BM_UpdateCatPathAll)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    makeCatalog(dir.filePath(QStringLiteral("trees.tnwc")));
    DatabaseOpen = WorkspaceOpen = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CatalogDatabase.close();
    return 0;
}
