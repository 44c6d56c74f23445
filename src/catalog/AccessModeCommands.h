#pragma once
// The main window's access-mode commands, Full access, Read-only access and Access
// options, and the effective read-only state that follows every opening and every switch
// of the access mode. The window forwards its commands here; what it shows of them goes
// through MainFormFrame. Runs on the UI thread.

namespace AccessModeCommands {

// ReadOnlyMode = FileReadOnly or AccessReadOnly; the open catalog then refuses every write
// while it is True, and the main window checks the command of the mode in force.
void ROSwitch();

// Switches to full access (FullMode True) or to read-only access. When that mode has a
// password, the login window asks for it first; when the login ends without the valid
// password, nothing changes. Full access on a file that could only be opened read-only is
// explained with a warning.
void SwithAccessMode(bool FullMode);

// After the access state has settled: full access on a file that could only be opened
// read-only is explained with a warning, then the main window applies the read-only
// restrictions.
void ApplyAccessState();

// Shows the access-options window.
void OpenAccessOptions();

} // namespace AccessModeCommands
