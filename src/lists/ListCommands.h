#pragma once
// The command identifiers that the list procedures check, show or hide on the main window
// (MainFormFrame), and the file-list and folder-tree commands that they carry out.

#include <QtGlobal>

#include <array>

namespace Lists::Cmd {

// The category mode, in the Categories menu and the tree's context menu.
constexpr qint32 NormalMode = 206;
constexpr qint32 AdvancedMode = 207;

// The tree-mode buttons of the main toolbar.
constexpr qint32 CategoriesTree = 10499;
constexpr qint32 LocationsTree = 10425;
constexpr qint32 ContactsTree = 10401;

// The file list's view modes, by view (0 large icons, 1 small icons, 2 list, 3 details).
constexpr std::array<qint32, 4> ViewModes{403, 404, 405, 406};

// The file list's sort commands, by column number.
constexpr std::array<qint32, 7> FileListSort{408, 409, 410, 411, 418, 419, 420};
// The disk list's sort commands, by column number.
constexpr std::array<qint32, 20> DiskListSort{10002, 10003, 10004, 10005, 10008, 10006, 10007, 10009, 10010, 10011,
                                              10012, 10013, 10014, 10015, 10016, 10024, 10025, 10026, 10027, 10028};
// The search window's sort commands, by column number.
constexpr std::array<qint32, 15> SearchListSort{10501, 10502, 10503, 10504, 10505, 10506, 10507, 10508,
                                                10509, 10513, 10514, 10515, 10516, 10517, 10518};

// The file list's and the folder tree's commands.
constexpr qint32 ViewExecute = 400;
constexpr qint32 ViewOpenInExplorer = 401;
constexpr qint32 ViewSelectAll = 413;
constexpr qint32 ViewInvertSelection = 414;
constexpr qint32 ViewProperties = 416;
constexpr qint32 ViewRename = 417;
constexpr qint32 TreeExecute = 900;
constexpr qint32 TreeOpenInExplorer = 901;
constexpr qint32 TreeProperties = 903;
constexpr qint32 TreeRename = 904;

// The main toolbar's Properties button, enabled while rows of the file list are selected.
constexpr qint32 ToolbarProperties = 10413;

} // namespace Lists::Cmd
