#include "options/MoveCatalog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "catalog/CatalogConnection.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "catalog/RecentCatalogs.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "platform/DbError.h"
#include "platform/FileHold.h"
#include "platform/FileMove.h"
#include "platform/FileReplace.h"
#include "state/CatalogState.h"

#include <optional>

#include <sys/stat.h>

namespace Options {

namespace {

enum class Refusal { None, Told, Access, Space, Exists, Replaced };

// No other connection reads or writes the catalog while it moves: a write meanwhile waits, then
// finds the file gone from its path and is refused, instead of going into a file that a copy
// has left behind. A file that no connection can write (not a catalog, or write-protected for
// this user, as for every instance of this user) moves without the hold; a missing one is
// refused by the move itself.
void holdForMove(std::optional<FileHold>& hold, const QString& path)
{
    try {
        hold.emplace(path, CatalogMaintenance::AskRetryLockedCatalog);
    } catch (const AppError& e) {
        const qint32 n = e.number();
        if (!DbError::isNotACatalog(n) && n != DbError::CannotOpen && n != DbError::FileNotFound)
            throw;
        ErrClear();
    }
}

// Opens the catalog at CatalogPath again when it was in use; without it the program has no
// catalog. A catalog that was not in use (its opening failed or its login was refused) stays
// closed: a move is no way around the login.
void reopen(bool wasInUse)
{
    ErrScope err("Options.reopen(wasInUse)", wasInUse);
    if (!wasInUse)
        return;
    ERR_LINE;
    if (!CatalogConnection::LoginCnn(false, true)) {
        ERR_LINE;
        ConnectionState::GiveUpCatalog();
    }
}

// The record of the move under way, with the mark that the moved file and its copy get; a
// settings store that cannot be written does not keep the move from running.
void recordMove(const QString& source, const QString& target, const FileMove::Mark& mark) noexcept
{
    try {
        SettingsStore::Batch batch;
        CatalogMaintenance::MoveSourceSetting.write(source);
        CatalogMaintenance::MoveTargetSetting.write(target);
        CatalogMaintenance::MoveMarkSetting.write(FileMove::markText(mark));
        batch.commit();
    } catch (const AppError&) {
        ErrClear();
    }
}

// The move has ended: the mark goes from the file wherever it now is, then the record.
void forgetMove(const QString& source, const QString& target, const FileMove::Mark& mark) noexcept
{
    FileMove::removeMark(target, mark);
    FileMove::removeMark(FileReplace::linkedFile(source), mark);
    try {
        SettingsStore::Batch batch;
        CatalogMaintenance::MoveSourceSetting.remove();
        CatalogMaintenance::MoveTargetSetting.remove();
        CatalogMaintenance::MoveCopySetting.remove();
        CatalogMaintenance::MoveCopiedFileSetting.remove();
        CatalogMaintenance::MoveMarkSetting.remove();
        batch.commit();
    } catch (const AppError&) {
        ErrClear();
    }
}

// The file that moves gets the move's mark before it has a second name, so that both names
// carry it; through the hold's descriptor while the file is held. A file that cannot be marked
// moves all the same.
void markMovingFile(const std::optional<FileHold>& hold, const QString& source, const FileMove::Mark& mark)
{
    if (hold)
        FileMove::setMark(hold->descriptor(), mark);
    else
        FileMove::setMark(source, mark);
}

// Which file the copy for another file system is, and the state of the file it was copied
// from, so that the next opening can tell the copy that a kill left at the target and whether
// the old file is still the one it copies; the copy gets the move's mark before it takes the
// target's name.
void recordCopy(int descriptor, const QString& source, const FileMove::Mark& mark) noexcept
{
    FileMove::setMark(descriptor, mark);
    struct stat st;
    if (::fstat(descriptor, &st) != 0)
        return;
    try {
        SettingsStore::Batch batch;
        CatalogMaintenance::MoveCopySetting.write(FileMove::identity(st));
        CatalogMaintenance::MoveCopiedFileSetting.write(FileMove::stateOf(FileReplace::linkedFile(source)));
        batch.commit();
    } catch (const AppError&) {
        ErrClear();
    }
}

} // namespace

QString MovedCatalogPath(const QString& folder, const QString& catalogPath)
{
    return DriveInfo::GetPathWithNoSlash(folder) + u'/' + Common::SplitingFolder(catalogPath, QStringLiteral("/"));
}

bool MoveDatabaseTo(const QString& folder)
{
    ErrScope err("Options.MoveDatabaseTo(folder)", folder);
    ERR_LINE;
    const QString target = MovedCatalogPath(folder, CatalogPath);
    if (FileReplace::exists(target)) {
        ERR_LINE;
        Prompts::warning(lngMoveTargetExists);
        return false;
    }

    const bool inUse = DatabaseOpen && !IsNotConnected;
    ERR_LINE;
    Program::Closing();
    // A move that is killed while it copies leaves its work file in the target's folder: its
    // record lets the next opening remove it, and the next copy removes it too. A kill while
    // the file has both names, or its copy is in place, leaves them marked as the record says.
    const QString source = CatalogPath;
    const FileMove::Mark mark = FileMove::newMark();
    recordMove(source, target, mark);
    Refusal refusal = Refusal::None;
    try {
        ERR_LINE;
        std::optional<FileHold> hold;
        holdForMove(hold, CatalogPath);
        markMovingFile(hold, source, mark);
        // The recent list takes the new path while the file is at both, so that a kill at any
        // moment leaves a recent catalog that opens.
        ERR_LINE;
        FileMove::moveFile(
            source, target, [&target] { RecentCatalogs::AddToMRUList(target, true); },
            [&source, &mark](int copy) { recordCopy(copy, source, mark); }, hold ? hold->descriptor() : -1);
        CatalogPath = target;
    } catch (const AppError& e) {
        const qint32 n = e.number();
        // The user gave up waiting for another program: that message was the answer.
        if (DbError::isGivenUp(n))
            refusal = Refusal::Told;
        else if (DbError::isAccessDenied(n))
            refusal = Refusal::Access;
        else if (DbError::isOutOfSpace(n) || n == DbError::InvalidArgument)
            refusal = Refusal::Space;
        else if (n == DbError::FileExists)
            refusal = Refusal::Exists;
        // Another program put a file of its own in the catalog's place while the move waited
        // for it: that file stays where it is.
        else if (n == DbError::CatalogMoved)
            refusal = Refusal::Replaced;
        if (refusal == Refusal::None) {
            // Unexpected: the catalog is opened again before the error is reported.
            ErrorHandling::ErrPreserve();
            forgetMove(source, target, mark);
            reopen(inUse);
            throw;
        }
        ErrClear();
    }
    forgetMove(source, target, mark);

    ERR_LINE;
    reopen(inUse);
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::Told:
        return false;
    case Refusal::Access:
        Prompts::error(lngAccessDenied);
        return false;
    case Refusal::Space:
        Prompts::error(lngCannotMoveSpace + u'\r' + lngFreeSpacePrefix + DriveInfo::GetFreeSpace(folder));
        return false;
    case Refusal::Exists:
        Prompts::warning(lngMoveTargetExists);
        return false;
    case Refusal::Replaced:
        Prompts::error(lngCatalogFileReplaced);
        return false;
    }
    return true;
}

} // namespace Options
