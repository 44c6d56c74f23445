#pragma once
// The one installed implementation of an interface that logic calls and a layer above provides:
// the window layer installs its windows while the program runs, tests install a recording
// stand-in. Without one installed, current() is nullptr and callers do nothing.

template <class Interface> class Installable {
public:
    // The implementation installed now; nullptr while none is.
    static Interface* current() { return s_installed; }
    static void install(Interface* implementation) { s_installed = implementation; }
    // Uninstalls only the given one, so a late uninstall cannot remove its successor.
    static void uninstall(Interface* implementation)
    {
        if (s_installed == implementation)
            s_installed = nullptr;
    }

private:
    static inline Interface* s_installed = nullptr;
};
