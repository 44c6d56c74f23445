#include "options/OptionsWindows.h"

namespace Options {

void Preferences()
{
    if (OptionsWindows* windows = OptionsWindows::current())
        windows->Preferences();
}

void PreferencesDatabaseNotFound()
{
    if (OptionsWindows* windows = OptionsWindows::current())
        windows->PreferencesDatabaseNotFound();
}

void Summary()
{
    if (OptionsWindows* windows = OptionsWindows::current())
        windows->Summary();
}

void CustomizeColumns(int listId)
{
    if (OptionsWindows* windows = OptionsWindows::current())
        windows->CustomizeColumns(listId);
}

} // namespace Options
