/*
 * Hands ReadOnlyMode to the catalog only when flag and database both report open.
 */
#include "state/CatalogState.h"

void ApplyReadOnlyMode()
{
    if (DatabaseOpen && CatalogDatabase.isOpen())
        CatalogDatabase.setQueryOnly(ReadOnlyMode);
}
