#pragma once
// The moment the program gives its catalog up (its file was replaced or found damaged, an
// opening or a reopening failed), told to the windows that work on that catalog beside the main
// window: the scan and manual-entry dialogs, the properties windows, the disk browser, the
// search window, the report wizard, the statistics. What they show and would store belongs to
// a catalog that is no longer open, so each of them closes. The connection state tells it; the
// windows follow it through WindowParts::closesWithCatalog. UI thread only.

#include <QObject>

class CatalogGivenUp : public QObject {
    Q_OBJECT
public:
    // The program's one notifier.
    static CatalogGivenUp& notifier();
    // Tells the windows that the catalog has been given up.
    void tell();

Q_SIGNALS:
    void givenUp();

private:
    CatalogGivenUp() = default;
};
