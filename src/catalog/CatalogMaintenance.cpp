#include "catalog/CatalogMaintenance.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "base/RunTimeErrors.h"
#include "catalog/CatalogSchema.h"
#include "catalog/ConnectionState.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "core/FileChecks.h"
#include "core/UserSettings.h"
#include "core/WaitCursor.h"
#include "platform/DbError.h"
#include "platform/FileReplace.h"
#include "platform/WorkFile.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTimer>

#include <memory>

#include <unistd.h>

namespace {

const char* const Source = "CatalogMaintenance";

// One node of a new catalog's tree; parent -1 for the root.
struct RootNode {
    qint32 id;
    QString name;
    qint32 parent;
};

// Writes the nodes of a tree in the order given (a parent before its children), with the
// ancestry text of each node and its path of names from the first level down; the root has
// no path of names.
void addTree(Database& db, const QString& table, const std::vector<RootNode>& nodes)
{
    Statement insert = db.prepare(QStringLiteral("INSERT INTO ") + table +
                                  QStringLiteral(" (ID, Name, IDPARENT, Pedigree, Catpath) VALUES (?, ?, ?, ?, ?)"));
    QHash<qint32, QString> pedigree;
    QHash<qint32, QVariant> catpath;
    for (const RootNode& node : nodes) {
        const QString own = QStringLiteral("ID%1E").arg(node.id);
        QVariant path;
        if (node.parent < 0) {
            pedigree.insert(node.id, own);
        } else {
            pedigree.insert(node.id, pedigree.value(node.parent) + own);
            const QVariant above = catpath.value(node.parent);
            path = above.isNull() ? node.name : above.toString() + u'/' + node.name;
        }
        catpath.insert(node.id, path);
        insert.bind(1, node.id).bind(2, node.name).bind(3, node.parent);
        insert.bind(4, pedigree.value(node.id)).bind(5, path);
        insert.exec();
        insert.reset();
    }
}

// The rows of a new catalog. The names are the interface texts of this moment.
void addRootRows(Database& db)
{
    addTree(db, QStringLiteral("Categories"),
            {{0, lngAllCategories, -1},
             {1, lngOthers, 0},
             {2, lngMusic, 0},
             {3, lngMovies, 0},
             {4, lngPhotos, 0},
             {5, lngSoftware, 0},
             {6, lngGames, 0}});
    addTree(db, QStringLiteral("Borrows"), {{0, lngAllContacts, -1}, {1, QStringLiteral("Quilleran"), 0}});
    addTree(db, QStringLiteral("Boxes"),
            {{0, lngAllLocations, -1}, {1, lngOthers, 0}, {2, lngCabinetAD, 0}, {3, lngShelf1, 2}, {4, lngShelf2, 2}});
    // No password for either mode; the default mode is the field's default, full access.
    db.execute(QStringLiteral("INSERT INTO AccessMode (FullPW, ReadOnlyPW) VALUES (NULL, NULL)"));
}

// The work file in which a new catalog is made, beside it: the first of "_New", "_New(1)",
// "_New(2)", ... where neither a file nor its journal is. It is recorded before it is made, so
// that what a killed creation left goes at the next start or creation; a file at such a name
// that the program did not make is never touched.
std::unique_ptr<WorkFile> newWorkFile(const QString& sBaseName)
{
    const WorkFileRecord& record = WorkFiles::Creation;
    // What a killed creation left frees its name first.
    record.removeLeftover();
    const QString tag = QString::fromLatin1(record.fixedTag());
    QString path = CatalogMaintenance::CatalogSiblingPath(sBaseName, tag);
    for (int n = 1;; ++n) {
        if (!FileReplace::exists(path) && !FileReplace::exists(path + QStringLiteral("-journal"))) {
            try {
                // The permissions of any new file: 0666 less the user's umask.
                return std::make_unique<WorkFile>(record, sBaseName, path, 0666);
            } catch (const AppError& e) {
                if (e.number() != DbError::FileExists)
                    throw;
                ErrClear();
            }
        }
        path = CatalogMaintenance::CatalogSiblingPath(sBaseName, tag + QStringLiteral("(%1)").arg(n));
    }
}

void removeFile(const QString& path)
{
    ::unlink(QFile::encodeName(path).constData());
}

// Closes what a failed creation had opened and removes what it had written: its work file
// (with the journal of it) and, once moved into place, the new catalog, which no other
// program had written to the path. Raises nothing.
void cleanUpCreation(std::unique_ptr<WorkFile>& work, bool placed, const QString& sBaseName) noexcept
{
    CatalogWorkspace.rollbackQuietly();
    if (DatabaseOpen) {
        CatalogDatabase.close();
        DatabaseOpen = false;
    }
    CatalogDatabase.close();
    WorkspaceOpen = false;
    if (work && !placed) {
        removeFile(work->path() + QStringLiteral("-journal"));
        work->discard();
    }
    if (placed) {
        removeFile(sBaseName + QStringLiteral("-journal"));
        removeFile(sBaseName);
    }
}

} // namespace

namespace CatalogMaintenance {

QString DefaultCatalogPath()
{
    return AppInfo::documentsSubfolder() + QStringLiteral("/catalog.tnwc");
}

QString CatalogSiblingPath(const QString& catalogPath, const QString& tag)
{
    const QFileInfo file(catalogPath);
    const QString suffix = file.suffix();
    QString name = file.fileName();
    if (suffix.isEmpty())
        name += tag;
    else
        name = name.chopped(suffix.size() + 1) + tag + u'.' + suffix;
    return QDir(file.path()).filePath(name);
}

bool HasFixedMessage(qint32 Number)
{
    return DbError::isNotACatalog(Number) || DbError::isAccessDenied(Number) || DbError::isOutOfSpace(Number) ||
           Number == DbError::CatalogMoved;
}

QString DatabaseErrorMessage(qint32 Number, const QString& spacePlace)
{
    return DatabaseErrorMessage(Number, spacePlace, CatalogPath);
}

QString DatabaseErrorMessage(qint32 Number, const QString& spacePlace, const QString& file)
{
    ErrScope err("CatalogMaintenance.DatabaseErrorMessage(Number,spacePlace)", Number, spacePlace);
    if (DbError::isNotACatalog(Number))
        return NotACatalogMessage(file);
    if (Number == DbError::Locked)
        return lngCatalogInUse;
    if (Number == DbError::CatalogMoved)
        return lngCatalogFileReplaced;
    if (DbError::isAccessDenied(Number))
        return lngAccessDenied;
    if (DbError::isOutOfSpace(Number)) {
        ERR_LINE;
        return spacePlace + u'\r' + lngFreeSpacePrefix + DriveInfo::GetFreeSpace(CatalogPath);
    }
    return QString();
}

QString NotACatalogMessage(const QString& path)
{
    return lngNotADatabaseFile + QStringLiteral("\r\n") + path;
}

bool AskRetryLockedCatalog(const QString& /*path*/)
{
    Prompts::Message m;
    m.text = lngCatalogInUse;
    m.icon = Prompts::Icon::Warning;
    m.buttons = Prompts::Buttons::RetryCancel;
    m.defaultAnswer = Prompts::Answer::Retry;
    return Prompts::show(m) == Prompts::Answer::Retry;
}

namespace {

// The operation that met the trouble ends first; then the catalog at path goes, unless another
// one has been opened meanwhile. One that lets events through while its transaction is open (a
// scan whose writer thread is still at work, a question it asks) ends that transaction first:
// the connection is never closed under it.
void giveUpOnceEnded(const QString& path, int delayMs = 0)
{
    QTimer::singleShot(delayMs, [path] {
        ErrScope err("CatalogMaintenance.giveUpOnceEnded");
        try {
            if (!DatabaseOpen || !CatalogDatabase.isOpen() || CatalogDatabase.path() != path)
                return;
            if (CatalogDatabase.inTransaction() || CatalogWorkspace.inTransaction()) {
                giveUpOnceEnded(path, 50);
                return;
            }
            ERR_LINE;
            ConnectionState::GiveUpCatalog();
        } catch (...) {
            err.handle();
        }
    });
}

} // namespace

void TellDamagedCatalog(const QString& path)
{
    Prompts::error(NotACatalogMessage(path));
    giveUpOnceEnded(path);
}

void TellReplacedCatalog(const QString& path)
{
    Prompts::error(lngCatalogFileReplaced);
    // What the window shows may no longer be in the file at the catalog's path, and nothing
    // can be written to the file it came from.
    giveUpOnceEnded(path);
}

QString RefusedChangeMessage(const QString& sqliteMessage)
{
    return lngCatalogRefusedChange + QStringLiteral("\r\n") + sqliteMessage;
}

void TellRefusedChange(const QString& sqliteMessage)
{
    Prompts::error(RefusedChangeMessage(sqliteMessage));
}

TroubleHandlers CatalogTroubleHandlers()
{
    return {AskRetryLockedCatalog, TellDamagedCatalog, TellReplacedCatalog, TellRefusedChange};
}

qint16 CreateDB(const QString& sBaseName, bool FromStart, bool Replacing)
{
    ErrScope err("CatalogMaintenance.CreateDB(sBaseName,FromStart)", sBaseName, FromStart);
    ERR_LINE;
    if (!FileChecks::FolderExist(Common::SplitingParentFolder(sBaseName)))
        return -1;
    ERR_LINE;
    if (!Replacing && FileChecks::FileExist(sBaseName))
        return 0;
    ERR_LINE;
    if (FromStart && sBaseName != DefaultCatalogPath())
        return -1;

    std::unique_ptr<WorkFile> work;
    bool placed = false;
    try {
        WorkspaceOpen = true;
        ERR_LINE;
        work = newWorkFile(sBaseName);
        ERR_LINE;
        CatalogDatabase = Database::createIn(work->path());
        DatabaseOpen = true;

        ERR_LINE;
        CatalogWorkspace.BeginTrans();
        // One transaction from the empty file to the whole catalog: until it commits, the file
        // has no header, and its journal could only empty it.
        ERR_LINE;
        CatalogDatabase.markAsCatalog();
        ERR_LINE;
        CatalogSchema::createAll(CatalogDatabase);
        ERR_LINE;
        addRootRows(CatalogDatabase);
        ERR_LINE;
        CatalogWorkspace.CommitTrans();

        // The journal is named after the file: the file is closed while it changes its name.
        CatalogDatabase.close();
        ERR_LINE;
        work->putInPlace(Replacing ? FileReplace::Existing::Replace : FileReplace::Existing::Keep);
        placed = true;
        ERR_LINE;
        CatalogDatabase = Database::open(sBaseName, OpenMode::ReadWrite, CatalogTroubleHandlers());
        FileReadOnly = false;
        return 1;
    } catch (const AppError& e) {
        const qint32 number = e.number();
        const bool handled = HasFixedMessage(number);
        if (!handled)
            ErrorHandling::ErrPreserve();
        cleanUpCreation(work, placed, sBaseName);
        if (!handled)
            throw;
        ErrClear();
        // When start-up creates the default catalog, the program goes on without a word.
        if (!FromStart) {
            ERR_LINE;
            Prompts::error(DatabaseErrorMessage(number, lngCannotCreateCatalogSpace, sBaseName));
        }
        return -1;
    } catch (...) {
        cleanUpCreation(work, placed, sBaseName);
        throw;
    }
}

} // namespace CatalogMaintenance

// --- deleting disks ---

namespace {

// The tree table of a tree mode; any other mode is an invalid argument.
QString treeTable(qint16 mode)
{
    switch (mode) {
    case CatalogMaintenance::CategoryTree:
        return QStringLiteral("Categories");
    case CatalogMaintenance::LocationTree:
        return QStringLiteral("Boxes");
    case CatalogMaintenance::ContactTree:
        return QStringLiteral("Borrows");
    default:
        RunTimeError::raise(RunTimeError::InvalidCall);
    }
}

// The Like pattern that selects node id and every node below it by their Pedigree: the
// segment "ID<id>E" occurs only in the pedigrees of that subtree ("ID2E" is no part of
// "ID12E").
QString subtreePattern(qint32 id)
{
    return QStringLiteral("*ID") + QString::number(id) + QStringLiteral("E*");
}

void runOnCatalog(const QString& sql, const QVariantList& params = {})
{
    CatalogDatabase.execute(sql, params);
}

} // namespace

namespace CatalogMaintenance {

void DeleteCD(qint32 IDCD, qint16 mode)
{
    ErrScope err("CatalogMaintenance.DeleteCD(IDCD,mode)", IDCD, mode);
    const WaitCursor busy;
    // Elements find their disk through Paths, and the subtree's disks are found through CDs:
    // Elements go before Paths, and CDs go last.
    if (mode == DiskMode && IDCD == AllDisks) {
        ERR_LINE;
        runOnCatalog(QStringLiteral("DELETE FROM Elements"));
        ERR_LINE;
        runOnCatalog(QStringLiteral("DELETE FROM Paths"));
        ERR_LINE;
        runOnCatalog(QStringLiteral("DELETE FROM SearchWhere"));
        ERR_LINE;
        runOnCatalog(QStringLiteral("DELETE FROM LoanHistory"));
        ERR_LINE;
        runOnCatalog(QStringLiteral("DELETE FROM CDs"));
        return;
    }
    if (mode == DiskMode) {
        const QVariantList id{IDCD};
        ERR_LINE;
        runOnCatalog(QStringLiteral("DELETE FROM Elements WHERE IDPATH IN (SELECT IDPATH FROM Paths WHERE IDCD = ?)"),
                     id);
        ERR_LINE;
        runOnCatalog(QStringLiteral("DELETE FROM Paths WHERE IDCD = ?"), id);
        ERR_LINE;
        runOnCatalog(QStringLiteral("DELETE FROM SearchWhere WHERE IDCD = ? AND Mode IS NULL"), id);
        ERR_LINE;
        runOnCatalog(QStringLiteral("DELETE FROM LoanHistory WHERE IDCD = ?"), id);
        ERR_LINE;
        runOnCatalog(QStringLiteral("DELETE FROM CDs WHERE IDCD = ?"), id);
        return;
    }
    if (mode != CategoryTree && mode != LocationTree) {
        ERR_LINE;
        RunTimeError::raise(RunTimeError::InvalidCall);
    }
    // The subtree's disks are found once, by the node pattern; every delete then reads the
    // list. The list lives in the connection's temporary database, so it is never written to
    // the catalog and goes with a rollback.
    const QString nodeField = mode == CategoryTree ? QStringLiteral("IDC") : QStringLiteral("IDX");
    ERR_LINE;
    runOnCatalog(QStringLiteral("DROP TABLE IF EXISTS temp.DeletedDisks"));
    ERR_LINE;
    runOnCatalog(QStringLiteral("CREATE TEMP TABLE DeletedDisks (IDCD INTEGER PRIMARY KEY)"));
    ERR_LINE;
    runOnCatalog(QStringLiteral("INSERT INTO temp.DeletedDisks (IDCD) SELECT CDs.IDCD FROM CDs INNER JOIN %1 "
                                "ON CDs.%2 = %1.ID WHERE %1.Pedigree Like ?")
                     .arg(treeTable(mode), nodeField),
                 {subtreePattern(IDCD)});
    const QString disks = QStringLiteral("(SELECT IDCD FROM temp.DeletedDisks)");
    ERR_LINE;
    runOnCatalog(QStringLiteral("DELETE FROM Elements WHERE IDPATH IN (SELECT IDPATH FROM Paths WHERE IDCD IN ") +
                 disks + u')');
    ERR_LINE;
    runOnCatalog(QStringLiteral("DELETE FROM Paths WHERE IDCD IN ") + disks);
    ERR_LINE;
    runOnCatalog(QStringLiteral("DELETE FROM SearchWhere WHERE IDCD IN ") + disks +
                 QStringLiteral(" AND Mode IS NULL"));
    ERR_LINE;
    runOnCatalog(QStringLiteral("DELETE FROM LoanHistory WHERE IDCD IN ") + disks);
    ERR_LINE;
    runOnCatalog(QStringLiteral("DELETE FROM CDs WHERE IDCD IN ") + disks);
    ERR_LINE;
    runOnCatalog(QStringLiteral("DROP TABLE temp.DeletedDisks"));
}

void SearchWhereCat(qint32 IDCD, qint16 mode)
{
    ErrScope err("CatalogMaintenance.SearchWhereCat(IDCD,mode)", IDCD, mode);
    ERR_LINE;
    const QString table = treeTable(mode);
    ERR_LINE;
    runOnCatalog(
        QStringLiteral("DELETE FROM SearchWhere WHERE Mode = ? AND IDCD IN (SELECT ID FROM %1 WHERE Pedigree Like ?)")
            .arg(table),
        {mode, subtreePattern(IDCD)});
}

void PreDeleteCD(bool fromTab)
{
    ErrScope err("CatalogMaintenance.PreDeleteCD(fromTab)", fromTab);
    ERR_LINE;
    MainFormDisks* const window = MainFormDisks::current();
    if (!window)
        return;
    ERR_LINE;
    const QString key = window->selectedDiskKey();
    if (key.isEmpty())
        return;
    ERR_LINE;
    const qint32 IDCD = Common::GetID1(key);
    // The question comes before the transaction: no window opens while the catalog is locked.
    // It names the disk, so that the user sees which one goes.
    if (DeleteDiskWarningPref) {
        ERR_LINE;
        const QString name =
            CatalogDatabase.lookup(QStringLiteral("SELECT FolderName FROM CDs WHERE IDCD = ?"), {IDCD}).toString();
        if (!Prompts::askYesNo(lngConfirmDeleteDisk + QStringLiteral("\n\n") + name, Prompts::Answer::No,
                               Prompts::Icon::Warning))
            return;
    }
    ERR_LINE;
    {
        Transaction transaction(CatalogWorkspace);
        ERR_LINE;
        DeleteCD(IDCD, DiskMode);
        ERR_LINE;
        transaction.commit();
    }
    // The window changes only once the deletion is committed, so a failure never shows a disk
    // as gone that is still in the catalog.
    ERR_LINE;
    window->clearDiskSelection();
    ERR_LINE;
    window->MenuNoBorrow();
    ERR_LINE;
    window->removeDiskRow(key);
    if (fromTab || key == window->rememberedKey()) {
        ERR_LINE;
        window->clearDiskContents();
    }
    ERR_LINE;
    window->UpdateCounters();
}

} // namespace CatalogMaintenance
