#pragma once
// The main window's own settings: its toolbar and pane layouts, the add button's mode and
// the splitter of the disk contents pane.

#include "base/SettingsStore.h"
#include "scan/ScanDialogs.h"

namespace MainWindowSettings {

// The layouts as the user left them (saved at exit) and as built at this start.
inline const SettingsStore::Setting<QString> ToolbarLayout{SettingsStore::Section::Layout2,
                                                           QStringLiteral("MainWindowToolbar"), QString()};
inline const SettingsStore::Setting<QString> ToolbarLayoutDefault{
    SettingsStore::Section::Layout2, QStringLiteral("MainWindowToolbarDefault"), QString()};
inline const SettingsStore::Setting<QString> PaneLayout{SettingsStore::Section::Layout2,
                                                        QStringLiteral("MainWindowPanes"), QString()};
inline const SettingsStore::Setting<QString> PaneLayoutDefault{SettingsStore::Section::Layout2,
                                                               QStringLiteral("MainWindowPanesDefault"), QString()};
// The panes' proportions as the user left them: the category tree's share of the width it
// takes with the disk list, and the share of the upper panes in the height they take with
// the disk contents; 0 when none is stored.
inline const SettingsStore::Setting<double> TreePaneShare{SettingsStore::Section::Layout2,
                                                          QStringLiteral("MainWindowTreeShare"), 0.0};
inline const SettingsStore::Setting<double> UpperPanesShare{SettingsStore::Section::Layout2,
                                                            QStringLiteral("MainWindowUpperShare"), 0.0};
// The add button's mode, "Scan" or "Manually".
inline const SettingsStore::Setting<QString> AddMode{SettingsStore::Section::Main, QStringLiteral("AddMode"),
                                                     AddModeScan};
// The folder tree's share of the disk contents pane, in percent.
inline const SettingsStore::Setting<double> SplitterShare{SettingsStore::Section::Main, QStringLiteral("SXpc1"), 35.0};
// The notices after a pane was closed: one pane, or the last shown one.
inline const SettingsStore::Setting<QString> DontShowAgain1{SettingsStore::Section::RestorePanes,
                                                            QStringLiteral("DontShowAgain1"), QStringLiteral("0")};
inline const SettingsStore::Setting<QString> DontShowAgain2{SettingsStore::Section::RestorePanes,
                                                            QStringLiteral("DontShowAgain2"), QStringLiteral("0")};

} // namespace MainWindowSettings
