#pragma once
// The main window's File menu: switching to another catalog file (New, Open, a recent
// catalog), clearing the recent list, the catalog information, clearing and compacting the
// catalog, and Exit. The main window and the options dialog's catalog page forward their
// commands here; what the commands show of the window goes through MainFormFrame and
// MainFormDisks. Each command is an event handler: an unexpected error ends it, is reported
// with the program-error window, and the program goes on. Runs on the UI thread.
//
// A command that has given the open catalog up ends either with a catalog open and shown or
// with the program in the no-catalog state (title without a path, the commands that need a
// catalog disabled); never with a catalog half open.

#include <QString>
#include <QtGlobal>

namespace FileMenuCommands {

// The catalog file dialogs' one filter and the folder they start in: the folder of the most
// recent catalog, or of the default catalog when the list is empty.
QString CatalogFilesFilter();
QString CatalogDialogFolder();

// The path of a new catalog as chosen in the save dialog with the catalog extension forced:
// every ".tnwc" is taken out of the file name (exact case) and ".tnwc" is appended; the
// folder stays as chosen ("a.tnwc.tnwc" gives "a.tnwc", "Cat.TNWC" gives "Cat.TNWC.tnwc").
QString NewCatalogPath(const QString& chosen);

// New (FileNew): creates an empty catalog at a path chosen in the save dialog and opens it. A
// file that is there goes only when the user agreed to replace it, and only once the new
// catalog is complete. A path that the extension rule changed into one where a file exists is
// asked about again. The new catalog, once made, is first in the recent list.
void newCatalogFile();
// Open (FileOpen): opens a catalog file chosen in the open dialog, with the login when its default
// access mode has a password and the upgrades that ask first. The catalog in use stays open
// until the chosen one is open and entered: a failed opening, a refused login or a refused
// upgrade leaves the program on it. The path of the catalog already open does nothing; a
// path whose opening failed may be tried again. A catalog that is now in use becomes the first
// entry of the recent list; a file that did not open is not listed.
void openCatalogFile();
// Open with the path given instead of chosen in the dialog: a catalog opened from the file
// manager while the program runs.
void openCatalogPath(const QString& path);
// Recent catalog Index (1 to 20): the entry moves to the top of the list; unless it is the
// catalog open now, that catalog is opened as by Open (a missing file is created only at the
// default catalog path).
void openRecentCatalog(qint16 Index);
// Clear list (FileClearList): empties the recent list; the current catalog's path then stays as its one
// entry, unless it is the default catalog.
void clearRecentList();
// Catalog information (FileInfo).
void showCatalogInfo();
// Clear catalog (FileClearDB): CatalogMaintenance::ClearAndCompactDB.
void clearCatalog();
// Compact catalog (FileCompactDB): closes the catalog, shows the compaction dialog and reopens the
// catalog, keeping the main window's lists and the read-only mode as they were. When the
// catalog cannot be reopened the main window is unloaded, which ends the program.
void compactCatalog();
// Exit (FileExit): unloads the main window, which ends the program.
void exitProgram();

} // namespace FileMenuCommands
