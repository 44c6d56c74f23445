#pragma once
// The routines that keep the main window in line with the catalog: whether a
// catalog is usable, the commands that need one, the window's title, and giving the catalog
// up. They reach the window through MainFormFrame and MainFormDisks and do nothing to it
// while no main window exists. UI thread only.

#include "state/CatalogState.h"

#include <QString>
#include <QtGlobal>

// Whether a catalog is usable is IsNotConnected (src/state/CatalogState.h).

namespace ConnectionState {

// Whether the main window's command id stays as it is when NotConnected runs: the commands
// that work without a catalog (the recent catalogs, New, Open, Exit, the menus themselves,
// the bar and pane toggles, Options, Help, the column-header menus, the tray menu, and the
// toolbar's eject, insert, options and help buttons).
bool StaysWhenNotConnected(qint32 id);

// IsNotConnected = mode; every other command of the main window is then enabled exactly
// when mode is False. A later NotConnected(False) thus enables the commands that the
// selection and the read-only rules had disabled too; the callers apply those afterwards.
void NotConnected(bool mode);

// The main window's title: the application title alone while no catalog is usable;
// otherwise the title, " - " and CatalogPath, and with BDSizeOnTitlePref " - " and the
// catalog file's size after lngDatabaseSizePrefix.
QString CaptionText();
// Shows CaptionText as the title, except while the title is held.
void EditCaption();
// Holds the title as it is, or lets it follow again: a command that gives the open catalog up
// to open another holds it until that file has opened as a catalog, so that the title never
// names a file that did not open, not even while a message about it is up. GiveUpCatalog lets
// it go.
void HoldCaption(bool held);

// Gives the open catalog up: empties the main window's tree, disk list and disk contents,
// then closes the catalog and its workspace.
void Disconnect();

// The program without a catalog, after an opening failed or was refused, or after the catalog
// could no longer be used: Disconnect (also whatever the failed opening had opened is closed),
// NotConnected(True) and EditCaption, with the title no longer held. What still reaches the
// closed catalog afterwards ends without a message (DbError::CatalogGivenUp), and the windows
// that work on it close (CatalogGivenUp).
void GiveUpCatalog();

} // namespace ConnectionState
