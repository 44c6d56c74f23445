#pragma once
// The main window's commands that the list procedures check by column or by view: the file
// list's view modes and the sort commands of the file list and the disk list.

#include "state/CommandNumbers.h"

#include <array>

namespace Lists::Cmd {

// The file list's view modes, by view (0 large icons, 1 small icons, 2 list, 3 details).
constexpr std::array<qint32, 4> ViewModes{cmd(CommandId::ViewLargeIcons), cmd(CommandId::ViewSmallIcons),
                                          cmd(CommandId::ViewList), cmd(CommandId::ViewDetails)};

// The file list's sort commands, by column number.
constexpr std::array<qint32, 7> FileListSort{cmd(CommandId::ViewSortName),    cmd(CommandId::ViewSortSize),
                                             cmd(CommandId::ViewSortType),    cmd(CommandId::ViewSortModified),
                                             cmd(CommandId::ViewSortComment), cmd(CommandId::ViewSortDescription),
                                             cmd(CommandId::ViewSortTrack)};
// The disk list's sort commands, by column number.
constexpr std::array<qint32, 20> DiskListSort{
    cmd(CommandId::DiskSortName),        cmd(CommandId::DiskSortDataSize), cmd(CommandId::DiskSortFiles),
    cmd(CommandId::DiskSortFolders),     cmd(CommandId::DiskSortComment),  cmd(CommandId::DiskSortCategory),
    cmd(CommandId::DiskSortLoan),        cmd(CommandId::DiskSortDiskID),   cmd(CommandId::DiskSortScanDate),
    cmd(CommandId::DiskSortDriveLetter), cmd(CommandId::DiskSortLabel),    cmd(CommandId::DiskSortDiskType),
    cmd(CommandId::DiskSortFileSystem),  cmd(CommandId::DiskSortSerial),   cmd(CommandId::DiskSortComputer),
    cmd(CommandId::DiskSortLocation),    cmd(CommandId::DiskSortDiskNo),   cmd(CommandId::DiskSortDescription),
    cmd(CommandId::DiskSortCapacity),    cmd(CommandId::DiskSortFreeSpace)};

} // namespace Lists::Cmd
