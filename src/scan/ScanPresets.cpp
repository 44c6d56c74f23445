#include "scan/ScanPresets.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"

namespace ScanPresets {

namespace {

using SettingsStore::Section::ScanOptions;

const SettingsStore::Setting<qint16> PresetsSetting{ScanOptions, QStringLiteral("Presets"), MultipleDisk};
// The folder tree's root in the saved setting of earlier versions stands for no folder.
const SettingsStore::Setting<QString> PreviousPathSetting{ScanOptions, QStringLiteral("PreviousPath"), QString()};

// Rows: the options in their order; columns: the three fixed presets.
constexpr bool FixedValues[OptionCount][3] = {
    {true, true, true},    // Subfolders
    {false, false, false}, // FoldersOnly
    {false, false, false}, // Archives
    {true, true, true},    // Duplicates
    {false, true, true},   // Continue
    {true, true, true},    // Eject
    {true, true, false},   // EditDiskInfo
    {false, false, true},  // AutoScan
    {true, true, true},    // DisableAutoRun
    {true, true, true},    // CDDB
};

} // namespace

QString optionKey(Option option)
{
    static const char* const keys[OptionCount] = {"Subfolders",     "FoldersOnly", "Archives",     "Duplicates",
                                                  "Continue",       "Eject",       "EditDiskInfo", "AutoScan",
                                                  "DisableAutoRun", "CDDB"};
    return QString::fromLatin1(keys[option]);
}

QString presetName(int preset)
{
    switch (preset) {
    case SingleDisk:
        return lngSingleDiskScan;
    case MultipleDisk:
        return lngMultipleDiskScan;
    case AutoMode:
        return lngScanCDsInAutoMode;
    case UserDefined:
        return lngUserDefined;
    default:
        return QString();
    }
}

Boxes presetBoxes(int preset)
{
    Boxes b{};
    if (preset < 0 || preset > AutoMode)
        return b;
    for (int o = 0; o < OptionCount; ++o)
        b[o] = FixedValues[o][preset];
    return b;
}

void OptionState::selectPreset(int index)
{
    if (index < 0 || index >= PresetCount)
        return;
    m_preset = index;
    if (index == UserDefined) {
        for (int o = 0; o < OptionCount; ++o)
            m_boxes[o] = SettingsStore::Setting<bool>(ScanOptions, optionKey(Option(o)), false).read();
    } else {
        m_boxes = presetBoxes(index);
    }
    notify();
}

void OptionState::setOption(Option o, bool value)
{
    m_boxes[o] = value;
    // The values now shown become the user's own; the saved set is neither loaded nor lost.
    if (m_preset != UserDefined)
        m_preset = UserDefined;
    notify();
}

QString OptionState::load()
{
    ErrScope err("ScanOptionsDialog.GetScanOptions");
    ERR_LINE;
    const qint16 preset = PresetsSetting.read();
    selectPreset(preset >= 0 && preset < PresetCount ? int(preset) : int(MultipleDisk));
    QString path = PreviousPathSetting.read();
    // The earlier form of "no folder": the shell's name of the computer.
    if (path.startsWith(u':'))
        path.clear();
    return path;
}

void OptionState::save(const QString& previousPath) const
{
    ErrScope err("ScanOptionsDialog.SaveScanOptions");
    SettingsStore::Batch batch;
    ERR_LINE;
    PresetsSetting.write(qint16(m_preset));
    if (m_preset == UserDefined)
        for (int o = 0; o < OptionCount; ++o)
            SettingsStore::Setting<bool>(ScanOptions, optionKey(Option(o)), false).write(m_boxes[o]);
    PreviousPathSetting.write(previousPath);
    ERR_LINE;
    batch.commit();
}

void OptionState::notify() const
{
    if (changed)
        changed();
}

void UpdateCombo(QStringList& history, const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return;
    history.removeAll(typed);
    history.prepend(typed);
    while (history.size() > MaskHistoryLimit)
        history.removeLast();
}

QStringList GetMRUFileList(const QString& section)
{
    ErrScope err("ScanOptionsDialog.GetMRUFileList", section);
    ERR_LINE;
    return SettingsStore::readList(section, 0, MaskHistoryLimit);
}

void SaveMRUFileList(const QString& section, const QStringList& history)
{
    ErrScope err("ScanOptionsDialog.SaveMRUFileList", section);
    SettingsStore::Batch batch;
    ERR_LINE;
    for (int i = 0; i < history.size(); ++i)
        SettingsStore::write(section, QString::number(i), history.at(i));
    // A shorter list than the stored one ends at its last entry.
    for (int i = int(history.size()); !SettingsStore::read(section, QString::number(i)).isEmpty(); ++i)
        SettingsStore::remove(section, QString::number(i));
    ERR_LINE;
    batch.commit();
}

QString previousPath()
{
    return PreviousPathSetting.read();
}

} // namespace ScanPresets
