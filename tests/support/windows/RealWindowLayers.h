#pragma once
// The program's own window layers (WindowLayers::install, as the program installs them) for
// the life of a test; the person's answers stay with the scripted prompts and file dialogs.
// Everything is uninstalled again at the end, so a later test of the same process starts
// without windows.

class RealWindowLayers {
public:
    RealWindowLayers();
    ~RealWindowLayers();
    RealWindowLayers(const RealWindowLayers&) = delete;
    RealWindowLayers& operator=(const RealWindowLayers&) = delete;
};
