// The commands of the file list and the folder tree: opening entries from a real folder,
// the file manager, the properties window, the selection and the in-place renaming.

#include "ListTestSupport.h"

#include "base/InterfaceTexts.h"
#include "platform/DesktopShell.h"
#include "state/PropertiesWindows.h"
#include "support/FakeOpener.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QUrl>

namespace {

class RecordingProperties : public PropertiesWindows {
public:
    QList<QList<qint32>> shown;
    void showEntries(const QObject*, const QList<qint32>& ids) override { shown << ids; }
};

class FileCommandsTest : public ListCatalog {
protected:
    // The base class goes first because the inserts below need its catalog. Path 1 is the disk's
    // folder, path 2 is Docs and path 3 is the archive; the entries refer to these numbers, and
    // the tests to the entries' numbers.
    void SetUp() override
    {
        ListCatalog::SetUp();
        ASSERT_TRUE(media.isValid());
        // The closing slash is needed because the stored paths are built by plain joining, as in
        // root + "Docs/".
        root = media.path() + u'/';
        QDir().mkpath(media.filePath(QStringLiteral("Docs")));
        touch(QStringLiteral("clip0001.mkv"));
        touch(QStringLiteral("Docs/notes.txt"));
        touch(QStringLiteral("archive.zip"));
        touch(QStringLiteral("setup.sh"));
        // The owner's right to execute makes this file a program, which is opened only after a
        // question.
        QFile::setPermissions(media.filePath(QStringLiteral("setup.sh")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        addDisk(1, 1);
        // Its volume is the one that holds the test's folder, wherever that is mounted.
        setDisk(1, QStringLiteral("DriveRoot"), QVariant());
        // The archive is stored like a folder, with a closing slash, though on disk it is a file.
        // The -1 in IsArchive is what tells the two apart.
        exec(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path, IsArchive) VALUES (1, 1, ?, 0), (2, 1, ?, 0), "
                            "(3, 1, ?, -1)"),
             {root, QString(root + QStringLiteral("Docs/")), QString(root + QStringLiteral("archive.zip/"))});
        addEntry(10, 1, QStringLiteral("Docs"), 2, true);
        // Shown name and name on disk differ here: the list says Holiday, the file is
        // clip0001.mkv. Entry 15 uses the same means to point out of its folder.
        addEntry(11, 1, QStringLiteral("Holiday"), 0, false, QStringLiteral("clip0001.mkv"));
        addEntry(12, 1, QStringLiteral("archive.zip"), 3, false);
        addEntry(13, 3, QStringLiteral("inside.txt"), 0, false);
        addEntry(14, 1, QStringLiteral("setup.sh"), 0, false);
        addEntry(15, 1, QStringLiteral("innocent.txt"), 0, false, QStringLiteral("../escape.txt"));
        addEntry(16, 2, QStringLiteral("notes.txt"), 0, false);
        PropertiesWindows::install(&properties);
    }
    void TearDown() override
    {
        PropertiesWindows::uninstall(&properties);
        // The request is a global, so it is set back to 0 for the next test, which may expect to
        // count from there.
        Lists::PropertiesRequest = 0;
        ListCatalog::TearDown();
    }

    void touch(const QString& relative)
    {
        QFile f(media.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A self of 0 is stored as Null and means that the entry has no path of its own. An empty real
    // name stores Null and clears IsRenamed, so the flag and the name always agree; true is
    // written as -1.
    static void addEntry(int id, int IDPATH, const QString& name, int self, bool folder, const QString& realName = {})
    {
        exec(QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, IDPATHSELF, IsFolder, IsRenamed, RealName) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {id, IDPATH, name, self ? QVariant(self) : QVariant(), folder ? -1 : 0, realName.isEmpty() ? 0 : -1,
              realName.isEmpty() ? QVariant() : QVariant(realName)});
    }

    // Lists a folder in the pane and selects the rows of these entries.
    void listAndSelect(int IDPATH, const QList<int>& ids)
    {
        // Filling comes first, since the keys are looked up in the rows it makes. A key joins the
        // entry's number and its own path, such as ID11P0 or ID10P2. The entries must belong to
        // this folder: for others rowOfId gives -1, which is no valid row.
        Lists::FillList(IDPATH, pane);
        pane.list.clearSelection();
        for (int id : ids) {
            const int r = pane.list.rowOf(Common::FileKey(id, pane.list.row(rowOfId(id)).idPathSelf));
            pane.list.selectionModel()->select(pane.list.index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    int rowOfId(int id) const
    {
        for (int r = 0; r < pane.list.rowCount(); ++r)
            if (pane.list.row(r).id == id)
                return r;
        return -1;
    }
    QString opened(const FakeOpener& opener)
    {
        const QList<QStringList> calls = opener.calls();
        return calls.size() == 1 && calls[0].size() == 1 ? QUrl(calls[0][0]).toLocalFile() : QStringLiteral("<none>");
    }

    QTemporaryDir media;
    QString root;
    ContentsPane& pane = window.pane;
    RecordingProperties properties;
    ScriptedPrompts prompts;
};

TEST_F(FileCommandsTest, ExecuteOpensTheEntrysRealFile)
{
    FakeOpener opener;
    listAndSelect(1, {11});
    Lists::openEntry(pane);
    EXPECT_EQ(opened(opener), media.filePath(QStringLiteral("clip0001.mkv")));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(FileCommandsTest, OpenInExplorerOpensTheFolderThatHoldsTheEntry)
{
    FakeOpener opener;
    listAndSelect(2, {16});
    Lists::showEntryInFileManager(pane);
    EXPECT_EQ(opened(opener), media.filePath(QStringLiteral("Docs")));
}

TEST_F(FileCommandsTest, EntriesWithoutARealFileOpenNothing)
{
    FakeOpener opener;
    // Inside a scanned archive: nothing at all.
    listAndSelect(3, {13});
    Lists::openEntry(pane);
    Lists::showEntryInFileManager(pane);
    EXPECT_TRUE(prompts.shown().empty());
    // A name on disk that would lead out of its folder is not followed.
    listAndSelect(1, {15});
    Lists::openEntry(pane);
    // This is the only message in the whole test, so the archive's entry was passed over silently
    // while the misleading name is reported as not found. One opener watches both cases.
    EXPECT_EQ(prompts.texts(), QStringList{lngSpecifiedFileNotFound});
    EXPECT_TRUE(opener.staysUnused());
}

TEST_F(FileCommandsTest, AProgramIsOpenedOnlyWhenTheUserAgrees)
{
    listAndSelect(1, {14});
    {
        // The block ends this opener before the next one is made, so the second half starts with
        // an empty record.
        FakeOpener opener;
        prompts.answerNext(Prompts::Answer::No);
        Lists::openEntry(pane);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(prompts.shown()[0].text.contains(media.filePath(QStringLiteral("setup.sh"))));
        // The default answer is No, so confirming without reading does not start the program.
        EXPECT_EQ(prompts.shown()[0].defaultAnswer, Prompts::Answer::No);
        EXPECT_TRUE(opener.staysUnused());
    }
    FakeOpener opener;
    prompts.answerNext(Prompts::Answer::Yes);
    Lists::openEntry(pane);
    EXPECT_EQ(opened(opener), media.filePath(QStringLiteral("setup.sh")));
}

TEST_F(FileCommandsTest, TheFolderTreesCommandsKnowFoldersFromArchives)
{
    {
        FakeOpener opener;
        // Opening does nothing for an ordinary folder, but for an archive it opens the archive
        // file itself, whose path is the stored one without its closing slash.
        pane.selected = QStringLiteral("ID2");
        Lists::openFolder(pane);
        EXPECT_TRUE(opener.staysUnused());
    }
    {
        FakeOpener opener;
        pane.selected = QStringLiteral("ID3");
        Lists::openFolder(pane);
        EXPECT_EQ(opened(opener), media.filePath(QStringLiteral("archive.zip")));
    }
    const struct {
        const char* node;
        QString expected;
    } cases[] = {
        {"ID1", media.path()},                           // the root: the disk's own folder
        {"ID2", media.filePath(QStringLiteral("Docs"))}, // a folder: itself
        {"ID3", media.path()},                           // an archive: the folder that holds it
    };
    for (const auto& c : cases) {
        FakeOpener opener;
        pane.selected = QString::fromLatin1(c.node);
        Lists::showFolderInFileManager(pane);
        // The opened address may end in a slash where media.path() does not, so the path is
        // normalised before the comparison.
        EXPECT_EQ(QDir::cleanPath(opened(opener)), c.expected) << c.node;
    }
    EXPECT_TRUE(prompts.shown().empty());

    Lists::showFolderProperties();
    EXPECT_EQ(Lists::PropertiesRequest, 1);
}

TEST_F(FileCommandsTest, PropertiesGetTheSelectedEntriesInDisplayOrder)
{
    Lists::FillList(1, pane);
    // No column is sorted at this point, so the first sortBy gives ascending order and the second
    // one reverses it.
    pane.list.setSortState(-1, 0);
    pane.list.sortBy(int(Lists::FileColumn::Name));
    // The rows are selected against the display order, 14 before 11. The expected 11, 14 and then
    // 14, 11 show that the order on screen counts, and that the selection stays with its entries
    // when rows move.
    for (int id : {14, 11})
        pane.list.selectionModel()->select(pane.list.index(rowOfId(id), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Lists::showEntryProperties(pane);
    pane.list.sortBy(int(Lists::FileColumn::Name));
    Lists::ListView1Properties(pane);
    pane.list.clearSelection();
    // An empty selection is still passed on, as an empty list, so the third record must exist.
    Lists::ListView1Properties(pane);
    ASSERT_EQ(properties.shown.size(), 3);
    EXPECT_EQ(properties.shown[0], (QList<qint32>{11, 14}));
    EXPECT_EQ(properties.shown[1], (QList<qint32>{14, 11}));
    EXPECT_TRUE(properties.shown[2].isEmpty());
}

TEST_F(FileCommandsTest, SelectAllAndInvertTheSelection)
{
    Lists::FillList(1, pane);
    EXPECT_EQ(Lists::ListView_GetSelectedCount(pane.list), 0);
    Lists::invertEntrySelection(pane);
    EXPECT_EQ(Lists::ListView_GetSelectedCount(pane.list), pane.list.rowCount());
    Lists::invertEntrySelection(pane);
    EXPECT_EQ(Lists::ListView_GetSelectedCount(pane.list), 0);
    listAndSelect(1, {11});
    Lists::invertEntrySelection(pane);
    EXPECT_EQ(Lists::ListView_GetSelectedCount(pane.list), pane.list.rowCount() - 1);
    EXPECT_FALSE(pane.list.selectedRows().contains(rowOfId(11)));
    Lists::selectAllEntries(pane);
    EXPECT_EQ(Lists::ListView_GetSelectedCount(pane.list), pane.list.rowCount());
}

TEST_F(FileCommandsTest, RenamingStartsOnlyWhileTheCatalogIsWritable)
{
    listAndSelect(1, {11});
    // The spy has to be there before the first attempt, or an edit request in read-only mode would
    // go unseen.
    QSignalSpy edits(&pane.list, &Lists::FileListModel::editRequested);
    pane.selected = QStringLiteral("ID2");
    ReadOnlyMode = true;
    Lists::RenameItemInLV(pane);
    Lists::RenameItemInTV(pane);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_EQ(pane.folderEdits, 0);
    EXPECT_FALSE(pane.list.flags(pane.list.index(rowOfId(11), 0)) & Qt::ItemIsEditable);

    ReadOnlyMode = false;
    Lists::RenameItemInLV(pane);
    Lists::RenameItemInTV(pane);
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(edits.at(0).at(0).toModelIndex().row(), rowOfId(11));
    EXPECT_EQ(pane.folderEdits, 1);
    // Only the marked row takes the edit, which the model announces and does not store.
    const QModelIndex name = pane.list.index(rowOfId(11), 0);
    EXPECT_TRUE(pane.list.flags(name) & Qt::ItemIsEditable);
    EXPECT_FALSE(pane.list.flags(pane.list.index(rowOfId(14), 0)) & Qt::ItemIsEditable);
    QSignalSpy named(&pane.list, &Lists::FileListModel::nameEdited);
    // The new name travels with the row's key in the signal, and the row keeps showing Holiday
    // until someone else stores the change. The edit also ends the row's permission, so a further
    // one needs a new rename command.
    pane.list.setData(name, QStringLiteral("Summer"));
    ASSERT_EQ(named.count(), 1);
    EXPECT_EQ(named.at(0).at(0).toString(), QStringLiteral("ID11P0"));
    EXPECT_EQ(named.at(0).at(1).toString(), QStringLiteral("Summer"));
    EXPECT_EQ(name.data().toString(), QStringLiteral("Holiday"));
    EXPECT_FALSE(pane.list.flags(name) & Qt::ItemIsEditable);
}

TEST_F(FileCommandsTest, IsKeyInFileListComparesKeysExactly)
{
    Lists::FillList(1, pane);
    EXPECT_TRUE(Lists::IsKeyInFileList(QStringLiteral("ID11P0")));
    EXPECT_TRUE(Lists::IsKeyInFileList(QStringLiteral("ID10P2")));
    // Letter case matters, and the beginning of a key is not enough: ID11P must not match ID11P0.
    EXPECT_FALSE(Lists::IsKeyInFileList(QStringLiteral("id11P0")));
    EXPECT_FALSE(Lists::IsKeyInFileList(QStringLiteral("ID11P")));
    // With no window installed the question has to be answered with false. Both registrations are
    // put back in reverse order, so the fixture is torn down in the state it was set up in.
    ListPanes::uninstall(&window);
    MainFormDisks::uninstall(&window);
    EXPECT_FALSE(Lists::IsKeyInFileList(QStringLiteral("ID11P0")));
    MainFormDisks::install(&window);
    ListPanes::install(&window);
}

} // namespace
