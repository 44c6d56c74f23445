// Folder scopes and the scope history on a volume scanned from the shared table of path cases:
// each folder, its twin that differs only in letter case, names outside the Basic
// Multilingual Plane and names full of wildcards give exactly the entries below them, and
// each is a scope of its own in the history.

#include "SearchTestSupport.h"
#include "scan/ScanTestSupport.h"
#include "search/SearchScopes.h"
#include "support/FakeVolumes.h"
#include "support/PathCases.h"

using CatalogSearch::ScopeRow;
using CatalogSearch::SearchCriteria;
using CatalogSearch::SearchPreset;

namespace {

class SearchPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorHandling::resetState();
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ASSERT_EQ(CatalogMaintenance::CreateDB(dir.filePath(QStringLiteral("paths.tnwc")), false), 1);
        ArchivesSupported = true;
        root = PathCases::mount(fake);
        ASSERT_FALSE(root.isEmpty());
        TestHost host;
        host.texts.driveType = QStringLiteral("REMOVABLE");
        host.texts.userDiskName = QStringLiteral("Paths");
        QString path = root;
        ASSERT_FALSE(Scanner::Scan(path, {}, host));
        IDCD = Scanner::IDCDCounter;
        ASSERT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT Drive_Folder FROM CDs")).toString(), root);
    }
    void TearDown() override
    {
        Program::Closing();
        CatalogPath.clear();
        ReadOnlyMode = false;
        ArchivesSupported = false;
        Clock::setFixed(QDateTime());
        SettingsStore::setFilePath(QString());
        Scanner::ClearBuffers();
        Scanner::IDCDCounter = Scanner::IDPATHCounter = Scanner::ElementIDCounter = 0;
        ErrorHandling::resetState();
    }

    // The entries a search finds, as paths below the volume's root, sorted.
    QStringList found(const SearchCriteria& c)
    {
        CatalogSearch::SearchResultModel results;
        RecordingProgress progress;
        CatalogSearch::StartSearch(c, results, progress, QLocale::c());
        Statement entry = CatalogDatabase.prepare(
            QStringLiteral("SELECT Paths.Path, Elements.ElementName, Elements.IsFolder FROM Elements "
                           "INNER JOIN Paths ON Paths.IDPATH = Elements.IDPATH WHERE Elements.ID = ?"));
        QStringList out;
        for (int r = 0; r < results.rowCount(); ++r) {
            entry.bind(1, Common::GetID1(results.keyOf(r)));
            if (entry.step())
                out << PathCases::entryOf(root, entry.columnText(0), entry.columnText(1), entry.columnBool(2));
            entry.reset();
        }
        out.sort();
        return out;
    }
    // A scope of the volume's folder (relative to its root) as the scope list holds it.
    ScopeRow scope(const QString& folder) const
    {
        ScopeRow row;
        row.id = IDCD;
        row.path = root + folder;
        row.checked = true;
        return row;
    }

    QTemporaryDir dir;
    FakeVolumes fake;
    QString root;
    qint32 IDCD = 0;
};

} // namespace

TEST_F(SearchPaths, AFolderScopeFindsExactlyTheEntriesBelowItsFolder)
{
    for (const PathCases::Case& c : PathCases::cases()) {
        SCOPED_TRACE(c.what);
        SearchCriteria criteria;
        criteria.scopes << scope(c.folder);
        EXPECT_EQ(found(criteria), c.entries);
        criteria.subFolders = false;
        EXPECT_EQ(found(criteria), PathCases::inFolderOnly(c));
    }
    // A ticked kind of disk without subfolders: the entries of the disk's top folder.
    SearchCriteria kinds;
    kinds.driveTypes << CatalogSearch::DriveTypeRow{QStringLiteral("REMOVABLE"), true};
    kinds.subFolders = false;
    EXPECT_EQ(found(kinds), PathCases::inFolderOnly(PathCases::cases().front()));
}

TEST_F(SearchPaths, EachFolderIsAScopeOfItsOwnInTheHistory)
{
    // Opened once for each folder, a minute apart: the case twins are two scopes.
    QDateTime now(QDate(2024, 5, 1), QTime(12, 0));
    for (const PathCases::Case& c : PathCases::cases()) {
        Clock::setFixed(now = now.addSecs(60));
        SearchPreset preset;
        preset.pIDCD = IDCD;
        preset.pPath = root + c.folder;
        CatalogSearch::SavePath(preset);
    }
    const qsizetype count = PathCases::cases().size();
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT Count(*) FROM SearchWhere")).toInt(), count);

    // Opened again for each folder: its own row comes first and ticked, the others follow
    // unticked, and the search of the ticked scope finds the folder's entries.
    for (const PathCases::Case& c : PathCases::cases()) {
        SCOPED_TRACE(c.what);
        Clock::setFixed(now = now.addSecs(60));
        SearchPreset preset;
        preset.pIDCD = IDCD;
        preset.pPath = root + c.folder;
        CatalogSearch::SavePath(preset);
        const QList<ScopeRow> rows = CatalogSearch::ScopeRows(preset);
        ASSERT_EQ(rows.size(), count);
        EXPECT_EQ(rows.front().path, root + c.folder);
        for (const ScopeRow& row : rows)
            EXPECT_EQ(row.checked, &row == &rows.front()) << row.path.toStdString();
        SearchCriteria criteria;
        criteria.scopes = rows;
        EXPECT_EQ(found(criteria), c.entries);
    }
    EXPECT_EQ(CatalogDatabase.lookup(QStringLiteral("SELECT Count(*) FROM SearchWhere")).toInt(), count);
}
