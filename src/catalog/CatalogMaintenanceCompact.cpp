// Clearing the catalog of every disk and compacting the catalog file (module CatalogMaintenance).

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "core/WaitCursor.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/FileHold.h"
#include "platform/FileMove.h"
#include "platform/FileReplace.h"
#include "platform/WorkFile.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// After a failure while the catalog was closed the program goes on without a catalog rather
// than with a closed one that looks open. The failure itself is what the caller reports; a
// second one here is dropped.
void giveUpAfterFailure() noexcept
{
    try {
        ConnectionState::GiveUpCatalog();
    } catch (...) {
    }
}

// Whether a and b are two names of one regular file.
bool sameFile(const QString& a, const QString& b)
{
    struct stat sa;
    struct stat sb;
    return ::lstat(QFile::encodeName(a).constData(), &sa) == 0 && ::lstat(QFile::encodeName(b).constData(), &sb) == 0 &&
           S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && sa.st_nlink >= 2;
}

// Whether path names the very file that identity (FileMove::identity) was taken of.
bool isFile(const QString& path, const QString& identity)
{
    struct stat st;
    return !identity.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           FileMove::identity(st) == identity;
}

void removeName(const QString& path)
{
    ::unlink(QFile::encodeName(path).constData());
    FileReplace::syncFolderOf(path);
}

} // namespace

namespace CatalogMaintenance {

bool ClearDB()
{
    ErrScope err("CatalogMaintenance.ClearDB");
    ERR_LINE;
    {
        Transaction transaction(CatalogWorkspace);
        ERR_LINE;
        DeleteCD(AllDisks, DiskMode);
        ERR_LINE;
        transaction.commit();
    }
    return true;
}

void RemoveLeftoversOfInterruptedWork(const QString& catalogPath)
{
    WorkFiles::removeLeftoversIn(QFileInfo(catalogPath).absolutePath());
    try {
        const QString moveTarget = MoveTargetSetting.read();
        if (moveTarget.isEmpty())
            return;
        WorkFiles::removeLeftoversIn(QFileInfo(moveTarget).absolutePath());
        const QString moveSource = MoveSourceSetting.read();
        // Through a link the move took the file that the link names.
        const QString source = FileReplace::linkedFile(moveSource);
        // Only a target that carries the record's mark is the move's; without it (a record of
        // an earlier version or of another machine, or a file of the user's at that name)
        // nothing is removed.
        const std::optional<FileMove::Mark> mark = FileMove::markOf(MoveMarkSetting.read());
        const bool marked =
            mark && !moveSource.isEmpty() && moveTarget != moveSource && FileMove::carriesMark(moveTarget, *mark);
        // The copy made for another file system, in place at the target.
        const bool copyInPlace = isFile(moveTarget, MoveCopySetting.read());
        const bool copied = marked && copyInPlace;
        if (!marked && copyInPlace && !moveSource.isEmpty() && moveTarget != moveSource &&
            FileReplace::exists(source) && !sameFile(source, moveTarget) && FileMove::sameContent(source, moveTarget)) {
            // A copy of the catalog at the target that nothing proves the move's (a file system
            // that keeps no mark, a record of an earlier version): both stay, and the user learns
            // where the second copy lies.
            if (catalogPath != moveTarget && catalogPath != moveSource)
                return;
            Prompts::warning(lngMoveLeftSecondCopy + QStringLiteral("\r\n") +
                             (catalogPath == moveTarget ? moveSource : moveTarget));
        } else if (marked && (copied || sameFile(moveSource, moveTarget))) {
            // Both names of one file, or the file and its copy: the move had made the second one.
            if (catalogPath != moveTarget && catalogPath != moveSource)
                return;
            const QString other = catalogPath == moveTarget ? moveSource : moveTarget;
            if (!copied) {
                removeName(other);
            } else if (FileReplace::exists(source)) {
                // A copy goes only while the other is the very file the move took and holds the
                // same bytes; then the move is completed or undone, as the opening chose. The old
                // file goes only while it carries the mark too.
                const bool whole = FileMove::stateOf(source) == MoveCopiedFileSetting.read() &&
                                   FileMove::sameContent(source, moveTarget);
                if (whole && other == moveTarget) {
                    removeName(moveTarget);
                } else if (whole && FileMove::carriesMark(source, *mark)) {
                    removeName(source);
                    if (source != moveSource)
                        removeName(moveSource);
                } else {
                    Prompts::warning(lngMoveLeftSecondCopy + QStringLiteral("\r\n") + other);
                }
            }
        }
        // The marks go before the record, from whichever names are left.
        if (mark) {
            FileMove::removeMark(moveTarget, *mark);
            FileMove::removeMark(source, *mark);
        }
        SettingsStore::Batch batch;
        MoveTargetSetting.remove();
        MoveSourceSetting.remove();
        MoveCopySetting.remove();
        MoveCopiedFileSetting.remove();
        MoveMarkSetting.remove();
        batch.commit();
    } catch (const AppError&) {
        // A settings store that cannot be written keeps the record for the next opening.
        ErrClear();
    }
}

bool CompactDB(const QString& CompactingDBPathAndName, bool BackupBeforeCompactDB, bool EraseOld)
{
    ErrScope err("CatalogMaintenance.CompactDB(CompactingDBPathAndName,BackupBeforeCompactDB,EraseOld)",
                 CompactingDBPathAndName, BackupBeforeCompactDB, EraseOld);
    const QString& catalog = CompactingDBPathAndName;
    std::optional<WaitCursor> busy(std::in_place);
    ERR_LINE;
    // The compacted copy is recorded before it is made, so that what a killed compaction left
    // goes at the next start or the next compaction; a "_Temp" file that the program did not
    // make is never touched, the copy then takes a work file name of its own.
    const WorkFileRecord& record = WorkFiles::Compaction;
    std::optional<WorkFile> temp;
    try {
        // No other connection, of another instance or another program, reads or writes the
        // catalog from the backup until the compacted copy has its place: a write meanwhile
        // waits, then finds the file replaced and is refused, instead of going into the old
        // file, which goes. A connection that keeps the catalog busy is waited for while the
        // user says so.
        ERR_LINE;
        const FileHold hold(catalog, AskRetryLockedCatalog);
        if (BackupBeforeCompactDB) {
            ERR_LINE;
            QString backup = CatalogSiblingPath(catalog, QStringLiteral("_Backup"));
            for (int n = 1; !EraseOld && FileReplace::exists(backup); ++n)
                backup = CatalogSiblingPath(catalog, QStringLiteral("_Backup(%1)").arg(n));
            ERR_LINE;
            FileReplace::copyIntoPlace(hold.descriptor(), catalog, backup, FileReplace::Existing::Replace);
        }
        ERR_LINE;
        try {
            temp.emplace(record, catalog, CatalogSiblingPath(catalog, QString::fromLatin1(record.fixedTag())));
        } catch (const AppError& e) {
            if (e.number() != DbError::FileExists)
                throw;
            ErrClear();
            ERR_LINE;
            temp.emplace(record, catalog);
        }
        ERR_LINE;
        hold.database().vacuumInto(temp->path(), [&temp] { temp->contentComplete(); });
        if (!FileReplace::exists(temp->path())) {
            temp->discard();
            busy.reset();
            ERR_LINE;
            Prompts::error(lngCompactedDatabaseNotFound);
            return false;
        }
        // The compacted file is the catalog for whoever shares it: it keeps the file's
        // permissions.
        QFile::setPermissions(temp->path(), QFile::permissions(catalog));
        // One rename: at every moment the path holds the old catalog or the compacted one.
        ERR_LINE;
        temp->putInPlace(FileReplace::Existing::Replace);
        return true;
    } catch (const AppError& e) {
        // The catalog is whole; a compacted copy that could not take its place is of no use.
        if (temp)
            temp->discard();
        const qint32 number = e.number();
        // The user gave up waiting for another program: that message was the answer.
        if (DbError::isGivenUp(number)) {
            ErrClear();
            return false;
        }
        if (!CatalogMaintenance::HasFixedMessage(number)) {
            ErrorHandling::ErrPreserve();
            throw;
        }
        ErrClear();
        busy.reset();
        ERR_LINE;
        Prompts::error(DatabaseErrorMessage(number, lngCannotCompactSpace, CompactingDBPathAndName));
        return false;
    }
}

void ClearAndCompactDB()
{
    ErrScope err("CatalogMaintenance.ClearAndCompactDB");
    // The question comes before the transaction.
    ERR_LINE;
    if (!Prompts::askYesNo(lngConfirmClearCatalog, Prompts::Answer::No, Prompts::Icon::Question))
        return;
    ERR_LINE;
    if (!ClearDB())
        return;
    if (MainFormDisks* disks = MainFormDisks::current()) {
        ERR_LINE;
        disks->clearDiskContents();
        ERR_LINE;
        disks->clearDiskList();
    }
    ERR_LINE;
    Prompts::information(lngCatalogCleared);

    // From here until the reopening the catalog is closed: the command ends with it open
    // again or with the program in the no-catalog state.
    try {
        ERR_LINE;
        Program::Closing();
        // A compaction that failed has told why; the catalog is then reopened cleared, only
        // not compacted.
        ERR_LINE;
        CompactDB(CatalogPath, false, false);
        if (MainFormFrame* frame = MainFormFrame::current()) {
            ERR_LINE;
            frame->MenuUpdate();
        }
        ERR_LINE;
        if (!CatalogConnection::LoginCnn(false, true)) {
            ERR_LINE;
            ConnectionState::GiveUpCatalog();
            if (MainFormFrame* frame = MainFormFrame::current()) {
                ERR_LINE;
                frame->unloadMainForm();
            }
            return;
        }
    } catch (...) {
        ErrorHandling::ErrPreserve();
        giveUpAfterFailure();
        throw;
    }
    if (MainFormDisks* disks = MainFormDisks::current()) {
        ERR_LINE;
        disks->MenuNoBorrow();
        ERR_LINE;
        disks->UpdateCounters();
    }
}

} // namespace CatalogMaintenance
