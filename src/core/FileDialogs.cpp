#include "core/FileDialogs.h"

namespace {
FileDialogs::Presenter*& current()
{
    static FileDialogs::Presenter* p = nullptr;
    return p;
}
} // namespace

namespace FileDialogs {

void setPresenter(Presenter* p)
{
    current() = p;
}

Presenter* presenter()
{
    return current();
}

std::optional<QString> choose(const Request& request)
{
    if (current())
        return current()->choose(request);
    return std::nullopt;
}

} // namespace FileDialogs
