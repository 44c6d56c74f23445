// Reports of the file list on a volume scanned from the shared table of path cases: the
// folder shown, with or without its subfolders, and chosen folder rows with theirs, report
// exactly the entries below those folders, never those of a twin that differs only in
// letter case or of a folder that a wildcard reading of the name would match.

#include "ReportTestSupport.h"
#include "scan/ScanTestSupport.h"
#include "support/FakeVolumes.h"
#include "support/PathCases.h"

using Reports::ReportPlan;

namespace {

class ReportPaths : public ReportCatalog {
protected:
    void SetUp() override
    {
        ReportCatalog::SetUp();
        root = PathCases::mount(fake);
        ASSERT_FALSE(root.isEmpty());
        TestHost host;
        host.texts.driveType = QStringLiteral("REMOVABLE");
        host.texts.userDiskName = QStringLiteral("Paths");
        QString path = root;
        ASSERT_FALSE(Scanner::Scan(path, {}, host));
    }
    void TearDown() override
    {
        Scanner::ClearBuffers();
        Scanner::IDCDCounter = Scanner::IDPATHCounter = Scanner::ElementIDCounter = 0;
        ReportCatalog::TearDown();
    }

    qint32 folderId(const QString& folder) const
    {
        Statement q = CatalogDatabase.prepare(QStringLiteral("SELECT IDPATH FROM Paths WHERE Path = ? COLLATE BINARY"));
        q.bind(1, root + folder);
        return q.step() ? q.columnInt(0) : -1;
    }
    // The plan of a report of the file list that shows the folder: its rows as the list has
    // them, each chosen when choose says so.
    ReportPlan listPlan(const QString& folder, const std::function<bool(const QString& name)>& choose = {}) const
    {
        ReportPlan plan = diskPlan({});
        plan.diskMode = false;
        const qint32 idpath = folderId(folder);
        plan.currentFolderKey = Common::FolderNodeKey(idpath);
        Statement q = CatalogDatabase.prepare(
            QStringLiteral("SELECT ID, IDPATHSELF, ElementName FROM Elements WHERE IDPATH = ? ORDER BY ID"));
        q.bind(1, idpath);
        while (q.step()) {
            const bool isFolder = !q.columnIsNull(1);
            plan.rows.push_back({Common::FileKey(q.columnInt(0), isFolder ? q.columnInt(1) : 0),
                                 choose && choose(q.columnText(2)),
                                 isFolder ? QStringLiteral("1") : QStringLiteral("2")});
        }
        plan.allRows = !choose;
        plan.html = false;
        plan.disks = false;
        plan.sortFiles = 0;
        plan.fileColumns = columns({QStringLiteral("Name")});
        return plan;
    }
    // The names a report lists, sorted.
    QStringList reported(const ReportPlan& plan)
    {
        QStringList names;
        const QList<QByteArray> lines = write(plan).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString line = QString::fromUtf8(lines[i]).trimmed();
            if (!line.isEmpty())
                names << line.mid(1, line.size() - 2);
        }
        names.sort();
        return names;
    }
    static QStringList names(const QStringList& entries)
    {
        QStringList out;
        for (const QString& e : entries)
            out << PathCases::nameOf(e);
        out.sort();
        return out;
    }

    FakeVolumes fake;
    QString root;
};

} // namespace

TEST_F(ReportPaths, TheFolderShownReportsExactlyItsEntries)
{
    for (const PathCases::Case& c : PathCases::cases()) {
        SCOPED_TRACE(c.what);
        ReportPlan plan = listPlan(c.folder);
        plan.subfolders = true;
        EXPECT_EQ(reported(plan), names(c.entries));
        plan.subfolders = false;
        EXPECT_EQ(reported(plan), names(PathCases::inFolderOnly(c)));
    }
}

TEST_F(ReportPaths, AChosenFolderRowReportsItselfAndExactlyTheEntriesBelowIt)
{
    for (const PathCases::Case& c : PathCases::cases()) {
        if (c.folder.isEmpty())
            continue;
        SCOPED_TRACE(c.what);
        const QString name = PathCases::nameOf(c.folder);
        ReportPlan plan = listPlan(QString(), [&](const QString& row) { return row == name; });
        plan.subfolders = true;
        EXPECT_EQ(reported(plan), names(c.entries + QStringList{c.folder}));
    }
}

TEST_F(ReportPaths, ADiskWithoutSubfoldersReportsItsTopFolder)
{
    ReportPlan plan = diskPlan({1});
    plan.html = false;
    plan.disks = false;
    plan.sortFiles = 0;
    plan.subfolders = false;
    plan.fileColumns = columns({QStringLiteral("Name")});
    EXPECT_EQ(reported(plan), names(PathCases::inFolderOnly(PathCases::cases().front())));
}
