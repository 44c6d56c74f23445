#pragma once
// The one open catalog and the program-wide values around it. Every subsystem reaches the
// catalog through CatalogDatabase (statements and record sets) and CatalogWorkspace
// (transactions), and only while a catalog is open. The values are read and written
// directly, on the user-interface thread only. Before start-up sets them every flag is
// False, every number 0 and every text empty.
//
// Contract: CatalogDatabase and CatalogWorkspace are used only between a successful opening
// (or creation) and the next close. A change to the catalog is allowed only while
// ReadOnlyMode is False; ReadOnlyMode is recomputed (FileReadOnly or AccessReadOnly) only
// after an opening through start-up, New, Open or a recent catalog and after a switch of
// the access mode, and ApplyReadOnlyMode then makes the open catalog itself refuse every
// write while it is True. Transactions are never nested.

#include "platform/Database.h"
#include "platform/Workspace.h"

#include <QString>

// The catalog file in use, as the user or start-up gave it; kept after a failed opening.
inline QString CatalogPath;
// The open catalog; closed when there is none.
inline Database CatalogDatabase;
// The transactions of the open catalog.
inline Workspace CatalogWorkspace{CatalogDatabase};
inline bool WorkspaceOpen = false;
inline bool DatabaseOpen = false;
// The file could only be opened read-only.
inline bool FileReadOnly = false;
// The read-only access mode is in force.
inline bool AccessReadOnly = false;
// The effective read-only state: FileReadOnly or AccessReadOnly, as last computed.
inline bool ReadOnlyMode = false;
// The last login window ended with OK and the valid password of the chosen mode.
inline bool LoginAccepted = false;
// The open catalog's table Paths has the field IsArchive.
inline bool ArchivesSupported = false;
// True while no catalog is usable: every command that needs one is disabled then. Start-up
// sets it once; afterwards only ConnectionState::NotConnected does.
inline bool IsNotConnected = false;
// The CDDB query text of the last disc identified in this run ("cddb+query+…"): emptied
// when a lookup starts; the error report shows it, so a report tells which disc was being
// looked up.
inline QString LastCDDBQuery;

// Fixed by start-up.
inline bool ManifestFound = false;
inline bool RuntimeDllFound = false;
inline qint32 CDDBMatchCapacity = 0;
inline bool AllowSubGroups = false;

// Makes the open catalog refuse every write while ReadOnlyMode is True, and accept writes
// again when it is False. Called after ReadOnlyMode is computed, and after every reopening
// of the same catalog that keeps the cached ReadOnlyMode (compaction, clearing, moving).
// Does nothing while no catalog is open.
void ApplyReadOnlyMode();
