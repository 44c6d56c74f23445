#pragma once
// The real options and catalog windows: the options dialog (OptionsDialog), the statistics (StatisticsDialog),
// Customize columns (CustomizeColumnsDialog), the catalog information (CatalogInfoDialog) and the compaction dialog
// (CompactionDialog), each new for every opening and owned by the main window.

#include "options/CatalogWindows.h"
#include "options/OptionsWindows.h"

class QWidget;

class QtOptionsWindows : public OptionsWindows, public CatalogWindows {
public:
    // Installs one instance for the rest of the program.
    static void install();

    void Preferences() override;
    void PreferencesDatabaseNotFound() override;
    void Summary() override;
    void CustomizeColumns(int listId) override;
    void showCatalogInformation() override;
    void showCompactDialog() override;

    // The main window, the owner of these windows; nullptr while there is none.
    static QWidget* mainWindow();
};
