#pragma once
// The windows of the assembled program behind the interfaces that logic calls: the main
// window's loader, the error window and every dialog layer. The program installs them once at
// start; a test that runs the program as it is assembled installs the same ones.

namespace WindowLayers {

// Installs every real window layer but the message boxes and file dialogs, which answer for
// the person and which the caller installs itself.
void install();

} // namespace WindowLayers
