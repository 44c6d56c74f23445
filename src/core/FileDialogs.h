#pragma once
// Every file and folder dialog of the program passes here. The window layer installs a
// presenter with real dialogs; tests install one that answers in advance. Without a
// presenter every dialog is cancelled.

#include <QString>

#include <optional>

namespace FileDialogs {

struct Request {
    enum class Kind { OpenFile, SaveFile, Folder };
    Kind kind = Kind::OpenFile;
    QString caption;
    QString directory;     // the folder to start in
    QString fileName;      // the proposed file name (save)
    QString filter;        // e.g. "Tarnwick files (*.tnwc)"
    QString defaultSuffix; // appended when the user types a name without one
    bool confirmOverwrite = true;
};

class Presenter {
public:
    virtual ~Presenter() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> choose(const Request& request) = 0;
};

void setPresenter(Presenter* presenter);
Presenter* presenter();

std::optional<QString> choose(const Request& request);

} // namespace FileDialogs
