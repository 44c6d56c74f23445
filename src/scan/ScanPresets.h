#pragma once
// The scan-options dialog's presets, its ten option boxes and the rules that keep them
// consistent, the Scan button's rule in automatic mode, the include and exclude mask
// histories, and the settings that carry them from one opening to the next. The dialog
// mirrors this state in its widgets; tests drive it without a window.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace ScanPresets {

// The ten options, in the order in which they are set, saved and loaded.
enum Option {
    Subfolders,
    FoldersOnly,
    Archives,
    Duplicates,
    Continue,
    Eject,
    EditDiskInfo,
    AutoScan,
    DisableAutoRun,
    CDDB,
    OptionCount
};
using Boxes = std::array<bool, OptionCount>;

// The presets by their index in the preset box.
enum Preset { SingleDisk = 0, MultipleDisk = 1, AutoMode = 2, UserDefined = 3, PresetCount = 4 };

// The settings key of an option ("Subfolders", ...).
QString optionKey(Option option);
// The preset's name (an interface text).
QString presetName(int preset);
// The boxes a fixed preset (0 to 2) sets.
Boxes presetBoxes(int preset);

// The most entries a mask history keeps.
constexpr int MaskHistoryLimit = 15;

// The preset box and the option boxes of one opening of the dialog.
class OptionState {
public:
    int preset() const { return m_preset; }
    const Boxes& boxes() const { return m_boxes; }
    bool option(Option o) const { return m_boxes[o]; }
    // Scan is disabled while AutoScan is ticked (the dialog then scans inserted media itself).
    bool scanEnabled() const { return !m_boxes[AutoScan]; }

    // The user (or the load) chooses a preset: a fixed one sets its boxes; User-defined loads
    // the saved user-defined set, unless an option click chose it. Other indexes change nothing.
    void selectPreset(int index);
    // The user sets an option box: under a fixed preset the preset becomes User-defined with
    // the values now shown, the clicked one included.
    void setOption(Option o, bool value);

    // GetScanOptions: the saved preset (Multiple disk scan by default; a value that is not a
    // preset counts as the default) and the saved folder ("" for none).
    QString load();
    // SaveScanOptions: the preset, under User-defined also the ten values, and the folder.
    void save(const QString& previousPath) const;

    // Called after every change of the preset or a box, so that the window can show it.
    std::function<void()> changed;

private:
    void notify() const;

    int m_preset = -1;
    Boxes m_boxes{};
};

// UpdateCombo: puts the typed mask text at the top of its history (exactly as typed; an
// equal entry, letter case counting, moves up instead of being repeated), keeping at most
// MaskHistoryLimit entries. A blank text changes nothing.
void UpdateCombo(QStringList& history, const QString& typed);
// The saved history of section (ScanOptions/IncludeFiles or ScanOptions/ExcludeFiles),
// newest first, at most MaskHistoryLimit entries.
QStringList GetMRUFileList(const QString& section);
// Saves history to section under the keys "0", "1", ..., and ends the list there.
void SaveMRUFileList(const QString& section, const QStringList& history);

// The folder saved for the scan-options dialog's tree.
QString previousPath();

} // namespace ScanPresets
