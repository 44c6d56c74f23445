/*
 * Relays tell() to connected slots through one object built on first use.
 */
#include "state/CatalogGivenUp.h"

CatalogGivenUp& CatalogGivenUp::notifier()
{
    static CatalogGivenUp notifier;
    return notifier;
}

void CatalogGivenUp::tell()
{
    Q_EMIT givenUp();
}
