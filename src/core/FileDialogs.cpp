#include "core/FileDialogs.h"

namespace {
FileDialogs::Presenter*& installedFileDialogs()
{
    static FileDialogs::Presenter* p = nullptr;
    return p;
}
} // namespace

namespace FileDialogs {

void setPresenter(Presenter* p)
{
    installedFileDialogs() = p;
}

Presenter* presenter()
{
    return installedFileDialogs();
}

std::optional<QString> choose(const Request& request)
{
    if (installedFileDialogs())
        return installedFileDialogs()->choose(request);
    return std::nullopt;
}

} // namespace FileDialogs
