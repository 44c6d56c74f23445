#pragma once
// The commands of the column menus of the main window's file list and disk list: one command
// per column, numbered by the column's index in the list's column set (not by its place on
// the screen), with "Customize columns" in the middle of each range (FileHeaderCustomize,
// DiskHeaderCustomize).

#include "mainwindow/CommandIds.h"

namespace HeaderMenus {

constexpr int FileColumns = 7;
constexpr int DiskColumns = 20;

// The command of column Index (1 to 7 / 1 to 20); 0 for any other index.
constexpr qint32 FileColumnCommand(int Index)
{
    const qint32 first = cmd(CommandId::FileHeaderFirst);
    return Index < 1 || Index > FileColumns ? 0 : Index <= 4 ? first + Index - 1 : first + Index;
}
constexpr qint32 DiskColumnCommand(int Index)
{
    const qint32 first = cmd(CommandId::DiskHeaderFirst);
    return Index < 1 || Index > DiskColumns ? 0 : Index <= 15 ? first + Index - 1 : first + Index;
}

// The column index of a column command; 0 for any other command (Customize columns included).
constexpr int FileColumnIndex(qint32 id)
{
    for (int i = 1; i <= FileColumns; ++i)
        if (FileColumnCommand(i) == id)
            return i;
    return 0;
}
constexpr int DiskColumnIndex(qint32 id)
{
    for (int i = 1; i <= DiskColumns; ++i)
        if (DiskColumnCommand(i) == id)
            return i;
    return 0;
}

} // namespace HeaderMenus
