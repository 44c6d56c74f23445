#pragma once
// The connection to the catalog: opening the catalog at CatalogPath, creating it where that is
// allowed, read-only when it cannot be written, and the silent upgrade chain. Runs on the UI
// thread; the open catalog is the program's (CatalogState.h).

#include "platform/Database.h"

#include <QString>

namespace CatalogConnection {

// Opens the catalog at CatalogPath as the program's catalog; no catalog may be open. A missing
// file is created (CatalogMaintenance::CreateDB): with FromStart (start-up and a recent catalog) only at
// the default catalog path, otherwise anywhere its folder exists. Reopening (the same catalog
// again after compaction, clearing or a move) never creates one: a missing file is reported.
// Replacing (a new catalog in the place of a file the user agreed to give up) creates a new
// catalog at CatalogPath whether or not a file is there; the file goes only once the new
// catalog is complete.
// An existing file opens for reading and writing, or else read-only (FileReadOnly). Every
// opening of a writable catalog then runs the silent upgrade chain; a read-only one is used as
// it is, and refused (access denied) when its format still lacks part of the upgrade. Then
// ArchivesSupported is read; a new catalog gets the access mode of a new catalog (full
// access), and a reopened one keeps the read-only mode in force.
// True: the catalog is open and usable. False: it is not, and the user was told why where
// there is a fixed message (not a catalog, access denied, not enough space, missing); what was
// opened before the failure stays open until the caller closes it. Any other error is passed
// on.
bool LoginCnn(bool FromStart, bool Reopening = false, bool Replacing = false);

// The program's catalog set aside while another one is opened in its place, so that an opening
// that fails or is refused leaves the program on the catalog it had. It holds the connection
// and what the opening and the login decided for it: the path, the file's and the access
// mode's read-only state and whether it keeps archives. Made while no transaction runs.
class SetAsideCatalog {
public:
    // Takes the open catalog out of the program's state, which then has none open; holds
    // nothing when no catalog was open.
    SetAsideCatalog();
    // Closes a catalog still held: an opening that ended with an error keeps neither.
    ~SetAsideCatalog();
    SetAsideCatalog(const SetAsideCatalog&) = delete;
    SetAsideCatalog& operator=(const SetAsideCatalog&) = delete;

    bool holdsCatalog() const { return m_held; }
    // Closes what was opened meanwhile and makes the held catalog the program's again.
    void restore();
    // The catalog opened meanwhile stays: the held one is closed.
    void release();

private:
    bool m_held = false;
    Database m_database;
    QString m_path;
    bool m_workspaceOpen = false;
    bool m_fileReadOnly = false;
    bool m_accessReadOnly = false;
    bool m_readOnlyMode = false;
    bool m_archivesSupported = false;
};

} // namespace CatalogConnection
