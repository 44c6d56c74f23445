#include "catalog/CatalogConnection.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/CatalogSchema.h"
#include "catalog/Program.h"
#include "core/FileChecks.h"
#include "platform/DbError.h"
#include "state/CatalogState.h"

namespace {

void runSteps(std::span<const CatalogMaintenance::SilentStep> steps)
{
    for (const CatalogMaintenance::SilentStep step : steps)
        step();
}

} // namespace

namespace CatalogConnection {

bool LoginCnn(bool FromStart, bool Reopening, bool Replacing)
{
    ErrScope err("CatalogConnection.LoginCnn(FromStart)", FromStart);
    try {
        ERR_LINE;
        if (Reopening && !FileChecks::FileExist(CatalogPath)) {
            ERR_LINE;
            Prompts::error(lngDatabaseNotFound + QStringLiteral("\r\n") + CatalogPath);
            return false;
        }
        ERR_LINE;
        const qint16 created = CatalogMaintenance::CreateDB(CatalogPath, FromStart, Replacing);
        if (created == -1)
            return false;
        if (created == 0) {
            WorkspaceOpen = true;
            try {
                ERR_LINE;
                CatalogDatabase =
                    Database::open(CatalogPath, OpenMode::ReadWrite, CatalogMaintenance::CatalogTroubleHandlers());
                FileReadOnly = false;
            } catch (const AppError& e) {
                // A lock that another program holds keeps it from reading too, and damage that
                // was told is not tried again.
                if (DbError::isLocked(e.number()) || DbError::isGivenUp(e.number()))
                    throw;
                // Whatever else kept the file from opening for writing, it is tried read-only.
                ErrClear();
                ERR_LINE;
                CatalogDatabase =
                    Database::open(CatalogPath, OpenMode::ReadOnly, CatalogMaintenance::CatalogTroubleHandlers());
                FileReadOnly = true;
            }
            DatabaseOpen = true;
        }
        // The engine options (the cache size and the rollback journal) are those of every
        // connection of the catalog layer.
        ERR_LINE;
        CatalogSchema::verify(CatalogDatabase);
        // A damaged catalog is refused before anything is written to it.
        ERR_LINE;
        CatalogMaintenance::CheckCatalogFormat();
        CatalogMaintenance::RemoveLeftoversOfInterruptedWork(CatalogPath);

        // A catalog that cannot be written is used as it is: nothing of the upgrade could be
        // stored in it, and the repairs only tidy what the program shows well enough. One
        // whose format still lacks something the program needs cannot be used at all.
        if (FileReadOnly) {
            ERR_LINE;
            if (CatalogMaintenance::SilentUpgradeNeeded())
                ErrRaise(DbError::CannotOpen, QStringLiteral("CatalogConnection"),
                         QStringLiteral("The catalog is of an earlier version and cannot be written to bring it up "
                                        "to date: ") +
                             CatalogPath);
        } else {
            ERR_LINE;
            runSteps(CatalogMaintenance::SilentStepsBeforeArchives());
        }
        ERR_LINE;
        ArchivesSupported = CatalogMaintenance::CheckTableField(QStringLiteral("Paths"), QStringLiteral("IsArchive"));
        if (!FileReadOnly) {
            ERR_LINE;
            runSteps(CatalogMaintenance::SilentStepsAfterArchives());
        }

        // A new catalog has no password and full access by default, whatever mode the previous
        // catalog was used in.
        if (created == 1) {
            ERR_LINE;
            Program::NeedPassword(false, false);
        }
        // The same catalog again: the read-only mode in force still holds for the new connection.
        if (Reopening) {
            ERR_LINE;
            ApplyReadOnlyMode();
        }
        return true;
    } catch (const AppError& e) {
        // The user gave up waiting for another program's lock, or was told that the catalog
        // is damaged: that was the message.
        if (DbError::isGivenUp(e.number())) {
            ErrClear();
            return false;
        }
        const QString message = CatalogMaintenance::DatabaseErrorMessage(e.number(), lngCannotOpenCatalogSpace);
        if (message.isEmpty())
            throw;
        ErrClear();
        ERR_LINE;
        Prompts::error(message);
        return false;
    }
}

SetAsideCatalog::SetAsideCatalog()
{
    if (!DatabaseOpen)
        return;
    m_held = true;
    m_database = std::move(CatalogDatabase);
    CatalogDatabase = Database();
    m_path = CatalogPath;
    m_workspaceOpen = WorkspaceOpen;
    m_fileReadOnly = FileReadOnly;
    m_accessReadOnly = AccessReadOnly;
    m_readOnlyMode = ReadOnlyMode;
    m_archivesSupported = ArchivesSupported;
    DatabaseOpen = false;
    WorkspaceOpen = false;
}

SetAsideCatalog::~SetAsideCatalog()
{
    release();
}

void SetAsideCatalog::restore()
{
    ErrScope err("CatalogConnection.SetAsideCatalog.restore");
    if (!m_held)
        return;
    ERR_LINE;
    Program::Closing();
    m_held = false;
    CatalogDatabase = std::move(m_database);
    CatalogPath = m_path;
    DatabaseOpen = true;
    WorkspaceOpen = m_workspaceOpen;
    FileReadOnly = m_fileReadOnly;
    AccessReadOnly = m_accessReadOnly;
    ReadOnlyMode = m_readOnlyMode;
    ArchivesSupported = m_archivesSupported;
}

void SetAsideCatalog::release()
{
    if (!m_held)
        return;
    m_held = false;
    m_database.close();
}

} // namespace CatalogConnection
